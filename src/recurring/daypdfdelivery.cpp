/*
 * Chooses how the day's PDF leaves the workstation and composes the mails that belong to it;
 * nothing is sent or uploaded here, the result is a filled PreparedMail. The two PDF mails start
 * from one shared head and add their own body, while the change notice fills its mail by itself.
 * All three take the shown day from session.view and the employee from dayEditGates, so the day
 * dialog's state has to be set before a call. Addresses come from the contact lines, which are
 * reloaded for every lookup.
 */
#include "recurring/daypdfdelivery.h"

#include <QFileInfo>

#include "appointments/dayeditgates.h"
#include "core/employeelists.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/mailconnection.h"
#include "office/mailtext.h"
#include "office/officesession.h"
#include "office/pdfdelivery.h"
#include "office/uploadconnection.h"
#include "recurring/recurringsession.h"
#include "staff/contacts.h"

namespace {

const QString kCreatedIn = QStringLiteral("Diese E-Mail wurde in Terminplaner VELORIN PRO erstellt.");

QString Rule() {
    return QString(69, u'-');
}

// Day and month are padded to two digits: day 5 of month 3 starts the text with "05.03.".
QString ShownDate(RecurringLayer& session) {
    const ViewState& v = session.view;
    return QString::asprintf("%.2i.%.2i.%.4i", v.shownDay, v.shownMonth, v.shownYear);
}

// Today as the view holds it, not the date inside the caller's now; the two PDF mails take only
// hour and minute from now.
QString TodayDate(RecurringLayer& session) {
    const ViewState& v = session.view;
    return QString::asprintf("%.2i.%.2i.%.4i", v.todayDay, v.todayMonth, v.todayYear);
}

QString ExportTimeText(const QDateTime& now) {
    return QString::asprintf("%.2i:%.2i", now.time().hour(), now.time().minute());
}

// Caption, recipient and subject that both PDF mails share.
PreparedMail DayPdfMailHead(RecurringLayer& session) {
    PreparedMail m;
    m.caption = QStringLiteral("  PDF-Datei per E-Mail versenden");
    const QString address =
        EmployeeMailAddress(session, session.appointments.dayEditGates.shownEmployeeKey, 50);
    // Without an address the field holds kNoAddressFound instead of staying empty, so code that
    // reads the recipient has to compare with that constant.
    m.recipient = address.isEmpty() ? kNoAddressFound : address;
    m.subject = QStringLiteral("Terminplaner VELORIN PRO - Aktuelle Tagesübersicht ") + ShownDate(session);
    return m;
}

}  // namespace

QString EmployeeMailAddress(RecurringLayer& session, const QString& employeeKey, int maxLength) {
    // The reload has to come before the lookup, or the address would be read from the lines as
    // they were held before.
    ReloadContactLines(session);
    return LeftCharacters(
        session.staff.contacts.ContactLines.Value(QStringLiteral("e_") + employeeKey, kEmployeeLineMatch),
        maxLength);
}

// The workstation names the action, but the office connection must also have the matching switch
// on: Upload2 with pdfUploadEnabled off gives None. Both upload actions depend on the same switch;
// they differ only in whether a link mail follows.
DayPdfDelivery DayPdfDeliveryWanted(const RecurringLayer& session) {
    const OfficeSession& office = session.office;
    switch (session.workstation.pdfAction) {
        case PdfAction::Email:
            return office.mailConnection.pdfMailEnabled ? DayPdfDelivery::Mail : DayPdfDelivery::None;
        case PdfAction::Upload2:
            return office.uploadConnection.pdfUploadEnabled ? DayPdfDelivery::Upload : DayPdfDelivery::None;
        case PdfAction::UplNachricht2:
            return office.uploadConnection.pdfUploadEnabled ? DayPdfDelivery::UploadWithLink
                                                            : DayPdfDelivery::None;
        case PdfAction::NoAction2:
            break;
    }
    return DayPdfDelivery::None;
}

// Reads only path and file name from exported and does not look at its outcome, so call it after
// an export that wrote its file.
PreparedMail DayPdfMail(RecurringLayer& session, const ReportPdfResult& exported, const QDateTime& now) {
    PreparedMail m = DayPdfMailHead(session);
    m.picture = PreparedMail::Picture::Pdf;
    m.attachmentPath = exported.path();
    m.lines = {QStringLiteral("Angefügt ist die aktuelle Tagesübersicht %1 - Stand %2 - %3")
                   .arg(ShownDate(session), TodayDate(session), ExportTimeText(now)),
               QString(),
               QStringLiteral("für Mitarbeiter %1").arg(session.appointments.dayEditGates.shownEmployeeName),
               QString(),
               QStringLiteral("PDF-Dateiname : %1").arg(exported.fileName),
               QString(),
               kCreatedIn,
               QString(),
               Rule()};
    return m;
}

