#pragma once
// Setting up the mail account: its connection test, saving and deleting it in
// dvconfig.vld, and the two switches that allow mail for PDF files and notices.
#include <QString>

#include "office/mailsending.h"
#include "office/uploadconnection.h"

struct OfficeLayer;

struct OfficeSession;

// The account as the dialog shows it (password in clear).
struct MailAccountFields {
    QString address;
    QString password;
    QString server;
    QString port;
    bool useTls = false;
    bool operator==(const MailAccountFields&) const = default;
};
[[nodiscard]] MailAccountFields FieldsOf(const OfficeSession& office);

enum class MailTestResult {
    Passed,
    NoSmtpWithTls,
    AddressEmpty,
    PasswordEmpty,
    ServerEmpty,
    PortInvalid,
    NotConnected,  // S0
    Refused,       // S1
    NotClosed,     // S2
};
// Sends the test mail to the account's own address.
[[nodiscard]] MailTestResult TestMailAccount(const MailAccountFields& fields, const TransferBounds& bounds);
// The message for a result (the passed one names the address).
[[nodiscard]] QString MailTestMessage(MailTestResult result, const QString& address);

enum class AccountStore { Unchanged, NotTested, PortInvalid, Stored, NotStored };
// Saving: the fields go into dvconfig.vld when they differ from the remembered
// ones and were tested; the session's account follows what was stored.
SettingsSave<AccountStore> SaveMailAccount(OfficeLayer& session, const MailAccountFields& fields,
                                           const MailAccountFields& remembered, bool tested);
// Deleting: the emptied account is stored without a test.
SettingsSave<AccountStore> DeleteMailAccount(OfficeLayer& session, const MailAccountFields& remembered);
[[nodiscard]] QString SaveMessage(AccountStore result);
[[nodiscard]] QString DeleteMessage(AccountStore result);

enum class SwitchStore { Unchanged, NeedsTest, Stored, NotStored };
// Closing: each switch changed from its shown state is stored; switching one on
// needs a passed test in this showing.
struct MailSwitches {
    bool pdfMail = false;
    bool appointmentMail = false;
};
SettingsSave<SwitchStore> StoreMailSwitches(OfficeLayer& session, const MailSwitches& now,
                                            const MailSwitches& shown, bool tested);

inline const QString kMailChangeNote = QStringLiteral("Änderung in Verbindungseinstellungen E-Mail");
inline const QString kPortInvalidMessage = QStringLiteral("Feld Port ist leer oder ungültig!");
inline const QString kMailSwitchNeedsTest =
    QStringLiteral("Um die E-Mail aktivieren zu können, muss die Anmeldung vorher getestet werden !");
