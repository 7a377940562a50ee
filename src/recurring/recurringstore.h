#pragma once
// The recurring appointments of every employee (dvwtermin.vld), held in
// memory for the whole run, with the per-employee cache of exception days, the
// save under "~dvwtermin.vld" and the release of the editor lock.
//
// File lines: "<key>=<entries>" (each entry: rule of 19, kind letter, from
// HHMM, to HHMM, description, "#"), "_<key>=<exception field per entry, each
// ended by '#'>" and "<key>_erw<HHMMHHMM><rule letter, two parameters><kind>=<extended description>".
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "appointments/dayeditorrows.h"
#include "core/dayitems.h"
#include "core/refresh.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct RecurringLayer;

struct RecurringAppointmentsState {
    StringList DeltaCounterList;
    StringList DeltaLines;
    StringList RecurringList;        // every line of dvwtermin.vld
    StringList ExtDescriptionLines;  // new extended-description lines of the employee being saved

    QString editedEmployeeKey;   // key of the employee in the editor
    QString editedEmployeeName;  // that employee's long name

    // The employee's new state, built by the editor and consumed by the save.
    QString NewRecurringLine;
    QString NewExceptionLine;
    int NewEntryCount = 0;
    int NewExceptionFieldCount = 0;

    // Exception fields of one employee, field i for entry i, and the same as
    // days (YYYYMMDD). Empty RecurringExceptionsEmployee: none loaded.
    QStringList RecurringExceptionDays;
    QVector<QVector<int>> RecurringExceptionDayNumbers;
    QString RecurringExceptionsEmployee;
    NameMatch RecurringExceptionsMatch = NameMatch::IgnoringCase;
};

// Reloads the list after dvwtermin.vld changed and clears the exception
// cache; a missing file is created empty. The refusal when the file could not
// be created or read: the list is kept.
[[nodiscard]] Refusal RereadRecurringList(RecurringLayer& session);

// Makes the exception cache hold the employee's fields; a no-op when it does already.
void LoadRecurringExceptions(RecurringLayer& session, const QString& employeeKey,
                             NameMatch match = NameMatch::IgnoringCase);
// The employee's exception fields (field i for entry i) and the same as days
// (YYYYMMDD), read from a recurring list without the cache.
QStringList ExceptionFieldsOf(const StringList& recurringList, const QString& employeeKey,
                              NameMatch match = NameMatch::IgnoringCase);
QVector<QVector<int>> ExceptionDaysOf(const StringList& recurringList, const QString& employeeKey);
// The same from the value of an employee's exception line ("_" and the key).
QStringList SplitExceptionLine(const QString& value);
QVector<QVector<int>> ExceptionDaysOfLine(const QString& value);

enum class RecurringWrite { Written, NothingToWrite, Refused };
// What became of a write of the recurring file, and what was refused on the
// way in the order met: why nothing was written, or, written, what could not
// be done beside it (a file not created, change records not appended).
struct [[nodiscard]] RecurringWriteOutcome {
    RecurringWrite write = RecurringWrite::Refused;
    std::vector<Refusal> refusals;
    bool Written() const { return write == RecurringWrite::Written; }
};

// Saves the editor's employee (editedEmployeeKey) from the New* fields and
// ExtDescriptionLines, then appends the pending change records.
RecurringWriteOutcome SaveRecurringAppointments(RecurringLayer& session);

// The employee's lines after a change, made from their lines as the file
// holds them under the lock; nothing when there is nothing to write (e.g. the
// entry exists already).
using RecurringLinesChange = std::function<std::optional<QStringList>(const QStringList& employeeLines)>;
// The recurring store's locked writer: takes "~dvwtermin.vld" (two waits of
// 1 s), reads the file again, replaces the employee's lines (entry line,
// exception line, extended descriptions) by what change makes of them, saves
// and releases the lock on every path. In cloud mode it writes a change file
// of kind 6 instead. Empties the exception cache. records, where given, go
// into the change history with the file's write, or neither is written.
RecurringWriteOutcome WriteRecurringFileLocked(RecurringLayer& session, const QString& employeeKey,
                                               const RecurringLinesChange& change,
                                               const QStringList& records = {});

// The lock-list half of opening the editor for an employee (the caller checks
// the edit right first and opens the editor when entered): enters "<key>=wdh"
// into wlockterm.vld under "~wlockterm.vld". The value is true when entered,
// and true at once in cloud mode, which keeps no such entries; false with the
// refusal when another editor has the employee or the list could not be
// created, false alone when the lock list's mutex or file refused (told where
// it was met). displayName is the long name, else the key.
[[nodiscard]] Outcome<bool> EnterRecurringEditLock(RecurringLayer& session, const QString& employeeKey,
                                                   const QString& displayName);
// Removes the editor's employee (editedEmployeeKey) from wlockterm.vld; why not.
[[nodiscard]] Refusal ReleaseRecurringLock(RecurringLayer& session);

// Appends the readable rule and, when there are exception days, their line.
void FormatRuleWithExceptions(const QString& rule, const QString& exceptionField, StringList& clipboard);

// The day dialog's list with the recurring entries of its day, built again
// when the one-time editor closes.
class RecurringDayList : public DayAppointmentList {
  public:
    explicit RecurringDayList(RecurringLayer& session) : session_(session) {}
    void RebuildDayList() override;

  private:
    RecurringLayer& session_;
};

// The poll's reload of the recurring appointments and their change-file merge.
class PolledRecurringAppointments : public PolledRecurringList {
  public:
    explicit PolledRecurringAppointments(RecurringLayer& session) : session_(session) {}
    bool Reload() override;
    void MergeOwnChanges() override;

  private:
    RecurringLayer& session_;
};
