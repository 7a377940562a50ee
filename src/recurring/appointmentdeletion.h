#pragma once
// Deleting the one-time appointments of a range of months: whole month files
// of all employees, or one employee's day lines and extended descriptions, in
// the data folder and on request in the backup folders.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"

struct CoreSession;

enum class DeletionScope { OneEmployee, AllEmployees };

struct DeletionRequest {
    int fromYear = 0, fromMonth = 0, toYear = 0, toMonth = 0;
    DeletionScope scope = DeletionScope::OneEmployee;
    QString employeeKey;  // compared exactly with a line's employee part
    QString shownName;    // for the question and the protocol
    bool includeBackupFolders = false;
    int FromNumber() const { return fromYear * 100 + fromMonth; }
    int ToNumber() const { return toYear * 100 + toMonth; }
};

enum class DeletionCheck { Ready, ReversedRange, NoEmployee };
[[nodiscard]] DeletionCheck CheckDeletion(const DeletionRequest& request);
// The ErrLabel text of a refused check.
QString DeletionCheckText(DeletionCheck check);
// The question asked before anything is deleted.
QString DeletionQuestion(const DeletionRequest& request);

struct [[nodiscard]] DeletionResult {
    QStringList protocol;  // summary first, as shown
    int monthsDeleted = 0;
    int dayLinesDeleted = 0;
    int folders = 0;  // the data folder and the backup folders handled
    // Files that could not be read, written or deleted, in the order met,
    // whichever the scope; the protocol names what became of their months.
    std::vector<Refusal> refusals;
};

// The backup folders "<base>/terminbkp<N>/" of the keys "<N>b" (N 1 to 8) of
// the backup log dvbackup.vld in dataFolder, those that exist, in order; none
// with the refusal when the log could not be read.
[[nodiscard]] Outcome<QStringList> ExistingBackupFolders(CoreSession& session, const QString& dataFolder);

// Deletes in the data folder and, when asked, in every existing backup folder.
// Every month handled is held under the data folder's "~dvYYYYMM.vld".
[[nodiscard]] DeletionResult DeleteAppointmentData(CoreSession& session, const QString& dataFolder,
                                                   const DeletionRequest& request);

// "Ausführen": checks and deletes when confirmed, the window's answer to
// DeletionQuestion (asked only of a request that passes CheckDeletion). A
// refused check leaves the protocol empty; not confirmed gives the cancel
// line only.
struct DeletionRun {
    DeletionCheck check = DeletionCheck::Ready;
    DeletionResult result;
};
[[nodiscard]] DeletionRun StartDeletion(CoreSession& session, const QString& dataFolder,
                                        const DeletionRequest& request, bool confirmed);

// The range buttons' steps, kept within 01/1980 and 12/2030.
void StepDeletionMonth(int& year, int& month, int delta);
void StepDeletionYear(int& year, int delta);
// "Januar" ... "Dezember"
QString GermanMonthName(int month);
