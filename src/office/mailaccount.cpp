/*
 * Tests, saves and deletes the outgoing mail account and stores the two mail switches, turning
 * each result into a German message for the user. Saving and deleting both end in one helper that
 * writes the settings through StoreConnectionSettings and only then updates office.mailConnection,
 * so the session follows what was stored. Whether a test has passed is not remembered here: the
 * caller passes it in as a flag, next to the values it showed before editing. The password is in
 * clear in the fields and inverted in the session and the settings.
 */
#include "office/mailaccount.h"

#include "core/foldersettings.h"
#include "core/presence.h"
#include "office/officesession.h"
#include "staff/passwords.h"

namespace {
const QString kOn = QStringLiteral("an");
const QString kOff = QStringLiteral("aus");

// Writes all five values whether or not each one changed; callers have already ruled out an
// unchanged account. Refusals are handed on in both outcomes, so the caller sees them even after a
// successful store.
SettingsSave<AccountStore> StoreAccount(OfficeLayer& session, const MailAccountFields& f) {
    OfficeSession& office = session.office;
    // InvertWideChars is applied here and again in FieldsOf, so it has to undo itself; a one-way
    // change would break reading the password back.
    const QString stored = InvertWideChars(f.password);
    // An empty value removes its line (a cleared password leaves no trace).
    const QList<SettingChange> changes{{QStringLiteral("postausg_adresse"), f.address},
                                       {QStringLiteral("postausg_kennw"), stored, true},
                                       {QStringLiteral("postausg_server"), f.server},
                                       {QStringLiteral("postausg_port"), f.port},
                                       {QStringLiteral("postausg_usetls"), f.useTls ? kOn : kOff}};
    SettingsSave<bool> saved = StoreConnectionSettings(session, changes, kMailChangeNote);
    // Returning before the session is touched keeps the former account in use when the write
    // fails.
    if (!saved.result) return {AccountStore::NotStored, std::move(saved.refusals)};
    MailConnectionState& m = office.mailConnection;
    m.address = f.address;
    m.storedPassword = stored;
    m.server = f.server;
    m.port = f.port;
    m.useTls = f.useTls;
    return {AccountStore::Stored, std::move(saved.refusals)};
}
}  // namespace

MailAccountFields FieldsOf(const OfficeSession& office) {
    const MailConnectionState& m = office.mailConnection;
    return {m.address, InvertWideChars(m.storedPassword), m.server, m.port, m.useTls};
}

// The checks run from library to port and the first failure decides the result, so nothing is sent
// while a field is missing. With both password and server empty, for example, the user is told
// about the password only.
MailTestResult TestMailAccount(const MailAccountFields& f, const TransferBounds& bounds) {
    if (!CurlOffersSmtpWithTls()) return MailTestResult::NoSmtpWithTls;
    if (f.address.isEmpty()) return MailTestResult::AddressEmpty;
    if (f.password.isEmpty()) return MailTestResult::PasswordEmpty;
    if (f.server.isEmpty()) return MailTestResult::ServerEmpty;
    if (PortNumber(f.port) == 0) return MailTestResult::PortInvalid;
    const MailAccount account{f.server, f.port, f.address, f.password, f.useTls};
    const OutgoingMail mail{f.address, QString(), QStringLiteral("E-Mail von email_test gesendet"),
                            QStringLiteral("Testversand : Diese E-Mail wurde von email_test gesendet\n\n"
                                           "Test Sonderzeichen: ÄÖÜ äüö ß"),
                            QString()};
    switch (SendMail(account, mail, bounds)) {
        case MailStage::Sent:
            return MailTestResult::Passed;
        case MailStage::PortInvalid:
            return MailTestResult::PortInvalid;
        case MailStage::Refused:
        case MailStage::MessageInvalid:  // an address the server could not take
            return MailTestResult::Refused;
        case MailStage::NotClosed:
            return MailTestResult::NotClosed;
        // Leaves the switch for the NotConnected return below, which also catches any stage not
        // listed here.
        case MailStage::NotConnected:
            break;
    }
    return MailTestResult::NotConnected;
}

