#include "core/lockfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "core/shareclock.h"
#include "platform/wholefile.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

class LockFileTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(DataPath(name)); }
    void Touch(const QString& name, const QDateTime& written) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
};

// Runs rounds of take, check, give back on one lock; returns how often this
// process found the other inside while it held the lock itself.
int ContendForLock(CoreSession& session, int rounds, const QString& markerPath) {
    int overlaps = 0;
    const QByteArray marker = QFile::encodeName(markerPath);
    for (int i = 0; i < rounds; ++i) {
        if (!AcquireLockFile(session, QStringLiteral("~dvconfig.vld"))) continue;
        const int fd = ::open(marker.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0) {
            ++overlaps;
        } else {
            ::close(fd);
            ::usleep(20);
            ::unlink(marker.constData());
        }
        ReleaseLockFile(session, QStringLiteral("~dvconfig.vld"));
    }
    return overlaps;
}

qint64 MonotonicMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Outcomes of one process's attempts on a contended lock.
struct TakeCounts {
    int created = 0, held = 0, failed = 0;
};

// Takes the lock again and again for a bounded time; holds each one taken
// for a random moment. With rawCreate the creation is a plain exclusive open,
// which knows no classification.
TakeCounts TakeAtRandom(const QString& path, unsigned seed, bool rawCreate, qint64 untilMs) {
    constexpr int kMaxAttempts = 60000;
    const QByteArray name = QFile::encodeName(path);
    TakeCounts counts;
    for (int i = 0; i < kMaxAttempts && MonotonicMs() < untilMs; ++i) {
        MarkerFile m = MarkerFile::Held;
        if (rawCreate) {
            const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
            if (fd >= 0) ::close(fd), m = MarkerFile::Created;
        } else {
            m = CreateMarkerFile(path);
        }
        if (m == MarkerFile::Created) {
            ++counts.created;
            ::usleep(::rand_r(&seed) % 150);
            ::unlink(name.constData());
        } else {
            ++(m == MarkerFile::Held ? counts.held : counts.failed);
        }
        ::usleep(::rand_r(&seed) % 30);
    }
    return counts;
}

}  // namespace

