/*
 * Fills the session's mail connection from the settings. Apply hands the reader to ApplyMail,
 * which overwrites every field of MailConnectionState in the session, so nothing from an earlier
 * opening survives there.
 */
#include "office/mailconnection.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "office/officesession.h"

namespace {
void ApplyMail(OfficeLayer& session, const SettingsReader& r) {
    MailConnectionState& m = session.office.mailConnection;
    m.server = r.Text(QStringLiteral("postausg_server"));
    m.useTls = r.Switch(QStringLiteral("postausg_usetls"), false);
    // Needs useTls from the line above: without a stored port, TLS gives 587 and plain SMTP gives
    // 25.
    m.port = r.Text(QStringLiteral("postausg_port"), m.useTls ? QStringLiteral("587") : QStringLiteral("25"));
    m.address = r.Text(QStringLiteral("postausg_adresse"));
    m.storedPassword = r.Text(QStringLiteral("postausg_kennw"));
    m.pdfMailEnabled = r.Switch(QStringLiteral("pdf_email_aktiviert"), false);
    m.appointmentMailEnabled = r.Switch(QStringLiteral("etermin_email_aktiviert"), false);
}
}  // namespace

void MailConnectionSettings::Apply(const SettingsReader& settings) {
    ApplyMail(session_, settings);
}
