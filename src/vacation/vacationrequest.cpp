/*
 * Turns the entries of a leave request form into a checked request, a printable A4 page, and a PDF
 * with mail texts. Applicant data is looked up first, because that lookup also fills the contact
 * lines from which the approver's address is taken. Drawing works from a flat record with its
 * texts already prepared, so the painter code holds no request logic. The mail path runs checks,
 * record, file name, folder and PDF in that order and stops at the first step that fails, handing
 * back a step code and the German message to show.
 */
#include "vacation/vacationrequest.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "office/mailconnection.h"
#include "office/officesession.h"
#include "platform/wholefile.h"
#include "vacation/vacationsession.h"

// Refusals are tested from the general to the specific, so the later tests can rely on a text of
// digits with at most one point. "1,5" becomes "1.5", has one decimal, ends in 5 and gives 1.5. An
// empty text is a valid 0.0, not a refusal.
DayCountInput ParseDayCount(const QString& typed) {
    if (typed.isEmpty()) return {0.0, {}};
    if (typed.startsWith(u'-')) return {std::nullopt, QStringLiteral("Negative Werte sind nicht möglich !")};
    QString text = typed;
    text.replace(u',', u'.');
    const QString notNumeric = QStringLiteral("Eingebener Wert ist nicht nummerisch !");
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.') return {std::nullopt, notNumeric};
    // A second point ("1.5.") makes no count of days.
    if (text.count(u'.') > 1) return {std::nullopt, notNumeric};
    // Counts the characters behind the point: "1.25" has size 4 and its point at 1, so 4 - 1 - 1 =
    // 2 and it is refused; "1.5" leaves 1 and passes on to the half-day test.
    const int point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 >= 2)
        return {std::nullopt, QStringLiteral("Maximal 1 Nachkommastelle ist möglich !")};
    // At most one decimal is left by now, so the last character is either that decimal or the
    // point itself. "1.3" is refused, while "2." passes and means 2.
    if (point >= 0 && !text.endsWith(u'5') && !text.endsWith(u'0') && !text.endsWith(u'.'))
        return {std::nullopt, QStringLiteral("Tage könnem nur halbtags-genau eingegeben werden !")};
    const double days = LeadingDecimal(text);
    // The message is empty here, so a caller has to recognise a refusal by the missing number and
    // not by the text.
    if (days == 999.0) return {std::nullopt, {}};  // the form's own mark for a refused text
    return {days, {}};
}

// The value is returned unchanged or not at all: nothing is trimmed, so one leading blank is
// enough to lose the address. Commas, semicolons, angle brackets and line breaks are refused
// because in a mail header they would separate recipients, wrap a display name or start another
// header line.
QString SingleMailAddress(const QString& value) {
    if (value.isEmpty() || value.size() > 254 || value.count(u'@') != 1) return {};
    for (const QChar c : value)
        if (c == u' ' || c == u',' || c == u';' || c == u'<' || c == u'>' || c == u'\r' || c == u'\n' ||
            c.category() == QChar::Other_Control)
            return {};
    // There is exactly one @ at this point; it needs at least one character on either side.
    const int at = value.indexOf(u'@');
    if (at == 0 || at == value.size() - 1) return {};
    return value;
}

namespace {
QString Cut(const QString& text, int width) {
    return LeftCharacters(text, width);
}
}  // namespace

// Needs request.applicantKey to be set already, since the lookups are built from it. The contact
// list keeps several lines per employee, told apart by prefix: "p_" before the key for the
// personnel number, "e_" for the mail address. Fields without a line are set to empty, so nothing
// remains from an earlier applicant.
void FillApplicantData(VacationLayer& session, VacationRequest& request, StringList& contacts) {
    StringList departments;
    // Any result but 1 empties the list, so the lookup below finds nothing instead of working on
    // partial content.
    if (LoadTextFileOnce(session.catalogue.EmployeeDepartmentFilePath, departments) != 1) departments.Clear();
    const int d = departments.IndexOfName(CutEmployeeKey(request.applicantKey));
    // The two leading blanks come on top of the 20 characters, giving up to 22. FillRequestDataset
    // cuts the whole to 20 again, so the report shows at most 18 characters of the value itself.
    request.department = d >= 0 ? QStringLiteral("  ") + Cut(departments.ValueFromIndex(d), 20) : QString();

    if (LoadTextFileOnce(session.catalogue.ContactFilePath, contacts) != 1) contacts.Clear();
    const int p = contacts.IndexOfName(QStringLiteral("p_") + CutEmployeeKey(request.applicantKey));
    request.personnelNumber = p >= 0 ? QStringLiteral("  ") + Cut(contacts.ValueFromIndex(p), 20) : QString();
    const int e = contacts.IndexOfName(QStringLiteral("e_") + CutEmployeeKey(request.applicantKey));
    request.applicantMail = e >= 0 ? SingleMailAddress(contacts.ValueFromIndex(e)) : QString();
}

