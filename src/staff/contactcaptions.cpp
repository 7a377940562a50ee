/*
 * Copies the phone and mobile captions from the settings, or a default word for each, into the
 * session, where the contacts editor picks them up when it opens.
 */
#include "staff/contactcaptions.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "staff/staffsession.h"

void ApplyContactCaptions(StaffLayer& session, const SettingsReader& r) {
    ContactCaptionsState& t = session.staff.contactCaptions;
    t.phoneCaption = r.Text(QStringLiteral("mainfo1"), QStringLiteral("Telefon"));
    t.mobileCaption = r.Text(QStringLiteral("mainfo2"), QStringLiteral("Mobil"));
    t.mailCaption = QStringLiteral("E-Mail");
}

void ContactCaptionSettings::Apply(const SettingsReader& settings) {
    ApplyContactCaptions(session_, settings);
}
