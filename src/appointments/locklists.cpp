/*
 * Adds and removes names in a shared lock list file, with a mutex file held around each read and
 * rewrite. Both functions take the mutex, re-read the list from disk, change it in memory and save
 * it only if something changed. Failures come back as a Refusal and are not shown here.
 */
#include "appointments/locklists.h"

#include <QFile>

#include "appointments/appointmentssession.h"
#include "core/changehistory.h"
#include "core/filereread.h"
#include "core/filestore.h"

namespace {

Refusal TakeMutex(const QString& mutexPath, const LockListTexts& texts) {
    return TakeMarker(mutexPath, 2, true, texts.mutexHeld, texts.mutexFailed, texts.mutexBusy);
}

}  // namespace

LockListEntering AddToLockList(AppointmentsLayer& session, const QString& listPath, const QString& mutexPath,
                               const QString& name, const QString& value, const LockListTexts& texts) {
    if (Refusal r = TakeMutex(mutexPath, texts)) return {LockListEntry::Failed, r};
    // Set up only after the mutex was taken, so a refused attempt does not delete a mutex file
    // that belongs to another workstation.
    const MarkerFileGuard guard(mutexPath);
    StringList lines;
    // Read anew under the mutex: saving an older copy would drop the lines others have entered
    // since.
    if (Refusal r = RereadData(session, listPath, lines)) return {LockListEntry::Failed, r};
    // The first entry stays as it is, value included, and the file is not written.
    if (lines.IndexOfName(name) >= 0) return {LockListEntry::AlreadyListed, {}};
    lines.Add(name + u'=' + value);
    if (Refusal r = SaveList(session, listPath, lines)) return {LockListEntry::Failed, r};
    return {LockListEntry::Entered, {}};
}

LockListRemovalOutcome TakeFromLockList(AppointmentsLayer& session, const QString& listPath,
                                        const QString& mutexPath, const QString& name,
                                        const LockListTexts& texts) {
    if (Refusal r = TakeMutex(mutexPath, texts)) return {LockListRemoval::MutexRefused, r};
    // Declared outside the block because it must outlive the guard, whose end deletes the mutex
    // file before the check below.
    Refusal refusal;
    {
        const MarkerFileGuard guard(mutexPath);
        StringList lines;
        refusal = RereadData(session, listPath, lines);
        // After a failed read nothing is saved, so an incomplete list cannot replace the file.
        if (!refusal && lines.IndexOfName(name) >= 0) {
            // The index is looked up again after each deletion, since the following lines move up;
            // this also removes duplicates of the name.
            for (int i; (i = lines.IndexOfName(name)) >= 0;) lines.Delete(i);
            refusal = SaveList(session, listPath, lines);
        }
    }
    // MutexLeftBehind takes precedence over Removed, and either one can carry a read or save
    // refusal, so the caller has to look at both fields.
    return {QFile::exists(mutexPath) ? LockListRemoval::MutexLeftBehind : LockListRemoval::Removed, refusal};
}
