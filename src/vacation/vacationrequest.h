#pragma once
// The vacation request of this workstation's employee: what the form holds,
// the checks of its entries, and the report drawn from it for the preview,
// the printer and the PDF that is mailed to the approver.
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

#include "core/stringlist.h"
#include "vacation/vacationaccounts.h"

struct VacationLayer;

class QPainter;
struct OfficeSession;

// The four kinds of leave, in the form's order.
enum class LeaveKind { PaidVacation = 0, OvertimeCompensation, SpecialLeave, UnpaidLeave };
constexpr int kLeaveKindCount = 4;

// A typed day count: the number, or the refusal's message (empty for a
// refusal without message, the typed mark value "999").
struct DayCountInput {
    std::optional<double> days;
    QString refusal;
};
DayCountInput ParseDayCount(const QString& text);

struct LeaveRow {
    bool checked = false;
    QString from, to;  // DD.MM.YYYY or empty
    QString days;      // as typed
};

inline const QString kNoMailAddress = QStringLiteral("keine E-Mail-Adresse vorhanden");

struct VacationRequest {
    QString applicantKey;
    QString applicantName;    // display name
    QString department;       // "  %.20s" or empty
    QString personnelNumber;  // "  %.20s" or empty
    QString applicantMail;    // one address or empty
    VacationRequestLabels account;
    std::array<LeaveRow, kLeaveKindCount> rows;
    std::array<double, kLeaveKindCount> requestedDays{};
    QString remark;
    QDateTime openedAt;
    QString approverKey, approverName;  // approverName: display name
    QString approverMail;               // one address, kNoMailAddress or empty
};

// An e-mail address of the contact list: taken whole, and only when it is
// exactly one address a mail can carry; empty otherwise.
QString SingleMailAddress(const QString& value);
// The applicant's department, personnel number and address from dvmaabt.vld
// and dvmatelef.vld (missing files count as empty). contacts receives the
// contact lines for the approver's lookup.
void FillApplicantData(VacationLayer& session, VacationRequest& request, StringList& contacts);
// The approver's address in the contact lines, kNoMailAddress when there is none.
QString ApproverMail(const StringList& contacts, const QString& approverKey);

// "%5.1f " of the remaining before the request less all four counts, and whether it is at 0 or below.
struct RemainingAfter {
    QString text;
    bool red = false;
};
RemainingAfter RemainingAfterRequest(const QString& remainingBefore,
                                     const std::array<double, kLeaveKindCount>& days);
// Re-reads the day counts of the form's edits (a refused text counts 0).
std::array<double, kLeaveKindCount> DaysOfRows(const std::array<LeaveRow, kLeaveKindCount>& rows);

enum class RequestUse { Preview = 1, Mail = 2 };
// The first refusal of the request for its use; empty when it may go on.
QString RequestRefusal(const VacationRequest& request, RequestUse use);

// The report's one record: every text cut to its field's width.
struct VacationReportRecord {
    QString companyTitle, name, personnelNumber, department;
    QString carryOver, correction, entitlement, total, planned, remainingBefore;
    std::array<bool, kLeaveKindCount> checked{};
    std::array<QString, kLeaveKindCount> from, to, days;
    QString remainingAfter, remark, date, applicant, approver;
};
VacationReportRecord FillRequestDataset(const VacationRequest& request, const QString& programTitle);
VacationReportRecord FillBlankDataset(const QString& programTitle);

// Draws the A4 page on painter, whose device is A4 portrait at any resolution.
void DrawVacationRequestReport(QPainter& painter, const VacationReportRecord& record);

// "urlaubsantrag-DDMMYYYY-HHMM-<name>.pdf": blanks to "-", lower case, and
// nothing that could lead out of the folder.
QString VacationRequestPdfName(const QDateTime& openedAt, const QString& displayName);

// Writes the report as a PDF: to a temporary file first, then over an older
// file of the name, so a failure leaves no half file and no stale one mailed.
[[nodiscard]] bool WriteVacationRequestPdf(const QString& path, const VacationReportRecord& record);

// The send's steps before the mail dialog.
enum class RequestSendStep { Ready, PdfMailOff, NoMailAccount, Refused, FolderNotCreated, PdfNotWritten };
struct RequestSend {
    RequestSendStep step = RequestSendStep::Ready;
    QString message;  // what to show; empty when Ready
    QString pdfPath;
};
[[nodiscard]] RequestSend PrepareRequestMail(const OfficeSession& office, const VacationRequest& request,
                                             const QString& dataFolder, const QString& programTitle);

// What the mail dialog is filled with.
struct RequestMailText {
    QString subject, body, copyCaption;
    bool copyPossible = false;
};
RequestMailText RequestMailTexts(const VacationRequest& request);
