/*
 * Converts passwords between typed and stored form and decides what an entered password opens. The
 * stored lines sit in the session; FillPasswordBuffers unscrambles the ones a check needs, and
 * PromptModeAccepts compares a text with those buffers. AskForRolePassword ties this together: it
 * fills the buffers, tries to grant without asking, and otherwise shows the prompt, whose button
 * runs PromptCheck. The answer comes back through editRightGranted in the shared prompt state, not
 * through the window.
 */
#include "staff/passwords.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "staff/employees.h"
#include "staff/staffsession.h"

namespace {

// A unit that cannot be stored scrambled: its complement would be a lone
// surrogate or a control character (a line break among them).
bool UnstorableUnit(char16_t u) {
    const char16_t complement = char16_t(0xFFFF - u);
    return QChar::isSurrogate(complement) || complement < 0x20 || complement == 0x7F || u < 0x20 || u == 0x7F;
}

bool AsksTheEmployee(PasswordPromptMode mode) {
    return mode == PasswordPromptMode::EmployeeOrAppointmentAdmin ||
           mode == PasswordPromptMode::EmployeeOrVacationAdmin;
}

// What the check of a mode grants without asking: the password entered
// before, or an employee without a password in the modes that ask the employee.
bool AcceptedWithoutPrompt(StaffLayer& session, PasswordPromptMode mode) {
    // Only the modes that ask the employee are opened by a missing employee password; the
    // administrator-only modes still need a fitting one.
    const bool employeeFree =
        AsksTheEmployee(mode) && session.staff.passwords.employeePassword == kNoPasswordMarker;
    return employeeFree || PromptModeAccepts(session, mode, session.staff.passwords.enteredPassword);
}

// A stored password as typed: the marker as it is, anything else unscrambled.
QString UnscrambleStored(const QString& stored) {
    return stored == kNoPasswordMarker ? stored : InvertWideChars(stored);
}

void RepaintDayOrWeekView(StaffLayer& session) {
    if (session.view.viewMode == ViewMode::Day)
        PaintDayView(session);
    else if (session.view.viewMode == ViewMode::Week)
        PaintWeekView(session);
}

// Free entry: any stored password, the marker or the appointment or vacation
// administrator's password is accepted.
bool AcceptedByAnyLine(StaffLayer& session) {
    const StringList& lines = session.staff.passwords.passwordLines;
    session.staff.passwords.appointmentAdminPassword = ReadRolePassword(lines, kAppointmentAdminRole);
    session.staff.passwords.vacationAdminPassword = ReadRolePassword(lines, kVacationAdminRole);
    for (int i = 0; i < lines.Count(); ++i) {
        session.staff.passwords.employeePassword = ReadStoredPassword(lines, lines.Name(i));
        if (PasswordFits(session.staff.passwords.employeePassword, session.staff.passwords.enteredPassword) ||
            session.staff.passwords.enteredPassword == kNoPasswordMarker ||
            PasswordFits(session.staff.passwords.appointmentAdminPassword,
                         session.staff.passwords.enteredPassword) ||
            PasswordFits(session.staff.passwords.vacationAdminPassword,
                         session.staff.passwords.enteredPassword))
            return true;
    }
    return false;
}

}  // namespace

bool IsAdminRoleName(const QString& name) {
    return name == kAppointmentAdminRole || name == kSickAdminRole || name == kVacationAdminRole ||
           name == kTimeAdminRole;
}

// Its own inverse, so the same call scrambles and unscrambles: "m" is 0x6D, becomes 0xFF92, and
// 0xFFFF - 0xFF92 is 0x6D again. The length stays the same.
QString InvertWideChars(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = QChar(char16_t(0xFFFF - c.unicode()));
    return out;
}

QString CutPassword(const QString& password) {
    return LeftCharacters(password, kPasswordLength);
}

bool PasswordFits(const QString& stored, const QString& typed) {
    // A name without a line reads as an empty text, so this keeps a missing password from being
    // opened by an empty entry.
    if (stored.isEmpty() || typed.isEmpty()) return false;
    if (stored == CutPassword(typed)) return true;
    // Example: six characters outside the Basic Multilingual Plane are 12 units. Cut to 10
    // characters they stay whole and differ from a stored text of 10 units, but their first 10
    // units, five pairs, can equal it.
    return stored.size() == kPasswordLength && typed.size() > kPasswordLength &&
           QStringView(typed).left(kPasswordLength) == stored;
}

// The stored form holds complemented units, in which a character outside the
// Basic Multilingual Plane is no surrogate pair: it is cut once unscrambled.
QString ReadStoredPassword(const StringList& lines, const QString& name) {
    const int i = lines.IndexOfName(name);
    if (i < 0) return QString();
    return CutPassword(UnscrambleStored(lines.ValueFromIndex(i)));
}

