/*
 * Drives the planner's date, week, month, page and view steps against a session whose views are
 * replaced by a recorder. Each test puts the session into a known state, mostly through Show,
 * calls the steps on it, and compares the date, view mode and status flags left in the session
 * with the paints the recorder logged. A step therefore has two results to keep in line: the state
 * it leaves and the view it asks to paint.
 */
#include "planner/navigation.h"

#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "plannerfixture.h"
#include "support/upwardfakes.h"

namespace {

class Navigation : public PlannerTest {
  protected:
    // The base fixture resets the session first; the recorder is connected to the result.
    void SetUp() override {
        PlannerTest::SetUp();
        views.ConnectTo(session());
    }
    // The recorder is a member of this fixture and goes with it, so the session's view hooks are
    // released here, before the base teardown.
    void TearDown() override {
        session().views.plannerView.Disconnect();
        session().views.clipboardWindow.Disconnect();
        PlannerTest::TearDown();
    }
    // The paints in order, one letter each: D, W or M.
    QString Painted() const {
        QString letters;
        // Other recorded calls are skipped, so "day" followed by "week" gives "DW" whatever was
        // logged between them.
        for (const QString& call : views.calls)
            if (call == u"day" || call == u"week" || call == u"month") letters += call.at(0).toUpper();
        return letters;
    }
    // Clearing the calls comes last, so nothing recorded while the start state is set up counts as
    // a paint of the step under test. The modes are 0 for day, 1 for month and 2 for week.
    void Show(int year, int month, int day, int mode) {
        ShowMonth(year, month, day);
        session().view.viewMode = static_cast<ViewMode>(mode);
        views.calls.clear();
    }
    QString Date() const {
        return QString::asprintf("%02d.%02d.%04d", session().view.shownDay, session().view.shownMonth,
                                 session().view.shownYear);
    }
    RecordingViews views;
};

}  // namespace

