#include "timerec/contactcaptions.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"

void InstallContactCaptionsOwner() {
    InstallAppliedContactCaptions(
        [](const SettingsReader& r) {
            ContactCaptionsState& t = ContactCaptions();
            t.phoneCaption = r.Text(QStringLiteral("mainfo1"), QStringLiteral("Telefon"));
            t.mobileCaption = r.Text(QStringLiteral("mainfo2"), QStringLiteral("Mobil"));
            t.mailCaption = QStringLiteral("E-Mail");
        });
}
