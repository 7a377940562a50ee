#include "core/changefiles.h"

#include <QDir>
#include <QProcess>
#include <functional>

#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "pollfixture.h"

namespace {

using ChangeFileTest = PollTest;

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

QStringList NamesOf(const std::vector<OwnChangeFile>& files) {
    QStringList names;
    for (const OwnChangeFile& f : files) names << NameOf(f.path);
    return names;
}

}  // namespace

TEST_F(ChangeFileTest, RunningNumberFollowsOwnNumberAndCounterFile) {
    struct Case {
        int own;
        const char* counter;  // nullptr: no counter file
        int expected;
    } cases[] = {
        {9998, nullptr, 9999},
        {9999, nullptr, 1},
        {7, "0120", 121},
        {7, "0003", 8},
        {7, "", 8},
        {7, "abc", 8},
        {0, " 42 neu", 43},
        {0, "9999", 1},
        // A counter left behind before the wrap never sends the number back before it.
        {7, "9999", 8},
    };
    for (const Case& c : cases) {
        QFile::remove(DataPath("dxnum.vld"));
        if (c.counter)
            WriteDataFile("dxnum.vld",
                          QString::fromUtf8(c.counter).isEmpty() ? QStringList{} : QStringList{c.counter});
        session().changeFiles.sequence = c.own;
        EXPECT_FALSE(TakeChangeNumber(session()));
        EXPECT_EQ(session().changeFiles.sequence, c.expected)
            << c.own << " " << (c.counter ? c.counter : "-");
    }
    // The counter file is only read.
    EXPECT_EQ(Lines("dxnum.vld"), QStringList{"9999"});

    // 9998 -> 9999 -> 0001 in two takes without a counter file.
    QFile::remove(DataPath("dxnum.vld"));
    session().changeFiles.sequence = 9998;
    QStringList written;
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(TakeChangeNumber(session()));
        ASSERT_FALSE(AddChangeFile(session(), PresenceChangeFile(session(), true, "AB"), {"AB=in"}));
        written << NameOf(session().changeFiles.lastPath);
    }
    EXPECT_EQ(written, (QStringList{"dx_9999_7202403_tester_PC-TES_aw1AB.vld",
                                    "dx_0001_7202403_tester_PC-TES_aw1AB.vld"}));
    // A second file of the same save only advances.
    AdvanceChangeFileNumber(session());
    EXPECT_EQ(session().changeFiles.sequence, 2);
}

