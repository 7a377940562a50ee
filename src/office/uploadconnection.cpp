/*
 * Moves the PDF upload connection between the settings file and session.office.uploadConnection,
 * and puts the outcome of a save into words for the dialog. Loading enters through
 * PdfUploadSettings::Apply, which fills the state and then derives the workstation's PDF choices.
 * Saving runs the other way: the two save functions check their conditions, hand the keys to
 * StoreConnectionSettings, and change the state in memory after the keys were stored. The
 * connection's values and its on/off switch are saved separately, so storing one leaves the other
 * as it was.
 */
#include "office/uploadconnection.h"

#include "core/foldersettings.h"
#include "core/presence.h"
#include "core/systemsettings.h"
#include "core/workstationstate.h"
#include "office/ftptransfer.h"
#include "office/mailconnection.h"
#include "office/officesession.h"
#include "staff/passwords.h"

namespace {
// Runs after the mail connection's step: the PDF choices need both.
void ApplyPdfUpload(OfficeLayer& session, const SettingsReader& r) {
    UploadConnectionState& f = session.office.uploadConnection;
    // The value 1 selects SFTP; a missing key (read as 0) and every other number select FTP.
    f.protocol =
        r.Integer(QStringLiteral("ftptransproto2"), 0) == 1 ? UploadProtocol::Sftp : UploadProtocol::Ftp;
    f.server = r.Text(QStringLiteral("ftpserver2"));
    f.user = r.Text(QStringLiteral("ftpbenutzer2"));
    f.storedPassword = r.Text(QStringLiteral("ftppasswort2"));
    f.folder = r.Text(QStringLiteral("ftpstartordner2"));
    f.webAddress = r.Text(QStringLiteral("ftpinetadress2"));
    f.pdfUploadEnabled = r.Switch(QStringLiteral("pdf_upload_aktiviert2"), false);

    OfferPdfChoices(session);
}
}  // namespace

void OfferPdfChoices(OfficeLayer& session) {
    WorkstationSettings& s = session.workstation;
    const bool mail = session.office.mailConnection.pdfMailEnabled;
    const bool upload = session.office.uploadConnection.pdfUploadEnabled;
    s.pdfEmailEnabled = mail;
    s.pdfUploadEnabled = upload;
    // Needs both switches: with mail on and upload off, the mail choice is offered but this one is
    // not.
    s.pdfUploadWithMessageEnabled = mail && upload;
}

void PdfUploadSettings::Apply(const SettingsReader& settings) {
    ApplyPdfUpload(session_, settings);
}

// Collects refusals in the order they arise, the save's first and the marker's second. The result
// starts as false and turns true once the keys are stored, so a caller can get true together with
// a refusal.
SettingsSave<bool> StoreConnectionSettings(OfficeLayer& session, const QList<SettingChange>& changes,
                                           const QString& note) {
    SettingsSave<bool> out;
    const MarkedSave saved = SaveSettings(session, changes, false);
    if (saved.refusal) out.refusals.push_back(saved.refusal);
    // Without stored keys no change marker is written, since there is no change to announce.
    if (!saved.saved) return out;
    out.result = true;
    if (const Refusal marker = MarkChange(session, note)) out.refusals.push_back(marker);
    return out;
}

SettingsSave<UploadSave> SaveUploadConnection(OfficeLayer& session, const UploadFields& f,
                                              const UploadFields& shown, bool connectionTested,
                                              bool addressTested) {
    OfficeSession& office = session.office;
    // Comes before the test checks, so that an untouched dialog reports Unchanged and does not ask
    // for a connection test.
    if (f == shown) return {UploadSave::Unchanged};
    if (!connectionTested) return {UploadSave::NotTested};
    if (!addressTested) return {UploadSave::AddressNotTested};
    // The inverted form goes both into the file and into storedPassword, so the state in memory
    // equals what the next loading reads.
    const QString stored = InvertWideChars(f.password);
    // An empty password removes its line; a missing key stays missing.
    const QList<SettingChange> changes{{QStringLiteral("ftptransproto2"), QString::number(f.protocol)},
                                       {QStringLiteral("ftpserver2"), f.server},
                                       {QStringLiteral("ftpbenutzer2"), f.user},
                                       {QStringLiteral("ftppasswort2"), stored, true},
                                       {QStringLiteral("ftpstartordner2"), f.folder},
                                       {QStringLiteral("ftpinetadress2"), f.webAddress}};
    SettingsSave<bool> saved = StoreConnectionSettings(session, changes, kUploadChangeNote);
    // Leaves before the state is touched: after a failed save the session still holds the earlier
    // connection.
    if (!saved.result) return {UploadSave::NotStored, std::move(saved.refusals)};
    UploadConnectionState& s = office.uploadConnection;
    // The same mapping as in ApplyPdfUpload, so that the running session and a fresh start agree
    // on the protocol.
    s.protocol = f.protocol == 1 ? UploadProtocol::Sftp : UploadProtocol::Ftp;
    s.server = f.server;
    s.user = f.user;
    s.storedPassword = stored;
    s.folder = f.folder;
    s.webAddress = f.webAddress;
    return {UploadSave::Stored, std::move(saved.refusals)};
}

QString UploadSaveMessage(UploadSave result) {
    switch (result) {
        case UploadSave::Unchanged:
            return QStringLiteral("Die Einstellungen wurden nicht geändert !");
        case UploadSave::NotTested:
            return QStringLiteral("Die Verbindung muss vorher getestet werden!");
        case UploadSave::AddressNotTested:
            return QStringLiteral("Die Internet-Adresse muss vorher getestet werden!");
        case UploadSave::Stored:
            return QStringLiteral("Die Einstellungen wurden gespeichert !");
        case UploadSave::NotStored:
            return QStringLiteral("Die Einstellungen konnten nicht gespeichert werden !");
    }
    // Reached just by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new result lacks its text.
    return QString();
}

SettingsSave<UploadActivation> StoreUploadActivation(OfficeLayer& session, bool enabled, bool shown,
                                                     bool connectionTested, bool addressTested) {
    OfficeSession& office = session.office;
    // The two tests are needed for switching on; switching off goes straight to the save, even
    // when the connection was never tested.
    if (enabled == shown) return {UploadActivation::Unchanged};
    if (enabled && !connectionTested) return {UploadActivation::NeedsConnectionTest};
    if (enabled && !addressTested) return {UploadActivation::NeedsAddressTest};
    const QString value = enabled ? QStringLiteral("an") : QStringLiteral("aus");
    SettingsSave<bool> stored = StoreConnectionSettings(
        session, {{QStringLiteral("pdf_upload_aktiviert2"), value}}, kUploadChangeNote);
    if (!stored.result) return {UploadActivation::NotStored, std::move(stored.refusals)};
    // Changes this flag alone. The workstation's PDF choices derived from it stay as they are
    // until OfferPdfChoices runs again.
    office.uploadConnection.pdfUploadEnabled = enabled;
    return {UploadActivation::Stored, std::move(stored.refusals)};
}

QString UploadActivationMessage(UploadActivation result) {
    switch (result) {
        case UploadActivation::NeedsConnectionTest:
            return QStringLiteral(
                "Um den Upload aktivieren zu können, muss die Verbindung vorher getestet werden !");
        case UploadActivation::NeedsAddressTest:
            return QStringLiteral(
                "Um den Upload aktivieren zu können, muss die Internet-Adresse vorher getestet werden !");
        // Unchanged, Stored and NotStored have no text here and give an empty string.
        default:
            return QString();
    }
}
