/*
 * Turns the step, view and paging operations into changes of session.view followed by a repaint.
 * Steps that cross a month border change the date through StepShownMonthBy and then run a shared
 * tail: ToFirstOfMonthView for months, ShowWeekViewMode for weeks, AfterDayStep for days. The
 * painters get nothing but the session, so date, view mode and page have to be set before they are
 * called. Page changes end in RepaintPage, except GotoPage, which sets the buttons itself.
 * ShowView combines these operations to bring back a saved date, view and page.
 */
#include "planner/navigation.h"

#include <QRect>
#include <algorithm>

#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/daybar.h"
#include "planner/minicalendar.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"

namespace {

// Both bounds belong to the calendar: StepShownMonthBy stops at them and ShowMonthAt clamps to
// them.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2030;

void ToPreviousMonth(PlannerLayer& session) {
    StepShownMonthBy(session, -1);
}
void ToNextMonth(PlannerLayer& session) {
    StepShownMonthBy(session, 1);
}

void ClearHolidayLabel(PlannerLayer& session) {
    if (!session.publicHolidays.caption.isEmpty()) ClearHolidayName(session);
}

// Fills the two pixels left of the caption's layout rectangle over its whole height; a caption
// starting at x = 100 gets silver from 98 to 100.
void SilverStripLeftOfCaption(PlannerLayer& session) {
    const QRect caption = LayoutRectOf(session, "ZeigTagSText");
    Canvas& c = session.planner.canvas;
    c.SetColour(clSilver);
    c.FillRect(caption.left() - 2, caption.top(), caption.left(), caption.top() + caption.height());
}

void CaptionRefresh(PlannerLayer& session) {
    ClearHolidayLabel(session);
    UpdateDateCaptions(session);
    SilverStripLeftOfCaption(session);
}

// The year steps paint the month view before the captions, the month steps after them.
void ToFirstOfMonthView(PlannerLayer& session, bool captionsFirst) {
    // The day goes to 1 before anything is painted, so the mini calendar and the month view both
    // start from the first.
    session.view.shownDay = 1;
    PaintMiniCalendar(session);
    // "0" forgets the seen file time, because the shown month's file may now be another one;
    // LoadNeighbourMonthFile uses the same value to force a new read.
    session.poll.monthFileSeenTime = QStringLiteral("0");
    session.view.viewMode = ViewMode::Month;
    if (captionsFirst) CaptionRefresh(session);
    PaintMonthView(session);
    if (!captionsFirst) CaptionRefresh(session);
}

// Shared end of the day steps and the day view switch. The mode is set first, as it may still be
// month or week when the user comes from there.
void AfterDayStep(PlannerLayer& session) {
    session.view.viewMode = ViewMode::Day;
    ClearHolidayLabel(session);
    PaintMiniCalendar(session);
    PaintDayView(session);
    SetDayMonthNames(session);
    UpdateDateCaptions(session);
}

// Column 1 of a grid row holds its first day and column 3 its last; a row without days has
// kUnusedRow in column 1, which callers must check before using the result as a day.
int FirstDayOfRow(PlannerLayer& session, int r) {
    return session.shownMonth.grid.Rows[r][1];
}

// The current view mode's view with the paging buttons set afterwards.
void RepaintPage(PlannerLayer& session) {
    MainState& m = session.main;
    session.planner.ticker.mainPaintSuppressed = 1;
    RepaintByViewMode(session);
    // The buttons are only switched off here; callers that need first and previous enabled do so
    // beforehand. With 25 employees and 10 rows per page, page 3 gives 25 < 30 and switches next
    // and last off, while page 2 leaves them as they are.
    if (session.view.currentPage == 1) m.status.firstPageEnabled = m.status.previousPageEnabled = false;
    if (session.employeeLists.shownEmployees.Count() < session.view.currentPage * session.view.rowsPerPage)
        m.status.nextPageEnabled = m.status.lastPageEnabled = false;
    session.planner.ticker.mainPaintSuppressed = 0;
    ShowMainStatus(session);
}

void StepMonthForClicks(PlannerLayer& session, bool back) {
    const int month = session.view.shownMonth;
    if (back)
        ToPreviousMonth(session);
    else
        ToNextMonth(session);
    ComputeMonthLayout(session, DateCaptions::Keep);
    // The year calendar is loaded again just when the step crossed a year: back from January to
    // December passes, but in January 1980 the month stays 1 and the first test fails.
    if (month != session.view.shownMonth && (back ? month == 1 : month == 12)) LoadYearCalendar(session);
    PollSharedFiles(session);
}

}  // namespace

// Only the sign of direction counts, and 0 steps forward. At either end of the calendar no branch
// applies, so month and year stay together as they were.
void StepShownMonthBy(PlannerLayer& session, int direction) {
    if (direction < 0) {
        if (session.view.shownMonth > 1) {
            --session.view.shownMonth;
        } else if (session.view.shownYear > kFirstYear) {
            session.view.shownMonth = 12;
            --session.view.shownYear;
        }
    } else if (session.view.shownMonth < 12) {
        ++session.view.shownMonth;
    } else if (session.view.shownYear < kLastYear) {
        session.view.shownMonth = 1;
        ++session.view.shownYear;
    }
}

