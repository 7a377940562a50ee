/*
 * Redraws a recorded display list of the day, month or week view on a canvas, as a print preview
 * or as a picture for the web. CurrentPreviewPage first copies captions, colours and fonts out of
 * the session, so that the replay needs only that page, the lines and the canvas.
 * ReplayDisplayList draws header, footer and title, then shifts each record to its place on the
 * page and hands it to the painter of the current view, where the record's letter picks the shape.
 * For web pictures it also returns where the name buttons landed.
 */
#include "printing/printpreview.h"

#include <algorithm>
#include <utility>

#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/plannerstate.h"
#include "printing/printingsession.h"

// Takes a snapshot: later changes to the session do not reach the page. The web picture's switch,
// width and button colours are not filled in here.
PreviewPage CurrentPreviewPage(PrintingLayer& session, int width, int height) {
    PreviewPage page;
    page.width = width;
    page.height = height;
    const int mode = static_cast<int>(session.view.viewMode);
    // The cast relies on PreviewView numbering its views like viewMode, with 0 day, 1 month and 2
    // week, the order the titles use as well. Any other mode becomes Other, for which only header
    // and footer are drawn.
    page.view = mode >= 0 && mode <= 2 ? static_cast<PreviewView>(mode) : PreviewView::Other;
    page.layout = static_cast<int>(session.main.layout);
    page.fiveMinuteGrid = session.folderSettings.fiveMinuteGrid;
    page.fonts = PrintFontsFor(Screen().PixelsPerInch);
    page.programTitle = ApplicationTitle();
    page.dateCaption = session.planner.view.dateCaption;
    page.holidayCaption = session.publicHolidays.caption;
    page.pageCaption = session.planner.displayList.pageCaption;
    page.companyCaption = session.main.status.companyCaption;
    page.departmentCaption = session.poll.departmentCaption;
    page.employeeCountCaption = session.poll.employeeCountCaption;
    page.todayCaption = QString::asprintf("%2.2i.%2.2i.%4.4i", session.view.todayDay, session.view.todayMonth,
                                          session.view.todayYear);
    page.clockCaption = session.poll.clockCaption;
    page.monthCaption = session.planner.view.monthCaption;
    page.shownMonth = session.view.shownMonth;
    page.previousMonthHint = session.planner.view.previousMonthHint;
    page.nextMonthHint = session.planner.view.nextMonthHint;
    // Names are appended in the same order as the colours are stored, so one index serves both;
    // the legend relies on this with kind - 1.
    for (int k = 0; k < 12; ++k) {
        page.kindColours[k] = KindColoursOf(session, kKindLetters[k]);
        page.kindNames << KindNameAt(session, k);
    }
    return page;
}

// Records carry window coordinates, which differ by layout. Any layout but 0 is moved 250 to the
// left and 150 down to reach the same place on the page.
PreviewOffsets PreviewOffsetsFor(int layout) {
    return layout != 0 ? PreviewOffsets{-250, 150} : PreviewOffsets{0, 0};
}

// The height grows with the rows: 20 rows of 18 pixels give kPreviewHeaderTop + 360 + 224.
PreviewWindowSize PreviewWindowSizeFor(int rowsPerPage, int rowHeight, int extraWidth) {
    return {extraWidth + 842, kPreviewHeaderTop + rowsPerPage * rowHeight + 200 + 24};
}

namespace {

// Lives for one replay and holds references, so canvas and page must outlast it. Between shapes
// the brush rests at solid white: a shape that colours it calls White() afterwards, or the next
// frame would be filled with the wrong colour. White() leaves the pen alone, so shapes that depend
// on a pen colour set it themselves.
struct Painter {
    Canvas& c;
    const PreviewPage& page;
    ReplayedNameButtons buttons;

