#pragma once
// Moving through time and pages: the step buttons and menu items of the main
// window, the view switches and the paging buttons. Years stay in 1980..2030;
// a step that would leave them changes nothing. Each operation leaves the
// date, view and page state and repaints as its button does.
#include <QString>

#include "core/viewdate.h"

struct PlannerLayer;

// Ticker and hover memory that the view switches reset.
struct TickerState {
    int TickerDay = 0, TickerMonth = 0, TickerYear = 0;  // day the strip shows
    int LastHoveredDay = 0;                              // 0: none
    int LastHoveredRow = 99;                             // 99: none
    QString tickerDateCaption;                           // the strip's caption
    QString tickerEmployeeKey;                           // key of the employee the strip shows
    QString tickerEmployeeName;                          // day view: hovered employee
    int PaintDayBarMode = 99;                            // last mode handed to the day bar
    // 1 while a paging operation repaints, so that the window's paint handler
    // does not paint the view a second time.
    int mainPaintSuppressed = 0;
};

void ShowPreviousYear(PlannerLayer& session);
void ShowNextYear(PlannerLayer& session);
void ShowPreviousMonth(PlannerLayer& session);
void ShowNextMonth(PlannerLayer& session);
void ShowPreviousDay(PlannerLayer& session);
void ShowNextDay(PlannerLayer& session);
void ShowPreviousWeek(PlannerLayer& session);
void ShowNextWeek(PlannerLayer& session);
void ShowToday(PlannerLayer& session);
void ShowMonthViewMode(PlannerLayer& session);
void ShowWeekViewMode(PlannerLayer& session);
void ShowDayViewMode(PlannerLayer& session);

void ShowFirstPage(PlannerLayer& session);
void ShowPreviousPage(PlannerLayer& session);
void ShowNextPage(PlannerLayer& session);
void ShowLastPage(PlannerLayer& session);
// The go-to-page dialog's accepted input: digits only, at most 3, 1..PageCount.
// True when the page was taken.
[[nodiscard]] bool GotoPage(PlannerLayer& session, const QString& input);

// For the click dispatch: month steps without painting.
void StepMonthBackToFirst(PlannerLayer& session);
void StepMonthForwardToFirst(PlannerLayer& session);
void StepMonthBack(PlannerLayer& session);
void StepMonthForward(PlannerLayer& session);

// The month before (-1) or after (+1) the shown one; in January 1980 and
// December 2030 the month stays. Only the date changes.
void StepShownMonthBy(PlannerLayer& session, int direction);
// Shows the month view of year and month (kept within 01/1980 to 12/2030) the
// way the month steps show a month.
void ShowMonthAt(PlannerLayer& session, int year, int month);
// The calendar row (0..5) of the shown month whose days hold day; 0 when none.
int WeekRowOfDay(PlannerLayer& session, int day);
// The ticker reset of the view switches; clears the strip when it is shown.
void ResetTickerLine(PlannerLayer& session);

// What the user sees of the main view: the date, the view and the page.
struct ShownView {
    int year = 0, month = 0, day = 0;
    ViewMode mode = ViewMode::Month;
    int page = 1;
    bool operator==(const ShownView&) const = default;
};
[[nodiscard]] ShownView CurrentShownView(const PlannerLayer& session);
// Shows view as the step buttons would reach it (a page that is gone: the last one).
void ShowView(PlannerLayer& session, const ShownView& view);

// A run that steps the main view through other dates, views and pages for its
// own ends puts back what the user had when it is over.
class MainViewKept {
  public:
    explicit MainViewKept(PlannerLayer& session) : session_(session), saved_(CurrentShownView(session)) {}
    ~MainViewKept() {
        if (CurrentShownView(session_) != saved_) ShowView(session_, saved_);
    }
    MainViewKept(const MainViewKept&) = delete;
    MainViewKept& operator=(const MainViewKept&) = delete;

  private:
    PlannerLayer& session_;
    ShownView saved_;
};
