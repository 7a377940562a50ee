#pragma once
// Delivering the day's PDF as the workstation is set up: the mail to the
// employee with the file attached, the upload into the web folder, the mail
// with the download link; and the change notice of one appointment.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "office/preparedmail.h"
#include "recurring/dayreport.h"

struct RecurringLayer;

struct OfficeSession;

// The employee's mail address from the contact lines (reloaded), cut to maxLength; empty without one.
QString EmployeeMailAddress(RecurringLayer& session, const QString& employeeKey, int maxLength);

enum class DayPdfDelivery { None, Mail, Upload, UploadWithLink };
// What the workstation and the system settings ask for.
DayPdfDelivery DayPdfDeliveryWanted(const RecurringLayer& session);

// The mail with the PDF attached.
PreparedMail DayPdfMail(RecurringLayer& session, const ReportPdfResult& exported, const QDateTime& now);
// The mail with the download link to remoteName.
PreparedMail DayPdfLinkMail(RecurringLayer& session, const QString& remoteName, const QDateTime& now);

// The change notice of the appointment that the day dialog's " @ " chose:
// summary (which holds its own line break) and extended text as the
// clipboard holds them; kind "-" for a one-time appointment. icsPath may be
// empty or name a missing file: then nothing is attached.
PreparedMail ChangeNoticeMail(RecurringLayer& session, const QString& summary, const QString& extendedText,
                              const QString& kind, const QString& icsPath, const QDateTime& now);
