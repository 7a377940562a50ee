/*
 * Fills the phone and mobile captions from the settings, passing the German default texts along,
 * and sets the mail caption to a fixed text.
 */
#include "timerec/contactcaptions.h"

#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "timerec/timerecordingsession.h"

void ApplyContactCaptions(TimeRecordingLayer& session, const SettingsReader& r) {
    ContactCaptionsState& t = session.timeRecording.contactCaptions;
    t.phoneCaption = r.Text(QStringLiteral("mainfo1"), QStringLiteral("Telefon"));
    t.mobileCaption = r.Text(QStringLiteral("mainfo2"), QStringLiteral("Mobil"));
    t.mailCaption = QStringLiteral("E-Mail");
}

void InstallContactCaptionsOwner(TimeRecordingLayer& session) {
    // The step keeps a reference to the session, so the session must outlive it.
    InstallAppliedContactCaptions(session,
                                  [&session](const SettingsReader& r) { ApplyContactCaptions(session, r); });
}
