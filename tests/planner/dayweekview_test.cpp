/*
 * Paints the day and week views into a recorded display list and checks the list instead of
 * pixels. Tests usually load the fixture's entries, choose a date with ShowMonth(), record a
 * painter, then pick out records by their leading letter and compare texts and edges. The expected
 * edges come from DayX() and WeekX(), which read the geometry the painter left in the session, so
 * they are valid only after painting or after setting that geometry by hand. Further tests cover
 * the temporary change of month, whole lists against golden files, and the marks and day list.
 */
#include <algorithm>

#include "core/mainlayout.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/daybar.h"
#include "planner/dayview.h"
#include "planner/navigation.h"
#include "planner/nextdaymarks.h"
#include "planner/weekview.h"
#include "plannerfixture.h"
#include "session/session.h"
#include "viewsgolden.h"

namespace {

class DayWeekView : public PlannerTest {
  protected:
    void SetUp() override { PlannerTest::SetUp(); }

    // Returns the lines by value, so a later recording in the same session does not change a
    // result already taken.
    QStringList Record(const std::function<void()>& paint) {
        RecordDisplayList(session(), paint);
        return session().planner.displayListLines.Lines();
    }
    // Lets a painter that takes only the session be passed by name, by wrapping it in a function
    // without arguments.
    QStringList Record(void (*paint)(PlannerLayer&)) {
        return Record([this, paint] { paint(session()); });
    }
    static QList<DisplayRecord> RecordsOf(const QStringList& lines, QChar letter) {
        QList<DisplayRecord> out;
        for (const QString& l : lines) {
            DisplayRecord rec;
            // A line counts only if its first character matches and it can be parsed. A line that
            // fails to parse is dropped without a word, which is why the tests check the number of
            // records before using an index. Lines must not be empty, as the first character is
            // read unchecked.
            if (l.at(0) == letter && ParseDisplayListLine(l, rec, kDayViewTextLength)) out << rec;
        }
        return out;
    }
    // Texts of one letter, in order.
    static QStringList TextsOf(const QStringList& lines, QChar letter) {
        QStringList out;
        for (const DisplayRecord& r : RecordsOf(lines, letter)) out << r.text;
        return out;
    }
    // Times are turned into slots before subtracting, so minutes count correctly. With 5 pixel
    // slots and twelve slots an hour, 09:00 in a view starting at 07:00 lies 24 slots or 120
    // pixels from the left.
    int DayX(int hhmm) {
        return DayAreaLeft(session()) + (SlotOf(hhmm) - SlotOf(session().systemSettings.viewHoursFrom)) *
                                            session().planner.geometry.DaySlotWidth;
    }
    // Unlike DayX(), this scales the hhmm number itself. In a range from 700 to 1900, 900 lies
    // 200/1200 or a sixth along the bar width, and 930 lies 230/1200 along. Multiplying before
    // dividing keeps the integer result from dropping to zero. Columns count from 0, so Tuesday is
    // 1.
    int WeekX(int column, int hhmm) {
        const PlannerGeometry& g = session().planner.geometry;
        return DayAreaLeft(session()) + column * g.WeekDayColumnWidth +
               (hhmm - session().systemSettings.viewHoursFrom) * g.WeekBarWidth /
                   (session().systemSettings.viewHoursTo - session().systemSettings.viewHoursFrom);
    }
};

}  // namespace

