#include "core/datafolderchoice.h"

#include <QDir>
#include <QFileInfo>

#include "core/about.h"
#include "core/backup.h"
#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/help.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "platform/version.h"

namespace {
const QString kDataFolderValue = QStringLiteral("directory");
}  // namespace

std::optional<QString> StoredDataFolder(const Registry& registry) {
    if (!registry.ValueExists(kDataFolderValue)) return std::nullopt;
    return registry.ReadString(kDataFolderValue);
}

namespace {

struct DefaultFile {
    const char* name;
    QStringList lines;
    const char* failure;
    bool throughStore;  // written with the file store's retries
};

// The content of a new data folder: one employee "1.MA" without a password,
// the department "keine" in white, and the data version this program reads.
QList<DefaultFile> DefaultFiles(CoreSession& session) {
    return {
        {"dvma3.vld", {"1.MA"}, "Mitarbeiter-Datei kann nicht angelegt werden", false},
        {"dvmapass.vld", {"1.MA=mivo"}, "Mitarbeiter-Passwortdatei kann nicht angelegt werden", true},
        {"dvadpass.vld", {"mivo"}, "Admin-Passwortdatei kann nicht angelegt werden", false},
        {"lockterm.vld", {}, "Lockdatei für Termine kann nicht angelegt werden", false},
        {"dvmawoch.vld", {}, "Mitarbeiter-Wochenplan-Datei kann nicht angelegt werden", false},
        {"dvmatelef.vld", {}, "Mitarbeiter-Telefon-Datei kann nicht angelegt werden", false},
        {"dvmaabt.vld", {"1.MA=keine"}, "Mitarbeiter-Abteilungs-Datei kann nicht angelegt werden", false},
        {"dvabt.vld", {"keine=clWhite"}, "Abteilungs-Datei kann nicht angelegt werden", false},
        {"dvchange.vld", {}, "Stand-Änderungen-Datei kann nicht angelegt werden", false},
        {"dvconfig.vld",
         {"zeitraum_von=6", "zeitraum_bis=18", QStringLiteral("dbversion=%1").arg(kDataVersion)},
         "Datei für Einstellungen kann nicht angelegt werden",
         true},
        {"dvanwe.vld", {}, "Anwesenheits-Datei kann nicht angelegt werden", false},
        {"dvvorgabe.vld",
         {"", "        Es gibt keine internen Vorgaben ", ""},
         "Datei für interne Vorgaben kann nicht angelegt werden",
         false},
        // The school holidays in memory go into a new folder; an existing file is kept.
        {"dvferien.vld", session.schoolHolidays.periods.Lines(),
         "Ferientermin-Datei kann nicht angelegt werden", false},
        {"dvwtermin.vld", {}, "Datei für Wiederkehrende Termine kann nicht angelegt werden", false},
        {"wlockterm.vld", {}, "Lockdatei für Wdk.Termine kann nicht angelegt werden", false},
        {"dvwebdb.vld", {}, "Datei für WEB-Datenstand kann nicht angelegt werden", false},
        {"zureride.vld", {}, "Datei für letzte Terminänderung kann nicht angelegt werden", false},
    };
}

bool CreateDefaultFile(const QString& folder, const DefaultFile& file, std::vector<Refusal>& told) {
    const QString path = folder + QString::fromLatin1(file.name);
    const StringList lines(file.lines);
    if (!file.throughStore) return CreateDataFile(path, lines) == 1;
    if (QFileInfo::exists(path)) return true;
    if (Refusal r = SaveList(path, lines)) {
        told.push_back(std::move(r));
        return false;
    }
    return true;
}

// At the first start no folder is open yet and the dialog only chooses: an
// empty folder may be set up at once, so that a new installation can begin.
bool NewFolderMayBeOffered(const CoreSession& session, const QString& folder) {
    return session.dataFolderDialog.newFolderMode != 1 &&
           !QFileInfo::exists(session.dataFolder.employeeFilePath) && QDir(folder).isEmpty();
}

// Opening another folder starts a fresh session (see StartFreshSession) before
// the folder is read; the previous folder's state goes with the old one. What
// is set here follows the opening because the opening itself sets or reads it:
// - the first opening of a run reads the workstation's settings, of which the
//   employee, the reminders, the presence lamp and the exchange start off for
//   the new folder, and sets the refresh interval that starts at every tick;
// - the backup folder shown defaults to the data folder;
// - the opening reads the settings file, but the next poll reloads every file;
// - the next show and the next opening run their once-per-run part again.
// Kept from the previous folder: the main window's state and layout, the shown
// date and view mode, the workstation's other settings, the cipher, the
// clipboard and the unlocked system pages (list in StartFreshSession).
void SettleOpenedFolder(CoreSession& session) {
    WorkstationSettings& s = session.workstation;
    s.workstationEmployee.clear();
    s.workstationEmployeeName.clear();
    s.remindersOn = false;
    s.showPresenceLamp = false;
    s.outlookExchange = false;
    session.main.status.reminderMarkVisible = false;
    session.workstation.autoRefreshTickInterval = 0;
    session.backup.baseFolderText = session.dataFolder.path;
    ForgetPolledFiles(session);
    session.poll.restoreDepartmentIndex = session.poll.restoreFilterIndex = kNothingToRestore;
    session.main.firstShowDone = false;
    ShowMainStatus(session);
}
}  // namespace