TEST_F(ChangeFileTest, NamesOfEveryKind) {
    session().view.todayDay = 5;
    struct Case {
        ChangeFileName name;
        const char* expected;
    } cases[] = {
        {EventLogChangeFile(session()), "dx_0412_0202403_tester_PC-TES_05ProtoEreignis.vld"},
        {DayChangeFile("20240315AB"), "dx_0412_1202403_tester_PC-TES_15__AB.vld"},
        {NewHintsChangeFile("20231201Meier"), "dx_0412_3202312_tester_PC-TES_01hwMeier.vld"},
        {RemovedHintChangeFile(session(), "AB"), "dx_0412_5202403_tester_PC-TES_dlhwAB.vld"},
        {RecurringChangeFile(session(), 3, "AB"), "dx_0412_6202403_tester_PC-TES_wdk_03AB.vld"},
        {PresenceChangeFile(session(), false, "AB"), "dx_0412_7202403_tester_PC-TES_aw0AB.vld"},
        {PasswordChangeFile(session(), "AdminP"), "dx_0412_9202403_tester_PC-TES_pwAdminP.vld"},
        {DayRecordsChangeFile("20240315AB"), "dx_0412_A202403_tester_PC-TES_15AB.vld"},
        {RecurringRecordsChangeFile(session(), "AB"), "dx_0412_A202403_tester_PC-TES_wdkAB.vld"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(ChangeFilePathFor(session(), c.name, 412)), QString::fromUtf8(c.expected));

    // Short names stay short; separators in a name never leave the folder.
    session().user.userName = QStringLiteral("bob");
    session().user.computerName = QStringLiteral("a/b");
    const QString path = ChangeFilePathFor(session(), PresenceChangeFile(session(), true, "../x"), 1);
    EXPECT_EQ(path, dataFolder + "dx_0001_7202403_bob_a_b_aw1.._x.vld");
}

TEST_F(ChangeFileTest, WritingCreatesExclusivelyAndMovesOnPastTakenNames) {
    session().changeFiles.sequence = 4;
    ASSERT_FALSE(TakeChangeNumber(session()));
    const QString taken = ChangeFilePathFor(session(), PasswordChangeFile(session(), "Mliste"), 5);
    WriteDataFile(NameOf(taken), {"fremd"});
    WriteDataFile(NameOf(ChangeFilePathFor(session(), PasswordChangeFile(session(), "Mliste"), 6)),
                  {"fremd"});

    ASSERT_FALSE(AddChangeFile(session(), PasswordChangeFile(session(), "Mliste"), {"AB=x", "CD=y"}));
    EXPECT_EQ(session().changeFiles.sequence, 7);
    EXPECT_EQ(NameOf(session().changeFiles.lastPath), "dx_0007_9202403_tester_PC-TES_pwMliste.vld");
    EXPECT_EQ(ReadRaw(NameOf(session().changeFiles.lastPath)), QByteArray("\xEF\xBB\xBF"
                                                                          "AB=x\r\nCD=y\r\n"));
    EXPECT_EQ(Lines(NameOf(taken)), QStringList{"fremd"});
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ChangeFileTest, ChangeRecordsAreEncipheredLikeAppointmentFiles) {
    session().folderSettings.encipherAppointmentFiles = true;
    session().changeFiles.sequence = 1;
    ASSERT_FALSE(AddChangeFile(session(), DayRecordsChangeFile("20240315AB"), {"200000#10:30#tester"}, true));
    const QByteArray raw = ReadRaw(NameOf(session().changeFiles.lastPath));
    EXPECT_TRUE(raw.endsWith("-CR37P-\r\n")) << raw.toStdString();
    StringList back;
    ASSERT_EQ(LoadDataFile(session(), session().changeFiles.lastPath, back), 1);
    EXPECT_EQ(L(back), QStringList{"200000#10:30#tester"});
}

TEST_F(ChangeFileTest, AFailedWriteLeavesNoFileAndSaysSo) {
    session().dataFolder.path = dataFolder + "fehlt/";
    session().changeFiles.sequence = 1;
    const Refusal refused = AddChangeFile(session(), PresenceChangeFile(session(), true, "AB"), {"AB=in"});
    EXPECT_EQ(RefusalText(refused),
              "Zugriffsfehler\n\nDatei dx_0001_7202403_tester_PC-TES_ konnte nicht "
              "gespeichert werden [TryErr45]");
}

// The numbers alone order the files round the wrap after 9999: a copier or
// a clock behind gives the files after the wrap earlier times, a file system
// of whole seconds one time for all.
TEST_F(ChangeFileTest, OwnFilesInRunningNumberOrderRoundTheWrapWhateverTheirTimes) {
    // name, seconds from now of its modification as written
    const std::pair<const char*, int> files[] = {
        {"dx_0002_7202403_tester_PC1_aw1C.vld", -10},   // after the wrap
        {"dx_0002_7202403_tester_PC0_aw1E.vld", -1},    // the same number from another computer
        {"dx_9998_7202403_tester_PC1_aw1A.vld", -300},  // before it
        {"dx_0001_7202403_tester_PC2_aw1B.vld", -20},
        {"dx_9999_7202403_tester_PC1_aw0A.vld", -200},
        {"dx_0003_7202402_tester_PC1_aw1D.vld", -5},
        {"dx_0004_7202403_tester2_PC1_aw1X.vld", -5},  // other users
        {"dx_0004_7202403_tes_PC1_aw1X.vld", -5},
        {"dx_0004_9202403_tester_PC1_pwX.vld", -5},          // other kind
        {"dx_04_7202403_tester_PC1_aw1X.vld", -5},           // not four places
        {"dx_0005_72024031_tester_PC1_aw1X.vld", -5},        // not six of month
        {"dx_0005_7202403_tester_PC1_aw1X.vld.part", -5},    // another program's half copy
        {".dx_0005_7202403_tester_PC1_aw1X.vld.~5eed", -5},  // a writer's temporary
    };
    QDir().mkdir(DataPath("dx_0006_7202403_tester_PC1_ordner"));
    const struct {
        const char* name;
        std::function<int(int)> time;  // seconds from now, from those as written
    } times[] = {
        {"as written", [](int age) { return age; }},
        {"a clock behind after the wrap", [](int age) { return age > -100 ? age - 700 : age; }},
        {"reversed", [](int age) { return -age; }},
        {"one whole second for all", [](int) { return -2; }},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.name);
        session().user.userName = QStringLiteral("tester");
        for (const auto& [name, age] : files) Write(name, {"x=in"}, t.time(age));
        // Files of one number by computer name, whatever their times.
        EXPECT_EQ(
            NamesOf(FindOwnChangeFiles(session(), "7")),
            (QStringList{"dx_9998_7202403_tester_PC1_aw1A.vld", "dx_9999_7202403_tester_PC1_aw0A.vld",
                         "dx_0001_7202403_tester_PC2_aw1B.vld", "dx_0002_7202403_tester_PC0_aw1E.vld",
                         "dx_0002_7202403_tester_PC1_aw1C.vld", "dx_0003_7202402_tester_PC1_aw1D.vld"}));
        EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7", "202402")),
                  QStringList{"dx_0003_7202402_tester_PC1_aw1D.vld"});
        // Several kinds in one order; a month's files alone keep it.
        EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "97", "202403")).mid(3),
                  (QStringList{"dx_0002_7202403_tester_PC0_aw1E.vld", "dx_0002_7202403_tester_PC1_aw1C.vld",
                               "dx_0004_9202403_tester_PC1_pwX.vld"}));
        EXPECT_EQ(
            NamesOf(FindOwnChangeFiles(session(), "7", "202403")).first(2),
            (QStringList{"dx_9998_7202403_tester_PC1_aw1A.vld", "dx_9999_7202403_tester_PC1_aw0A.vld"}));
        // The next number follows the last of them.
        session().changeFiles = ChangeFileState{};
        ASSERT_FALSE(TakeChangeNumber(session()));
        EXPECT_EQ(session().changeFiles.sequence, 5);

        // Without a wrap the numbers alone decide, whatever the times say.
        session().user.userName = QStringLiteral("tes");
        Write("dx_0009_7202403_tes_PC1_aw1Y.vld", {"y=in"}, -900);
        EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7")),
                  (QStringList{"dx_0004_7202403_tes_PC1_aw1X.vld", "dx_0009_7202403_tes_PC1_aw1Y.vld"}));
    }
    // Numbers more than half a round apart: the later one is less than half
    // a round ahead, as a new number counts it.
    session().user.userName = QStringLiteral("far");
    for (const auto& [name, age] : {std::pair{"dx_0100_7202403_far_PC1_aw1A.vld", -900},
                                    std::pair{"dx_6000_7202403_far_PC1_aw1A.vld", 0}})
        Write(name, {"x=in"}, age);
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7")),
              (QStringList{"dx_6000_7202403_far_PC1_aw1A.vld", "dx_0100_7202403_far_PC1_aw1A.vld"}));
}

