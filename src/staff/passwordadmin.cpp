/*
 * Holds the logic behind the password administration dialog, working on a PasswordAdminState that
 * keeps each list twice: as loaded and as edited. PasswordAdminShow fills both copies and has to
 * run first. PasswordAdminSelect then sets the key that the reset, the read-only switch and the
 * single-password change refuse to work without. Those steps touch the edited copies and raise a
 * changed flag. PasswordAdminSave hands loaded and edited lists on together, so the user's own
 * edits can be told apart from what others stored meanwhile. After a generation, WritePasswordFile
 * can export the plain passwords before they are lost with the state.
 */
#include "staff/passwordadmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "platform/wholefile.h"
#include "staff/employees.h"
#include "staff/longnames.h"
#include "staff/passwordfile.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

namespace {

const QString kNoSelection = QStringLiteral("Es ist kein Mitarbeiter ausgewählt");
const QString kEnterPassword = QStringLiteral("Geben Sie ein Passwort ein.");

// The stored value of a typed password: the marker plain, anything else scrambled.
QString StoredForm(const QString& password) {
    const QString cut = CutPassword(password);
    return cut == kNoPasswordMarker ? cut : InvertWideChars(cut);
}

// Derives the caption from the edited lines, so a change that has not been saved yet already
// shows. It is called after a selection and after the changes that touch every line.
void ShowPasswordState(PasswordAdminState& s) {
    const int i = s.passwordLines.IndexOfName(s.selectedKey);
    if (i < 0) {
        s.passwordStateCaption = QStringLiteral("nicht gef.");
        return;
    }
    // The raw stored value is compared without unscrambling, because the marker is stored plain.
    // "mivo" gives unset, while a scrambled value gives "verschlüsselt" and makes the reset button
    // visible.
    const bool unset = s.passwordLines.ValueFromIndex(i).left(kPasswordLength) == kNoPasswordMarker;
    s.passwordStateCaption = unset ? kNoPasswordMarker : QStringLiteral("verschlüsselt");
    s.resetVisible = !unset;
}

// 26 small letters, 10 digits and 26 capitals make 62 characters. The upper bound of bounded(62)
// is exclusive, so the index runs from 0 to 61 and misses the terminating null at 62. A changed
// alphabet needs a changed bound.
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Six characters of the alphabet, each drawn without bias from the system's secure source.
QString GeneratedPassword() {
    QString password;
    for (int i = 0; i < 6; ++i) password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(62)]);
    return password;
}

// Compares the folder that would hold path with folder itself, both in canonical form, so that
// links and ".." steps cannot hide that they are the same place. The file at path need not exist
// yet, since only its parent folder is resolved.
bool InsideFolder(const QString& path, const QString& folder) {
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, and two empty texts would
    // otherwise compare as equal.
    if (dir.isEmpty() || root.isEmpty()) return false;
    // The added slash keeps neighbours apart: with root "/srv/data", the folder "/srv/data/x" is
    // inside but "/srv/database" is not.
    return dir == root || dir.startsWith(root + u'/');
}

}  // namespace

std::vector<Refusal> PasswordAdminShow(StaffLayer& session, PasswordAdminState& s) {
    // Starts from an empty state, so no selection, changed flag or generated password of an
    // earlier showing survives.
    s = PasswordAdminState{};
    std::vector<Refusal> refused;
    StringList keys;
    const EmployeeFileRead employees = ReadEmployees(session, keys);
    if (employees.read == ListLoad::Loaded) s.employeeKeys = SortedAlphabetically(keys.Lines());
    if (employees.refusal) refused.push_back(employees.refusal);
    const PasswordFileOutcome passwords = LoadPasswordLines(session, s.loadedPasswords);
    // Without a password file the long names are not read either, and passwordsRead stays false,
    // which makes the save skip the passwords.
    if (passwords.state == PasswordFileWrite::Missing) {
        refused.push_back(Refusal::Stated(QStringLiteral("Keine Mitarbeiter-Passwort-Datei gefunden !")));
        return refused;
    }
    if (passwords.refusal) refused.push_back(passwords.refusal);
    s.passwordLines = s.loadedPasswords;
    s.passwordsRead = true;
    const QString& names = session.catalogue.LongNameFilePath;
    if (!CreateDataFile(names, StringList{})) {
        refused.push_back(
            Refusal::Stated(QStringLiteral("Keine Datei mit Mitarbeiter-Langbezeichungen gefunden !")));
    } else if (Refusal r = LoadData(session, names, s.loadedLongNames)) {
        refused.push_back(r);
    } else {
        // The session's own list is replaced only after a successful read; a refused one leaves it
        // as it was.
        session.employeeLists.longNames = s.loadedLongNames;
    }
    s.longNames = s.loadedLongNames;
    s.readOnlyRuleCaption = session.folderSettings.employeeReadOnlyInForce
                                ? QStringLiteral("ist aktiviert")
                                : QStringLiteral("ist deaktiviert");
    return refused;
}

