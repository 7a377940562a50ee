/*
 * Opens a data folder in a fixed order and stops at the first thing that rules it out.
 * OpenDataFolder builds the file names, loads the settings lines and checks the data version
 * before it applies anything; the side lists, the first-run steps and the program version check
 * follow. Results go into the session, messages and the one question through UserTalk. Nothing is
 * rolled back on a return of 0, so the session then keeps what was loaded up to that point.
 */
#include "core/opening.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <array>

#include "core/about.h"
#include "core/backup.h"
#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/datafolderchoice.h"
#include "core/eventlogswitches.h"
#include "core/extrafreedays.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/presence.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "platform/registry.h"

namespace {

// A folder without a data version is one of the oldest generation.
constexpr int kMissingDataVersion = 20101;
const QString kVersionKey = QStringLiteral("version_akt");

// Files the opening reads itself, through the store like every later reader
// of them, so the settings are decoded by one rule; a missing file gives an
// empty list, a failed read stops the opening (the store told the user).
bool LoadSideList(CoreSession& session, const QString& path, StringList& list, const UserTalk& talk) {
    // A Refusal tests true when something went wrong, so this branch is the failure path.
    if (Refusal r = LoadData(session, path, list)) {
        talk.tell(r);
        return false;
    }
    return true;
}

// The same text serves as the question and then as the refusal. The program end is requested
// whatever the user answers.
void RefuseFolder(CoreSession& session, const UserTalk& talk) {
    const QString text = IncompatibleFolderText(session.dataFolder.path);
    // The clipboard needs a QGuiApplication; under a plain QCoreApplication the cast gives null
    // and the copy is skipped, though the question is still asked.
    if (talk.confirm(text) && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(ConversionDownloadAddress());
    talk.tell(Refusal::Stated(text));
    RequestProgramEnd(session);
}

void TellAll(const UserTalk& talk, const std::vector<Refusal>& refusals) {
    for (const Refusal& r : refusals) talk.tell(r);
}

// The sync mark is hidden here and not in SetStatusLetters, so other callers of that function
// leave the mark as it is.
void ShowStatusLetters(CoreSession& session) {
    session.main.status.syncMarkVisible = false;
    SetStatusLetters(session);
}

// Refusals met here are told but do not stop the later steps, and the folder still counts as open.
void FirstOpeningOfRun(CoreSession& session, const UserTalk& talk) {
    session.main.mainTimerRunning = true;
    if (const WorkstationRead read = LoadWorkstationSettings(session); read.refusal) talk.tell(read.refusal);
    // Must follow the loading of the workstation settings: sign-in takes the employee and the
    // presence lamp switch from session.workstation.
    TellAll(talk, SignInWorkstation(session));
    session.openingSteps->LoadAppointmentHints();
    if (!CreateDataFile(session.catalogue.BackupLogFilePath, StringList{}))
        talk.tell(Refusal::Stated(QStringLiteral("Datei für Backupzeit kann nicht angelegt werden")));
    session.openingSteps->BuildPlannerBitmaps();
}

// Every dot-separated part of the first 10 characters as two characters.
QStringList NormalisedParts(const QString& version) {
    // "05.11.2023" gives "05", "11", "23", and "5.1.23" gives "05", "01", "23". An empty text
    // still yields one part, "0".
    QStringList parts;
    for (const QString& p : version.left(10).split(u'.'))
        parts << (p.size() >= 2 ? p.right(2) : QStringLiteral("0") + p);
    return parts;
}

QString NormalisedVersion(const QString& version) {
    return NormalisedParts(version).join(QString());
}

// Records this program's version unless one at least as new was recorded
// meanwhile. Written under the settings lock, without a change marker.
bool RecordProgramVersion(CoreSession& session, const UserTalk& talk) {
    // Without a settings file the version goes only into the lines in memory, and no lock is
    // taken.
    if (!QFileInfo::exists(session.catalogue.ConfigFilePath)) {
        SetSettingLine(session.folderSettings.settingsLines, kVersionKey, session.about.programVersion);
        return true;
    }
    // Held across reload, comparison and store, so that no other holder of this lock can record a
    // version in between.
    HeldLock lock(session, session.catalogue.ConfigLockName);
    // Common exit for each case that ends before the store: it tells the refusal if there is one,
    // releases the lock and returns false.
    const auto refused = [&](const Refusal& refusal) {
        if (refusal) talk.tell(refusal);
        if (Refusal released = lock.Release()) talk.tell(released);
        return false;
    };
    if (!lock.Held()) return refused(lock.Refused());
    // The lines in memory may be older than the file; comparing against them could replace a newer
    // version with this one.
    if (Refusal r = ReloadSettings(session)) return refused(r);
    const SettingsReader r(session.folderSettings.settingsLines);
    // An equal or newer record ends quietly: the empty refusal tells nothing, and false keeps the
    // caller from logging a new version.
    if (r.Has(kVersionKey) && CompareVersionTexts(session.about.programVersion, r.Text(kVersionKey)) <= 0)
        return refused({});
    const MarkedSave saved = StoreSettings(session, {{kVersionKey, session.about.programVersion}}, false);
    if (saved.refusal) talk.tell(saved.refusal);
    if (Refusal released = lock.Release()) talk.tell(released);
    // A failed release is told, but a version that was stored still counts as recorded.
    return saved.saved;
}

// A missing record is written without a log line, an older program is warned, a newer one is
// recorded, and an equal one changes nothing. The warning does not stop the opening.
void ControlProgramVersion(CoreSession& session, const UserTalk& talk) {
    if (!session.eventLogSwitches.CBoxVersControl || session.about.programVersion.isEmpty()) return;
    const SettingsReader r(session.folderSettings.settingsLines);
    if (!r.Has(kVersionKey)) {
        RecordProgramVersion(session, talk);
        return;
    }
    const QString stored = r.Text(kVersionKey);
    // Program "03.02.24" against stored "28.11.23" gives 1, because year 24 is compared before
    // month and day.
    const int order = CompareVersionTexts(session.about.programVersion, stored);
    const bool logging = session.eventLogSwitches.CBoxTermProto;
    if (order < 0) {
        talk.tell(Refusal::Stated(QStringLiteral(
            "  Diese Programmversion ist nicht mehr aktuell !\n\n  Wenden Sie sich an den Administrator.")));
        if (logging)
            WriteEventLogLine(session, QStringLiteral("vorh.Version= %1, akt.= %2")
                                           .arg(NormalisedVersion(session.about.programVersion),
                                                NormalisedVersion(stored)));
    } else if (order > 0 && RecordProgramVersion(session, talk) && logging) {
        // Recording comes before the logging test in the condition, so it happens with the log
        // switched off too; this line is written only if the store succeeded.
        WriteEventLogLine(session,
                          QStringLiteral("neue Version %1 eingetragen").arg(session.about.programVersion));
    }
}

// The main window shows what the opening set, whichever way it ends.
struct StatusNotifier {
    CoreSession& session;
    // Running in the destructor covers each return of OpenDataFolder, the refusals included.
    ~StatusNotifier() { ShowMainStatus(session); }
};

}  // namespace

void SetStatusLetters(CoreSession& session) {
    // Each position belongs to one switch, and a capital means on: backup and version control on
    // with the log off gives "BpVL". The final L stays in both modes; only the hint names the
    // mode.
    QString letters = QStringLiteral("bpvL");
    QString backup = QStringLiteral("aus"), log = QStringLiteral("aus"), version = QStringLiteral("aus");
    if (session.backup.automaticBackup) {
        letters[0] = u'B';
        backup = QStringLiteral("an");
    }
    if (session.eventLogSwitches.CBoxTermProto) {
        letters[1] = u'P';
        log = QStringLiteral("an");
    }
    if (session.eventLogSwitches.CBoxVersControl) {
        letters[2] = u'V';
        version = QStringLiteral("an");
    }
    MainState& s = session.main;
    s.status.safetyStatusLetters = letters;
    const QString mode =
        session.folderSettings.cloudMode ? QStringLiteral("Cloud-Modus") : QStringLiteral("Lock-Modus");
    s.status.safetyStatusHint =
        QStringLiteral(" Backup/%1  Ereignis-Protokoll/%2  Versionskontrolle/%3  %4/an ")
            .arg(backup, log, version, mode);
}

int OpenDataFolder(CoreSession& session, const UserTalk& talk) {
    const StatusNotifier notify{session};
    BuildCatalogue(session);

    const QString& configPath = session.catalogue.ConfigFilePath;
    if (QFileInfo::exists(configPath)) {
        // Read into a local list first, so a failed read leaves the session's previous settings
        // lines in place.
        StringList settingsLines;
        if (!LoadSideList(session, configPath, settingsLines, talk)) return 0;
        session.folderSettings.settingsLines = settingsLines;
    } else {
        // Drops lines left from an earlier folder. The version check then falls back to 20101,
        // which is not 13081, so a folder without a settings file is refused.
        session.folderSettings.settingsLines.Clear();
    }

    // A folder of another data version is not touched: the program ends.
    if (SettingsReader(session.folderSettings.settingsLines)
            .Integer(QStringLiteral("dbversion"), kMissingDataVersion) != kDataVersion) {
        RefuseFolder(session, talk);
        return 0;
    }

    ApplySystemSettings(session);
    // The first failed read ends the chain, so the second list is not tried.
    if (!LoadSideList(session, session.catalogue.SchoolHolidayFilePath, session.schoolHolidays.periods,
                      talk) ||
        !LoadSideList(session, session.catalogue.ExtraFreeDaysFilePath, session.extraFreeDays.ExtraFreeDays,
                      talk))
        return 0;
    ShowStatusLetters(session);
    if (!LoadSideList(session, session.catalogue.TargetFilePath, session.targetHours.TargetList, talk))
        return 0;
    // Placed after the side lists, so a folder whose lists cannot be read does not get as far as
    // signing in.
    if (!session.main.firstShowDone) FirstOpeningOfRun(session, talk);
    ControlProgramVersion(session, talk);
    return 1;
}

int CompareVersionTexts(const QString& a, const QString& b) {
    // Day, month, year as the first three parts; year first in the comparison.
    auto key = [](const QString& version) {
        const QStringList p = NormalisedParts(version);
        // A missing part counts as 0, so "05.11" gets the key {0, 11, 5}.
        auto number = [&p](int i) { return i < p.size() ? CAtoi(p[i]) : 0; };
        return std::array<int, 3>{number(2), number(1), number(0)};
    };
    // Arrays compare element by element from the front, so the month matters only when the years
    // are equal, and the day only when both are.
    const auto ka = key(a), kb = key(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

QString ConversionDownloadAddress() {
    return QStringLiteral("https://www.example.org/velorin/konverter");
}

// Takes the address from the same function as the clipboard copy, so the shown and the copied link
// agree.
QString IncompatibleFolderText(const QString& folder) {
    return QStringLiteral("VELORIN-Ordner :  ") + folder +
           QStringLiteral("\n\nDie Termindaten sind nicht kompatibel mit der neuen Programmversion.\n") +
           QStringLiteral("Eine Konvertierung der Termindaten ist erforderlich.\n\n") +
           QStringLiteral("Für die Konvertierung wird das Programm 'VELORIN-Konverter' benötigt.\n") +
           QStringLiteral("Downloadlink: ") + ConversionDownloadAddress() + QStringLiteral("\n\n") +
           QStringLiteral("Soll der Downloadlink in die Windows-Zwischenablage kopiert werden ?");
}

void RequestProgramEnd(CoreSession& session) {
    // Set before EndProgram, so code that runs during the ending already sees ProgramEndRequested
    // return true.
    session.programEnd.requested = true;
    session.programEnd.ending->EndProgram();
}

bool ProgramEndRequested(const CoreSession& session) {
    return session.programEnd.requested;
}
