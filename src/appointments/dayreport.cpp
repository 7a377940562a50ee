/*
 * Turns the list items of a day into report entries and puts them out as a paper printout or as a
 * PDF file. Both ways start from BuildDayReportEntries, which wraps the texts and holds back
 * private ones. For paper, LayOutDayPrintout assigns rows to pages and PrintDayReport paints them;
 * for the PDF, DayPdfRows flattens the entries, RenderDayPdf paints them in memory and
 * WriteProtectedPdf encrypts and saves the bytes. ExportDayPdf runs the whole PDF path on the
 * current day and tells the user the outcome.
 */
#include "appointments/dayreport.h"
#include "core/shownmonth.h"

// qpdf's own smart pointers are not used here.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextLayout>
#include <cmath>

#include "appointments/daydialoglist.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/messages.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

// Two characters long; ExtendedLines cuts it off by that length, so a change here must be followed
// there.
const QString kSeparator = QStringLiteral("$§");
// Items have fixed columns: start time at 0, end time at 4, the kind letter at 11 and the
// description from here on.
constexpr int kDescriptionStart = 33;
constexpr int kDescriptionLength = 60;
constexpr int kExtendedLength = 270;
constexpr int kWhite = 0xFFFFFF;

// The detail field is 440 pixels including its scroll bar and frame.
constexpr int kDetailTextWidth = 440 - 17 - 8;

int Trunc(double v) {
    return static_cast<int>(v);
}

// The key ends in the item's first 12 characters, which hold the times and the kind letter. Two
// items of a day that agree in these therefore find the same text. A missing list or key gives an
// empty text.
QString ExtendedTextOf(const DayReportSource& s, const QString& item, bool recurring) {
    const StringList* list = recurring ? s.recurringList : s.monthDescriptions;
    if (!list) return {};
    const QString key = recurring ? s.employeeKey + QStringLiteral("_erw") + item.left(12) : s.dayEntryKey + item.left(12);
    const int i = list->IndexOfName(key);
    if (i < 0) return {};
    return list->ValueFromIndex(i).left(kExtendedLength);
}

// Drops one separator at each end and makes the inner ones line breaks: "$§a$§b$§" becomes the
// lines "a" and "b". A text of two characters or fewer has no room for more than a separator and
// gives no lines.
QStringList ExtendedLines(QString text) {
    if (text.size() <= 2) return {};
    if (text.startsWith(kSeparator)) text = text.mid(2);
    if (text.endsWith(kSeparator)) text.chop(2);
    return WrapToDetailField(text.replace(kSeparator, QStringLiteral("\n")));
}

// The kind picture and text colours of a letter; lime for an unknown one.
void SetKind(DayReportEntry& e, QChar letter) {
    const int kind = OneTimeKindItem(letter);
    e.knownKind = kind >= 0;
    const KindColours colours = KindColoursOf(letter);
    e.fill = e.knownKind ? colours.fill : Colour::Lime;
    e.textColour = e.knownKind ? colours.text : 0;
    e.kindName = e.knownKind ? KindName(kind) : QString();
    // Covers a known kind without a name as well as an unknown letter.
    if (e.kindName.isEmpty()) e.kindName = QStringLiteral("???");
}

QFont Arial(double points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The oversized rectangle makes x and y the top left corner of the text, where drawText with a
// point would take y as the baseline. It also keeps the text from being cut at this place.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
}

// Takes one leading zero off the hour: "0830" prints as "8:30" and "0015" as "0:15".
QString PrintedTime(const QString& hhmm) {
    QString hour = hhmm.left(2);
    if (hour.startsWith(u'0')) hour = hour.mid(1);
    return QString::asprintf("%s:%s", qPrintable(hour), qPrintable(hhmm.mid(2, 2)));
}