// 5 March: Mayer's two appointments at their times, the private one masked;
// 7 March: Koch's training; the all-day vacation over the core working time.
TEST_F(DayWeekView, DayViewDrawsTheDaysItemsAtTheirTimes) {
    LoadFixture();
    ShowMonth(2024, 3, 5);
    QStringList lines = Record([this] { PaintDayViewOnCanvas(session()); });
    // In the day view the letter k marks the bars, l their descriptions and d the names at the
    // rows.
    QList<DisplayRecord> bars = RecordsOf(lines, u'k');
    ASSERT_EQ(bars.size(), 2);
    const int y = RowBaseLine(session(), 0);
    EXPECT_EQ(bars[0].x1, DayX(900));
    // Day view bars end one pixel past the time's position, while those of the week view end
    // exactly on it.
    EXPECT_EQ(bars[0].x2, DayX(1100) + 1);
    EXPECT_EQ(bars[0].y1, y + 2);
    EXPECT_EQ(bars[0].value1, kKindFill[0]);
    EXPECT_EQ(bars[1].x1, DayX(1300));
    EXPECT_EQ(bars[1].y1, y + 2 - 2);  // raised by the stagger
    EXPECT_EQ(TextsOf(lines, u'l'), (QStringList{"Kundentermin", "ausgeblendet"}));
    EXPECT_EQ(TextsOf(lines, u'd'), (QStringList{"Anna Mayer", "BRAUN", "Jan Koch"}));
    EXPECT_EQ(session().planner.view.pageCaption, QStringLiteral(" 1 von 1 "));

    ShowMonth(2024, 3, 18);
    lines = Record([this] { PaintDayViewOnCanvas(session()); });
    bars = RecordsOf(lines, u'k');
    ASSERT_EQ(bars.size(), 2);  // Braun's vacation and Koch's Monday meeting
    // Looked up by fill colour, so the test does not depend on the order in which the rows are
    // painted.
    const auto vacation =
        std::find_if(bars.begin(), bars.end(), [](auto& b) { return b.value1 == kKindFill[4]; });
    ASSERT_NE(vacation, bars.end());
    // An entry without times spans the working hours, not the whole visible range.
    EXPECT_EQ(vacation->x1, DayX(session().systemSettings.workHoursFrom));
    EXPECT_EQ(vacation->x2, DayX(session().systemSettings.workHoursTo) + 1);
    EXPECT_EQ(vacation->y1, RowBaseLine(session(), 1) + 8);  // no description: 8 pixels high
    EXPECT_EQ(TextsOf(lines, u'm'), QStringList{"Teamrunde"});
}

// Items outside the hour range leave only their marks; descriptions off gives thin bars.
TEST_F(DayWeekView, DayRowMarksItemsOutsideTheRange) {
    ShowMonth(2024, 3, 5);
    // PaintDayRow() is called alone, so the geometry is set here: 5 pixels for each of 12 slots in
    // 12 hours, 720 in all. The recording flag is also switched by hand, since Record() is not
    // used.
    session().planner.geometry.DaySlotWidth = 5;
    session().planner.geometry.DayAreaWidth = 5 * 12 * 12;
    session().planner.displayList.recording = 1;
    session().workstation.descriptionsInDayView = false;
    SortedItemList& list = session().planner.view.appointmentItems;
    // With 07:00 to 19:00 visible, the first item is cut to 07:00 to 07:30 and marked "<", and the
    // second is cut at 19:00 and marked ">". The third lies wholly outside, so it gets a mark but
    // no bar: three marks, two bars.
    for (const char* item : {"06000730TEfrueh", "18002000TEspaet", "19302000TEnacht"}) list.Add(item);
    PaintDayRow(session(), session().windowLayout.rowHeight, 5, QStringLiteral("KOCH"));
    session().planner.displayList.recording = 0;
    const QStringList lines = session().planner.displayListLines.Lines();
    EXPECT_EQ(TextsOf(lines, u'j'), (QStringList{"<", ">", ">"}));
    const QList<DisplayRecord> bars = RecordsOf(lines, u'k');
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0].x1, DayX(700));
    EXPECT_EQ(bars[0].x2, DayX(730) + 1);
    EXPECT_EQ(bars[1].x2, DayX(1900) + 1);
    EXPECT_EQ(bars[0].y1, RowBaseLine(session(), 0) + 8);
    EXPECT_EQ(bars[1].y1, RowBaseLine(session(), 0) + 8 - 2);
    EXPECT_TRUE(RecordsOf(lines, u'l').isEmpty());
}

