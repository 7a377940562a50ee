#include "planner/quickrefresh.h"

#include "core/mainstate.h"

void RefreshDayViewRows() {}
void RefreshMonthViewRows() {}
void RefreshWeekViewRows() {}

void RefreshCurrentViewRows() {
    if (ViewMode == 0)
        RefreshDayViewRows();
    else if (ViewMode == 1)
        RefreshMonthViewRows();
    else if (ViewMode == 2)
        RefreshWeekViewRows();
}

void PaintAppointmentCells() {}