// Positions are multiples of the page units W and V, so the header scales with the device. Its box
// ends 2.8 V below T, just above BT at 3 V. The Arial 10 set last is what PrintEntryHead goes on
// with.
void PrintHeader(QPainter& p, const DayPrintGeometry& g, const DayReportTitles& t) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.setFont(Arial(9));
    TextAt(p, Trunc(g.L + 0.5 * g.W), Trunc(g.T + 0.5 * g.V), t.programTitle);
    p.drawLine(g.L, g.T + g.V, g.R, g.T + g.V);
    p.drawRect(QRect(QPoint(g.L, Trunc(g.T + 1.8 * g.V)), QPoint(g.R, Trunc(g.T + 2.8 * g.V))));
    p.setFont(Arial(16));
    TextAt(p, Trunc(g.L + 2.5 * g.W), g.T + 2 * g.V, t.dateCaption);
    TextAt(p, Trunc(g.L + 12.5 * g.W), g.T + 2 * g.V, t.employeeName);
    p.setFont(Arial(9));
    TextAt(p, Trunc(g.L + 0.5 * g.W), Trunc(g.T + 2.2 * g.V), QStringLiteral("Termine am"));
    TextAt(p, Trunc(g.L + 9.5 * g.W), Trunc(g.T + 2.2 * g.V), QStringLiteral("von Mitarbeiter(in)"));
    p.setFont(Arial(10));
}

// The rule lies 0.7 V above the lower edge, the same height as BB in DayPrintGeometryOf; change
// both together, or rows may run into the footer.
void PrintFooter(QPainter& p, const DayPrintGeometry& g, const DayReportTitles& t, int page, int total,
                 const QDateTime& now) {
    p.setPen(Qt::black);
    const int y = Trunc(g.B - 0.7 * g.V);
    p.drawLine(g.L, y, g.R, y);
    p.setFont(Arial(8));
    const int textY = Trunc(g.B - 0.5 * g.V);
    TextAt(p, Trunc(g.L + 0.5 * g.W), textY, QString::asprintf("Programm %s", qPrintable(t.applicationTitle)));
    TextAt(p, g.L + 8 * g.W, textY, QString::asprintf("%i / %i", page, total));
    const QDate d = now.date();
    const QTime h = now.time();
    TextAt(p, g.R - 4 * g.W, textY,
           QString::asprintf("%2.2d.%2.2d.%4.4d %.2i:%.2i", d.day(), d.month(), d.year(), h.hour(), h.minute()));
    p.setFont(Arial(10));
}

// Sets no font of its own: it prints in the Arial 10 that the header or the preceding text line
// left in the painter.
void PrintEntryHead(QPainter& p, const DayPrintGeometry& g, const DayReportEntry& e, int y) {
    const QColor fill = ToQColor(e.fill);
    // drawRect also draws an outline with the pen, so pen and brush get the same colour to give a
    // plain square.
    p.setPen(fill);
    p.setBrush(fill);
    p.drawRect(QRect(QPoint(Trunc(g.L + 0.2 * g.W), Trunc(y + 0.1 * g.V)),
                     QPoint(Trunc(g.L + 0.4 * g.W), Trunc(y + 0.3 * g.V))));
    if (e.recurring) {
        const QColor mark = ToQColor(e.textColour);
        p.setPen(mark);
        p.setBrush(mark);
        p.drawRect(QRect(QPoint(Trunc(g.L + 0.25 * g.W), Trunc(y + 0.18 * g.V)),
                         QPoint(Trunc(g.L + 0.35 * g.W), Trunc(y + 0.22 * g.V))));
    }
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    if (e.allDay) {
        TextAt(p, Trunc(g.L + 0.8 * g.W), y, QStringLiteral("ganztags"));
    } else {
        TextAt(p, Trunc(g.L + 0.8 * g.W), y, PrintedTime(e.start()));
        TextAt(p, Trunc(g.L + 1.9 * g.W), y, QStringLiteral("-"));
        TextAt(p, Trunc(g.L + 2.2 * g.W), y, PrintedTime(e.end()));
    }
    TextAt(p, Trunc(g.L + 3.6 * g.W), y, e.kindName);
}

// Layout and painting both index this joined list: LayOutDayPrintout stores a position in it as
// the row's line, and PrintDayReport fetches the text by that position. The order must therefore
// be the same for both.
QStringList TextLinesOf(const DayReportEntry& e) {
    return e.descriptionLines + e.extendedLines;
}

// mm on the PDF page to device pixels.
struct Mm {
    double dotsPerMm;
    int operator()(double mm) const { return static_cast<int>(std::lround(mm * dotsPerMm)); }
    // Width and height are differences of rounded edges, not rounded lengths, so rectangles that
    // share an edge in millimetres also share it in pixels.
    QRect Rect(double x, double y, double w, double h) const {
        return QRect((*this)(x), (*this)(y), (*this)(x + w) - (*this)(x), (*this)(y + h) - (*this)(y));
    }
};

