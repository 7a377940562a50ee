/*
 * Checks, stores and reports the five administrator passwords, which live in two files.
 * SaveAdminPasswords works in two phases: it checks the rows in order and stops at the first
 * refusal, and only when no row is refused does it write. The system password has its own file but
 * is saved from inside the change of the role lines' file. AdminPasswordInfoText reads both files
 * back and reduces each stored password to set or not set. A row number is the AdminRole value
 * throughout, with row 0 the system administrator.
 */
#include "staff/adminpasswords.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "staff/passwordfile.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

namespace {

// The role line of a row of dvmapass.vld (the system row has none).
QString RoleLine(int row) {
    // Row 0 falls through to the empty string, which names no line, so both loops that call this
    // start at row 1.
    switch (static_cast<AdminRole>(row)) {
        case AdminRole::Appointment:
            return kAppointmentAdminRole;
        case AdminRole::SickLeave:
            return kSickAdminRole;
        case AdminRole::Vacation:
            return kVacationAdminRole;
        case AdminRole::Time:
            return kTimeAdminRole;
        case AdminRole::System:
            break;
    }
    return QString();
}

// The marker is a stored text that stands for no password, so it counts the same as an empty one.
QString SetOrNot(const QString& stored) {
    return stored.isEmpty() || stored == kNoPasswordMarker ? QStringLiteral("nicht gesetzt")
                                                           : QStringLiteral("gesetzt");
}

}  // namespace

// Indexes are zero-based: row 2 takes kindNames[5] and row 3 takes kindNames[4]. With only five
// names, row 3 is named after the fifth and row 2 shrinks to "-Administrator".
std::array<QString, kAdminRoleCount> AdminRoleCaptions(const StringList& kindNames) {
    auto kind = [&](int i) { return i < kindNames.Count() ? kindNames[i] : QString(); };
    return {QStringLiteral("System-Administrator"), QStringLiteral("Termin-Administrator"),
            kind(5) + QStringLiteral("-Administrator"), kind(4) + QStringLiteral("-Administrator"),
            QStringLiteral("Zeit-Administrator")};
}

AdminPasswordResult SaveAdminPasswords(StaffLayer& session, const AdminPasswordEntries& entries,
                                       const StringList& kindNames) {
    const auto captions = AdminRoleCaptions(kindNames);
    for (int row = 0; row < kAdminRoleCount; ++row) {
        const AdminPasswordEntry& e = entries[row];
        // An empty password means the row is left as stored; a confirmation typed without one is
        // ignored.
        if (e.password.isEmpty()) continue;
        AdminPasswordResult refused{AdminPasswordSave::InputRefused, row};
        if (e.confirmation.isEmpty()) {
            refused.error = captions[row] + QStringLiteral(" : Bestätigung neues Passwort fehlt");
            refused.focusConfirmation = true;
            return refused;
        }
        // From here on a refusal empties both edits and focuses the password; the missing
        // confirmation above keeps what was typed.
        refused.clearRow = true;
        // The cut form is tested because that is what gets stored, and a stored marker would read
        // back as no password.
        if (CutPassword(e.password) == kNoPasswordMarker) {
            refused.error = captions[row] + QStringLiteral(" : Passwort 'mivo' nicht zulässig");
            return refused;
        }
        if (const QString why = RefusedPasswordText(e.password); !why.isEmpty()) {
            refused.error = captions[row] + QStringLiteral(" : ") + why;
            return refused;
        }
        if (e.password != e.confirmation) {
            refused.error =
                captions[row] + QStringLiteral(" : Neues Passwort und Bestätigung sind nicht gleich");
            return refused;
        }
    }

    const DataFolderCatalogue& c = session.catalogue;
    // Needed even when only row 0 was filled in, since the system password is written from within
    // this file's change.
    if (!QFileInfo::exists(c.PasswordFilePath))
        return {AdminPasswordSave::NotWritten,
                -1,
                false,
                false,
                QString(),
                Refusal::Stated(QStringLiteral("Passwortdatei kann im Moment nicht bearbeitet werden !"))};
    // The callback returns nothing, so the outcome of the inner save is carried out through this
    // variable.
    Refusal adminFileRefused;
    const PasswordFileOutcome written =
        ChangePasswordFile(session, QStringLiteral("AdminP"), [&](StringList& lines) {
            for (int row = 1; row < kAdminRoleCount; ++row)
                if (!entries[row].password.isEmpty())
                    WriteStoredPassword(lines, RoleLine(row), entries[row].password);
            // Written while the password file's lock is held and its read succeeded,
            // so a refused lock or read leaves both files as they were.
            if (!entries[0].password.isEmpty())
                adminFileRefused = SaveList(c.AdminPasswordFilePath,
                                            StringList{InvertWideChars(CutPassword(entries[0].password))});
        });
    if (written.state != PasswordFileWrite::Written)
        return {AdminPasswordSave::NotWritten, -1, false, false, QString(), written.refusal};
    // The admin file's refusal was met first, inside the password file's change.
    if (adminFileRefused)
        return {AdminPasswordSave::NotWritten, -1, false, false, QString(), adminFileRefused};
    // The role lines were written but something was refused along the way: the status stays Saved
    // and the refusal goes with it.
    if (written.refusal) return {AdminPasswordSave::Saved, -1, false, false, QString(), written.refusal};
    return {AdminPasswordSave::Saved};
}

AdminPasswordInfo AdminPasswordInfoText(StaffLayer& session) {
    const DataFolderCatalogue& c = session.catalogue;
    AdminPasswordInfo info;
    StringList admin, roles;
    // A missing file is no refusal; the system password then simply counts as not set.
    if (QFileInfo::exists(c.AdminPasswordFilePath))
        if (Refusal r = LoadData(session, c.AdminPasswordFilePath, admin)) {
            info.refusals.push_back(r);
            admin.Clear();
        }
    if (const PasswordFileOutcome read = LoadPasswordLines(session, roles);
        read.state != PasswordFileWrite::Written) {
        if (read.refusal) info.refusals.push_back(read.refusal);
        roles.Clear();
    }
    // The parts follow the row order, so s, t, k, u, z are rows 0 to 4. With only the system and
    // vacation passwords stored, s and u show "gesetzt" and the other three "nicht gesetzt".
    QStringList parts{SetOrNot(ReadSystemAdminPassword(admin))};
    for (int row = 1; row < kAdminRoleCount; ++row)
        parts << SetOrNot(ReadStoredPassword(roles, RoleLine(row)));
    info.text = QStringLiteral("  s=%1 | t=%2 | k=%3 | u=%4 | z=%5")
                    .arg(parts[0], parts[1], parts[2], parts[3], parts[4]);
    return info;
}
