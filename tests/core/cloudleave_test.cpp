// A data folder that leaves cloud mode while this workstation is still in it:
// no change file stays that nobody will read, and the folder is taken as it
// now is.
#include <QDir>
#include <chrono>
#include <thread>

#include "core/changefold.h"
#include "core/laidchanges.h"
#include "core/refusal.h"
#include "pollfixture.h"

namespace {

class CloudLeaveTest : public PollTest {
  protected:
    struct CountedReopening : DataFolderReopening {
        int count = 0;
        void ReopenDataFolder() override { ++count; }
    } reopening;

    void SetUp() override {
        PollTest::SetUp();
        session().pollCalls.folderReopening.Connect(reopening);
        session().folderSettings.cloudMode = true;
        Write("dvconfig.vld", {"dbversion=13081", "cachemodus=an"});
        Write("dxnum.vld", {});
        Poll();
    }
    void Poll() {
        Clock::Advance(10 * 1000);
        (void)PollChangedFiles(session());
    }
    QStringList ChangeFiles() { return ChangeFilesInFolder(session()); }
    Refusal AddPresence(bool entry) {
        EXPECT_FALSE(TakeChangeNumber(session()));
        return AddChangeFile(session(), PresenceChangeFile(session(), entry, "AB"), {"AB=in"});
    }
};

}  // namespace

// A writer that finds the switch made after its file appeared takes the
// file back and says so; the next poll takes the folder as a plain one and
// reopens it once.
TEST_F(CloudLeaveTest, AChangeFileWrittenAsCloudModeWentOffIsTakenBack) {
    ASSERT_FALSE(AddPresence(true));
    const QStringList kept = ChangeFiles();
    ASSERT_EQ(kept.size(), 1);

    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    const Refusal refused = AddPresence(false);
    EXPECT_EQ(RefusalText(refused), CloudModeLeftText());
    EXPECT_TRUE(RefusalText(refused).contains("nicht gespeichert"));
    EXPECT_EQ(ChangeFiles(), kept);
    EXPECT_TRUE(session().changeFiles.folderLeftCloudMode);

    Poll();
    EXPECT_FALSE(session().folderSettings.cloudMode);
    EXPECT_EQ(SettingsReader(session().folderSettings.settingsLines).Text("cachemodus"), "aus");
    EXPECT_EQ(reopening.count, 1);
    Poll();
    EXPECT_EQ(reopening.count, 1);
}

// Without a save in between the poll alone notices the folder's switch, in
// both directions; a settings file that cannot be read changes nothing.
TEST_F(CloudLeaveTest, ThePollFollowsTheFoldersSwitchBothWays) {
    struct Step {
        const char* setting;  // nullptr: dvconfig.vld unreadable
        bool cloud;
        int reopened;
    } steps[] = {{"cachemodus=an", true, 0},
                 {"cachemodus=aus", false, 1},
                 {"cachemodus=aus", false, 1},
                 {nullptr, false, 1},
                 {"cachemodus=an", true, 2}};
    int second = 0;
    for (const Step& s : steps) {
        QFile::remove(DataPath("dvconfig.vld"));
        if (s.setting)
            Write("dvconfig.vld", {"dbversion=13081", s.setting}, ++second);
        else
            ASSERT_TRUE(QDir(dataFolder).mkdir("dvconfig.vld"));
        Poll();
        EXPECT_EQ(session().folderSettings.cloudMode, s.cloud) << (s.setting ? s.setting : "unreadable");
        EXPECT_EQ(reopening.count, s.reopened) << (s.setting ? s.setting : "unreadable");
        if (!s.setting) QDir(dataFolder).rmdir("dvconfig.vld");
    }
}

// Every change file of every user and kind counts as not yet folded; other
// files beginning alike do not.
TEST_F(CloudLeaveTest, EveryUsersChangeFilesCount) {
    Write("dx_0001_1202403_tester_PC-A_05__AB.vld", {"vorher20240305AB=keinTermin", "20240305AB=E#"});
    Write("dx_0412_A202403_anna_PC-B_05AB.vld", {"x"});
    Write("dx_9999_9202403_otto_PC-C_pwMliste.vld", {"AB=x"});
    Write("dxnum.vld", {"0412"});
    Write("dx_notes.txt", {"x"});
    EXPECT_EQ(ChangeFiles(),
              (QStringList{"dx_0001_1202403_tester_PC-A_05__AB.vld", "dx_0412_A202403_anna_PC-B_05AB.vld",
                           "dx_9999_9202403_otto_PC-C_pwMliste.vld"}));
    const QString text = CloudModeInUseText(ChangeFiles());
    EXPECT_TRUE(text.contains("3 Änderungsdateien")) << text.toStdString();
    EXPECT_TRUE(text.contains("dx_0001_1202403_tester_PC-A_05__AB.vld")) << text.toStdString();
}