constexpr double kPdfMargin = 10;
constexpr double kPdfHeaderTop = kPdfMargin + 5;
constexpr double kPdfRowsTop = kPdfHeaderTop + 30;
constexpr double kPdfRowHeight = 7;
// In millimetres on A4, 297 high: the rows start at 45 and the footer at 281. The 236 between them
// hold 33 rows of 7, and kDayPdfRowsPerPage must not go beyond that.
constexpr double kPdfFooterTop = 297 - kPdfMargin - 6;

void PdfText(QPainter& p, const QRect& r, int flags, const QString& text) {
    p.drawText(r, flags, text);
}

void PdfHeader(QPainter& p, const Mm& mm, const DayPdfTitles& t) {
    const double x = kPdfMargin, y = kPdfHeaderTop;
    p.setPen(Qt::black);
    p.setFont(Arial(12));
    PdfText(p, mm.Rect(x + 5.3, y, 130 - 5.3, 5), Qt::AlignLeft | Qt::AlignVCenter, t.firm);
    p.setFont(Arial(10));
    PdfText(p, mm.Rect(x + 143, y + 2, 47, 5), Qt::AlignRight | Qt::AlignVCenter, t.dateTime);
    p.setBrush(Qt::NoBrush);
    QPen frame(Qt::black);
    frame.setWidth(mm(0.2));
    p.setPen(frame);
    p.drawRect(mm.Rect(x, y + 8, 190, 16));
    // Only the left edge of the frame is drawn again with the thicker pen: at 300 dpi 0.5 mm gives
    // 6 pixels against 2 for the 0.2 mm frame.
    frame.setWidth(mm(0.5));
    p.setPen(frame);
    p.drawLine(mm(x), mm(y + 8), mm(x), mm(y + 24));
    p.setPen(Qt::black);
    PdfText(p, mm.Rect(x + 2.6, y + 14, 24 - 2.6, 5), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Termine am"));
    PdfText(p, mm.Rect(x + 87, y + 14, 29, 5), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("von Mitarbeiter(in)"));
    p.setFont(Arial(14, true));
    PdfText(p, mm.Rect(x + 26, y + 11, 60, 8), Qt::AlignLeft | Qt::AlignBottom, t.dateCaption);
    PdfText(p, mm.Rect(x + 117, y + 11, 73, 8), Qt::AlignLeft | Qt::AlignBottom, t.employee);
    // PdfRow sets no font, so this one is what the rows are printed in.
    p.setFont(Arial(10));
}

void PdfFooter(QPainter& p, const Mm& mm, const DayPdfTitles& t, int page, int total) {
    const double x = kPdfMargin, y = kPdfFooterTop;
    p.setPen(Qt::black);
    p.drawLine(mm(x), mm(y), mm(x + 190), mm(y));
    p.setFont(Arial(10));
    PdfText(p, mm.Rect(x, y + 0.5, 66, 5), Qt::AlignLeft | Qt::AlignVCenter, t.programName);
    PdfText(p, mm.Rect(x + 75, y + 0.5, 46, 5), Qt::AlignLeft | Qt::AlignVCenter,
            QString::asprintf("%i / %i", page, total));
    PdfText(p, mm.Rect(x + 143, y + 0.5, 47, 5), Qt::AlignRight | Qt::AlignVCenter, t.dateTime);
}

void PdfRow(QPainter& p, const Mm& mm, const DayPdfRow& row, double top, bool showTime) {
    const double x = kPdfMargin, y = top + 1;
    // The kind picture: 10 × 10 pixels at 96 dpi, centred in its 3 × 5 mm place.
    const double px = 25.4 / 96;
    // Ten pixels are about 2.65 mm, which leaves a margin of some 0.18 mm left and right and 1.18
    // mm above and below.
    const double left = x + 7 + (3 - 10 * px) / 2, upper = y + (5 - 10 * px) / 2;
    // Painted whatever the row's kind; DayPdfRows sets the fill on entry rows only, so the others
    // show the default of DayPdfRow.
    p.fillRect(mm.Rect(left, upper, 10 * px, 10 * px), ToQColor(row.fill));
    if (row.recurring) p.fillRect(mm.Rect(left + 2 * px, upper + 4 * px, 4 * px, 4 * px), Qt::white);
    p.setPen(Qt::black);
    if (showTime) PdfText(p, mm.Rect(x + 13, y, 27, 5), Qt::AlignLeft | Qt::AlignVCenter, row.time);
    PdfText(p, mm.Rect(x + 41, y, 30, 5), Qt::AlignLeft | Qt::AlignVCenter, row.kindText);
    PdfText(p, mm.Rect(x + 72, y, 118, 5), Qt::AlignLeft | Qt::AlignVCenter, row.text);
}

// Path and control characters removed from a name that becomes a file name.
QString CleanedFileName(const QString& name) {
    QString out;
    for (const QChar c : name) {
        // A slash within an employee's name would otherwise be read as a folder.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) continue;
        out += c;
    }
    return out;
}

// Four 32-bit numbers from the system's generator, written as 32 hex digits. The password is used
// for one file and neither stored nor returned.
QString RandomOwnerPassword() {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QString::asprintf("%08x", QRandomGenerator::system()->generate());
    return text;
}

}  // namespace

