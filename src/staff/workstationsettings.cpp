/*
 * Carries out what the workstation pages of the settings window do, working on the session's
 * WorkstationSettings. PrepareSettingsWindow has to run at each showing, because the three layout
 * choices compare with the indexes it remembers to decide on a restart notice. The registry is
 * written at the close: SettingsMayClose tells whether the window may go, and
 * WriteWorkstationSettings stores the pairs that WorkstationValues builds. Functions that open
 * another window take it as a callback and return a refusal instead of showing a message
 * themselves.
 */
#include "staff/workstationsettings.h"

#include "core/backup.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/noticewindow.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "platform/registry.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

// ---- The settings window's workstation pages ------------------------------------

namespace {

const QString kRestartNotice =
    QStringLiteral("Um die Änderung anzuzeigen, ist ein Neustart des Programms erforderlich !");

QString OnOff(bool on) {
    return on ? QStringLiteral("an") : QStringLiteral("aus");
}

// A choice as stored: its item index, or the fallback when none is chosen.
QString ItemIndex(int index, const char* none) {
    // What is stored is the position in the list, not the item's text, so reordering a list
    // changes the meaning of values already stored.
    return index < 0 ? QString::fromLatin1(none) : QString::number(index);
}

const QString kChooseEmployeeFirst =
    QStringLiteral("\n\nBitte oben im Fenster 'Mitarbeiter(in) an diesem PC' auswählen !");

}  // namespace

Refusal WithoutSync(StaffLayer& session) {
    if (!SyncroImageShown(session)) return {};
    return Refusal::Stated(NoSyncNotice().text, ShownAs::Notice);
}

std::vector<Refusal> PrepareSettingsWindow(StaffLayer& session, double dotsPerInch) {
    WorkstationSettings& s = session.workstation;
    s.shownPage = 0;
    // Taken from the main window's layout, while the other two choices keep their present index as
    // the reference.
    s.layoutItem = static_cast<int>(session.main.layout);
    s.layoutItemAtShow = s.layoutItem;
    s.rowsPerPageItemAtShow = s.rowsPerPageItem;
    // Remembered before ChooseExtraWidth runs, so that call finds no change and merely fills the
    // centimetre caption.
    s.extraWidthItemAtShow = s.extraWidthItem;
    (void)ChooseExtraWidth(session, s.extraWidthItem, dotsPerInch);
    return CheckBackup(session, BackupCheck::StatusOnly).refusals;
}

QString ChooseLayout(StaffLayer& session, int index) {
    WorkstationSettings& s = session.workstation;
    s.layoutItem = index;
    if (index == s.layoutItemAtShow) return {};
    // The test is on the item's index, not its text: from index 20 on, the notice also asks for
    // fewer rows per page.
    if (s.rowsPerPageItem >= 20)
        return kRestartNotice +
               QStringLiteral(
                   "\n\nÄndern Sie die Anzahl der Mitarbeiter pro Seite auf einen Wert unter 20 !");
    return kRestartNotice;
}

QString ChooseRowsPerPage(StaffLayer& session, int index) {
    WorkstationSettings& s = session.workstation;
    s.rowsPerPageItem = index;
    return index != s.rowsPerPageItemAtShow ? kRestartNotice : QString();
}

QString ExtraWidthCentimetres(const QString& item, double dotsPerInch) {
    const double pixels = CAtoi(item);
    // 96 pixels at 96 dots per inch make 2.54, shown as " 2.5 cm ". Without a positive resolution
    // the caption shows 0.0 instead of dividing by zero.
    const double cm = dotsPerInch > 0 ? pixels / dotsPerInch * 2.54 : 0.0;
    return QString::asprintf(" %3.1f cm ", cm);
}

QString ChooseExtraWidth(StaffLayer& session, int index, double dotsPerInch) {
    WorkstationSettings& s = session.workstation;
    // The index is kept even when it lies outside the list, as with -1 for no choice; the caption
    // is then worked out from an empty text.
    s.extraWidthItem = index;
    const QString item =
        index >= 0 && index < s.extraWidthItems.size() ? s.extraWidthItems[index] : QString();
    s.extraWidthCentimetres = ExtraWidthCentimetres(item, dotsPerInch);
    return index != s.extraWidthItemAtShow ? kRestartNotice : QString();
}

