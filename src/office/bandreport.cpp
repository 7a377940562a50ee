/*
 * Lays out report rows on A4 pages and paints them into a PDF held in memory. LayOutReport
 * measures the rows on the device that is painted on later and gives each band its page, top and
 * height in device dots. RenderReport then draws header, bands and footer page by page from that
 * result. Measuring and drawing must use the same fonts and boxes, or text would no longer fit its
 * place. Template sizes are in millimetres and pass through Dots.
 */
#include "office/bandreport.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// 210 x 297 mm less 10 mm on each side. SetUpReportWriter sets those margins, so the two have to
// change together.
constexpr double kPrintableWidth = 190, kPrintableHeight = 277;  // A4 less the margins, in mm
constexpr double kFooterHeight = 6;

// An inch is 25.4 mm, so that length comes out as exactly kReportDpi dots.
int Dots(double mm) {
    return static_cast<int>(std::lround(mm * kReportDpi / 25.4));
}

QRect BoxAt(const ReportBox& b, int top) {
    return QRect(Dots(b.left), top + Dots(b.top), Dots(b.width), Dots(b.height));
}

int BodyTop(const ReportTemplate& r) {
    return Dots(r.header.top + r.header.height);
}
int FooterTop() {
    return Dots(kPrintableHeight - kFooterHeight);
}

// Only neighbours are compared, so rows of one group have to stand together; a value that returns
// later opens a new band.
bool StartsGroup(const ReportTemplate& report, const QVector<ReportRow>& rows, int i) {
    return report.group && (i == 0 || rows[i].group != rows[i - 1].group);
}

int RowHeight(QPaintDevice& device, const ReportTemplate& report, const ReportRow& row) {
    const int least = Dots(report.rowHeight);
    const int c = report.growingColumn;
    // The least height holds without a growing column and for an empty cell. value() also covers a
    // row with fewer cells, so cells[c] below is in range.
    if (c < 0 || c >= report.columns.size() || row.cells.value(c).isEmpty()) return least;
    const ReportBox& box = report.columns[c].box;
    // Metrics of the output device in the font DrawRow uses, so that lines break here as they do
    // when painted. The 100000 below just leaves the height open.
    const QFontMetrics fm(DefaultReportFont(), &device);
    const QRect r = fm.boundingRect(QRect(0, 0, Dots(box.width), 100000), Qt::TextWordWrap, row.cells[c]);
    // The row keeps its space around the text as it grows.
    return std::max(least, r.height() + Dots(report.rowHeight - box.height));
}

void DrawHeader(QPainter& p, const ReportTemplate& report) {
    const ReportPageHeader& h = report.header;
    const int top = Dots(h.top);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.setFont(ReportFont(16));
    // The gap is also taken off the width, so the box still ends at 130 mm.
    const double firmGap = PixelsAt96(20);
    p.drawText(BoxAt({firmGap, 0, 130 - firmGap, 5}, top), Qt::AlignLeft | Qt::AlignVCenter, report.firm);
    p.setFont(DefaultReportFont());
    p.drawText(BoxAt({kPrintableWidth - 47, 2, 47, 5}, top), Qt::AlignRight | Qt::AlignVCenter,
               report.dateTime);
    QPen frame(Qt::black);
    frame.setWidth(Dots(0.2));
    p.setPen(frame);
    const QRect box = BoxAt({0, 8, kPrintableWidth, h.frameHeight}, top);
    p.drawRect(box);
    // The left edge is drawn again over the thin frame, 0.5 mm wide instead of 0.2 mm.
    frame.setWidth(Dots(0.5));
    p.setPen(frame);
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(Qt::black);
    for (const ReportText& t : h.texts) {
        p.setFont(t.font);
        p.drawText(BoxAt(t.box, top), t.flags, t.text);
    }
    p.setFont(DefaultReportFont());
}

void DrawGroup(QPainter& p, const ReportGroupBand& g, const PlacedBand& b, const QString& value) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    const QRect box = BoxAt(g.box, b.top);
    // A line ignores the width of the group's box and spans the whole printable width.
    if (g.line == GroupBandLine::Frame)
        p.drawRect(box);
    else
        p.drawLine(0, box.top(), Dots(kPrintableWidth), box.top());
    p.setFont(g.font);
    p.drawText(box.adjusted(Dots(g.textGap), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, value);
    p.setFont(DefaultReportFont());
}

void DrawKindSquare(QPainter& p, const ReportKindSquare& k, const ReportRow& row, int top) {
    const QRect cell = BoxAt(k.box, top);
    const int side = Dots(PixelsAt96(10));
    const QRect square(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side,
                       side);
    p.fillRect(square, row.kind);
    if (!row.recurring) return;
    // The mark is given in tenths of the square: with a side of 60 dots px is 6, and a left of 3
    // lies 18 dots in.
    const double px = side / 10.0;
    const QRect& m = k.recurringMark;
    p.fillRect(QRect(square.left() + qRound(m.left() * px), square.top() + qRound(m.top() * px),
                     qRound(m.width() * px), qRound(m.height() * px)),
               Qt::white);
}