// Line breaks are measured in this font and width whatever the output is, so an entry's lines do
// not depend on the printer. The size is given in pixels because the field width is in pixels too.
// An empty text still gives one empty line.
QStringList WrapToDetailField(const QString& text) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // A line gets its extent only by setLineWidth, so the width comes before textStart and
        // textLength are used. The loop ends when createLine has no text left and returns an
        // invalid line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kDetailTextWidth);
            // Trimming removes the blank that the wrapping leaves at the end of a line.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

QVector<DayReportEntry> BuildDayReportEntries(const DayReportSource& source) {
    QVector<DayReportEntry> entries;
    for (const QString& raw : source.items) {
        DayReportEntry e;
        // Padding a short item makes the kind letter at 11 and the description column readable
        // without a length check; a longer item stays as it is.
        e.item = raw.leftJustified(kDescriptionStart, u' ');
        e.recurring = !IsOneTimeListItem(e.item);
        e.allDay = IsAllDayListItem(e.item);
        SetKind(e, e.item[11]);
        const QString description = e.item.mid(kDescriptionStart, kDescriptionLength);
        e.description = ShownDescription(source.privacyEmployeeKey, description);
        // A description that comes back changed counts as withheld. The entry then keeps its times
        // and kind, but its extended text is not even looked up, so neither the printout nor the
        // PDF can show it.
        e.hidden = e.description != description;
        e.descriptionLines = WrapToDetailField(e.description);
        if (!e.hidden) e.extendedLines = ExtendedLines(ExtendedTextOf(source, e.item, e.recurring));
        entries.append(e);
    }
    return entries;
}

// The items are copied, but the two lists are only pointed to: use the result before the shown
// month or the recurring appointments are loaded again.
DayReportSource CurrentDayReportSource() {
    const DayEditGatesState& d = DayEditGates();
    DayReportSource s;
    s.items = d.dayItems;
    s.dayEntryKey = DayStore().dayEntryKey;
    s.employeeKey = d.StaticText1;
    s.privacyEmployeeKey = View().currentEmployeeKey;
    s.monthDescriptions = &DisplayedMonth().monthDescriptions;
    s.recurringList = &RecurringAppointments().RecurringList;
    return s;
}

// V and W are the vertical and horizontal units of the page, P is the height of a text row and U
// the room for rows. A page 7010 high gives V 245, P 122, BT 980, BB 6715 and U 5369, so row 44
// (5368) still fits and row 45 (5490) turns the page.
DayPrintGeometry DayPrintGeometryOf(int pageWidth, int pageHeight) {
    DayPrintGeometry g;
    g.V = Trunc(pageHeight * 0.035);
    g.W = Trunc(pageWidth * 0.049);
    g.P = Trunc(g.V * 0.5);
    g.L = g.W;
    g.T = g.V;
    g.R = Trunc(pageWidth - 0.5 * g.W);
    g.B = Trunc(pageHeight - 0.5 * g.V);
    g.BT = g.T + 3 * g.V;
    g.BB = Trunc(g.B - 0.7 * g.V);
    g.U = g.BB - g.BT - 3 * g.P;
    return g;
}