void PasswordAdminSelect(PasswordAdminState& s, const QString& key) {
    // An empty key keeps the previous selection and its captions.
    if (key.isEmpty()) return;
    s.selectedKey = key;
    s.chosenLongName = s.longNames.Value(key, kEmployeeLineMatch);
    ShowPasswordState(s);
    s.readOnly = HasReadOnlyFlag(s.longNames, key);
}

Refusal PasswordAdminReset(PasswordAdminState& s) {
    if (s.selectedKey.isEmpty()) return Refusal::Stated(kNoSelection);
    ClearStoredPassword(s.passwordLines, s.selectedKey);
    s.passwordStateCaption = kNoPasswordMarker;
    s.passwordsChanged = true;
    s.resetVisible = false;
    return {};
}

// The flag is a line of its own in the long-name list: present means read-only, absent means not.
// The index is looked up first, so setting it twice adds no second line and clearing a missing one
// deletes nothing.
Refusal PasswordAdminSetReadOnly(PasswordAdminState& s, bool readOnly) {
    if (s.selectedKey.isEmpty()) return Refusal::Stated(kNoSelection);
    const int i = ReadOnlyFlagIndex(s.longNames, s.selectedKey);
    if (readOnly && i < 0) s.longNames.Add(ReadOnlyFlagName(s.selectedKey) + QStringLiteral("=1"));
    if (!readOnly && i >= 0) s.longNames.Delete(i);
    s.readOnly = readOnly;
    s.readOnlyFlagsChanged = true;
    return {};
}

PasswordExecution PasswordAdminExecute(PasswordAdminState& s, NewPasswordTarget target, const QString& text) {
    // Generation needs neither a selection nor a text, so it comes before the checks on both. Its
    // six letters and digits stay under the 10-character limit and cannot equal the four-character
    // marker, so RefusedPasswordText is not asked.
    if (target == NewPasswordTarget::Generated) {
        // Copying first gives the text-file list the same number of lines, so that both can be
        // assigned by index in the loop.
        s.passwordFileLines = s.passwordLines;
        for (int i = 0; i < s.passwordLines.Count(); ++i) {
            const QString name = s.passwordLines.Name(i);
            const QString password = GeneratedPassword();
            // The two lists part here: the file list gets the password readable, with the name
            // repeated behind it, while the line to be stored gets it scrambled.
            s.passwordFileLines[i] = name + u'=' + password + u' ' + FitCharactersRight(name, 30);
            s.passwordLines[i] = name + u'=' + InvertWideChars(password);
        }
        s.passwordsChanged = true;
        ShowPasswordState(s);
        return {
            PasswordExecute::OfferFile,
            {},
            QStringLiteral(
                "Allen Mitarbeitern ist jetzt ein automatisch erstelltes Passwort zugeordnet.\nAls Nächstes "
                "können die "
                "Passworte in einer Textdatei gespeichert werden.\n\nWählen Sie 'Abbrechen' um die "
                "Änderungen "
                "rückgängig zu machen.")};
    }
    if (text.isEmpty()) return {PasswordExecute::Refused, Refusal::Stated(kEnterPassword)};
    // "mivo" means no password and has its own button.
    if (const QString why = RefusedPasswordText(text); !why.isEmpty())
        return {PasswordExecute::Refused, Refusal::Stated(why)};
    // From here the text is known to be storable. The selection is checked only for this target,
    // as the change for everyone works without one.
    if (target == NewPasswordTarget::SelectedEmployee) {
        if (s.selectedKey.isEmpty()) return {PasswordExecute::Refused, Refusal::Stated(kNoSelection)};
        s.passwordLines.SetValue(s.selectedKey, StoredForm(text));
        s.passwordStateCaption = QStringLiteral("verschlüsselt");
        s.resetVisible = true;
        s.passwordsChanged = true;
        return {PasswordExecute::Done,
                {},
                QStringLiteral("Dem gewählten Mitarbeiter ist jetzt dieses Passwort zugeordnet.\n\nWählen "
                               "Sie 'Abbrechen' um die Änderung rückgängig zu machen.")};
    }
    // Runs over every line of the list, so lines of administrator roles in it get the same
    // password as the employees.
    for (int i = 0; i < s.passwordLines.Count(); ++i)
        s.passwordLines[i] = s.passwordLines.Name(i) + u'=' + StoredForm(text);
    s.passwordsChanged = true;
    ShowPasswordState(s);
    return {PasswordExecute::Done,
            {},
            QStringLiteral("Allen Mitarbeitern ist jetzt dieses Passwort zugeordnet.\n\nWählen Sie "
                           "'Abbrechen' um die Änderung rückgängig zu machen.")};
}

