/*
 * Exercises backup and restore of a data folder on real files under a temporary root. A backup
 * copies the data files into one of several rotating folders, terminbkp1 and up, and records
 * itself in dvbackup.vld; a restore starts from such a record's summary line, finds its source
 * with FindRestoreSource and puts files back with RestoreFiles. The session carries the settings,
 * the status line and the list of backups between these calls. Which files count as new or changed
 * hangs on modification times, so the tests set both the file times and the clock, starting from
 * fixedNow, 12.03.2024 10:30. Refusals come back in the results and are checked there, with no
 * message window shown.
 */
#include "core/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changefold.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "platform/clock.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"

namespace {

// Starts from a data folder with three files that a backup takes, dvma3, dv202403 and dvconfig,
// and an empty log dvbackup.vld that it does not take. The totals of 3 in the tests below come
// from this.
class BackupTest : public VelorinTest {
  protected:
    void SetUp() override {
        // The base class comes first: the temporary root, the data folder and the session used
        // below are its members.
        VelorinTest::SetUp();
        BuildCatalogue(session());
        base = tempRoot.path() + QStringLiteral("/sicherung/");
        QDir().mkpath(base);
        session().systemSettings.backupBaseFolder = base;
        WriteFile("dvma3.vld", "Anna", fixedNow.addDays(-2));
        WriteFile("dv202403.vld", "20240312Anna=U01150130Urlaub#", fixedNow.addDays(-1));
        WriteFile("dvconfig.vld", "dbversion=13081", fixedNow.addDays(-3));
        // An empty log stands for "no backup made yet"; the first run then takes slot 1.
        WriteFile("dvbackup.vld", "", fixedNow.addDays(-3));
    }
    // A data file with its content and modification time.
    void WriteFile(const char* name, const char* text, const QDateTime& written, const QString& folder = {}) {
        // The name is appended directly, so a folder passed in must end with a slash.
        const QString path = (folder.isEmpty() ? dataFolder : folder) + QString::fromLatin1(name);
        QFile f(path);
        // A fatal assertion in a helper leaves only the helper; the calling test runs on with the
        // file missing and the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text);
        f.flush();  // else the write at closing sets the time anew
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    QString Slot(int n) const { return base + QStringLiteral("terminbkp%1/").arg(n); }
    // Lists hidden files too, so that one copied by mistake would show, and sorts by name to give
    // the comparisons a fixed order.
    QStringList SlotFiles(int n) const {
        return QDir(Slot(n)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Runs a backup at now + minutes.
    BackupRun RunAt(int minutes, const BackupProgress& progress = {}) {
        // The minutes count from fixedNow, not from the previous run: RunAt(60) followed by
        // RunAt(120) lies one hour apart. The clock stays there after the call.
        Clock::SetFixed(fixedNow.addSecs(minutes * 60));
        return MakeBackup(session(), progress);
    }
    // Ends with a slash, which Slot() and the paths of the kept versions rely on.
    QString base;
};

TEST_F(BackupTest, FirstBackupCopiesEveryDataFileWithItsTime) {
    // Three files that must not be taken: one named like a lock, a hidden one, and one without the
    // .vld ending. They are missing from lookedAt as well, so they are left out before the
    // counting and not skipped during the copying.
    WriteFile("~dvma3x.vld", "", fixedNow);
    WriteFile(".versteckt.vld", "", fixedNow);
    WriteFile("notiz.txt", "", fixedNow);
    const BackupRun run = RunAt(0);
    EXPECT_EQ(run.outcome, BackupOutcome::Done);
    EXPECT_EQ(run.slot, 1);
    EXPECT_EQ(run.copied, 3);
    EXPECT_EQ(run.lookedAt, 3);
    EXPECT_EQ(SlotFiles(1), (QStringList{"dv202403.vld", "dvconfig.vld", "dvma3.vld"}));
    // The copies must keep the original time, since later runs decide by it whether a file is
    // newer than its copy. Whole seconds are compared so that a finer remainder cannot matter.
    for (const QString& name : SlotFiles(1))
        EXPECT_EQ(QFileInfo(Slot(1) + name).lastModified().toSecsSinceEpoch(),
                  QFileInfo(dataFolder + name).lastModified().toSecsSinceEpoch())
            << name.toStdString();
    StringList log;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dvbackup.vld"), log), 1);
    // The first number counts the files copied, the second the files looked at. The line is stored
    // twice, under "lasta" for the latest run and under "1a" for slot 1, while "1c" keeps the
    // folder the data came from, which a restore later takes as its target.
    const QString summary =
        QStringLiteral(" 2024.03.12 - 10:30 - kop.   3 / ges.   3 Dateien - in Ordner  ../terminbkp1");
    EXPECT_EQ(log.Value("lasta"), summary);
    EXPECT_EQ(log.Value("1a"), summary);
    EXPECT_EQ(log.Value("lastb"), tempRoot.path() + "/sicherung");
    EXPECT_EQ(log.Value("1c"), tempRoot.path() + "/daten");
    // The lock on the log must be gone after the run, or the next writer would find the log held.
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dvbackup.vld")));
}

TEST_F(BackupTest, SlotsRotateAndOnlyNewerFilesAreCopied) {
    session().backup.folderCountItem = 0;  // 2 folders
    EXPECT_EQ(RunAt(0).slot, 1);
    EXPECT_EQ(RunAt(60).slot, 2);
    // Written after the first backup: the only file its slot needs again.
    WriteFile("dv202403.vld", "20240312Anna=K01150130#", fixedNow.addSecs(90 * 60));
    // With two folders the third run returns to slot 1, last filled at 10:30. The month file dates
    // from 12:00 and is copied again; the other two still match their copies and are looked at
    // without being copied.
    const BackupRun third = RunAt(120);
    EXPECT_EQ(third.slot, 1);
    EXPECT_EQ(third.copied, 1);
    EXPECT_EQ(third.lookedAt, 3);
    EXPECT_EQ(RunAt(180).slot, 2);
}

TEST_F(BackupTest, AManualBackupAsksBeforeItOverwritesASlot) {
    // Two runs fill both folders, so the next backup has to go over slot 1, which is what the
    // question names.
    session().backup.folderCountItem = 0;  // 2 folders
    (void)RunAt(0);
    (void)RunAt(60);
    QStringList asked, told;
    const UserTalk talk{[&asked](const QString& question) {
                            asked << question;
                            return false;
                        },
                        [&told](const Refusal& refusal) { told << RefusalText(refusal); }};
    // The user's "no" ends the backup without a refusal: nothing is returned, told or shown,
    // because declining is not an error.
    EXPECT_TRUE(TakeManualBackup(session(), talk).isEmpty());
    EXPECT_EQ(asked, QStringList{" Vorhandene Backup-Dateien in Ordner  ../terminbkp1  überschreiben ? "});
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(BackupTest, FewerFoldersStartTheRotationAgain) {
    session().backup.folderCountItem = 3;
    for (int i = 0; i < 5; ++i) (void)RunAt(i);
    // The six runs fill slots 1 to 6. With the setting cut to two folders, slot 6 lies beyond the
    // range, and the next run starts at 1 instead of counting on.
    EXPECT_EQ(RunAt(5).slot, 6);
    session().backup.folderCountItem = 0;
    EXPECT_EQ(RunAt(6).slot, 1);
}

TEST_F(BackupTest, LockedFileIsSkippedAndAFailedCopyNamed) {
    // The protocol entry checked further down is written only with this switch on.
    session().eventLogSwitches.CBoxTermProto = true;
    // A file named "~" plus the data file's name is its lock: dvconfig.vld counts as in use and is
    // passed over.
    WriteFile("~dvconfig.vld", "", fixedNow);
    // A folder where the copy of dv202403.vld belongs: that copy fails for real.
    ASSERT_TRUE(QDir().mkpath(Slot(1) + "dv202403.vld"));
    QStringList steps;
    const BackupRun run =
        RunAt(0, [&](int done, int total) { steps << QStringLiteral("%1/%2").arg(done).arg(total); });
    // Skipped and failed files move the progress too, so that it ends full.
    EXPECT_EQ(steps, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
    // Skipped and failed are kept apart. Of three files the locked one is not counted as looked
    // at, which leaves 2; of these dv202403.vld fails and one is copied, so a failure does not
    // stop the rest. The status line names 1 file, the failed one.
    EXPECT_EQ(run.skipped, QStringList{"dvconfig.vld"});
    EXPECT_EQ(run.failed, QStringList{"dv202403.vld"});
    EXPECT_EQ(run.copied, 1);
    EXPECT_EQ(run.lookedAt, 2);
    EXPECT_TRUE(session().backup.statusLate);
    EXPECT_EQ(session().backup.statusText,
              QStringLiteral("Die letzte Datensicherung ist unvollständig: 1 Datei(en) nicht gesichert !"));
    EXPECT_TRUE(
        QString::fromUtf8(ReadRaw("dvtproto.vld")).contains("Backup terminbkp1 unvollst. (1 Fehler)"));
    // The status stays red when the settings window asks again.
    EXPECT_TRUE(CheckBackup(session(), BackupCheck::StatusOnly).refusals.empty());
    EXPECT_TRUE(session().backup.statusLate);
}

TEST_F(BackupTest, StatusLinesByAgeOfTheLastBackup) {
    EXPECT_TRUE(CheckBackup(session(), BackupCheck::StatusOnly).refusals.empty());
    EXPECT_EQ(session().backup.statusText,
              QStringLiteral("Es erfolgte noch keine von VELORIN durchgeführte Datensicherung !"));
    (void)RunAt(0);
    session().backup.intervalItem = 2;  // 4 hours
    struct Case {
        int minutesLater;
        const char* text;
        bool late;
    };
    // With an interval of 4 hours, 11 hours is overdue yet not marked late, while 13 hours is. The
    // unit follows the age: 45 stays in minutes, and 3 * 1440 + 5 = 4325 minutes reads as 3 days.
    // The cases run out of time order, so a check must not lean on the result of the one before.
    const Case cases[] = {
        {13 * 60, "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ 13 Stunde(n) !", true},
        {11 * 60, "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ 11 Stunde(n) !", false},
        {45, "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ 45 Minute(n) !", false},
        {3 * 1440 + 5, "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ 3 Tage(n) !",
         true},
    };
    for (const Case& c : cases) {
        Clock::SetFixed(fixedNow.addSecs(c.minutesLater * 60));
        // StatusOnly must not start a backup, even where one is long due.
        EXPECT_FALSE(CheckBackup(session(), BackupCheck::StatusOnly).run.has_value());
        EXPECT_EQ(session().backup.statusText, QString::fromUtf8(c.text));
        EXPECT_EQ(session().backup.statusLate, c.late) << c.minutesLater;
    }
}

// The settings window's timer ages the line from the backup just made, not
// from the one the last check found.
TEST_F(BackupTest, TheAgeAfterABackupCountsFromThatBackup) {
    EXPECT_TRUE(CheckBackup(session(), BackupCheck::StatusOnly).refusals.empty());
    (void)RunAt(0);
    // No check runs between the backup and this refresh, so the 45 minutes can be right only if
    // the run itself left its time behind.
    Clock::SetFixed(fixedNow.addSecs(45 * 60));
    RefreshBackupAge(session());
    EXPECT_EQ(
        session().backup.statusText,
        QStringLiteral("Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ 45 Minute(n) !"));
}

TEST_F(BackupTest, TimerBacksUpOnlyWhenDue) {
    session().backup.intervalItem = 0;  // 1 hour
    // With no backup in the log one is due at once. The 59 and 61 minutes that follow count from
    // this run, and the check at 59, which does nothing, must not start the hour anew.
    ASSERT_TRUE(CheckBackup(session(), BackupCheck::RunWhenDue).run.has_value());
    Clock::SetFixed(fixedNow.addSecs(59 * 60));
    EXPECT_FALSE(CheckBackup(session(), BackupCheck::RunWhenDue).run.has_value());
    Clock::SetFixed(fixedNow.addSecs(61 * 60));
    const auto run = CheckBackup(session(), BackupCheck::RunWhenDue).run;
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->slot, 2);
}

TEST_F(BackupTest, OnlyTheDesignatedWorkstationIsTheBackupComputer) {
    // The user name is the same as this workstation's and only the computer differs, so a match
    // needs the whole identity.
    session().backup.backupComputer = QStringLiteral("ANDERER-PC / tester");
    EXPECT_FALSE(IsBackupComputer(session().backup));
    session().backup.backupComputer = WorkstationIdentity();
    EXPECT_EQ(session().backup.backupComputer, QStringLiteral("PC-TEST / tester"));
    EXPECT_TRUE(IsBackupComputer(session().backup));
}

TEST_F(BackupTest, CountLinesStandBesideTheirBackups) {
    session().backup.folderCountItem = 3;
    (void)RunAt(0);
    QFile::remove(DataPath("dv202403.vld"));
    (void)RunAt(1);  // slot 2: no month file of its own
    // Two entries in a single line: the count below goes by entries, each closed by "#", and not
    // by lines.
    WriteFile("dv202403.vld", "20240312Anna=U01150130Urlaub#K01150130#", fixedNow.addSecs(120));
    (void)RunAt(2);  // slot 3
    EXPECT_TRUE(ListBackups(session()).empty());
    // The newest backup comes first, so the counts read backwards in time: slot 3 with 2 entries,
    // slot 2 without a month file, slot 1 with 1. A missing month file shows "-", which keeps it
    // apart from a month with 0 appointments.
    ASSERT_EQ(session().backup.backupSummaries.size(), 3);
    EXPECT_TRUE(session().backup.backupSummaries[0].endsWith("terminbkp3"));
    EXPECT_TRUE(session().backup.backupSummaries[0].startsWith(" 12.03.2024 - 10:32"));
    EXPECT_EQ(session().backup.backupCounts, (QStringList{"     2", "     -", "     1"}));
    EXPECT_EQ(session().backup.countListCaption,
              QStringLiteral("In Sicherung des Monats 03/24 vorhandene Termine"));
}

// ---- Restore ----------------------------------------------------------------------

class RestoreTest : public BackupTest {
  protected:
    // The backup is made at 10:30 over six files, the three of BackupTest and the three added
    // here. Its summary line is kept in entry before ChangeAll() alters the data folder, so that a
    // test can restore from a known state without making a backup first.
    void SetUp() override {
        BackupTest::SetUp();
        WriteFile("de202403.vld", "20240312Anna=Text", fixedNow.addDays(-1));
        WriteFile("dv202402.vld", "alt", fixedNow.addDays(-20));
        WriteFile("dvwtermin.vld", "Anna=W", fixedNow.addDays(-5));
        (void)RunAt(0);
        entry = session().backup.backupSummaries.value(0);
        ChangeAll();
    }
    // After the backup every file changes, except the February month.
    void ChangeAll() {
        // The new time, 10:40, is later than the backup at 10:30, which makes these files count as
        // changed. The text "geändert" is the marker by which Restored() sees that a file was not
        // put back. dv202404.vld has no copy in the backup.
        for (const char* name :
             {"dvma3.vld", "dv202403.vld", "dvconfig.vld", "de202403.vld", "dvwtermin.vld"})
            WriteFile(name, "geändert", fixedNow.addSecs(600));
        WriteFile("dv202404.vld", "neu", fixedNow.addSecs(600));
    }
    // Judges by content alone: a file counts as restored when it holds neither of the texts
    // ChangeAll() writes. Two things follow. The February month with its "alt" is never listed,
    // even when it was put back, and an unrelated .vld file with other content would be listed
    // wrongly.
    QStringList Restored() const {
        QStringList names;
        for (const QString& name : QDir(dataFolder).entryList({"*.vld"}, QDir::Files, QDir::Name))
            // The change history only grows: it tells of the restored months.
            if (ReadRaw(name) != "geändert" && ReadRaw(name) != "neu" && name != "dvbackup.vld" &&
                name != "dvchange.vld" && ReadRaw(name) != "alt" && !name.startsWith("gv"))
                names << name;
        return names;
    }
    QString entry;
};

TEST_F(RestoreTest, ModesChooseTheirFiles) {
    struct Case {
        RestoreMode mode;
        QStringList restored;
        int count;
    };
    // AllFiles counts 6 but lists 5 names: it also puts back the unchanged February month, which
    // Restored() leaves out. ChangedAll passes that file over, hence 5 and 5.
    const Case cases[] = {
        {RestoreMode::CurrentMonth, {"de202403.vld", "dv202403.vld"}, 2},
        {RestoreMode::ChangedAppointments, {"de202403.vld", "dv202403.vld", "dvwtermin.vld"}, 3},
        {RestoreMode::ChangedAll,
         {"de202403.vld", "dv202403.vld", "dvconfig.vld", "dvma3.vld", "dvwtermin.vld"},
         5},
        {RestoreMode::AllFiles,
         {"de202403.vld", "dv202403.vld", "dvconfig.vld", "dvma3.vld", "dvwtermin.vld"},
         6},
    };
    int hour = 1;
    for (const Case& c : cases) {
        // Undoes the restore of the case before, so that the cases do not build on each other; the
        // clock moves on an hour as well, because the folder for replaced versions is named after
        // the time.
        ChangeAll();
        Clock::SetFixed(fixedNow.addSecs(3600 * hour++));
        const RestoreRun run = RestoreFiles(session(), FindRestoreSource(session(), entry), c.mode);
        EXPECT_TRUE(run.ran);
        EXPECT_EQ(run.restored, c.count) << int(c.mode);
        EXPECT_EQ(Restored(), c.restored) << int(c.mode);
        EXPECT_TRUE(run.failed.isEmpty());
        // A file made after the backup stays in place in all four modes: a restore overwrites, it
        // does not delete.
        EXPECT_EQ(ReadRaw("dv202404.vld"), "neu");
        EXPECT_EQ(run.resultText, QStringLiteral(" Es wurden %1 Dateien wiedergestellt!").arg(c.count));
    }
}

TEST_F(RestoreTest, CurrentVersionsAreKeptBeforeTheyAreOverwritten) {
    Clock::SetFixed(fixedNow.addSecs(3600));
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), entry), RestoreMode::CurrentMonth);
    // The two files of the current month, de202403.vld and dv202403.vld, are set aside before
    // being replaced.
    EXPECT_EQ(run.preCopies, 2);
    // One hour after 10:30 is 11:30:00, hence 113000 in both the folder and the file name. The dot
    // of the original name becomes an underscore, and .bak is added.
    QFile kept(base + "vor_wdhstell_113000/dv202403_vld_113000.bak");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("geändert"));
    EXPECT_EQ(ReadRaw("dv202403.vld"), "20240312Anna=U01150130Urlaub#");
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dv202403.vld")));
    // The other workstations reopen the folder at their next poll.
    EXPECT_TRUE(QFileInfo::exists(DataPath("dvchange.vld")));
}

TEST_F(RestoreTest, TargetWhosePreCopyFailsStaysUntouched) {
    Clock::SetFixed(fixedNow.addSecs(3600));
    // A folder in the place of the kept version makes that copy fail. The file must then not be
    // overwritten, since its present content would be lost; the other file of the month is still
    // restored, giving a count of 1.
    ASSERT_TRUE(QDir().mkpath(base + "vor_wdhstell_113000/dv202403_vld_113000.bak"));
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), entry), RestoreMode::CurrentMonth);
    EXPECT_EQ(run.restored, 1);
    EXPECT_EQ(run.failed, QStringList{"dv202403.vld"});
    EXPECT_EQ(ReadRaw("dv202403.vld"), "geändert");
    EXPECT_TRUE(run.resultText.contains("dv202403.vld"));
}