void ShowMonthAt(PlannerLayer& session, int year, int month) {
    // Year and month are clamped separately: 03/2035 becomes 03/2030, not 12/2030.
    session.view.shownYear = std::clamp(year, kFirstYear, kLastYear);
    session.view.shownMonth = std::clamp(month, 1, 12);
    ToFirstOfMonthView(session, true);
}

// The result 0 means either the first row or no match, so a caller cannot tell the two apart.
int WeekRowOfDay(PlannerLayer& session, int day) {
    for (int r = 0; r < 6; ++r)
        if (session.shownMonth.grid.Rows[r][1] <= day && day <= session.shownMonth.grid.Rows[r][3]) return r;
    return 0;
}

void ResetTickerLine(PlannerLayer& session) {
    // Without a visible strip the hover memory is left untouched too.
    if (session.windowLayout.tickerHeight <= 0) return;
    TickerState& t = session.planner.ticker;
    t.LastHoveredRow = 99;
    t.LastHoveredDay = 0;
    t.tickerDateCaption.clear();
    t.tickerEmployeeKey.clear();
    // Row 99 stands for no hovered row; the last argument is 1 in the day view and 0 in the grid
    // views, so viewMode must be set before this runs.
    PaintDayBar(session, 99, session.view.viewMode == ViewMode::Day ? 1 : 0);
}

void ShowPreviousYear(PlannerLayer& session) {
    // At the first year nothing is repainted, whereas ShowPreviousMonth in January 1980 still goes
    // to the first of the month and repaints.
    if (session.view.shownYear < kFirstYear + 1) return;
    --session.view.shownYear;
    ToFirstOfMonthView(session, false);
}

void ShowNextYear(PlannerLayer& session) {
    if (session.view.shownYear > kLastYear - 1) return;
    ++session.view.shownYear;
    ToFirstOfMonthView(session, false);
}

void ShowPreviousMonth(PlannerLayer& session) {
    ToPreviousMonth(session);
    ToFirstOfMonthView(session, true);
}

void ShowNextMonth(PlannerLayer& session) {
    ToNextMonth(session);
    ToFirstOfMonthView(session, true);
}

