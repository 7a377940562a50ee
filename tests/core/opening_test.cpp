/*
 * Opens data folders through OpenDataFolder and checks the return value, the messages, the session
 * state and the exact bytes left on disk. Tests write the folder first, since the opening reads
 * it, and compare afterwards with a snapshot or with expected bytes. Session and recorded messages
 * carry over from one opening to the next, so the loops that open one prepared folder after
 * another clear both at the start of each round. Setting firstShowDone to 1 makes the next opening
 * count as a later one of the same run. The order of version texts is also tested by itself,
 * without a folder.
 */
#include "core/opening.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/eventlogswitches.h"
#include "core/extrafreedays.h"
#include "core/foldersettings.h"
#include "core/forms/messageboxtalk.h"
#include "core/mainstate.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class OpeningTest : public VelorinTest {
  protected:
    // A data folder made by hand from the default contents.
    void MakeFolder(const QString& dbversionLine = "dbversion=13081") {
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        // Replaces the default settings by three known lines, so that tests can compare the whole
        // file byte for byte.
        WriteDataFile("dvconfig.vld", {"zeitraum_von=6", "zeitraum_bis=18", dbversionLine});
    }
};

}  // namespace

// 13080 is one below the 13081 that the other tests open with, so the data version alone causes
// the refusal.
TEST_F(OpeningTest, FolderOfAnotherDataVersionIsRefusedAndLeftUntouched) {
    MakeFolder("dbversion=13080");
    // Contents by file name, taken before the opening: the comparison at the end catches a changed
    // byte as well as a new or missing file.
    const auto before = FolderFiles(dataFolder);
    // Has to be set beforehand, because the question comes up inside the call.
    messages.Answer(1);  // copy the download address

    EXPECT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 0);

    const QString text = "VELORIN-Ordner :  " + dataFolder +
                         "\n\nDie Termindaten sind nicht kompatibel mit der neuen Programmversion.\n"
                         "Eine Konvertierung der Termindaten ist erforderlich.\n\n"
                         "Für die Konvertierung wird das Programm 'VELORIN-Konverter' benötigt.\n"
                         "Downloadlink: " +
                         ConversionDownloadAddress() +
                         "\n\nSoll der Downloadlink in die Windows-Zwischenablage kopiert werden ?";
    // Two boxes with the same text: first the question, then the refusal itself. ASSERT, because
    // the lines below index both entries.
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].text, text);
    EXPECT_EQ(messages.Shown()[0].kind, 10);
    EXPECT_EQ(messages.Shown()[1].text, text);
    EXPECT_EQ(messages.Shown()[1].kind, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ConversionDownloadAddress());
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(FolderFiles(dataFolder), before);  // no presence, no backup log, no version
    EXPECT_FALSE(session().main.mainTimerRunning);
}

TEST_F(OpeningTest, FolderWithoutSettingsIsRefusedToo) {
    ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
    QFile::remove(DataPath("dvconfig.vld"));
    const auto before = FolderFiles(dataFolder);
    // The clipboard outlives a single test. A known text shows that answering no leaves it alone.
    QGuiApplication::clipboard()->setText("vorher");
    // Asked and told through the caller's talk, not from the opening.
    QStringList asked, told;
    // The first function answers questions, here with no; the second takes refusals. Both hold
    // references to the lists above, which must outlive the talk.
    const UserTalk talk{[&asked](const QString& question) {
                            asked << question;
                            return false;
                        },
                        [&told](const Refusal& refusal) { told << RefusalText(refusal); }};

    EXPECT_EQ(OpenDataFolder(session(), talk), 0);

    EXPECT_EQ(asked, QStringList{IncompatibleFolderText(dataFolder)});
    EXPECT_EQ(told, QStringList{IncompatibleFolderText(dataFolder)});
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(FolderFiles(dataFolder), before);
}