QVector<DayPrintPage> LayOutDayPrintout(const QVector<DayReportEntry>& entries, const DayPrintGeometry& g) {
    // One page is there from the start, so a day without entries still prints header and footer.
    QVector<DayPrintPage> pages(1);
    int r = 0;
    auto fitOrTurn = [&] {
        if (r * g.P > g.U) {
            pages.append(DayPrintPage());
            r = 1;
        }
    };
    for (int i = 0; i < entries.size(); ++i) {
        // Leaves a blank row between entries, as r already stands on the row after the last text
        // line. An entry with two lines takes rows 1 and 2, and the next one starts in row 4.
        ++r;
        fitOrTurn();
        pages.last().append({i, -1, r});
        const int lines = int(TextLinesOf(entries[i]).size());
        // The first text line shares the row of the entry's head, which has just been found to
        // fit, so the two are never split by a page turn. Later lines may go on to the next page.
        for (int k = 0; k < lines; ++k) {
            fitOrTurn();
            pages.last().append({i, k, r});
            ++r;
        }
    }
    return pages;
}

int PrintDayReport(QPagedPaintDevice& device, const QVector<DayReportEntry>& entries, const DayReportTitles& titles,
                   const std::function<QDateTime()>& now) {
    QPainter p;
    // Zero pages tells the caller that the device could not be painted on.
    if (!p.begin(&device)) return 0;
    const DayPrintGeometry g = DayPrintGeometryOf(device.width(), device.height());
    const QVector<DayPrintPage> pages = LayOutDayPrintout(entries, g);
    const int total = int(pages.size());
    for (int n = 0; n < total; ++n) {
        // The painter starts on the first page by itself; a new one before it would leave an empty
        // sheet.
        if (n > 0) device.newPage();
        PrintHeader(p, g, titles);
        for (const DayPrintRow& row : pages[n]) {
            const DayReportEntry& e = entries[row.entry];
            const int y = g.RowTop(row.r);
            if (row.line < 0) {
                PrintEntryHead(p, g, e, y);
                continue;
            }
            p.setPen(Qt::black);
            p.setFont(Arial(10));
            const int x = Trunc(g.L + 6.8 * g.W);
            // Without a wrapping flag, text that reaches past this rectangle is cut at its right
            // edge. It is taller than a row, 0.7 V against half a V, so that letters are not cut
            // off below.
            const QRect clip(QPoint(x, y), QPoint(Trunc(g.R - 0.2 * g.W), Trunc(y + 0.7 * g.V)));
            p.drawText(clip, Qt::AlignLeft | Qt::AlignTop, TextLinesOf(e)[row.line]);
        }
        // The clock is asked for each page, so the footers of a long printout can differ by a
        // minute.
        PrintFooter(p, g, titles, n + 1, total, now());
    }
    p.end();
    return total;
}

// Each entry gives a head row, one row for each extended line and a blank row as a gap. Other than
// on paper, the description stays on one row, cut at 60 characters, instead of being wrapped.
QVector<DayPdfRow> DayPdfRows(const QVector<DayReportEntry>& entries) {
    QVector<DayPdfRow> rows;
    for (const DayReportEntry& e : entries) {
        DayPdfRow head;
        head.kind = DayPdfRow::Kind::Entry;
        head.fill = e.fill;
        head.recurring = e.recurring;
        // An item beginning "08300915" gives "08:30 - 09:15"; the leading zero stays here, unlike
        // in PrintedTime.
        head.time = e.allDay ? QStringLiteral("ganztags")
                             : QStringLiteral("%1:%2 - %3:%4")
                                   .arg(e.item.left(2), e.item.mid(2, 2), e.item.mid(4, 2), e.item.mid(6, 2));
        head.kindText = e.kindName.left(20);
        head.text = e.description.left(kDescriptionLength);
        rows.append(head);
        for (const QString& line : e.extendedLines) {
            DayPdfRow extended;
            extended.kind = DayPdfRow::Kind::Extended;
            extended.text = line.left(kDescriptionLength);
            rows.append(extended);
        }
        rows.append(DayPdfRow{});
    }
    return rows;
}