// The result is not empty in any case: a missing key, a missing line and an unusable address all
// end in kNoMailAddress, which RequestRefusal compares against before a mail may go out. The
// contacts must have been loaded by FillApplicantData.
QString ApproverMail(const StringList& contacts, const QString& approverKey) {
    if (approverKey.isEmpty()) return kNoMailAddress;
    const int e = contacts.IndexOfName(QStringLiteral("e_") + CutEmployeeKey(approverKey));
    const QString address = e >= 0 ? SingleMailAddress(contacts.ValueFromIndex(e)) : QString();
    return address.isEmpty() ? kNoMailAddress : address;
}

// The label is trimmed because it may carry padding for display. With 12.0 before and counts of
// 2.5, 0, 0 and 0 the text is "  9.5 " and red stays false. A rest of 0.04 is shown as 0.0, rounds
// to 0 and therefore counts as used up.
RemainingAfter RemainingAfterRequest(const QString& remainingBefore,
                                     const std::array<double, kLeaveKindCount>& days) {
    double rest = LeadingDecimal(remainingBefore.trimmed());
    for (const double d : days) rest -= d;
    // Judged on the shown figure: sums of one-decimal figures are not exact.
    return {QString::asprintf("%5.1f ", rest), std::round(rest * 10.0) <= 0.0};
}

// The checked flag plays no part here: a count typed in an unchecked row is taken over as well.
std::array<double, kLeaveKindCount> DaysOfRows(const std::array<LeaveRow, kLeaveKindCount>& rows) {
    std::array<double, kLeaveKindCount> days{};
    for (int i = 0; i < kLeaveKindCount; ++i) days[i] = ParseDayCount(rows[i].days).days.value_or(0.0);
    return days;
}

// The order of the tests decides which message the user sees, since the first hit returns. The
// address test applies to mailing alone, so a request without an approver's address can still be
// previewed, and its message says so.
QString RequestRefusal(const VacationRequest& request, RequestUse use) {
    const QString previewStill = QStringLiteral(
        "\nEin Versand des Antrags per E-Mail ist nicht möglich.\n\nSie können den Antrag jedoch in der "
        "Vorschau ausdrucken oder speichern!");
    if (use == RequestUse::Mail && (request.approverMail.isEmpty() || request.approverMail == kNoMailAddress))
        return QStringLiteral("Es fehlt die E-Mail-Adresse des genehmigenden Mitarbeiters !") + previewStill;
    if (request.applicantKey.isEmpty())
        return QStringLiteral("Es sind keine Mitarbeiter-Stammdaten vorhanden !");
    bool any = false;
    for (const LeaveRow& row : request.rows) any = any || row.checked;
    if (!any) return QStringLiteral("Es fehlt der Urlaubszeitraum !");
    // First index is the row in the order of LeaveKind, second is 0 for missing entries and 1 for
    // reversed dates. A new or moved kind needs its pair at the same position.
    static const char16_t* const messages[kLeaveKindCount][2] = {
        {u"Es fehlen Angaben bei beantragtem bezahlten Urlaub !",
         u"Bezahlter Urlaub : bis-Datum ist kleiner als von-Datum !"},
        {u"Es fehlen Angaben bei beantragtem Überstundenausgleich !",
         u"Überstundenausgleich : bis-Datum ist kleiner als von-Datum !"},
        {u"Es fehlen Angaben bei beantragtem Sonderurlaub !",
         u"Sonderurlaub : bis-Datum ist kleiner als von-Datum !"},
        {u"Es fehlen Angaben bei beantragtem unbezahlten Urlaub !",
         u"Unbezahlter Urlaub : bis-Datum ist kleiner als von-Datum !"},
    };
    for (int i = 0; i < kLeaveKindCount; ++i) {
        const LeaveRow& row = request.rows[i];
        if (!row.checked) continue;
        // Tests presence alone; the form of the day count is judged by ParseDayCount.
        if (row.from.isEmpty() || row.to.isEmpty() || row.days.isEmpty())
            return QString::fromUtf16(messages[i][0]);
        // Compared as dates because the texts would sort by day first: "02.01.2025" is less than
        // "31.12.2024" as text, though it is the later day. Equal dates pass, which is how a
        // single day is requested.
        const QDate from = QDate::fromString(row.from, QStringLiteral("dd.MM.yyyy"));
        const QDate to = QDate::fromString(row.to, QStringLiteral("dd.MM.yyyy"));
        if (to < from) return QString::fromUtf16(messages[i][1]);
    }
    return {};
}

