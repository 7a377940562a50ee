#include "webpublish/intakemarker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/busycursor.h"
#include "core/shareclock.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/noreplacemove.h"

namespace {

std::function<void(MarkerStep)>& StepHook() {
    static std::function<void(MarkerStep)> hook;
    return hook;
}

void Step(MarkerStep step) {
    if (StepHook()) StepHook()(step);
}

const QByteArray kStampKey = "prozess=";
const QByteArray kEndedLine = "beendet=ja";
// A lock the run holds: "sperre=<inode>/<modified ns>/<name>".
const QByteArray kLockKey = "sperre=";

QByteArray LockLine(const LockFileIdentity& lock) {
    return kLockKey + QByteArray::number(lock.inode) + '/' + QByteArray::number(lock.modifiedNs) + '/' +
           lock.name.toUtf8() + '\n';
}

// A file the run writes: "datei=<path below the marker's folder>". Its
// writer's temporaries are the run's until the file is written.
const QByteArray kFileKey = "datei=";

// The files a marker's lines say its run was writing; a path that could lead
// out of the marker's folder is left out.
QStringList FilesOf(const QByteArray& content) {
    QStringList files;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith(kFileKey)) continue;
        const QString path = QString::fromUtf8(line.mid(kFileKey.size()));
        if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\')) continue;
        const QStringList parts = path.split(u'/');
        if (std::any_of(parts.begin(), parts.end(), [](const QString& part) {
                return part.isEmpty() || part == u'.' || part == QLatin1String("..") ||
                       std::any_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x20; });
            }))
            continue;
        files << path;
    }
    return files;
}

// The locks a marker's lines say its run held; lines it cannot read are left out.
std::vector<LockFileIdentity> LocksOf(const QByteArray& content) {
    std::vector<LockFileIdentity> locks;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith(kLockKey)) continue;
        const QList<QByteArray> parts = line.mid(kLockKey.size()).split('/');
        if (parts.size() != 3) continue;
        bool inode = false, modified = false;
        LockFileIdentity lock{QString::fromUtf8(parts[2]), parts[0].toULongLong(&inode),
                              parts[1].toLongLong(&modified)};
        // A name that leads out of the folder is no lock of it.
        if (inode && modified && !lock.name.isEmpty() && lock.name.startsWith(u'~') &&
            !lock.name.contains(u'/') && !lock.name.contains(u'\\'))
            locks.push_back(std::move(lock));
    }
    return locks;
}
// The key a marker's run wrote into it; empty when there is none to trust.
QString KeyOf(const QByteArray& content) {
    static const QByteArray kKeyKey = "kennung=";
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{1,16}$"));
    for (const QByteArray& line : content.split('\n'))
        if (line.startsWith(kKeyKey)) {
            const QString key = QString::fromLatin1(line.mid(kKeyKey.size()));
            return hex.match(key).hasMatch() ? key : QString();
        }
    return QString();
}

// Each round lost was another workstation's step in between.
constexpr int kTakeoverRounds = 5;
// A live run's marker moved aside goes back; one made at its place meanwhile
// is given a while to go.
constexpr int kPutBackTries = 10, kPutBackWaitMs = 500;

// A marker as read at one moment: which file, and what it held.
struct MarkerSeen {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QByteArray content;
    bool operator==(const MarkerSeen&) const = default;
    [[nodiscard]] bool IsFile(const struct stat& st) const {
        return exists && st.st_dev == device && st.st_ino == inode;
    }
    [[nodiscard]] QDateTime Modified() const { return QDateTime::fromMSecsSinceEpoch(modifiedNs / 1000000); }
};

MarkerSeen Look(const QString& path) {
    MarkerSeen seen;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return seen;
    // Read again when its run renewed or ended it while it was read.
    for (int i = 0; i < 3; ++i) {
        struct stat before {
        }, after{};
        char buffer[4096];
        if (::fstat(fd, &before) != 0) break;
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        if (n < 0 || ::fstat(fd, &after) != 0) break;
        seen = {true,
                after.st_dev,
                after.st_ino,
                qint64(after.st_size),
                qint64(after.st_mtim.tv_sec) * 1000000000 + after.st_mtim.tv_nsec,
                QByteArray(buffer, n)};
        if (before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
            before.st_mtim.tv_nsec == after.st_mtim.tv_nsec)
            break;
    }
    ::close(fd);
    return seen;
}