    CanvasFont Font(const QString& name, int size, TColor colour = clBlack) const {
        CanvasFont f;
        f.Name = name;
        f.Size = size;
        f.Color = colour;
        return f;
    }
    void Small() {
        c.Font = Font(page.fonts.PrintSmallFontName, page.fonts.PrintSmallFontSize, c.Font.Color);
    }
    // Font() defaults to black, so this also resets the text colour; a different colour has to be
    // set after the call.
    void Small8() { c.Font = Font(page.fonts.PrintSmallFontName, 8); }
    void Medium() { c.Font = Font(page.fonts.PrintFontName, page.fonts.PrintMediumFontSize); }
    void Pen(TColor colour) { c.PenColor = colour; }
    void Line(int x1, int y1, int x2, int y2) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    }
    // A rectangle with the current brush, or only its outline while the brush is clear.
    void Frame(int l, int t, int r, int b) { c.Rectangle(l, t, r, b); }
    // An appointment bar or mark in its colour.
    void FilledBar(TColor colour, int L, int T, int R, int B) {
        c.SetColour(colour);
        c.FillRect(L, T, R, B);
        White();
    }
    // Unlike FilledBar this uses Rectangle, which draws an outline with the pen as well.
    void FramedMark(TColor colour, int L, int T, int R, int B) {
        c.SetColour(colour);
        c.Rectangle(L, T, R, B);
        White();
    }
    // Only the left edge counts; a record's right edge plays no part in a tick.
    void Tick(int L, int T, int B) {
        Pen(clBlack);
        Line(L, T, L, B);
    }
    // An appointment's text on its colours, clipped to its bar.
    void BarText(const DisplayRecord& d, int x, int L, int T, int R, int B) {
        // value1 is the background and value2 the text colour. The text colour follows Small8,
        // which would otherwise turn it black again, and is put back to black at the end for the
        // shapes that follow.
        c.SetBrush(d.value1);
        Small8();
        c.Font.Color = d.value2;
        c.TextRect(Box{L, T, R, B}, x, T, d.text);
        White();
        c.Font.Color = clBlack;
    }
    // BrushClear is reset too, because RepeatedRowName switches it on and frames would then stay
    // unfilled.
    void White() {
        c.BrushColor = clWhite;
        c.BrushClear = false;
    }

