#pragma once
// What follows a written month PDF by the workstation's PDF action: the mail
// with the PDF attached, or the upload and the mail with its link.
#include <QDateTime>
#include <QString>

#include "core/stringlist.h"
#include "core/workstationstate.h"

enum class MonthPdfDelivery { None, Mail, Upload, UploadAndLinkMail };
// Mail only while the installation's mail switch is on, uploads only while its upload switch is.
[[nodiscard]] MonthPdfDelivery DeliveryFor(PdfAction action, bool mailEnabled, bool uploadEnabled);

// "e_" + key of the contact lines cut to 50, or "keine Adresse gefunden".
[[nodiscard]] QString MonthPdfRecipient(const StringList& contactLines, const QString& employee);

struct MonthPdfMail {
    QString subject;
    QString body;
};
struct MonthPdfMailInput {
    QString monthYear, longName, fileName;
    QDateTime clickTime;
    QString overview = QStringLiteral("Monatsübersicht");  // or "Wochenübersicht"
};
[[nodiscard]] MonthPdfMail MonthPdfAttachedMail(const MonthPdfMailInput& in);
// link: web address, remote folder and file name joined by "/".
[[nodiscard]] MonthPdfMail MonthPdfLinkMail(const MonthPdfMailInput& in, const QString& link);

inline const QString kPdfMailCaption = QStringLiteral("  PDF-Datei per E-Mail versenden");
