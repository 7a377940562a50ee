/*
 * Runs the choice of a data folder without its dialog, from the path handed in to the opened
 * folder. TakeDataFolder checks the path, creates the default files if the folder is to be set up,
 * starts a fresh session and opens the folder; it returns 1 when the folder was taken and 0 when
 * it was refused. Questions and refusals go through a UserTalk that the fixture records. The tests
 * then compare the folder's files, the stored registry value and the session. Setting up,
 * cancelling and the dialog's texts are also tested on their own.
 */
#include "core/datafolderchoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "core/about.h"
#include "core/backup.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/neighbourmonths.h"
#include "platform/registry.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/namedfilters.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"
#include "vacation/absenceyear.h"

namespace {

// Stands in for the dialog: it supplies the path, the answer to the question and the callback for
// a fresh session. Each test starts with no folder open and with an existing but empty newFolder.
class DataFolderDialogTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().dataFolder.path.clear();  // no folder open yet
        // Ends with a separator, so that file names can be appended directly and the value can be
        // compared with the session's path, which keeps it too.
        newFolder = tempRoot.path() + "/neu/";
        QDir().mkpath(newFolder);
    }
    // Opens the registry anew on each call and so reads what is stored at that moment, not a value
    // kept from before.
    QString Directory() const { return Registry(Registry::Key::Velorin).ReadString("directory"); }
    QString newFolder;
    // What the dialog's form hands in: the program's session starts afresh.
    std::function<void()> startFreshSession = [this] { StartFreshSession(session()); };
    // The dialog's part: its answer to the one question, what it was asked
    // and what it was given to tell, in order.
    bool answer = false;
    // Kept apart so that a test can tell a question from a refusal. Tests that call Take several
    // times clear them in between.
    QStringList asked, told;
    // The callbacks reach the fixture through this, so answer is read when the question is put and
    // a test may change it between two calls. It is false at first: a folder that needs consent is
    // refused unless the test says otherwise.
    UserTalk talk{[this](const QString& question) {
                      asked << question;
                      return answer;
                  },
                  [this](const Refusal& refusal) { told << RefusalText(refusal); }};
    int Take(const QString& path) { return TakeDataFolder(session(), path, startFreshSession, talk); }
};

// The exact first content of every default file.
const std::pair<const char*, QStringList> kDefaults[] = {
    {"dvma3.vld", {"1.MA"}},
    {"dvmapass.vld", {"1.MA=mivo"}},
    {"dvadpass.vld", {"mivo"}},
    {"lockterm.vld", {}},
    {"dvmawoch.vld", {}},
    {"dvmatelef.vld", {}},
    {"dvmaabt.vld", {"1.MA=keine"}},
    {"dvabt.vld", {"keine=clWhite"}},
    {"dvchange.vld", {}},
    {"dvconfig.vld", {"zeitraum_von=6", "zeitraum_bis=18", "dbversion=13081"}},
    {"dvanwe.vld", {}},
    {"dvvorgabe.vld", {"", "        Es gibt keine internen Vorgaben ", ""}},
    {"dvferien.vld", {"22.07.2024-30.08.2024   // Sommer"}},
    {"dvwtermin.vld", {}},
    {"wlockterm.vld", {}},
    {"dvwebdb.vld", {}},
    {"zureride.vld", {}},
};

}  // namespace

// Compares names and contents in one map, so a missing file, an extra one or a single differing
// byte fails the test.
TEST_F(DataFolderDialogTest, NewFolderGetsExactlyTheDefaultFiles) {
    // The line set here is the same that kDefaults expects in dvferien.vld.
    session().schoolHolidays.periods = StringList{"22.07.2024-30.08.2024   // Sommer"};
    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);

    std::map<QString, QByteArray> expected;
    for (const auto& [name, lines] : kDefaults) expected[QString::fromLatin1(name)] = Utf8FileBytes(lines);
    QFile builtIn(":/viraruvevo_help.rcc");  // no folder open: the program's own copy
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    expected["viraruvevo_help.rcc"] = builtIn.readAll();
    EXPECT_EQ(FolderFiles(newFolder), expected);
    // The help file is not among these names: 17 default files and the help file make the 18 files
    // in the folder.
    EXPECT_EQ(DefaultFileNames(session()).size(), 17);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DataFolderDialogTest, NewFolderModeSetsUpTakesAndOpensTheFolder) {
    // In this mode the folder is set up without consent: answer is still false, so a question
    // would have ended in a refusal.
    session().dataFolderDialog.newFolderMode = 1;
    ASSERT_EQ(Take(newFolder), 1);

    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Directory(), tempRoot.path() + "/neu");  // stored without the trailing separator
    // The session keeps the separator that the registry value lacks.
    EXPECT_EQ(session().dataFolder.path, newFolder);
    EXPECT_EQ(session().dataFolder.employeeFilePath, newFolder + "dvma3.vld");
    EXPECT_EQ(session().main.status.caption, "VELORIN " + newFolder);
    // Opened: the backup log is created and the version recorded.
    EXPECT_EQ(FolderFiles(newFolder).size(), 19u);  // with the backup log and the help file
    EXPECT_TRUE(QFileInfo::exists(newFolder + "dvbackup.vld"));
    EXPECT_EQ(session().folderSettings.settingsLines.Value("version_akt"), "12.03.24");
    EXPECT_FALSE(ProgramEndRequested(session()));
}