// The week of 5 March shows the same appointments as the day views, each in
// its day's column at its time.
TEST_F(DayWeekView, WeekViewDrawsTheSameItemsInTheirColumns) {
    LoadFixture();
    ShowMonth(2024, 3, 5);
    const QStringList lines = Record(PaintWeekViewOnCanvas);
    EXPECT_EQ(session().planner.geometry.WeekFirstColumn, 1);
    EXPECT_EQ(session().planner.geometry.WeekEndColumn, 7);
    EXPECT_EQ(session().planner.view.ShownWeekNumber, QStringLiteral("10"));
    EXPECT_EQ(TextsOf(lines, u'a').first(), QStringLiteral("Montag"));
    EXPECT_EQ(TextsOf(lines, u'c'),
              (QStringList{"4. 3.", "5. 3.", "6. 3.", "7. 3.", "8. 3.", "9. 3.", "10. 3."}));
    const QList<DisplayRecord> bars = RecordsOf(lines, u'm');
    // Four bars but only three texts under q, because the meeting's description is recorded under
    // r.
    ASSERT_EQ(bars.size(), 4);
    // Mayer's two on Tuesday, Koch's training on Thursday and his Monday meeting.
    EXPECT_EQ(bars[0].x1, WeekX(1, 900));
    EXPECT_EQ(bars[0].x2, WeekX(1, 1100));
    EXPECT_EQ(bars[1].x1, WeekX(1, 1300));
    EXPECT_EQ(TextsOf(lines, u'q'), (QStringList{"Kundentermin", "ausgeblendet", "Schulung"}));
    EXPECT_EQ(TextsOf(lines, u'r'), QStringList{"Teamrunde"});
    EXPECT_EQ(TextsOf(lines, u'f'), QStringList{"Zeitraum : 7 - 19 Uhr "});
    EXPECT_TRUE(session().planner.view.weekStepsVisible);
}

// Across a month end and a year end the neighbour month's days show its items,
// and the shown month comes back.
TEST_F(DayWeekView, WeekAcrossMonthAndYearEndShowsBothMonths) {
    LoadFixture();
    // One entry on each side of the month and year ends, with a description that names its month,
    // so a text shows which file it was read from.
    WriteDataFile("dv202402.vld", {"20240227MAYER=E09001000Februar#"});
    WriteDataFile("dv202412.vld", {"20241230KOCH=S10001200Dezember#"});
    WriteDataFile("dv202501.vld", {"20250102KOCH=S10001200Januar#"});
    // The workstation settings and the view's own switches are both turned on, so the neighbour
    // month's days are shown on either side.
    session().workstation.weekShowsNextMonthDays = session().workstation.weekShowsPreviousMonthDays = true;
    session().view.weekShowsPreviousMonth = session().view.weekShowsNextMonth = 1;
    session().view.viewMode = ViewMode::Week;

    struct Case {
        int year, month, day;
        QStringList descriptions;
        int firstColumn, endColumn;
    };
    // The column numbers give the part of the week that lies in the shown month. The 26th to 29th
    // of February are columns 1 to 4, and the same week seen from March has 5 to 7.
    const QList<Case> cases = {
        {2024, 2, 27, {"Februar"}, 1, 4},              // Mon 26 Feb .. Sun 3 Mar
        {2024, 3, 1, {"Februar"}, 5, 7},               // the same week from March
        {2024, 12, 31, {"Dezember", "Januar"}, 1, 2},  // Mon 30 Dec .. Sun 5 Jan
        {2025, 1, 2, {"Januar", "Dezember"}, 3, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QString::asprintf("%d-%d-%d", k.year, k.month, k.day).toStdString());
        ShowMonth(k.year, k.month, k.day);
        // Clears what the case before left in the poll's record of the month file and of its last
        // check, so that each case starts alike.
        session().poll.monthFileSeenTime = QStringLiteral("0");
        session().poll.lastMonthCheckSecond = 0;
        const QStringList lines = Record(PaintWeekViewOnCanvas);
        EXPECT_EQ(session().planner.geometry.WeekFirstColumn, k.firstColumn);
        EXPECT_EQ(session().planner.geometry.WeekEndColumn, k.endColumn);
        QStringList shown = TextsOf(lines, u'q');
        // Only the presence of the text is required, since the week may show other entries as
        // well.
        for (const QString& d : k.descriptions) EXPECT_TRUE(shown.contains(d)) << d.toStdString();
        EXPECT_EQ(session().view.shownYear, k.year);
        EXPECT_EQ(session().view.shownMonth, k.month);
        EXPECT_EQ(session().view.shownDay, k.day);
        // The number of days tells whether the month's data was restored too, and not just the
        // date fields.
        EXPECT_EQ(session().shownMonth.grid.DayCount, DaysInMonth(k.year, k.month));
    }
}

