#include "printing/weekreport.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "appointments/dayreport.h"
#include "core/catalogue.h"
#include "core/messages.h"
#include "planner/viewinputs.h"
#include "printing/printpage.h"

using namespace WeekListColumn;

namespace {

constexpr int kStoredTextLimit = 270;
const QString kLineBreakMark = QStringLiteral("$§");

QString Padded(const QString& line) {
    return line.leftJustified(Text, u' ');
}

QString KindNameOf(QChar letter) {
    const int n = kKindLetters.indexOf(letter);
    return n < 0 || n >= 12 ? QStringLiteral("???") : KindNameAt(n);
}

bool IsAllDay(const QString& l) {
    return l.mid(Times, 2) == QLatin1String("ga");
}

QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

bool IsWeekHeaderLine(const QString& line) {
    const QString l = Padded(line);
    return l[Weekday] == u' ' && l[Weekday + 1] == u' ';
}

QString WeekLineDate(const QString& line) {
    const QString l = Padded(line);
    return l.mid(8, 3) + l.mid(5, 3);
}

QString WeekLineTimes(const QString& line) {
    const QString l = Padded(line);
    return IsAllDay(l) ? l.mid(Times, 8) : l.mid(Times, 13);
}

QStringList WeekExtendedLines(const QString& line, const QString& employee, const StringList& monthDescriptions,
                              const StringList& recurringList) {
    const QString l = Padded(line);
    const QString times = IsAllDay(l) ? QStringLiteral("01150130")
                                      : QString(l[16]) + l[17] + l[19] + l[20] + l[24] + l[25] + l[27] + l[28];
    QString value;
    if (l[Recurring] == u'W') {
        value = recurringList.Value(employee + QStringLiteral("_erw") + times + l.mid(Rule, 3) + l[Kind]);
    } else {
        const QString date = l.left(4) + l.mid(5, 2) + l.mid(8, 2);
        value = monthDescriptions.Value(date + employee + times + QStringLiteral("---") + l[Kind]);
    }
    value = value.left(kStoredTextLimit);
    if (value.size() <= 2) return {};
    if (value.startsWith(kLineBreakMark)) value.remove(0, kLineBreakMark.size());
    if (value.endsWith(kLineBreakMark)) value.chop(kLineBreakMark.size());
    value.replace(kLineBreakMark, QStringLiteral("\r\n"));
    QStringList lines = WrapToDetailField(value);
    lines.removeAll(QString());
    return lines;
}

QString WeekCaption(const QString& weekNumber) {
    return QString::asprintf("KW %2s", qUtf8Printable(weekNumber));
}

namespace {

struct WeekGeometry {
    double u = 0, v = 0;
    int L = 0, B = 0;
    QRect header, body, footer;
    int Y(int n) const { return n * L + body.top(); }
};

WeekGeometry WeekGeometryOf(const QPagedPaintDevice& device) {
    WeekGeometry g;
    const double PH = device.height(), PW = device.width();
    g.u = PH * 0.035;
    g.v = PW * 0.049;
    g.L = static_cast<int>(g.u * 0.5);
    g.B = static_cast<int>(PH - g.u * 0.5);
    const int left = static_cast<int>(g.v), right = static_cast<int>(PW - g.v * 0.5);
    const int top = static_cast<int>(g.u);
    g.header = QRect(QPoint(left, top), QPoint(right, static_cast<int>(top + g.u * 3)));
    g.body = QRect(QPoint(left, static_cast<int>(top + g.u * 3.5)), QPoint(right, static_cast<int>(g.B - g.u * 0.7)));
    g.footer = QRect(QPoint(left, static_cast<int>(g.B - g.u)), QPoint(right, g.B));
    return g;
}

class WeekPrinter {
  public:
    WeekPrinter(QPagedPaintDevice& device, const WeekPrintout& out, QPainter* p)
        : device_(device), out_(out), p_(p), g_(WeekGeometryOf(device)) {}
    void SetTotal(int total) { total_ = total; }

