#pragma once
// The administrator's tool for the employees' passwords and read-only flags.
// Every change is made in copies and written only by the save.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/stringlist.h"

struct StaffLayer;

enum class NewPasswordTarget { SelectedEmployee, Everyone, Generated };

struct PasswordAdminState {
    QStringList employeeKeys;      // the employee keys, sorted
    StringList loadedPasswords;    // dvmapass.vld as shown
    StringList passwordLines;      // the edited copy
    StringList loadedLongNames;    // dvlbez.vld as shown
    StringList longNames;          // the edited copy holding the read-only flags
    StringList passwordFileLines;  // the generated passwords, for their text file
    bool passwordsRead = false;
    bool passwordsChanged = false;
    bool readOnlyFlagsChanged = false;
    QString selectedKey;
    QString chosenLongName;        // his long name
    QString passwordStateCaption;  // "nicht gef.", "mivo" or "verschlüsselt"
    bool resetVisible = false;
    bool readOnly = false;
    QString readOnlyRuleCaption;  // "ist deaktiviert" / "ist aktiviert"
};

void PasswordAdminShow(StaffLayer& session, PasswordAdminState& s);
void PasswordAdminSelect(PasswordAdminState& s, const QString& key);
// "&Zurücksetzen": the selected employee gets the marker (no password).
void PasswordAdminReset(PasswordAdminState& s);
void PasswordAdminSetReadOnly(PasswordAdminState& s, bool readOnly);

enum class PasswordExecute { Refused, Done, OfferFile };
// "&Ausführen"; OfferFile after a generation: the passwords may go into a text file.
[[nodiscard]] PasswordExecute PasswordAdminExecute(PasswordAdminState& s, NewPasswordTarget target,
                                                   const QString& text);

// "passworte_DDMMYYYY_HHhMM.txt".
QString PasswordFileName(const QDateTime& now);
enum class PasswordFileSave { Written, InsideDataFolder, Failed };
// Writes the generated passwords to path: never inside the data folder, the
// file owner-only from its creation, an existing file replaced only by a
// complete one.
[[nodiscard]] PasswordFileSave WritePasswordFile(StaffLayer& session, const PasswordAdminState& s,
                                                 const QString& path, const QDateTime& now);

// "&Speichern": the own changes laid over fresh reads; true when the dialog closes.
[[nodiscard]] bool PasswordAdminSave(StaffLayer& session, PasswordAdminState& s);
