// The print preview redraws the main view from the recorded display list.
#include "printing/printpreview.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>

#include "core/foldersettings.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// Feeds hand-made display list lines through ReplayDisplayList into a backend that keeps drawing
// calls as data, then compares their kind, place and text. Line builds an entry, Page fixes the
// view and layout, and Replay returns what the entries add to an empty page. Tests that look at
// the page's own drawing, or at the button positions the replay returns, use the backend directly.
// The tick test takes its view from the session instead, because the setting it checks travels
// that way.
class PrintPreview : public VelorinTest {
  protected:
    // Starts from the page the session would give for 842 by 416 and overrides view and layout, so
    // a test need not change the session's view mode. Layout 1 is the one with the panel at the
    // left.
    PreviewPage Page(PreviewView view, int layout = 0) {
        PreviewPage page = CurrentPreviewPage(session(), 842, 416);
        page.view = view;
        page.layout = layout;
        return page;
    }
    // The calls the list's lines add to the page's own drawing.
    QVector<DrawOp> Replay(const QStringList& lines, const PreviewPage& page) {
        // The page is drawn twice, once without lines, and as many calls as the empty page made
        // are cut from the front of the full one. This holds as long as the page's own drawing
        // comes before that of the lines and is the same both times.
        RecordingBackend empty, full;
        Canvas a(&empty), b(&full);
        ReplayDisplayList(a, StringList{}, page);
        ReplayDisplayList(b, StringList{lines}, page);
        return full.ops.mid(empty.ops.size());
    }
    // Goes through DisplayListLine so that the tests do not depend on how an entry is spelled as
    // text.
    static QString Line(char letter, int x1, int y1, int x2, int y2, int v1, int v2, const QString& text) {
        return DisplayListLine(letter, x1, y1, x2, y2, v1, v2, text);
    }
};

TEST_F(PrintPreview, LettersDrawByTheirView) {
    // Month c writes the number of its right field, not its text.
    const QVector<DrawOp> c = Replay({Line('c', 100, 200, 17, 0, 999, 999, "nnn")}, Page(PreviewView::Month));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].kind, DrawKind::Text);
    // The 17 was passed as x2, which shows that this letter uses the field as a number and not as
    // a coordinate.
    EXPECT_EQ(c[0].text, QStringLiteral("17"));
    EXPECT_EQ(c[0].x1, 100);
    // Layout 0 moves points up by 52, so y1 = 200 lands at 148 while x stays at 100.
    EXPECT_EQ(c[0].y1, 148);
    // Letters a view does not list draw nothing.
    struct Case {
        PreviewView view;
        char letter;
    };
    // The letter s is silent in all three views here, yet it writes row names once webPicture is
    // set, as the web picture test shows.
    for (const Case& k :
         {Case{PreviewView::Week, 'j'}, Case{PreviewView::Month, 'n'}, Case{PreviewView::Day, 's'},
          Case{PreviewView::Month, 's'}, Case{PreviewView::Week, 's'}})
        EXPECT_TRUE(Replay({Line(k.letter, 10, 10, 20, 20, 255, 999, "x")}, Page(k.view)).isEmpty())
            << k.letter;
    // Day a: the square at its fixed place whatever the line carries.
    const QVector<DrawOp> a =
        Replay({Line('a', 500, 500, 600, 600, 999, 999, "nnn")}, Page(PreviewView::Day));
    // Stops before a[0] is read from an empty list.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a[0].kind, DrawKind::Rectangle);
    // The line carries 500 to 600, but the square stays 6 wide and 14 high at x 24, y 100.
    EXPECT_EQ((QList<int>{a[0].x1, a[0].y1, a[0].x2, a[0].y2}), (QList<int>{24, 100, 30, 114}));
    // Other view modes draw neither title nor lines.
    EXPECT_TRUE(Replay({Line('b', 10, 10, 20, 20, 999, 999, "Mo")}, Page(PreviewView::Other)).isEmpty());
}

