#pragma once
// The month the main window shows: its appointment lines and extended
// descriptions as read from the folder, and its calendar layout. The views,
// the day store and the reports all work on this one month.
#include <QString>

#include "core/calendar.h"
#include "core/stringlist.h"

struct ShownMonthState {
    StringList monthEntries;       // day entries of the shown month
    StringList monthDescriptions;  // extended descriptions of the shown month
    // Layout of session.view.shownYear/session.view.shownMonth (weekday of session.view.shownDay),
    // set by ComputeMonthLayout; the views lay out their days by it. DayWeekday
    // follows the day as clicks and hovering step it.
    MonthGrid grid;
    QString weekdayName;  // German name of grid.DayWeekday
    QString monthName;    // German name of session.view.shownMonth
    // The day being drawn, shared by the views' painters and the day notes:
    // 1 on a holiday, and the last result of WeekPlanApplies.
    int DayIsHoliday = 0;
    int DayIsFree = 1;
};