TEST_F(OpeningTest, FirstOpeningOfTheRun) {
    MakeFolder();
    WriteDataFile("dvferien.vld", {"01.04.2024-12.04.2024   // Ostern"});
    WriteDataFile("dvzf2024.vld", {"2412=Heiligabend"});
    WriteDataFile("msz2024.vld", {"ANNA=3850"});
    // Set before the opening, which reads the workstation's settings only the first time in a run.
    Registry(Registry::Key::Velorin).WriteString("te_name", "1.MA");

    EXPECT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);

    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(session().catalogue.ConfigFilePath, DataPath("dvconfig.vld"));
    // The 6 of zeitraum_von arrives as 600.
    EXPECT_EQ(session().systemSettings.viewHoursFrom, 600);
    EXPECT_EQ(session().schoolHolidays.periods.Lines(), QStringList{"01.04.2024-12.04.2024   // Ostern"});
    EXPECT_EQ(session().extraFreeDays.ExtraFreeDays.Lines(), QStringList{"2412=Heiligabend"});
    EXPECT_EQ(session().targetHours.TargetList.Lines(), QStringList{"ANNA=3850"});
    // One letter for each switch, in the order of the hint below: a capital for on, a small one
    // for off. Here only the event log is off, hence the small p.
    EXPECT_EQ(session().main.status.safetyStatusLetters, "BpVL");
    EXPECT_EQ(session().main.status.safetyStatusHint,
              " Backup/an  Ereignis-Protokoll/aus  Versionskontrolle/an  Lock-Modus/an ");
    EXPECT_FALSE(session().main.status.syncMarkVisible);
    EXPECT_TRUE(session().main.mainTimerRunning);
    EXPECT_EQ(session().workstation.workstationEmployee, "1.MA");  // the workstation's settings are read
    // The backup log is made by the first opening, but holds no lines yet.
    EXPECT_EQ(ReadRaw("dvbackup.vld"), Utf8FileBytes({}));
    // The version in use is recorded, without a lock left and without a change marker.
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"zeitraum_von=6", "zeitraum_bis=18", "dbversion=13081",
                                                      "version_akt=12.03.24"}));
    // The lines held in the session must follow the file, which has just gained version_akt.
    EXPECT_EQ(session().folderSettings.settingsLines.Value("version_akt"), "12.03.24");
    EXPECT_EQ(ReadRaw("dvchange.vld"), Utf8FileBytes({}));
    // The lock is a file with ~ before the name. One left behind would keep later openings from
    // recording a version.
    EXPECT_FALSE(QFileInfo::exists(DataPath("~dvconfig.vld")));
}

TEST_F(OpeningTest, ReopeningSkipsTheOncePerRunPart) {
    MakeFolder();
    ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
    session().main.firstShowDone = 1;
    // Removed so that its absence at the end proves the second opening did not make it again.
    QFile::remove(DataPath("dvbackup.vld"));
    Registry(Registry::Key::Velorin).WriteString("te_name", "ANDERS");
    WriteDataFile("dvconfig.vld",
                  {"dbversion=13081", "version_akt=12.03.24", "cachemodus=an", "termproto=an"});

    EXPECT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);

    EXPECT_FALSE(QFileInfo::exists(DataPath("dvbackup.vld")));
    // Still empty from the first opening, which found no te_name; the ANDERS written since is not
    // picked up.
    EXPECT_EQ(session().workstation.workstationEmployee, QString());
    EXPECT_TRUE(session().folderSettings.cloudMode);  // the settings are applied again
    // termproto=an turns p into P. The L stays in cloud mode too, so only the hint tells the two
    // modes apart.
    EXPECT_EQ(session().main.status.safetyStatusLetters, "BPVL");
    EXPECT_EQ(session().main.status.safetyStatusHint,
              " Backup/an  Ereignis-Protokoll/an  Versionskontrolle/an  Cloud-Modus/an ");
}

// The running version is 12.03.24. An older stored one is overwritten, an equal date keeps its own
// spelling, and a newer one stays and brings the notice.
TEST_F(OpeningTest, VersionControl) {
    struct Case {
        const char* stored;
        bool notice;
        const char* after;
    };
    const Case cases[] = {
        {"12.03.24", false, "12.03.24"},
        {"12.3.24", false, "12.3.24"},    // the same date
        {"11.03.24", false, "12.03.24"},  // older: this one is recorded
        {"31.12.23", false, "12.03.24"},
        {"13.03.24", true, "13.03.24"},  // newer: this program is not current
        {"01.04.24", true, "01.04.24"},  // April is newer than March, whatever the text order
        {"01.01.25", true, "01.01.25"},
    };
    for (const Case& c : cases) {
        StartOver();
        messages.Clear();
        WriteDataFile("dvconfig.vld", {"dbversion=13081", QString("version_akt=") + c.stored});
        session().main.firstShowDone = 1;
        // Even a newer stored version only brings a notice; the folder opens all the same.
        ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1) << c.stored;
        EXPECT_EQ(messages.Texts().contains("  Diese Programmversion ist nicht mehr aktuell !\n\n  Wenden "
                                            "Sie sich an den Administrator."),
                  c.notice)
            << c.stored;
        EXPECT_EQ(ReadRaw("dvconfig.vld"),
                  Utf8FileBytes({"dbversion=13081", QString("version_akt=") + c.after}))
            << c.stored;
    }

    // Version control off: nothing is recorded.
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "verscontrol=aus"});
    // With the control on, the missing version_akt line would be added, as at a first opening.
    ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081", "verscontrol=aus"}));
    EXPECT_EQ(session().main.status.safetyStatusLetters, "BpvL");
}

// An empty lock file is enough: its presence counts. The opening still succeeds, and only the
// recording is given up with a message.
TEST_F(OpeningTest, VersionIsNotRecordedWhileTheSettingsAreLocked) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "version_akt=01.01.20"});
    WriteDataFile("~dvconfig.vld", {});
    session().main.firstShowDone = 1;
    ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
    EXPECT_EQ(
        messages.Texts(),
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081", "version_akt=01.01.20"}));
}

