/*
 * Leads one PDF upload through its dialogs: the question, the transfer with its refusals, then the
 * success message.
 */
#include "office/forms/pdfupload.h"

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "office/forms/serverkeyquestions.h"
#include "office/officesession.h"
#include "office/pdfdelivery.h"

QString AskAndUploadPdf(OfficeLayer& session, const QString& folder, const QString& fileName,
                        const QString& sftpFailureFormat) {
    // An answer other than 1 returns an empty name before any transfer starts.
    if (AskUser(PdfUploadQuestion(fileName), 20) != 1) return {};
    const WrittenPdfUpload uploaded =
        UploadPdfFile(session, folder, fileName, AskingServerKeyQuestions(), sftpFailureFormat);
    ShowRefusals(uploaded.refusals);
    if (!uploaded.remoteName.isEmpty()) ShowMessageDialog(kPdfUploaded);
    return uploaded.remoteName;
}
