#pragma once
// Handing a written PDF on: its name on the web server, which nobody can guess
// from the local name, and the upload into the remote PDF folder.
#include <QByteArray>
#include <QString>

struct OfficeLayer;

struct OfficeSession;

// The data folder's link secret (16 random bytes as 32 hex digits, setting
// pdf_linkschluessel), made under the settings lock on first use; empty when
// it could not be stored. Never shown or logged.
[[nodiscard]] QString PdfLinkSecret(OfficeLayer& session);
// "name-<32 hex>.pdf": the first 128 bits of HMAC-SHA-256 of the local name
// under the secret, so the same local name always lands on the same remote one.
[[nodiscard]] QString PdfRemoteName(const QString& localName, const QString& secretHex);

enum class PdfUpload { Uploaded, NotConnected, Refused };
// Opens the PDF folder of the workstation's connection (FTP: three puts; SFTP
// with the data folder's known hosts; opening failures are told by the
// connection) and stores localPath there as remoteName. The busy cursor shows
// while it runs.
// sftpFailure, when given, receives the SSH layer's text of a refused SFTP upload.
[[nodiscard]] PdfUpload UploadPdfAs(OfficeLayer& session, const QString& localPath, const QString& remoteName,
                                    QString* sftpFailure = nullptr);
// The delivery step both PDF windows share: asks, checks the file is there,
// uploads folder + fileName under its unguessable remote name and tells the
// outcome. The remote name after a done upload (for the link mail), else empty.
// sftpFailureFormat ("%1": the SSH layer's text), when given, is shown when an
// SFTP upload fails, before the failure itself.
[[nodiscard]] QString UploadWrittenPdf(OfficeLayer& session, const QString& folder, const QString& fileName,
                                       const QString& sftpFailureFormat = QString());
// The SFTP path of UploadPdfAs.
[[nodiscard]] PdfUpload SftpUploadPdfAs(OfficeLayer& session, const QString& localPath,
                                        const QString& remoteName, QString* failure = nullptr);
