#pragma once
// The direct exchange with a calendar folder: the employee's change log
// "lt<key>.vld", and the export of one-time days and of the recurring
// appointments into the folder. Items the system wrote carry "vAE" (one-time)
// or "vAW" (recurring) at the start of their Body; an export first deletes
// its earlier items, then writes anew, so a day never holds two copies.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "exchange/calendarstore.h"

struct ExchangeLayer;

// "lt<key>.vld", the key made safe for a file name.
QString ChangeLogName(ExchangeLayer& session, const QString& employeeKey);
// A log line that stands for the recurring appointments ("wdhterm_<key>"):
// first character "w", second "d" or third "h".
bool IsRecurringLogLine(const QString& line);

enum class ChangeLogStatus { Read, CannotCreate, Missing, Unreadable };
struct [[nodiscard]] ChangeLogListing {
    ChangeLogStatus status = ChangeLogStatus::Missing;
    QStringList lines;  // the log as read, the transfer table
    QStringList days;   // DD.MM.YYYY of each day line
    bool recurringChanged = false;
    Refusal refusal;  // why the log could not be created or read
};
// Reads the log, creating it empty when it is missing.
[[nodiscard]] ChangeLogListing ReadChangeLog(ExchangeLayer& session, const QString& employeeKey);

// Removes, under the log's lock, every log line equal to a transferred line
// and the recurring line, and writes the rest.
struct [[nodiscard]] ChangeLogPruning {
    bool done = false;  // false: the lock was refused or a file failed; the log is unchanged
    QStringList remaining;
    QStringList remainingDays;
    Refusal refusal;  // why not, or a lock that stayed after the log was written
};
[[nodiscard]] ChangeLogPruning PruneChangeLog(ExchangeLayer& session, const QString& employeeKey,
                                              const QStringList& transferred);

// An item the server refused: which appointment, and what the server answered.
struct RefusedItem {
    QString slot;  // "DD.MM.YYYY HH:MM-HH:MM subject", a series "DD.MM.YYYY-DD.MM.YYYY HH:MM-HH:MM subject"
    QString answer;
};

struct [[nodiscard]] ExchangeCounts {
    int deleted = 0, written = 0;
    int notWritten = 0, slotCount = 0;       // recurring export: slots without an item pattern
    StoreResult result = StoreResult::Done;  // the first failure that ended the run
    Refusal refusal;                         // a month file that could not be read
    QVector<RefusedItem> refused;            // items the server refused; the run went on without them
};

struct ExportInput {
    QString employeeKey;
    bool showsPrivate = false;  // the employee has no password
    StringList kindNames;       // item i for letter i of "EISGUKOFTPARLMNXYZVW"
};

// Told after each day or recurring slot: how many of how many are done.
using ExportProgress = std::function<void(int done, int total)>;

// The one-time export of the days named by the table lines (day key "YYYYMMDD<key>=…";
// recurring lines are skipped): the days' "vAE" items are deleted, then one item
// per appointment of the day is written. An item the server refuses is
// listed and the export goes on; any other failure ends it.
[[nodiscard]] ExchangeCounts ExportOneTimeDays(ExchangeLayer& session, CalendarFolder& folder,
                                               const ExportInput& in, const QStringList& tableLines,
                                               const ExportProgress& progress = {});

// The recurring export: every "vAW" item of the folder is deleted, then the
// employee's daily (T), weekly (W, every week) and yearly (J) slots are
// written with their pattern; monthly slots and those of even or odd weeks
// are counted as not written. A refused item is listed as in the one-time export.
[[nodiscard]] ExchangeCounts ExportRecurring(CalendarFolder& folder, const ExportInput& in,
                                             const StringList& recurringList,
                                             const ExportProgress& progress = {});

// Place and detail of a stored extended description ("place$§detail$§more").
struct PlaceAndDetail {
    QString place, detail;
};
PlaceAndDetail SplitForItem(const QString& stored);
