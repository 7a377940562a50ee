/*
 * Decides whether an employee's day may be changed and keeps the day locked meanwhile. TakeDayLock
 * first runs TestAppointmentEditRight, which applies the read-only rule and then the password
 * prompt, and only then enters the day into the lock list; for DayWriter::Editor it goes on to
 * show the one-time editor. DayLockHold wraps the same steps for changes without an editor and
 * collects the refusals. A closed gate with an empty refusal means the password prompt did not
 * grant the right and there is nothing more to tell.
 */
#include "appointments/dayeditgates.h"

#include "appointments/appointmentclipboard.h"
#include "appointments/appointmentssession.h"
#include "appointments/dayeditorrows.h"
#include "appointments/hints.h"
#include "appointments/locklists.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/noticewindow.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "staff/employees.h"
#include "staff/workstationsettings.h"

namespace {

QString EmployeeOf(AppointmentsLayer& session, EditRightFor whose) {
    switch (whose) {
        case EditRightFor::ShownEmployee:
        case EditRightFor::ShownEmployeeEvenReadOnly:
            return session.view.currentEmployeeKey;
        case EditRightFor::HintsEmployee:
            return session.appointments.hints.shownEmployeeKey;
        case EditRightFor::WorkstationEmployee:
            break;
    }
    return session.workstation.workstationEmployee;
}

// With extended rights a workstation whose own employee may only read changes nothing.
Refusal ReadOnlyWorkstation(AppointmentsLayer& session) {
    const WorkstationSettings& st = session.workstation;
    // A workstation without a chosen employee is refused as well, because there is nobody whose
    // read-only flag could be tested.
    if (st.workstationEmployee.isEmpty())
        return Refusal::Stated(ChooseEmployeeNotice().text, ShownAs::Notice);
    if (HasReadOnlyFlag(session.employeeLists.longNames, st.workstationEmployee))
        return Refusal::Stated(QStringLiteral("Eine Terminänderung ist nicht möglich !\n\nMitarbeiter(in) %1 "
                                              "hat nur Leserechte im Programm.")
                                   .arg(st.workstationEmployeeName),
                               ShownAs::Notice);
    return {};
}

// Which password allowed the change; a later rule overrides an earlier one.
int PasswordKindOf(const AppointmentsLayer& session, PasswordPromptMode mode) {
    const QString& le = session.staff.passwords.enteredPassword;
    if (mode == PasswordPromptMode::SickLeaveAdmin) return 2;
    if (mode == PasswordPromptMode::VacationAdmin) return 3;
    // Starts from the kind recorded last, which stays in force when none of the tests below
    // matches.
    int kind = session.changeHistory.PasswordKindUsed;
    if (mode == PasswordPromptMode::EmployeeOrAppointmentAdmin &&
        session.staff.passwords.appointmentAdminPassword == le)
        kind = 1;
    if (mode == PasswordPromptMode::EmployeeOrVacationAdmin &&
        session.staff.passwords.vacationAdminPassword == le)
        kind = 3;
    // The employee's own password is compared after the administrators', so if both are the same
    // the result is 0, not 1 or 3. An employee without a password gives 9 whatever was entered.
    if (session.staff.passwords.employeePassword == le) kind = 0;
    if (session.staff.passwords.employeePassword == kNoPasswordMarker) kind = 9;
    return kind;
}

const LockListTexts kDayLockTexts{
    QStringLiteral(
        "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator. ") +
        LockResetAdvice(),
    QStringLiteral("~TerminLockdatei kann nicht angelegt werden !"),
    QStringLiteral(
        "Die Terminsperren werden gerade an einem anderen Arbeitsplatz geändert. Bitte versuchen Sie "
        "es gleich noch einmal.")};

void ShowOneTimeEditor(AppointmentsLayer& session) {
    DayStoreState& t = session.appointments.dayStore;
    // Key and caption are copied before the window opens, since PrepareDayEditor takes the
    // employee's name from editorEmployeeKey.
    t.editorEmployeeKey = session.view.currentEmployeeKey;
    t.editorDayCaption = session.appointments.dayEditGates.shownDayCaption;
    session.appointments.dayEditorRows.pasteAvailable =
        !session.appointments.clipboard.ClipboardHourFrom.isEmpty();
    // Returns only when the editor has closed, so TakeDayLock also returns to its caller only
    // then.
    session.appointments.windows.editors.oneTime->ShowEditor();
}

}  // namespace

