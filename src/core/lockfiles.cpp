#include "core/lockfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/shareclock.h"
#include "platform/noreplacemove.h"
#include "platform/wholefile.h"

const QString kBackupLockName = QStringLiteral("~dvbackup.vld");

namespace {

// A save holds the month lock, and the hints, event log and change journal
// locks beside it, for milliseconds; a running intake renews its
// marker's time at every file. Far older ones were left by a workstation that
// stopped.
constexpr int kMonthLockStaleSeconds = 60;
constexpr int kIntakeMarkerStaleSeconds = 30 * 60;
constexpr int kSiteRunMarkerStaleSeconds = 10 * 60;
// A window that edits a file under its lock renews the lock's time while it
// is open (kHeldLockRenewSeconds); one that stayed older was left behind.
constexpr int kWindowLockStaleSeconds = 4 * kHeldLockRenewSeconds;

// Written to read the folder's clock. A dot name: neither a lock that the
// release clears nor a ".vld" file that backups copy.
const QString kShareClockName = QStringLiteral(".velorin-uhr");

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
    {"~dvconfig.vld", LockAging::Seconds, kWindowLockStaleSeconds},
    {"~dvferien.vld"},
    {"~dvzftag.vld"},  // extra free days of every year
    {"~dvanwe.vld"},
    {"~dvchange.vld"},
    {"~lockterm.vld", LockAging::Seconds, kMonthLockStaleSeconds},   // the day locks' list
    {"~wlockterm.vld", LockAging::Seconds, kMonthLockStaleSeconds},  // the recurring editors' list
    {"~dvwtermin.vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~dv[0-9][0-9][0-9][0-9][0-9][0-9].vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~gv[0-9][0-9][0-9][0-9][0-9][0-9].vld", LockAging::Seconds,
     kMonthLockStaleSeconds},  // change history of a month
    {"~dvthinw.vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~dvtproto.vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~lt*.vld"},  // calendar exchange change log of an employee
    {"~dvurl[0-9][0-9][0-9][0-9].vld", LockAging::Seconds, kWindowLockStaleSeconds},
    {"~dvurlgenehm.vld"},
    {"~zz[0-9][0-9][0-9][0-9][0-9][0-9].vld", LockAging::Seconds,
     kMonthLockStaleSeconds},                                                      // time bookings of a month
    {"~msz[0-9][0-9][0-9][0-9].vld", LockAging::Seconds, kMonthLockStaleSeconds},  // target hours of a year
    {"~dvbackup.vld", LockAging::EarlierDay},
    {"~dvwebdb.vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~zureride.vld", LockAging::Seconds, kMonthLockStaleSeconds},
    {"~dvmawebid.vld"},
    {"~webprotokoll_[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].vld", LockAging::Seconds,
     kMonthLockStaleSeconds},
    {"~online-termine", LockAging::Seconds, kIntakeMarkerStaleSeconds},
    // The marker of a site run or upload in the local web folder, renewed at
    // each month and day a run draws; no release of the data folder's locks meets it.
    {".erstellung_laeuft", LockAging::Seconds, kSiteRunMarkerStaleSeconds},
    // Names the folder's earlier program versions used.
    {"~dveigfilter.vld"},
    {"~dvurlaub.vld"},
    // The restore locks every data file it replaces by its own name.
    {"~*.vld"},
    // A lock's draft ("<lock>.neu-<run>"), left by a run stopped before the
    // lock took its name; the run that ends it removes it.
    {"~*.neu-[0-9a-f]*"},
    // The whole-file writer's temporary files ("<file>.~<hex>"), left by a
    // writer that was stopped before its rename.
    {"*.~[0-9a-f]*", LockAging::Seconds, kWholeFileTemporaryStaleSeconds},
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

// Empties a non-empty appointment lock list; true when it was emptied.
bool EmptyLockList(CoreSession& session, const QString& path, std::vector<Refusal>& refusals) {
    if (!QFileInfo::exists(path)) return false;
    StringList lines;
    if (Refusal r = LoadData(session, path, lines)) {
        refusals.push_back(std::move(r));
        return false;
    }
    if (lines.IsEmpty()) return false;
    lines.Clear();
    if (Refusal r = SaveList(path, lines)) {
        refusals.push_back(std::move(r));
        return false;
    }
    return true;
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

namespace {

// A file's modification time; invalid when it cannot be read.
QDateTime ModifiedAt(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// Age 0 stands for young: a time ahead of the folder's clock, or one before
// any lock of this program could have been written, was set by a wrong clock.
qint64 AgeOnShare(const QDateTime& written, const QDateTime& now) {
    static const QDateTime earliest(QDate(2000, 1, 1), QTime(0, 0));
    if (!now.isValid() || written < earliest || written > now) return 0;
    return written.secsTo(now);
}

}  // namespace

QDateTime ShareNow(const QString& folder) {
    // The lock's time and this one are read by the same call, so that both
    // come from one source.
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(kShareClockName));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return {};
    const bool written = ::write(fd, "t", 1) == 1;
    if (::close(fd) != 0 || !written) return {};
    return ModifiedAt(name);
}

qint64 LockFileAgeSeconds(const QString& path, const ShareClock& clock) {
    const QDateTime written = ModifiedAt(QFile::encodeName(path));
    if (!written.isValid()) return -1;
    return AgeOnShare(written, clock.Now());
}

qint64 LockFileAgeSeconds(const QString& path) {
    if (!QFileInfo::exists(path)) return -1;
    return LockFileAgeSeconds(path, ShareClock(QFileInfo(path).absolutePath()));
}

bool IsStaleLockFile(const QString& path) {
    const LockFileKind* kind = LockFileKindOf(QFileInfo(path).fileName());
    if (!kind || kind->aging == LockAging::Never || !QFileInfo::exists(path)) return false;
    return IsStaleLockFile(path, ShareClock(QFileInfo(path).absolutePath()));
}

bool IsStaleLockFile(const QString& path, const ShareClock& clock) {
    return IsStaleLockTime(QFileInfo(path).fileName(), ModifiedAt(QFile::encodeName(path)), clock);
}

bool IsStaleLockTime(const QString& lockName, const QDateTime& written, const ShareClock& clock) {
    const LockFileKind* kind = LockFileKindOf(lockName);
    if (!kind || kind->aging == LockAging::Never || !written.isValid()) return false;
    const QDateTime& now = clock.Now();
    const qint64 age = AgeOnShare(written, now);
    if (kind->aging == LockAging::EarlierDay)
        return age > 0 && written.toLocalTime().date() < now.toLocalTime().date();
    return age > kind->staleAfterSeconds;
}

void RenewLockFileTime(const QString& path) {
    // Truncating the empty file lets the file system stamp it with its own
    // time; a time this workstation gives (a touch) would be its own clock's.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::ftruncate(fd, 0);
    ::close(fd);
}

QString HeldLockText(const QString& lockPath, const QString& staleAdvice, const QString& tryAgain) {
    return IsStaleLockFile(lockPath) ? staleAdvice : tryAgain;
}

QString HeldLockAdvice(const QString& lockPath) {
    const LockFileKind* kind = LockFileKindOf(QFileInfo(lockPath).fileName());
    if (!kind || kind->aging == LockAging::Never) return {};
    return HeldLockText(lockPath, QStringLiteral("\n\n") + LockResetAdvice(),
                        QStringLiteral("\n\nBitte versuchen Sie es gleich noch einmal."));
}

QString LockResetAdvice() {
    return QStringLiteral(
        "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
        "freigegeben werden.");
}

namespace {

LockLedger*& ThreadLedger() {
    thread_local LockLedger* ledger = nullptr;
    return ledger;
}

LockFileIdentity IdentityOf(const QString& name, const struct stat& st) {
    return {name, quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

LockFileIdentity LockFileIdentityOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return IdentityOf(QFileInfo(path).fileName(), st);
}

LockLedgerScope::LockLedgerScope(LockLedger& ledger) : outer_(ThreadLedger()) {
    ThreadLedger() = &ledger;
}

LockLedgerScope::~LockLedgerScope() {
    ThreadLedger() = outer_;
}

LedgerLockRelease ReleaseLedgerLock(const QString& folder, const LockFileIdentity& lock) {
    const QString path = folder + lock.name;
    const LockFileIdentity now = LockFileIdentityOf(path);
    if (now.name.isEmpty()) return LedgerLockRelease::Gone;
    if (now != lock) return LedgerLockRelease::Another;
    if (QFile::remove(path)) return LedgerLockRelease::Released;
    return QFileInfo::exists(path) ? LedgerLockRelease::Stays : LedgerLockRelease::Gone;
}

QString LockDraftSuffix(const QString& runKey) {
    return QStringLiteral(".neu-") + runKey;
}

namespace {

std::function<void(const QString&)>& LockMadeHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

MarkerFile Made(const QString& path, int fd, int* keptOpen) {
    if (keptOpen)
        *keptOpen = fd;
    else
        ::close(fd);
    if (LockMadeHook()) LockMadeHook()(path);
    return MarkerFile::Created;
}

int CreateExclusive(const QByteArray& name) {
    int fd;
    do fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Made under the ledger's draft name, noted, then moved to its name only
// while that is free. nullopt: no draft could be made.
std::optional<MarkerFile> CreateThroughDraft(const QString& path, const QString& draft, LockLedger& ledger,
                                             int* keptOpen) {
    struct stat st {};
    // Taken at this moment: no draft, no note.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return MarkerFile::Held;
    const QByteArray draftName = QFile::encodeName(draft);
    int fd = CreateExclusive(draftName);
    if (fd < 0 && errno == EEXIST && ::unlink(draftName.constData()) == 0) fd = CreateExclusive(draftName);
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        ::unlink(draftName.constData());
        return std::nullopt;
    }
    ledger.LockTaken(path, IdentityOf(QFileInfo(path).fileName(), st));
    const NoReplaceMove moved = MoveWithoutReplacing(draft, path);
    if (moved == NoReplaceMove::Moved) return Made(path, fd, keptOpen);
    ::close(fd);
    ::unlink(draftName.constData());
    return moved == NoReplaceMove::NameTaken ? MarkerFile::Held : MarkerFile::Failed;
}

}  // namespace

void SetLockMadeHook(std::function<void(const QString& path)> hook) {
    LockMadeHook() = std::move(hook);
}

MarkerFile CreateMarkerFile(const QString& path, int* keptOpen) {
    LockLedger* ledger = ThreadLedger();
    if (const QString draft = ledger ? ledger->DraftPath(path) : QString(); !draft.isEmpty())
        if (const std::optional<MarkerFile> made = CreateThroughDraft(path, draft, *ledger, keptOpen))
            return *made;
    // Test and creation in one step: of two workstations only one can succeed.
    // The reason of a refusal is taken from the creation itself: a test of
    // existence afterwards would call a lock given back meanwhile a failure.
    const int fd = CreateExclusive(QFile::encodeName(path));
    if (fd < 0) return errno == EEXIST ? MarkerFile::Held : MarkerFile::Failed;
    struct stat st {};
    if (ledger && ::fstat(fd, &st) == 0) ledger->LockTaken(path, IdentityOf(QFileInfo(path).fileName(), st));
    return Made(path, fd, keptOpen);
}

Refusal TakeLock(CoreSession& session, const QString& lockName) {
    const QString path = session.dataFolder.path + lockName;
    const MarkerFile taken = CreateMarkerFile(path);
    // One left from an earlier day is cleared so that the next backup check finds it free.
    if (taken == MarkerFile::Held && lockName == kBackupLockName && IsStaleLockFile(path))
        QFile::remove(path);
    return LockRefusalIn(session.dataFolder.path, lockName, taken);
}

Refusal LockRefusalIn(const QString& folder, const QString& lockName, MarkerFile taken) {
    if (taken == MarkerFile::Held)
        return Refusal::Of(RefusalReason::LockHeld, lockName, HeldLockAdvice(folder + lockName));
    if (taken == MarkerFile::Failed) return Refusal::Of(RefusalReason::LockNotCreated, lockName);
    return {};
}

Refusal RemoveFile(const QString& path) {
    if (QFile::remove(path) || !QFileInfo::exists(path)) return {};
    return Refusal::Of(RefusalReason::NotDeleted, path);
}

Refusal ReleaseLock(CoreSession& session, const QString& lockName) {
    return RemoveFile(session.dataFolder.path + lockName);
}

HeldLock::~HeldLock() {
    // A lock left behind blocks every workstation: whoever ran the scope tells it.
    session_.refusalsMet.Add(Release());
}

Refusal HeldLock::Release() {
    if (!Held()) return {};
    released_ = true;
    return ReleaseLock(session_, name_);
}

LocksCleared ClearAllLocks(CoreSession& session) {
    LocksCleared cleared;
    // The writer's temporary files also lie beside the fetched online entries.
    for (const QString& path : {session.dataFolder.path, OnlineEntryFolderPath(session)}) {
        const QDir folder(path);
        const QStringList names = folder.entryList({QStringLiteral("~*"), QStringLiteral("*.~*")},
                                                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            if (!LockFileKindOf(name)) continue;
            if (Refusal r = RemoveFile(folder.filePath(name)))
                cleared.refusals.push_back(std::move(r));
            else
                ++cleared.count;
        }
    }
    if (EmptyLockList(session, session.catalogue.DayLocksFilePath, cleared.refusals)) cleared.count += 100;
    if (EmptyLockList(session, session.catalogue.RecurringEditLocksPath, cleared.refusals))
        cleared.count += 100;
    return cleared;
}

QString LocksClearedText(int count) {
    if (count == 0) return QStringLiteral("Es waren keine Dateien oder Termine gesperrt !");
    if (count < 100) return QStringLiteral("Dateisperren wurden aufgehoben !");
    if (count == 100 || count == 200) return QStringLiteral("Terminsperren wurden aufgehoben !");
    return QStringLiteral("Dateisperren und Terminsperren wurden aufgehoben !");
}
