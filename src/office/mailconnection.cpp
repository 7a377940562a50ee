#include "office/mailconnection.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"

namespace {
void ApplyMail(const SettingsReader& r) {
    MailConnectionState& m = MailConnection();
    m.PostAusgServerEdit = r.Text(QStringLiteral("postausg_server"));
    m.SSLCBox = r.Switch(QStringLiteral("postausg_usetls"), false);
    m.PortEdit =
        r.Text(QStringLiteral("postausg_port"), m.SSLCBox ? QStringLiteral("587") : QStringLiteral("25"));
    m.MailAdresseEdit = r.Text(QStringLiteral("postausg_adresse"));
    m.MailKennwortStored = r.Text(QStringLiteral("postausg_kennw"));
    m.AktivierePdfEmailCBox = r.Switch(QStringLiteral("pdf_email_aktiviert"), false);
    m.AktiviereEteminEmailCBox = r.Switch(QStringLiteral("etermin_email_aktiviert"), false);
}
}  // namespace

void InstallMailConnectionOwner() {
    InstallAppliedMailConnection(ApplyMail);
}
