#include "core/lockfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <vector>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/messages.h"
#include "platform/clock.h"

namespace {

const QString kBackupLockName = QStringLiteral("~dvbackup.vld");

// A save holds the month lock for milliseconds; a running intake renews its
// marker's time at every file. Far older ones were left by a workstation that
// stopped.
constexpr int kMonthLockStaleSeconds = 60;
constexpr int kIntakeMarkerStaleSeconds = 30 * 60;

constexpr LockFileKind kLockFiles[] = {
    {"~dvma3.vld"},
    {"~dvmapass.vld"},
    {"~dvadpass.vld"},
    {"~dvmatelef.vld"},
    {"~dvmaabt.vld"},
    {"~dvabt.vld"},
    {"~dvmawoch.vld"},
    {"~dvlbez.vld"},
    {"~dvfilter.vld"},
    {"~dvfil-*.vld"},  // personal filters
    {"~dvvorgabe.vld"},
    {"~dvconfig.vld"},
    {"~dvferien.vld"},
    {"~dvzftag.vld"},  // extra free days of every year
    {"~dvanwe.vld"},
    {"~dvchange.vld"},
    {"~lockterm.vld"},   // the day locks' list
    {"~wlockterm.vld"},  // the recurring editors' list
    {"~dvwtermin.vld"},
    {"~dv[0-9][0-9][0-9][0-9][0-9][0-9].vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~gv[0-9][0-9][0-9][0-9][0-9][0-9].vld"},  // change history of a month
    {"~dvthinw.vld"},
    {"~dvtproto.vld"},
    {"~lt*.vld"},  // calendar exchange change log of an employee
    {"~dvurl[0-9][0-9][0-9][0-9].vld"},
    {"~dvurlgenehm.vld"},
    {"~zz[0-9][0-9][0-9][0-9][0-9][0-9].vld"},  // time bookings of a month
    {"~msz[0-9][0-9][0-9][0-9].vld"},           // target hours of a year
    {"~dvbackup.vld", LockAging::EarlierDay},
    {"~dvwebdb.vld"},
    {"~zureride.vld"},
    {"~dvmawebid.vld"},
    {"~webprotokoll_[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].vld"},
    {"~online-termine", LockAging::Seconds, kIntakeMarkerStaleSeconds},
    // Names the folder's earlier program versions used.
    {"~dveigfilter.vld"},
    {"~dvurlaub.vld"},
    // The restore locks every data file it replaces by its own name.
    {"~*.vld"},
};

const std::vector<QRegularExpression>& LockPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        for (const LockFileKind& kind : kLockFiles)
            out.push_back(
                QRegularExpression::fromWildcard(QString::fromLatin1(kind.pattern), Qt::CaseInsensitive));
        return out;
    }();
    return patterns;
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

std::span<const LockFileKind> LockFileTable() {
    return kLockFiles;
}

const LockFileKind* LockFileKindOf(const QString& lockName) {
    const std::vector<QRegularExpression>& patterns = LockPatterns();
    for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i].match(lockName).hasMatch()) return &kLockFiles[i];
    return nullptr;
}

qint64 LockFileAgeSeconds(const QString& path) {
    const QDateTime written = QFileInfo(path).lastModified();
    if (!written.isValid()) return -1;
    return written.secsTo(Clock::Now());
}

bool IsStaleLockFile(const QString& path) {
    const LockFileKind* kind = LockFileKindOf(QFileInfo(path).fileName());
    const QDateTime written = QFileInfo(path).lastModified();
    if (!kind || !written.isValid()) return false;
    switch (kind->aging) {
        case LockAging::Never:
            return false;
        case LockAging::EarlierDay:
            return written.toLocalTime().date() < Clock::Today();
        case LockAging::Seconds:
            return written.secsTo(Clock::Now()) > kind->staleAfterSeconds;
    }
    return false;
}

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
    // The backup lock is never reported; one left from an earlier day is
    // cleared so that the next backup check finds it free.
    if (!backup)
        ShowLockRefusal(lockName, taken);
    else if (taken == MarkerFile::Held && IsStaleLockFile(path))
        QFile::remove(path);
    return false;
}

void ShowLockRefusal(const QString& lockName, MarkerFile taken) {
    if (taken == MarkerFile::Held)
        ShowMessageDialog(QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(lockName));
    else if (taken == MarkerFile::Failed)
        ShowMessageDialog(QStringLiteral("Sperrdatei kann nicht angelegt werden ! ( %1 )").arg(lockName));
}

void ReleaseLockFile(CoreSession& session, const QString& lockName) {
    const QString path = session.dataFolder.path + lockName;
    if (QFileInfo::exists(path)) RemoveOrReport(path);
}

int ResetAllLocks(CoreSession& session) {
    int count = 0;
    const QDir folder(session.dataFolder.path);
    const QStringList names =
        folder.entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (LockFileKindOf(name) && RemoveOrReport(folder.filePath(name))) ++count;
    if (EmptyLockList(session, session.catalogue.DayLocksFilePath)) count += 100;
    if (EmptyLockList(session, session.catalogue.RecurringEditLocksPath)) count += 100;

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
