#pragma once
// Captions of the employee card's contact fields; set from dvconfig.vld at
// every opening.
#include <QString>

class SettingsReader;
struct StaffLayer;

struct ContactCaptionsState {
    QString phoneCaption = QStringLiteral("Telefon");
    QString mobileCaption = QStringLiteral("Mobil");
    QString mailCaption = QStringLiteral("E-Mail");
};

// Takes the captions from the folder's settings.
void ApplyContactCaptions(StaffLayer& session, const SettingsReader& r);
// Installs the captions' step of the settings applied at every opening.
void InstallContactCaptionsOwner(StaffLayer& session);
