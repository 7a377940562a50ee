/*
 * Decides what happens to a written month PDF and words the mails for it, without sending or
 * uploading anything itself. DeliveryFor maps the workstation's action to a delivery,
 * MonthPdfRecipient looks up the address, and the two mail builders fill in the German texts.
 */
#include "printing/monthpdfdelivery.h"

#include "core/textcut.h"

namespace {

const QString kClosingLine = QString(69, u'-') + u'\n';

QString Stand(const QDateTime& t) {
    return QString::asprintf("%.2i.%.2i.%.4i - %.2i:%.2i", t.date().day(), t.date().month(), t.date().year(),
                             t.time().hour(), t.time().minute());
}

}  // namespace

// A switched-off installation feature turns its action into None; UploadAndLinkMail depends on the
// upload switch alone, not on mailEnabled.
MonthPdfDelivery DeliveryFor(PdfAction action, bool mailEnabled, bool uploadEnabled) {
    switch (action) {
        case PdfAction::Email:
            return mailEnabled ? MonthPdfDelivery::Mail : MonthPdfDelivery::None;
        case PdfAction::Upload2:
            return uploadEnabled ? MonthPdfDelivery::Upload : MonthPdfDelivery::None;
        case PdfAction::UplNachricht2:
            return uploadEnabled ? MonthPdfDelivery::UploadAndLinkMail : MonthPdfDelivery::None;
        case PdfAction::NoAction2:
            break;
    }
    return MonthPdfDelivery::None;
}

QString MonthPdfRecipient(const StringList& contactLines, const QString& employee) {
    const QString name = QStringLiteral("e_") + employee;
    // A missing entry gives this notice instead of an empty string.
    if (contactLines.IndexOfName(name) < 0) return QStringLiteral("keine Adresse gefunden");
    return LeftCharacters(contactLines.Value(name), 50);
}

// The places are filled by number, so %5 takes the overview's name although it comes first. One
// arg call with all values fills them in a single pass, so a "%1" inside a name stays as written.
MonthPdfMail MonthPdfAttachedMail(const MonthPdfMailInput& in) {
    return {
        QStringLiteral("Terminplaner VELORIN PRO - Aktuelle %1 %2").arg(in.overview, in.monthYear),
        QStringLiteral("Angefügt ist die aktuelle %5 %1 - Stand %2\n\nfür Mitarbeiter %3\n\n"
                       "PDF-Dateiname : %4\n\nDiese E-Mail wurde in Terminplaner VELORIN PRO erstellt.\n\n")
                .arg(in.monthYear, Stand(in.clickTime), in.longName, in.fileName, in.overview) +
            kClosingLine};
}

// Here %4 is the link; in.fileName is not used.
MonthPdfMail MonthPdfLinkMail(const MonthPdfMailInput& in, const QString& link) {
    return {QStringLiteral("Terminplaner VELORIN PRO - Neue %1 %2").arg(in.overview, in.monthYear),
            QStringLiteral(
                "Es wurde eine neue %5 %1 - Stand %2\n\nfür Mitarbeiter %3 im Internet "
                "bereitgestellt.\n\nDownload-Link : %4\n\nDiese E-Mail wurde in Terminplaner VELORIN PRO "
                "erstellt.\n\n")
                    .arg(in.monthYear, Stand(in.clickTime), in.longName, link, in.overview) +
                kClosingLine};
}