// For 5 March 2024, 09:07 this gives "passworte_05032024_09h07.txt". In the format texts "MM" is
// the month and "mm" the minute.
QString PasswordFileName(const QDateTime& now) {
    return QStringLiteral("passworte_%1_%2h%3.txt")
        .arg(now.date().toString(QStringLiteral("ddMMyyyy")), now.toString(QStringLiteral("HH")),
             now.toString(QStringLiteral("mm")));
}

PasswordFileSaving WritePasswordFile(StaffLayer& session, const PasswordAdminState& s, const QString& path,
                                     const QDateTime& now) {
    if (InsideFolder(path, session.dataFolder.path))
        return {PasswordFileSave::InsideDataFolder,
                Refusal::Stated(
                    QStringLiteral("Die Passwort-Datei darf nicht im VELORIN-Ordner gespeichert werden !"))};
    QStringList lines{QString(), QStringLiteral("Passworte automatisch erstellt am %1")
                                     .arg(now.toString(QStringLiteral("dd.MM.yyyy HH:mm")))};
    // A blank line goes before each entry, and the whole content is built in memory before the
    // file is touched.
    for (const QString& line : s.passwordFileLines.Lines()) lines << QString() << line;
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";

    // Owner-only from its first byte, and put in place only when complete.
    if (!WriteOwnerOnlyFile(path, bytes))
        return {PasswordFileSave::Failed,
                Refusal::Stated(QStringLiteral("Passwort-Datei kann nicht gespeichert werden !"))};
    return {PasswordFileSave::Written};
}

QString PasswordFileWrittenText(const QString& path) {
    return QStringLiteral("Passworte sind in Datei\n\n%1\n\ngespeichert.").arg(path);
}

// Saves in two independent steps, passwords first. Each step that succeeds makes the edited list
// the new loaded one and clears its flag, so when the long names fail, a second attempt does not
// write the passwords again.
PasswordAdminSaving PasswordAdminSave(StaffLayer& session, PasswordAdminState& s) {
    Refusal unreleased;
    if (s.passwordsRead && s.passwordsChanged) {
        // The callback gets the lines as freshly read, not those shown in the dialog, and only the
        // differences between loaded and edited are laid over them.
        PasswordFileOutcome written = ChangePasswordFile(
            session, QStringLiteral("PwReset"),
            [&](StringList& fresh) { ApplyOwnChanges(s.loadedPasswords, s.passwordLines, fresh); });
        // The changed flag stays set here, so the dialog remains open and the save can be
        // repeated.
        if (written.state != PasswordFileWrite::Written) return {false, written.refusal};
        unreleased = written.refusal;
        s.loadedPasswords = s.passwordLines;
        s.passwordsChanged = false;
    }
    if (s.readOnlyFlagsChanged) {
        const LongNamesWrite w = WriteLongNames(session, s.loadedLongNames, s.longNames);
        if (!w.written) return {false, w.refusal};
        // Only one refusal can be reported, and one left from the password step takes precedence.
        if (!unreleased) unreleased = w.refusal;
        s.loadedLongNames = s.longNames;
        s.readOnlyFlagsChanged = false;
    }
    return {true, unreleased};
}
