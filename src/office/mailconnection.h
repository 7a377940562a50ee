#pragma once
// The mail account as the program holds it; set from dvconfig.vld at every
// opening and read by every sender.
#include <QString>

#include "core/systemsettings.h"

struct OfficeLayer;

struct MailConnectionState {
    QString server;
    bool useTls = false;  // STARTTLS required
    QString port;         // as typed; checked where it is used
    QString address;      // sender address and SMTP user; set means "mail is set up"
    // The password as stored (scrambled); unscrambled only where it is used,
    // so it is never held in clear here.
    QString storedPassword;
    bool pdfMailEnabled = false;
    bool appointmentMailEnabled = false;
};

// The mail connection's step of the settings applied at every opening.
class MailConnectionSettings : public AppliedSetting {
  public:
    explicit MailConnectionSettings(OfficeLayer& session) : session_(session) {}
    void Apply(const SettingsReader& settings) override;

  private:
    OfficeLayer& session_;
};
