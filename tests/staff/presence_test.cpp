#include "core/presence.h"

#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/workstationstate.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"
#include "staffenv.h"

namespace {

class PresenceTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        session().workstation.workstationEmployee = "Anna";
        session().workstation.showPresenceLamp = true;
    }
    // This computer's program read the list as it stands, yesterday evening.
    void SeenYesterday() {
        Clock::SetFixed(yesterday.addSecs(3600));
        ASSERT_TRUE(ReadPresenceList(session()));
        Clock::SetFixed(fixedNow);
    }
    const QDateTime yesterday{QDate(2024, 3, 11), QTime(17, 0)};
    const QDateTime thisMorning{QDate(2024, 3, 12), QTime(7, 45)};
};

// This computer saw the list yesterday, and nobody wrote it since.
TEST_F(PresenceTest, AListUnchangedSinceYesterdayIsEmptiedBeforeTheEntry) {
    WriteDataFile("dvanwe.vld", {"Bert=in", "Anna=in"});
    SetWritten("dvanwe.vld", yesterday);
    SeenYesterday();
    EXPECT_TRUE(SignInWorkstation(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Anna=in"});
    EXPECT_EQ(session().poll.PresenceSeenTimeText,
              yesterday.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    EXPECT_FALSE(Exists("~dvanwe.vld"));
    EXPECT_FALSE(Exists("dvanwe_nt.vlx"));

    // A reopening during the run adds no second line.
    EXPECT_TRUE(SignInWorkstation(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Anna=in"});
    EXPECT_EQ(session().poll.PresenceSeenTimeText,
              yesterday.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    EXPECT_EQ(session().employeeLists.presenceList.Lines(), QStringList{"Anna=in"});

    // Nor does a restart later the same day, the own line still there.
    Clock::Advance(3600 * 1000);
    session().poll = PollState{};
    EXPECT_TRUE(SignInWorkstation(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Anna=in"});
}

// On a synced copy the list's time is the writer's clock: a day behind, or
// minutes behind just after midnight, or this computer's clock a day ahead.
// The list came in today, and this computer never saw it unchanged on an
// earlier day: it stays. So does one that this computer saw yesterday and
// another computer changed since.
TEST_F(PresenceTest, AListFromAnotherComputersClockStays) {
    const QDate today = fixedNow.date();
    const struct {
        const char* what;
        QDateTime now, written;
    } cases[] = {
        {"writer a day behind", fixedNow, fixedNow.addDays(-1)},
        {"this computer a day ahead", fixedNow.addDays(1), fixedNow.addSecs(-300)},
        {"writer 10 minutes behind after midnight", {today, QTime(0, 5)}, {today.addDays(-1), QTime(23, 57)}},
        {"writer 2 hours behind after midnight", {today, QTime(0, 5)}, {today.addDays(-1), QTime(22, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session().poll = PollState{};
        WriteDataFile("dvanwe.vld", {"Bert=in"});
        SeenYesterday();
        WriteDataFile("dvanwe.vld", {"Bert=in", "Carla=in"});
        SetWritten("dvanwe.vld", c.written);
        Clock::SetFixed(c.now);
        EXPECT_TRUE(SignInWorkstation(session()).empty());
        EXPECT_EQ(Lines("dvanwe.vld"), QStringList({"Bert=in", "Carla=in", "Anna=in"}));
        Clock::SetFixed(fixedNow);
    }
}

TEST_F(PresenceTest, TodaysLinesOfOtherWorkstationsStay) {
    WriteDataFile("dvanwe.vld", {"Bert=in"});
    SetWritten("dvanwe.vld", thisMorning);
    EXPECT_TRUE(SignInWorkstation(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList({"Bert=in", "Anna=in"}));
}

TEST_F(PresenceTest, CloudModeKeepsACopyOfTheEmptiedList) {
    session().folderSettings.cloudMode = true;
    session().workstation.showPresenceLamp = false;
    WriteDataFile("dvanwe.vld", {"Bert=in"});
    SetWritten("dvanwe.vld", yesterday);
    SeenYesterday();
    EXPECT_TRUE(SignInWorkstation(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList());
    EXPECT_TRUE(Exists("dvanwe_nt.vlx"));
}

TEST_F(PresenceTest, NoEntryWithoutLampEmployeeListOrLock) {
    WriteDataFile("dvanwe.vld", {"Bert=in"});
    SetWritten("dvanwe.vld", thisMorning);
    const auto before = Snapshot();
    session().workstation.showPresenceLamp = false;
    EXPECT_TRUE(SignIn(session()).empty());
    session().workstation.showPresenceLamp = true;
    session().workstation.workstationEmployee.clear();
    EXPECT_TRUE(SignIn(session()).empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(messages.Texts().isEmpty());

    session().workstation.workstationEmployee = "Anna";
    Hold("~dvanwe.vld");
    const PresenceRefusals held = SignIn(session());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(RefusalText(held[0]), "Datei ist momentan gesperrt ! ( ~dvanwe.vld )");
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Bert=in"});
    EXPECT_TRUE(Exists("~dvanwe.vld"));

    QFile::remove(DataPath("~dvanwe.vld"));
    QFile::remove(DataPath("dvanwe.vld"));
    EXPECT_TRUE(SignIn(session()).empty());
    EXPECT_FALSE(Exists("dvanwe.vld"));
}

TEST_F(PresenceTest, RemovalTakesOutTheOwnLineOnly) {
    WriteDataFile("dvanwe.vld", {"Bert=in", "Anna=in"});
    Hold("~dvanwe.vld");
    EXPECT_EQ(SignOut(session()).size(), 1u);
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList({"Bert=in", "Anna=in"}));

    QFile::remove(DataPath("~dvanwe.vld"));
    EXPECT_TRUE(SignOut(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Bert=in"});
    EXPECT_FALSE(Exists("~dvanwe.vld"));
    // A second workstation of the same employee finds nothing left to remove.
    EXPECT_TRUE(SignOut(session()).empty());
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Bert=in"});
}

TEST_F(PresenceTest, CloudModeEntersAndRemovesByChangeFiles) {
    session().folderSettings.cloudMode = true;
    WriteDataFile("dvanwe.vld", {"Bert=in"});
    WriteDataFile("dxnum.vld", {"0041"});
    EXPECT_TRUE(SignIn(session()).empty());
    EXPECT_EQ(Lines("dx_0042_7202403_tester_PC-TES_aw1Anna.vld"), QStringList{"Anna=in"});
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"Bert=in"});
    EXPECT_FALSE(Exists("~dvanwe.vld"));

    // The removal sees the own entry through the change files.
    EXPECT_TRUE(SignOut(session()).empty());
    EXPECT_EQ(Lines("dx_0043_7202403_tester_PC-TES_aw0Anna.vld"), QStringList{"Anna=delete"});

    // Held presence lock: no entry.
    Hold("~dvanwe.vld");
    EXPECT_EQ(SignIn(session()).size(), 1u);
    EXPECT_FALSE(Exists("dx_0044_7202403_tester_PC-TES_aw1Anna.vld"));

    // The shared list still holds the entry the synchronisation folded in,
    // not yet the removal: the entry sees the removal and is written.
    ASSERT_TRUE(QFile::remove(DataPath("~dvanwe.vld")));
    WriteDataFile("dvanwe.vld", {"Bert=in", "Anna=in"});
    EXPECT_TRUE(SignIn(session()).empty());
    EXPECT_EQ(Lines("dx_0045_7202403_tester_PC-TES_aw1Anna.vld"), QStringList{"Anna=in"});
}

TEST_F(PresenceTest, ChangeMarkerHoldsTheNotes) {
    ASSERT_FALSE(MarkChange(session()));
    EXPECT_EQ(Lines("dvchange.vld"), QStringList{"change"});
    ASSERT_FALSE(MarkChange(session(), "Änderung in Verbindungseinstellungen E-Mail"));
    EXPECT_EQ(Lines("dvchange.vld"), QStringList{"Änderung in Verbindungseinstellungen E-Mail"});
    EXPECT_EQ(ReadRaw("dvchange.vld").left(3), QByteArray("\xEF\xBB\xBF"));
}

}  // namespace
