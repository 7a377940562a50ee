#pragma once
// Every extended description of the shown employee-day in one text, with the
// descriptions still stored for the day although no appointment carries their
// key any more ("OHNE TERMIN"), and the deletion of those orphans.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
#include "recurring/dayreport.h"

struct RecurringLayer;

struct DayDescriptionListing {
    QString text;
    QStringList orphanKeys;  // keys of the orphans as the listing found them
};
// header: the dialog's date text and the employee's name.
DayDescriptionListing ListDayDescriptions(RecurringLayer& session, const DayReportSource& source,
                                          const QString& dateText, const QString& employeeName);
// The day dialog's day.
DayDescriptionListing ListCurrentDayDescriptions(RecurringLayer& session);

enum class OrphanDeletion {
    Deleted,
    DayLockRefused,
    MonthLockHeld,
    MonthLockFailed,
    ReadFailed,
    FileMissing,
    SaveFailed
};
struct [[nodiscard]] OrphanDeletionOutcome {
    OrphanDeletion result = OrphanDeletion::Deleted;
    std::vector<Refusal> refusals;  // what the day lock and then the deletion refused, in order
};
// Takes the day lock (with the edit-right check) and the month lock, reads
// the day line and the description file afresh and removes those of keys
// that are still orphaned there, then saves. Both locks are given back on
// every path; a failed read or save removes nothing.
OrphanDeletionOutcome RemoveOrphanedDescriptions(RecurringLayer& session, const QStringList& keys);
