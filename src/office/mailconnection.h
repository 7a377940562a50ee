#pragma once
// The mail connection's settings as the program holds them (the controls of
// the mail connection dialog); set from dvconfig.vld at every opening.
#include <QString>

struct MailConnectionState {
    QString PostAusgServerEdit;
    bool SSLCBox = false;
    QString PortEdit;
    QString MailAdresseEdit;
    // The password as stored (scrambled); the mail dialog unscrambles it into
    // its edit when it shows, so it is never held in clear here.
    QString MailKennwortStored;
    bool AktivierePdfEmailCBox = false;
    bool AktiviereEteminEmailCBox = false;
};

MailConnectionState& MailConnection();
// Installs the mail connection's step of the settings applied at every opening.
void InstallMailConnectionOwner();