TEST_F(PrintPreview, LayoutMovesEveryPointAndTextsAreCutPerView) {
    const QString line = Line('e', 300, 400, 500, 600, 999, 999, "nnn");
    const QVector<DrawOp> top = Replay({line}, Page(PreviewView::Day, 0));
    const QVector<DrawOp> left = Replay({line}, Page(PreviewView::Day, 1));
    ASSERT_EQ(top.size(), 1);
    ASSERT_EQ(left.size(), 1);
    // Layout 0 leaves x alone and takes 52 from y: 400 becomes 348 and 600 becomes 548.
    EXPECT_EQ((QList<int>{top[0].x1, top[0].y1, top[0].x2, top[0].y2}), (QList<int>{300, 348, 500, 548}));
    // Layout 1 takes 250 from x and adds 98 to y, at both corners: (300, 400) becomes (50, 498).
    EXPECT_EQ((QList<int>{left[0].x1, left[0].y1, left[0].x2, left[0].y2}), (QList<int>{50, 498, 250, 698}));

    // Both texts are longer than the limit of the view they are drawn in, so a missing cut shows
    // up.
    const QString seventy(70, u'x'), fifty(50, u'y');
    const QVector<DrawOp> day = Replay({Line('j', 10, 100, 0, 0, 999, 999, seventy)}, Page(PreviewView::Day));
    const QVector<DrawOp> week = Replay({Line('a', 10, 100, 0, 0, 999, 999, fifty)}, Page(PreviewView::Week));
    ASSERT_EQ(day.size(), 1);
    ASSERT_EQ(week.size(), 1);
    // The day view keeps 60 of the 70 characters; the week view below keeps 43 of its 50.
    EXPECT_EQ(day[0].text, seventy.left(60));
    EXPECT_EQ(week[0].text, fifty.left(43));
}

TEST_F(PrintPreview, FiveMinuteTicksFollowTheSettingWhenDrawn) {
    // Old lines are cleared first, since the counts below are meant for the single step recorded
    // here.
    session().planner.displayListLines.Clear();
    session().planner.displayList.recording = 1;
    RecordStep(session(), 'g', 100, 300, 20, 999, 7, 999, QStringLiteral("nnn"));
    session().planner.displayList.recording = 0;
    const QStringList lines = session().planner.displayListLines.Lines();
    // CurrentPreviewPage picks the view from the session, so Day has to be set before the pages
    // are built.
    session().view.viewMode = ViewMode::Day;
    session().folderSettings.fiveMinuteGrid = false;
    const int without = Replay(lines, CurrentPreviewPage(session(), 842, 416)).size();
    // The recorded lines stay the same and only the setting changes, so the page has to be built
    // again to pick it up. A count that did not change would mean the ticks had been settled while
    // recording.
    session().folderSettings.fiveMinuteGrid = true;
    const int with = Replay(lines, CurrentPreviewPage(session(), 842, 416)).size();
    EXPECT_EQ(without, 4);
    // The four calls of the coarse grid remain and eight are added, twelve in all.
    EXPECT_EQ(with, 4 + 8);
}

