#include "core/systemsettings.h"

#include "core/backup.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/hooks.h"
#include "core/publicholidays.h"
#include "core/mainstate.h"
#include "core/eventlogswitches.h"
#include "core/workstationstate.h"
#include "core/foldersettings.h"

namespace {
// Defaults of the fixed-width values: no external kinds, three inactive break
// windows (15 min 08:45-10:30, 60 min 12:00-14:00, 15 min 15:45-16:30), week
// plans on workdays only.
const char* const kNoExternalKinds = "000000000000";
const char* const kBreakWindows[3] = {"0001508451030030", "0006012001400120", "0001515451630030"};
const char* const kWeekPlanWorkdays = "000";
}  // namespace

int ViewHoursFrom = 800, ViewHoursTo = 1600;
int WorkHoursFrom = 800, WorkHoursTo = 1600;
double FullDayHours = 8.0;
QString ExternalTimeTypeFlags = QString::fromLatin1(kNoExternalKinds);
QString BreakWindow1 = QString::fromLatin1(kBreakWindows[0]);
QString BreakWindow2 = QString::fromLatin1(kBreakWindows[1]);
QString BreakWindow3 = QString::fromLatin1(kBreakWindows[2]);
QString WeekPlanFlags = QString::fromLatin1(kWeekPlanWorkdays);
QString BackupBaseFolder;

namespace {

// A value of fixed width; a longer one is cut to it.
QString FixedWidth(const SettingsReader& r, const char* key, const char* missing, int width) {
    return r.Text(QString::fromLatin1(key), QString::fromLatin1(missing)).left(width);
}

void ApplyDisplayAndWorkingTime(const SettingsReader& r) {
    const int from = r.Integer(QStringLiteral("zeitraum_von"), 7);
    const int to = r.Integer(QStringLiteral("zeitraum_bis"), 17);
    // A period that breaks the rule is ignored; the working time falls back to the old one.
    if (from >= 0 && from < 23 && to > 0 && to <= 24 && from < to) {
        ViewHoursFrom = from * 100;
        ViewHoursTo = to * 100;
    }
    WorkHoursFrom = r.Integer(QStringLiteral("arbzeit_von"), ViewHoursFrom);
    if (WorkHoursFrom < ViewHoursFrom || WorkHoursFrom > 1199) WorkHoursFrom = ViewHoursFrom;
    WorkHoursTo = r.Integer(QStringLiteral("arbzeit_bis"), ViewHoursTo);
    if (WorkHoursTo > ViewHoursTo || WorkHoursTo <= 1200) WorkHoursTo = ViewHoursTo;
    FullDayHours = r.Decimal(QStringLiteral("ganztags_std"), 8.0);
}

void ApplyOptions(const SettingsReader& r) {
    ZRaumState& z = ZRaum();
    z.Min5CBox = r.Switch(QStringLiteral("alle5min"), true);
    z.HIRUrlaubCBox = r.Switch(QStringLiteral("hir_urlaub"), false);
    z.ErwRechteCBox = r.Switch(QStringLiteral("erw_rechte"), false);
    z.UrlAdminCBox = r.Switch(QStringLiteral("urladmin"), false);
    z.KrankAdminCBox = r.Switch(QStringLiteral("krankadmin"), false);
    z.CacheModus = r.Switch(QStringLiteral("cachemodus"), false);
    z.CryptModus = r.Switch(QStringLiteral("cryptmodus"), false);
    Main().SchluesselImageVisible = z.CryptModus;
}

void ApplyTimeRecording(const SettingsReader& r) {
    ExternalTimeTypeFlags = FixedWidth(r, "extzeitbox", kNoExternalKinds, 12);
    // Vacation and sick leave never count as external working time.
    for (int i : {4, 5})
        if (i < ExternalTimeTypeFlags.size()) ExternalTimeTypeFlags[i] = u'0';
    BreakWindow1 = FixedWidth(r, "pausenzeit1", kBreakWindows[0], 16);
    BreakWindow2 = FixedWidth(r, "pausenzeit2", kBreakWindows[1], 16);
    BreakWindow3 = FixedWidth(r, "pausenzeit3", kBreakWindows[2], 16);
    WeekPlanFlags = FixedWidth(r, "wplan_ssf", kWeekPlanWorkdays, 3);
}

void ApplyBackup(const SettingsReader& r) {
    BackupState& b = Backup();
    b.BackupCBox = r.Switch(QStringLiteral("autobackup"), true);
    if (r.Has(QStringLiteral("autobkp_ordner"))) {
        b.BkpDialogEdit = r.Text(QStringLiteral("autobkp_ordner"));
        BackupBaseFolder = b.BkpDialogEdit + u'/';
    } else {
        BackupBaseFolder = DataFolder().path;
    }
    b.BkpIntervallCBox = r.Integer(QStringLiteral("autobackupvall"), 0);
    b.AnzBkpOrdnerCBox = r.Integer(QStringLiteral("autobackupordn"), 3);
    b.Nur1PCBkpCBox = r.Switch(QStringLiteral("bkp1pc"), false);
    b.Label22 = r.Text(QStringLiteral("bkppc"));
}

// A backup folder of this program is named "terminbkp" and one character.
void ShowBackupFolderHint() {
    QString folder = DataFolder().path;
    while (folder.endsWith(u'/')) folder.chop(1);
    const QString last = folder.mid(folder.lastIndexOf(u'/') + 1);
    MainState& s = Main();
    s.BkpHinweisLabelVisible = last.size() == 10 && last.startsWith(QLatin1String("terminbkp"));
    if (s.BkpHinweisLabelVisible)
        s.BkpHinweisLabel = QStringLiteral(" Ordner mit Datensicherung, keine Änderungen speichern !");
}

// The settings that the units above core keep, applied and reset by the
// steps their owners install, at their places in the fixed order.
struct AppliedSettings {
    Hook<void(const SettingsReader&)> ApplyContactCaptions{"InstallAppliedContactCaptions: apply"};
    Hook<void()> ResetContactCaptions{"InstallAppliedContactCaptions: reset"};
    Hook<void(const SettingsReader&)> ApplyMail{"InstallAppliedMailConnection: apply"};
    Hook<void()> ResetMail{"InstallAppliedMailConnection: reset"};
    Hook<void(const SettingsReader&)> ApplyPdfUpload{"InstallAppliedPdfUpload: apply"};
    Hook<void()> ResetPdfUpload{"InstallAppliedPdfUpload: reset"};
    Hook<void()> ResetWeb{"InstallResetWebSettings"};
};

AppliedSettings& Applied() {
    static AppliedSettings steps;
    return steps;
}

void Run(const Hook<void(const SettingsReader&)>& step, const SettingsReader& r) {
    if (step) step(r);
}

void Run(const Hook<void()>& step) {
    if (step) step();
}

}  // namespace