    int Run() {
        Header();
        bool first = false;
        for (const QString& raw : out_.lines) {
            const QString line = Padded(raw.left(109));
            if (IsWeekHeaderLine(line)) {
                Advance();
                Rule();
                Advance();
                if (p_) {
                    p_->setFont(PrintArial(12));
                    PrintTextAt(*p_, X(left() + 0.5 * g_.v), g_.Y(n_) - g_.L / 4, line.mid(Text).trimmed());
                    p_->setFont(PrintArial(9));
                }
                Advance();
                if (p_) PrintTextAt(*p_, X(left() + 0.6 * g_.v), g_.Y(n_), WeekLineDate(line));
                first = true;
                continue;
            }
            if (first)
                first = false;
            else
                Advance();
            const QString description = line.mid(Text, 60);
            const QString shown = ShownDescription(out_.employee, description);
            const bool hidden = shown != description;
            const int y = g_.Y(n_);
            const int k = X(left() + 4.7 * g_.v), kr = X(k + 2.7 * g_.v);
            const QRect descriptionClip(QPoint(X(kr + 0.5 * g_.v), y), QPoint(X(right() - 0.2 * g_.v), X(y + 0.7 * g_.u)));
            if (p_) {
                p_->setPen(Qt::black);
                PrintTextAt(*p_, X(left() + 2.4 * g_.v), y, WeekLineTimes(line));
                const KindColours colours = KindColoursOf(line[Kind]);
                p_->setPen(ToQColor(colours.fill));
                p_->setBrush(ToQColor(colours.fill));
                p_->drawRect(QRect(QPoint(X(left() + 1.9 * g_.v), X(y + 0.05 * g_.u)),
                                   QPoint(X(left() + 2.1 * g_.v), X(y + 0.25 * g_.u))));
                if (line[Recurring] == u'W') {
                    p_->setPen(ToQColor(colours.text));
                    p_->setBrush(ToQColor(colours.text));
                    p_->drawRect(QRect(QPoint(X(left() + 1.95 * g_.v), X(y + 0.13 * g_.u)),
                                       QPoint(X(left() + 2.05 * g_.v), X(y + 0.17 * g_.u))));
                }
                p_->setBrush(Qt::white);
                p_->setPen(Qt::black);
                PrintTextAt(*p_, k, y, KindNameOf(line[Kind]), QRect(QPoint(k, y), QPoint(kr, X(y + 0.7 * g_.u))));
                PrintTextAt(*p_, descriptionClip.left(), y, shown, descriptionClip);
            }
            if (hidden) continue;
            for (const QString& extra :
                 WeekExtendedLines(line, out_.employee, out_.monthDescriptions, out_.recurringList)) {
                Advance();
                if (!p_) continue;
                const QRect clip = descriptionClip.translated(0, g_.Y(n_) - y);
                PrintTextAt(*p_, clip.left(), g_.Y(n_), extra, clip);
            }
        }
        Advance();
        Rule();
        Footer();
        return page_;
    }

  private:
    int X(double a) const { return static_cast<int>(a); }
    int left() const { return g_.body.left(); }
    int right() const { return g_.body.right(); }

    void Advance() {
        ++n_;
        const int bodyHeight = g_.body.bottom() - g_.body.top();
        if (bodyHeight - 3 * g_.L < n_ * g_.L) {
            Footer();
            if (p_) device_.newPage();
            ++page_;
            Header();
            n_ = 1;
        }
    }

    void Rule() {
        if (!p_) return;
        p_->setPen(Qt::black);
        const int y = g_.Y(n_) + g_.L / 2;
        p_->drawLine(X(left() + 0.2 * g_.v), y, X(right() - 0.2 * g_.v), y);
    }