// A new file is laid after every own file in the folder, every file read
// here and the counter file's number, counted round the wrap; other users'
// files do not count.
TEST_F(ChangeFileTest, ANewNumberComesAfterEveryFileFoundOrRead) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> files;  // name, seconds from now of its modification
        int own, lastRead;
        const char* counter;  // nullptr: no counter file
        int expected;
    } cases[] = {
        {"another computer wrote more",
         {{"dx_0005_1202403_tester_PC1_05__AB.vld", -60}, {"dx_0012_7202403_tester_PC2_aw1AB.vld", -30}},
         3,
         0,
         nullptr,
         13},
        {"another user's files do not count", {{"dx_0050_7202403_tester2_PC9_aw1AB.vld", -30}}, 3, 0, "", 4},
        {"a file read here and gone since", {}, 3, 20, nullptr, 21},
        {"the counter lags behind", {{"dx_0012_7202403_tester_PC2_aw1AB.vld", -30}}, 0, 0, "0004", 13},
        {"the counter runs ahead", {{"dx_0012_7202403_tester_PC2_aw1AB.vld", -30}}, 0, 0, "0030", 31},
        {"after the wrap",
         {{"dx_9998_7202403_tester_PC1_aw1AB.vld", -90}, {"dx_0002_7202403_tester_PC2_aw0AB.vld", -30}},
         9998,
         9998,
         "9990",
         3},
        {"own numbers of this run", {{"dx_0012_7202403_tester_PC2_aw1AB.vld", -30}}, 40, 0, nullptr, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(dataFolder).entryList({"dx*"}, QDir::Files))
            QFile::remove(DataPath(name));
        QFile::remove(DataPath("dxnum.vld"));
        for (const auto& [name, age] : c.files) Write(name, {"x=in"}, age);
        if (c.counter)
            Write("dxnum.vld", QString(c.counter).isEmpty() ? QStringList{} : QStringList{c.counter});
        session().changeFiles.sequence = c.own;
        session().changeFiles.lastRead = c.lastRead;
        ASSERT_FALSE(TakeChangeNumber(session()));
        EXPECT_EQ(session().changeFiles.sequence, c.expected);
    }

    // A file arriving after the number was taken and read before the write
    // (the save's own read of the month) moves the write past it.
    for (const QString& name : QDir(dataFolder).entryList({"dx*"}, QDir::Files))
        QFile::remove(DataPath(name));
    session().changeFiles = ChangeFileState{};
    ASSERT_FALSE(TakeChangeNumber(session()));
    EXPECT_EQ(session().changeFiles.sequence, 1);
    Write("dx_0001_7202403_tester_PC2_aw1AB.vld", {"AB=in"});
    Write("dx_0002_7202403_tester_PC2_aw0AB.vld", {"AB=delete"});
    StringList presence;
    MergePresenceChangeFiles(session(), presence);
    EXPECT_EQ(session().changeFiles.lastRead, 2);
    ASSERT_FALSE(AddChangeFile(session(), PresenceChangeFile(session(), true, "AB"), {"AB=in"}));
    EXPECT_EQ(NameOf(session().changeFiles.lastPath), "dx_0003_7202403_tester_PC-TES_aw1AB.vld");
    MergePresenceChangeFiles(session(), presence);
    EXPECT_EQ(L(presence), QStringList{"AB=in"});
}