int HelpTopicOfPage(int page) {
    constexpr int kTopics[] = {901, 902, 903, 904, 956, 957};
    // The topics are not consecutive (page 3 gives 904, page 4 gives 956), hence the table. The
    // bound 6 has to follow its length.
    return page >= 0 && page < 6 ? kTopics[page] : 0;
}

void SetNeighbourDays(StaffLayer& session, NeighbourDays which, bool on) {
    // Pairs the settings field that is stored at the close with the flag the views hold, so that
    // both change together.
    struct Target {
        bool WorkstationSettings::*box;
        int* flag;
    };
    // In the order of NeighbourDays.
    const Target targets[] = {
        {&WorkstationSettings::monthShowsPreviousMonthDays, &session.view.showPreviousMonthDays},
        {&WorkstationSettings::monthShowsNextMonthDays, &session.view.showNextMonthDays},
        {&WorkstationSettings::weekShowsPreviousMonthDays, &session.view.weekShowsPreviousMonth},
        {&WorkstationSettings::weekShowsNextMonthDays, &session.view.weekShowsNextMonth}};
    // The enum value is the index, so MonthAfter (1) picks the second entry. Reordering or
    // extending NeighbourDays needs the same change in targets.
    const Target& t = targets[static_cast<int>(which)];
    session.workstation.*t.box = on;
    *t.flag = on ? 1 : 0;
    if (on) session.poll.lastMonthCheckSecond = 0;
}

void ToggleDepartmentColours(StaffLayer& session) {
    WorkstationSettings& s = session.workstation;
    MainState& m = session.main;
    // The new state is the opposite of the main window's button, not of s.departmentColours, which
    // is left untouched here.
    const bool enable = !m.status.departmentColoursButtonEnabled;
    m.status.departmentColoursButtonEnabled = enable;
    s.departmentColoursInAppointmentAreaEnabled = enable;
    ShowMainStatus(session);
}

Refusal WorkstationEmployeeChosen(StaffLayer& session, const QString& previousKey) {
    // The setting already holds the new key at this point, so the caller has to keep the old one
    // from before the chooser opened.
    if (session.workstation.workstationEmployee == previousKey) return {};
    // Told in cloud mode too, before the marker is considered. A watch has to be set, as the
    // pointer is used unchecked; IdleWorkstationEmployeeWatch is the one that does nothing.
    session.staff.workstationWatch->WorkstationEmployeeChanged();
    if (session.folderSettings.cloudMode) return {};
    return MarkChange(session);
}

void ClearWorkstationEmployee(StaffLayer& session) {
    WorkstationSettings& s = session.workstation;
    s.workstationEmployee.clear();
    s.workstationEmployeeName.clear();
    NamedFiltersState& z = session.staff.namedFilters;
    // Cleared before JoinFilterLines, which would otherwise take the personal lines into the
    // joined filters again.
    z.PersonalFilterLines.Clear();
    JoinFilterLines(session);
    ShowAllEmployees(session);
}

std::vector<Refusal> OpenOwnPasswordChange(StaffLayer& session,
                                           const std::function<void()>& showOwnPassword) {
    if (session.folderSettings.cloudMode) {
        if (Refusal r = WithoutSync(session)) return {r};
        showOwnPassword();
        return {};
    }
    // The lock is held for as long as the password window is open, since showOwnPassword returns
    // only once that window is closed.
    HeldLock lock(session, session.catalogue.PasswordLockName);
    // Two entries go back, in the order they are to be told: the lock's own reason, then the
    // sentence about the password file.
    if (!lock.Held())
        return {lock.Refused(), Refusal::Stated(QStringLiteral(
                                    "Mitarbeiter - Passwortdatei kann im Moment nicht bearbeitet werden."))};
    showOwnPassword();
    // Released explicitly so that a refusal can still be returned to the caller.
    if (Refusal r = lock.Release()) return {r};
    return {};
}