    void Header() {
        if (!p_) return;
        const QRect& h = g_.header;
        const WeekReportTitles& t = out_.titles;
        p_->setPen(Qt::black);
        p_->setBrush(Qt::NoBrush);
        p_->setFont(PrintArial(9));
        PrintTextAt(*p_, X(h.left() + 0.5 * g_.v), X(h.top() + 0.5 * g_.u), t.programTitle);
        p_->drawLine(h.left(), X(h.top() + g_.u), h.right(), X(h.top() + g_.u));
        p_->drawRect(QRect(QPoint(h.left(), X(h.top() + 1.8 * g_.u)), QPoint(h.right(), X(h.top() + 3.4 * g_.u))));
        const auto at = [&](double x, double y, int size, const QString& text) {
            p_->setFont(PrintArial(size));
            PrintTextAt(*p_, X(h.left() + x * g_.v), X(h.top() + y * g_.u), text);
        };
        at(0.5, 2.2, 9, QStringLiteral("Termine in"));
        at(2.4, 2.0, 16, t.week);
        at(4.5, 2.2, 9, t.monthYear);
        at(8.4, 2.2, 9, QStringLiteral("von Mitarbeiter(in)"));
        at(11.4, 2.0, 16, t.longName);
        at(2.4, 2.8, 9, t.range);
        p_->setFont(PrintArial(9));
    }

    void Footer() {
        if (!p_) return;
        const QRect& f = g_.footer;
        PrintPageFooter(*p_, {f.left(), f.right(), f.bottom(), g_.u, g_.v}, out_.titles.programTitle, page_, total_,
                        out_.printedAt);
        p_->setFont(PrintArial(9));
    }

    QPagedPaintDevice& device_;
    const WeekPrintout& out_;
    QPainter* p_;
    WeekGeometry g_;
    int n_ = 0, page_ = 1, total_ = 0;
};

}  // namespace

WeekPrintResult PrintWeekList(QPagedPaintDevice& device, const WeekPrintout& printout) {
    WeekPrintResult result;
    if (printout.lines.isEmpty()) return result;
    // A dry run counts the pages, so that no footer announces fewer than come.
    WeekPrinter dry(device, printout, nullptr);
    result.pageTotal = dry.Run();
    QPainter painter;
    if (!painter.begin(&device)) return result;
    WeekPrinter printer(device, printout, &painter);
    printer.SetTotal(result.pageTotal);
    result.pagesPrinted = printer.Run();
    painter.end();
    return result;
}

QVector<WeekReportRow> WeekReportRows(const WeekPrintout& source) {
    QVector<WeekReportRow> rows;
    QString dayName, date;
    bool dayHasRow = true;
    const auto emptyDay = [&] {
        WeekReportRow r;
        r.c_tagnamelang = dayName;
        r.c_tagnr = date;
        r.c_tzeit = QStringLiteral("---");
        rows << r;
    };
    for (int i = 0; i < source.lines.size(); ++i) {
        const QString line = Padded(source.lines[i]);
        if (IsWeekHeaderLine(line)) {
            if (i > 0 && !dayHasRow) emptyDay();
            dayName = line.mid(Text).left(20);
            date = WeekLineDate(line);
            dayHasRow = false;
            continue;
        }
        dayHasRow = true;
        WeekReportRow r;
        r.c_tagnamelang = dayName;
        r.c_tagnr = date;
        r.c_tzeit = WeekLineTimes(line);
        r.c_arttext = KindNameOf(line[Kind]).left(20);
        const QString description = line.mid(Text, 60);
        r.c_bes = ShownDescription(source.employee, description);
        r.colour = KindColoursOf(line[Kind]).fill;
        r.recurring = line[Recurring] == u'W';
        rows << r;
        if (r.c_bes != description) continue;
        for (const QString& extra :
             WeekExtendedLines(line, source.employee, source.monthDescriptions, source.recurringList)) {
            WeekReportRow e;
            e.c_tagnamelang = dayName;
            e.c_tagnr = date;
            e.c_bes = extra.left(60);
            rows << e;
        }
    }
    if (!source.lines.isEmpty() && IsWeekHeaderLine(source.lines.last()) && source.lines.size() > 1 && !dayHasRow)
        emptyDay();
    return rows;
}

namespace {

// Report units of 1/96 inch on a 300 dpi page.
int U(double units) {
    return static_cast<int>(units * kReportDpi / 96.0 + 0.5);
}
QFont Px(double pixels, bool bold = false) {
    return ReportFont(pixels, bold);
}
QFont Default() {
    return DefaultReportFont();
}

constexpr double kBandWidth = 718.11, kHeaderHeight = 98.27, kGroupHeight = 52.91, kRowHeight = 26.46,
                 kFooterHeight = 22.68, kPageBody = 1046.9;  // 297 mm - 20 mm

struct Band {
    bool group = false;
    int row = 0, top = 0, height = 0;
    bool showDate = true;
};

class WeekPdf {
  public:
    WeekPdf(const WeekReportTitles& t, const QString& dateTime, const QVector<WeekReportRow>& rows)
        : t_(t), dateTime_(dateTime), rows_(rows) {}