// The counter's age counts on the folder's clock: this workstation's own
// clock (the test's, years behind the file system's) never decides.
TEST_F(ChangeFileTest, SynchronisationActiveWhileTheCounterFileIsFresh) {
    session().folderSettings.cloudMode = true;
    const auto writeCounter = [&](qint64 ageSeconds) { WriteOnFolderClock("dxnum.vld", {"17"}, ageSeconds); };
    struct Case {
        int ageSeconds;  // on the folder's clock; -1: no counter file
        int active;
    } cases[] = {{-1, 0}, {0, 1}, {590, 1}, {610, 0}, {3600, 0}};
    for (const Case& c : cases) {
        QFile::remove(DataPath("dxnum.vld"));
        if (c.ageSeconds >= 0) writeCounter(c.ageSeconds);
        EXPECT_EQ(SynchronisationActive(session()), c.active) << c.ageSeconds;
        CheckSynchronisation(session());
        EXPECT_EQ(session().changeFiles.synchronisationNotRunning, 1 - c.active);
        EXPECT_EQ(SyncroImageShown(session()), c.active == 0);
    }
    // A copier that keeps the main site's times, by a clock far behind: the
    // counter moving on shows the synchronisation running, for 10 minutes.
    session().changeFiles = ChangeFileState{};
    writeCounter(20 * 60);
    EXPECT_EQ(SynchronisationActive(session()), 0);
    writeCounter(20 * 60 - 20);
    EXPECT_EQ(SynchronisationActive(session()), 1);
    Clock::Advance(590 * 1000);
    EXPECT_EQ(SynchronisationActive(session()), 1);
    Clock::Advance(20 * 1000);
    EXPECT_EQ(SynchronisationActive(session()), 0);
    // Without cloud mode the image never shows.
    session().folderSettings.cloudMode = false;
    EXPECT_FALSE(SyncroImageShown(session()));
}

