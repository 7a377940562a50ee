#pragma once
// Vacation accounts of the shown year, as the program holds them.
#include "core/stringlist.h"

struct RestUrlState {
    StringList AccountList;  // lines of dvurlYYYY.vld of the shown year
};

RestUrlState& RestUrl();
void ResetRestUrlState();
