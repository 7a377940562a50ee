#pragma once
// Captions of the employee card's contact fields; set from dvconfig.vld at
// every opening.
#include <QString>

#include "core/systemsettings.h"

class SettingsReader;
struct StaffLayer;

struct ContactCaptionsState {
    QString phoneCaption = QStringLiteral("Telefon");
    QString mobileCaption = QStringLiteral("Mobil");
    QString mailCaption = QStringLiteral("E-Mail");
};

// Takes the captions from the folder's settings.
void ApplyContactCaptions(StaffLayer& session, const SettingsReader& r);
// The captions' step of the settings applied at every opening.
class ContactCaptionSettings : public AppliedSetting {
  public:
    explicit ContactCaptionSettings(StaffLayer& session) : session_(session) {}
    void Apply(const SettingsReader& settings) override;

  private:
    StaffLayer& session_;
};
