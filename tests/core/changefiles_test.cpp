#include "core/changefiles.h"

#include <QDir>

#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/forms/storetelling.h"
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

TEST_F(ChangeFileTest, OwnFilesInRunningNumberOrderWithTheWrapPutRight) {
    // name, seconds from now of its modification
    const std::pair<const char*, int> files[] = {
        {"dx_0002_7202403_tester_PC1_aw1C.vld", -10},   // after the wrap
        {"dx_0002_7202403_tester_PC0_aw1E.vld", -1},    // the same number from another computer
        {"dx_9998_7202403_tester_PC1_aw1A.vld", -300},  // before it
        {"dx_0001_7202403_tester_PC2_aw1B.vld", -20},
        {"dx_9999_7202403_tester_PC1_aw0A.vld", -200},
        {"dx_0003_7202402_tester_PC1_aw1D.vld", -5},
        {"dx_0004_7202403_tester2_PC1_aw1X.vld", -5},  // other users
        {"dx_0004_7202403_tes_PC1_aw1X.vld", -5},
        {"dx_0004_9202403_tester_PC1_pwX.vld", -5},    // other kind
        {"dx_04_7202403_tester_PC1_aw1X.vld", -5},     // not four places
        {"dx_0005_72024031_tester_PC1_aw1X.vld", -5},  // not six of month
    };
    for (const auto& [name, age] : files) Write(name, {"x=in"}, age);
    QDir().mkdir(DataPath("dx_0006_7202403_tester_PC1_ordner"));

    // Files of one number by computer name, whatever their times.
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7")),
              (QStringList{"dx_9998_7202403_tester_PC1_aw1A.vld", "dx_9999_7202403_tester_PC1_aw0A.vld",
                           "dx_0001_7202403_tester_PC2_aw1B.vld", "dx_0002_7202403_tester_PC0_aw1E.vld",
                           "dx_0002_7202403_tester_PC1_aw1C.vld", "dx_0003_7202402_tester_PC1_aw1D.vld"}));
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7", "202402")),
              QStringList{"dx_0003_7202402_tester_PC1_aw1D.vld"});
    // Several kinds in one order.
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "97", "202403")).mid(3),
              (QStringList{"dx_0002_7202403_tester_PC0_aw1E.vld", "dx_0002_7202403_tester_PC1_aw1C.vld",
                           "dx_0004_9202403_tester_PC1_pwX.vld"}));

    // Without a wrap the numbers alone decide, whatever the times say.
    session().user.userName = QStringLiteral("tes");
    Write("dx_0009_7202403_tes_PC1_aw1Y.vld", {"y=in"}, -900);
    EXPECT_EQ(NamesOf(FindOwnChangeFiles(session(), "7")),
              (QStringList{"dx_0004_7202403_tes_PC1_aw1X.vld", "dx_0009_7202403_tes_PC1_aw1Y.vld"}));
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

TEST_F(ChangeFileTest, SynchronisationActiveWhileTheCounterFileIsFresh) {
    session().folderSettings.cloudMode = true;
    struct Case {
        int ageSeconds;  // -1: no counter file
        int active;
    } cases[] = {{-1, 0}, {0, 1}, {599, 1}, {601, 0}, {3600, 0}};
    for (const Case& c : cases) {
        QFile::remove(DataPath("dxnum.vld"));
        if (c.ageSeconds >= 0) Write("dxnum.vld", {"17"}, -c.ageSeconds);
        EXPECT_EQ(SynchronisationActive(session()), c.active) << c.ageSeconds;
        CheckSynchronisation(session());
        EXPECT_EQ(session().changeFiles.synchronisationNotRunning, 1 - c.active);
        EXPECT_EQ(SyncroImageShown(session()), c.active == 0);
    }
    // Without cloud mode the image never shows.
    session().folderSettings.cloudMode = false;
    EXPECT_FALSE(SyncroImageShown(session()));
}