// Only the Passed text uses the address; for other results the argument has no effect.
QString MailTestMessage(MailTestResult result, const QString& address) {
    switch (result) {
        case MailTestResult::Passed:
            return QStringLiteral(
                       "Die E-Mail - Verbindung konnte hergestellt werden!\n\n"
                       "Eine Test-E-Mail wurde an die Absenderadresse '") +
                   address + QStringLiteral("' gesendet.");
        case MailTestResult::NoSmtpWithTls:
            return QStringLiteral(
                "Die Programmbibliothek libcurl bietet kein SMTP mit TLS an!\n\n"
                "Eine Verbindung zum E-Mail-Konto kann daher nicht hergestellt werden.");
        case MailTestResult::AddressEmpty:
            return QStringLiteral("Feld E-Mail - Adresse ist leer!");
        case MailTestResult::PasswordEmpty:
            return QStringLiteral("Feld Kennwort ist leer!");
        case MailTestResult::ServerEmpty:
            return QStringLiteral("Feld Postausgangsserver ist leer!");
        case MailTestResult::PortInvalid:
            return kPortInvalidMessage;
        case MailTestResult::NotConnected:
            return QStringLiteral("S0 - Die E-Mail - Verbindung konnte nicht hergestellt werden!");
        case MailTestResult::Refused:
            return QStringLiteral(
                "S1 - Die E-Mail - Verbindung konnte hergestellt werden,\n\n"
                "das Senden ist jedoch fehlgeschlagen!");
        case MailTestResult::NotClosed:
            return QStringLiteral("S2 - Die E-Mail - Verbindung konnte nicht getrennt werden!");
    }
    return QString();
}

SettingsSave<AccountStore> SaveMailAccount(OfficeLayer& session, const MailAccountFields& fields,
                                           const MailAccountFields& remembered, bool tested) {
    // Comparing first means unchanged fields give Unchanged even if their port is invalid or no
    // test was made. After that, an invalid port is reported ahead of a missing test.
    if (fields == remembered) return {AccountStore::Unchanged};
    if (PortNumber(fields.port) == 0) return {AccountStore::PortInvalid};
    if (!tested) return {AccountStore::NotTested};
    return StoreAccount(session, fields);
}

// Bypasses SaveMailAccount, whose test requirement would turn the emptied account away. TLS is off
// in the empty account, so its line is written as "aus" while the four empty texts lose theirs. An
// account with nothing but TLS switched on still differs from the empty one and is stored.
SettingsSave<AccountStore> DeleteMailAccount(OfficeLayer& session, const MailAccountFields& remembered) {
    const MailAccountFields empty;
    if (empty == remembered) return {AccountStore::Unchanged};
    return StoreAccount(session, empty);
}

QString SaveMessage(AccountStore result) {
    switch (result) {
        case AccountStore::Unchanged:
            return QStringLiteral("Die Einstellungen wurden nicht geändert !");
        case AccountStore::NotTested:
            return QStringLiteral("Die Verbindung muss vorher getestet werden!");
        case AccountStore::PortInvalid:
            return kPortInvalidMessage;
        case AccountStore::Stored:
            return QStringLiteral("Die Einstellungen wurden gespeichert !");
        case AccountStore::NotStored:
            return QStringLiteral("Die Einstellungen konnten nicht gespeichert werden !");
    }
    return QString();
}

// Only the two store results need their own wording; the rest, such as Unchanged, share the text
// used for saving.
QString DeleteMessage(AccountStore result) {
    switch (result) {
        case AccountStore::Stored:
            return QStringLiteral("Die Einstellungen wurden gelöscht !");
        case AccountStore::NotStored:
            return QStringLiteral("Die Einstellungen konnten nicht gelöscht werden !");
        default:
            return SaveMessage(result);
    }
}

SettingsSave<SwitchStore> StoreMailSwitches(OfficeLayer& session, const MailSwitches& now,
                                            const MailSwitches& shown, bool tested) {
    OfficeSession& office = session.office;
    QList<SettingChange> changes;
    // Returns false only for a switch going from off to on without a test; switching off never
    // needs one.
    const auto consider = [&](bool value, bool before, const char* key) {
        if (value == before) return true;
        if (value && !tested) return false;
        changes << SettingChange{QLatin1String(key), value ? kOn : kOff};
        return true;
    };
    // One switch turned away drops the whole save. Untested, with pdfMail going off and
    // appointmentMail going on, the first change is already in the list, yet NeedsTest returns
    // before anything is written.
    if (!consider(now.pdfMail, shown.pdfMail, "pdf_email_aktiviert") ||
        !consider(now.appointmentMail, shown.appointmentMail, "etermin_email_aktiviert"))
        return {SwitchStore::NeedsTest};
    if (changes.isEmpty()) return {SwitchStore::Unchanged};
    // A refused lock leaves the file as it was, without a further message.
    SettingsSave<bool> stored = StoreConnectionSettings(session, changes, kMailChangeNote);
    if (!stored.result) return {SwitchStore::NotStored, std::move(stored.refusals)};
    // Both switches are copied, though perhaps only one was written; the other equals its shown
    // value.
    office.mailConnection.pdfMailEnabled = now.pdfMail;
    office.mailConnection.appointmentMailEnabled = now.appointmentMail;
    return {SwitchStore::Stored, std::move(stored.refusals)};
}