// The page count is the row count divided by the rows of a page, rounded up, and at least one, so
// that no rows still give a valid page. The inner block ends painter and writer before the buffer
// is closed, as they still write the end of the document into it.
QByteArray RenderDayPdf(const QVector<DayPdfRow>& rows, const DayPdfTitles& titles) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the origin is the corner of the paper, from which the millimetre
        // constants count.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(titles.dateCaption + QStringLiteral(" ") + titles.employee);
        writer.setCreator(ApplicationTitle());
        const Mm mm{writer.resolution() / 25.4};
        // Two passes: the rows are laid onto pages first, so every footer knows the total.
        const int total = std::max(1, int((rows.size() + kDayPdfRowsPerPage - 1) / kDayPdfRowsPerPage));
        QPainter p(&writer);
        // Lives across pages and is left alone by extended and blank rows, so an entry is compared
        // with the entry before it even over a page turn.
        QString lastTime;
        for (int page = 0; page < total; ++page) {
            if (page > 0) writer.newPage();
            PdfHeader(p, mm, titles);
            for (int k = 0; k < kDayPdfRowsPerPage; ++k) {
                const int i = page * kDayPdfRowsPerPage + k;
                if (i >= rows.size()) break;
                const DayPdfRow& row = rows[i];
                // A time equal to the entry's before it is not repeated.
                const bool repeated = row.kind == DayPdfRow::Kind::Entry && row.time == lastTime;
                if (row.kind == DayPdfRow::Kind::Entry) lastTime = row.time;
                PdfRow(p, mm, row, kPdfRowsTop + k * kPdfRowHeight, !repeated);
            }
            PdfFooter(p, mm, titles, page + 1, total);
        }
        p.end();
    }
    buffer.close();
    return bytes;
}

// The mail name also carries today's date and the time, so files made at different minutes stay
// apart. The plain name is the same for each export of a day, and a later file takes the place of
// the earlier one. Blanks become hyphens and letters lower case: "Team Nord" gives "team-nord".
QString DayPdfFileName(int year, int month, int day, const QString& longName, bool byMail, const QDate& today,
                       const QString& hhmm) {
    QString name = byMail ? QString::asprintf("tagestermine-%.4i-%.2i-%.2i-%s-%.2i%.2i%.4i-%s.pdf", year, month, day,
                                              qPrintable(longName), today.day(), today.month(), today.year(),
                                              qPrintable(hhmm))
                          : QString::asprintf("tagestermine-%.4i-%.2i-%.2i-%s.pdf", year, month, day,
                                              qPrintable(longName));
    name.replace(u' ', u'-');
    return CleanedFileName(name.toLower());
}

// An empty result means that WriteProtectedPdf leaves the file unencrypted, which is the case when
// the switch is off. Otherwise the employee's stored password goes before the substitute in the
// settings.
QString DayPdfPassword(bool passwordSwitch, const StringList& passwordLines, const QString& employeeKey,
                       const StringList& settingsLines) {
    if (!passwordSwitch) return {};
    const QString stored = ReadStoredPassword(passwordLines, employeeKey);
    if (!stored.isEmpty() && stored != kNoPasswordMarker) return stored.left(kPasswordLength);
    const SettingsReader settings(settingsLines);
    if (!settings.Has(QStringLiteral("pdf_ersatzpasswort"))) return kNoPasswordMarker;
    const QString substitute = InvertWideChars(settings.Text(QStringLiteral("pdf_ersatzpasswort")));
    return substitute.isEmpty() ? kNoPasswordMarker : substitute;
}