TEST_F(LockFileTest, TakeHoldAndGiveBack) {
    EXPECT_TRUE(AcquireLockFile(session(), QStringLiteral("~dvconfig.vld")));
    EXPECT_EQ(ReadRaw("~dvconfig.vld"), QByteArray());
    EXPECT_TRUE(Exists("~dvconfig.vld"));
    EXPECT_FALSE(AcquireLockFile(session(), QStringLiteral("~dvconfig.vld")));
    EXPECT_EQ(
        messages.Texts(),
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    {
        // A guard that did not get the lock leaves the holder's lock alone.
        LockFileGuard guard(session(), QStringLiteral("~dvconfig.vld"));
        EXPECT_FALSE(guard.Held());
    }
    EXPECT_TRUE(Exists("~dvconfig.vld"));
    ReleaseLockFile(session(), QStringLiteral("~dvconfig.vld"));
    EXPECT_FALSE(Exists("~dvconfig.vld"));
    messages.Clear();
    ReleaseLockFile(session(), QStringLiteral("~dvconfig.vld"));  // not there: no error
    {
        LockFileGuard guard(session(), QStringLiteral("~dvma3.vld"));
        EXPECT_TRUE(guard.Held());
        EXPECT_TRUE(Exists("~dvma3.vld"));
    }
    EXPECT_FALSE(Exists("~dvma3.vld"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(LockFileTest, FailuresAreReportedAndNotHeld) {
    // A lock that cannot be deleted (here a folder with content) stays, with the path message.
    ASSERT_TRUE(QDir().mkpath(DataPath("~dvabt.vld/inhalt")));
    ReleaseLockFile(session(), QStringLiteral("~dvabt.vld"));
    EXPECT_EQ(messages.Texts(), QStringList{DataPath("~dvabt.vld") + "\n\nkonnte nicht gelöscht werden !"});

    messages.Clear();
    session().dataFolder.path = dataFolder + QStringLiteral("fehlt/");
    EXPECT_FALSE(AcquireLockFile(session(), QStringLiteral("~dvconfig.vld")));
    EXPECT_EQ(messages.Texts(), QStringList{"Sperrdatei kann nicht angelegt werden ! ( ~dvconfig.vld )"});
    messages.Clear();
    EXPECT_FALSE(AcquireLockFile(session(), QStringLiteral("~dvbackup.vld")));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(LockFileTest, TwoProcessesNeverBothHoldTheSameLock) {
    constexpr int kRounds = 400;
    const QString marker = DataPath("inside");
    int ready[2], go[2], result[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c = 0;
        if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
        const int overlaps = ContendForLock(session(), kRounds, marker);
        const bool sent = ::write(result[1], &overlaps, sizeof overlaps) == sizeof overlaps;
        ::_exit(sent ? 0 : 3);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    const int ownOverlaps = ContendForLock(session(), kRounds, marker);
    int childOverlaps = -1;
    EXPECT_EQ(::read(result[0], &childOverlaps, sizeof childOverlaps), ssize_t(sizeof childOverlaps));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], go[0], go[1], result[0], result[1]}) ::close(fd);
    EXPECT_EQ(ownOverlaps, 0);
    for (const QString& text : messages.Texts())
        EXPECT_EQ(
            text,
            "Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    EXPECT_EQ(childOverlaps, 0);
    EXPECT_FALSE(Exists("~dvconfig.vld"));
}

// Two holders that give the lock back at random moments while two takers try
// for it: a lock that was there when a creation failed is held, never a
// failure, however soon it is given back.
TEST_F(LockFileTest, ALockGivenBackDuringAnAttemptCountsAsHeld) {
    const QString path = DataPath("~dv202403.vld");
    const qint64 until = MonotonicMs() + TestWait(1500);
    std::vector<pid_t> holders;
    for (unsigned seed : {11u, 12u}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TakeAtRandom(path, seed, true, until);
            ::_exit(0);
        }
        holders.push_back(pid);
    }
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t taker = ::fork();
    ASSERT_GE(taker, 0);
    if (taker == 0) {
        const TakeCounts c = TakeAtRandom(path, 21u, false, until);
        ::_exit(::write(result[1], &c, sizeof c) == sizeof c ? 0 : 3);
    }
    const TakeCounts own = TakeAtRandom(path, 22u, false, until);
    TakeCounts other;
    EXPECT_EQ(::read(result[0], &other, sizeof other), ssize_t(sizeof other));
    for (pid_t pid : holders) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(taker, &status, 0), taker);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(result[0]);
    ::close(result[1]);

    for (const TakeCounts& c : {own, other}) {
        EXPECT_EQ(c.failed, 0) << c.created << " taken, " << c.held << " held";
        EXPECT_GT(c.created, 0);
        EXPECT_GT(c.held, 0);
    }
    EXPECT_FALSE(Exists("~dv202403.vld"));
    // A real failure stays one.
    EXPECT_EQ(CreateMarkerFile(dataFolder + QStringLiteral("fehlt/~dv202403.vld")), MarkerFile::Failed);
}

// Lock times are the folder's; the program's fixed clock plays no part.
TEST_F(LockFileTest, StaleBackupLockIsClearedSilently) {
    Touch("~dvbackup.vld", QDateTime::currentDateTime());
    EXPECT_FALSE(AcquireLockFile(session(), QStringLiteral("~dvbackup.vld")));
    EXPECT_TRUE(Exists("~dvbackup.vld"));  // today's lock stays

    Touch("~dvbackup.vld", QDateTime::currentDateTime().addDays(-1));
    EXPECT_FALSE(AcquireLockFile(session(), QStringLiteral("~dvbackup.vld")));
    EXPECT_FALSE(Exists("~dvbackup.vld"));
    EXPECT_TRUE(AcquireLockFile(session(), QStringLiteral("~dvbackup.vld")));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(LockFileTest, ResetCountsAndReports) {
    const QStringList noLines;
    const QStringList dayLock{"20240312ANNA=tester"};
    const struct {
        QStringList lockFiles;
        QStringList lockterm, wlockterm;
        int count;
        const char* text;
    } cases[] = {
        {{}, noLines, noLines, 0, "Es waren keine Dateien oder Termine gesperrt !"},
        {{}, dayLock, noLines, 100, "Terminsperren wurden aufgehoben !"},
        {{"~dvconfig.vld", "~dvlbez.vld"},
         dayLock,
         {"ANNA"},
         202,
         "Dateisperren und Terminsperren wurden aufgehoben !"},
        {{"~dv202403.vld", "~dvurl2024.vld", "~lt12.vld", "~msz2024.vld", "~zz202403.vld", "~dvfil-ANNA.vld",
          "~gv202403.vld", "~dvbackup.vld"},
         noLines,
         noLines,
         8,
         "Dateisperren wurden aufgehoben !"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        WriteDataFile("lockterm.vld", c.lockterm);
        WriteDataFile("wlockterm.vld", c.wlockterm);
        WriteDataFile("dv202403.vld", {"20240312ANNA=x#"});  // a data file, not a lock
        for (const QString& name : c.lockFiles) WriteDataFile(name, {});
        const LocksCleared cleared = ClearAllLocks(session());
        EXPECT_EQ(cleared.count, c.count) << c.text;
        EXPECT_TRUE(cleared.refusals.empty()) << c.text;
        EXPECT_EQ(LocksClearedText(cleared.count), QString::fromUtf8(c.text));
        EXPECT_TRUE(messages.Shown().empty());
        for (const QString& name : c.lockFiles) EXPECT_FALSE(Exists(name)) << name.toStdString();
        StringList lines{QStringLiteral("alt")};
        EXPECT_EQ(LoadDataFile(session(), DataPath("lockterm.vld"), lines), 1);
        EXPECT_TRUE(lines.IsEmpty());
        EXPECT_EQ(LoadDataFile(session(), DataPath("wlockterm.vld"), lines), 1);
        EXPECT_TRUE(lines.IsEmpty());
        EXPECT_TRUE(Exists("dv202403.vld"));
    }
}

namespace {

// A name the pattern stands for: digits for "[0-9]" and "?", a key for "*".
QString ExampleName(const char* pattern) {
    QString name = QString::fromLatin1(pattern);
    name.replace(QStringLiteral("[0-9]"), QStringLiteral("2"));
    name.replace(QStringLiteral("[0-9a-f]"), QStringLiteral("a"));
    name.replace(u'?', u'2');
    name.replace(u'*', QStringLiteral("ANNA"));
    return name;
}

bool IsCatchAll(const LockFileKind* kind) {
    return kind && QLatin1String(kind->pattern) == QLatin1String("~*.vld");
}

}  // namespace

// Every lock name the program builds has its own entry in the table, not
// only the restore's catch-all.
TEST_F(LockFileTest, EveryLockTheProgramTakesIsInTheTable) {
    const DataFolderCatalogue& c = session().catalogue;
    const QStringList names = {c.EmployeeLockName,
                               c.PasswordLockName,
                               c.AdminPasswordLockName,
                               QFileInfo(c.DayLocksLockPath).fileName(),
                               QFileInfo(c.RecurringEditLocksLockPath).fileName(),
                               QFileInfo(c.RecurringLockFilePath).fileName(),
                               c.ConfigLockName,
                               c.WeekPlanLockName,
                               c.ContactLockName,
                               c.EmployeeDepartmentLockName,
                               c.DepartmentLockName,
                               c.PresetLockName,
                               c.PresenceLockName,
                               c.SchoolHolidayLockName,
                               c.FilterLockName,
                               c.ExtraFreeDaysLockName,
                               c.LongNameLockName,
                               c.HintLockName,
                               c.BackupLogLockName,
                               c.TimeBookingLockName,
                               c.TargetLockName,
                               c.WebDataLockName,
                               c.LatestChangesLockName,
                               c.WebPinLockName,
                               c.AppointmentLogLockName,
                               c.ApproverLockName,
                               MonthLockName(2024, 3),
                               HistoryLockName(2024, 3),
                               VacationLockName(2025),
                               PersonalFilterLockName("ANNA"),
                               IntakeLogLockName(2024, 3, 12),
                               u'~' + QFileInfo(OutlookListFilePathOf(session(), "ANNA")).fileName(),
                               QStringLiteral("~online-termine")};
    for (const QString& name : names) {
        const LockFileKind* kind = LockFileKindOf(name);
        EXPECT_TRUE(kind && !IsCatchAll(kind)) << name.toStdString();
    }
    EXPECT_EQ(LockFileKindOf(QStringLiteral("dvconfig.vld")), nullptr);        // a data file is no lock
    EXPECT_TRUE(IsCatchAll(LockFileKindOf(QStringLiteral("~de202403.vld"))));  // the restore's lock
}

// A workstation killed while it held a lock leaves it behind; "Dateisperren
// aufheben" frees every lock of the table, and each can be taken again.
TEST_F(LockFileTest, LocksOfKilledHoldersAreFreedByTheReset) {
    QStringList held;
    for (const LockFileKind& kind : LockFileTable()) {
        const QString name = ExampleName(kind.pattern);
        // A site run's marker lies in the local web folder, out of the reset's
        // reach: the next run takes a dead run's marker over itself.
        if (!name.startsWith(u'~')) continue;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const char taken = CreateMarkerFile(DataPath(name)) == MarkerFile::Created ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            for (;;) ::pause();
        }
        char taken = 0;
        ASSERT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::kill(holder, SIGKILL);
        ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
        EXPECT_EQ(taken, 'y') << name.toStdString();
        EXPECT_EQ(CreateMarkerFile(DataPath(name)), MarkerFile::Held) << name.toStdString();
        held << name;
    }
    WriteDataFile(QStringLiteral("dvconfig.vld"), {QStringLiteral("a=1")});  // data files stay
    const LocksCleared cleared = ClearAllLocks(session());
    EXPECT_EQ(cleared.count, held.size());
    EXPECT_TRUE(cleared.refusals.empty());
    EXPECT_EQ(LocksClearedText(cleared.count), "Dateisperren wurden aufgehoben !");
    for (const QString& name : held) {
        EXPECT_EQ(CreateMarkerFile(DataPath(name)), MarkerFile::Created) << name.toStdString();
        QFile::remove(DataPath(name));
    }
    EXPECT_TRUE(Exists("dvconfig.vld"));
}

// Locks held for moments are stale only when old on the folder's clock
// (here the machine's, whatever the program's fixed clock says); the backup
// lock from an earlier day; the others never. A time ahead, or one from
// before any lock of the program, was set by a wrong clock: young.
TEST_F(LockFileTest, StaleRulesReadTheTable) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime startOfToday(now.date(), QTime(0, 0));
    const struct {
        const char* name;
        QDateTime written;
        bool stale;
    } cases[] = {
        {"~dv202403.vld", now.addSecs(-5), false},
        {"~dv202403.vld", now.addSecs(-600), true},
        {"~dv202403.vld", now.addSecs(3600), false},
        {"~dv202403.vld", QDateTime(QDate(1980, 1, 1), QTime(0, 0)), false},
        {"~dvwtermin.vld", now.addSecs(-5), false},
        {"~dvwtermin.vld", now.addSecs(-120), true},
        {"~webprotokoll_20240312.vld", now.addSecs(-120), true},
        {"~online-termine", now.addSecs(-29 * 60), false},
        {"~online-termine", now.addSecs(-31 * 60), true},
        {"~online-termine", now.addSecs(31 * 60), false},
        {"~dvbackup.vld", std::max(startOfToday, now.addSecs(-5)), false},
        {"~dvbackup.vld", startOfToday.addSecs(-3600), true},               // yesterday
        {"~dvconfig.vld", now.addSecs(-2 * kHeldLockRenewSeconds), false},  // a window renews it
        {"~dvconfig.vld", now.addSecs(-600), true},
        {"~zureride.vld", now.addSecs(-5), false},
        {"~zureride.vld", now.addSecs(-120), true},
        {"~dvthinw.vld", now.addSecs(-120), true},
        {"~dvtproto.vld", now.addSecs(-120), true},
        {"~dvmawebid.vld", now.addDays(-365), false},
        {"dv202403.vld.~3fa2b", now.addSecs(-(kWholeFileTemporaryStaleSeconds - 30)), false},
        {"dv202403.vld.~3fa2b", now.addSecs(-(kWholeFileTemporaryStaleSeconds + 30)), true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(name.toStdString() + " " + c.written.toString(Qt::ISODate).toStdString());
        WriteDataFile(name, {});
        SetModified(name, c.written);
        const qint64 age = c.written > now || c.written.date().year() < 2000 ? 0 : c.written.secsTo(now);
        EXPECT_NEAR(LockFileAgeSeconds(DataPath(name)), age, 3);
        EXPECT_EQ(IsStaleLockFile(DataPath(name)), c.stale);
        QFile::remove(DataPath(name));
    }
    EXPECT_EQ(LockFileAgeSeconds(DataPath("~dv202403.vld")), -1);
    EXPECT_FALSE(IsStaleLockFile(DataPath("~dv202403.vld")));
    // The folder's clock is read from a file no release or backup takes.
    EXPECT_EQ(LockFileKindOf(QStringLiteral(".velorin-uhr")), nullptr);
    EXPECT_TRUE(Exists(".velorin-uhr"));
}

// A lock held elsewhere is told with what to do about it, by its age on the
// table's rule: one a second old is being used (try again), one two hours old
// was left behind (clear the locks). A lock the table never lets grow stale
// keeps its plain message.
TEST_F(LockFileTest, AHeldLockSaysByItsAgeWhatToDo) {
    const QString tryAgain = QStringLiteral("\n\nBitte versuchen Sie es gleich noch einmal.");
    const QString clear = QStringLiteral(
        "\n\nDie gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen "
        "wieder freigegeben werden.");
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* lock;
        qint64 ageSeconds;
        QString advice;
    } cases[] = {
        {"~dvconfig.vld", 1, tryAgain},   {"~dvconfig.vld", 7200, clear},   // settings
        {"~dvurl2025.vld", 1, tryAgain},  {"~dvurl2025.vld", 7200, clear},  // vacation
        {"~dvwebdb.vld", 1, tryAgain},    {"~dvwebdb.vld", 7200, clear},    // web database
        {"~dvthinw.vld", 1, tryAgain},    {"~dvthinw.vld", 7200, clear},    // hints
        {"~dvmawebid.vld", 1, QString()}, {"~dvmawebid.vld", 7200, QString()},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.lock);
        SCOPED_TRACE(name.toStdString() + " " + std::to_string(c.ageSeconds));
        WriteDataFile(name, {});
        SetModified(name, now.addSecs(-c.ageSeconds));
        EXPECT_EQ(RefusalText(TakeLock(session(), name)),
                  QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(name) + c.advice);
        QFile::remove(DataPath(name));
    }
}

// A takeover asks the age of many locks: the folder's clock is read once
// for all of them, its file written once, not once per lock.
TEST_F(LockFileTest, OneReadingOfTheFoldersClockServesEveryLockOfAStep) {
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList names{"~dv202403.vld", "~gv202403.vld", "~zureride.vld", "~lockterm.vld"};
    for (const QString& name : names) {
        WriteDataFile(name, {});
        SetModified(name, now.addSecs(-600));
    }
    const ShareClock clock(dataFolder);
    ASSERT_TRUE(clock.Now().isValid());
    ASSERT_TRUE(QFile::remove(DataPath(".velorin-uhr")));
    for (const QString& name : names) {
        EXPECT_TRUE(IsStaleLockFile(DataPath(name), clock)) << name.toStdString();
        EXPECT_NEAR(LockFileAgeSeconds(DataPath(name), clock), 600, 3);
        QFile::remove(DataPath(name));
    }
    EXPECT_FALSE(Exists(".velorin-uhr"));
}

// Workstations whose clocks run half an hour fast or slow (a real second
// process under faketime) judge the same locks as the folder's clock does:
// a fast one never finds a live lock stale, a slow one never misses an old
// one, and a live marker a slow one renews never looks stale to the others.
TEST_F(LockFileTest, ClocksThatRunFastOrSlowJudgeLocksOnTheFoldersClock) {
    const QString faketime = QStringLiteral("/usr/bin/faketime");
    ASSERT_TRUE(QFileInfo::exists(faketime)) << "Debian package faketime";
    const auto probe = [&](const char* offset, const char* command, const QString& name) {
        QProcess p;
        p.start(faketime, {QStringLiteral("-f"), QString::fromLatin1(offset),
                           QStringLiteral(VELORIN_LOCK_PROBE), QString::fromLatin1(command), DataPath(name)});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput().trimmed();
    };
    // The probe's clock really is off.
    {
        QProcess date;
        date.start(faketime, {QStringLiteral("-f"), QStringLiteral("+31m"), QStringLiteral("date"),
                              QStringLiteral("+%s")});
        ASSERT_TRUE(date.waitForFinished(30000));
        EXPECT_NEAR(date.readAllStandardOutput().trimmed().toLongLong() - QDateTime::currentSecsSinceEpoch(),
                    31 * 60, 5);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* offset;
        const char* name;
        qint64 ageSeconds;
        const char* stale;
    } cases[] = {
        {"+31m", "~online-termine", 10, "0"},      {"+31m", "~dv202403.vld", 5, "0"},
        {"+31m", "~online-termine", 40 * 60, "1"}, {"-31m", "~online-termine", 10, "0"},
        {"-31m", "~online-termine", 32 * 60, "1"}, {"-31m", "~dv202403.vld", 120, "1"},
        {"-31m", "~lockterm.vld", 120, "1"},       {"+31m", "~lockterm.vld", 5, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + " " + c.name + " " + std::to_string(c.ageSeconds));
        const QString name = QString::fromLatin1(c.name);
        WriteDataFile(name, {});
        SetModified(name, now.addSecs(-c.ageSeconds));
        EXPECT_EQ(probe(c.offset, "stale", name), QByteArray(c.stale));
        QFile::remove(DataPath(name));
    }
    // A slow workstation's intake renews its marker: the others see it fresh.
    WriteDataFile(QStringLiteral("~online-termine"), {});
    SetModified(QStringLiteral("~online-termine"), now.addSecs(-25 * 60));
    probe("-31m", "renew", QStringLiteral("~online-termine"));
    EXPECT_LT(LockFileAgeSeconds(DataPath("~online-termine")), 5);
    EXPECT_FALSE(IsStaleLockFile(DataPath("~online-termine")));
    EXPECT_EQ(probe("+31m", "stale", QStringLiteral("~online-termine")), QByteArray("0"));
    EXPECT_EQ(ReadRaw(QStringLiteral("~online-termine")), QByteArray());  // a marker stays empty
    QFile::remove(DataPath("~online-termine"));
}

// A writer stopped before its rename leaves "<file>.~<hex>": the release
// removes every one, the data folder's and the fetched entries' folder's;
// the next write of the file removes its own stale ones, not another
// file's, nor one a writer still writes.
TEST_F(LockFileTest, TemporariesOfKilledWritersAreRemoved) {
    const QStringList files{"dv202403.vld", "dvurl2024.vld", "webprotokoll_20240312.vld",
                            "dvconfig.vld", "dvwebdb.vld",   "online-termine/otermin_x.vld"};
    QDir().mkpath(DataPath("online-termine"));
    const QByteArray big(16 << 20, 'x');
    QStringList left;
    for (const QString& file : files) {
        const QDir folder(QFileInfo(DataPath(file)).absolutePath());
        const QString pattern = QFileInfo(file).fileName() + QStringLiteral(".~*");
        QStringList temps;
        // A writer that writes the file again and again, killed while a
        // temporary file is there; once more when the kill fell between writes.
        for (int attempt = 0; attempt < 20 && temps.isEmpty(); ++attempt) {
            const pid_t writer = fork();
            if (writer == 0)
                for (;;) (void)WriteWholeFile(DataPath(file), big);
            for (int i = 0; i < 20000 && folder.entryList({pattern}, QDir::Files).isEmpty(); ++i) usleep(100);
            ::kill(writer, SIGKILL);
            ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
            temps = folder.entryList({pattern}, QDir::Files);
        }
        ASSERT_EQ(temps.size(), 1) << file.toStdString();
        left << QFileInfo(file).path() + u'/' + temps[0];
    }
    // One young and one stale temporary stay beside the month; a write of it
    // removes only the stale one.
    const QString stale = left[0], young = stale + QStringLiteral("0");
    WriteDataFile(young, {});
    SetModified(stale, QDateTime::currentDateTime().addSecs(-kWholeFileTemporaryStaleSeconds - 60));
    SetModified(left[1], QDateTime::currentDateTime().addSecs(-kWholeFileTemporaryStaleSeconds - 60));
    ASSERT_TRUE(WriteWholeFile(DataPath(files[0]), "a=1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(DataPath(stale)));
    EXPECT_TRUE(QFileInfo::exists(DataPath(young)));
    EXPECT_TRUE(QFileInfo::exists(DataPath(left[1])));  // another file's

    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    WriteDataFile(QStringLiteral("dvconfig.vld.~notes"), {});  // not the writer's name
    const LocksCleared cleared = ClearAllLocks(session());
    EXPECT_EQ(cleared.count, left.size() + 1);
    EXPECT_TRUE(cleared.refusals.empty());
    EXPECT_EQ(LocksClearedText(cleared.count), "Dateisperren wurden aufgehoben !");
    for (const QString& folder : {dataFolder, DataPath("online-termine")})
        EXPECT_EQ(QDir(folder).entryList({"~*", "*.~[0-9a-f]*"}, QDir::Files | QDir::Hidden), QStringList())
            << folder.toStdString();
    EXPECT_TRUE(Exists("dvconfig.vld.~notes"));
    EXPECT_TRUE(Exists("dv202403.vld"));
}

namespace {
struct Ledger : LockLedger {
    void LockTaken(const QString& path, const LockFileIdentity& lock) override {
        taken << path + u'|' + lock.name;
    }
    QStringList taken;
};
}  // namespace

// A ledger hears every lock its thread creates while its scope lasts, and no
// other; a ledger's lock is given back only while its name is still that very
// file: one given back and taken again at its name is another's and stays.
TEST_F(LockFileTest, ALedgerNamesTheLocksItsRunTookAndReleasesOnlyThose) {
    Ledger ledger;
    {
        const LockLedgerScope scope(ledger);
        EXPECT_FALSE(TakeLock(session(), QStringLiteral("~dvma3.vld")));
        EXPECT_EQ(CreateMarkerFile(DataPath("~dvma3.vld")), MarkerFile::Held);
        std::thread([this] { (void)CreateMarkerFile(DataPath("~dvabt.vld")); }).join();
    }
    EXPECT_FALSE(TakeLock(session(), QStringLiteral("~dvanwe.vld")));
    EXPECT_EQ(ledger.taken, QStringList{DataPath("~dvma3.vld") + "|~dvma3.vld"});

    const LockFileIdentity held = LockFileIdentityOf(DataPath("~dvma3.vld"));
    const LockFileIdentity other = LockFileIdentityOf(DataPath("~dvanwe.vld"));
    EXPECT_EQ(held.name, "~dvma3.vld");
    EXPECT_EQ(ReleaseLedgerLock(dataFolder, held), LedgerLockRelease::Released);
    EXPECT_FALSE(Exists("~dvma3.vld"));
    EXPECT_EQ(ReleaseLedgerLock(dataFolder, held), LedgerLockRelease::Gone);
    // Given back and taken again a moment later: the same name, another file
    // (or the same inode written later).
    usleep(20000);
    EXPECT_FALSE(TakeLock(session(), QStringLiteral("~dvma3.vld")));
    EXPECT_EQ(ReleaseLedgerLock(dataFolder, held), LedgerLockRelease::Another);
    EXPECT_TRUE(Exists("~dvma3.vld"));
    EXPECT_EQ(ReleaseLedgerLock(dataFolder, {"~dvma3.vld", other.inode, other.modifiedNs}),
              LedgerLockRelease::Another);
    for (const char* name : {"~dvma3.vld", "~dvanwe.vld", "~dvabt.vld"}) QFile::remove(DataPath(name));
}
