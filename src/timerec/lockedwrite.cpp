#include "timerec/lockedwrite.h"

#include <QFile>

#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "platform/clock.h"

MarkerFile TakeLockInTwoTries(const QString& lockPath) {
    MarkerFile taken = CreateMarkerFile(lockPath);
    if (taken == MarkerFile::Held) {
        Clock::WaitOneSecond();
        taken = CreateMarkerFile(lockPath);
    }
    return taken;
}

OwnedLockFile::~OwnedLockFile() {
    if (taken_ != MarkerFile::Created) return;
    if (!QFile::remove(path_) && QFile::exists(path_) && onFailedDelete_) onFailedDelete_(path_);
}

ReadChangeSave ReadChangeAndSave(CoreSession& session, const QString& path,
                                 const std::function<void(StringList&)>& change, StringList& written) {
    StringList lines;
    if (RereadDataFile(session, path, lines) != Reread::Read) return ReadChangeSave::ReadFailed;
    const StringList before = lines;
    change(lines);
    // A change that found nothing to do leaves the file untouched.
    if (!(lines == before) && !SaveListToFile(session, path, lines)) return ReadChangeSave::SaveFailed;
    written = lines;
    return ReadChangeSave::Saved;
}