    void Header() {
        // The header lines of a web picture span previewWidth rather than the page width.
        const int w = page.webPicture ? page.previewWidth : page.width, h = page.height;
        White();
        c.Font = Font(page.webPicture ? QStringLiteral("Arial") : page.fonts.PrintFontName,
                      page.fonts.PrintMediumFontSize);
        c.TextOut(232, 40, page.programTitle);
        Pen(clBlack);
        Line(24, 58, w - 24, 58);
        // The legend: columns of kinds 10-12, 7-9, 1-3, 4-6.
        static constexpr int kColumns[4] = {10, 7, 1, 4};
        c.Font = Font(page.fonts.PrintSmallFontName, page.fonts.PrintSmallFontSize);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) {
                // Kinds count from 1 but the arrays from 0. Column 0, row 2 is kind 12, read at
                // index 11 and drawn at kPreviewHeaderTop + 36; column 2, row 1 is kind 2, 228
                // pixels right of the legend's left edge.
                const int kind = kColumns[col] + row;
                const int x = kPreviewLegendLeft + 114 * col, y = kPreviewHeaderTop + 4 + 16 * row;
                c.SetColour(page.kindColours[kind - 1].fill);
                c.Rectangle(x, y, x + 16, y + 12);
                White();
                c.PenColor = clBlack;
                // The name is clipped at x + 110, four pixels short of the next column's square.
                // value() gives an empty text when a name is missing.
                c.TextRect(Box{x + 24, y, x + 110, y + 14}, x + 24, y, page.kindNames.value(kind - 1));
            }
        c.Font = page.webPicture ? Font(QStringLiteral("Arial"), page.fonts.PrintLargeFontSize)
                                 : Font(kRoundedBoldFace, page.fonts.PrintLargeFontSize, clGray);
        c.TextOut(32, 96, page.dateCaption);
        // Only the week view of a web picture names its month beside the date caption.
        if (page.webPicture && page.view == PreviewView::Week) {
            c.Font = Font(QStringLiteral("Arial"), page.fonts.PrintMediumFontSize);
            c.TextOut(196, 102, WeekViewMonthText());
        }
        c.Font = Font(page.fonts.PrintFontName, page.fonts.PrintMediumFontSize);
        Pen(clBlack);
        Line(24, 122, w - 24, 122);
        // A holiday belongs to a single day, so the month and week views leave its caption out.
        if (page.view == PreviewView::Day && !page.holidayCaption.isEmpty()) {
            c.SetBrush(clYellow);
            c.TextOut(36, 130, page.holidayCaption);
            White();
        }
        // Web pictures get their own footer and must leave before the printout's footer is drawn.
        if (page.webPicture) {
            WebFooter();
            return;
        }
        Footer(w - 24, h - 66,
               {{{32, page.programTitle},
                 {210, QStringLiteral("Seite")},
                 {240, page.pageCaption},
                 {310, page.companyCaption},
                 {450, page.departmentCaption},
                 {570, page.employeeCountCaption},
                 {680, page.todayCaption},
                 {750, page.clockCaption}}});
    }

    // The footer line and, two pixels below it, its captions at their x.
    void Footer(int right, int lineY, const std::array<std::pair<int, QString>, 8>& captions) {
        Pen(clBlack);
        Line(24, lineY, right, lineY);
        c.Font = Font(page.fonts.PrintSmallFontName, page.fonts.PrintSmallFontSize);
        for (const auto& [x, text] : captions) c.TextOut(x, lineY + 2, text);
    }

    // The web picture's footer: its line and captions sit lower than the printout's.
    void WebFooter() {
        Footer(page.width - 24, page.height - 36,
               {{{32, page.todayCaption},
                 {102, page.clockCaption},
                 {210, QStringLiteral("Seite")},
                 {240, page.pageCaption},
                 {310, page.companyCaption},
                 {450, page.departmentCaption},
                 {570, page.employeeCountCaption},
                 {680, page.programTitle}}});
    }
    QString WeekViewMonthText() const {
        static const char* const kMonths[12] = {"Januar",    "Februar", "März",     "April",
                                                "Mai",       "Juni",    "Juli",     "August",
                                                "September", "Oktober", "November", "Dezember"};
        return page.shownMonth >= 1 && page.shownMonth <= 12
                   ? QStringLiteral("im ") + QString::fromUtf8(kMonths[page.shownMonth - 1])
                   : QStringLiteral("im Monat???");
    }

    // A name button of the web picture (month f, week g, day d): a rounded
    // button in the site's button colour whose place becomes the row's link.
    void NameButton(int L, int T, int R, int B, int shift, const QString& text) {
        // The button is drawn shifted, but its top is reported unshifted. With L 40, T 200, R 160,
        // B 214 and shift 1, the button spans 36,199 to 161,217, while left is 38, top 200, width
        // 120 and height 18.
        T += shift;
        B += shift;
        Medium();
        c.SetColour(page.webButton);
        c.RoundRect(L - 4, T - 2, R + 1, B + 2, 5);
        c.Font.Color = page.webButtonText;
        c.TextRect(Box{L, T, R, B}, L, T, text);
        c.Font.Color = clBlack;
        White();
        // Left, width and height are those of the button drawn last; only top is gathered over all
        // buttons, as the smallest.
        buttons.left = L - 2;
        buttons.width = R - L;
        buttons.height = B - T + 4;
        // Before the first button there is no top to compare with, so found decides whether the
        // minimum is taken.
        buttons.top = buttons.found ? std::min(buttons.top, T - shift) : T - shift;
        buttons.found = true;
    }
    // The row name repeated across a web picture's row, once or, on a wide one, twice.
    void RepeatedRowName(const DisplayRecord& d, int L, int T) {
        c.Font = Font(page.fonts.PrintSmallFontName, 8, clSilver);
        // A clear brush lets the row's lines show through behind the letters.
        c.BrushClear = true;
        const int W = page.previewWidth;
        const int y = page.view == PreviewView::Month ? T + 1 : T - 3;
        // The first 160 pixels are left out and the rest is divided. A width of 1160 puts the name
        // at L + 493 and L + 826, about one and two thirds along; a width of 860 puts it once, at
        // L + 510.
        if (W >= 1000) {
            c.TextOut(L + 160 + (W - 160) / 3, y, d.text);
            c.TextOut(L + 160 + (2 * W - 320) / 3, y, d.text);
        } else {
            c.TextOut(L + 160 + (W - 160) / 2, y, d.text);
        }
        c.Font.Color = clBlack;
        White();
    }

    void Title() {
        static const QString kTitles[3] = {QStringLiteral(" Tagesübersicht"),
                                           QStringLiteral(" Monatsübersicht"),
                                           QStringLiteral(" Wochenübersicht")};
        c.Font = page.webPicture ? Font(QStringLiteral("Arial"), page.fonts.PrintLargeFontSize)
                                 : Font(kRoundedBoldFace, page.fonts.PrintLargeFontSize, clGray);
        // The index is valid only for the three real views; ReplayDisplayList returns for Other
        // before it calls this.
        c.TextOut(32, 34, kTitles[static_cast<int>(page.view)]);
        c.Font.Name = page.fonts.PrintFontName;
        c.Font.Color = clBlack;
    }

    // The text of a name cell (month f, week g).
    void NameCell(int L, int T, int R, int B, const QString& text) {
        Medium();
        Pen(clGray);
        Frame(L - 4, T - 1, R + 1, B + 3);
        c.TextRect(Box{L, T + 1, R, B + 1}, L, T + 1, text);
    }

    // L, T, R and B are already shifted to the page. recordedRight is the record's x2 as stored,
    // for the letter that uses it as a distance.
    void Day(const DisplayRecord& d, int L, int T, int R, int B, int recordedRight) {
        // Letters have a meaning only within their view, so the same letter draws something else
        // in Month and Week. An unknown letter draws nothing.
        switch (d.letter.toLatin1()) {
            case 'a':
                c.SetColour(clBlue);
                // At the fixed place beside the date title, whatever the line carries.
                c.Rectangle(PreviewOffsetsFor(page.layout).x + 24, 100, PreviewOffsetsFor(page.layout).x + 30,
                            114);
                White();
                break;
            case 'b':
                c.Font = Font(page.fonts.PrintSmallFontName, page.fonts.PrintSmallFontSize);
                c.TextOut(L, T, d.text);
                break;
            case 'c':
                Tick(L, T, B);
                break;
            case 'd':
                Medium();
                Pen(clBlack);
                Frame(L - 4, T, R + 1, B + 4);
                c.TextRect(Box{L, T + 2, R, B + 2}, L, T + 2, d.text);
                break;
            case 'e':
            case 'h':
                Pen(clBlack);
                Line(L, T, R, B);
                break;
            case 'f':
                Small8();
                Pen(d.value1);
                Frame(L, T, R, B);
                c.TextOut(L + 10, T + 2, d.text);
                break;
            case 'g': {
                Pen(clBlack);
                // x2 holds the distance between marks here, not an edge, so it must not be shifted
                // by the layout. With L 100, T 60 and q 15 the marks stand at 100, 115, 130 and
                // 145 and all end at 76; the first starts at 56, the third at 60, the other two at
                // 68.
                const int q = recordedRight;
                Line(L, T - 4, L, T + 16);
                Line(L + q, T + 8, L + q, T + 16);
                Line(L + 2 * q, T, L + 2 * q, T + 16);
                Line(L + 3 * q, T + 8, L + 3 * q, T + 16);
                // value1 is a distance here, not a colour. With q 15 and value1 5, two short marks
                // follow each of the four, 5 and 10 pixels further on.
                if (page.fiveMinuteGrid)
                    for (int k = 0; k < 4; ++k)
                        for (int j = 1; j <= 2; ++j)
                            Line(L + k * q + j * d.value1, T + 14, L + k * q + j * d.value1, T + 16);
                break;
            }
            case 'i':
                // A pen two pixels wide.
                Pen(clBlack);
                Line(L, T - 1, R, B);
                Line(L + 1, T - 1, R + 1, B);
                break;
            case 'j':
                Small8();
                c.TextOut(L, T, d.text);
                break;
            case 'k':
                FilledBar(d.value1, L, T, R, B);
                break;
            case 'l':
            case 'm':
                // The two letters differ only in how far the text is set in from the bar's left
                // edge, 2 or 8 pixels.
                BarText(d, d.letter == u'l' ? L + 2 : L + 8, L, T, R, B);
                break;
            case 'n':
                FramedMark(d.value1, L, T, R, B);
                break;
            case 'o':
                Pen(clBlack);
                Line(L, T, L, B);
                Line(R, T, R, B);
                break;
            default:
                break;
        }
    }

    // As in Day, recordedRight is the stored x2, needed by the letter that prints it as a number.
    void Month(const DisplayRecord& d, int L, int T, int R, int B, int recordedRight) {
        switch (d.letter.toLatin1()) {
            case 'a':
                Medium();
                c.TextOut(L, T, d.text);
                break;
            case 'b':
            case 'e':
            case 'm':
                Small8();
                c.TextOut(L, T, d.text);
                break;
            case 'c':
                Small8();
                // x2 is the number to show. Taken from the shifted R, a 12 would print as -238 in
                // a layout moved by 250.
                c.TextOut(L, T, QString::number(recordedRight));
                break;
            case 'd':
                c.SetColour(clBlue);
                c.Rectangle(L, T, R, B);
                White();
                break;
            case 'f':
                NameCell(L, T, R, B, d.text);
                break;
            case 'g':
                // value1 selects the frame: silver gets a white one, which vanishes on the page,
                // and other values a gray one. Yellow adds a second frame one pixel inside the
                // gray.
                Pen(d.value1 == clSilver ? clWhite : clGray);
                Frame(L, T, R, B);
                if (d.value1 == clYellow) {
                    Pen(clYellow);
                    Frame(L + 1, T + 1, R - 1, B - 1);
                }
                break;
            case 'h':
                Pen(clBlack);
                c.Polyline({{L + 1, T}, {R - 1, T}, {R - 1, B}, {L + 1, B}, {L + 1, T}});
                Line(L + 1, T + 15, R - 1, T + 15);
                Medium();
                // The caption comes from the page, not from the record, and stands at a fixed
                // height whatever T is. The same holds for the previous and next month's hints
                // below.
                c.TextOut(L + 96, 130, page.monthCaption);
                break;
            case 'i':
                FilledBar(d.value1, L, T, R, B);
                break;
            case 'j':
                FramedMark(d.value1, L, T, R, B);
                break;
            case 'k':
                Tick(L, T, B);
                break;
            case 'l':
                // White outline and white filling together blank out the area.
                Pen(clWhite);
                Frame(L, T, R, B);
                break;
            case 'o':
                Pen(clBlack);
                // Left open at the bottom; the two letters after it leave the right and the left
                // side open.
                c.Polyline({{L, B}, {L, T}, {R, T}, {R, B}});
                break;
            case 'p':
                Pen(clBlack);
                c.Polyline({{R, T}, {L, T}, {L, B}, {R, B}});
                Line(R, T + 15, L, T + 15);
                Medium();
                c.TextOut(R - 72, 130, page.previousMonthHint);
                break;
            case 'q':
                Pen(clBlack);
                c.Polyline({{L, T}, {R, T}, {R, B}, {L, B}});
                Line(R, T + 15, L, T + 15);
                Medium();
                c.TextOut(L + 8, 130, page.nextMonthHint);
                break;
            case 'r':
                Pen(clGray);
                c.Polyline({{L, B}, {L, T}, {R, T}, {R, B}});
                Pen(clBlack);
                break;
            default:
                break;
        }
    }

    // No letter of the week view reads x2 as a plain number, so the stored value is not passed on.
    void Week(const DisplayRecord& d, int L, int T, int R, int B) {
        switch (d.letter.toLatin1()) {
            case 'a':
            case 'c':
            case 'f':
                Small8();
                c.TextOut(L, T, d.text);
                break;
            case 'b':
                Pen(clBlack);
                Frame(L, T, R, B);
                break;
            case 'd':
                Pen(clBlue);
                Frame(L, T, R, B);
                break;
            case 'e':
                Pen(clBlack);
                // Closed by repeating the first point, and set one pixel to the left with its
                // lower edge one pixel down.
                c.Polyline({{L - 1, T}, {R - 1, T}, {R - 1, B + 1}, {L - 1, B + 1}, {L - 1, T}});
                break;
            case 'g':
                NameCell(L, T, R, B, d.text);
                break;
            case 'h':
                Pen(d.value1);
                // Draws only the left and the lower edge, in the record's colour.
                c.Polyline({{L, T}, {L, B}, {R, B}});
                break;
            case 'i':
                Pen(clBlack);
                Small8();
                Frame(L, T, R, B);
                c.TextOut(L + 3, T + 1, d.text);
                break;
            case 'k':
                Tick(L, T, B);
                break;
            case 'l':
                Pen(clBlack);
                // The dot has a fixed size of 4 pixels from the top left corner; the record's
                // right and bottom are ignored.
                c.Ellipse(L, T, L + 4, T + 4);
                break;
            case 'm':
                FilledBar(d.value1, L, T, R, B);
                break;
            case 'n':
                FramedMark(d.value1, L, T, R, B);
                break;
            case 'o':
                Pen(clBlack);
                c.Polyline({{R - 1, T}, {L, T}, {L, B + 1}, {R - 1, B + 1}});
                break;
            case 'p':
                // Blanks out what earlier records drew here, so the order of the lines matters.
                c.SetColour(clWhite);
                c.FillRect(L, T, R, B);
                break;
            case 'q':
            case 'r':
                BarText(d, L, L, T, R, B);
                break;
            default:
                break;
        }
    }
};

}  // namespace

