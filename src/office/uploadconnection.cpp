#include "office/uploadconnection.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "core/workstationstate.h"
#include "office/mailconnection.h"

namespace {
// Runs after the mail connection's step: the PDF choices need both.
void ApplyPdfUpload(const SettingsReader& r) {
    UploadConnectionState& f = UploadConnection();
    f.RemoteArt2CBox = r.Integer(QStringLiteral("ftptransproto2"), 0);
    f.FtpServer2Edit = r.Text(QStringLiteral("ftpserver2"));
    f.FtpBenutzer2Edit = r.Text(QStringLiteral("ftpbenutzer2"));
    f.FtpPasswort2Stored = r.Text(QStringLiteral("ftppasswort2"));
    f.FtpStartordner2Edit = r.Text(QStringLiteral("ftpstartordner2"));
    f.FtpInternetAdresse2Edit = r.Text(QStringLiteral("ftpinetadress2"));
    f.AktivierePdfUpload2CBox = r.Switch(QStringLiteral("pdf_upload_aktiviert2"), false);

    WorkstationSettings& s = WorkstationSettingsState();
    s.pdfEmailEnabled = MailConnection().AktivierePdfEmailCBox;
    s.pdfUploadEnabled = f.AktivierePdfUpload2CBox;
    s.pdfUploadWithMessageEnabled = MailConnection().AktivierePdfEmailCBox && f.AktivierePdfUpload2CBox;
}
}  // namespace

void InstallUploadConnectionOwner() {
    InstallAppliedPdfUpload(ApplyPdfUpload);
}