TEST_F(RestoreTest, LockedTargetIsSkipped) {
    Clock::SetFixed(fixedNow.addSecs(3600));
    WriteFile("~dv202403.vld", "", fixedNow);
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), entry), RestoreMode::CurrentMonth);
    EXPECT_EQ(run.failed, QStringList{"dv202403.vld"});
    EXPECT_EQ(ReadRaw("dv202403.vld"), "geändert");
    // The lock belongs to another writer: the restore reports the file as failed and must not
    // remove a lock it did not set.
    EXPECT_TRUE(QFileInfo::exists(DataPath("~dv202403.vld")));
}

TEST_F(RestoreTest, NothingChangedSinceTheBackupRestoresNothing) {
    Clock::SetFixed(fixedNow.addSecs(3600));
    (void)MakeBackup(session());
    (void)ListBackups(session());
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), session().backup.backupSummaries.value(0)),
                     RestoreMode::ChangedAll);
    EXPECT_EQ(run.restored, 0);
    EXPECT_EQ(run.resultText, QStringLiteral(" Es wurden 0 Dateien wiedergestellt!"));
    // The folder for replaced versions is created only when there is something to keep, so an
    // empty restore leaves none behind.
    EXPECT_EQ(QDir(base).entryList({"vor_wdhstell*"}, QDir::Dirs), QStringList{});
}

