#include "appointments/dayeditgates.h"
#include "session/session.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"

#include "appointments/locklists.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "appointments/dayeditorrows.h"
#include "core/catalogue.h"
#include "core/messages.h"
#include "core/noticewindow.h"
#include "core/changehistory.h"
#include "appointments/hints.h"
#include "core/viewdate.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "staff/employees.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"




namespace {

QString EmployeeOfCode(Session& session, int code) {
    switch (code) {
        case 0:
            return session.view.currentEmployeeKey;
        case 1:
            return session.appointments.hints.LaMaNameSText;
        default:
            return session.workstation.workstationEmployee;
    }
}

// With extended rights a workstation whose own employee may only read changes nothing.
bool ReadOnlyWorkstation(Session& session) {
    const WorkstationSettings& st = session.workstation;
    if (st.workstationEmployee.isEmpty()) {
        ShowNotice(ChooseEmployeeNotice().text);
        return true;
    }
    if (session.employeeLists.longNames.IndexOfName(st.workstationEmployee + QStringLiteral("_lbez")) >= 0) {
        ShowNotice(QStringLiteral("Eine Terminänderung ist nicht möglich !\n\nMitarbeiter(in) %1 hat nur "
                                  "Leserechte im Programm.")
                       .arg(st.workstationEmployeeName));
        return true;
    }
    return false;
}

// Which password allowed the change; a later rule overrides an earlier one.
int PasswordKindOf(const Session& session, int mode) {
    const QString& le = session.staff.passwords.enteredPassword;
    if (mode == 1) return 2;
    if (mode == 2) return 3;
    int kind = session.changeHistory.PasswordKindUsed;
    if (mode == 0 && session.staff.passwords.appointmentAdminPassword == le) kind = 1;
    if (mode == 3 && session.staff.passwords.vacationAdminPassword == le) kind = 3;
    if (session.staff.passwords.employeePassword == le) kind = 0;
    if (session.staff.passwords.employeePassword == kNoPasswordMarker) kind = 9;
    return kind;
}

const LockListTexts kDayLockTexts{
    QStringLiteral(
        "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator. "
        "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen "
        "wieder freigegeben werden."),
    QStringLiteral("~TerminLockdatei kann nicht angelegt werden !")};

void ShowOneTimeEditor(Session& session) {
    DayStoreState& t = session.appointments.dayStore;
    t.StaticText3 = session.view.currentEmployeeKey;
    t.ZeigTag2SText = session.appointments.dayEditGates.ZeigTag1SText;
    session.appointments.dayEditorRows.TermEinfgBtnEnabled = !session.appointments.clipboard.ClipboardHourFrom.isEmpty();
    if (const auto show = session.appointments.windows.editors.ShowOneTimeEditor) show();
}

}  // namespace

int CheckAppointmentEditRight(Session& session, int code) {
    const QString employee = EmployeeOfCode(session, code);
    if (session.folderSettings.employeeReadOnlyInForce && session.staff.passwords.purpose != PasswordPromptPurpose::Probe &&
        code != 555 && ReadOnlyWorkstation(session))
        return 0;
    const int mode = session.staff.passwords.promptMode;
    // Items 5 and 4 of the kind lists: the sickness and the vacation kind.
    const QString kindName = mode == 1 ? KindName(session.folderSettings, 5) : mode == 2 ? KindName(session.folderSettings, 4) : QString();
    if (AskForRolePassword(session, employee, kindName) != 1) return 0;
    session.changeHistory.PasswordKindUsed = PasswordKindOf(session, mode);
    return 1;
}

const LockListTexts& DayLockTexts() {
    return kDayLockTexts;
}

int AcquireDayLock(Session& session, DayWriter writer) {
    if (CheckAppointmentEditRight(session, 0) != 1) return 0;
    if (!session.folderSettings.cloudMode) {
        const DataFolderCatalogue& cat = session.catalogue;
        switch (EnterLockList(session, cat.DayLocksFilePath, cat.DayLocksLockPath, session.appointments.dayStore.dayEntryKey,
                              QStringLiteral("xxx"), kDayLockTexts)) {
            case LockListEntry::Entered:
                break;
            case LockListEntry::AlreadyListed:
                session.appointments.dayEditGates.StaticText2 = DisplayNameOf(session, session.view.currentEmployeeKey);
                ShowMessageDialog(QStringLiteral("Tagestermine von  %1  werden im Moment bearbeitet !")
                                      .arg(session.appointments.dayEditGates.StaticText2));
                return 0;
            case LockListEntry::Failed:
                return 0;
        }
    }
    if (writer == DayWriter::Editor) ShowOneTimeEditor(session);
    return 1;
}

int AcquireRecurringLock(Session& session) {
    if (CheckAppointmentEditRight(session, 0) != 1) return 0;
    const DayEditGatesState& d = session.appointments.dayEditGates;
    if (EnterRecurringEditLock(session, d.StaticText1, d.StaticText2) != 1) return 0;
    session.recurring.store.editedEmployeeKey = d.StaticText1;
    if (const auto show = session.appointments.windows.editors.ShowRecurringEditor) show();
    return 1;
}