void ShowPreviousDay(PlannerLayer& session) {
    if (session.view.shownDay > 1) {
        --session.view.shownDay;
    } else {
        // Taken before the step, because afterwards January 1980 can no longer be told from a
        // month just reached. There the day stays 1 instead of jumping to 31.
        const bool stays = session.view.shownYear == kFirstYear && session.view.shownMonth == 1;
        ToPreviousMonth(session);
        // The layout must be computed before DayCount is read, which otherwise still belongs to
        // the month just left. From 1 March 2024 this gives 29 February.
        ComputeMonthLayout(session, DateCaptions::Update);
        session.view.shownDay = stays ? 1 : session.shownMonth.grid.DayCount;
        session.poll.monthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep(session);
}

void ShowNextDay(PlannerLayer& session) {
    if (session.view.shownDay < session.shownMonth.grid.DayCount) {
        // Inside the month the date alone moves; past its last day the new day is 1, which needs
        // no day count and so no layout beforehand. 31 December 2030 stays.
        ++session.view.shownDay;
    } else if (!(session.view.shownMonth == 12 && session.view.shownYear >= kLastYear)) {
        ToNextMonth(session);
        session.view.shownDay = 1;
        session.poll.monthFileSeenTime = QStringLiteral("0");
    }
    AfterDayStep(session);
}

void ShowPreviousWeek(PlannerLayer& session) {
    // From the first row the step leads into the month before, to its last used row; from any
    // other row it goes one row up. Either way the first day of the target row becomes the shown
    // day.
    int r = WeekRowOfDay(session, session.view.shownDay);
    if (r == 0) {
        ToPreviousMonth(session);
        ComputeMonthLayout(session, DateCaptions::Update);
        // Walks down to the last row in use: with rows 0 to 4 filled it stops at 4. The bound r <
        // 5 keeps r + 1 within the six rows.
        r = 0;
        while (r < 5 && session.shownMonth.grid.Rows[r + 1][1] != kUnusedRow) ++r;
        session.poll.monthFileSeenTime = QStringLiteral("0");
    } else {
        --r;
    }
    session.view.shownDay = FirstDayOfRow(session, r);
    PaintMiniCalendar(session);
    ShowWeekViewMode(session);
}

void ShowNextWeek(PlannerLayer& session) {
    const int r = WeekRowOfDay(session, session.view.shownDay);
    // The bound is tested first, so row 6 is never read; an unused next row also means that the
    // month has ended.
    if (r < 5 && FirstDayOfRow(session, r + 1) != kUnusedRow) {
        session.view.shownDay = FirstDayOfRow(session, r + 1);
    } else {
        ToNextMonth(session);
        session.view.shownDay = 1;
        session.poll.monthFileSeenTime = QStringLiteral("0");
    }
    PaintMiniCalendar(session);
    ShowWeekViewMode(session);
}

void ShowToday(PlannerLayer& session) {
    session.view.shownYear = session.view.todayYear;
    session.view.shownMonth = session.view.todayMonth;
    session.view.shownDay = session.view.todayDay;
    session.view.viewMode = ViewMode::Day;
    PaintMiniCalendar(session);
    PaintDayView(session);
    SetDayMonthNames(session);
    UpdateDateCaptions(session);
}

namespace {
// The month and the week view switch alike; only their painter differs.
void ShowGridViewMode(PlannerLayer& session, ViewMode mode, void (*paint)(CoreSession&)) {
    // ResetTickerLine and the painter both depend on the mode, hence its place at the top.
    session.view.viewMode = mode;
    ClearHolidayLabel(session);
    paint(session);
    UpdateDateCaptions(session);
    ResetTickerLine(session);
    SilverStripLeftOfCaption(session);
}
}  // namespace

void ShowMonthViewMode(PlannerLayer& session) {
    ShowGridViewMode(session, ViewMode::Month, PaintMonthView);
}

void ShowWeekViewMode(PlannerLayer& session) {
    ShowGridViewMode(session, ViewMode::Week, PaintWeekView);
}

void ShowDayViewMode(PlannerLayer& session) {
    // AfterDayStep has already set the day mode, so the ticker reset hands the day bar 1.
    AfterDayStep(session);
    ResetTickerLine(session);
}

void ShowFirstPage(PlannerLayer& session) {
    session.view.currentPage = 1;
    RepaintPage(session);
}

void ShowPreviousPage(PlannerLayer& session) {
    if (session.view.currentPage > 1) --session.view.currentPage;
    RepaintPage(session);
}

void ShowNextPage(PlannerLayer& session) {
    MainState& m = session.main;
    if (session.view.currentPage * session.view.rowsPerPage < session.employeeLists.shownEmployees.Count())
        ++session.view.currentPage;
    // Enabled even if the page could not advance; on page 1 RepaintPage switches both off again.
    m.status.firstPageEnabled = m.status.previousPageEnabled = true;
    RepaintPage(session);
}

void ShowLastPage(PlannerLayer& session) {
    MainState& m = session.main;
    session.view.currentPage = session.planner.view.PageCount;
    m.status.firstPageEnabled = m.status.previousPageEnabled = true;
    RepaintPage(session);
}

bool GotoPage(PlannerLayer& session, const QString& input) {
    // Three digits at most keep toInt far from overflow. Leading zeros pass, so "007" is page 7,
    // while "0" fails the range test below. A refused input changes no state.
    if (input.isEmpty() || input.size() > 3) return false;
    for (const QChar ch : input)
        if (ch < u'0' || ch > u'9') return false;
    const int page = input.toInt();
    if (page < 1 || page > session.planner.view.PageCount) return false;
    MainState& m = session.main;
    session.view.currentPage = page;
    RepaintByViewMode(session);
    m.status.nextPageEnabled = m.status.lastPageEnabled =
        session.view.currentPage < session.planner.view.PageCount;
    m.status.firstPageEnabled = m.status.previousPageEnabled = session.view.currentPage != 1;
    ShowMainStatus(session);
    return true;
}

// Day and mode are set after the step, so the layout and the poll inside StepMonthForClicks still
// run with the old ones.
void StepMonthBackToFirst(PlannerLayer& session) {
    StepMonthForClicks(session, true);
    session.view.shownDay = 1;
    session.view.viewMode = ViewMode::Month;
}

void StepMonthForwardToFirst(PlannerLayer& session) {
    StepMonthForClicks(session, false);
    session.view.shownDay = 1;
    session.view.viewMode = ViewMode::Month;
}

void StepMonthBack(PlannerLayer& session) {
    StepMonthForClicks(session, true);
}

void StepMonthForward(PlannerLayer& session) {
    StepMonthForClicks(session, false);
}

ShownView CurrentShownView(const PlannerLayer& session) {
    const ViewState& v = session.view;
    return {v.shownYear, v.shownMonth, v.shownDay, v.viewMode, v.currentPage};
}

void ShowView(PlannerLayer& session, const ShownView& view) {
    // Comes first because it resets the day to 1 and the mode to month; the saved day and mode are
    // applied on top of it.
    ShowMonthAt(session, view.year, view.month);
    // The inner max keeps the upper bound from falling below 1, as std::clamp needs ordered
    // bounds.
    session.view.shownDay = std::clamp(view.day, 1, std::max(1, session.shownMonth.grid.DayCount));
    if (view.mode == ViewMode::Day) {
        ShowDayViewMode(session);
    } else {
        // For a saved month view ShowMonthAt has already painted the view, so just the mini
        // calendar is drawn again for the restored day.
        PaintMiniCalendar(session);
        if (view.mode == ViewMode::Week) ShowWeekViewMode(session);
    }
    // A saved page 5 with three pages left becomes 3. GotoPage takes at most three digits, so when
    // it refuses, the first page is shown.
    const int page = std::min(view.page, session.planner.view.PageCount);
    if (page <= 1 || !GotoPage(session, QString::number(page))) ShowFirstPage(session);
}
