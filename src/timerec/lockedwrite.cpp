/*
 * Takes and releases lock files and rewrites a list file from a fresh read. ReadChangeAndSave
 * takes no lock itself, so the caller holds one around the whole call.
 */
#include "timerec/lockedwrite.h"

#include <QFile>

#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "platform/clock.h"

MarkerFile TakeLockInTwoTries(const QString& lockPath) {
    MarkerFile taken = CreateMarkerFile(lockPath);
    // Only a held lock is worth waiting for; other failures return at once.
    if (taken == MarkerFile::Held) {
        Clock::WaitOneSecond();
        taken = CreateMarkerFile(lockPath);
    }
    return taken;
}

bool OwnedLockFile::Release() {
    if (taken_ != MarkerFile::Created) return true;
    // Cleared before the removal, so a second Release or the destructor cannot delete a lock that
    // another writer has since created.
    taken_ = MarkerFile::Failed;
    return QFile::remove(path_) || !QFile::exists(path_);
}

Written<ReadChangeSave> ReadChangeAndSave(CoreSession& session, const QString& path,
                                          const std::function<void(StringList&)>& change,
                                          StringList& written) {
    StringList lines;
    if (Refusal refused = RereadData(session, path, lines)) return {ReadChangeSave::ReadFailed, refused};
    const StringList before = lines;
    change(lines);
    // A change that found nothing to do leaves the file untouched.
    if (!(lines == before))
        if (Refusal refused = SaveList(session, path, lines)) return {ReadChangeSave::SaveFailed, refused};
    // Reached on success only, so a refused read or save leaves the caller's list as it was.
    written = lines;
    return {ReadChangeSave::Saved, {}};
}