namespace {

// The probe, another computer in a process of its own (under faketime with
// the offset given, unless empty), stores a presence change the moment it
// starts, as a first save does: "stored" or "refused".
void ExpectProbeStores(const QString& folder, const char* clockOffset, const char* answer) {
    QString program = QStringLiteral(VELORIN_LOCK_PROBE);
    QStringList arguments{QStringLiteral("store"), folder};
    if (*clockOffset) {
        arguments = QStringList{QStringLiteral("-f"), QString::fromLatin1(clockOffset), program} + arguments;
        program = QStringLiteral("/usr/bin/faketime");
        ASSERT_TRUE(QFileInfo::exists(program)) << "Debian package faketime";
    }
    for (const QString& name : QDir(folder).entryList({"dx_*"}, QDir::Files)) QFile::remove(folder + name);
    QProcess p;
    // The file system stamps files by its own clock, not by the process's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray(answer));
    EXPECT_EQ(QDir(folder).entryList({"dx_0042_7*_probe_PC-FAS_aw1AB.vld"}, QDir::Files).size(),
              QByteArray(answer) == "stored" ? 1 : 0);
}

}  // namespace

// Another computer whose clock runs ahead or behind (a real process under
// faketime) stores while the main site writes the counter every 20 s, and is
// refused once the counter stopped for more than 10 minutes.
TEST_F(ChangeFileTest, AComputerWithAClockAheadOrBehindStoresWhileTheCounterIsWritten) {
    const struct {
        const char* offset;
        int counterAgeSeconds;  // by the main site's clock, the file system's here
        const char* answer;
    } cases[] = {
        {"+10m", 0, "stored"},        {"+10m", 20, "stored"},        {"+10m", 30, "stored"},
        {"+9.5m", 60, "stored"},      {"-10m", 20, "stored"},        {"+10m", 11 * 60, "refused"},
        {"-10m", 11 * 60, "refused"}, {"+0.5m", 11 * 60, "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + " " + std::to_string(c.counterAgeSeconds));
        WriteOnFolderClock("dxnum.vld", {"0041"}, c.counterAgeSeconds);
        ExpectProbeStores(dataFolder, c.offset, c.answer);
    }
}

// A computer working on a synced copy that its own clock stamps, while the
// copier keeps the counter's time from the main site's clock: however far the
// clocks are apart, a counter the copier has just brought is no stopped
// synchronisation, and the first save stores.
TEST_F(ChangeFileTest, AComputerOnItsOwnCopyStoresWhateverClockTheCounterKeeps) {
    const struct {
        int aheadSeconds;  // this computer's clock before the main site's
        int counterAgeSeconds;
    } cases[] = {{15 * 60, 0}, {10 * 60, 60}, {15 * 60, 9 * 60}, {0, 11 * 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.aheadSeconds) + " " + std::to_string(c.counterAgeSeconds));
        WriteOnFolderClock("dxnum.vld", {"0041"}, c.aheadSeconds + c.counterAgeSeconds);
        ExpectProbeStores(dataFolder, "", "stored");
    }
}