// A restore tells in the change history of the folder it writes into, the
// open one or another, what it took back and what it put back: every
// recurring entry of an employee whose lines it changed, deleted as it was
// and new as restored, and the items of each day of the month. Where that
// history is held by another writer, the files stay as they were and the
// user is told which history could not take the records.
TEST_F(RestoreTest, RestoredFilesAreRecordedInTheHistoryOfTheirFolder) {
    struct Case {
        const char* what;
        bool anotherFolderOpen;
        bool historyHeld;
    };
    const Case cases[] = {
        {"the open folder", false, false},
        {"another folder", true, false},
        {"another folder, its history held", true, true},
    };
    const char* backedUpEntries = "AB=W010101202431122024E08000900Teamrunde#";
    const char* backedUpMonth = "20240312AB=E08000900Termin#";
    const QString openFolder = tempRoot.path() + QStringLiteral("/offen/");
    int hour = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before may have left the other folder open and a history or its lock lying
        // about. These are reset first, so that the backup reads the data folder and the history
        // holds records of this round alone.
        session().dataFolder.path = dataFolder;
        BuildCatalogue(session());
        QFile::remove(DataPath("gv202403.vld"));
        QFile::remove(DataPath("~gv202403.vld"));
        WriteFile("dvconfig.vld", "dbversion=13081", fixedNow);
        WriteFile("dvwtermin.vld", backedUpEntries, fixedNow);
        WriteFile("dv202403.vld", backedUpMonth, fixedNow);
        Clock::SetFixed(fixedNow.addSecs(3600 * hour++));
        ASSERT_EQ(MakeBackup(session()).outcome, BackupOutcome::Done);
        ASSERT_TRUE(ListBackups(session()).empty());
        const QString newest = session().backup.backupSummaries.value(0);
        const QDateTime later = Clock::Now().addSecs(600);
        // Against the backup AB's recurring entry has moved, CD has a new one, and CD has an
        // appointment on the 13th. AB's appointment on the 12th stays the same and must therefore
        // give no record.
        WriteFile("dvwtermin.vld",
                  "AB=W010101202431122024E10001100Verschoben#\r\nCD=W010101202431122024E07000730Neu#", later);
        WriteFile("dv202403.vld", "20240312AB=E08000900Termin#\r\n20240313CD=E09001000Danach#", later);
        // A lock on the history, not on the files to be restored: they could be written, but their
        // records could not.
        if (c.historyHeld) WriteFile("~gv202403.vld", "", later);
        if (c.anotherFolderOpen) {
            ASSERT_TRUE(QDir().mkpath(openFolder));
            // QFile::copy does not overwrite an existing file, so the log from the previous round
            // has to go first.
            QFile::remove(openFolder + "dvbackup.vld");
            // With the log copied over, the backup can be found from the other folder, while the
            // record still names the data folder as its origin. That is what makes the target
            // foreign.
            ASSERT_TRUE(QFile::copy(DataPath("dvbackup.vld"), openFolder + "dvbackup.vld"));
            session().dataFolder.path = openFolder;
            BuildCatalogue(session());
        }
        Clock::SetFixed(later.addSecs(600));
        const RestoreSource source = FindRestoreSource(session(), newest);
        ASSERT_EQ(source.foreignTarget, c.anotherFolderOpen);
        const RestoreRun run = RestoreFiles(session(), source, RestoreMode::ChangedAppointments);
        // The records belong to the folder that is written into; the one that happens to be open
        // gets no history, even where it is a different one.
        EXPECT_FALSE(QFileInfo::exists(openFolder + "gv202403.vld"));
        if (c.historyHeld) {
            // Both files fail although neither is locked: a restore that cannot be recorded is not
            // carried out.
            EXPECT_EQ(run.failed, (QStringList{"dv202403.vld", "dvwtermin.vld"}));
            EXPECT_EQ(ReadRaw("dvwtermin.vld").left(12), "AB=W01010120");
            EXPECT_TRUE(ReadRaw("dvwtermin.vld").contains("Verschoben"));
            EXPECT_TRUE(ReadRaw("dv202403.vld").contains("Danach"));
            ASSERT_FALSE(run.refusals.empty());
            EXPECT_TRUE(RefusalText(run.refusals.front()).contains("gv202403.vld"))
                << RefusalText(run.refusals.front()).toStdString();
            EXPECT_FALSE(QFileInfo::exists(DataPath("gv202403.vld")));
            continue;
        }
        EXPECT_EQ(run.failed, QStringList());
        EXPECT_EQ(run.restored, 2);
        // code, time, user, password, source, employee, date, kind, times, description
        QStringList told;
        StringList history;
        ASSERT_EQ(LoadDataFile(session(), DataPath("gv202403.vld"), history), 1);
        for (const QString& record : history.Lines()) {
            const QStringList f = record.split(u'#');
            // Stops before the fields up to f[9] are read from a record that is too short.
            ASSERT_GE(f.size(), 10) << record.toStdString();
            EXPECT_EQ(f[4], QStringLiteral("WH"));
            told << QStringList{f[0], f[5], f[6], f[8], f[9]}.join(u' ');
        }
        // Sorted, so that the test does not depend on the order in which the records were written.
        told.sort();
        // The three 100000 lines are what the restore took away, with their content before it; the
        // 200000 line is the entry it brought back. AB's moved meeting gives one of each kind.
        EXPECT_EQ(
            told,
            (QStringList{"100000 AB wdk.Ter 10:00-11:00 Verschoben", "100000 CD 13.03.24 09:00-10:00 Danach",
                         "100000 CD wdk.Ter 07:00-07:30 Neu", "200000 AB wdk.Ter 08:00-09:00 Teamrunde"}));
    }
}