// In a folder out of cloud mode the poll lays every change file it finds, of
// any user, over the shared file its kind changes, in number order, and
// removes it; a day file whose records the history holds already was laid
// before (at the main site, or in another copy) and is only removed.
TEST_F(CloudLeaveTest, AChangeFileFoundOutOfCloudModeIsLaidOnceAndRemoved) {
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    Write("dv202403.vld", {"20240305AB=E08000900alt#", "20240306AB=E08000900C#"});
    Write("dvanwe.vld", {});
    Write("dvthinw.vld", {"alt"});
    Write("dvwtermin.vld", {"AB=W1alt#", "CD=W1bleibt#"});
    Write("dvmapass.vld", {"AB=mivo", "CD=mivo"});
    Write("dx_0001_1202403_anna_PC-B_05__AB.vld",
          {"vorher20240305AB=E08000900alt#", "20240305AB=E09001000neu#"});
    Write("dx_0002_A202403_anna_PC-B_05AB.vld",
          {"100000#05.03. 09:00#anna#9#TA#AB#05.03.24#E#08:00-09:00#alt#",
           "200000#05.03. 09:00#anna#9#TA#AB#05.03.24#E#09:00-10:00#neu#"});
    Write("dx_0003_1202403_anna_PC-B_05__AB.vld",
          {"vorher20240305AB=E09001000neu#", "20240305AB=E10001100neuer#"});
    // Laid at the main site already, the 6th changed by carla since.
    Write("dx_0001_1202403_bernd_PC-C_06__AB.vld", {"vorher20240306AB=keinTermin", "20240306AB=E08000900B#"});
    Write("dx_0002_A202403_bernd_PC-C_06AB.vld",
          {"200000#06.03. 09:00#bernd#9#TA#AB#06.03.24#E#08:00-09:00#B#"});
    Write("gv202403.vld", {"200000#06.03. 09:00#bernd#9#TA#AB#06.03.24#E#08:00-09:00#B#",
                           "100000#06.03. 10:00#carla#9#TA#AB#06.03.24#E#08:00-09:00#B#",
                           "200000#06.03. 10:00#carla#9#TA#AB#06.03.24#E#08:00-09:00#C#"});
    Write("dx_0004_7202403_anna_PC-B_aw1AB.vld", {"AB=in"});
    Write("dx_0005_3202403_anna_PC-B_05hwAB.vld", {"neu"});
    Write("dx_0006_6202403_anna_PC-B_wdk_01AB.vld", {"vorher_bis_Zeile=2", "AB=W1alt#", "AB=W1neu#"});
    Write("dx_0007_9202403_anna_PC-B_pwMliste.vld", {"AB=geheim"});
    Poll();
    EXPECT_FALSE(session().folderSettings.cloudMode);
    EXPECT_EQ(ChangeFiles(), QStringList());
    EXPECT_EQ(Lines("dv202403.vld"), (QStringList{"20240306AB=E08000900C#", "20240305AB=E10001100neuer#"}));
    EXPECT_EQ(Lines("gv202403.vld").size(), 5);
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"AB=in"});
    EXPECT_EQ(Lines("dvthinw.vld"), (QStringList{"alt", "neu"}));
    EXPECT_EQ(Lines("dvwtermin.vld"), (QStringList{"CD=W1bleibt#", "AB=W1neu#"}));
    EXPECT_EQ(Lines("dvmapass.vld"), (QStringList{"AB=geheim", "CD=mivo"}));

    // A file whose shared file stays locked waits, and the files after it too.
    Write("~dv202403.vld", {});
    Write("dx_0008_1202403_anna_PC-B_07__AB.vld", {"vorher20240307AB=keinTermin", "20240307AB=E08000900x#"});
    Write("dx_0009_7202403_anna_PC-B_aw0AB.vld", {"AB=delete"});
    EXPECT_EQ(FoldChangeFiles(session()), 2);
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"AB=in"});
    QFile::remove(DataPath("~dv202403.vld"));
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    EXPECT_TRUE(Lines("dv202403.vld").contains("20240307AB=E08000900x#"));
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList());
}

