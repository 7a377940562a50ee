/*
 * Changes an employee's own password in steps held in OwnPasswordState. StartOwnPasswordChange
 * resets the state, ProveCurrentPassword loads the password lines and checks the typed password
 * against them, and only its success opens the step in which SaveOwnPassword accepts a new one.
 * The lines loaded by the proof are reused by the save, which writes either a change file in cloud
 * mode or the password file itself.
 */
#include "staff/ownpassword.h"

#include "core/changefiles.h"
#include "core/foldersettings.h"
#include "staff/passwordfile.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

void StartOwnPasswordChange(OwnPasswordState& s, const QString& key, const QString& name) {
    // Replacing the whole state also drops the loaded lines and the error text of the previous
    // employee.
    s = OwnPasswordState{};
    s.employeeKey = key;
    s.employeeName = name;
    if (!key.isEmpty()) s.step = OwnPasswordStep::ProveCurrent;
}

OwnPasswordProofResult ProveCurrentPassword(StaffLayer& session, OwnPasswordState& s, const QString& typed) {
    if (s.step == OwnPasswordStep::ChooseEmployee) return {OwnPasswordProof::Refused};
    if (typed.isEmpty()) {
        s.errorText = QStringLiteral("Aktuelles Passwort fehlt");
        return {OwnPasswordProof::Refused};
    }
    // Each attempt loads the lines again, so a repeated proof does not compare with those of an
    // earlier one.
    if (const PasswordFileOutcome read = LoadPasswordLines(session, s.passwordLines);
        read.state != PasswordFileWrite::Written) {
        OwnPasswordProofResult noFile{OwnPasswordProof::NoFile};
        if (read.refusal) noFile.refusals.push_back(read.refusal);
        noFile.refusals.push_back(
            Refusal::Stated(QStringLiteral("Passwortdatei kann nicht geöffnet werden !")));
        return noFile;
    }
    const QString stored = ReadStoredPassword(s.passwordLines, s.employeeKey);
    // The step is left as it was, so SaveOwnPassword still refuses after this result.
    if (stored.isEmpty()) return {OwnPasswordProof::NoLine};
    if (!PasswordFits(stored, typed)) {
        s.errorText = QStringLiteral("Aktuelles Passwort ist falsch");
        return {OwnPasswordProof::Wrong};
    }
    s.errorText.clear();
    s.step = OwnPasswordStep::EnterNew;
    return {OwnPasswordProof::Proved};
}

OwnPasswordSaveResult SaveOwnPassword(StaffLayer& session, OwnPasswordState& s, const QString& password,
                                      const QString& confirmation) {
    if (s.step != OwnPasswordStep::EnterNew) return {OwnPasswordSave::Refused};
    if (password.isEmpty()) {
        s.errorText = QStringLiteral("Neues Passwort fehlt");
        return {OwnPasswordSave::Refused};
    }
    // Checked before the password's own rules: with a new password typed and no confirmation, the
    // focus moves to the confirmation and both fields keep their text, even if the password would
    // be refused next.
    if (confirmation.isEmpty()) {
        s.errorText = QStringLiteral("Bestätigung neues Passwort fehlt");
        return {OwnPasswordSave::Refused, true};
    }
    if (const QString why = RefusedPasswordText(password); !why.isEmpty()) {
        s.errorText = why;
        return {OwnPasswordSave::Refused, false, true};
    }
    if (password != confirmation) {
        s.errorText = QStringLiteral("Neues Passwort und Bestätigung sind nicht gleich");
        return {OwnPasswordSave::Refused, false, true};
    }
    const QString& key = s.employeeKey;
    if (s.passwordLines.IndexOfName(key) < 0) return {OwnPasswordSave::Saved};  // no line: nothing to store
    // The change is made on a copy, so s.passwordLines still matches the proof if writing fails.
    StringList changed = s.passwordLines;
    WriteStoredPassword(changed, key, password);
    if (session.folderSettings.cloudMode) {
        // Cloud mode hands over just this employee's line, key, "=" and the stored form taken from
        // the copy, instead of the whole list.
        const StringList line{key + u'=' + changed.Value(key)};
        if (Refusal r = AddPasswordChangeFile(session, PasswordChangeFile(session, key), line))
            return {OwnPasswordSave::NotWritten, false, false, r};
    } else {
        // The opener holds the lock, so the lines the proof read are still the file's.
        PasswordFileOutcome written = ChangePasswordFile(
            session, QString(), [&](StringList& lines) { WriteStoredPassword(lines, key, password); }, true,
            &changed);
        if (written.state != PasswordFileWrite::Written)
            return {OwnPasswordSave::NotWritten, false, false, written.refusal};
    }
    // Reached only after a successful write; a further save in the same state then builds on the
    // new lines.
    s.passwordLines = changed;
    session.staff.passwords.enteredPassword = CutPassword(password);
    return {OwnPasswordSave::Saved};
}
