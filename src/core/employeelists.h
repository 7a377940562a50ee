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

// The read-only flag "<key>_lbez=1" of the long-name list. Matched by the
// exact key like every other line of a key, so a key added after removing its
// other spelling starts with every right: the removed key's flag stays with
// the removed key, and no save has to find and remove it (nor can one that
// failed, or an older workstation, leave it to the new key).
inline QString ReadOnlyFlagName(const QString& key) {
    return key + QStringLiteral("_lbez");
}
inline int ReadOnlyFlagIndex(const StringList& longNames, const QString& key) {
    return longNames.IndexOfName(ReadOnlyFlagName(key), kEmployeeLineMatch);
}
inline bool HasReadOnlyFlag(const StringList& longNames, const QString& key) {
    return ReadOnlyFlagIndex(longNames, key) >= 0;
}

struct EmployeeListsState {
    StringList shownEmployees;  // keys shown in the grid, in row order
    StringList allEmployees;    // every key of dvma3.vld
    StringList longNames;       // "<key>=<long name>" lines of dvlbez.vld
    StringList presenceList;    // "<key>=in" lines of dvanwe.vld
};
