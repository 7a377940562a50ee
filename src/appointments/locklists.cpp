#include "appointments/locklists.h"

#include <QFile>

#include "appointments/appointmentssession.h"
#include "core/changehistory.h"
#include "core/filereread.h"
#include "core/filestore.h"

namespace {

bool TakeMutex(const QString& mutexPath, const LockListTexts& texts) {
    return TakeMarkerOrTell(mutexPath, 2, true, texts.mutexHeld, texts.mutexFailed, texts.mutexBusy);
}

}  // namespace

LockListEntry EnterLockList(AppointmentsLayer& session, const QString& listPath, const QString& mutexPath,
                            const QString& name, const QString& value, const LockListTexts& texts) {
    if (!TakeMutex(mutexPath, texts)) return LockListEntry::Failed;
    const MarkerFileGuard guard(mutexPath);
    StringList lines;
    if (RereadDataFile(session, listPath, lines) != Reread::Read) return LockListEntry::Failed;
    if (lines.IndexOfName(name) >= 0) return LockListEntry::AlreadyListed;
    lines.Add(name + u'=' + value);
    return SaveListToFile(session, listPath, lines) ? LockListEntry::Entered : LockListEntry::Failed;
}

LockListRemoval RemoveFromLockList(AppointmentsLayer& session, const QString& listPath,
                                   const QString& mutexPath, const QString& name,
                                   const LockListTexts& texts) {
    if (!TakeMutex(mutexPath, texts)) return LockListRemoval::MutexRefused;
    {
        const MarkerFileGuard guard(mutexPath);
        StringList lines;
        if (RereadDataFile(session, listPath, lines) == Reread::Read && lines.IndexOfName(name) >= 0) {
            for (int i; (i = lines.IndexOfName(name)) >= 0;) lines.Delete(i);
            SaveListToFile(session, listPath, lines);
        }
    }
    return QFile::exists(mutexPath) ? LockListRemoval::MutexLeftBehind : LockListRemoval::Removed;
}