// Everything but the title keeps its default, so drawing this record gives an empty form with
// unchecked squares.
VacationReportRecord FillBlankDataset(const QString& programTitle) {
    VacationReportRecord r;
    r.companyTitle = Cut(programTitle, 70);
    return r;
}

// Starts from the blank record and fills the rest. The remaining days are computed from
// q.requestedDays, not from the typed texts in the rows, so the caller must bring the two into
// step beforehand, for which DaysOfRows exists.
VacationReportRecord FillRequestDataset(const VacationRequest& q, const QString& programTitle) {
    VacationReportRecord r = FillBlankDataset(programTitle);
    // The two blanks count towards the 20 characters, leaving 18 for the name.
    r.name = Cut(QStringLiteral("  ") + q.applicantName, 20);
    r.personnelNumber = Cut(q.personnelNumber, 20);
    r.department = Cut(q.department, 20);
    r.carryOver = Cut(q.account.carryOver, 10);
    r.correction = Cut(q.account.correction, 10);
    r.entitlement = Cut(q.account.entitlement, 10);
    r.total = Cut(q.account.total, 10);
    r.planned = Cut(q.account.planned, 10);
    r.remainingBefore = Cut(q.account.remaining, 10);
    for (int i = 0; i < kLeaveKindCount; ++i) {
        r.checked[i] = q.rows[i].checked;
        r.from[i] = Cut(q.rows[i].from, 10);
        r.to[i] = Cut(q.rows[i].to, 10);
        r.days[i] = Cut(q.rows[i].days, 10);
    }
    r.remainingAfter = Cut(RemainingAfterRequest(q.account.remaining, q.requestedDays).text, 20);
    // The one text taken over uncut; its box on the page is 170 mm wide and 20 mm high.
    r.remark = q.remark;
    r.date = Cut(q.openedAt.toString(QStringLiteral("dd.MM.yyyy")), 20);
    r.applicant = Cut(QStringLiteral("  ") + q.applicantName, 20);
    // An absent approver stays truly empty instead of becoming two blanks.
    r.approver = q.approverName.isEmpty() ? QString() : Cut(QStringLiteral("  ") + q.approverName, 20);
    return r;
}