// The same copy watched for ten minutes of this computer's clock without the
// counter moving: the synchronisation stopped, whatever time the counter keeps
// and however often the copier touches it without a new one; a new time
// shows it running again.
TEST_F(ChangeFileTest, ACounterWatchedTenMinutesWithoutMovingOnACopyIsStopped) {
    session().folderSettings.cloudMode = true;
    // The copier writes the counter anew and gives it the main site's time.
    const auto copy = [&](const QString& number, const QDateTime& mainSiteTime) {
        WriteDataFile("dxnum.vld", {number});
        QFile f(DataPath("dxnum.vld"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(mainSiteTime, QFileDevice::FileModificationTime));
    };
    for (const int aheadSeconds : {-15 * 60, -10 * 60, 0, 15 * 60}) {
        SCOPED_TRACE(aheadSeconds);
        // This computer's clock is the one that stamps the copy.
        const QDateTime now = QDateTime::currentDateTime();
        Clock::SetFixed(now);
        session().changeFiles = ChangeFileState{};
        const QDateTime written = now.addSecs(-aheadSeconds - 12 * 60);
        copy("0041", written);
        EXPECT_EQ(SynchronisationActive(session()), 1);
        // Ten minutes go by; the copy's clock is not read again (the test's
        // clock moves alone), and the copier brings the same counter again.
        Clock::Advance(601 * 1000);
        session().changeFiles.folderClockReadAt = Clock::Now();
        copy("0041", written);
        EXPECT_EQ(SynchronisationActive(session()), 0);
        CheckSynchronisation(session());
        EXPECT_TRUE(SyncroImageShown(session()));
        copy("0042", written.addSecs(20));
        EXPECT_EQ(SynchronisationActive(session()), 1);
    }
}

// A program at the main site that reads each change file the moment the
// folder reports it (a real process watching through inotify) finds every
// file whole: a change file appears under its name once, by a move, and is
// never written under it.
TEST_F(ChangeFileTest, AWatcherReadingEachChangeFileAsItAppearsFindsItWhole) {
    const char* watcher = R"(
import ctypes, os, struct, sys
folder = sys.argv[1]
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init()
events = {0x2: "modify", 0x8: "closed", 0x80: "moved", 0x100: "created"}
libc.inotify_add_watch(fd, folder.encode(), sum(events))
print("ready", flush=True)
while True:
    buf = os.read(fd, 65536)
    i = 0
    while i < len(buf):
        wd, mask, cookie, size = struct.unpack_from("iIII", buf, i)
        name = buf[i + 16:i + 16 + size].rstrip(b"\0").decode()
        i += 16 + size
        if name == "stop":
            sys.exit(0)
        if not name.startswith("dx_"):
            continue
        read = -1
        if mask & 0x180:
            with open(os.path.join(folder, name), "rb") as f:
                read = len(f.read())
        for bit, what in events.items():
            if mask & bit:
                print(what, name, read, flush=True)
)";
    QProcess watch;
    watch.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(watcher), dataFolder});
    ASSERT_TRUE(watch.waitForReadyRead(30000));
    ASSERT_EQ(watch.readLine().trimmed(), QByteArray("ready"));

    session().folderSettings.encipherAppointmentFiles = true;
    ASSERT_FALSE(TakeChangeNumber(session()));
    QStringList written;
    for (int i = 0; i < 30; ++i) {
        const QString key = QStringLiteral("202403%1AB").arg(i % 28 + 1, 2, 10, QChar(u'0'));
        Refusal refused;
        if (i % 3 == 2)
            refused = AddChangeFile(session(), DayRecordsChangeFile(key), {"200000#10:30#tester"}, true);
        else
            refused = AddChangeFile(session(), DayChangeFile(key),
                                    DayChangeLines(key, QString(), QStringLiteral("E08000900x#"), {}, {}));
        ASSERT_FALSE(refused);
        written << NameOf(session().changeFiles.lastPath);
        AdvanceChangeFileNumber(session());
    }
    WriteDataFile("stop", {});
    ASSERT_TRUE(watch.waitForFinished(30000));
    QStringList seen;
    for (const QByteArray& line : watch.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3) continue;
        const QString name = QString::fromUtf8(parts[1]);
        EXPECT_EQ(parts[0], QByteArray("moved")) << line.toStdString();
        EXPECT_EQ(parts[2].toLongLong(), QFileInfo(DataPath(name)).size()) << line.toStdString();
        seen << name;
    }
    EXPECT_EQ(seen, written);
    // The day files are read back as written, the enciphered records too.
    StringList back;
    ASSERT_EQ(LoadDataFile(session(), DataPath(written[2]), back), 1);
    EXPECT_EQ(L(back), QStringList{"200000#10:30#tester"});
    EXPECT_TRUE(ReadRaw(written[0])
                    .startsWith("\xEF\xBB\xBF"
                                "vorher20240301AB=keinTermin\r\n"));
    EXPECT_EQ(QDir(dataFolder).entryList({"*.~*"}, QDir::Files | QDir::Hidden), QStringList());
}

