#pragma once
// Appointments of the months before and after the shown month, for the views
// that show those days, and the calendar grids of those two months.
#include "core/calendar.h"
#include "core/stringlist.h"

struct MonPlusState {
    StringList PreviousMonthList;  // lines of the previous month's dvYYYYMM.vld
    StringList NextMonthList;      // lines of the next month's dvYYYYMM.vld

    // The layout of the month before the shown one ...
    int PrevMonthDayCount = 0;
    CellCodes PrevMonthCellCodes;
    RowTable PrevMonthRowTable{};
    WeekLabels PrevMonthWeekNumbers;
    // ... and for the month after it.
    int NextMonthDayCount = 0;
    CellCodes NextMonthCellCodes;
    RowTable NextMonthRowTable{};
    WeekLabels NextMonthWeekNumbers;
    int NextMonthFirstWeekday = 0;
};

MonPlusState& MonPlus();
void ResetMonPlusState();

// Lay out the month before / after ShownYear-ShownMonth and keep the parts of
// its layout above. The calendar ends with 1980 and 2030: past an end the
// copies stay as they were.
void BuildPrevMonthGrid();
void BuildNextMonthGrid();

// Installs the change poll's steps of the neighbour months.
void InstallNeighbourMonthPollSteps();
