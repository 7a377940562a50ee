#pragma once
// Captions of the employee card's contact fields; set from dvconfig.vld at
// every opening.
#include <QString>

struct MaAnzTelState {
    QString BezTelefonLabel = QStringLiteral("Telefon");
    QString BezMobilLabel = QStringLiteral("Mobil");
    QString BezMailLabel = QStringLiteral("E-Mail");
};

inline MaAnzTelState& MaAnzTel() {
    static MaAnzTelState state;
    return state;
}
inline void ResetMaAnzTelState() {
    MaAnzTel() = MaAnzTelState{};
}

// Installs the captions' step of the settings applied at every opening.
void InstallContactCaptionsOwner();