// The folder's clock, read once and only when an age is asked.
class LazyClock {
  public:
    explicit LazyClock(QString folder) : folder_(std::move(folder)) {}
    const ShareClock& operator*() {
        if (!clock_) clock_.emplace(folder_);
        return *clock_;
    }

  private:
    QString folder_;
    std::optional<ShareClock> clock_;
};

// What a marker's lines tell of its run, without its age.
enum class Owner {
    Ended,    // it wrote its end
    Gone,     // its process is gone from this machine
    Here,     // its process runs on this machine
    Unknown,  // another machine's run, or an older version's marker without lines
};

Owner OwnerOf(const MarkerSeen& seen) {
    const QList<QByteArray> lines = seen.content.split('\n');
    if (lines.contains(kEndedLine)) return Owner::Ended;
    for (const QByteArray& line : lines) {
        if (!line.startsWith(kStampKey)) continue;
        switch (Identity::StateOfProcess(QString::fromUtf8(line.mid(kStampKey.size())))) {
            case Identity::ProcessState::Gone:
                return Owner::Gone;
            case Identity::ProcessState::Running:
                return Owner::Here;
            case Identity::ProcessState::Unknown:
                break;
        }
    }
    return Owner::Unknown;
}

enum class Run { Working, Ended, Stopped };

// A run still here, or unknown, stopped when it left its marker untouched
// past the lock table's age (a process held still).
Run RunOf(const MarkerSeen& seen, const QString& markerName, LazyClock& clock) {
    switch (OwnerOf(seen)) {
        case Owner::Ended:
            return Run::Ended;
        case Owner::Gone:
            return Run::Stopped;
        case Owner::Here:
        case Owner::Unknown:
            break;
    }
    return IsStaleLockTime(markerName, seen.Modified(), *clock) ? Run::Stopped : Run::Working;
}

// A dead marker under a name of this run's.
struct MovedAside {
    QString path;  // empty: nothing moved aside that is dead
    Run run = Run::Working;
    QDateTime since;
    bool asSeen = false;  // the file moved is the one judged before the move
    QByteArray content;
};

// Moves the marker at path, seen dead as `seen` (its run: judged), to a name
// of this run's in one step, so that of two workstations only one has it.
// When the file moved is not the one seen (a live run took the dead one over
// while the move was under way), it is judged itself and goes back unless
// dead too: a live run keeps its marker, and a run that ended meanwhile wrote
// its end into it first, so whoever finds it back takes it over. It goes back
// only to a free name: a marker made there meanwhile is another run's.
MovedAside MoveAside(const QString& path, const MarkerSeen& seen, Run judged, const QString& markerPath,
                     LazyClock& clock) {
    const QString aside = markerPath + u'-' + QString::number(QRandomGenerator::system()->generate64(), 16) +
                          QStringLiteral(".vld");
    Step(MarkerStep::Move);
    if (MoveWithoutReplacing(path, aside) != NoReplaceMove::Moved) return {};
    const MarkerSeen moved = Look(aside);
    if (!moved.exists) return {};
    if (moved == seen) return {aside, judged, seen.Modified(), true, seen.content};
    const Run run = RunOf(moved, QFileInfo(markerPath).fileName(), clock);
    if (run != Run::Working) return {aside, run, moved.Modified(), false, moved.content};
    for (int i = 0; i < kPutBackTries; ++i) {
        Step(MarkerStep::PutBack);
        const NoReplaceMove back = MoveWithoutReplacing(aside, path);
        if (back == NoReplaceMove::Moved || back == NoReplaceMove::SourceGone) break;
        Clock::Wait(kPutBackWaitMs);
    }
    // One that stays aside still holds its run's place (AnotherRunAside).
    return {};
}

}  // namespace

QByteArray MarkerLockLine(const LockFileIdentity& lock) {
    return LockLine(lock);
}
std::vector<LockFileIdentity> MarkerLocksOf(const QByteArray& content) {
    return LocksOf(content);
}

void SetMarkerStepHook(std::function<void(MarkerStep)> hook) {
    StepHook() = std::move(hook);
}

