/*
 * Checks how events reach the appointment log dvtproto.vld: the column layout of a line, the
 * trimming of a long log with its backup, and the handling of a locked or unreadable file.
 * WriteEventLog writes directly, while LogEvent first asks the log switch. A "~" file beside the
 * log acts as its lock. Failures are not shown but kept in the session's refusalsMet, from where
 * the tests take them. In cloud mode an event goes to a change file of its own instead of the
 * shared log.
 */
#include "appointments/eventlog.h"

#include <gtest/gtest.h>

#include <QDir>

#include "appointmentstest.h"
#include "core/useridentity.h"
#include "platform/version.h"

namespace {

class EventLog : public AppointmentStore {
  protected:
    void SetUp() override {
        AppointmentStore::SetUp();
        // Emptied so that the first test can see the text being filled in by the write itself.
        session().appointments.operatingSystem.versionText.clear();
    }

    // Writes a log of numbered lines, oldest first, so a test can tell by the number which lines
    // were kept.
    StringList LogWith(int lines) {
        QStringList l;
        for (int i = 1; i <= lines; ++i) l << QStringLiteral("Zeile %1").arg(i);
        WriteDataFile(QStringLiteral("dvtproto.vld"), l);
        return StringList(l);
    }

    // Take empties the store, so a second call returns only what was met since the first.
    QStringList KeptTexts() {
        QStringList texts;
        for (const MetRefusal& met : session().refusalsMet.Take()) texts << RefusalText(met.refusal);
        return texts;
    }
};

}  // namespace

TEST_F(EventLog, LineFieldsSitInTheirColumns) {
    session().user.computerName = QStringLiteral("ARBEITSPLATZ-15");
    session().user.userName = QStringLiteral("jörg");
    session().user.userPrivilege = 2;
    WriteEventLog(session(), QStringLiteral("Ein Ereignis mit mehr als vierzig Zeichen Länge"));
    const StringList log = Lines(QStringLiteral("dvtproto.vld"));
    ASSERT_EQ(log.Count(), 1);
    const QString line = log[0];
    EXPECT_EQ(line.left(22), QStringLiteral("2024-03-12 10:30:00 - "));
    // The 15-character computer name is cut to its 12 columns, giving "ARBEITSPLATZ" and the
    // separator.
    EXPECT_EQ(line.mid(22, 15), QStringLiteral("ARBEITSPLATZ - "));
    EXPECT_EQ(line.mid(37, 17),
              session().appointments.operatingSystem.versionText.left(17).leftJustified(17));
    EXPECT_TRUE(session().appointments.operatingSystem.versionText.endsWith(
        ProgramBitness == 64 ? QStringLiteral(" 64Bit") : QStringLiteral(" 32Bit")));
    // Date, program bitness, user name and privilege fill columns 54 to 85, so the text starts at
    // 86. It is cut to 40 characters, which makes 126 in all.
    EXPECT_EQ(line.mid(54, 32), QStringLiteral(" - 12.03.24 %1 - jörg       2 - ").arg(ProgramBitness));
    EXPECT_EQ(line.mid(86), QStringLiteral("Ein Ereignis mit mehr als vierzig Zeiche"));
    EXPECT_EQ(line.size(), 126);
    // The lock file must be gone after the write, or the next event would find the log held.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvtproto.vld"))));
}

TEST_F(EventLog, PastThreeHundredLinesTheOldestGoAfterTheirBackup) {
    const StringList before = LogWith(300);
    // The length is tested before the new line is added: 300 lines are not yet too many, so the
    // log grows to 301 without a backup.
    WriteEventLog(session(), QStringLiteral("301"));
    ASSERT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 301);
    EXPECT_FALSE(QDir(DataPath(QStringLiteral("protokoll"))).exists());

    WriteEventLog(session(), QStringLiteral("302"));
    const StringList log = Lines(QStringLiteral("dvtproto.vld"));
    // 301 lines are over the limit. The 250 oldest go, 51 stay (251 to 300 and "301"), and the new
    // event makes 52.
    ASSERT_EQ(log.Count(), 52);
    EXPECT_EQ(log[0], QStringLiteral("Zeile 251"));
    EXPECT_TRUE(log[51].endsWith(QStringLiteral(" - 302")));
    const StringList backup = Lines(QStringLiteral("protokoll/bak_protokoll_20240312_103000.txt"));
    // Two heading lines and all 301 old lines. The event that set off the trimming is not among
    // them.
    ASSERT_EQ(backup.Count(), 303);
    EXPECT_EQ(backup[0],
              QStringLiteral("Datum / Uhrzeit     - Computername - Betriebssystem    - VelVersion  - "
                             "Benutzername - Ereignis"));
    EXPECT_EQ(backup[0].size(), 94);
    EXPECT_EQ(backup[1], QString(114, u'-'));
    EXPECT_EQ(backup[2], QStringLiteral("Zeile 1"));
    EXPECT_TRUE(backup[302].endsWith(QStringLiteral(" - 301")));
}

