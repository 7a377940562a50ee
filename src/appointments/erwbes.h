#pragma once
// Extended-description changes of one save, prepared by the editor and
// applied to deYYYYMM.vld by the day save.
#include "core/stringlist.h"

struct ErwBesState {
    StringList ErwBesAddREdit;  // "<description key>=<place>$§<detail>" lines to add
    StringList ErwBesDelREdit;  // description keys to remove
};

ErwBesState& ErwBes();
void ResetErwBesState();