// Two files are there beforehand with contents that differ from the defaults, so any overwriting
// would show in their bytes.
TEST_F(DataFolderDialogTest, ExistingFilesAreNeverOverwritten) {
    const QStringList kept = {"ANNA", "BERT"};
    QFile f(newFolder + "dvma3.vld");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Utf8FileBytes(kept));
    // Closing writes the buffered bytes out before CreateDefaultFiles looks at the folder.
    f.close();
    QFile h(newFolder + "dvferien.vld");
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // Differs on purpose from the holiday line given to the session below, which would otherwise
    // go into a new file.
    h.write(Utf8FileBytes({"01.01.2024-05.01.2024   // eigene"}));
    h.close();
    session().schoolHolidays.periods = StringList{"22.07.2024-30.08.2024   // Sommer"};

    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);

    EXPECT_EQ(FolderFiles(newFolder)["dvma3.vld"], Utf8FileBytes(kept));
    EXPECT_EQ(FolderFiles(newFolder)["dvferien.vld"], Utf8FileBytes({"01.01.2024-05.01.2024   // eigene"}));
    // The two existing files count among the 17, so the set-up has filled in the other 15 and the
    // help file.
    EXPECT_EQ(FolderFiles(newFolder).size(), 18u);  // with the help file
}

// The link points into a folder that does not exist, so opening it for writing fails although
// newFolder itself is writable. The files are created in a fixed order, and the first failure ends
// it with a refusal naming the file.
TEST_F(DataFolderDialogTest, AFileThatCannotBeCreatedStopsTheSetUp) {
    // A dangling link in the file's place: the file cannot be created.
    ASSERT_TRUE(QFile::link(tempRoot.path() + "/nirgends/datei", newFolder + "dvmawoch.vld"));
    session().dataFolderDialog.newFolderMode = 1;

    EXPECT_EQ(Take(newFolder), 0);

    EXPECT_EQ(told, QStringList{"Mitarbeiter-Wochenplan-Datei kann nicht angelegt werden"});
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(QFileInfo::exists(newFolder + "lockterm.vld"));  // created before it stay
    // Comes after dvmawoch.vld in the order, so it must not have been tried any more. What was
    // made earlier is not taken back.
    EXPECT_FALSE(QFileInfo::exists(newFolder + "dvmatelef.vld"));
    // The folder is stored only after a complete set-up; a failed one leaves no value for the next
    // start.
    EXPECT_FALSE(Registry(Registry::Key::Velorin).ValueExists("directory"));
}

// Each refused path must give exactly one notice, no question, and leave the registry and the
// folder as they were.
TEST_F(DataFolderDialogTest, PathRules) {
    const QString nonEmpty = tempRoot.path() + "/voll/";
    QDir().mkpath(nonEmpty);
    // The temporary object creates an empty file and closes it at the end of the statement. The
    // folder is then no longer empty, so the offer to set it up does not apply.
    QFile(nonEmpty + "brief.txt").open(QIODevice::WriteOnly);
    // The slash and 139 letters make exactly 140 characters, the longest path accepted. With the
    // added y it has 141 and is refused for its length, before anyone looks whether the folder
    // exists.
    const QString longPath = "/" + QString(139, u'x');
    struct Case {
        QString path;
        const char* notice;
    };
    const Case cases[] = {
        {"", "Es wurde kein Ordner ausgewählt"},
        {longPath + "y", "Ordner-Pfad ist zu lang, max. 140 Zeichen"},
        {longPath, "Der Ordner wurde nicht gefunden !"},  // 140 characters are taken
        {"/", "Der Ordner wurde nicht gefunden !"},
        {tempRoot.path() + "/fehlt", "Der Ordner wurde nicht gefunden !"},
        {nonEmpty, "Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!"},
    };
    for (const Case& c : cases) {
        told.clear();
        EXPECT_EQ(Take(c.path), 0) << c.path.toStdString();
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.notice)}) << c.path.toStdString();
    }
    // Covers all cases together, as asked is not cleared in the loop.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(Registry(Registry::Key::Velorin).ValueExists("directory"));
    EXPECT_EQ(QDir(nonEmpty).entryList(QDir::Files), QStringList{"brief.txt"});
}