// Unlike ReadStoredPassword this does not spare the marker. The entered password starts out as
// "mivo", so an unset role read as "mivo" would be open to everyone; unscrambled it becomes 0xFF92
// 0xFF96 0xFF89 0xFF90 and does not match.
QString ReadRolePassword(const StringList& lines, const QString& name) {
    const int i = lines.IndexOfName(name);
    if (i < 0) return QString();
    return CutPassword(InvertWideChars(lines.ValueFromIndex(i)));
}

QString ReadSystemAdminPassword(const StringList& adminLines) {
    // This list has no names: the whole first line is the stored value, and an empty list gives an
    // empty password, which PasswordFits refuses.
    if (adminLines.IsEmpty()) return QString();
    return CutPassword(UnscrambleStored(adminLines[0]));
}

QString RefusedPasswordText(const QString& password) {
    if (password.isEmpty()) return QStringLiteral("Sie haben kein Passwort eingegeben");
    // The checks look at the part that would be stored, so an unstorable character after the tenth
    // does no harm. "mivo" is refused, while "mivo1" is a password like any other.
    const QString cut = CutPassword(password);
    if (cut == kNoPasswordMarker) return QStringLiteral("Dieses Passwort ist nicht zulässig !");
    for (QChar c : cut)
        if (UnstorableUnit(c.unicode()))
            return QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können !");
    return QString();
}

bool WriteStoredPassword(StringList& lines, const QString& name, const QString& password) {
    if (!RefusedPasswordText(password).isEmpty()) return false;
    lines.SetValue(name, InvertWideChars(CutPassword(password)));
    return true;
}

void ClearStoredPassword(StringList& lines, const QString& name) {
    // Stored plain on purpose: the readers recognise the marker by comparing the value before
    // unscrambling it.
    lines.SetValue(name, kNoPasswordMarker);
}

// Has to run before PromptModeAccepts, which sees only these buffers. The employee is read so that
// the marker survives, the roles so that it does not.
void FillPasswordBuffers(StaffLayer& session, const QString& employeeKey) {
    const StringList& lines = session.staff.passwords.passwordLines;
    session.staff.passwords.employeePassword = ReadStoredPassword(lines, employeeKey);
    session.staff.passwords.appointmentAdminPassword = ReadRolePassword(lines, kAppointmentAdminRole);
    session.staff.passwords.sickAdminPassword = ReadRolePassword(lines, kSickAdminRole);
    session.staff.passwords.vacationAdminPassword = ReadRolePassword(lines, kVacationAdminRole);
    session.staff.passwords.timeAdminPassword = ReadRolePassword(lines, kTimeAdminRole);
}

bool PromptModeAccepts(StaffLayer& session, PasswordPromptMode mode, const QString& text) {
    switch (mode) {
        case PasswordPromptMode::EmployeeOrAppointmentAdmin:
            return PasswordFits(session.staff.passwords.employeePassword, text) ||
                   PasswordFits(session.staff.passwords.appointmentAdminPassword, text);
        case PasswordPromptMode::SickLeaveAdmin:
            return PasswordFits(session.staff.passwords.sickAdminPassword, text);
        case PasswordPromptMode::VacationAdmin:
            return PasswordFits(session.staff.passwords.vacationAdminPassword, text);
        case PasswordPromptMode::EmployeeOrVacationAdmin:
            return PasswordFits(session.staff.passwords.employeePassword, text) ||
                   PasswordFits(session.staff.passwords.vacationAdminPassword, text);
    }
    // Reached only by a value outside the enumeration, which is granted nothing.
    return false;
}

bool EmployeeHasNoPassword(StaffLayer& session, const QString& key) {
    const StringList& lines = session.staff.passwords.passwordLines;
    // A key without a line counts as protected, in contrast to one whose line holds the marker.
    if (lines.IndexOfName(key) < 0) return false;
    const QString stored = ReadStoredPassword(lines, key);
    return stored == kNoPasswordMarker || PasswordFits(stored, session.staff.passwords.enteredPassword);
}

bool PromptCheck(StaffLayer& session, const QString& typed) {
    PasswordPromptState& s = session.staff.passwords;
    // An empty entry leaves the password entered before in place.
    if (typed.isEmpty()) {
        session.staff.passwords.editRightGranted = false;
        s.errorText = QStringLiteral("Sie haben kein Passwort eingegeben");
        return false;
    }
    // Kept before it is checked, because AcceptedByAnyLine reads it from the session.
    session.staff.passwords.enteredPassword = CutPassword(typed);
    if (s.purpose == PasswordPromptPurpose::RoleCheck) {
        if (!PromptModeAccepts(session, s.shownPromptMode, session.staff.passwords.enteredPassword)) {
            session.staff.passwords.editRightGranted = false;
            s.errorText = QStringLiteral("Falsches Passwort, keine Änderungen möglich");
            return false;
        }
        session.staff.passwords.editRightGranted = true;
    } else if (s.purpose == PasswordPromptPurpose::FreeEntry) {
        // Withdrawn first and granted again only after a match, so a failed entry leaves no right
        // behind.
        session.staff.passwords.editRightGranted = false;
        if (!AcceptedByAnyLine(session)) {
            s.errorText = QStringLiteral("Sie haben kein gültiges Passwort eingegeben");
            // Back to the marker, so that the refused text is not used as the last entered
            // password by later checks.
            session.staff.passwords.enteredPassword = kNoPasswordMarker;
            return false;
        }
        session.staff.passwords.editRightGranted = true;
        // EmployeeHasNoPassword depends on the entered password, so what the open view may show in
        // clear can have changed.
        RepaintDayOrWeekView(session);
    }
    s.errorText.clear();
    return true;
}