TEST_F(DayWeekView, ShownMonthScopeRestoresAndKeepsTheYearRange) {
    ShowMonth(1980, 1, 15);
    {
        // January 1980 is the lower end of the range, so a step back leaves month and year as they
        // are.
        ShownMonthScope scope(session(), -1);
        EXPECT_EQ(session().view.shownMonth, 1);
        EXPECT_EQ(session().view.shownYear, 1980);
    }
    ShowMonth(2024, 12, 31);
    {
        // The inner block matters: the scope restores the date when it is destroyed at the closing
        // brace, and the checks after it rely on that.
        ShownMonthScope scope(session(), 1);
        EXPECT_EQ(session().view.shownYear, 2025);
        EXPECT_EQ(session().view.shownMonth, 1);
        EXPECT_EQ(session().shownMonth.grid.DayCount, 31);
    }
    EXPECT_EQ(session().view.shownYear, 2024);
    EXPECT_EQ(session().view.shownMonth, 12);
    EXPECT_EQ(session().view.shownDay, 31);
}

TEST_F(DayWeekView, DisplayListsEqualGolden) {
    LoadFixture();
    ShowMonth(2024, 3, 5);
    // Compares the complete list, so a change in a record that the other tests do not look at is
    // noticed as well.
    ExpectGolden(Record([this] { PaintDayViewOnCanvas(session()); }), QStringLiteral("day_view_golden.txt"));
    ShowMonth(2024, 3, 28);
    session().workstation.weekShowsNextMonthDays = true;
    session().view.weekShowsNextMonth = 1;
    ExpectGolden(Record(PaintWeekViewOnCanvas), QStringLiteral("week_view_golden.txt"));
}

// Next-day marks: six morning entries give five marks and a tick; the list
// of a vacation day in the day layout.
TEST_F(DayWeekView, NextDayMarksAndDayList) {
    LoadFixture();
    session().planner.ticker.TickerDay = 7;
    session().planner.ticker.TickerMonth = 3;
    session().planner.ticker.TickerYear = 2024;
    PollSharedFiles(session());
    // Added after the poll, so that reading the shared files cannot replace this line. Its date is
    // the ticker's date set above.
    session().shownMonth.monthEntries.Add(
        "20240307MAYER=E08000830a#E08000830b#E08000830c#E08000830d#E08000830e#E08000830f#E08001700g#");
    recording.ops.clear();
    PaintDayMarks(session(), 1, 700, QStringLiteral("MAYER"), 300);
    int marks = 0;
    // Counts only rectangles that start from 700 to 712, the 13 pixels from the x passed in, so
    // other filled areas are left out.
    for (const DrawOp& op : OpsOf(DrawKind::FillRect)) marks += op.x1 >= 700 && op.x1 < 713 ? 1 : 0;
    EXPECT_EQ(marks, 5);
    const QVector<DrawOp> ticks = OpsOf(DrawKind::Line);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().x1, 701);

    session().view.currentEmployeeKey = QStringLiteral("BRAUN");
    // Reads the day for the current employee key, which is why that is set first. Braun's vacation
    // is the only item on the 18th.
    FillDayList(session(), 0, 18);
    ASSERT_EQ(session().planner.view.appointmentItems.Count(), 1);
    EXPECT_TRUE(session().planner.view.appointmentItems[0].startsWith(QStringLiteral("01150130TU")));
}