// Fills the session with values as a used folder would leave them, takes a folder that is already
// complete and expects the values back at their start, with no file changed.
TEST_F(DataFolderDialogTest, ChoosingAnExistingFolderCreatesNothingAndDropsThePreviousState) {
    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);
    QFile c(newFolder + "dvconfig.vld");
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // Already holds the version that the opening would record. Together with the backup log made
    // below, this leaves the opening nothing to write, so the files can be compared before and
    // after.
    c.write(Utf8FileBytes({"dbversion=13081", "version_akt=12.03.24"}));
    c.close();
    QFile(newFolder + "dvbackup.vld").open(QIODevice::WriteOnly);
    const auto before = FolderFiles(newFolder);
    session().main.firstShowDone = 1;
    session().view.currentPage = 3;
    session().workstation.workstationEmployee = "ANNA";
    session().workstation.remindersOn = session().workstation.showPresenceLamp = true;
    session().main.status.reminderMarkVisible = true;
    session().employeeLists.longNames = StringList{"ANNA=Anna Alt"};
    session().recurring.store.RecurringList = StringList{"ANNA=x"};
    session().poll.restoreFilterIndex = 2;
    session().appointments.dayStore.lastChangedEntry = "20240312ANNA";

    // Handed in without its trailing separator, which the taking adds again, as baseFolderText
    // shows further down.
    ASSERT_EQ(Take(newFolder.chopped(1)), 1);

    EXPECT_EQ(FolderFiles(newFolder), before);
    EXPECT_EQ(session().view.currentPage, 1);
    EXPECT_EQ(session().workstation.workstationEmployee, QString());
    EXPECT_FALSE(session().workstation.remindersOn || session().workstation.showPresenceLamp ||
                 session().main.status.reminderMarkVisible);
    EXPECT_TRUE(session().employeeLists.longNames.IsEmpty());
    EXPECT_TRUE(session().recurring.store.RecurringList.IsEmpty());
    EXPECT_EQ(session().poll.restoreFilterIndex, -5);
    EXPECT_EQ(session().appointments.dayStore.lastChangedEntry, QString());
    EXPECT_EQ(session().backup.baseFolderText, newFolder);
    EXPECT_EQ(session().main.firstShowDone, 0);  // the next show and opening run their once-per-run part
}

// The second folder starts from a fresh session: nothing the first one left
// in the parts of the folders is seen; the run's and the workstation's state
// stays, and so does the session the program holds.
TEST_F(DataFolderDialogTest, AnotherFolderLeavesNoStateOfTheFirst) {
    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);
    session().staff.contacts.ContactLines = StringList{"ANNA", "m_ANNA=0170"};
    session().staff.namedFilters.SharedFilterLines = StringList{"Team=ANNA"};
    session().appointments.dayStore.AppointmentHints = StringList{"ANNA=20240312"};
    session().appointments.dayStore.dayEntryKey = "20240312ANNA";
    session().planner.neighbourMonths.PreviousMonthList = StringList{"20240212ANNA=U#"};
    session().vacation.absenceYear.overviewLines = StringList{"20240312ANNA"};
    session().appointments.clipboard.AppointmentClipboardDescription = "Kunde";
    session().workstation.tickerOnAtStart = false;
    session().view.viewMode = ViewMode::Week;
    session().windowLayout.tickerHeight = 76;
    session().main.firstShowDone = 1;  // a running program

    ASSERT_EQ(Take(newFolder), 1);

    // From here on, what came from the first folder's files must be gone.
    EXPECT_TRUE(session().staff.contacts.ContactLines.IsEmpty());
    EXPECT_TRUE(session().staff.namedFilters.SharedFilterLines.IsEmpty());
    EXPECT_TRUE(session().appointments.dayStore.AppointmentHints.IsEmpty());
    EXPECT_EQ(session().appointments.dayStore.dayEntryKey, QString());
    EXPECT_TRUE(session().planner.neighbourMonths.PreviousMonthList.IsEmpty());
    EXPECT_TRUE(session().vacation.absenceYear.overviewLines.IsEmpty());

    // From here on, what must outlast the change. The line runs through the parts of the session,
    // not between them: viewMode stays while currentPage goes back to 1 in the test above, and
    // tickerOnAtStart stays while workstationEmployee is emptied.
    EXPECT_EQ(session().appointments.clipboard.AppointmentClipboardDescription, "Kunde");
    EXPECT_FALSE(session().workstation.tickerOnAtStart);
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
    EXPECT_EQ(session().windowLayout.tickerHeight, 76);
    EXPECT_EQ(session().dataFolder.path, newFolder);
}