// Lines are drawn in list order, later ones over earlier ones. For a printout the returned buttons
// stay unfound, since only web pictures draw them.
ReplayedNameButtons ReplayDisplayList(Canvas& canvas, const StringList& lines, const PreviewPage& page) {
    Painter p{canvas, page, {}};
    canvas.SetColour(clWhite);
    canvas.FillRect(0, 0, page.width, page.height);
    canvas.PenColor = clBlack;
    p.Header();
    // Without a known view the letters have no meaning and there is no title, so the page ends
    // with its header and footer.
    if (page.view == PreviewView::Other) return {};
    p.Title();
    const PreviewOffsets offsets = PreviewOffsetsFor(page.layout);
    const int maxText = page.view == PreviewView::Day ? kDayViewTextLength : kWeekMonthTextLength;
    for (int i = 0; i < lines.Count(); ++i) {
        DisplayRecord d;
        // A line that cannot be parsed is skipped and the rest is still drawn. The length limit
        // for its text depends on the view.
        if (!ParseDisplayListLine(lines[i], d, maxText)) continue;
        // The 52 pixels come off in every layout. A record at 300,100 lands at 300,48 in layout 0
        // and at 50,198 in the others.
        const int L = d.x1 + offsets.x, R = d.x2 + offsets.x;
        const int T = d.y1 + offsets.y - 52, B = d.y2 + offsets.y - 52;
        // These letters are caught before the view's painter sees them: a name cell becomes a
        // button instead of a plain frame. In a printout the letter 's' reaches the painters,
        // where none of the three draws it.
        if (page.webPicture) {
            const char letter = d.letter.toLatin1();
            if (letter == 's') {
                p.RepeatedRowName(d, L, T);
                continue;
            }
            const char button = page.view == PreviewView::Month  ? 'f'
                                : page.view == PreviewView::Week ? 'g'
                                                                 : 'd';
            if (letter == button) {
                // The shift of 2 or 1 matches how far the plain name cells of these views lower
                // their text.
                p.NameButton(L, T, R, B, page.view == PreviewView::Day ? 2 : 1, d.text);
                continue;
            }
        }
        switch (page.view) {
            case PreviewView::Day:
                p.Day(d, L, T, R, B, d.x2);
                break;
            case PreviewView::Month:
                p.Month(d, L, T, R, B, d.x2);
                break;
            case PreviewView::Week:
                p.Week(d, L, T, R, B);
                break;
            case PreviewView::Other:
                break;
        }
    }
    return p.buttons;
}
