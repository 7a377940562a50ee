#pragma once
// The named filters as the other units read them: the shared filters of
// dvfilter.vld, the personal filters of the employee at this PC, and all of
// them together. One line per filter: name, "=", members each closed by "#".
#include "core/stringlist.h"

struct StaffLayer;

struct NamedFiltersState {
    StringList SharedFilterLines;
    StringList PersonalFilterLines;
    StringList filterLines;  // shared lines followed by personal lines
};

// FilterREdit := the shared lines followed by the personal lines.
void JoinFilterLines(StaffLayer& session);
// The change poll's step: the shared filters and those of the employee at
// this PC afresh (empty when the file or the employee is missing).
void ReloadNamedFilters(StaffLayer& session);