// Change files not yet folded would be laid over what a restore puts back:
// while one that touches the restored files lies in the folder, cloud mode
// or not, the restore is refused with its reason and changes nothing.
TEST_F(RestoreTest, ChangeFilesOverTheRestoredFilesRefuseItUntilTheyAreFolded) {
    // Mode and change file decide together. A file for 202402 does not hold up a restore of March,
    // and the one with 7 before the month lets CurrentMonth pass but stops AllFiles.
    struct Case {
        RestoreMode mode;
        const char* changeFile;
        bool refused;
    } cases[] = {
        {RestoreMode::CurrentMonth, "dx_0001_1202403_anna_PC-B_12__Anna.vld", true},
        {RestoreMode::CurrentMonth, "dx_0002_A202403_anna_PC-B_12Anna.vld", true},
        {RestoreMode::CurrentMonth, "dx_0003_1202402_anna_PC-B_12__Anna.vld", false},
        {RestoreMode::CurrentMonth, "dx_0004_7202403_anna_PC-B_aw1Anna.vld", false},
        {RestoreMode::ChangedAppointments, "dx_0005_6202403_anna_PC-B_wdk_01Anna.vld", true},
        {RestoreMode::ChangedAppointments, "dx_0006_9202403_anna_PC-B_pwMliste.vld", false},
        {RestoreMode::AllFiles, "dx_0007_7202403_anna_PC-B_aw1Anna.vld", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeFile);
        Clock::Advance(1000);  // each restore keeps the files it replaces in a folder of its own
        ChangeAll();
        WriteFile(c.changeFile, "x", fixedNow.addSecs(600));
        const RestoreRun run = RestoreFiles(session(), FindRestoreSource(session(), entry), c.mode);
        // Has to go before Restored() looks: its content "x" is neither marker, so it would be
        // listed as a restored file.
        QFile::remove(DataPath(c.changeFile));
        if (!c.refused) {
            EXPECT_GT(run.restored, 0) << run.resultText.toStdString();
            continue;
        }
        EXPECT_FALSE(run.ran);
        EXPECT_EQ(run.restored, 0);
        EXPECT_EQ(Restored(), QStringList());
        ASSERT_EQ(run.refusals.size(), 1u);
        const QString text = RefusalText(run.refusals.front());
        // The text is compared with the one built for this file name, so the user learns which
        // change file is in the way.
        EXPECT_EQ(text, RestoreWaitsForChangeFilesText({c.changeFile}));
        EXPECT_TRUE(text.contains("nicht wiederhergestellt werden")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.changeFile)) << text.toStdString();
    }
}