namespace {
const QColor kFieldFill(0xEE, 0xEE, 0xEE);
const QColor kCaptionGrey(0x80, 0x80, 0x80);
const QColor kCheckedGrey(0x80, 0x80, 0x80);
const QColor kUncheckedOutline(0xC0, 0xC0, 0xC0);

// Millimetres of the A4 page onto the painter's device.
class ReportPage {
  public:
    // The painter must already be active on its device, because the scale is read from it once,
    // here.
    explicit ReportPage(QPainter& p) : p_(p) {
        const QPaintDevice* d = p.device();
        // Device pixels per millimetre, taken from the width and used for both directions. The
        // width therefore has to stand for the full 210 mm of paper: at 300 dpi that is about 2480
        // / 210 = 11.8. A device that reports its width less margins would shrink the whole
        // layout.
        unit_ = d->width() / 210.0;
    }
    // x from the layout's first column (10 mm inside the 10 mm margin), y from the band's top.
    QRectF Box(double x, double y, double w, double h) const {
        return QRectF((20.0 + x) * unit_, (bandTop + y) * unit_, w * unit_, h * unit_);
    }
    // The box scales with the device width, the font with the device's resolution, since its size
    // is in points. Both fit together as long as the resolution matches an A4 page of that width.
    void Text(double x, double y, double w, double h, const QString& text, int points,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QColor& colour = Qt::black) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(points);
        p_.setFont(font);
        p_.setPen(colour);
        // Half a millimetre is kept free on the left and right so that text does not touch the
        // edge of a grey field.
        p_.drawText(Box(x, y, w, h).adjusted(unit_ * 0.5, 0, -unit_ * 0.5, 0), int(align), text);
    }
    // The fill comes before the text, otherwise it would cover it. With an empty text this is a
    // plain grey area, used for handwritten entries and for widening number fields.
    void Field(double x, double y, double w, const QString& text,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, double h = 5.0) {
        p_.fillRect(Box(x, y, w, h), kFieldFill);
        Text(x, y, w, h, text, 10, align);
    }
    void Caption(double x, double y, double w, const QString& text) {
        Text(x, y, w, 5, text, 10, Qt::AlignLeft | Qt::AlignVCenter, kCaptionGrey);
    }
    void Rule(double x, double y, double w) {
        p_.setPen(QPen(Qt::black, unit_ * 0.2));
        p_.drawLine(Box(x, y, w, 0).topLeft(), Box(x, y, w, 0).topRight());
    }
    // The 10 x 10 pixel check square at screen size (96 per inch), centred in
    // its 5 mm box. Its outline is a one-pixel cosmetic line, not a picture: a
    // preview that scales a picture down drops some of its one-pixel edges.
    void CheckSquare(double x, double y, bool checked) {
        // 10 pixels at 96 per inch are 10 * 25.4 / 96 = 2.65 mm, about 31 pixels on a 300 dpi
        // page.
        const double side = 10.0 * 25.4 / 96.0 * unit_;
        const QRectF box = Box(x, y, 5, 5);
        const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        const QColor outline = checked ? kCheckedGrey : kUncheckedOutline;
        p_.fillRect(square, checked ? kCheckedGrey : QColor(Qt::white));
        QPen pen(outline, 1);
        pen.setCosmetic(true);
        // Qt's default join bevels the corners; the mitre keeps the square's corners sharp.
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(pen);
        // drawRect also fills with the current brush, so a brush left on the painter would paint
        // over the square just filled.
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(square);
    }
    // Added to y by every Box call. It has to be set before a band is drawn, and changing it moves
    // what is drawn afterwards.
    double bandTop = 0.0;

  private:
    QPainter& p_;
    double unit_ = 1.0;
};

}  // namespace

