#pragma once
// Target hours of the shown year, as the program holds them.
#include "core/stringlist.h"

struct TargetHoursState {
    StringList TargetList;  // lines of mszYYYY.vld of the shown year
};