QString DataFolderPrompt(const CoreSession& session) {
    return session.dataFolderDialog.newFolderMode == 1
               ? QStringLiteral("Wählen Sie einen leeren Ordner aus")
               : QStringLiteral("Wählen Sie einen Ordner mit Termindateien aus (*.vld)");
}

QString InitialFolderText(const CoreSession& session) {
    return session.dataFolder.path == QLatin1String("/") ? QString() : session.dataFolder.path;
}

QString BuildNoticeText(CoreSession& session) {
    return QStringLiteral("Build %1 %2").arg(session.about.buildText, BuildVersion().left(10));
}

QStringList DefaultFileNames(CoreSession& session) {
    QStringList names;
    for (const DefaultFile& f : DefaultFiles(session)) names << QString::fromLatin1(f.name);
    return names;
}

bool SetUpDefaultFiles(CoreSession& session, const QString& folder, std::vector<Refusal>& told) {
    for (const DefaultFile& f : DefaultFiles(session)) {
        if (!CreateDefaultFile(folder, f, told)) {
            told.push_back(Refusal::Stated(QString::fromUtf8(f.failure)));
            return false;
        }
    }
    // Set-up goes on whether or not the help file came along; its note says why.
    const QString helpNote = HelpCopyText(CopyHelpFileIntoNewFolder(folder, session.dataFolder.path));
    if (!helpNote.isEmpty()) told.push_back(Refusal::Stated(helpNote));
    return true;
}

int CreateDefaultFiles(CoreSession& session, const QString& folder) {
    std::vector<Refusal> told;
    return SetUpDefaultFiles(session, folder, told) ? 1 : 0;
}

int TakeDataFolder(CoreSession& session, const QString& typedPath,
                   const std::function<void()>& startFreshSession, const UserTalk& talk) {
    const auto refuse = [&talk](const char* text) {
        talk.tell(Refusal::Stated(QString::fromUtf8(text)));
        return 0;
    };
    const auto setUp = [&](const QString& folder) {
        std::vector<Refusal> told;
        const bool done = SetUpDefaultFiles(session, folder, told);
        for (const Refusal& r : told) talk.tell(r);
        return done;
    };
    QString path = typedPath;
    if (path.isEmpty()) return refuse("Es wurde kein Ordner ausgewählt");
    if (CharacterCount(path) > kMaxFolderPathLength)
        return refuse("Ordner-Pfad ist zu lang, max. 140 Zeichen");
    if (path.endsWith(u'/')) path.chop(1);
    if (path.isEmpty() || !QFileInfo(path).isDir()) return refuse("Der Ordner wurde nicht gefunden !");
    const QString folder = path + u'/';
    if (session.dataFolderDialog.newFolderMode == 1 && !setUp(folder)) return 0;
    if (!QFileInfo::exists(folder + EmployeeFileBareName())) {
        if (!NewFolderMayBeOffered(session, folder))
            return refuse("Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!");
        if (!talk.confirm(QStringLiteral(
                "Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!\n\n"
                "Soll in diesem leeren Ordner eine neue Mitarbeiter-Liste angelegt werden ?")) ||
            !setUp(folder))
            return 0;
    }

    startFreshSession();
    session.dataFolder.employeeFilePath = folder + EmployeeFileBareName();
    if (!Registry(Registry::Key::Velorin).WriteString(kDataFolderValue, path))
        talk.tell(Refusal::Stated(QStringLiteral("Registrierung kann nicht gelesen werden [746]")));
    session.dataFolder.path = folder;
    session.main.status.caption = ApplicationTitle() + u' ' + session.dataFolder.path;

    // A folder that could not be read is not open: the dialog stays, and the
    // planner never runs on default settings against it. A refused folder
    // ends the program on its own.
    if (!OpenDataFolder(session, talk) && !ProgramEndRequested(session)) {
        session.dataFolder.employeeFilePath.clear();
        return 0;
    }
    SettleOpenedFolder(session);
    return 1;
}

bool CancelDataFolderDialog(CoreSession& session) {
    if (QFileInfo::exists(session.dataFolder.employeeFilePath)) return false;
    session.main.parked = true;
    ShowMainStatus(session);
    RequestProgramEnd(session);
    return true;
}