// The text says that the file is already online, so this mail belongs after the upload, with the
// name used there. Nothing is attached.
PreparedMail DayPdfLinkMail(RecurringLayer& session, const QString& remoteName, const QDateTime& now) {
    PreparedMail m = DayPdfMailHead(session);
    const UploadConnectionState& upload = session.office.uploadConnection;
    // One arg call with several values fills all places in a single pass. A "%2" inside the web
    // address or the remote name therefore stays as it is, where chained calls would replace it.
    m.lines = {QStringLiteral("Es wurde eine aktuelle Tagesübersicht %1 - Stand %2 - %3")
                   .arg(ShownDate(session), TodayDate(session), ExportTimeText(now)),
               QString(),
               QStringLiteral("für Mitarbeiter %1 im Internet bereitgestellt.")
                   .arg(session.appointments.dayEditGates.shownEmployeeName),
               QString(),
               QStringLiteral("Download-Link : %1/%2/%3").arg(upload.webAddress, upload.folder, remoteName),
               QString(),
               kCreatedIn,
               QString(),
               Rule()};
    m.boxesDisabledOnly = true;
    return m;
}

PreparedMail ChangeNoticeMail(RecurringLayer& session, const QString& summary, const QString& extendedText,
                              const QString& kind, const QString& icsPath, const QDateTime& now) {
    PreparedMail m;
    const bool oneTime = kind == QLatin1String("-");
    const WorkstationSettings& ws = session.workstation;
    // The sender's own address, looked up by the workstation's employee and not the shown one; it
    // serves only the copy.
    const QString ownAddress = EmployeeMailAddress(session, CutEmployeeKey(ws.workstationEmployee), 60);
    m.caption = QStringLiteral("  Mitteilung einer Terminänderung per E-Mail versenden");
    const QString address =
        EmployeeMailAddress(session, session.appointments.dayEditGates.shownEmployeeKey, 50);
    m.recipient = address.isEmpty() ? kNoAddressFound : address;
    m.subject =
        QStringLiteral("Terminplaner VELORIN PRO - Mitteilung einer Terminänderung am ") + ShownDate(session);
    // Path and picture are set together, so the mail does not show a calendar picture without a
    // file behind it.
    if (!icsPath.isEmpty() && QFileInfo::exists(icsPath)) {
        m.attachmentPath = icsPath;
        m.picture = PreparedMail::Picture::Ics;
    }
    const QDate d = now.date();
    // One element may hold several lines: the summary brings its own break, and the extended text
    // keeps its breaks with CR LF turned into LF. The replacement works on a copy because replace
    // changes the string in place.
    m.lines = {QString::asprintf("Für Mitarbeiter %s wurde am %.2i.%.2i.%.4i %.2i:%.2i",
                                 qPrintable(session.appointments.dayEditGates.shownEmployeeName), d.day(),
                                 d.month(), d.year(), now.time().hour(), now.time().minute()),
               QStringLiteral("eine Terminänderung in den Terminplaner VELORIN PRO eingetragen."),
               QString(),
               oneTime ? QStringLiteral("Der folgende Termin wurde geändert oder neu erfasst !")
                       : QStringLiteral("Der folgende wdk.Termin wurde geändert oder neu erfasst !"),
               QString(),
               ShownDate(session) + QStringLiteral("  ") + summary,
               QString(extendedText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
               QString(),
               kCreatedIn,
               QString(),
               Rule()};
    m.noticeBoxes = true;
    m.selectedEntryKind = kind;
    const QString name = ws.workstationEmployeeName;
    m.senderName = name;
    // A copy needs both the name for the captions and the address to send to. If either is
    // missing, the copy address stays empty and both captions show "?", even when the name is
    // known.
    m.copyEnabled = !name.isEmpty() && !ownAddress.isEmpty();
    m.copyAddress = m.copyEnabled ? ownAddress : QString();
    m.copyCaption = m.copyEnabled ? QStringLiteral("  Kopie an %1 senden").arg(name)
                                  : QStringLiteral("  Kopie an ? senden");
    m.senderCaption = m.copyEnabled ? QStringLiteral("  Text: Info von %1").arg(name)
                                    : QStringLiteral("  Text: Info von ?");
    m.deletedCaption = oneTime ? QStringLiteral("  Text: ... Termin wurde gelöscht")
                               : QStringLiteral("  Text: ... wdk.Termin wurde gelöscht");
    return m;
}
