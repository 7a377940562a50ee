// A data folder that leaves cloud mode while this workstation is still in it:
// no change file stays that nobody will read, and the folder is taken as it
// now is.
#include "core/changefold.h"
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
