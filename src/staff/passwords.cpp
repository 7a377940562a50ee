#include "staff/passwords.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "staff/employees.h"
#include "core/foldersettings.h"
#include "staff/staffsession.h"

namespace {

std::function<void()>& promptShower() {
    static std::function<void()> show;
    return show;
}

// A unit that cannot be stored scrambled: its complement would be a lone
// surrogate or a control character (a line break among them).
bool UnstorableUnit(char16_t u) {
    const char16_t complement = char16_t(0xFFFF - u);
    return QChar::isSurrogate(complement) || complement < 0x20 || complement == 0x7F || u < 0x20 || u == 0x7F;
}

bool Equal(const QString& buffer, const QString& text) { return !buffer.isEmpty() && buffer == text; }

// What the check of a mode grants without asking: the password entered
// before, or an employee without a password in the modes that ask the employee.
bool AcceptedWithoutPrompt(int mode) {
    const bool employeeFree = (mode == 0 || mode == 3) && AktPass().employeePassword == kNoPasswordMarker;
    return employeeFree || PromptModeAccepts(mode, AktPass().enteredPassword);
}

// A stored password as typed: the marker as it is, anything else unscrambled.
QString UnscrambleStored(const QString& stored) {
    return stored == kNoPasswordMarker ? stored : InvertWideChars(stored);
}

void RepaintDayOrWeekView() {
    if (View().viewMode == 0)
        PaintDayView();
    else if (View().viewMode == 2)
        PaintWeekView();
}

// Free entry: any stored password, the marker or the appointment or vacation
// administrator's password is accepted.
bool AcceptedByAnyLine() {
    const StringList& lines = AktPass().AktPassREdit;
    AktPass().appointmentAdminPassword = ReadRolePassword(lines, kAppointmentAdminRole);
    AktPass().vacationAdminPassword = ReadRolePassword(lines, kVacationAdminRole);
    for (int i = 0; i < lines.Count(); ++i) {
        AktPass().employeePassword = ReadStoredPassword(lines, lines.Name(i));
        if (AktPass().enteredPassword == AktPass().employeePassword ||
            AktPass().enteredPassword == kNoPasswordMarker ||
            Equal(AktPass().appointmentAdminPassword, AktPass().enteredPassword) ||
            Equal(AktPass().vacationAdminPassword, AktPass().enteredPassword))
            return true;
    }
    return false;
}

}  // namespace

bool IsAdminRoleName(const QString& name) {
    return name == kAppointmentAdminRole || name == kSickAdminRole || name == kVacationAdminRole ||
           name == kTimeAdminRole;
}

QString InvertWideChars(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = QChar(char16_t(0xFFFF - c.unicode()));
    return out;
}

QString ReadStoredPassword(const StringList& lines, const QString& name) {
    const int i = lines.IndexOfName(name);
    if (i < 0) return QString();
    return UnscrambleStored(lines.ValueFromIndex(i).left(kPasswordLength));
}

QString ReadRolePassword(const StringList& lines, const QString& name) {
    const int i = lines.IndexOfName(name);
    if (i < 0) return QString();
    return InvertWideChars(lines.ValueFromIndex(i).left(kPasswordLength));
}

QString ReadSystemAdminPassword(const StringList& adminLines) {
    if (adminLines.IsEmpty()) return QString();
    return UnscrambleStored(adminLines[0].left(kPasswordLength));
}

QString RefusedPasswordText(const QString& password) {
    if (password.isEmpty()) return QStringLiteral("Sie haben kein Passwort eingegeben");
    const QString cut = password.left(kPasswordLength);
    if (cut == kNoPasswordMarker) return QStringLiteral("Dieses Passwort ist nicht zulässig !");
    for (QChar c : cut)
        if (UnstorableUnit(c.unicode()))
            return QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können !");
    return QString();
}

int WriteStoredPassword(StringList& lines, const QString& name, const QString& password) {
    if (!RefusedPasswordText(password).isEmpty()) return 0;
    lines.SetValue(name, InvertWideChars(password.left(kPasswordLength)));
    return 1;
}

void ClearStoredPassword(StringList& lines, const QString& name) { lines.SetValue(name, kNoPasswordMarker); }

AktPassState& AktPass() {
    return ActiveStaffSession().passwords;
}

void ResetAktPassState() {
    AktPass() = AktPassState{};
}

