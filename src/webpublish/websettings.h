#pragma once
// The web settings' controls that every opening of a data folder resets.
#include <QString>

struct WebSettingsState {
    QString ftpServer;
    QString ftpUser;
    QString ftpPassword;
    QString uploadSpeed;
    QString Label22;       // the computer of the automatic update
    int CBoxVormonat = 0;  // item indexes
    int CBoxFolmonat = 0;
    int updateIntervalItem = 0;
    bool automaticUpdate = false;  // automatic update
    int transferKind = 0;          // RemoteArtCBox: 0 FTP, 1 SFTP
    QString noticeEmployee;        // MaNameSText: who is told of refused online entries
};

WebSettingsState& WebSettings();
// Installs the reset of these controls that every opening runs.
void InstallWebSettingsOwner();
