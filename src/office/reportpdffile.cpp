/*
 * Finishes a rendered PDF and writes it to disk. WriteReportPdf creates the folder where asked,
 * calls render for the bytes and hands them to a PdfFileWriter, turning the answer into texts for
 * the user. The writers made here end in WriteProtectedPdf, which adds document details and
 * optional encryption in memory and touches the target only once the result is complete.
 */
#include "office/reportpdffile.h"

// qpdf's own smart pointers are not used here.
#define POINTERHOLDER_TRANSITION 4
#include <QDir>
#include <QRandomGenerator>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/wholefile.h"

namespace {

// 32 random hex digits, used for one file and kept nowhere.
QString RandomOwnerPassword() {
    QString text;
    for (int i = 0; i < 4; ++i) text += QString::asprintf("%08x", QRandomGenerator::system()->generate());
    return text;
}

}  // namespace

PdfWriteResult WriteProtectedPdf(const QString& path, const QByteArray& pdf, const QString& password) {
    QByteArray bytes;
    try {
        QPDF document;
        // QPDF reads from the caller's buffer without copying it, so pdf must stay unchanged until
        // the writer is done.
        document.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));
        // Qt's PDF writer sets title and creator only; author and subject are added here.
        QPDFObjectHandle trailer = document.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // A missing entry comes back as a null object, not as an error; a new dictionary is then
        // hung into the trailer.
        if (!info.isDictionary()) {
            info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(kPdfAuthor.toStdString()));
        info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(kPdfSubject.toStdString()));
        QPDFWriter writer(document);
        // Must come before write, and the buffer can be fetched only after it.
        writer.setOutputMemory();
        // Without a password the file is written unencrypted, which WriteWholePdfFile uses.
        if (!password.isEmpty()) {
            const QByteArray user = password.toUtf8();
            // An empty owner password would open the file without any password.
            const QByteArray owner = RandomOwnerPassword().toUtf8();
            // AES-256 encryption. The flags permit everything from copying to changing, and full
            // printing, so the password governs opening alone; the last one encrypts the metadata
            // too.
            writer.setR6EncryptionParameters(user.constData(), owner.constData(), true, true, true, true,
                                             true, true, qpdf_r3p_full, true);
        }
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        bytes = QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception&) {
        // Also reached when the input cannot be parsed as a PDF, not just when encryption fails.
        // The target file has not been touched yet.
        return PdfWriteResult::EncryptFailed;
    }
    return WriteWholeFile(path, bytes) ? PdfWriteResult::Written : PdfWriteResult::WriteFailed;
}

bool WriteWholePdfFile(const QString& path, const QByteArray& pdf) {
    return WriteProtectedPdf(path, pdf, QString()) == PdfWriteResult::Written;
}

PdfFileWriter ProtectedPdfWriter(const QString& password) {
    // Holds its own copy of the password, so the writer may outlive the argument.
    return [password](const QString& path, const QByteArray& pdf) {
        return WriteProtectedPdf(path, pdf, password) == PdfWriteResult::Written;
    };
}

ReportPdfResult WriteReportPdf(const QString& folder, PdfFolder kind, const QString& fileName,
                               const PdfFileWriter& write,
                               const std::function<QByteArray(int* pages)>& render) {
    ReportPdfResult result;
    result.folder = folder;
    result.fileName = fileName;
    // mkpath also succeeds when the folder already exists. For other kinds the folder is taken as
    // given, and a missing one shows up as a failed write.
    if (kind == PdfFolder::Made && !QDir().mkpath(folder)) {
        result.refusal =
            Refusal::Stated(QStringLiteral("Order\n\n%1\n\nkonnte nicht erstellt werden!").arg(folder));
        result.outcome = ReportPdfOutcome::FolderNotCreated;
        return result;
    }
    const QByteArray pdf = render(&result.pages);
    const QString nameAndFolder =
        QStringLiteral("\n\nDateiname -> %1\n\nOrdner -> %2\n").arg(result.fileName, result.folder);
    // The writer's own answer decides: a failed write leaves the older file as it was.
    if (pdf.isEmpty() || !write(folder + result.fileName, pdf)) {
        result.refusal =
            Refusal::Stated(QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden!") + nameAndFolder);
        result.outcome = ReportPdfOutcome::NotSaved;
        return result;
    }
    result.savedText = QStringLiteral("Die PDF-Datei wurde gespeichert.") + nameAndFolder;
    result.outcome = ReportPdfOutcome::Written;
    return result;
}