TEST(VersionTexts, ComparedByYearMonthAndDay) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Numbers decide, not text: 2.1.2025 is later than 31.12.24 although "2" sorts before "3". An
    // empty text is older than a date and equal to another empty one, and a fourth part is
    // ignored.
    const Case cases[] = {
        {"12.03.24", "12.03.24", 0},
        {"12.3.24", "12.03.24", 0},
        {"12.03.24", "11.03.24", 1},
        {"01.04.24", "12.03.24", 1},
        {"31.12.23", "01.01.24", -1},
        {"2.1.2025", "31.12.24", 1},
        {"12.03.24", "", 1},
        {"", "", 0},
        {"12.03.24.99", "12.03.24", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersionTexts(c.a, c.b), c.order) << c.a << " / " << c.b;
        // Swapping the sides must turn the sign, which also covers the opposite result for each
        // unequal pair.
        EXPECT_EQ(CompareVersionTexts(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

TEST_F(OpeningTest, UnreadableSettingsStopTheOpening) {
    // A folder under the file's name exists but cannot be read as a file, which forces the read
    // error.
    QDir().mkpath(DataPath("dvconfig.vld"));
    EXPECT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 0);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(messages.Texts()[0],
              "Zugriffsfehler\n\nDatei dvconfig.vld konnte nicht gelesen werden [Err15a]");
    // Unlike the refusal of an incompatible folder, a read error does not ask for the program to
    // end.
    EXPECT_FALSE(ProgramEndRequested(session()));
    EXPECT_FALSE(QFileInfo::exists(DataPath("dvbackup.vld")));
}

// Settings that only look like a container, or come in another encoding, or
// are not valid text: two starts (each recording the version) leave them as
// they were, the recorded version aside; an invalid text is refused unchanged.
TEST_F(OpeningTest, StartsNeverGarbleTheSettings) {
    const QStringList old{"dbversion=13081", "firma=Müller Bau", "version_akt=01.01.20"};
    const QStringList recorded{"dbversion=13081", "firma=Müller Bau", "version_akt=12.03.24"};
    // Moves the firma line to the end and appends the trailer there, so that the text closes with
    // it: dbversion, version_akt, then "firma=Müller Bau-CR37P-".
    auto ending = [&](const char* trailer) {
        QStringList lines = old;
        lines.move(1, 2);
        lines[2] += QLatin1String(trailer);
        return lines;
    };
    auto recordedEnding = [&](const char* trailer) {
        QStringList lines = ending(trailer);
        // Index 1, because ending() has moved version_akt up there.
        lines[1] = "version_akt=12.03.24";
        return lines;
    };
    // The UTF-16 cases are expected back as UTF-8 with the same lines. In the last case the single
    // byte FC is no valid UTF-8, so the text is refused.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList after;  // empty: refused, nothing written
    } cases[] = {
        {"trailer of the own number", Utf8FileBytes(ending("-CR37P-")), recordedEnding("-CR37P-")},
        {"trailer of the older number", Utf8FileBytes(ending("-CR23P-")), recordedEnding("-CR23P-")},
        {"trailer of an unknown number", Utf8FileBytes(ending("-CR99P-")), recordedEnding("-CR99P-")},
        {"UTF-16 LE", Utf16FileBytes(old, true), recorded},
        {"UTF-16 BE", Utf16FileBytes(old, false), recorded},
        {"Latin-1", "dbversion=13081\r\nfirma=M\xFCller Bau\r\nversion_akt=01.01.20\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        messages.Clear();
        MakeFolder();
        // Written raw, because the encoding and the invalid byte must reach the disk unchanged.
        QFile f(DataPath("dvconfig.vld"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        auto before = FolderFiles(dataFolder);
        // The flag is set after the first round, so the second start is a later opening. It meets
        // the version already recorded and must change nothing more.
        for (int start = 0; start < 2; ++start, session().main.firstShowDone = 1)
            EXPECT_EQ(OpenDataFolder(session(), MessageBoxTalk()), c.after.isEmpty() ? 0 : 1) << start;
        auto after = FolderFiles(dataFolder);
        if (c.after.isEmpty()) {
            // One notice for each of the two starts.
            EXPECT_EQ(messages.Texts(), QStringList(2, DamagedFileNotice("dvconfig.vld")));
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_TRUE(messages.Shown().empty());
        EXPECT_EQ(after["dvconfig.vld"], Utf8FileBytes(c.after));
        EXPECT_EQ(session().folderSettings.settingsLines.Lines(), c.after);
        // The settings were compared above, and the other two may be made by the opening itself.
        // Taken out of both snapshots, they leave the files that must not change.
        for (auto* files : {&before, &after})
            for (const char* made : {"dvconfig.vld", "dvbackup.vld", "dvanwe.vld"}) files->erase(made);
        EXPECT_EQ(after, before);
    }
}
