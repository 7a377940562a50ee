#include "core/lockfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/messages.h"
#include "platform/clock.h"

namespace {

const QString kBackupLockName = QStringLiteral("~dvbackup.vld");

// The backup lock is never reported; one left from an earlier day is cleared
// so that the next backup check finds it free.
void ClearStaleBackupLock(const QString& path) {
    const QDateTime written = QFileInfo(path).lastModified();
    if (!written.isValid()) return;
    if (written.toLocalTime().date() < Clock::Today()) QFile::remove(path);
}

// Deletes one file; tells the user when it stays.
bool RemoveOrReport(const QString& path) {
    if (QFile::remove(path) || !QFileInfo::exists(path)) return true;
    ShowMessageDialog(path + QStringLiteral("\n\nkonnte nicht gelöscht werden !"));
    return false;
}

// Empties a non-empty appointment lock list; true when it was emptied.
bool EmptyLockList(CoreSession& session, const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    StringList lines;
    if (!LoadDataFile(session, path, lines) || lines.IsEmpty()) return false;
    lines.Clear();
    return SaveListToFile(path, lines) == 1;
}

}  // namespace

MarkerFile CreateMarkerFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Test and creation in one step: of two workstations only one can succeed.
    // The reason of a refusal is taken from the creation itself: a test of
    // existence afterwards would call a lock given back meanwhile a failure.
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return MarkerFile::Created;
        }
        if (errno == EINTR) continue;
        return errno == EEXIST ? MarkerFile::Held : MarkerFile::Failed;
    }
}

bool AcquireLockFile(CoreSession& session, const QString& lockName) {
    const QString path = session.dataFolder.path + lockName;
    const bool backup = lockName == kBackupLockName;
    const MarkerFile taken = CreateMarkerFile(path);
    if (taken == MarkerFile::Created) return true;
    if (taken == MarkerFile::Held) {
        if (backup)
            ClearStaleBackupLock(path);
        else
            ShowMessageDialog(QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(lockName));
    } else if (!backup) {
        ShowMessageDialog(QStringLiteral("Sperrdatei kann nicht angelegt werden ! ( %1 )").arg(lockName));
    }
    return false;
}

void ReleaseLockFile(CoreSession& session, const QString& lockName) {
    const QString path = session.dataFolder.path + lockName;
    if (QFileInfo::exists(path)) RemoveOrReport(path);
}

int ResetAllLocks(CoreSession& session) {
    static const char* const kLockNames[] = {
        "~dvabt.vld",     "~dvadpass.vld",    "~dvanwe.vld",   "~dvchange.vld",  "~dvconfig.vld",
        "~dvma3.vld",     "~dvmaabt.vld",     "~dvmapass.vld", "~dvmatelef.vld", "~dvmawoch.vld",
        "~dvvorgabe.vld", "~lockterm.vld",    "~dvbackup.vld", "~dvwtermin.vld", "~wlockterm.vld",
        "~dvfilter.vld",  "~dveigfilter.vld", "~dvzftag.vld",  "~dvurlaub.vld",  "~dvthinw.vld",
        "~dvtproto.vld",  "~dvurlgenehm.vld", "~dvlbez.vld",
    };
    static const char* const kLockPatterns[] = {
        "~dv20????.vld", "~dvurl20??.vld", "~lt*.vld",      "~msz????.vld",
        "~zz??????.vld", "~dvfil-*.vld",   "~gv20????.vld",
    };

    int count = 0;
    for (const char* name : kLockNames) {
        const QString path = session.dataFolder.path + QString::fromLatin1(name);
        if (QFileInfo::exists(path) && RemoveOrReport(path)) ++count;
    }
    if (EmptyLockList(session, session.catalogue.DayLocksFilePath)) count += 100;
    if (EmptyLockList(session, session.catalogue.RecurringEditLocksPath)) count += 100;
    const QDir folder(session.dataFolder.path);
    for (const char* pattern : kLockPatterns) {
        const QStringList found =
            folder.entryList({QString::fromLatin1(pattern)}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : found)
            if (RemoveOrReport(folder.filePath(name))) ++count;
    }

    if (count == 0)
        ShowMessageDialog(QStringLiteral("Es waren keine Dateien oder Termine gesperrt !"));
    else if (count < 100)
        ShowMessageDialog(QStringLiteral("Dateisperren wurden aufgehoben !"));
    else if (count == 100 || count == 200)
        ShowMessageDialog(QStringLiteral("Terminsperren wurden aufgehoben !"));
    else
        ShowMessageDialog(QStringLiteral("Dateisperren und Terminsperren wurden aufgehoben !"));
    return count;
}