    QVector<QVector<Band>> LayOut(QPaintDevice& device) const {
        QVector<QVector<Band>> pages(1);
        const int top = U(kHeaderHeight), bottom = U(kPageBody - kFooterHeight);
        int y = top;
        QString previousDate;
        for (int i = 0; i < rows_.size(); ++i) {
            if (i == 0 || rows_[i].c_tagnamelang != rows_[i - 1].c_tagnamelang) {
                int need = U(kGroupHeight);
                for (int j = i; j < rows_.size() && rows_[j].c_tagnamelang == rows_[i].c_tagnamelang; ++j)
                    need += RowHeight(device, j);
                if (y + std::min(need, bottom - top) > bottom && y > top) {
                    pages.append(QVector<Band>());
                    y = top;
                }
                pages.last().append(Band{true, i, y, U(kGroupHeight), true});
                y += U(kGroupHeight);
                previousDate.clear();
            }
            const int h = RowHeight(device, i);
            if (y + h > bottom) {
                pages.append(QVector<Band>());
                y = top;
                previousDate.clear();
            }
            pages.last().append(Band{false, i, y, h, rows_[i].c_tagnr != previousDate});
            previousDate = rows_[i].c_tagnr;
            y += h;
        }
        return pages;
    }

    void Draw(QPainter& p, QPdfWriter& w, const QVector<QVector<Band>>& pages) const {
        for (int n = 0; n < pages.size(); ++n) {
            if (n > 0) w.newPage();
            Header(p);
            for (const Band& b : pages[n]) b.group ? Group(p, b) : Row(p, b);
            Footer(p, n + 1, static_cast<int>(pages.size()));
        }
    }

