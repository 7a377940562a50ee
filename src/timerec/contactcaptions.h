#pragma once
// Captions of the employee card's contact fields; set from dvconfig.vld at
// every opening.
#include <QString>

struct ContactCaptionsState {
    QString phoneCaption = QStringLiteral("Telefon");
    QString mobileCaption = QStringLiteral("Mobil");
    QString mailCaption = QStringLiteral("E-Mail");
};

ContactCaptionsState& ContactCaptions();
// Installs the captions' step of the settings applied at every opening.
void InstallContactCaptionsOwner();