MarkerFile RunMarkerFile::Take(int tests, int waitMs) {
    Release();
    ForgetStoppedRuns();
    const QString name = QFileInfo(path_).fileName();
    LazyClock clock(QFileInfo(path_).absolutePath());
    MarkerFile taken = CreateWithOwner();
    int tested = 1, rounds = 0;
    bool waited = false;
    // A marker whose run ended or whose process is gone is taken at once, one
    // whose process runs here is told at once; one of another machine's run
    // or of an older version is given the tries to go before its age is judged.
    while (taken == MarkerFile::Held) {
        const MarkerSeen seen = Look(path_);
        if (seen.exists) {
            const Owner owner = OwnerOf(seen);
            if (owner == Owner::Here && RunOf(seen, name, clock) == Run::Working) break;
            if ((owner == Owner::Here || owner == Owner::Unknown) && tested < tests) {
                if (!waited) ShowBusyCursor(true);
                waited = true;
                Clock::Wait(waitMs);
                ++tested;
                taken = CreateWithOwner();
                continue;
            }
            const Run run = RunOf(seen, name, clock);
            if (run == Run::Working || ++rounds > kTakeoverRounds) break;
            // Left aside for the run that makes the marker (this one, or the
            // one whose creation came first): it ends the dead run with its locks.
            (void)MoveAside(path_, seen, run, path_, clock);
            Step(MarkerStep::Create);
        } else if (++rounds > kTakeoverRounds) {
            break;
        }
        taken = CreateWithOwner();
    }
    if (waited) ShowBusyCursor(false);
    if (taken != MarkerFile::Created) return taken;
    RemoveDeadDrafts();
    if (AnotherRunAside()) {
        Release();
        ForgetStoppedRuns();
        return MarkerFile::Held;
    }
    return MarkerFile::Created;
}

void RunMarkerFile::ForgetStoppedRuns() {
    stoppedSince_ = QDateTime();
    stoppedLocks_.clear();
    stoppedFiles_.clear();
}

