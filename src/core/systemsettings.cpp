/*
 * Spreads the settings lines of the opened data folder over the session's state.
 * ApplySystemSettings makes one SettingsReader and passes it to the helpers, then to the slots of
 * the units above core. The order matters in places: the working time is checked against the
 * display period set just before it, and the vacation texts need the appointment kinds loaded.
 * Session state outlives a change of folder, so values are mostly set again even when their key is
 * missing.
 */
#include "core/systemsettings.h"

#include "core/backup.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/coresession.h"
#include "core/eventlogswitches.h"
#include "core/foldersettings.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/workstationstate.h"

namespace {

// A value of fixed width; a longer one is cut to it.
QString FixedWidth(const SettingsReader& r, const char* key, const QString& missing, int width) {
    // Only cuts, never pads: a shorter value comes back short, so no caller may count on width
    // characters.
    return r.Text(QString::fromLatin1(key), missing).left(width);
}

void ApplyDisplayAndWorkingTime(SystemSettingsState& s, const SettingsReader& r) {
    // Missing keys give 7 and 17, thus 700 and 1700, not the 800 and 1600 the structure starts
    // with. A pair such as 18 and 9 fails the test below and leaves both view hours as they were.
    const int from = r.Integer(QStringLiteral("zeitraum_von"), 7);
    const int to = r.Integer(QStringLiteral("zeitraum_bis"), 17);
    // A period that breaks the rule is ignored; the working time falls back to the old one.
    if (from >= 0 && from < 23 && to > 0 && to <= 24 && from < to) {
        s.viewHoursFrom = from * 100;
        s.viewHoursTo = to * 100;
    }
    s.workHoursFrom = r.Integer(QStringLiteral("arbzeit_von"), s.viewHoursFrom);
    // The start has to lie inside the display period and before noon. With a display from 700,
    // both 630 and 1200 become 700. The value fallen back to is not tested against noon itself.
    if (s.workHoursFrom < s.viewHoursFrom || s.workHoursFrom > 1199) s.workHoursFrom = s.viewHoursFrom;
    s.workHoursTo = r.Integer(QStringLiteral("arbzeit_bis"), s.viewHoursTo);
    // The counterpart for the end, which has to lie after 1200: with a display until 1700, both
    // 1730 and 1200 become 1700.
    if (s.workHoursTo > s.viewHoursTo || s.workHoursTo <= 1200) s.workHoursTo = s.viewHoursTo;
    s.fullDayHours = r.Decimal(QStringLiteral("ganztags_std"), 8.0);
}

void ApplyOptions(CoreSession& session, const SettingsReader& r) {
    FolderSettings& z = session.folderSettings;
    // Of the switches read here, only this one is on when its key is missing.
    z.fiveMinuteGrid = r.Switch(QStringLiteral("alle5min"), true);
    z.vacationInYearOverview = r.Switch(QStringLiteral("hir_urlaub"), false);
    z.employeeReadOnlyInForce = r.Switch(QStringLiteral("erw_rechte"), false);
    z.vacationByAdministratorOnly = r.Switch(QStringLiteral("urladmin"), false);
    z.sickLeaveByAdministratorOnly = r.Switch(QStringLiteral("krankadmin"), false);
    z.cloudMode = r.Switch(QStringLiteral("cachemodus"), false);
    z.encipherAppointmentFiles = r.Switch(QStringLiteral("cryptmodus"), false);
    session.main.status.encipheredMarkVisible = z.encipherAppointmentFiles;
}

void ApplyTimeRecording(SystemSettingsState& s, const SettingsReader& r) {
    // Defaults come from a fresh state, not from s, which may still hold the values of a folder
    // opened before.
    const SystemSettingsState defaults;
    // A value of twelve ones ends as "111100111111". The size test in the loop is needed because a
    // short value may not reach positions 4 and 5.
    s.externalTimeTypeFlags = FixedWidth(r, "extzeitbox", defaults.externalTimeTypeFlags, 12);
    // Vacation and sick leave never count as external working time.
    for (int i : {4, 5})
        if (i < s.externalTimeTypeFlags.size()) s.externalTimeTypeFlags[i] = u'0';
    s.breakWindow1 = FixedWidth(r, "pausenzeit1", defaults.breakWindow1, 16);
    s.breakWindow2 = FixedWidth(r, "pausenzeit2", defaults.breakWindow2, 16);
    s.breakWindow3 = FixedWidth(r, "pausenzeit3", defaults.breakWindow3, 16);
    s.weekPlanFlags = FixedWidth(r, "wplan_ssf", defaults.weekPlanFlags, 3);
}

void ApplyBackup(CoreSession& session, const SettingsReader& r) {
    BackupState& b = session.backup;
    b.automaticBackup = r.Switch(QStringLiteral("autobackup"), true);
    if (r.Has(QStringLiteral("autobkp_ordner"))) {
        b.baseFolderText = r.Text(QStringLiteral("autobkp_ordner"));
        // The folder is stored without the closing slash, which is added here because
        // backupBaseFolder has to end with one. The data folder's path below is taken as it
        // stands.
        session.systemSettings.backupBaseFolder = b.baseFolderText + u'/';
    } else {
        session.systemSettings.backupBaseFolder = session.dataFolder.path;
    }
    b.intervalItem = r.Integer(QStringLiteral("autobackupvall"), 0);
    b.folderCountItem = r.Integer(QStringLiteral("autobackupordn"), 3);
    b.oneComputerOnly = r.Switch(QStringLiteral("bkp1pc"), false);
    b.backupComputer = r.Text(QStringLiteral("bkppc"));
}

// A backup folder of this program is named "terminbkp" and one character.
void ShowBackupFolderHint(CoreSession& session) {
    // Closing slashes go first, on a copy; otherwise the part after the last slash would be empty.
    QString folder = session.dataFolder.path;
    while (folder.endsWith(u'/')) folder.chop(1);
    const QString last = folder.mid(folder.lastIndexOf(u'/') + 1);
    MainState& s = session.main;
    // The prefix has nine characters, so size 10 leaves exactly one more: "terminbkp3" matches,
    // "terminbkp" and "terminbkp12" do not.
    s.status.backupFolderNoticeVisible = last.size() == 10 && last.startsWith(QLatin1String("terminbkp"));
    if (s.status.backupFolderNoticeVisible)
        s.status.backupFolderNotice =
            QStringLiteral(" Ordner mit Datensicherung, keine Änderungen speichern !");
}

}  // namespace

