#pragma once
// Appointments of the months before and after the shown month, for the views
// that show those days.
#include "core/stringlist.h"

struct MonPlusState {
    StringList PreviousMonthList;  // lines of the previous month's dvYYYYMM.vld
    StringList NextMonthList;      // lines of the next month's dvYYYYMM.vld
};

MonPlusState& MonPlus();
void ResetMonPlusState();
