#pragma once
// The web settings' controls that every opening of a data folder resets.
#include <QString>

struct WebSettingsState {
    QString FtpServerEdit;
    QString FtpBenutzerEdit;
    QString FtpPasswortEdit;
    QString GeschwUploadEdit;
    QString Label22;       // the computer of the automatic update
    int CBoxVormonat = 0;  // item indexes
    int CBoxFolmonat = 0;
    int WebIntervallCBox = 0;
    bool AutoWebCBox = false;  // automatic update
};

WebSettingsState& WebSettings();
// Installs the reset of these controls that every opening runs.
void InstallWebSettingsOwner();