// Every step from a starting date: the date it shows, the view and what it painted.
TEST_F(Navigation, StepsKeepTheYearRange) {
    struct Case {
        const char* name;
        void (*step)(PlannerLayer&);
        int year, month, day;
        QString date;
        int mode;
        QString painted;
    };
    // Year steps at the ends of 1980 to 2030 change nothing and paint nothing, while day and month
    // steps there still paint. Month and year steps land on the 1st, so a 31st never meets a
    // shorter month. Week steps inside the range land on the Monday of the target row: 13 March
    // 2024 goes back to the 4th, and 2 March to 26 February.
    const QList<Case> cases = {
        {"year back 1980", ShowPreviousYear, 1980, 5, 9, "09.05.1980", 0, ""},
        {"year forward 2030", ShowNextYear, 2030, 5, 9, "09.05.2030", 0, ""},
        {"year back", ShowPreviousYear, 2024, 3, 31, "01.03.2023", 1, "M"},
        {"month back from the 31st", ShowPreviousMonth, 2024, 3, 31, "01.02.2024", 1, "M"},
        {"month forward from the 31st", ShowNextMonth, 2024, 1, 31, "01.02.2024", 1, "M"},
        {"month back January 1981", ShowPreviousMonth, 1981, 1, 15, "01.12.1980", 1, "M"},
        {"month back January 1980", ShowPreviousMonth, 1980, 1, 15, "01.01.1980", 1, "M"},
        {"month forward December 2030", ShowNextMonth, 2030, 12, 15, "01.12.2030", 1, "M"},
        {"day back 1 March", ShowPreviousDay, 2024, 3, 1, "29.02.2024", 0, "D"},
        {"day back 1 January 1980", ShowPreviousDay, 1980, 1, 1, "01.01.1980", 0, "D"},
        {"day forward 31 December", ShowNextDay, 2024, 12, 31, "01.01.2025", 0, "D"},
        {"day forward 31 December 2030", ShowNextDay, 2030, 12, 31, "31.12.2030", 0, "D"},
        {"week forward last week", ShowNextWeek, 2024, 3, 27, "01.04.2024", 2, "W"},
        {"week forward December 2030", ShowNextWeek, 2030, 12, 31, "01.12.2030", 2, "W"},
        {"week back first week", ShowPreviousWeek, 2024, 3, 2, "26.02.2024", 2, "W"},
        {"week back January 1980", ShowPreviousWeek, 1980, 1, 3, "28.01.1980", 2, "W"},
        {"week back from row 2", ShowPreviousWeek, 2024, 3, 13, "04.03.2024", 2, "W"},
        {"today", ShowToday, 2020, 7, 7, "12.03.2024", 0, "D"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts in day view, so an expected mode of 1 or 2 proves that the step itself
        // switched the view.
        Show(k.year, k.month, k.day, 0);
        k.step(session());
        EXPECT_EQ(Date(), k.date);
        EXPECT_EQ(int(session().view.viewMode), k.mode);
        EXPECT_EQ(Painted(), k.painted);
    }
}

TEST_F(Navigation, TwoWeekStepsBackFromTheThirdRowShowTheFirst) {
    Show(2024, 3, 13, 2);  // rows: 1-3, 4-10, 11-17
    // The first step reaches Monday the 4th. The second reaches the row 1-3, whose Monday lies in
    // February, so the date is the 1st instead.
    ShowPreviousWeek(session());
    ShowPreviousWeek(session());
    EXPECT_EQ(Date(), QStringLiteral("01.03.2024"));
}

TEST_F(Navigation, MonthStepsForClicksPaintNothing) {
    // LoadFixture shows March 2024 itself, so it has to run before Show sets the January date.
    LoadFixture();
    Show(2024, 1, 20, 2);
    // Going back keeps the day and the week view, even across the year's end; going forward resets
    // both, to the 1st and the month view.
    StepMonthBack(session());
    EXPECT_EQ(Date(), QStringLiteral("20.12.2023"));
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
    StepMonthForwardToFirst(session());
    EXPECT_EQ(Date(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(session().view.viewMode, ViewMode::Month);
    EXPECT_EQ(Painted(), QString());
}

// 16 employees at 8 rows: next on page 2 stays there with next and last disabled.
TEST_F(Navigation, PagingStopsAtTheLastPage) {
    Show(2024, 3, 12, 0);
    for (int i = 0; i < 16; ++i) session().employeeLists.shownEmployees.Add(QString::asprintf("E%02d", i));
    session().view.rowsPerPage = 8;
    session().view.currentPage = 1;
    // The page count is set by hand to match the names above: 16 / 8 = 2.
    session().planner.view.PageCount = 2;
    ShowNextPage(session());
    EXPECT_EQ(session().view.currentPage, 2);
    EXPECT_TRUE(session().main.status.firstPageEnabled);
    ShowNextPage(session());
    EXPECT_EQ(session().view.currentPage, 2);
    EXPECT_FALSE(session().main.status.nextPageEnabled);
    EXPECT_FALSE(session().main.status.lastPageEnabled);
    // The second step stayed on page 2 but painted all the same, hence two letters.
    EXPECT_EQ(Painted(), QStringLiteral("DD"));
    ShowPreviousPage(session());
    EXPECT_EQ(session().view.currentPage, 1);
    EXPECT_FALSE(session().main.status.firstPageEnabled);
    EXPECT_FALSE(session().main.status.previousPageEnabled);
    ShowLastPage(session());
    EXPECT_EQ(session().view.currentPage, 2);
    ShowFirstPage(session());
    EXPECT_EQ(session().view.currentPage, 1);
    EXPECT_EQ(session().planner.ticker.mainPaintSuppressed, 0);

    // Page 1 is showing here. Refused are empty text, zero, a page beyond the 2 available,
    // trailing letters, and "0001" although its value would be in range.
    for (const char* bad : {"", "0", "3", "1a", "0001"})
        EXPECT_FALSE(GotoPage(session(), QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(GotoPage(session(), QStringLiteral("2")));
    EXPECT_EQ(session().view.currentPage, 2);
    EXPECT_FALSE(session().main.status.nextPageEnabled);
    EXPECT_TRUE(session().main.status.previousPageEnabled);
}

TEST_F(Navigation, ViewSwitchesResetTheTicker) {
    Show(2024, 3, 12, 0);
    session().windowLayout.tickerHeight = 76;
    // The ticker fields start with values that differ from their reset ones, so the checks below
    // fail if the switch leaves any of them alone.
    session().planner.ticker.LastHoveredRow = 2;
    session().planner.ticker.LastHoveredDay = 5;
    session().planner.ticker.tickerDateCaption = QStringLiteral("Dienstag, 05.03.2024");
    ShowWeekViewMode(session());
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
    EXPECT_EQ(session().planner.ticker.LastHoveredRow, 99);
    EXPECT_EQ(session().planner.ticker.LastHoveredDay, 0);
    EXPECT_TRUE(session().planner.ticker.tickerDateCaption.isEmpty());
    EXPECT_EQ(session().planner.ticker.PaintDayBarMode, 99);
    EXPECT_EQ(Painted(), QStringLiteral("W"));
    // Put back by hand so that the height of 76 does not outlast this test.
    session().windowLayout.tickerHeight = 0;
}