// Encryption is finished in memory before the target is opened. If it fails, nothing is written,
// so a file that was to have a password is never saved without one.
PdfWriteResult WriteProtectedPdf(const QString& path, const QByteArray& pdf, const QString& password) {
    QByteArray bytes = pdf;
    if (!password.isEmpty()) {
        try {
            QPDF document;
            document.processMemoryFile("day.pdf", pdf.constData(), size_t(pdf.size()));
            QPDFWriter writer(document);
            writer.setOutputMemory();
            // This encryption revision takes its passwords as UTF-8, so umlauts work in any viewer
            // that follows it.
            const QByteArray user = password.toUtf8();
            // An empty owner password would open the file without any password.
            const QByteArray owner = RandomOwnerPassword().toUtf8();
            writer.setR6EncryptionParameters(user.constData(), owner.constData(), true, true, true, true, true,
                                             true, qpdf_r3p_full, true);
            writer.write();
            // The buffer can be fetched only after write(), and its bytes are copied because it
            // goes away with this block.
            const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
            bytes = QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
        } catch (const std::exception&) {
            return PdfWriteResult::EncryptFailed;
        }
    }
    // Writes to a temporary file that takes the target's name only in commit(), so a failed or
    // short write leaves an earlier PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return PdfWriteResult::WriteFailed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return PdfWriteResult::WriteFailed;
    }
    return file.commit() ? PdfWriteResult::Written : PdfWriteResult::WriteFailed;
}

QString CurrentDayPdfFileName(const QDateTime& now) {
    const ViewState& v = View();
    return DayPdfFileName(v.shownYear, v.shownMonth, v.shownDay, DayEditGates().StaticText2,
                          WorkstationSettingsState().pdfAction == PdfAction::Email,
                          QDate(v.todayYear, v.todayMonth, v.todayDay),
                          QString::asprintf("%.2i%.2i", now.time().hour(), now.time().minute()));
}

// Each way out sets an outcome and shows one message, so the caller need not tell the user again.
// The file name is filled in first and is there even when nothing was written.
DayPdfExport ExportDayPdf(const QString& folder, const QString& fileName, const QDateTime& now) {
    DayPdfExport result;
    result.fileName = fileName;
    const DayEditGatesState& d = DayEditGates();
    if (d.dayItems.isEmpty()) {
        ShowMessageDialog(QStringLiteral(" Keine Tagestermine vorhanden !"));
        result.outcome = DayPdfOutcome::NoEntries;
        return result;
    }
    // The data folder's path is joined without a slash and must end in one.
    result.folder = folder.isEmpty() ? DataFolder().path + QStringLiteral("pdf-dateien/") : folder;
    if (!result.folder.endsWith(u'/')) result.folder += u'/';
    // Only the default folder is created. A folder given by the caller has to exist, otherwise the
    // save below fails and ends as NotSaved.
    if (folder.isEmpty() && !QDir().mkpath(result.folder)) {
        ShowMessageDialog(QString::asprintf("Order\n\n%s\n\nkonnte nicht erstellt werden!", qPrintable(result.folder)));
        result.outcome = DayPdfOutcome::FolderNotCreated;
        return result;
    }
    const ViewState& v = View();
    DayPdfTitles titles;
    // The texts are cut by character count to suit their fixed columns in PdfHeader and PdfFooter,
    // which do not wrap.
    titles.firm = ApplicationTitle().left(40);
    titles.dateCaption = d.ZeigTag1SText.left(30);
    titles.employee = d.StaticText2.left(20);
    titles.dateTime = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", v.todayDay, v.todayMonth, v.todayYear,
                                        now.time().hour(), now.time().minute());
    titles.programName = ApplicationTitle().left(20);
    // Built for every export: a snapshot of an earlier one would show a day that has changed since.
    const QByteArray pdf = RenderDayPdf(DayPdfRows(BuildDayReportEntries(CurrentDayReportSource())), titles);
    const QString password = DayPdfPassword(WorkstationSettingsState().pdfPassword, PasswordPrompt().passwordLines,
                                            View().currentEmployeeKey, FolderSettingsState().settingsLines);
    // Failed encryption and failed writing end in the same message and outcome here.
    if (WriteProtectedPdf(result.path(), pdf, password) != PdfWriteResult::Written) {
        ShowMessageDialog(QString::asprintf(
            "Die PDF-Datei konnte nicht gespeichert werden!\n\nDateiname -> %s\n\nOrdner -> %s\n",
            qPrintable(result.fileName), qPrintable(result.folder)));
        result.outcome = DayPdfOutcome::NotSaved;
        return result;
    }
    ShowMessageDialog(QString::asprintf("Die PDF-Datei wurde gespeichert.\n\nDateiname -> %s\n\nOrdner -> %s\n",
                                        qPrintable(result.fileName), qPrintable(result.folder)));
    result.outcome = DayPdfOutcome::Written;
    return result;
}