Refusal OpenPersonalFilters(StaffLayer& session, const std::function<bool()>& takeLockAndShow) {
    if (session.workstation.workstationEmployee.isEmpty())
        return Refusal::Stated(
            QStringLiteral("Für welche(n) Mitarbeiter(in) sollen Filter bearbeitet werden ?") +
            kChooseEmployeeFirst);
    (void)takeLockAndShow();
    // Also reached when takeLockAndShow gave false: its result is dropped, so an empty Refusal
    // does not prove that the editor was shown.
    return {};
}

Refusal OpenVacationRequest(StaffLayer& session, const std::function<void()>& showRequest) {
    const QString key = session.workstation.workstationEmployee;
    if (key.isEmpty())
        return Refusal::Stated(
            QStringLiteral("Für welche(n) Mitarbeiter(in) soll ein Urlaubsantrag erstellt werden ?") +
            kChooseEmployeeFirst);
    if (AskForRolePassword(session, key)) showRequest();
    return {};
}

Refusal SettingsMayClose(StaffLayer& session) {
    const WorkstationSettings& s = session.workstation;
    if (!s.workstationEmployee.isEmpty()) return {};
    // Asked before the presence lamp, so with both switched on only the reminder question is
    // returned.
    if (s.remindersOn)
        return Refusal::Stated(
            QStringLiteral("Für welche(n) Mitarbeiter(in) sollen Terminerinnerungen aktiviert werden ?") +
            kChooseEmployeeFirst);
    if (s.showPresenceLamp)
        return Refusal::Stated(
            QStringLiteral("Für welche(n) Mitarbeiter(in) soll die Anwesenheitslampe aktiviert werden ?") +
            kChooseEmployeeFirst);
    return {};
}

QList<std::pair<QString, QString>> WorkstationValues(StaffLayer& session) {
    const WorkstationSettings& s = session.workstation;
    // The month view wins when both boxes are set; with neither, "0" is stored.
    const QString view = s.startWithMonthView  ? QStringLiteral("1")
                         : s.startWithWeekView ? QStringLiteral("2")
                                               : QStringLiteral("0");
    // pdfAction holds a single value, so at most one of the three PDF entries below is "an"; with
    // another action all three are "aus".
    auto chosen = [&s](PdfAction a) { return OnOff(s.pdfAction == a); };
    // WriteWorkstationSettings stops at the first failure, so the order decides which values are
    // still stored. It also looks for "autoaktu" and "oldirect" by name; renaming either here
    // alone would lose the step tied to it.
    return {
        {QStringLiteral("tticker"), OnOff(s.tickerOnAtStart)},
        {QStringLiteral("ntticker"), OnOff(s.nextDayInTicker)},
        {QStringLiteral("tbes"), OnOff(s.descriptionsInDayView)},
        {QStringLiteral("wtbes"), OnOff(s.descriptionsInWeekView)},
        {QStringLiteral("abtfarben"), OnOff(s.departmentColours)},
        {QStringLiteral("farbetbereich"), OnOff(s.departmentColoursInAppointmentArea)},
        {QStringLiteral("vormonat"), OnOff(s.monthShowsPreviousMonthDays)},
        {QStringLiteral("folgemonat"), OnOff(s.monthShowsNextMonthDays)},
        {QStringLiteral("vorwoche"), OnOff(s.weekShowsPreviousMonthDays)},
        {QStringLiteral("folgewoche"), OnOff(s.weekShowsNextMonthDays)},
        {QStringLiteral("uebersicht"), view},
        {QStringLiteral("tfilter"), OnOff(s.restoreDepartmentOrFilter)},
        {QStringLiteral("anordnung"), ItemIndex(s.layoutItem, "0")},
        {QStringLiteral("anzmaps"), ItemIndex(s.rowsPerPageItem, "5")},
        {QStringLiteral("te_name"), s.workstationEmployee},
        {QStringLiteral("te_memo"), OnOff(s.remindersOn)},
        {QStringLiteral("te_min"), ItemIndex(s.reminderLeadTimeItem, "0")},
        {QStringLiteral("alarmbox"), s.reminderKindFlags},
        {QStringLiteral("tesound"), ItemIndex(s.reminderSoundItem, "0")},
        {QStringLiteral("deltapixel"), ItemIndex(s.extraWidthItem, "0")},
        {QStringLiteral("autoaktu"), ItemIndex(s.refreshIntervalItem, "0")},
        {QStringLiteral("raster5"), OnOff(s.fiveMinuteTimeAxes)},
        {QStringLiteral("lin_arbzeit"), OnOff(s.coreWorkingTimeLines)},
        {QStringLiteral("alampe"), OnOff(s.showPresenceLamp)},
        {QStringLiteral("woctrenn"), OnOff(s.weekSeparatorLines)},
        {QStringLiteral("woctrennfarbe"), QString::number(s.weekSeparatorColour)},
        {QStringLiteral("monatraster"), OnOff(s.monthDayGrid)},
        {QStringLiteral("oldirect"), OnOff(s.outlookExchange)},
        {QStringLiteral("erwbesmonatue"), OnOff(s.extendedDescriptionsInEmployeeMonth)},
        {QStringLiteral("app_in_systray"), OnOff(s.notificationAreaAtStart)},
        // Stored the other way round: "aus" when the box is ticked.
        {QStringLiteral("sicher_abfrage"), OnOff(!s.noCopyCutQuestion)},
        {QStringLiteral("pdf_ordnerdialog"), OnOff(s.pdfFolderDialog)},
        {QStringLiteral("pdf_passwort"), OnOff(s.pdfPassword)},
        {QStringLiteral("pdf_email"), chosen(PdfAction::Email)},
        {QStringLiteral("pdf_upload2"), chosen(PdfAction::Upload2)},
        {QStringLiteral("pdf_uplnachricht2"), chosen(PdfAction::UplNachricht2)},
        {QStringLiteral("oldirectauto"), OnOff(s.automaticOutlookExport)},
        {QStringLiteral("outlookauto_ivall"), ItemIndex(s.outlookExportIntervalItem, "4")},
    };
}

