#pragma once
// A window's upload of a PDF it has written: the question, the upload with the
// message box's answers to the server key, and what the upload met.
#include <QString>

struct OfficeLayer;

// Asks PdfUploadQuestion, uploads folder + fileName under its unguessable
// remote name and tells the refusals in order, then kPdfUploaded after a done
// upload. sftpFailureFormat words the cause of a failed SFTP upload (see
// UploadPdfFile). The remote name after a done upload, else empty.
QString AskAndUploadPdf(OfficeLayer& session, const QString& folder, const QString& fileName,
                        const QString& sftpFailureFormat = QString());
