#pragma once
// Basic authentication for the web start folder without server access of our
// own: a one-use PHP script goes up with every connection test and, called
// with a fresh token by POST, writes or removes .htaccess and .htpasswd.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "office/transfer.h"

class FtpConnection;
class SftpConnection;
struct WebPublishLayer;

inline const QString kProtectionScriptName = QStringLiteral("zerederade.php");

// The token of the script last uploaded; the server holds only its SHA-256.
struct WebProtectionState {
    QByteArray token;       // 32 hex characters, empty while no script went up
    qint64 uploadedAt = 0;  // when it went up (epoch seconds)
    QString failedUpload;   // "FTP" or "SFTP" when the last upload failed
};

// The script's PHP source for a token hash (64 hex) and its upload time (epoch seconds).
[[nodiscard]] QByteArray ProtectionScriptText(const QByteArray& tokenHashHex, qint64 uploadedAt);

// Writes the script with a fresh token into dataFolder and keeps the token;
// the path written, or empty when the file could not be written.
[[nodiscard]] QString WriteProtectionScript(WebProtectionState& state, const QString& dataFolder,
                                            qint64 uploadedAt);

// Write and upload over an open connection; false when the script is not on
// the server (the token is then forgotten).
[[nodiscard]] bool UploadProtectionScript(WebProtectionState& state, const QString& dataFolder,
                                          FtpConnection& connection);
[[nodiscard]] bool UploadProtectionScript(WebProtectionState& state, const QString& dataFolder,
                                          SftpConnection& connection);

// The site address and the script address of a domain and start folder,
// joined with single "/" whatever the user typed around them.
struct ProtectionUrls {
    QString site;    // .../rararidova/index.html
    QString script;  // .../rararidova/zerederade.php
};
[[nodiscard]] ProtectionUrls ComposeProtectionUrls(const QString& domain, const QString& subfolder);

// A user name the script and .htpasswd can take.
[[nodiscard]] bool ValidProtectionUser(const QString& user);
// A password without control characters (it goes into a bcrypt hash).
[[nodiscard]] bool ValidProtectionPassword(const QString& password);
// Plain http carries the credentials in clear: the program asks first.
[[nodiscard]] bool UnencryptedDomain(const QString& url);

enum class ProtectionRequest { CheckUrl, Activate, Remove };
struct ProtectionAnswer {
    bool reached = false;  // an HTTP answer came back
    long status = 0;
    QString body;
    QString error;
};
// POSTs the request with the token (and user and password for activation) to
// the script; https is verified. The protection leaves the script itself
// open, as its one-use token guards it, so a change of the user needs no
// knowledge of the former password.
[[nodiscard]] ProtectionAnswer SendProtectionRequest(const QString& scriptUrl, ProtectionRequest request,
                                                     const QByteArray& token, const QString& user,
                                                     const QString& password, const TransferBounds& bounds);

// The log lines of one answer page and whether the address is verified
// afterwards (verified keeps its value when the page has no "ustart"/"uend").
struct ProtectionLog {
    QStringList lines;
    bool verified = false;
};
[[nodiscard]] ProtectionLog ReadProtectionAnswer(const QString& page, bool verified, const QDateTime& now);

// The window's four fields; the password in clear while the window is open.
struct ProtectionFields {
    QString domain, subfolder, user, password;
    bool operator==(const ProtectionFields&) const = default;
};
class StringList;
// From the settings list as held ("pw_webpasswd" unscrambled); a missing key gives "".
[[nodiscard]] ProtectionFields ReadProtectionFields(const StringList& settings);
// Saves through SaveSettings: the password cut to 10 characters and
// scrambled, an emptied field removes its key. SaveSettings' result.
struct MarkedSave;
MarkedSave SaveProtectionFields(WebPublishLayer& session, const ProtectionFields& fields);

// The window's two states and the addresses they stand for.
struct ProtectionWindow {
    bool composed = false;
    bool verified = false;
    ProtectionUrls urls;
};
// Composes the addresses; the message to show when it cannot, else empty.
[[nodiscard]] QString ComposeProtectionAddress(ProtectionWindow& window, const ProtectionFields& fields);
// Why the request cannot be sent now (the message to show), or empty.
[[nodiscard]] QString ProtectionRequestRefusal(const ProtectionWindow& window, const ProtectionFields& fields,
                                               ProtectionRequest request);
// The new credentials would cross the network in clear: ask first.
[[nodiscard]] bool ProtectionRequestNeedsConsent(const ProtectionFields& fields, ProtectionRequest request);
// Sends the request with the uploaded script's token and gives the log lines
// of its answer; the verified state follows the answer.
[[nodiscard]] QStringList RunProtectionRequest(ProtectionWindow& window, const ProtectionFields& fields,
                                               ProtectionRequest request, const WebProtectionState& state,
                                               const TransferBounds& bounds, const QDateTime& now);
// The log block of a failed script upload over kind ("FTP" or "SFTP").
[[nodiscard]] QStringList ProtectionUploadFailureLines(const QString& kind);