TEST_F(DataFolderDialogTest, AFolderThatCannotBeReadStaysClosedAndUntouched) {
    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);
    ASSERT_TRUE(QFile::remove(newFolder + "dvconfig.vld"));
    // A directory in the place of the settings file exists under the right name but can't be read
    // as a file, so the path is accepted and the opening itself fails.
    ASSERT_TRUE(QDir().mkdir(newFolder + "dvconfig.vld"));
    const auto before = FolderFiles(newFolder);

    EXPECT_EQ(Take(newFolder), 0);

    EXPECT_EQ(FolderFiles(newFolder), before);
    EXPECT_FALSE(told.isEmpty());  // the opening's refusal, told by the dialog
    EXPECT_TRUE(messages.Shown().empty());
    // An empty employee file path is the sign that no folder is open.
    EXPECT_EQ(session().dataFolder.employeeFilePath, QString());
    EXPECT_FALSE(ProgramEndRequested(session()));
}

// Goes through the three outcomes for an empty folder: the user declines, the user agrees, and
// another folder is already open.
TEST_F(DataFolderDialogTest, EmptyFolderAtTheFirstStartMayBeSetUp) {
    const QString question =
        "Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!\n\n"
        "Soll in diesem leeren Ordner eine neue Mitarbeiter-Liste angelegt werden ?";
    answer = false;
    EXPECT_EQ(Take(newFolder), 0);
    EXPECT_EQ(asked, QStringList{question});
    // A declined question is the user's own decision, so no refusal is told on top of it.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(QDir(newFolder).isEmpty());

    asked.clear();
    answer = true;
    ASSERT_EQ(Take(newFolder), 1);
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(newFolder + "dvma3.vld"));
    EXPECT_EQ(session().dataFolder.path, newFolder);

    // With a folder open, choosing an empty one is refused as before.
    const QString other = tempRoot.path() + "/leer/";
    QDir().mkpath(other);
    asked.clear();
    // The answer is still true here, so the refusal can't come from a no: with a folder open the
    // question is not put at all.
    EXPECT_EQ(Take(other), 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(told, QStringList{"Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!"});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DataFolderDialogTest, CancelEndsTheProgramOnlyWithoutAnOpenFolder) {
    EXPECT_TRUE(CancelDataFolderDialog(session()));
    EXPECT_TRUE(session().main.parked);
    EXPECT_TRUE(ProgramEndRequested(session()));

    // Clears the end requested by the first cancel, which would otherwise make the second check
    // fail.
    StartOver();
    ASSERT_EQ(CreateDefaultFiles(session(), newFolder), 1);
    // Set directly instead of opening the folder, as this is enough for the cancel to count a
    // folder as open.
    session().dataFolder.employeeFilePath = newFolder + "dvma3.vld";
    EXPECT_FALSE(CancelDataFolderDialog(session()));
    EXPECT_FALSE(ProgramEndRequested(session()));
}

// The program's end belongs to the run: the session of another folder still reaches it.
TEST_F(DataFolderDialogTest, TheEndIsBroughtAboutFromTheSessionOfAnotherFolderToo) {
    CountingProgramEnd end;
    session().programEnd.ending.Connect(end);
    // The receiver was connected before this and is not connected again, so the count below shows
    // that the connection is carried into the fresh session.
    StartFreshSession(session());
    EXPECT_TRUE(CancelDataFolderDialog(session()));
    EXPECT_EQ(end.ends, 1);
    // The receiver is a local object, so it is disconnected before it goes out of scope and the
    // session lives on.
    session().programEnd.ending.Disconnect();
}

TEST_F(DataFolderDialogTest, PromptAndStartPath) {
    EXPECT_EQ(DataFolderPrompt(session()), "Wählen Sie einen Ordner mit Termindateien aus (*.vld)");
    session().dataFolderDialog.newFolderMode = 1;
    EXPECT_EQ(DataFolderPrompt(session()), "Wählen Sie einen leeren Ordner aus");
    EXPECT_EQ(InitialFolderText(session()), QString());
    // The root counts as no usable start folder and gives an empty text, just like an empty path.
    session().dataFolder.path = "/";
    EXPECT_EQ(InitialFolderText(session()), QString());
    session().dataFolder.path = newFolder;
    EXPECT_EQ(InitialFolderText(session()), newFolder);
    session().about.buildText = "VMF  240312 10:30:00 3";
    // Only the beginning is compared: the build text must follow the word Build and be set off by
    // a space from what comes after.
    EXPECT_TRUE(BuildNoticeText(session()).startsWith("Build VMF  240312 10:30:00 3 "));
}