void DrawRow(QPainter& p, const ReportTemplate& report, const ReportRow& row, const PlacedBand& b) {
    if (report.kindSquare) DrawKindSquare(p, *report.kindSquare, row, b.top);
    p.setPen(Qt::black);
    p.setFont(DefaultReportFont());
    for (int c = 0; c < report.columns.size(); ++c) {
        if (!b.shown.value(c, true)) continue;
        const ReportColumn& column = report.columns[c];
        QRect box = BoxAt(column.box, b.top);
        int flags = column.flags;
        if (c == report.growingColumn) {
            // The box grows by what the row gained over the template's height, which is 0 for a
            // row of least height.
            box.setHeight(box.height() + b.height - Dots(report.rowHeight));
            flags |= Qt::TextWordWrap;
        }
        p.drawText(box, flags, row.cells.value(c));
    }
}

void DrawFooter(QPainter& p, const ReportTemplate& report, int page, int total) {
    const int top = FooterTop();
    p.setPen(Qt::black);
    p.drawLine(0, top, Dots(kPrintableWidth), top);
    p.setFont(DefaultReportFont());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    p.drawText(BoxAt({0, 0.5, 66, 5}, top), flags, report.program);
    p.drawText(BoxAt({75, 0.5, 46, 5}, top), flags, QStringLiteral("%1 / %2").arg(page).arg(total));
    p.drawText(BoxAt({kPrintableWidth - 47, 0.5, 47, 5}, top), Qt::AlignRight | Qt::AlignVCenter,
               report.dateTime);
}

}  // namespace

QFont ReportFont(double pixelsAt96, bool bold) {
    QFont f(QStringLiteral("Arial"));
    // A pixel at 96 per inch is 72/96 of a point, so the firm's 16 gives 12 pt.
    f.setPointSizeF(pixelsAt96 * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

QFont DefaultReportFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    return f;
}

// Has to run before LayOutReport measures on the writer, since the font metrics depend on the
// resolution. The margins put the painter's origin at the corner of the printable area.
void SetUpReportWriter(QPdfWriter& writer, const QString& title) {
    writer.setResolution(kReportDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer.setCreator(kPdfCreator);
    writer.setTitle(title);
}

QVector<ReportPage> LayOutReport(QPaintDevice& device, const ReportTemplate& report,
                                 const QVector<ReportRow>& rows) {
    // Starting with one page gives a report without rows its header and footer too.
    QVector<ReportPage> pages(1);
    const int bodyTop = BodyTop(report), bodyBottom = FooterTop();
    int y = bodyTop;
    // The values of the columns not repeated, as the last row that had them showed them.
    QStringList last;
    const auto turnPage = [&] {
        pages.append(ReportPage{});
        y = bodyTop;
        // A fresh page names its values again.
        last.clear();
    };
    for (int i = 0; i < rows.size(); ++i) {
        if (StartsGroup(report, rows, i)) {
            const int groupHeight = Dots(report.group->height);
            // The group's band goes with its rows: with as many as fit on a fresh page.
            int need = groupHeight;
            for (int j = i; j < rows.size() && rows[j].group == rows[i].group; ++j)
                need += RowHeight(device, report, rows[j]);
            // A group too tall for any page asks for one full page at most: with a body of 1000
            // dots, a group of 1400 counts as 1000, starts on a fresh page and runs on to the
            // next. At the top of a page nothing is turned, as that would leave an empty page.
            if (y + std::min(need, bodyBottom - bodyTop) > bodyBottom && y > bodyTop) turnPage();
            pages.last().append(PlacedBand{PlacedBand::Kind::Group, i, y, groupHeight, {}});
            y += groupHeight;
            last.clear();
        }
        const int height = RowHeight(device, report, rows[i]);
        // The second condition keeps a row taller than the body from leaving an empty page before
        // it.
        if (y + height > bodyBottom && y > bodyTop) turnPage();
        PlacedBand band{PlacedBand::Kind::Row, i, y, height, {}};
        // The columns not repeated go together: a day's weekday and date show
        // at its first row. Rows without such values (extended lines, empty
        // rows) leave the comparison as it was.
        QStringList values;
        for (int c = 0; c < report.columns.size(); ++c)
            if (report.columns[c].suppressRepeated) values << rows[i].cells.value(c);
        const bool any =
            std::any_of(values.begin(), values.end(), [](const QString& v) { return !v.isEmpty(); });
        // The values are compared as one list: "Mo", "03." after "Mo", "03." is hidden, while
        // "Mo", "10." shows both again.
        const bool repeated = any && values == last;
        if (any) last = values;
        for (int c = 0; c < report.columns.size(); ++c)
            band.shown << !(repeated && report.columns[c].suppressRepeated);
        pages.last().append(band);
        y += height;
    }
    return pages;
}

QByteArray RenderReport(const ReportTemplate& report, const QVector<ReportRow>& rows, int* pageCount) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffer it writes into is closed.
        QPdfWriter writer(&buffer);
        SetUpReportWriter(writer, report.title);
        // First pass: the pages, so that every footer can name their total.
        const QVector<ReportPage> pages = LayOutReport(writer, report, rows);
        QPainter p;
        // On failure the result is empty and pageCount is left untouched.
        if (!p.begin(&writer)) return {};
        const int total = static_cast<int>(pages.size());
        for (int n = 0; n < total; ++n) {
            // The writer starts with its first page open, so a new one is needed only between
            // pages.
            if (n > 0) writer.newPage();
            DrawHeader(p, report);
            for (const PlacedBand& b : pages[n]) {
                if (b.kind == PlacedBand::Kind::Group)
                    DrawGroup(p, *report.group, b, rows[b.row].group);
                else
                    DrawRow(p, report, rows[b.row], b);
            }
            DrawFooter(p, report, n + 1, total);
        }
        p.end();
        if (pageCount) *pageCount = total;
    }
    buffer.close();
    return bytes;
}
