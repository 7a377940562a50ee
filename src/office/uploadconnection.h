#pragma once
// The PDF upload connection's settings as the program holds them (the controls
// of the FTP / SFTP connection dialog); set from dvconfig.vld at every opening.
#include <QString>

struct UploadConnectionState {
    int RemoteArt2CBox = 0;  // 0 FTP, 1 SFTP
    QString FtpServer2Edit;
    QString FtpBenutzer2Edit;
    // The password as stored (scrambled); the dialog unscrambles it when it shows.
    QString FtpPasswort2Stored;
    QString FtpStartordner2Edit;
    QString FtpInternetAdresse2Edit;
    bool AktivierePdfUpload2CBox = false;
};

UploadConnectionState& UploadConnection();
// Installs the upload connection's step of the settings applied at every
// opening; it also offers the workstation's PDF choices that the mail and
// upload settings allow.
void InstallUploadConnectionOwner();
