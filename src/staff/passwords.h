#pragma once
// Passwords: their stored form, the employee and role lines of dvmapass.vld,
// the system administrator's dvadpass.vld, and the rules of the password
// prompt. Passwords stay in memory only; nothing here logs or shows one.
#include <QString>
#include <functional>

#include "core/stringlist.h"
#include "core/upwardcalls.h"

struct StaffLayer;

// Stored for "no password"; stored plain, never as a password of its own.
inline const QString kNoPasswordMarker = QStringLiteral("mivo");
constexpr int kPasswordLength = 10;
// A typed password as it is stored and compared: its first 10 characters.
[[nodiscard]] QString CutPassword(const QString& password);
// Whether typed opens what the stored password guards: typed cut as passwords
// are stored equals it. A password set while they were cut to 10 UTF-16 units
// is stored as those units: typed whole, its first 10 units equal them.
[[nodiscard]] bool PasswordFits(const QString& stored, const QString& typed);

// Role lines of dvmapass.vld.
inline const QString kAppointmentAdminRole = QStringLiteral("tadmin");
inline const QString kSickAdminRole = QStringLiteral("kadmin");
inline const QString kVacationAdminRole = QStringLiteral("uadmin");
inline const QString kTimeAdminRole = QStringLiteral("zadmin");
bool IsAdminRoleName(const QString& name);

// Every UTF-16 unit complemented (x becomes 0xFFFF - x); applied twice it
// gives the text back.
QString InvertWideChars(const QString& text);

// An employee's or the system administrator's stored value: empty without a
// line, the marker as it is, anything else unscrambled; at most 10 characters.
QString ReadStoredPassword(const StringList& lines, const QString& name);
// A role's stored value, always unscrambled: an unset role (the marker)
// becomes a text nobody types.
QString ReadRolePassword(const StringList& lines, const QString& name);
// The system administrator's password: the first line of dvadpass.vld.
QString ReadSystemAdminPassword(const StringList& adminLines);

// Why a new password cannot be stored; empty when it can. The marker is no
// password, and a character whose complement is no character of its own (a
// surrogate, a control character) would not survive the file.
QString RefusedPasswordText(const QString& password);
// Stores password under name (scrambled, at most 10 characters), appending
// the line when missing; false with nothing changed when it is refused
// (callers that asked RefusedPasswordText first need not look).
bool WriteStoredPassword(StringList& lines, const QString& name, const QString& password);
// Puts the marker under name.
void ClearStoredPassword(StringList& lines, const QString& name);

// What the password prompt was opened for.
enum class PasswordPromptPurpose {
    FreeEntry = 0,  // the user opened it: any valid password shows hidden descriptions
    RoleCheck = 1,  // an edit-right check asks for one employee's or administrator's password
    Probe = 10,     // a silent check: refuse wherever a prompt would be needed, show nothing
};

// Whose password a role check accepts.
enum class PasswordPromptMode {
    EmployeeOrAppointmentAdmin,  // the employee's or the appointment administrator's
    SickLeaveAdmin,              // the sick-leave administrator's only
    VacationAdmin,               // the vacation administrator's only
    EmployeeOrVacationAdmin,     // the employee's or the vacation administrator's
};

// The password lines as last loaded, and the prompt's texts that its callers set.
struct PasswordPromptState {
    StringList passwordLines;
    PasswordPromptPurpose purpose = PasswordPromptPurpose::FreeEntry;
    QString promptCaption = QStringLiteral("Passwort eingeben");
    // The line under the caption naming the administrator whose password fits too.
    QString adminAlternativeHint = QStringLiteral("( oder Termin-Administrator-Passwort )");
    bool adminAlternativeHintVisible = true;
    bool freeEntryInfoVisible = false;  // the free entry explains what a password is for
    QString errorText;
    // The password entered last (the marker until one was entered) and the
    // stored passwords that the prompt compares it with.
    QString enteredPassword = kNoPasswordMarker;
    QString employeePassword;
    QString appointmentAdminPassword;
    QString sickAdminPassword;
    QString vacationAdminPassword;
    QString timeAdminPassword;
    // Whose password the open prompt of a role check accepts; the common
    // case whenever no role check prompts.
    PasswordPromptMode shownPromptMode = PasswordPromptMode::EmployeeOrAppointmentAdmin;
    bool editRightGranted = false;
};

// The change poll's step: the password lines afresh, with the own change
// files laid over them in cloud mode.
void ReloadPasswordLines(StaffLayer& session);

// Fills the employee's buffer and the four role buffers from the password lines.
void FillPasswordBuffers(StaffLayer& session, const QString& employeeKey);
// Whether text is one of the passwords that mode accepts (buffers filled).
[[nodiscard]] bool PromptModeAccepts(StaffLayer& session, PasswordPromptMode mode, const QString& text);
// Whether the private descriptions of key are shown in clear: the employee has
// no password or it is the one entered last.
[[nodiscard]] bool EmployeeHasNoPassword(StaffLayer& session, const QString& key);

// The prompt's buttons. PromptCheck returns true when the prompt closes.
bool PromptCheck(StaffLayer& session, const QString& typed);
void PromptCancel(StaffLayer& session);
void PromptReset(StaffLayer& session);
QString PromptInfoText();

// The password prompt window (StaffSession::passwordPrompt).
class PasswordPromptWindow {
  public:
    virtual ~PasswordPromptWindow() = default;
    // Shows the prompt modally.
    virtual void ShowPasswordPrompt() = 0;
};

// Unconnected: no prompt, so no password is entered.
class IdlePasswordPromptWindow : public PasswordPromptWindow {
  public:
    void ShowPasswordPrompt() override {}
};

// The password part of the edit-right check for the employee key: fills the
// buffers, grants without asking when mode needs no password or the one
// entered last fits, else shows the prompt (kindName names the administrator
// of the two administrator-only modes). Returns session.staff.passwords.editRightGranted.
[[nodiscard]] bool AskForRolePassword(
    StaffLayer& session, const QString& employeeKey,
    PasswordPromptMode mode = PasswordPromptMode::EmployeeOrAppointmentAdmin,
    const QString& kindName = QString());