// Positions are millimetres within the current band, to which Box adds the margins. The lowest
// caption ends at 45 + 230 + 5 = 280 mm, inside the 297 mm of the page; new rows have to fit in
// what remains. The painter's state is saved and restored because the helpers change font, pen and
// brush.
void DrawVacationRequestReport(QPainter& painter, const VacationReportRecord& r) {
    painter.save();
    ReportPage page(painter);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // Page header: 5 mm below the top margin.
    page.bandTop = 15.0;
    page.Text(0, 0, 60, 15, QStringLiteral("Urlaubsantrag"), 26);
    page.Text(65, 0, 105, 5, r.companyTitle, 10, right);

    // Data band: 35 mm below the top margin; x given from the left margin.
    page.bandTop = 45.0;
    page.Caption(0, 5, 50, QStringLiteral("von Mitarbeiter(in)"));
    page.Caption(60, 5, 25, QStringLiteral("Personal-Nr."));
    page.Caption(110, 5, 25, QStringLiteral("Abteilung"));
    page.Field(0, 10, 50, r.name);
    page.Field(60, 10, 40, r.personnelNumber);
    page.Field(110, 10, 40, r.department);

    const QString leftCaptions[] = {QStringLiteral("Resturlaub Vorjahr"), QStringLiteral("Korrekturtage"),
                                    QStringLiteral("Urlaubsanpruch pro Jahr")};
    const QString rightCaptions[] = {QStringLiteral("Gesamt - Urlaubsanspruch lfd.Jahr"),
                                     QStringLiteral("Bisher verplante Urlaubstage "),
                                     QStringLiteral("Resturlaub vor Antrag")};
    const QString leftValues[] = {r.carryOver, r.correction, r.entitlement};
    const QString rightValues[] = {r.total, r.planned, r.remainingBefore};
    for (int i = 0; i < 3; ++i) {
        // Rows at 25, 35 and 45 mm, with the left and right columns sharing the same y.
        const double y = 25 + 10 * i;
        page.Text(0, y, 45, 5, leftCaptions[i], 10);
        page.Field(45, y, 15, leftValues[i], right);
        // Lengthens the grey field by 2 mm to the right, so that the right-aligned figure does not
        // end at the field's edge.
        page.Field(60, y, 2, QString());
        page.Text(80, y, 60, 5, rightCaptions[i], 10);
        page.Field(140, y, 15, rightValues[i], right);
        page.Field(155, y, 2, QString());
    }

    page.Text(80, 60, 10, 5, QStringLiteral("von"), 10);
    page.Text(110, 60, 10, 5, QStringLiteral("bis"), 10);
    page.Text(135, 60, 22, 5, QStringLiteral("Anzahl Tage"), 10, right);
    page.Text(0, 65, 30, 10, QStringLiteral("Ich beantrage"), 12, Qt::AlignLeft | Qt::AlignTop);
    // Must follow the order of LeaveKind, as the same index picks the caption and the record's
    // row.
    const QString kinds[] = {QStringLiteral("bezahlten Urlaub"), QStringLiteral("Überstundenausgleich"),
                             QStringLiteral("Sonderurlaub"), QStringLiteral("unbezahlten Urlaub")};
    for (int i = 0; i < kLeaveKindCount; ++i) {
        const double y = 65 + 10 * i;
        page.CheckSquare(32, y, r.checked[i]);
        page.Text(40, y, 40, 5, kinds[i], 10);
        page.Field(80, y, 25, r.from[i], centre);
        page.Field(110, y, 25, r.to[i], centre);
        page.Field(140, y, 15, r.days[i], right);
        page.Field(155, y, 2, QString());
    }
    page.Text(85, 110, 50, 5, QStringLiteral("Resturlaub nach Antrag"), 10);
    // The text comes padded with blanks on both sides; the trailing one would push the figure left
    // of the others in its column.
    page.Field(140, 110, 15, r.remainingAfter.trimmed(), right);
    page.Field(155, 110, 2, QString());

    page.Text(0, 125, 120, 5,
              QStringLiteral("Bemerkung  ( für Sonderurlaub und unbezahlten Urlaub erforderlich )"), 10);
    page.Field(0, 135, 170, QString(), Qt::AlignLeft | Qt::AlignTop, 20);
    // No word-wrap flag is passed, so lines break where the remark itself has a line break.
    page.Text(0, 135, 170, 20, r.remark, 10, Qt::AlignLeft | Qt::AlignTop);

    // Signature lines share one pattern: a 5 mm field, a rule at its lower edge (165 + 5 = 170)
    // and the grey caption below the rule.
    page.Field(0, 165, 40, r.date, centre);
    page.Field(80, 165, 90, r.applicant);
    page.Rule(0, 170, 40);
    page.Rule(80, 170, 90);
    page.Caption(0, 170, 40, QStringLiteral("Datum"));
    page.Caption(80, 170, 90, QStringLiteral("Antragsteller"));

    page.Text(0, 185, 60, 5, QStringLiteral("Der Urlaub ist genehmigt."), 10);
    // Left empty for the approval date, while the approver's name beside it is already printed.
    page.Field(0, 195, 40, QString());
    page.Field(80, 195, 90, r.approver);
    page.Rule(0, 200, 40);
    page.Rule(80, 200, 90);
    page.Caption(0, 200, 40, QStringLiteral("Datum"));
    page.Caption(80, 200, 90, QStringLiteral("Unterschrift"));

    page.Caption(0, 215, 40, QStringLiteral("Eingetragen von"));
    page.Field(0, 225, 40, QString());
    page.Field(80, 225, 90, QString());
    page.Rule(0, 230, 40);
    page.Rule(80, 230, 90);
    page.Caption(0, 230, 40, QStringLiteral("Datum"));
    page.Caption(80, 230, 90, QStringLiteral("Unterschrift Personalbüro"));
    painter.restore();
}

// The time is that of the request, not of the call, so preparing the same request again gives the
// same name and replaces the earlier PDF. Opened on 3 May 2024 at 09:05, the name begins with
// "urlaubsantrag-03052024-0905-".
QString VacationRequestPdfName(const QDateTime& openedAt, const QString& displayName) {
    const QDate d = openedAt.date();
    const QTime t = openedAt.time();
    QString name = QString::asprintf("urlaubsantrag-%.2i%.2i%.4i-%.2i%.2i-", d.day(), d.month(), d.year(),
                                     t.hour(), t.minute()) +
                   displayName.trimmed() + QStringLiteral(".pdf");
    name.replace(u' ', u'-');
    name = FileNamePart(name.toLower());
    // Inside the folder only: no name of its own that climbs out.
    if (name.contains(QStringLiteral(".."))) name.replace(QStringLiteral(".."), QStringLiteral("__"));
    return name;
}