// In cloud mode only the synchronisation at the main site writes the shared
// files: a restore in one computer's copy would reach the others only in
// part, undone by a change folded later or undoing one saved meanwhile. It
// is refused in every mode, changing nothing, with the way on; that way (the
// folder out of cloud mode) restores.
TEST_F(RestoreTest, CloudModeRefusesEveryRestoreWithTheWayThatRestores) {
    for (RestoreMode mode : {RestoreMode::CurrentMonth, RestoreMode::ChangedAppointments,
                             RestoreMode::ChangedAll, RestoreMode::AllFiles}) {
        SCOPED_TRACE(int(mode));
        Clock::Advance(1000);
        ChangeAll();
        // Written after ChangeAll(), which would overwrite it. This setting in the data folder's
        // own configuration is what puts the folder into cloud mode.
        WriteFile("dvconfig.vld", "cachemodus=an", fixedNow.addSecs(600));
        const RestoreRun run = RestoreFiles(session(), FindRestoreSource(session(), entry), mode);
        EXPECT_FALSE(run.ran);
        EXPECT_EQ(run.restored, 0);
        // dvconfig.vld is listed because the test itself gave it a content other than the markers,
        // not because it was restored; the other files still hold "geändert" or "neu".
        EXPECT_EQ(Restored(), QStringList{"dvconfig.vld"});
        ASSERT_EQ(run.refusals.size(), 1u);
        const QString text = RefusalText(run.refusals.front());
        EXPECT_EQ(text, RestoreInCloudModeText());
        EXPECT_TRUE(text.contains("Cloud-Modus im Fenster \"Optionen, Zeiträume, Terminarten\" aus"));
    }
    Clock::Advance(1000);
    // Also replaces the configuration and with it the cloud setting, so the same restore is now
    // allowed and brings back the three appointment files.
    ChangeAll();
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), entry), RestoreMode::ChangedAppointments);
    EXPECT_EQ(run.restored, 3);
    EXPECT_EQ(Restored(), (QStringList{"de202403.vld", "dv202403.vld", "dvwtermin.vld"}));
}

