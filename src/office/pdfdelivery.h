#pragma once
// Handing a written PDF on: its name on the web server, which nobody can guess
// from the local name, and the upload into the remote PDF folder.
#include <QByteArray>
#include <QString>
#include <vector>

#include "core/refusal.h"
#include "office/sftptransfer.h"

struct OfficeLayer;

struct OfficeSession;

// The data folder's link secret (16 random bytes as 32 hex digits, setting
// pdf_linkschluessel), made under the settings lock on first use; empty when
// it could not be stored. Never shown or logged. Why the lock was not taken
// or not given back is added to refusals where given.
[[nodiscard]] QString PdfLinkSecret(OfficeLayer& session, std::vector<Refusal>* refusals = nullptr);
// "name-<32 hex>.pdf": the first 128 bits of HMAC-SHA-256 of the local name
// under the secret, so the same local name always lands on the same remote one.
[[nodiscard]] QString PdfRemoteName(const QString& localName, const QString& secretHex);

enum class PdfUpload { Uploaded, NotConnected, Refused };
struct [[nodiscard]] PdfUploadResult {
    PdfUpload outcome = PdfUpload::NotConnected;
    Refusal notConnected;  // the connection's own text why it did not open
    QString sftpFailure;   // the SSH layer's text of a refused SFTP upload
};
// Opens the PDF folder of the workstation's connection (FTP: three puts; SFTP
// with the data folder's known hosts, asking keys about a new server key)
// and stores localPath there as remoteName. The busy cursor shows while it runs.
[[nodiscard]] PdfUploadResult UploadPdfAs(OfficeLayer& session, const QString& localPath,
                                          const QString& remoteName, const SftpServerKeyQuestions& keys);
// The SFTP path of UploadPdfAs.
[[nodiscard]] PdfUploadResult SftpUploadPdfAs(OfficeLayer& session, const QString& localPath,
                                              const QString& remoteName, const SftpServerKeyQuestions& keys);

// The question before the upload of fileName, and the text after it.
QString PdfUploadQuestion(const QString& fileName);
inline const QString kPdfUploaded = QStringLiteral("Die pdf-Datei wurde hochgeladen!");

struct [[nodiscard]] WrittenPdfUpload {
    QString remoteName;             // after a done upload (for the link mail), else empty
    std::vector<Refusal> refusals;  // to be told in their order, before kPdfUploaded after a done upload
};
// The delivery step both PDF windows share once the user has agreed to the
// upload: checks the file is there and uploads folder + fileName under its
// unguessable remote name. sftpFailureFormat ("%1": the SSH layer's text),
// when given, words the cause of a failed SFTP upload, told before the
// failure itself.
[[nodiscard]] WrittenPdfUpload UploadPdfFile(OfficeLayer& session, const QString& folder,
                                             const QString& fileName, const SftpServerKeyQuestions& keys,
                                             const QString& sftpFailureFormat = QString());
