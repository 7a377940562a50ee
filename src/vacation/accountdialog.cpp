/*
 * Holds each employee's yearly vacation figures as "key=value" lines, the value being three
 * fixed-width numbers that each end in "#". StartAccountDialog loads the employee list and a
 * private copy of the account lines, creates a missing account file and counts the planned days.
 * AccountOf and StoreAccount read and change such a list by key. SaveVacationAccounts writes the
 * list whole and lets the shared session list follow only after a successful write.
 */
#include "vacation/accountdialog.h"

#include <QFileInfo>

#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "staff/employees.h"
#include "vacation/vacationsession.h"

bool IsNumericText(const QString& text) {
    if (text.startsWith(u'-')) return true;
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.' && c != u',') return false;
    return true;
}

std::optional<double> ParseAccountFigure(const QString& text) {
    QString t = text;
    // The comma becomes a point before the check and the conversion, so "7,5" reaches
    // LeadingDecimal as "7.5".
    t.replace(u',', u'.');
    if (!IsNumericText(t)) return std::nullopt;
    return LeadingDecimal(t);
}

QString AccountValueText(const AccountFigures& f) {
    // Each figure is rounded to one decimal and padded on the left to seven characters, so 7.5 is
    // stored as four spaces and "7.5" before its "#". A longer number widens its field and is not
    // cut.
    return QString::asprintf("%7.1f#%7.1f#%7.1f#", f.CarryOver, f.Correction, f.Entitlement);
}

AccountFigures AccountOf(const StringList& accounts, const QString& key) {
    const int line = accounts.IndexOfName(key);
    return line >= 0 ? ReadAccountFigures(accounts.ValueFromIndex(line)) : AccountFigures{};
}

void StoreAccount(StringList& accounts, const QString& key, const AccountFigures& figures) {
    const QString value = AccountValueText(figures);
    const int line = accounts.IndexOfName(key);
    if (line >= 0)
        accounts[line] = accounts.Name(line) + u'=' + value;
    else
        accounts.Add(key + u'=' + value);
}

double PlannedOf(const RemainingVacationState& state, const QString& key) {
    return state.PlannedDays.Value(key).toDouble();
}

AccountDialogStart StartAccountDialog(VacationLayer& session, const QString& accountFile) {
    AccountDialogStart start;
    const EmployeeFileRead employees = ReadEmployees(session, start.employeeLines);
    start.employees = employees.read;
    if (employees.refusal) start.refusals.push_back(employees.refusal);
    // Read under the dialog's lock: the copy it edits is written back whole.
    const Outcome<ListLoad> accounts = RereadList(session, accountFile, start.accountCopy);
    start.accounts = accounts.value;
    if (accounts.refusal) start.refusals.push_back(accounts.refusal);
    // The state stays Missing after the file is created. MaySave accepts that, because only Failed
    // blocks saving.
    if (start.accounts == ListLoad::Missing) (void)CreateDataFile(accountFile, StringList{});
    start.unreadMonths = CountPlannedVacation(session);
    return start;
}

MarkedSave SaveVacationAccounts(VacationLayer& session, const QString& accountFile,
                                const StringList& accounts) {
    MarkedSave saved = SaveListMarkingChange(session, accountFile, accounts);
    // The shared list changes only after the write, so a failed save leaves the session with the
    // accounts it had before.
    if (saved.saved) session.vacation.accounts.AccountList = accounts;
    return saved;
}