TEST_F(PrintPreview, EmptyListShowsHeaderLegendTitleAndFooter) {
    // Replay would cut away exactly the drawing this test is about, so the backend is read
    // directly.
    RecordingBackend backend;
    Canvas canvas(&backend);
    PreviewPage page = Page(PreviewView::Week);
    page.pageCaption = QStringLiteral(" 1 von 2 ");
    ReplayDisplayList(canvas, StringList{}, page);
    QStringList texts;
    int squares = 0;
    for (const DrawOp& op : backend.ops) {
        if (op.kind == DrawKind::Text) texts << op.text;
        // The width of 16 picks out the squares wanted here; rectangles of other widths are passed
        // over.
        if (op.kind == DrawKind::Rectangle && op.x2 - op.x1 == 16) ++squares;
    }
    EXPECT_EQ(squares, 12);
    // The list is searched for whole texts, so the blank in front belongs to the title, and
    // "Seite" and the page caption have to be separate calls.
    EXPECT_TRUE(texts.contains(QStringLiteral(" Wochenübersicht")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Seite")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" 1 von 2 ")));
}

// The web picture: the name buttons become rounded buttons that give the
// rows' links, the row names repeat across wide and narrow pictures, and the
// numbers carried in x2 stay unshifted even with the panel at the left.
TEST_F(PrintPreview, WebPictureButtonsLinksAndRepeatedRowNames) {
    struct Case {
        PreviewView view;
        char button;
        int layout, previewWidth;
        QList<int> rowNameXs;  // where "s" at x1 = 10 lands
        int nameY;             // its y for y1 = 300 (layout 0)
    };
    // Worked through for the week: x1 = 10 gives 464 and 758, two names 294 apart, on a picture
    // 1042 wide. The month at 842 gets one name at 511. The day adds the layout shift of -250 and
    // lands at 200 and 480.
    const Case cases[] = {
        {PreviewView::Month, 'f', 0, 842, {10 + 160 + 341}, 249},
        {PreviewView::Week, 'g', 0, 1042, {10 + 160 + 294, 10 + 160 + 588}, 245},
        {PreviewView::Day, 'd', 1, 1000, {10 - 250 + 160 + 280, 10 - 250 + 160 + 560}, 395},
    };
    for (const Case& c : cases) {
        PreviewPage page = Page(c.view, c.layout);
        page.webPicture = true;
        page.webButton = 0x7DBA5F;
        // Replaces the 842 from Page, because the width decides how often the row names are
        // repeated.
        page.previewWidth = c.previewWidth;
        // The same shifts as in the layout test: (0, -52) for layout 0 and (-250, 98) for layout
        // 1.
        const int dx = c.layout == 1 ? -250 : 0, dy = c.layout == 1 ? 98 : -52;
        // The lower button comes first in the list, so the top returned must be the smallest y and
        // not that of the first entry.
        const QStringList lines{Line(c.button, 300, 260, 380, 275, 999, 999, "Meier"),
                                Line(c.button, 300, 235, 380, 250, 999, 999, "Abel"),
                                Line('s', 10, 300, 999, 999, 999, 999, "Meier")};
        RecordingBackend backend;
        Canvas canvas(&backend);
        const ReplayedNameButtons links = ReplayDisplayList(canvas, StringList{lines}, page);
        ASSERT_TRUE(links.found);
        // The link area begins 2 left of x1, while the drawn button below begins 4 left of it: 298
        // against 296 in layout 0.
        EXPECT_EQ(links.left, 300 + dx - 2);
        EXPECT_EQ(links.width, 80);
        // The entry is 15 high, from 260 to 275; the link area is 4 higher.
        EXPECT_EQ(links.height, 19);
        EXPECT_EQ(links.top, 235 + dy) << "the topmost button";
        QList<int> rowNameXs;
        int buttons = 0;
        for (const DrawOp& op : backend.ops) {
            // The colour given as webButton tells the name buttons from other rounded shapes.
            if (op.kind == DrawKind::RoundRect && op.brush == 0x7DBA5F) {
                ++buttons;
                EXPECT_EQ(op.x1, 300 + dx - 4);
                EXPECT_EQ(op.corner, 5);
            }
            // Meier is written on a button and as a row name; the silver font marks the row name.
            if (op.kind == DrawKind::Text && op.text == "Meier" && op.font.Color == clSilver) {
                rowNameXs << op.x1;
                EXPECT_FALSE(op.filled) << "row names are transparent";
                EXPECT_EQ(op.y1, c.layout == 1 ? 300 + dy - 3 : c.nameY);
            }
        }
        EXPECT_EQ(buttons, 2);
        // The positions are compared in drawing order, so the repeats must come from left to
        // right.
        EXPECT_EQ(rowNameXs, c.rowNameXs) << int(c.view);
    }
    // The month's day number and the day view's bar: x2 carries a number, never moved.
    PreviewPage month = Page(PreviewView::Month, 1);
    month.webPicture = true;
    QStringList texts;
    for (const DrawOp& op : Replay({Line('c', 400, 200, 17, 999, 999, 999, "nnn")}, month))
        if (op.kind == DrawKind::Text) texts << op.text;
    EXPECT_EQ(texts, QStringList{"17"});
}

}  // namespace