// A writer stopped before its move leaves a hidden temporary: no reader takes
// it for a change file, the lock release clears it, and a later change file
// removes it once it is stale on the folder's clock.
TEST_F(ChangeFileTest, ATemporaryLeftByAStoppedWriterIsNoChangeFile) {
    const QString stale = ".dx_0003_7202403_tester_PC-TES_aw1AB.vld.~5eed";
    const QString young = ".dx_0004_7202403_tester_PC-TES_aw1AB.vld.~beef";
    for (const QString& name : {stale, young}) WriteDataFile(name, {"AB=in"});
    WriteOnFolderClock(stale, {"AB=in"}, 11 * 60);
    EXPECT_TRUE(FindOwnChangeFiles(session(), QString()).empty());
    EXPECT_NE(LockFileKindOf(stale), nullptr);

    ASSERT_FALSE(TakeChangeNumber(session()));
    ASSERT_FALSE(AddChangeFile(session(), PresenceChangeFile(session(), true, "AB"), {"AB=in"}));
    EXPECT_EQ(NameOf(session().changeFiles.lastPath), "dx_0001_7202403_tester_PC-TES_aw1AB.vld");
    EXPECT_FALSE(Exists(stale));
    EXPECT_TRUE(Exists(young));
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), QString())),
              QStringList{"dx_0001_7202403_tester_PC-TES_aw1AB.vld"});
}

// The switch out of cloud mode records how long the histories written in the
// two months before the latest were; a copy where one of them is shorter, or
// missing, is behind (and says which), one where each is as long or longer
// holds what was saved before the switch.
TEST_F(ChangeFileTest, ACopyBehindTheHistoriesOfTheSwitchIsToldWhichOneLacks) {
    Write("gv202403.vld", {"a", "b"});
    Write("gv202404.vld", {"c"}, -40 * 86400);
    Write("gv202311.vld", {"alt"}, -70 * 86400);
    const QString atSwitch = HistoriesAtSwitch(session());
    const QString march = QStringLiteral("gv202403.vld:%1").arg(QFileInfo(DataPath("gv202403.vld")).size());
    EXPECT_EQ(atSwitch,
              march + QStringLiteral(";gv202404.vld:%1").arg(QFileInfo(DataPath("gv202404.vld")).size()));
    struct Case {
        const char* settings;  // cachemodus_stand
        QStringList march;     // empty: removed
        const char* lacking;   // nullptr: not behind
    } cases[] = {
        {"", {"a"}, nullptr},
        {"x", {"a", "b"}, nullptr},
        {"x", {"a", "b", "d"}, nullptr},
        {"x", {"a"}, "gv202403.vld"},
        {"x", {}, "gv202403.vld"},
        {"gv202403.vld:999999;gv202404.vld:999999", {"a", "b"}, "gv202403.vld, gv202404.vld"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.settings) == "x" ? atSwitch : QString::fromUtf8(c.settings);
        SCOPED_TRACE(value.toStdString() + " / " + c.march.join(u',').toStdString());
        Write("dvconfig.vld", {"cachemodus=aus", kHistoriesAtSwitchKey + u'=' + value});
        QFile::remove(DataPath("gv202403.vld"));
        if (!c.march.isEmpty()) Write("gv202403.vld", c.march);
        const Refusal behind = CopyBehindTheSwitch(session());
        EXPECT_EQ(bool(behind), c.lacking != nullptr);
        if (c.lacking)
            EXPECT_TRUE(RefusalText(behind).contains(QString::fromUtf8(c.lacking) + " ist hier kürzer"));
    }
}
