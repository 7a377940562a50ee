#pragma once
// The folder's employee lists as the whole program reads them: every key, the
// keys shown in the grid, the long names and who is present. Staff fills them;
// core's poll, presence and change files read them too.
#include "core/stringlist.h"

struct EmployeeListsState {
    StringList shownEmployees;  // keys shown in the grid, in row order
    StringList allEmployees;    // every key of dvma3.vld
    StringList longNames;       // "<key>=<long name>" lines of dvlbez.vld
    StringList presenceList;    // "<key>=in" lines of dvanwe.vld
};
