#include "timerec/contactcaptions.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"

void InstallContactCaptionsOwner() {
    InstallAppliedContactCaptions(
        [](const SettingsReader& r) {
            ContactCaptionsState& t = ContactCaptions();
            t.BezTelefonLabel = r.Text(QStringLiteral("mainfo1"), QStringLiteral("Telefon"));
            t.BezMobilLabel = r.Text(QStringLiteral("mainfo2"), QStringLiteral("Mobil"));
            t.BezMailLabel = QStringLiteral("E-Mail");
        });
}
