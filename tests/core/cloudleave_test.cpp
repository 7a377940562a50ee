// A data folder that leaves cloud mode while this workstation is still in it:
// no change file stays that nobody will read, and the folder is taken as it
// now is.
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
