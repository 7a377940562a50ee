#pragma once
// Delivering the day's PDF as the workstation is set up: the mail to the
// employee with the file attached, the upload into the web folder, the mail
// with the download link; and the change notice of one appointment.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "appointments/dayreport.h"
#include "office/preparedmail.h"

struct AppointmentsLayer;

struct OfficeSession;

// The employee's mail address from the contact lines (reloaded), cut to maxLength; empty without one.
QString EmployeeMailAddress(AppointmentsLayer& session, const QString& employeeKey, int maxLength);

enum class DayPdfDelivery { None, Mail, Upload, UploadWithLink };
// What the workstation and the system settings ask for.
DayPdfDelivery DayPdfDeliveryWanted(const AppointmentsLayer& session);

// The mail with the PDF attached.
PreparedMail DayPdfMail(AppointmentsLayer& session, const ReportPdfResult& exported, const QDateTime& now);
// The mail with the download link to remoteName.
PreparedMail DayPdfLinkMail(AppointmentsLayer& session, const QString& remoteName, const QDateTime& now);

// Asks, then uploads the exported PDF under its unguessable remote name and
// tells the outcome; the remote name after a successful upload, else empty.
[[nodiscard]] QString UploadDayPdf(AppointmentsLayer& session, const ReportPdfResult& exported);

// The change notice of the appointment that the day dialog's " @ " chose:
// summary (which holds its own line break) and extended text as the
// clipboard holds them; kind "-" for a one-time appointment. icsPath may be
// empty or name a missing file: then nothing is attached.
PreparedMail ChangeNoticeMail(AppointmentsLayer& session, const QString& summary, const QString& extendedText,
                              const QString& kind, const QString& icsPath, const QDateTime& now);