EditGate TestAppointmentEditRight(AppointmentsLayer& session, EditRightFor whose, PasswordPromptMode mode) {
    const QString employee = EmployeeOf(session, whose);
    // The test concerns the employee at this PC, not the one whose appointments change. It is
    // skipped for a mere probe and for ShownEmployeeEvenReadOnly.
    if (session.folderSettings.employeeReadOnlyInForce &&
        session.staff.passwords.purpose != PasswordPromptPurpose::Probe &&
        whose != EditRightFor::ShownEmployeeEvenReadOnly)
        if (Refusal r = ReadOnlyWorkstation(session)) return {false, r};
    // Items 5 and 4 of the kind lists: the sickness and the vacation kind.
    const QString kindName = mode == PasswordPromptMode::SickLeaveAdmin  ? KindName(session.folderSettings, 5)
                             : mode == PasswordPromptMode::VacationAdmin ? KindName(session.folderSettings, 4)
                                                                         : QString();
    // The prompt has already answered the user, so the gate is closed without a refusal text.
    if (!AskForRolePassword(session, employee, mode, kindName)) return {};
    // Recorded only once the right is granted; a refused attempt leaves the earlier kind in place.
    session.changeHistory.PasswordKindUsed = PasswordKindOf(session, mode);
    return {true, {}};
}

PasswordPromptMode PasswordModeForKind(const AppointmentsLayer& session, QChar kind) {
    // U and K need their administrator only while the matching option is set; otherwise they fall
    // through to the mode of all other kinds.
    if (kind == u'U' && session.folderSettings.vacationByAdministratorOnly)
        return PasswordPromptMode::VacationAdmin;
    if (kind == u'K' && session.folderSettings.sickLeaveByAdministratorOnly)
        return PasswordPromptMode::SickLeaveAdmin;
    return PasswordPromptMode::EmployeeOrAppointmentAdmin;
}

const LockListTexts& DayLockTexts() {
    return kDayLockTexts;
}

EditGate TakeDayLock(AppointmentsLayer& session, DayWriter writer, PasswordPromptMode mode) {
    // Checked before the list is touched, so a refused user leaves no lock entry behind.
    EditGate right = TestAppointmentEditRight(session, EditRightFor::ShownEmployee, mode);
    if (!right.open) return right;
    if (!session.folderSettings.cloudMode) {
        const DataFolderCatalogue& cat = session.catalogue;
        const LockListEntering entering =
            AddToLockList(session, cat.DayLocksFilePath, cat.DayLocksLockPath,
                          session.appointments.dayStore.dayEntryKey, QStringLiteral("xxx"), kDayLockTexts);
        switch (entering.entry) {
            case LockListEntry::Entered:
                break;
            // The day is already in the list, so the message names the employee whose day is being
            // edited. The name is also kept in the dialog's state.
            case LockListEntry::AlreadyListed:
                session.appointments.dayEditGates.shownEmployeeName =
                    DisplayNameOf(session, session.view.currentEmployeeKey);
                return {false,
                        Refusal::Stated(QStringLiteral("Tagestermine von  %1  werden im Moment bearbeitet !")
                                            .arg(session.appointments.dayEditGates.shownEmployeeName))};
            case LockListEntry::Failed:
                return {false, entering.refusal};
        }
    }
    // Reached only with the lock entered, or in cloud mode, where no list is kept.
    if (writer == DayWriter::Editor) ShowOneTimeEditor(session);
    return {true, {}};
}

bool DayLockHold::Take(DayWriter writer, PasswordPromptMode mode) {
    const EditGate gate = TakeDayLock(session_, writer, mode);
    // Note drops an empty refusal, so a granted lock adds nothing to the list.
    Note(gate.refusal);
    held_ = gate.open;
    return held_;
}

void DayLockHold::Release() {
    if (!held_) return;
    // Cleared before the lock is given back, so an explicit Release followed by the destructor
    // gives it back once. As the destructor may still note a refusal, the list passed in must
    // outlive this object.
    held_ = false;
    Note(GiveBackDayLock(session_));
}
