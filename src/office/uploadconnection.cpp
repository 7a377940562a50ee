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
    s.pdfUploadWithMessageEnabled = mail && upload;
}

void PdfUploadSettings::Apply(const SettingsReader& settings) {
    ApplyPdfUpload(session_, settings);
}

bool StoreConnectionSettings(OfficeLayer& session, const QList<SettingChange>& changes, const QString& note) {
    if (WriteSettings(session, changes, false) == 0) return false;
    WriteChangeMarker(session, note);
    return true;
}

UploadSave SaveUploadConnection(OfficeLayer& session, const UploadFields& f, const UploadFields& shown,
                                bool connectionTested, bool addressTested) {
    OfficeSession& office = session.office;
    if (f == shown) return UploadSave::Unchanged;
    if (!connectionTested) return UploadSave::NotTested;
    if (!addressTested) return UploadSave::AddressNotTested;
    const QString stored = InvertWideChars(f.password);
    // An empty password removes its line; a missing key stays missing.
    const QList<SettingChange> changes{{QStringLiteral("ftptransproto2"), QString::number(f.protocol)},
                                       {QStringLiteral("ftpserver2"), f.server},
                                       {QStringLiteral("ftpbenutzer2"), f.user},
                                       {QStringLiteral("ftppasswort2"), stored, true},
                                       {QStringLiteral("ftpstartordner2"), f.folder},
                                       {QStringLiteral("ftpinetadress2"), f.webAddress}};
    if (!StoreConnectionSettings(session, changes, kUploadChangeNote)) return UploadSave::NotStored;
    UploadConnectionState& s = office.uploadConnection;
    s.protocol = f.protocol == 1 ? UploadProtocol::Sftp : UploadProtocol::Ftp;
    s.server = f.server;
    s.user = f.user;
    s.storedPassword = stored;
    s.folder = f.folder;
    s.webAddress = f.webAddress;
    return UploadSave::Stored;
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
    return QString();
}

UploadActivation StoreUploadActivation(OfficeLayer& session, bool enabled, bool shown, bool connectionTested,
                                       bool addressTested) {
    OfficeSession& office = session.office;
    if (enabled == shown) return UploadActivation::Unchanged;
    if (enabled && !connectionTested) return UploadActivation::NeedsConnectionTest;
    if (enabled && !addressTested) return UploadActivation::NeedsAddressTest;
    const QString value = enabled ? QStringLiteral("an") : QStringLiteral("aus");
    if (!StoreConnectionSettings(session, {{QStringLiteral("pdf_upload_aktiviert2"), value}},
                                 kUploadChangeNote))
        return UploadActivation::NotStored;
    office.uploadConnection.pdfUploadEnabled = enabled;
    return UploadActivation::Stored;
}

QString UploadActivationMessage(UploadActivation result) {
    switch (result) {
        case UploadActivation::NeedsConnectionTest:
            return QStringLiteral(
                "Um den Upload aktivieren zu können, muss die Verbindung vorher getestet werden !");
        case UploadActivation::NeedsAddressTest:
            return QStringLiteral(
                "Um den Upload aktivieren zu können, muss die Internet-Adresse vorher getestet werden !");
        default:
            return QString();
    }
}