void ApplySystemSettings() {
    const SettingsReader r(ZRaum().ZRaumREdit);
    ApplyDisplayAndWorkingTime(r);
    ApplyOptions(r);

    MainState& s = Main();
    s.FirmaSText = r.Has(QStringLiteral("firma")) ? u' ' + r.Text(QStringLiteral("firma")) : QString();
    HolidayFlags = HolidayFlagsFromConfig(ZRaum().ZRaumREdit).left(kHolidayFlagCount);

    LoadAppointmentKinds(ZRaum().ZRaumREdit);
    s.UeFarbeColour = ZRaum().KindColour[4];
    s.UeJahrSBtnHint = KindName(4) + QStringLiteral(" anzeigen");

    ApplyTimeRecording(r);
    ApplyBackup(r);
    ShowBackupFolderHint();

    Run(Applied().ApplyContactCaptions, r);
    TermProto().CBoxTermProto = r.Switch(QStringLiteral("termproto"), false);
    TermProto().CBoxVersControl = r.Switch(QStringLiteral("verscontrol"), true);

    Run(Applied().ApplyMail, r);
    Run(Applied().ApplyPdfUpload, r);
    // The opening does not load the web settings; it only resets their controls.
    Run(Applied().ResetWeb);
    Main().WEBLabelVisible = false;
}

void InstallAppliedContactCaptions(std::function<void(const SettingsReader&)> apply, std::function<void()> reset) {
    Applied().ApplyContactCaptions = std::move(apply);
    Applied().ResetContactCaptions = std::move(reset);
}

void InstallAppliedMailConnection(std::function<void(const SettingsReader&)> apply, std::function<void()> reset) {
    Applied().ApplyMail = std::move(apply);
    Applied().ResetMail = std::move(reset);
}

void InstallAppliedPdfUpload(std::function<void(const SettingsReader&)> apply, std::function<void()> reset) {
    Applied().ApplyPdfUpload = std::move(apply);
    Applied().ResetPdfUpload = std::move(reset);
}

void InstallResetWebSettings(std::function<void()> reset) {
    Applied().ResetWeb = std::move(reset);
}

void ResetSystemSettingsState() {
    ViewHoursFrom = 800;
    ViewHoursTo = 1600;
    WorkHoursFrom = 800;
    WorkHoursTo = 1600;
    FullDayHours = 8.0;
    ExternalTimeTypeFlags = QString::fromLatin1(kNoExternalKinds);
    BreakWindow1 = QString::fromLatin1(kBreakWindows[0]);
    BreakWindow2 = QString::fromLatin1(kBreakWindows[1]);
    BreakWindow3 = QString::fromLatin1(kBreakWindows[2]);
    WeekPlanFlags = QString::fromLatin1(kWeekPlanWorkdays);
    BackupBaseFolder.clear();
    ResetBackupState();
    Run(Applied().ResetMail);
    Run(Applied().ResetPdfUpload);
    ResetTermProtoState();
    Run(Applied().ResetContactCaptions);
    Run(Applied().ResetWeb);
}