// A file of every kind laid here, then changed over plainly, then brought
// back by a copy that took it in before its removal: the records of laid
// files know it, whichever computer of the folder laid it, and it is only
// removed; the later change stands.
TEST_F(CloudLeaveTest, AChangeFileArrivingAgainAfterALaterChangeIsOnlyRemoved) {
    struct Case {
        const char* kind;
        const char* target;
        QStringList before;
        const char* changeFile;
        QStringList lines;
        QStringList laid;   // the target once the file was laid
        QStringList later;  // the plain change made after it
    } cases[] = {
        {"presence entry", "dvanwe.vld", {}, "dx_0001_7202403_anna_PC-B_aw1AB.vld", {"AB=in"}, {"AB=in"}, {}},
        {"presence removal",
         "dvanwe.vld",
         {"AB=in", "CD=in"},
         "dx_0002_7202403_anna_PC-B_aw0AB.vld",
         {"AB=delete"},
         {"CD=in"},
         {"CD=in", "AB=in"}},
        {"new hint",
         "dvthinw.vld",
         {"CD=alt"},
         "dx_0003_3202403_anna_PC-B_05hwAB.vld",
         {"AB=neu"},
         {"CD=alt", "AB=neu"},
         {"CD=alt"}},
        {"removed hint",
         "dvthinw.vld",
         {"AB=alt"},
         "dx_0004_5202403_anna_PC-B_dlhwAB.vld",
         {"AB=alt"},
         {},
         {"AB=alt"}},
        {"recurring",
         "dvwtermin.vld",
         {"AB=W1alt#", "CD=W1bleibt#"},
         "dx_0005_6202403_anna_PC-B_wdk_01AB.vld",
         {"vorher_bis_Zeile=2", "AB=W1alt#", "AB=W1neu#"},
         {"CD=W1bleibt#", "AB=W1neu#"},
         {"CD=W1bleibt#", "AB=W1neuer#"}},
        {"password",
         "dvmapass.vld",
         {"AB=mivo", "CD=mivo"},
         "dx_0006_9202403_anna_PC-B_pwAB.vld",
         {"AB=alt1"},
         {"AB=alt1", "CD=mivo"},
         {"AB=neu2", "CD=mivo"}},
        {"event log",
         "dvtproto.vld",
         {"Zeile 1"},
         "dx_0007_0202403_anna_PC-B_12ProtoEreignis.vld",
         {"Ereignis von B"},
         {"Zeile 1", "Ereignis von B"},
         {"Zeile 1", "Ereignis von B", "Zeile von A"}},
    };
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    Poll();
    ASSERT_FALSE(session().folderSettings.cloudMode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Laid at PC-A, which then changes the same thing plainly.
        session().user.computerName = "PC-A";
        Write(c.target, c.before);
        Write(c.changeFile, c.lines);
        EXPECT_EQ(FoldChangeFiles(session()), 0);
        EXPECT_FALSE(Exists(c.changeFile));
        EXPECT_EQ(Lines(c.target), c.laid);
        Write(c.target, c.later);
        // Back again, at PC-A and at PC-C of the same folder.
        for (const char* computer : {"PC-A", "PC-C"}) {
            session().user.computerName = computer;
            Write(c.changeFile, c.lines);
            EXPECT_EQ(FoldChangeFiles(session()), 0);
            EXPECT_FALSE(Exists(c.changeFile)) << computer;
            EXPECT_EQ(Lines(c.target), c.later) << computer;
        }
    }
    // Each computer wrote its own record only.
    EXPECT_EQ(QDir(dataFolder).entryList({"dxgelegt_*"}, QDir::Files),
              QStringList{"dxgelegt_tester_PC-A.vlx"});

    // A name that comes again with other lines (the numbers came round) is
    // another change: it is laid.
    Write("dx_0006_9202403_anna_PC-B_pwAB.vld", {"AB=drei3"});
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    EXPECT_EQ(Lines("dvmapass.vld"), (QStringList{"AB=drei3", "CD=mivo"}));
}

// The record keeps its latest lines only, and a record that cannot be read
// lets nothing be laid: the file waits.
TEST_F(CloudLeaveTest, TheRecordOfLaidFilesStaysBoundedAndAnUnreadableOneStopsTheFold) {
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    Poll();
    QStringList old;
    for (int i = 0; i < kLaidRecordsKept; ++i) old << QStringLiteral("dx_%1_alt.vld=0").arg(i);
    Write("dxgelegt_tester_PC-TEST.vlx", old);
    Write("dvanwe.vld", {});
    Write("dx_0001_7202403_anna_PC-B_aw1AB.vld", {"AB=in"});
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    const QStringList record = Lines("dxgelegt_tester_PC-TEST.vlx");
    ASSERT_EQ(record.size(), kLaidRecordsKept);
    EXPECT_EQ(record.front(), old[1]);
    EXPECT_TRUE(record.back().startsWith("dx_0001_7202403_anna_PC-B_aw1AB.vld="));

    // Another computer's record, not valid text: nothing can be told.
    {
        QFile unreadable(DataPath("dxgelegt_bernd_PC-B.vlx"));
        ASSERT_TRUE(unreadable.open(QIODevice::WriteOnly));
        unreadable.write("\xEF\xBB\xBF\xFF\xFE\r\n");
    }
    Write("dx_0002_7202403_anna_PC-B_aw0AB.vld", {"AB=delete"});
    EXPECT_EQ(FoldChangeFiles(session()), 1);
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"AB=in"});
    QFile::remove(DataPath("dxgelegt_bernd_PC-B.vlx"));
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList());
}

