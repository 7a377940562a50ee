#pragma once
// Week plans of the employees, as the program holds them.
#include "core/stringlist.h"

struct StaffLayer;

struct WeekPlansState {
    StringList WeekPlanList;  // lines of dvmawoch.vld: key=seven digits Monday..Sunday ("4" free)
};

// Installs the poll's reload of the week plans (change-marker group).
void InstallWeekPlanOwner(StaffLayer& session);