void PromptCancel(StaffLayer& session) {
    session.staff.passwords.editRightGranted = false;
}

void PromptReset(StaffLayer& session) {
    // With nothing entered there is nothing to take back; the view is not repainted and the
    // clipboard keeps its content.
    if (session.staff.passwords.enteredPassword == kNoPasswordMarker) return;
    session.staff.passwords.enteredPassword = kNoPasswordMarker;
    RepaintDayOrWeekView(session);
    EmptyAppointmentClipboard(session);
}

QString PromptInfoText() {
    return QStringLiteral(
        "Eine Passwort-Eingabe wird nur benötigt, wenn Zugang zu einem passwortgeschützten Bereich \n"
        "erfolgen soll. Das Programm fordert in diesem Fall zu einer Passwort-Eingabe auf !\n\n"
        "Eine vorherige Passwort-Eingabe ist im Moment nur notwendig, wenn ausgeblendete \n"
        "Terminbeschreibungen im Klartext angezeigt werden sollen !\n\n"
        "Dafür gibt es diese Eingabemöglichkeit. Wollen Sie Terminbeschreibungen wieder ausblenden,\n"
        "wählen Sie den Schalter 'Passwort zurücksetzen' !");
}

bool AskForRolePassword(StaffLayer& session, const QString& employeeKey, PasswordPromptMode mode,
                        const QString& kindName) {
    PasswordPromptState& s = session.staff.passwords;
    // Cleared before anything else, so every early refusal, and a prompt that closes without a
    // valid password, leaves the right withdrawn.
    session.staff.passwords.editRightGranted = false;
    if (s.passwordLines.IsEmpty()) return false;
    FillPasswordBuffers(session, employeeKey);
    // Needs the buffers just filled for this employee; before that they may still hold another
    // one's password.
    if (AcceptedWithoutPrompt(session, mode)) {
        session.staff.passwords.editRightGranted = true;
        return true;
    }
    // A probe refuses silently in these two modes; in the others it goes on to the prompt.
    if ((mode == PasswordPromptMode::EmployeeOrAppointmentAdmin ||
         mode == PasswordPromptMode::VacationAdmin) &&
        s.purpose == PasswordPromptPurpose::Probe)
        return false;

    const bool adminOnly = !AsksTheEmployee(mode);
    const bool orVacationAdmin = mode == PasswordPromptMode::EmployeeOrVacationAdmin;
    if (adminOnly) {
        s.promptCaption = QStringLiteral("Passwort für  %1-Administrator eingeben").arg(kindName);
        s.adminAlternativeHintVisible = false;
    } else {
        s.promptCaption =
            QStringLiteral("Passwort für  %1  eingeben").arg(DisplayNameOf(session, employeeKey));
        if (orVacationAdmin)
            s.adminAlternativeHint = QStringLiteral("( oder Urlaub-Administrator-Passwort )");
    }
    s.errorText.clear();
    s.purpose = PasswordPromptPurpose::RoleCheck;
    s.shownPromptMode = mode;
    // The window is modal, so the call comes back after the user is done and PromptCheck or
    // PromptCancel has set the right that is returned below.
    session.staff.passwordPrompt->ShowPasswordPrompt();
    // The prompt state is shared by all callers, so mode and hint go back to their defaults;
    // otherwise the next prompt would show the wrong administrator.
    s.shownPromptMode = PasswordPromptMode::EmployeeOrAppointmentAdmin;
    if (adminOnly) s.adminAlternativeHintVisible = true;
    if (orVacationAdmin) s.adminAlternativeHint = QStringLiteral("( oder Termin-Administrator-Passwort )");
    return session.staff.passwords.editRightGranted;
}

// A missing or unreadable file keeps the lines loaded last, since the file is read into a scratch
// list first. The buffers are not refilled here; the next role check does that itself.
void ReloadPasswordLines(StaffLayer& session) {
    const QString path = session.catalogue.PasswordFilePath;
    if (!QFileInfo::exists(path)) return;
    StringList scratch;
    if (!LoadTextFileOnce(path, scratch)) return;
    session.staff.passwords.passwordLines = scratch;
    if (session.folderSettings.cloudMode)
        MergePasswordChangeFiles(session, session.staff.passwords.passwordLines);
}
