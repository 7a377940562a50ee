#include "core/changefiles.h"

#include <QDir>

#include "core/catalogue.h"
#include "core/forms/storetelling.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "pollfixture.h"

namespace {

using ChangeFileTest = PollTest;

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

TEST_F(ChangeFileTest, RunningNumberFollowsOwnNumberAndCounterFile) {
    struct Case {
        int own;
        const char* counter;  // nullptr: no counter file
        int expected;
    } cases[] = {
        {9998, nullptr, 9999}, {9999, nullptr, 1}, {7, "0120", 121}, {7, "0003", 8}, {7, "", 8},
        {7, "abc", 8},         {0, " 42 neu", 43}, {7, "9999", 1},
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

    QStringList names;
    for (const QString& p : FindOwnChangeFiles(session(), u'7')) names << NameOf(p);
    EXPECT_EQ(names,
              (QStringList{"dx_9998_7202403_tester_PC1_aw1A.vld", "dx_9999_7202403_tester_PC1_aw0A.vld",
                           "dx_0001_7202403_tester_PC2_aw1B.vld", "dx_0002_7202403_tester_PC1_aw1C.vld",
                           "dx_0003_7202402_tester_PC1_aw1D.vld"}));
    names.clear();
    for (const QString& p : FindOwnChangeFiles(session(), u'7', "202402")) names << NameOf(p);
    EXPECT_EQ(names, QStringList{"dx_0003_7202402_tester_PC1_aw1D.vld"});

    // Without a wrap the numbers alone decide, whatever the times say.
    session().user.userName = QStringLiteral("tes");
    Write("dx_0009_7202403_tes_PC1_aw1Y.vld", {"y=in"}, -900);
    names.clear();
    for (const QString& p : FindOwnChangeFiles(session(), u'7')) names << NameOf(p);
    EXPECT_EQ(names, (QStringList{"dx_0004_7202403_tes_PC1_aw1X.vld", "dx_0009_7202403_tes_PC1_aw1Y.vld"}));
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
