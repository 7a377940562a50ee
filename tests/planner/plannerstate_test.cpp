/*
 * Checks the parts the planner's views are built on: when a week plan applies, how list items
 * sort, page arithmetic, the prepared tile bitmaps, the mapping between painted positions and
 * mouse coordinates, and the text lines of the display list. The tests set fields of the shared
 * session, call one function and read the result back. Where two functions must agree, such as
 * placing and finding a column or writing and parsing a line, the output of one is fed to the
 * other.
 */
#include <limits>

#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/viewdate.h"
#include "planner/legend.h"
#include "planner/minicalendar.h"
#include "plannerfixture.h"
#include "session/session.h"

namespace {

using PlannerState_ = PlannerTest;

}  // namespace

TEST_F(PlannerState_, WeekPlanAppliesByTheWeekendAndHolidayFlags) {
    struct Case {
        const char* flags;
        // Days count from 0 for Monday, so 5 and 6 are the weekend.
        int day, holiday, expected;
    };
    // Ordinary weekdays need no flag. With "000" a holiday on day 2 switches the plan off, and
    // "100" switches it on for day 5 but not for day 6.
    const Case cases[] = {
        {"000", 5, 0, 0}, {"000", 6, 0, 0}, {"000", 2, 1, 0}, {"000", 2, 0, 1}, {"000", 4, 0, 1},
        {"111", 5, 0, 1}, {"111", 6, 1, 1}, {"111", 2, 1, 1}, {"100", 5, 0, 1}, {"100", 6, 0, 0},
    };
    for (const Case& c : cases) {
        session().systemSettings.weekPlanFlags = QString::fromLatin1(c.flags);
        EXPECT_EQ(WeekPlanApplies(session(), c.day, c.holiday), c.expected)
            << c.flags << " " << c.day << " " << c.holiday;
    }
}

TEST_F(PlannerState_, TermineListBoxSortsOrdinallyIgnoringCase) {
    SortedItemList list;
    for (const char* item : {"09001000---Eb", "08001000W10Ea", "08001000---Ez", "08001000---eA",
                             "07000800---Ex", "08001000---Ez"})
        list.Add(QString::fromLatin1(item));
    // Ignoring case puts "eA" before "Ez", where plain character codes would put the capital
    // first. '-' sorts before 'W', and the duplicate entry is kept.
    EXPECT_EQ(list.Items(), (QStringList{"07000800---Ex", "08001000---eA", "08001000---Ez", "08001000---Ez",
                                         "08001000W10Ea", "09001000---Eb"}));
}

TEST_F(PlannerState_, PageCaptionAndRange) {
    StringList keys;
    // 23 names at 8 rows make pages of 8, 8 and 7, so page 3 holds names 17 to 23. Rows and
    // indexes count from 0: row 6 is 2 * 8 + 6 = 22, the last name, and row 7 is empty and gives
    // -1.
    for (int i = 1; i <= 23; ++i) keys.Add(QString::number(i));
    session().employeeLists.shownEmployees = keys;
    session().view.rowsPerPage = 8;
    session().view.currentPage = 3;
    EXPECT_EQ(PageCaption(session()), QStringLiteral(" 3 von 3 "));
    EXPECT_EQ(PageRangeText(session()), QStringLiteral("17-23"));
    EXPECT_EQ(RowsOnPage(session()), 7);
    EXPECT_EQ(EmployeeIndexOfRow(session(), 6), 22);
    EXPECT_EQ(EmployeeIndexOfRow(session(), 7), -1);
}

