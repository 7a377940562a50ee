#pragma once
// The administrator's tool for the employees' passwords and read-only flags.
// Every change is made in copies and written only by the save.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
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

// Reads the files the dialog shows; what could not be read, in the order met.
[[nodiscard]] std::vector<Refusal> PasswordAdminShow(StaffLayer& session, PasswordAdminState& s);
void PasswordAdminSelect(PasswordAdminState& s, const QString& key);
// "&Zurücksetzen": the selected employee gets the marker (no password).
Refusal PasswordAdminReset(PasswordAdminState& s);
Refusal PasswordAdminSetReadOnly(PasswordAdminState& s, bool readOnly);

enum class PasswordExecute { Refused, Done, OfferFile };
struct [[nodiscard]] PasswordExecution {
    PasswordExecute done = PasswordExecute::Done;
    Refusal refusal;   // with Refused
    QString doneText;  // otherwise: what the user is told was done
};
// "&Ausführen"; OfferFile after a generation: the passwords may go into a text file.
PasswordExecution PasswordAdminExecute(PasswordAdminState& s, NewPasswordTarget target, const QString& text);

// "passworte_DDMMYYYY_HHhMM.txt".
QString PasswordFileName(const QDateTime& now);
enum class PasswordFileSave { Written, InsideDataFolder, Failed };
struct [[nodiscard]] PasswordFileSaving {
    PasswordFileSave result = PasswordFileSave::Written;
    Refusal refusal;  // unless Written
};
// Writes the generated passwords to path: never inside the data folder, the
// file owner-only from its creation, an existing file replaced only by a
// complete one.
PasswordFileSaving WritePasswordFile(StaffLayer& session, const PasswordAdminState& s, const QString& path,
                                     const QDateTime& now);
// What the user is told after the passwords went into path.
QString PasswordFileWrittenText(const QString& path);

// "&Speichern": the own changes laid over fresh reads. Nothing refused closes
// the dialog; a lock left behind after writing is refused though written.
struct [[nodiscard]] PasswordAdminSaving {
    bool closes = true;
    Refusal refusal;
};
PasswordAdminSaving PasswordAdminSave(StaffLayer& session, PasswordAdminState& s);
