#pragma once
// Composing a mail and handing it to the account's SMTP server over libcurl.
// Every mail of the program leaves through SendPreparedMail.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "office/transfer.h"

struct OfficeSession;

inline const QString kMailSenderName = QStringLiteral("Terminplaner VELORIN PRO");

// The account as a send uses it, password in clear (never stored or logged).
struct MailAccount {
    QString server;
    QString port;
    QString address;
    QString password;
    bool useTls = false;
};
[[nodiscard]] MailAccount AccountOf(const OfficeSession& office);

// What a sender fills: the one outgoing message.
struct OutgoingMail {
    QString to;  // one address or a list split at "," and ";"
    QString cc;  // empty: no copy
    QString subject;
    QString body;
    QString attachmentPath;  // empty: no attachment
};

enum class MailStage {
    Sent,
    NotConnected,    // S0: server not reached, or TLS refused or not trusted
    Refused,         // S1: login or sending refused
    NotClosed,       // S2: the closing failed
    PortInvalid,     // nothing was tried
    MessageInvalid,  // a header or address that cannot go out safely; nothing was sent
};

// The addresses of a list, split at "," and ";"; an empty list when any is invalid.
[[nodiscard]] QStringList SplitAddresses(const QString& list);
[[nodiscard]] bool IsValidAddress(const QString& address);

// The message as it goes over the wire (CR LF line ends); empty when a header
// value holds CR or LF, an address is invalid, or the attachment cannot be read.
[[nodiscard]] QByteArray ComposeMail(const MailAccount& account, const OutgoingMail& mail,
                                     const QDateTime& now);

[[nodiscard]] MailStage SendMail(const MailAccount& account, const OutgoingMail& mail,
                                 const TransferBounds& bounds);

// 1 when the server took the mail, 0 otherwise; shows nothing.
[[nodiscard]] int SendPreparedMail(const OfficeSession& office, const OutgoingMail& mail);

// Whether the libcurl in use speaks SMTP and TLS.
[[nodiscard]] bool CurlOffersSmtpWithTls();