MarkerFile RunMarkerFile::CreateWithOwner() {
    key_ = QString::number(QRandomGenerator::system()->generate64(), 16);
    owner_ = "kennung=" + key_.toUtf8() + '\n' + kStampKey + Identity::ProcessStamp().toUtf8() + '\n';
    content_ = owner_;
    const auto notMade = [this](MarkerFile taken) {
        owner_.clear();
        content_.clear();
        return taken;
    };
    struct stat st {};
    if (::lstat(QFile::encodeName(path_).constData(), &st) == 0) return notMade(MarkerFile::Held);
    const QString draft = path_ + LockDraftSuffix(key_);
    const QByteArray draftName = QFile::encodeName(draft);
    const int fd = ::open(draftName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return notMade(MarkerFile::Failed);
    // Not written (a full disk): an empty marker, judged by its age alone.
    if (::pwrite(fd, content_.constData(), size_t(content_.size()), 0) != content_.size()) {
        owner_.clear();
        content_.clear();
        (void)::ftruncate(fd, 0);
    }
    ::fsync(fd);
    const NoReplaceMove moved = MoveWithoutReplacing(draft, path_);
    if (moved != NoReplaceMove::Moved) {
        ::close(fd);
        ::unlink(draftName.constData());
        return notMade(moved == NoReplaceMove::NameTaken ? MarkerFile::Held : MarkerFile::Failed);
    }
    // Written through this file from now on, not its name: a run that judged
    // the dead marker may have this one aside for a moment.
    fd_ = fd;
    Step(MarkerStep::Lines);
    return MarkerFile::Created;
}

void RunMarkerFile::RemoveDeadDrafts() {
    const QFileInfo info(path_);
    const QDir folder = info.absoluteDir();
    LazyClock clock(folder.path());
    const QString own = info.fileName() + LockDraftSuffix(key_);
    for (const QString& name : folder.entryList({info.fileName() + LockDraftSuffix(QStringLiteral("*"))},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == own) continue;
        const MarkerSeen seen = Look(folder.filePath(name));
        if (seen.exists && RunOf(seen, info.fileName(), clock) != Run::Working)
            QFile::remove(folder.filePath(name));
    }
}

void RunMarkerFile::WriteContent() const {
    if (fd_ < 0) return;
    // Through the open file, wherever a takeover under way moved it.
    if (content_.isEmpty()
            ? ::ftruncate(fd_, 0) == 0
            : ::pwrite(fd_, content_.constData(), size_t(content_.size()), 0) == content_.size() &&
                  ::ftruncate(fd_, content_.size()) == 0)
        ::fsync(fd_);
}

void RunMarkerFile::Renew() const {
    // Written again, so that the folder's file system stamps its own time.
    WriteContent();
}

void RunMarkerFile::RenewWhileWorking() {
    if (renewed_.isValid() && renewed_.elapsed() < 1000) return;
    Renew();
    renewed_.start();
}

void RunMarkerFile::LockTaken(const QString& path, const LockFileIdentity& lock) {
    // A marker whose lines could not be written stays empty: its age alone tells.
    if (fd_ < 0 || owner_.isEmpty()) return;
    const QString folder = QFileInfo(path_).absolutePath() + u'/';
    if (QFileInfo(path).absolutePath() + u'/' != folder) return;
    // Those given back since were written down and are no longer this run's.
    std::erase_if(held_,
                  [&folder](const LockFileIdentity& h) { return LockFileIdentityOf(folder + h.name) != h; });
    held_.push_back(lock);
    ComposeContent();
    WriteContent();
}

QString RunMarkerFile::DraftPath(const QString& lockPath) const {
    if (fd_ < 0 || owner_.isEmpty()) return {};
    // Locks only ("~<file>"), as the marker's lock lines are read: a file
    // made exclusively for its content is no lock to give back.
    const QFileInfo lock(lockPath);
    if (!lock.fileName().startsWith(u'~') || lock.absolutePath() != QFileInfo(path_).absolutePath())
        return {};
    return lockPath + LockDraftSuffix(key_);
}

void RunMarkerFile::Writing(const QString& path) {
    if (fd_ < 0 || owner_.isEmpty()) return;
    Step(MarkerStep::File);
    const QString relative = QDir(QFileInfo(path_).absolutePath()).relativeFilePath(path);
    if (relative.startsWith(QLatin1String("../"))) return;
    writing_ = relative;
    ComposeContent();
    WriteContent();
}

void RunMarkerFile::ComposeContent() {
    content_ = owner_;
    for (const LockFileIdentity& h : held_) content_ += LockLine(h);
    // One at a time: a marker stays short enough to be read whole at once.
    if (!writing_.isEmpty()) content_ += kFileKey + writing_.toUtf8() + '\n';
}

void RunMarkerFile::Release() {
    if (fd_ < 0) return;
    // The end goes into the file before the marker is looked for: whoever
    // puts it back after that finds it ended.
    const QByteArray ended = kEndedLine + '\n';
    if (::pwrite(fd_, ended.constData(), size_t(ended.size()), content_.size()) == ended.size()) ::fsync(fd_);
    struct stat own {};
    const MarkerSeen seen = Look(path_);
    if (::fstat(fd_, &own) == 0 && seen.IsFile(own)) {
        LazyClock clock(QFileInfo(path_).absolutePath());
        // Another dead run's marker moved in its place is left for the next
        // run to end with that run's locks.
        const MovedAside moved = MoveAside(path_, seen, Run::Ended, path_, clock);
        if (moved.asSeen) QFile::remove(moved.path);
    }
    ::close(fd_);
    fd_ = -1;
    owner_.clear();
    content_.clear();
    key_.clear();
    held_.clear();
    writing_.clear();
}

// A live run's marker that a takeover under way moved aside still holds that
// run's place: this run yields and leaves the dead ones aside for the run
// after it. Else the dead ones are this run's to remove: it takes the place
// of a stopped run among them, whichever run moved it aside.
bool RunMarkerFile::AnotherRunAside() {
    const QFileInfo info(path_);
    const QDir folder = info.absoluteDir();
    LazyClock clock(folder.path());
    struct stat own {};
    if (::fstat(fd_, &own) != 0) return false;
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral("-*.vld")}, QDir::Files | QDir::Hidden);
    struct Dead {
        QString path;
        MarkerSeen seen;
        Run run;
    };
    std::vector<Dead> dead;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const MarkerSeen seen = Look(path);
        if (!seen.exists || seen.IsFile(own)) continue;
        const Run run = RunOf(seen, info.fileName(), clock);
        if (run == Run::Working) return true;
        dead.push_back({path, seen, run});
    }
    for (const Dead& d : dead) {
        // Moved first, so that of two runs only one removes it and takes its place.
        const MovedAside moved = MoveAside(d.path, d.seen, d.run, path_, clock);
        if (moved.path.isEmpty()) continue;
        Step(MarkerStep::Removal);
        QFile::remove(moved.path);
        // Its locks' drafts: made and maybe noted, never its locks.
        if (const QString key = KeyOf(moved.content); !key.isEmpty())
            for (const QString& draft :
                 folder.entryList({u'*' + LockDraftSuffix(key)}, QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(folder.filePath(draft));
        if (moved.run != Run::Stopped) continue;
        if (!stoppedSince_.isValid() || moved.since > stoppedSince_) stoppedSince_ = moved.since;
        for (LockFileIdentity& lock : LocksOf(moved.content)) stoppedLocks_.push_back(std::move(lock));
        stoppedFiles_ += FilesOf(moved.content);
    }
    return false;
}