Refusal WriteWorkstationSettings(StaffLayer& session) {
    WorkstationSettings& s = session.workstation;
    MainState& m = session.main;
    // The reminder mark is set before the registry is opened, so it follows the box even when
    // nothing can be written.
    m.status.reminderMarkVisible = s.remindersOn;
    if (s.remindersOn)
        m.status.reminderMarkHint = QStringLiteral(" Terminerinnerung aktiviert für %1  %2 min. vorher")
                                        .arg(s.workstationEmployeeName, WarnzeitText(s));
    // Only the twelve kinds in use are offered; the rest are written off.
    QString flags(20, u'0');
    // A text shorter than twelve is filled up with "0", and a character other than "1" counts as
    // "0". Thus "101" becomes "101" followed by seventeen zeros.
    for (int i = 0; i < 12; ++i)
        if (s.reminderKindFlags.size() > i && s.reminderKindFlags[i] == u'1') flags[i] = u'1';
    // Put back before WorkstationValues is called, because "alarmbox" is written from this field.
    s.reminderKindFlags = flags;

    Registry reg(Registry::Key::Velorin);
    bool written = reg.IsReadable();
    if (written) {
        for (const auto& [name, value] : WorkstationValues(session)) {
            // Only 1 counts as written. The first failure ends the loop and leaves the later
            // values as they were in the registry.
            if (reg.WriteString(name, value) != 1) {
                written = false;
                break;
            }
            // The new interval takes effect once its own value is stored; after an earlier failure
            // the timer keeps the old one. The Outlook button below follows the same rule.
            if (name == QLatin1String("autoaktu"))
                session.workstation.autoRefreshTickInterval = TickIntervalOfItem(s.refreshIntervalItem);
            if (name == QLatin1String("oldirect")) m.status.outlookButtonEnabled = s.outlookExchange;
        }
    }
    // Shown after a failed write too, since the reminder mark has already changed.
    ShowMainStatus(session);
    if (!written) return Refusal::Stated(QStringLiteral("Registrierung kann nicht gelesen werden [2174]"));
    return {};
}