void FillPasswordBuffers(const QString& employeeKey) {
    const StringList& lines = AktPass().AktPassREdit;
    AktPass().employeePassword = ReadStoredPassword(lines, employeeKey);
    AktPass().appointmentAdminPassword = ReadRolePassword(lines, kAppointmentAdminRole);
    AktPass().sickAdminPassword = ReadRolePassword(lines, kSickAdminRole);
    AktPass().vacationAdminPassword = ReadRolePassword(lines, kVacationAdminRole);
    AktPass().timeAdminPassword = ReadRolePassword(lines, kTimeAdminRole);
}

bool PromptModeAccepts(int mode, const QString& text) {
    switch (mode) {
        case 0:
            return Equal(AktPass().employeePassword, text) || Equal(AktPass().appointmentAdminPassword, text);
        case 1:
            return Equal(AktPass().sickAdminPassword, text);
        case 2:
            return Equal(AktPass().vacationAdminPassword, text);
        case 3:
            return Equal(AktPass().employeePassword, text) || Equal(AktPass().vacationAdminPassword, text);
        default:
            return false;
    }
}

int EmployeeHasNoPassword(const QString& key) {
    const StringList& lines = AktPass().AktPassREdit;
    if (lines.IndexOfName(key) < 0) return 0;
    const QString stored = ReadStoredPassword(lines, key);
    return stored == kNoPasswordMarker || stored == AktPass().enteredPassword ? 1 : 0;
}

bool PromptCheck(const QString& typed) {
    AktPassState& s = AktPass();
    if (typed.isEmpty()) {
        AktPass().editRightGranted = 0;
        s.ErrLabel = QStringLiteral("Sie haben kein Passwort eingegeben");
        return false;
    }
    AktPass().enteredPassword = typed.left(kPasswordLength);
    if (s.purpose == PasswordPromptPurpose::RoleCheck) {
        if (!PromptModeAccepts(AktPass().promptMode, AktPass().enteredPassword)) {
            AktPass().editRightGranted = 0;
            s.ErrLabel = QStringLiteral("Falsches Passwort, keine Änderungen möglich");
            return false;
        }
        AktPass().editRightGranted = 1;
    } else if (s.purpose == PasswordPromptPurpose::FreeEntry) {
        AktPass().editRightGranted = 0;
        if (!AcceptedByAnyLine()) {
            s.ErrLabel = QStringLiteral("Sie haben kein gültiges Passwort eingegeben");
            AktPass().enteredPassword = kNoPasswordMarker;
            return false;
        }
        AktPass().editRightGranted = 1;
        RepaintDayOrWeekView();
    }
    s.ErrLabel.clear();
    return true;
}

void PromptCancel() {
    AktPass().editRightGranted = 0;
}

void PromptReset() {
    if (AktPass().enteredPassword == kNoPasswordMarker) return;
    AktPass().enteredPassword = kNoPasswordMarker;
    RepaintDayOrWeekView();
    EmptyAppointmentClipboard();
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

void InstallPasswordPrompt(std::function<void()> show) { promptShower() = std::move(show); }

int AskForRolePassword(const QString& employeeKey, const QString& kindName) {
    AktPassState& s = AktPass();
    AktPass().editRightGranted = 0;
    if (s.AktPassREdit.IsEmpty()) return 0;
    FillPasswordBuffers(employeeKey);
    const int mode = AktPass().promptMode;
    if (AcceptedWithoutPrompt(mode)) {
        AktPass().editRightGranted = 1;
        return 1;
    }
    if ((mode == 0 || mode == 2) && s.purpose == PasswordPromptPurpose::Probe) return 0;

    const bool adminOnly = mode == 1 || mode == 2;
    if (adminOnly) {
        s.AktPassLabel = QStringLiteral("Passwort für  %1-Administrator eingeben").arg(kindName);
        s.StaticText1Visible = false;
    } else {
        s.AktPassLabel = QStringLiteral("Passwort für  %1  eingeben").arg(DisplayNameOf(employeeKey));
        if (mode == 3) s.StaticText1 = QStringLiteral("( oder Urlaub-Administrator-Passwort )");
    }
    s.ErrLabel.clear();
    s.purpose = PasswordPromptPurpose::RoleCheck;
    if (promptShower()) promptShower()();
    if (adminOnly) s.StaticText1Visible = true;
    if (mode == 3) s.StaticText1 = QStringLiteral("( oder Termin-Administrator-Passwort )");
    return AktPass().editRightGranted;
}

void ReloadPasswordLines() {
    const QString path = Cat().PasswordFilePath;
    if (!QFileInfo::exists(path)) return;
    StringList& scratch = Main().ScratchFileList;
    scratch.Clear();
    if (!LoadTextFileOnce(path, scratch)) return;
    AktPass().AktPassREdit = scratch;
    if (FolderSettingsState().cloudMode) MergePasswordChangeFiles(AktPass().AktPassREdit);
}