TEST_F(EventLog, WithoutTheProtokollFolderTheBackupLiesInTheDataFolder) {
    WriteDataFile(QStringLiteral("protokoll"), {});  // a file blocks the folder
    LogWith(301);
    WriteEventLog(session(), QStringLiteral("neu"));
    EXPECT_EQ(Lines(QStringLiteral("bak_protokoll_20240312_103000.txt")).Count(), 303);
    EXPECT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 52);
}

TEST_F(EventLog, AHeldOrUnreadableLogDropsTheEventAndKeepsTheFile) {
    // An existing lock file means that someone else holds the log. The writer must leave it in
    // place, as it is not its own.
    WriteDataFile(QStringLiteral("~dvtproto.vld"), {});
    LogWith(3);
    const QByteArray before = ReadRaw(QStringLiteral("dvtproto.vld"));
    WriteEventLog(session(), QStringLiteral("weg"));
    // An event is written from within other operations: what failed waits for the main window.
    EXPECT_EQ(messages.Texts(), QStringList());
    EXPECT_EQ(
        KeptTexts(),
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvtproto.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    EXPECT_EQ(ReadRaw(QStringLiteral("dvtproto.vld")), before);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvtproto.vld"))));

    QFile::remove(DataPath(QStringLiteral("~dvtproto.vld")));
    QFile::remove(DataPath(QStringLiteral("dvtproto.vld")));
    QDir().mkpath(DataPath(QStringLiteral("dvtproto.vld")));  // there, but not readable as a file
    WriteEventLog(session(), QStringLiteral("weg"));
    EXPECT_EQ(KeptTexts(),
              QStringList{"Zugriffsfehler\n\nDatei dvtproto.vld konnte nicht gelesen werden [Err15a]"});
    EXPECT_EQ(KeptTexts(), QStringList());  // taken once
    // The lock taken for the failed read is released again.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvtproto.vld"))));
}

TEST_F(EventLog, OnlyTheSettingLetsEventsIn) {
    LogEvent(session(), QStringLiteral("aus"));
    EXPECT_FALSE(QFile::exists(session().catalogue.AppointmentLogFilePath));
    session().eventLogSwitches.CBoxTermProto = true;
    LogEvent(session(), QStringLiteral("an"));
    EXPECT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 1);
}

TEST_F(EventLog, CloudModeWritesOneChangeFilePerEventWhileSynchronised) {
    session().folderSettings.cloudMode = true;
    WriteEventLog(session(), QStringLiteral("ohne Synchronisierung"));
    // Without synchronisation the event is dropped, and not even the local log is created.
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList());

    SynchronisedCloud();
    // The last number used is 41, so the change file gets 0042 in its name.
    WriteDataFile(QStringLiteral("dxnum.vld"), {QStringLiteral("0041")});
    WriteEventLog(session(), QStringLiteral("Ereignis"));
    const StringList file = Lines(QStringLiteral("dx_0042_0202403_tester_PC-TES_12ProtoEreignis.vld"));
    ASSERT_EQ(file.Count(), 1);
    const QString line = file[0];
    EXPECT_EQ(line.left(37), QStringLiteral("2024-03-12 10:30:00 - PC-TEST      - "));
    // No bitness follows the date here, so this part starts three columns later than in the local
    // log (57 instead of 54); the text still starts at 86.
    EXPECT_EQ(line.mid(57, 29), QStringLiteral(" - 12.03.24 - tester       - "));
    EXPECT_EQ(line.mid(86), QStringLiteral("Ereignis"));
    EXPECT_TRUE(
        QFile::exists(session().catalogue.AppointmentLogFilePath));  // the shared log exists, untouched
    EXPECT_EQ(Lines(QStringLiteral("dvtproto.vld")).Count(), 0);
}