void ApplySystemSettings(CoreSession& session) {
    const SettingsReader r(session.folderSettings.settingsLines);
    ApplyDisplayAndWorkingTime(session.systemSettings, r);
    ApplyOptions(session, r);

    MainState& s = session.main;
    // The leading blank is added only when the key exists, so a folder without it gets an empty
    // caption.
    s.status.companyCaption =
        r.Has(QStringLiteral("firma")) ? u' ' + r.Text(QStringLiteral("firma")) : QString();
    session.publicHolidays.regionalFlags =
        HolidayFlagsFromConfig(session.folderSettings.settingsLines).left(kHolidayFlagCount);

    // Has to run before the next two lines, which read colour and name of kind 4, vacation, from
    // what it loads.
    LoadAppointmentKinds(session.folderSettings, session.folderSettings.settingsLines);
    s.status.vacationColourSample = session.folderSettings.KindColour[4];
    s.status.vacationYearButtonHint = session.folderSettings.KindNames[4] + QStringLiteral(" anzeigen");

    ApplyTimeRecording(session.systemSettings, r);
    ApplyBackup(session, r);
    ShowBackupFolderHint(session);

    session.appliedSettings.contactCaptions->Apply(r);
    session.eventLogSwitches.CBoxTermProto = r.Switch(QStringLiteral("termproto"), false);
    session.eventLogSwitches.CBoxVersControl = r.Switch(QStringLiteral("verscontrol"), true);

    session.appliedSettings.mail->Apply(r);
    session.appliedSettings.pdfUpload->Apply(r);
    session.appliedSettings.web->Apply(r);
    // Cleared at each opening, so that a mark set for the previous folder does not stay visible.
    s.status.webPublishMarkVisible = false;
}