TEST_F(RestoreTest, BackupOfAnotherFolderIsForeign) {
    EXPECT_FALSE(FindRestoreSource(session(), entry).foreignTarget);
    // The same folder by another path is still the open one.
    QFile::link(tempRoot.path() + "/daten", tempRoot.path() + "/verweis");
    StringList log;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dvbackup.vld"), log), 1);
    // Changes the recorded origin of slot 1 in the log on disk. No new listing follows, so
    // FindRestoreSource has to read the log itself when it is called.
    log.SetValue("1c", tempRoot.path() + "/verweis");
    ASSERT_EQ(SaveListToFile(DataPath("dvbackup.vld"), log), 1);
    EXPECT_FALSE(FindRestoreSource(session(), entry).foreignTarget);
    // This folder is never created. It serves both checks: a target that differs from the open
    // folder, and one that no longer exists.
    log.SetValue("1c", tempRoot.path() + "/anderer");
    ASSERT_EQ(SaveListToFile(DataPath("dvbackup.vld"), log), 1);
    const RestoreSource foreign = FindRestoreSource(session(), entry);
    EXPECT_TRUE(foreign.foreignTarget);
    // A target that is gone stops the restore with its message.
    const RestoreRun run = RestoreFiles(session(), foreign, RestoreMode::AllFiles);
    EXPECT_FALSE(run.ran);
    ASSERT_EQ(run.refusals.size(), 1u);
    EXPECT_EQ(RefusalText(run.refusals[0]),
              QStringLiteral("Zielordner nicht gefunden !\n\nWiederherstellen wird abgebrochen"));
    // The reason is handed back in the run; showing it is left to the caller.
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace

namespace {

TEST_F(RestoreTest, AnotherWorkstationReloadsRestoredPasswords) {
    RecordingStaffPoll staff;
    session().pollCalls.staffSteps.Connect(staff);
    QStringList& steps = staff.steps;
    session().dataFolder.employeeFilePath = DataPath("dvma3.vld");
    WriteFile("dvmapass.vld", "Anna=mivo", fixedNow.addDays(-1));
    Clock::SetFixed(fixedNow.addSecs(60));
    (void)MakeBackup(session());
    (void)ListBackups(session());
    // A backup of its own is needed here, since the one made in SetUp is older than dvmapass.vld
    // and has no copy of it.
    const QString withPasswords = session().backup.backupSummaries.value(0);
    WriteFile("dvmapass.vld", "Anna=geändert", fixedNow.addSecs(120));
    WriteFile("dvchange.vld", "change", fixedNow.addSecs(120));
    Clock::SetFixed(fixedNow.addSecs(180));
    PollAsTheMainWindow();  // the marker as this workstation first sees it
    // Drops the steps of the first poll, so that the count at the end covers just what the restore
    // caused.
    steps.clear();

    Clock::SetFixed(fixedNow.addSecs(240));
    const RestoreRun run =
        RestoreFiles(session(), FindRestoreSource(session(), withPasswords), RestoreMode::ChangedAll);
    ASSERT_GE(run.restored, 1);
    EXPECT_EQ(ReadRaw("dvmapass.vld"), "Anna=mivo");
    Clock::SetFixed(fixedNow.addSecs(300));
    // The restore has to touch the marker dvchange.vld for this poll to notice anything; the
    // passwords must then be reloaded, and exactly once.
    PollAsTheMainWindow();
    EXPECT_EQ(steps.count("Passworte"), 1);
    // The recorder is local to this test, so the session must let go of it before it is destroyed.
    session().pollCalls = PollCalls{};
}

}  // namespace

namespace {

TEST_F(BackupTest, UnreadableLogStopsTheBackupBeforeAnyCopy) {
    QFile log(DataPath("dvbackup.vld"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // Not valid UTF-8: 0xC3 opens a two-byte character, and 0x28 cannot continue one. The log
    // therefore counts as damaged instead of empty.
    log.write("lasta=\xc3\x28");
    log.close();
    const BackupRun run = RunAt(0);
    EXPECT_EQ(run.outcome, BackupOutcome::LogNotWritten);
    ASSERT_FALSE(run.refusals.empty());
    EXPECT_EQ(RefusalText(run.refusals[0]), DamagedFileNotice("dvbackup.vld"));
    EXPECT_TRUE(messages.Shown().empty());
    // The log has to be readable before the first copy, otherwise files would land in a slot that
    // no record tells of. So not even the slot's folder is created, the damaged log keeps its
    // bytes for a rescue, and its lock is released.
    EXPECT_EQ(run.copied, 0);
    EXPECT_FALSE(QFileInfo::exists(Slot(1)));
    EXPECT_EQ(ReadRaw("dvbackup.vld"), QByteArray("lasta=\xc3\x28"));
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dvbackup.vld")));
}

}  // namespace

namespace {

TEST_F(BackupTest, ClosingStoresOnlyChangedSettings) {
    // Without the changed flag the call returns no refusal and writes nothing, so closing the
    // window does not touch the shared configuration.
    EXPECT_FALSE(StoreBackupSettings(session()));
    EXPECT_EQ(ReadRaw("dvconfig.vld"), QByteArray("dbversion=13081"));
    session().backup.settingsChanged = true;
    session().backup.automaticBackup = false;
    session().backup.folderCountItem = 1;
    session().backup.baseFolderText = tempRoot.path() + "/sicherung";
    session().backup.backupComputer = WorkstationIdentity();
    ASSERT_FALSE(StoreBackupSettings(session()));
    StringList config;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dvconfig.vld"), config), 1);
    // A setting that is not the backup's own must survive, so the configuration is read and
    // amended, not written anew.
    EXPECT_EQ(config.Value("dbversion"), "13081");
    EXPECT_EQ(config.Value("autobackup"), "aus");
    // The item's index in the selection is stored, not the number of folders it stands for.
    EXPECT_EQ(config.Value("autobackupordn"), "1");
    EXPECT_EQ(config.Value("autobkp_ordner"), tempRoot.path() + "/sicherung");
    EXPECT_EQ(config.Value("bkppc"), "PC-TEST / tester");
    // Cleared after a successful save, so closing again without a change writes nothing.
    EXPECT_FALSE(session().backup.settingsChanged);
}

}  // namespace
