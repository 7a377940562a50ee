#pragma once
// The folder's employee lists as the whole program reads them: every key, the
// keys shown in the grid, the long names and who is present. Staff fills them;
// core's poll, presence and change files read them too.
#include "core/stringlist.h"

// Which line of a list kept per employee (long names, contact data,
// departments) belongs to a key: the one named by the key exactly, in the
// editors, views and printouts as on the site and in its receiver. A new key
// that differs from another only in letter case is refused, so a line found
// only by ignoring case is a removed key's: the key added after it starts
// without its lines.
constexpr NameMatch kEmployeeLineMatch = NameMatch::Exact;

struct EmployeeListsState {
    StringList shownEmployees;  // keys shown in the grid, in row order
    StringList allEmployees;    // every key of dvma3.vld
    StringList longNames;       // "<key>=<long name>" lines of dvlbez.vld
    StringList presenceList;    // "<key>=in" lines of dvanwe.vld
};