// A file this user writes after files of his were laid, once the folder is
// back in cloud mode, takes a number after theirs, whatever the counter file
// says: with the same name and lines it would be taken for the laid one.
TEST_F(CloudLeaveTest, ANewChangeFileNeverTakesTheNameOfALaidOne) {
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    Poll();
    Write("dvanwe.vld", {});
    Write("dx_0007_7202403_tester_PC-B_aw1AB.vld", {"AB=in"});
    Write("dx_0009_7202403_anna_PC-B_aw1CD.vld", {"CD=in"});
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=an"}, 2);
    Write("dxnum.vld", {"0003"});
    Poll();
    ASSERT_TRUE(session().folderSettings.cloudMode);
    session().changeFiles = ChangeFileState{};
    EXPECT_FALSE(TakeChangeNumber(session()));
    EXPECT_EQ(session().changeFiles.sequence, 8);
}

// A day file just written waits for the records its save writes next, and
// is laid with them; one that stays alone past a moment is laid alone.
TEST_F(CloudLeaveTest, ADayFileJustWrittenWaitsForItsRecords) {
    Write("dvconfig.vld", {"dbversion=13081", "cachemodus=aus"}, 1);
    Write("dv202403.vld", {"20240305AB=E08000900alt#"});
    Write("gv202403.vld", {});
    Poll();
    const QString day = "dx_0001_1202403_anna_PC-B_05__AB.vld";
    WriteDataFile(day, {"vorher20240305AB=E08000900alt#", "20240305AB=delete"});
    EXPECT_EQ(FoldChangeFiles(session()), 1);
    EXPECT_EQ(Lines("dv202403.vld"), QStringList{"20240305AB=E08000900alt#"});

    WriteDataFile("dx_0002_A202403_anna_PC-B_05AB.vld",
                  {"100000#12.03. 10:00#anna#9#TA#AB#05.03.24#E#08:00-09:00#alt#"});
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    EXPECT_EQ(Lines("dv202403.vld"), QStringList());
    EXPECT_EQ(Lines("gv202403.vld").size(), 1);

    WriteDataFile("dx_0003_1202403_anna_PC-B_06__AB.vld", {"vorher20240306AB=keinTermin", "20240306AB=E#"});
    SetModified("dx_0003_1202403_anna_PC-B_06__AB.vld", QDateTime::currentDateTime().addSecs(-3));
    EXPECT_EQ(FoldChangeFiles(session()), 0);
    EXPECT_EQ(Lines("dv202403.vld"), QStringList{"20240306AB=E#"});
}

// A writer takes back its save's files only where no fold laid them: a fold
// holding the month's lock while it lays the day file leaves the save stored,
// and its records file to the folds.
TEST_F(CloudLeaveTest, AWriterTakesBackOnlyWhatNoFoldLaid) {
    const QString day = DataPath("dx_0001_1202403_tester_PC-A_05__AB.vld");
    const QString records = DataPath("dx_0002_A202403_tester_PC-A_05AB.vld");
    for (const bool folding : {false, true}) {
        SCOPED_TRACE(folding ? "a fold lays the day file" : "no fold");
        WriteDataFile("dx_0001_1202403_tester_PC-A_05__AB.vld",
                      {"vorher20240305AB=keinTermin", "20240305AB=E#"});
        WriteDataFile("dx_0002_A202403_tester_PC-A_05AB.vld", {"x"});
        std::thread fold;
        // The writer waits for the fold in real time.
        Clock::SetInstantWaits(!folding);
        if (folding) {
            WriteDataFile("~dv202403.vld", {});
            fold = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                QFile::remove(day);
                QFile::remove(DataPath("~dv202403.vld"));
            });
        }
        EXPECT_EQ(TakeBackChangeFiles(session(), {day, records}), !folding);
        if (fold.joinable()) fold.join();
        Clock::SetInstantWaits(true);
        EXPECT_FALSE(QFileInfo::exists(day));
        EXPECT_EQ(QFileInfo::exists(records), folding);
        QFile::remove(records);
    }
}