  private:
    int RowHeight(QPaintDevice& device, int i) const {
        const QString& text = rows_[i].c_bes;
        if (text.isEmpty()) return U(kRowHeight);
        QFontMetrics fm(Default(), &device);
        const QRect r = fm.boundingRect(QRect(0, 0, U(396.85), 100000), Qt::TextWordWrap, text);
        return std::max(U(kRowHeight), r.height() + U(7.56));
    }
    static void Text(QPainter& p, double x, int top, double w, double h, const QString& s,
                     int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        p.drawText(QRect(U(x), top, U(w), U(h)), flags, s);
    }
    void Header(QPainter& p) const {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.setFont(Px(16));
        Text(p, 20, 0, 471.34, 18.9, t_.programTitle.left(40));
        p.setFont(Default());
        Text(p, kBandWidth - 177.64, U(7.56), 177.64, 18.9, dateTime_, Qt::AlignRight | Qt::AlignVCenter);
        p.drawRect(QRect(0, U(30.24), U(kBandWidth), U(60.47)));
        p.drawLine(1, U(30.24), 1, U(90.71));
        const int bottomAligned = Qt::AlignLeft | Qt::AlignBottom;
        Text(p, 10, U(41.57), 73.15, 18.9, QStringLiteral("Termine in"), bottomAligned);
        Text(p, 166.30, U(41.57), 136.06, 18.9, t_.monthYear.left(30), bottomAligned);
        Text(p, 306.14, U(41.57), 117.17, 18.9, QStringLiteral("von Mitarbeiter(in)"), bottomAligned);
        Text(p, 83.15, U(64.25), 241.89, 18.9, t_.range.left(30), bottomAligned);
        p.setFont(Px(19, true));
        Text(p, 83.15, U(30.24), 79.37, 30.24, t_.week.left(20), bottomAligned);
        Text(p, 427.09, U(30.24), 291.02, 30.24, t_.longName.left(20), bottomAligned);
        p.setFont(Default());
    }
    void Group(QPainter& p, const Band& b) const {
        p.setPen(Qt::black);
        p.drawLine(0, b.top + U(18.9), U(kBandWidth), b.top + U(18.9));
        p.setFont(Px(19));
        Text(p, 10, b.top + U(18.9), kBandWidth - 10, 34.02, rows_[b.row].c_tagnamelang);
        p.setFont(Default());
    }
    void Row(QPainter& p, const Band& b) const {
        const WeekReportRow& r = rows_[b.row];
        if (b.showDate) Text(p, 22.68, b.top, 45.35, 18.9, r.c_tagnr);
        const int side = U(10);
        const QRect square(U(75.59) + (U(11.34) - side) / 2, b.top + (U(18.9) - side) / 2, side, side);
        p.fillRect(square, ToQColor(r.colour));
        if (r.recurring) p.fillRect(QRect(square.left() + side / 5, square.top() + 2 * side / 5, 3 * side / 5, side / 5), Qt::white);
        Text(p, 98.27, b.top, 102.05, 18.9, r.c_tzeit);
        Text(p, 204.09, b.top, 113.39, 18.9, r.c_arttext);
        p.drawText(QRect(U(321.26), b.top, U(396.85), b.height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   r.c_bes);
    }
    void Footer(QPainter& p, int page, int total) const {
        const int top = U(kPageBody - kFooterHeight);
        p.setPen(Qt::black);
        p.drawLine(0, top, U(kBandWidth), top);
        Text(p, 0, top + U(1.89), 249.45, 18.9, t_.programTitle.left(20));
        Text(p, 283.46, top + U(1.89), 173.86, 18.9, QStringLiteral("%1 / %2").arg(page).arg(total));
        Text(p, kBandWidth - 177.64, top + U(1.89), 177.64, 18.9, dateTime_, Qt::AlignRight | Qt::AlignVCenter);
    }

    const WeekReportTitles& t_;
    QString dateTime_;
    const QVector<WeekReportRow>& rows_;
};

}  // namespace

QByteArray RenderWeekPdf(const WeekReportTitles& titles, const QString& dateTime, const QVector<WeekReportRow>& rows,
                         int* pageCount) {
    return RenderReportPdf(titles.week + QStringLiteral(" - ") + titles.longName, WeekPdf(titles, dateTime, rows), pageCount);
}

QString WeekPdfFileName(const QString& weekTitle, const QString& longName, bool withStamp, const QDateTime& t) {
    QString name = QStringLiteral("wochentermine-") + FileNamePart(weekTitle) + u'-' + FileNamePart(longName);
    if (withStamp)
        name += QString::asprintf("-%.2i%.2i%.4i-%.2i%.2i", t.date().day(), t.date().month(), t.date().year(),
                                  t.time().hour(), t.time().minute());
    name += QStringLiteral(".pdf");
    return name.replace(u' ', u'-').toLower();
}

MonthPdfResult ExportWeekPdf(const WeekPdfRequest& request, const PdfFileWriter& write) {
    const QString fileName = !request.fileName.isEmpty()
                                 ? FileNamePart(request.fileName)
                                 : WeekPdfFileName(request.weekTitle, request.week.titles.longName, request.withStamp,
                                                   request.clickTime);
    if (request.week.lines.isEmpty()) {
        MonthPdfResult result;
        result.folder = request.folder;
        result.fileName = fileName;
        result.outcome = MonthPdfOutcome::NothingToWrite;
        ShowMessageDialog(kNoWeekAppointments);
        return result;
    }
    const QDateTime& t = request.headerTime;
    const QString dateTime = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", t.date().day(), t.date().month(),
                                               t.date().year(), t.time().hour(), t.time().minute());
    const QVector<WeekReportRow> rows = WeekReportRows(request.week);
    return SaveReportPdf(request.folder, fileName, write,
                         [&](int* pages) { return RenderWeekPdf(request.week.titles, dateTime, rows, pages); });
}
