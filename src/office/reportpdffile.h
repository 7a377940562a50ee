#pragma once
// The steps every report PDF ends with: its folder, its bytes written through
// a writer that replaces an older file only by a complete new one (protected
// by a password where asked), and the outcome in the report windows' texts.
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/refusal.h"

// What every report PDF names as its author and subject.
inline const QString kPdfAuthor = QStringLiteral("VELORIN");
inline const QString kPdfSubject = QStringLiteral("VELORIN PDF-Export");

enum class PdfWriteResult { Written, EncryptFailed, WriteFailed };
// Names author and subject, encrypts pdf with password (AES-256; none when
// empty) and writes it to path through a temporary file beside it that
// replaces path only when complete.
[[nodiscard]] PdfWriteResult WriteProtectedPdf(const QString& path, const QByteArray& pdf,
                                               const QString& password);

using PdfFileWriter = std::function<bool(const QString& path, const QByteArray& pdf)>;
// The writer without a password: a temporary file renamed over the old one.
[[nodiscard]] bool WriteWholePdfFile(const QString& path, const QByteArray& pdf);
// The protected writer: AES-256 under password (plain when empty).
[[nodiscard]] PdfFileWriter ProtectedPdfWriter(const QString& password);

enum class ReportPdfOutcome { Written, NothingToWrite, FolderNotCreated, NotSaved };
struct [[nodiscard]] ReportPdfResult {
    ReportPdfOutcome outcome = ReportPdfOutcome::NotSaved;
    QString folder;  // ends with "/"
    QString fileName;
    int pages = 0;
    Refusal refusal;    // why nothing was written
    QString savedText;  // after a write: "Die PDF-Datei wurde gespeichert." with name and folder
    QString path() const { return folder + fileName; }
};
// The data folder's own PDF folder is made when missing; a folder the user chose is taken as it is.
enum class PdfFolder { Made, Chosen };
// Renders the PDF (render gives its bytes and page count) and writes it
// through write into folder under fileName; the window tells the refusal or
// the saved text.
[[nodiscard]] ReportPdfResult WriteReportPdf(const QString& folder, PdfFolder kind, const QString& fileName,
                                             const PdfFileWriter& write,
                                             const std::function<QByteArray(int* pages)>& render);
