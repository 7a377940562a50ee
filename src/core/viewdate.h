#pragma once
// Which day the planner shows and how: today, the shown date, the view, the
// page of employee rows and the employee being worked on. Navigation, the
// views and the timer read and step these values; the windows only show them.
#include <QString>

// The planner's view. The workstation file keeps its number ("uebersicht");
// a number other than these is kept as read and shows the month view.
enum class ViewMode : int { Day = 0, Month = 1, Week = 2 };

struct ViewState {
    int todayYear = 0, todayMonth = 0, todayDay = 0;
    int todayWeekNumber = 99;
    int shownYear = 0, shownMonth = 0, shownDay = 0;
    ViewMode viewMode = ViewMode::Month;
    int rowsPerPageIndex = 3;  // 0..25
    int rowsPerPage = 8;       // 5..30
    int currentPage = 1;       // 1-based
    // Days of the neighbouring months shown by the month and the week view (0/1).
    int showPreviousMonthDays = 0, showNextMonthDays = 0;
    int weekShowsPreviousMonth = 0, weekShowsNextMonth = 0;
    // The employee whose day was clicked or is being worked on.
    QString currentEmployeeKey;
};