TEST_F(PlannerState_, TilesFollowTheScreenDepth) {
    const QImage g = GradientImage(4, 10, 0xD8D8D8, clSilver);
    // Red runs from 216 towards 192 in integer steps: row 5 is 216 - 12 = 204 and row 9 is 216 -
    // 21 = 195, so the end colour itself is not reached.
    for (int i : {0, 5, 9}) EXPECT_EQ(qRed(g.pixel(0, i)), 0xD8 + i * (0xC0 - 0xD8) / 10) << i;

    EXPECT_EQ(session().planner.tiles.GridHeaderBitmap.Image.pixel(5, 0), qRgb(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(session().planner.tiles.NameTileBitmap.Image.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));  // a corner
    EXPECT_EQ(session().planner.tiles.NameTileBitmap.Image.pixel(0, 5),
              qRgb(0xFF, 0xFF, 0xFF));  // the left edge
    EXPECT_EQ(session().planner.tiles.LegendTileBitmap.Image.size(), QSize(122, 54));
    EXPECT_EQ(session().planner.tiles.LegendTileBitmap.Image.pixel(121, 30), qRgb(0x9D, 0x9D, 0xA1));
    EXPECT_EQ(session().planner.tiles.GridHeaderBitmap.Width(), 824 - 28 + 20);
    // 624 / 7 gives 89; the one pixel left over is dropped.
    EXPECT_EQ(session().planner.geometry.WeekDayColumnWidth, (824 - 28 - 172) / 7);
    // 12 hours of five-minute slots: the bar is a multiple of 144 pixels, plus 20.
    EXPECT_EQ(session().planner.tiles.DayBarBitmap.Width(), 576 + 20);
    const QImage& grey = session().planner.tiles.ButtonGreyBitmap.Image;
    // Halfway down the 24 steps: 39 * 12 / 24 is 19 in integers, so red is 236.
    EXPECT_EQ(qRed(grey.pixel(5, 12)), 255 - 39 * 12 / 24);
    EXPECT_EQ(grey.pixel(0, 12), qRgb(0, 0, 0));

    // The tiles were built in SetUp, so a new depth shows only after they are built again. At 16
    // bits the gradients give way to flat colours. SetUp replaces Screen(), so the depth does not
    // reach the next test.
    Screen().BitsPerPixel = 16;
    BuildGradientBitmaps(session());
    for (const Tile* t :
         {&session().planner.tiles.GridHeaderBitmap, &session().planner.tiles.LegendMarkerBitmap,
          &session().planner.tiles.DayViewHeaderBitmap})
        EXPECT_EQ(t->Image.pixel(3, 10), qRgb(0xC0, 0xC0, 0xC0)) << t->Name.toStdString();
    EXPECT_EQ(session().planner.tiles.NameTileBitmap.Image.pixel(10, 10), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(session().planner.tiles.DateCaptionBitmap.Image.pixel(10, 10), qRgb(0xC0, 0xC0, 0xC0));
}

// What the painters place, the mouse handlers find again.
TEST_F(PlannerState_, GeometryReadsBackwards) {
    LoadFixture();
    PaintMonthViewOnCanvas(session());
    const int x = MonthColumnLeft(session(), 12);
    EXPECT_EQ(MonthColumnAt(session(), x), 12);
    // A hit anywhere inside the column counts, not just on its left edge; outside the columns, on
    // either side, the answer is -1.
    EXPECT_EQ(MonthColumnAt(session(), x + 13), 12);
    EXPECT_EQ(MonthColumnAt(session(), DayAreaLeft(session()) - 1), -1);
    EXPECT_EQ(MonthColumnAt(session(), MonthColumnLeft(session(), 43)), -1);
    EXPECT_EQ(PageRowAt(session(), RowBaseLine(session(), 1) - 4), 1);
    EXPECT_EQ(PageRowAt(session(), RowBaseLine(session(), 2) + 15), 2);
    EXPECT_EQ(PageRowAt(session(), RowBaseLine(session(), 3)), -1);  // three rows only

    // March 2024 starts on a Friday, so the first row ends with the 3rd and the second starts on
    // Monday the 4th; column 2 is then the 6th.
    const QPoint cell = MiniCalendarCellOrigin(session(), 1, 2);  // second row, Wednesday: 6 March
    EXPECT_EQ(MiniCalendarDayAt(session(), cell.x() + 3, cell.y() + 3), 6);
    EXPECT_EQ(MiniCalendarDayAt(session(), session().windowLayout.miniCalendarLeft + 1,
                                session().windowLayout.miniCalendarTop + 1),
              -1);  // before the 1st
}

TEST_F(PlannerState_, DisplayListLinesAndTheirReading) {
    const QString line = DisplayListLine('i', 312, 251, 318, 255, 255, kUnusedField, kNoText);
    EXPECT_EQ(line,
              QStringLiteral("i;       312;       251;       318;       255;       255;       999;nnn"));
    // The text starts at a fixed column: 2 characters for the letter and its semicolon, then six
    // fields of 11, which makes 68.
    EXPECT_EQ(line.indexOf(kNoText), kDisplayTextColumn);
    // Numbers of every width and sign stand as printf places them.
    for (const int n : {0, -1, -123456789, 1234567890, std::numeric_limits<int>::min()})
        EXPECT_EQ(DisplayListLine('a', n, n, n, n, n, n, QString()),
                  QString::asprintf("a;%10i;%10i;%10i;%10i;%10i;%10i;", n, n, n, n, n, n))
            << n;

    DisplayRecord rec;
    ASSERT_TRUE(ParseDisplayListLine(line, rec, kWeekMonthTextLength));
    EXPECT_EQ(rec.letter, u'i');
    EXPECT_EQ(rec.x1, 312);
    EXPECT_EQ(rec.value1, 255);
    EXPECT_EQ(rec.value2, 999);

    const QString fifty(50, u'x');
    const QString withText = DisplayListLine('q', 1, 2, 3, 4, 5, 6, fifty);
    ASSERT_TRUE(ParseDisplayListLine(withText, rec, kWeekMonthTextLength));
    // The caller's limit decides how much text is read: 43 characters for week and month, while
    // the day view's limit keeps all 50.
    EXPECT_EQ(rec.text, fifty.left(43));
    ASSERT_TRUE(ParseDisplayListLine(withText, rec, kDayViewTextLength));
    EXPECT_EQ(rec.text, fifty);

    // A line that fails to parse must leave the record as it was, even when only one number is
    // bad.
    const DisplayRecord before = rec;
    EXPECT_FALSE(ParseDisplayListLine(QStringLiteral("kaputt"), rec, 43));
    EXPECT_FALSE(ParseDisplayListLine(QStringLiteral("i;       abc;       251;"), rec, 43));
    EXPECT_EQ(rec.x1, before.x1);
    EXPECT_EQ(rec.text, before.text);

    // This old line shows two things: a step outside a recording adds nothing, and starting a
    // recording drops what was there before.
    session().planner.displayListLines.Add(QStringLiteral("alt"));
    RecordStep(session(), 'b', 1, 2, 3, 4, 5, 6, "x");
    EXPECT_EQ(session().planner.displayListLines.Count(), 1);  // not recording
    RecordDisplayList(session(), [&] { RecordStep(session(), 'b', 1, 2, 3, 4, 5, 6, "x"); });
    EXPECT_EQ(session().planner.displayListLines.Lines(),
              QStringList{DisplayListLine('b', 1, 2, 3, 4, 5, 6, "x")});
}
