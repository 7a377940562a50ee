#pragma once
// The account dialog's rules: the figures an administrator types, the copy of
// the shown year's accounts the dialog edits, and its one save.
#include <QString>
#include <optional>

#include "core/listedit.h"
#include "core/stringlist.h"
#include "vacation/vacationaccounts.h"

// Whether a typed figure may be read: a leading "-" is accepted at once,
// anything else when it holds only digits and points (commas count as
// points); the empty text is accepted.
bool IsNumericText(const QString& text);
// The typed figure as a number, or nothing when IsNumericText refuses it.
std::optional<double> ParseAccountFigure(const QString& text);

// "%7.1f#%7.1f#%7.1f#", the value of an account line.
QString AccountValueText(const AccountFigures& figures);
// The figures of key in accounts; zeros without a line.
AccountFigures AccountOf(const StringList& accounts, const QString& key);
// Puts the figures of key into accounts: replaces its line's value or appends a line.
void StoreAccount(StringList& accounts, const QString& key, const AccountFigures& figures);
// The planned days of key from the last count (0 without a line).
double PlannedOf(const RemainingVacationState& state, const QString& key);

struct [[nodiscard]] AccountDialogStart {
    ListLoad employees = ListLoad::Missing;  // dvma3.vld
    ListLoad accounts = ListLoad::Missing;   // the year's account file
    StringList employeeLines;
    StringList accountCopy;             // what the dialog edits; the shared list stays as it is
    std::vector<Refusal> refusals;      // the two reads', in order
    std::vector<Refusal> unreadMonths;  // their planned days are not counted; the dialog tells each
    // A read that failed leaves nothing safe to write back.
    bool MaySave() const { return employees != ListLoad::Failed && accounts != ListLoad::Failed; }
};

// Reads the employee list (refused when it is missing) and the account file
// (creating it empty when missing), then counts the planned days of the
// shown employees.
[[nodiscard]] AccountDialogStart StartAccountDialog(VacationLayer& session, const QString& accountFile);

// Writes the edited accounts, then the change marker; the shared list takes
// the saved lines. Not saved when the write failed (no marker, the shared
// list untouched); saved may carry the marker's refusal.
[[nodiscard]] MarkedSave SaveVacationAccounts(VacationLayer& session, const QString& accountFile,
                                              const StringList& accounts);