// Each failure before the last line returns with the target file untouched.
bool WriteVacationRequestPdf(const QString& path, const VacationReportRecord& record) {
    // Drawn into memory first: the file is replaced only by a whole document.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so the bytes handed on
        // are the finished document.
        QPdfWriter pdf(&buffer);
        // Set before painting begins, because the first page takes its layout from it. The zero
        // margins make the writer report the full paper width, which ReportPage relies on for its
        // scale.
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("VELORIN PRO"));
        pdf.setTitle(QStringLiteral("Urlaubsantrag"));
        QPainter painter;
        if (!painter.begin(&pdf)) return false;
        DrawVacationRequestReport(painter, record);
        // Ending the painter completes the document; a failure here means the buffer is not a
        // whole PDF.
        if (!painter.end()) return false;
    }
    return WriteWholeFile(path, buffer.data());
}

// Settings that an administrator must change are tested before the user's own entries, and nothing
// is created on disk until the request has passed its checks. Ready is returned with the path of a
// PDF that has been written; all other steps leave the path empty.
RequestSend PrepareRequestMail(const OfficeSession& office, const VacationRequest& request,
                               const QString& dataFolder, const QString& programTitle) {
    const MailConnectionState& mail = office.mailConnection;
    if (!mail.pdfMailEnabled)
        return {RequestSendStep::PdfMailOff,
                QStringLiteral("Der Versand von PDF-Dateien per E-Mail ist nicht aktiviert !\n\nInformieren "
                               "Sie den Administrator."),
                {}};
    if (mail.address.isEmpty())
        return {RequestSendStep::NoMailAccount,
                QStringLiteral(
                    "Es ist keine E-Mail-Verbindung eingerichtet !\n\nInformieren Sie den Administrator."),
                {}};
    if (const QString refusal = RequestRefusal(request, RequestUse::Mail); !refusal.isEmpty())
        return {RequestSendStep::Refused, refusal, {}};
    const VacationReportRecord record = FillRequestDataset(request, programTitle);
    const QString name = VacationRequestPdfName(request.openedAt, request.applicantName);
    // The folder name is appended directly, so dataFolder must end with its separator.
    const QString folder = dataFolder + QStringLiteral("pdf-dateien");
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {RequestSendStep::FolderNotCreated,
                QStringLiteral("Order\n\n%1\n\nkonnte nicht erstellt werden!").arg(folder),
                {}};
    const QString path = folder + u'/' + name;
    // The parent of the finished path must be the folder itself: a name such as "a/b.pdf" would
    // have the parent "a" below it. The test stands left of the || so that nothing is written when
    // it fails.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath() ||
        !WriteVacationRequestPdf(path, record))
        return {RequestSendStep::PdfNotWritten,
                QStringLiteral(
                    "Die PDF-Datei konnte nicht gespeichert werden!\n\nDateiname -> %1\n\nOrdner -> %2\n")
                    .arg(name, folder),
                {}};
    return {RequestSendStep::Ready, {}, path};
}

// A usable applicant address decides whether a copy can be offered; without one the caption shows
// a question mark in place of the name.
RequestMailText RequestMailTexts(const VacationRequest& request) {
    RequestMailText t;
    t.subject = QStringLiteral("Terminplaner VELORIN PRO - Urlaubsantrag von %1").arg(request.applicantName);
    t.body = QStringLiteral(
                 "Dieser E-Mail ist ein Urlaubsantrag von %1\nin Form einer PDF-Datei beigelegt.\n\nDiese "
                 "E-Mail wurde in Terminplaner VELORIN PRO erstellt.\n\n")
                 .arg(request.applicantName) +
             QString(69, u'-');
    t.copyPossible = !request.applicantMail.isEmpty();
    t.copyCaption = t.copyPossible ? QStringLiteral("  Kopie an   %1 senden").arg(request.applicantName)
                                   : QStringLiteral("  Kopie an ? senden");
    return t;
}
