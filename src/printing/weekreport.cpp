/*
 * Turns the sorted week list into a printout or a PDF. The list is text in fixed columns: a header
 * line opens a day and the appointment lines after it belong to that day until the next header.
 * PrintWeekList runs WeekPrinter twice over the same lines, first to count pages and then to draw.
 * ExportWeekPdf makes table rows with WeekReportRows and hands RenderWeekPdf to the writer as a
 * callback. Both ways read the columns and the extended descriptions through the same helpers, so
 * a change of the line format affects both.
 */
#include "printing/weekreport.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "planner/viewinputs.h"
#include "printing/printingsession.h"
#include "printing/printpage.h"
#include "recurring/dayreport.h"

using namespace WeekListColumn;

namespace {

constexpr int kStoredTextLimit = 270;
const QString kLineBreakMark = QStringLiteral("$§");

// Fills a short line with blanks up to the text column, so that reading single characters before
// column 36 stays in range. Longer lines keep their full length.
QString Padded(const QString& line) {
    return line.leftJustified(Text, u' ');
}

bool IsAllDay(const QString& l) {
    return l.mid(Times, 2) == QLatin1String("ga");
}

}  // namespace

// An empty line counts as a header too, because padding leaves its weekday columns blank.
bool IsWeekHeaderLine(const QString& line) {
    const QString l = Padded(line);
    return l[Weekday] == u' ' && l[Weekday + 1] == u' ';
}

// The list stores the year first so that it sorts; here day and month swap places. With "12." in
// columns 5-7 and "30." in columns 8-10 the result is "30.12.".
QString WeekLineDate(const QString& line) {
    const QString l = Padded(line);
    return l.mid(8, 3) + l.mid(5, 3);
}

QString WeekLineTimes(const QString& line) {
    const QString l = Padded(line);
    return IsAllDay(l) ? l.mid(Times, 8) : l.mid(Times, 13);
}

QStringList WeekExtendedLines(const QString& line, const QString& employee,
                              const StringList& monthDescriptions, const StringList& recurringList) {
    const QString l = Padded(line);
    // The description keys hold the times as eight digits without separators: "08:30 - 17:00"
    // becomes "08301700". An all-day appointment has no times in its line and is looked up under
    // the fixed digits 01150130.
    const QString times = IsAllDay(l)
                              ? QStringLiteral("01150130")
                              : QString(l[16]) + l[17] + l[19] + l[20] + l[24] + l[25] + l[27] + l[28];
    QString value;
    if (l[Recurring] == u'W') {
        // The key of a recurring appointment has its rule but no date, so one text serves all its
        // occurrences.
        value = recurringList.Value(employee + QStringLiteral("_erw") + times + l.mid(Rule, 3) + l[Kind]);
    } else {
        // A one-time appointment is found by its date as eight digits, for example 20241230, with
        // "---" where a recurring key has its rule.
        const QString date = l.left(4) + l.mid(5, 2) + l.mid(8, 2);
        value = monthDescriptions.Value(date + employee + times + QStringLiteral("---") + l[Kind]);
    }
    // The cut comes before the marks are replaced, so each mark uses two of the 270 characters.
    value = LeftCharacters(value, kStoredTextLimit);
    // A value that is nothing but one line break mark is two characters long and ends here as
    // well.
    if (value.size() <= 2) return {};
    if (value.startsWith(kLineBreakMark)) value.remove(0, kLineBreakMark.size());
    if (value.endsWith(kLineBreakMark)) value.chop(kLineBreakMark.size());
    value.replace(kLineBreakMark, QStringLiteral("\r\n"));
    QStringList lines = WrapToDetailField(value);
    // Blank lines inside the text are dropped, so they take no space in the printout and make no
    // rows in the PDF.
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

// Derives all measures from the page size, so the layout scales with the device's resolution. u is
// the vertical unit, v the horizontal one and L the line height. With a page height of 1000, u is
// 35, L is 17, B is 982 and the body reaches from 157 to 957.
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
    g.body = QRect(QPoint(left, static_cast<int>(top + g.u * 3.5)),
                   QPoint(right, static_cast<int>(g.B - g.u * 0.7)));
    g.footer = QRect(QPoint(left, static_cast<int>(g.B - g.u)), QPoint(right, g.B));
    return g;
}

class WeekPrinter {
  public:
    WeekPrinter(PrintingLayer& session, QPagedPaintDevice& device, const WeekPrintout& out, QPainter* p)
        : session_(session), device_(device), out_(out), p_(p), g_(WeekGeometryOf(device)) {}
    void SetTotal(int total) { total_ = total; }

    int Run() {
        Header();
        bool first = false;
        for (const QString& raw : out_.lines) {
            const QString line = Padded(LeftCharacters(raw, 109));
            if (IsWeekHeaderLine(line)) {
                Advance();
                Rule();
                Advance();
                if (p_) {
                    p_->setFont(PrintArial(12));
                    PrintTextAt(*p_, X(left() + 0.5 * g_.v), g_.Y(n_) - g_.L / 4, line.mid(Text).trimmed());
                    p_->setFont(PrintArial(9));
                }
                // The date gets its own line below the weekday name, and the day's first
                // appointment is printed beside it. That is why first suppresses the next Advance.
                Advance();
                if (p_) PrintTextAt(*p_, X(left() + 0.6 * g_.v), g_.Y(n_), WeekLineDate(line));
                first = true;
                continue;
            }
            if (first)
                first = false;
            else
                Advance();
            const QString description = MidCharacters(line, Text, 60);
            const QString shown = ShownDescription(session_, out_.employee, description);
            // A difference means that ShownDescription replaced the text. The extended lines are
            // then left out further down, as they would print details under a replaced
            // description.
            const bool hidden = shown != description;
            const int y = g_.Y(n_);
            const int k = X(left() + 4.7 * g_.v), kr = X(k + 2.7 * g_.v);
            const QRect descriptionClip(QPoint(X(kr + 0.5 * g_.v), y),
                                        QPoint(X(right() - 0.2 * g_.v), X(y + 0.7 * g_.u)));
            if (p_) {
                p_->setPen(Qt::black);
                PrintTextAt(*p_, X(left() + 2.4 * g_.v), y, WeekLineTimes(line));
                const KindColours colours = KindColoursOf(session_, line[Kind]);
                p_->setPen(ToQColor(colours.fill));
                p_->setBrush(ToQColor(colours.fill));
                p_->drawRect(QRect(QPoint(X(left() + 1.9 * g_.v), X(y + 0.05 * g_.u)),
                                   QPoint(X(left() + 2.1 * g_.v), X(y + 0.25 * g_.u))));
                // A recurring appointment gets a small bar in the kind's text colour inside the
                // square.
                if (line[Recurring] == u'W') {
                    p_->setPen(ToQColor(colours.text));
                    p_->setBrush(ToQColor(colours.text));
                    p_->drawRect(QRect(QPoint(X(left() + 1.95 * g_.v), X(y + 0.13 * g_.u)),
                                       QPoint(X(left() + 2.05 * g_.v), X(y + 0.17 * g_.u))));
                }
                // The square changed pen and brush; without this the texts that follow would be
                // drawn in the kind's colour.
                p_->setBrush(Qt::white);
                p_->setPen(Qt::black);
                PrintTextAt(*p_, k, y, KindNameOfLetterInUse(session_.folderSettings, line[Kind]),
                            QRect(QPoint(k, y), QPoint(kr, X(y + 0.7 * g_.u))));
                PrintTextAt(*p_, descriptionClip.left(), y, shown, descriptionClip);
            }
            if (hidden) continue;
            // The dry run fetches these lines too, since each one takes a line and can start a new
            // page.
            for (const QString& extra :
                 WeekExtendedLines(line, out_.employee, out_.monthDescriptions, out_.recurringList)) {
                Advance();
                if (!p_) continue;
                // The clip moves with the line. After a page break the new position lies above y,
                // so the offset is negative and brings the clip back to the top of the body.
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

    // Moves to the next line and starts a new page when fewer than three line heights would remain
    // below it. With a body height of 800 and L at 17 the limit is 749: position 44 (748) still
    // fits, position 45 (765) breaks.
    void Advance() {
        ++n_;
        const int bodyHeight = g_.body.bottom() - g_.body.top();
        if (bodyHeight - 3 * g_.L < n_ * g_.L) {
            // The footer is drawn before page_ grows, so it carries the number of the page it
            // closes.
            Footer();
            if (p_) device_.newPage();
            ++page_;
            Header();
            // The line that caused the break takes position 1 of the new page, the same position
            // the first line of page one gets.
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
        p_->drawRect(
            QRect(QPoint(h.left(), X(h.top() + 1.8 * g_.u)), QPoint(h.right(), X(h.top() + 3.4 * g_.u))));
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
        // Header and Footer both leave the 9 point font set, because a page break can fall between
        // two rows that don't set a font themselves.
        p_->setFont(PrintArial(9));
    }

    void Footer() {
        if (!p_) return;
        const QRect& f = g_.footer;
        PrintPageFooter(*p_, {f.left(), f.right(), f.bottom(), g_.u, g_.v}, out_.titles.programTitle, page_,
                        total_, out_.printedAt);
        p_->setFont(PrintArial(9));
    }

    PrintingLayer& session_;
    QPagedPaintDevice& device_;
    const WeekPrintout& out_;
    // Null in the dry run. The drawing code tests it, while Advance counts lines and pages in both
    // passes; a step that moves n_ must therefore not depend on it.
    QPainter* p_;
    WeekGeometry g_;
    int n_ = 0, page_ = 1, total_ = 0;
};

}  // namespace

WeekPrintResult PrintWeekList(PrintingLayer& session, QPagedPaintDevice& device,
                              const WeekPrintout& printout) {
    WeekPrintResult result;
    if (printout.lines.isEmpty()) return result;
    // A dry run counts the pages, so that no footer announces fewer than come.
    WeekPrinter dry(session, device, printout, nullptr);
    result.pageTotal = dry.Run();
    QPainter painter;
    // If painting cannot start, pageTotal is already set while pagesPrinted stays 0, which lets
    // the caller tell this from an empty week, where both are 0.
    if (!painter.begin(&device)) return result;
    WeekPrinter printer(session, device, printout, &painter);
    printer.SetTotal(result.pageTotal);
    result.pagesPrinted = printer.Run();
    painter.end();
    return result;
}

QVector<WeekReportRow> WeekReportRows(PrintingLayer& session, const WeekPrintout& source) {
    QVector<WeekReportRow> rows;
    QString dayName, date;
    // True at the start, so that no empty-day row is made before a day has been opened.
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
            // The previous day is closed before its name and date are overwritten. For the lines
            // Montag, appointment, Dienstag, Mittwoch, the Mittwoch header adds the "---" row of
            // Dienstag.
            if (i > 0 && !dayHasRow) emptyDay();
            dayName = MidCharacters(line, Text, 20);
            date = WeekLineDate(line);
            dayHasRow = false;
            continue;
        }
        dayHasRow = true;
        WeekReportRow r;
        r.c_tagnamelang = dayName;
        r.c_tagnr = date;
        r.c_tzeit = WeekLineTimes(line);
        r.c_arttext = LeftCharacters(KindNameOfLetterInUse(session.folderSettings, line[Kind]), 20);
        const QString description = MidCharacters(line, Text, 60);
        r.c_bes = ShownDescription(session, source.employee, description);
        r.colour = KindColoursOf(session, line[Kind]).fill;
        r.recurring = line[Recurring] == u'W';
        rows << r;
        // The same rule as in the printout: a replaced description gets no extended lines.
        if (r.c_bes != description) continue;
        for (const QString& extra :
             WeekExtendedLines(line, source.employee, source.monthDescriptions, source.recurringList)) {
            // A continuation row repeats day and date to stay with its day, but leaves time and
            // kind empty and keeps the default white colour.
            WeekReportRow e;
            e.c_tagnamelang = dayName;
            e.c_tagnr = date;
            e.c_bes = LeftCharacters(extra, 60);
            rows << e;
        }
    }
    // No header follows the last day, so its empty row is added here. A list of a single header
    // line gets no row.
    if (!source.lines.isEmpty() && IsWeekHeaderLine(source.lines.last()) && source.lines.size() > 1 &&
        !dayHasRow)
        emptyDay();
    return rows;
}

QByteArray RenderWeekPdf(const WeekReportTitles& titles, const QString& dateTime,
                         const QVector<WeekReportRow>& rows, int* pageCount) {
    // The week's template is drawn in pixels of 96 dpi.
    const auto box = [](double left, double top, double width, double height) {
        return ReportBox{PixelsAt96(left), PixelsAt96(top), PixelsAt96(width), PixelsAt96(height)};
    };
    const int left = Qt::AlignLeft | Qt::AlignVCenter, bottom = Qt::AlignLeft | Qt::AlignBottom;
    ReportTemplate report{titles.week + QStringLiteral(" - ") + titles.longName,
                          LeftCharacters(titles.programTitle, 40), LeftCharacters(titles.programTitle, 20),
                          dateTime};
    report.header = {
        .height = PixelsAt96(98.27),
        .frameHeight = PixelsAt96(60.47),
        .texts = {
            {box(10, 41.57, 73.15, 18.9), QStringLiteral("Termine in"), DefaultReportFont(), bottom},
            {box(166.30, 41.57, 136.06, 18.9), LeftCharacters(titles.monthYear, 30), DefaultReportFont(),
             bottom},
            {box(306.14, 41.57, 117.17, 18.9), QStringLiteral("von Mitarbeiter(in)"), DefaultReportFont(),
             bottom},
            {box(83.15, 64.25, 241.89, 18.9), LeftCharacters(titles.range, 30), DefaultReportFont(), bottom},
            {box(83.15, 30.24, 79.37, 30.24), LeftCharacters(titles.week, 20), ReportFont(19, true), bottom},
            {box(427.09, 30.24, 291.02, 30.24), LeftCharacters(titles.longName, 20), ReportFont(19, true),
             bottom},
        }};
    report.group = ReportGroupBand{PixelsAt96(52.91), box(0, 18.9, 718.11, 34.02), GroupBandLine::TopLine,
                                   PixelsAt96(10), ReportFont(19)};
    report.rowHeight = PixelsAt96(26.46);
    // The order of the columns must match the order of the cells filled in below, and
    // growingColumn is an index into it: 3 is the description.
    report.columns = {
        {box(22.68, 0, 45.35, 18.9), left, true},                             // c_tagnr
        {box(98.27, 0, 102.05, 18.9), left, false},                           // c_tzeit
        {box(204.09, 0, 113.39, 18.9), left, false},                          // c_arttext
        {box(321.26, 0, 396.85, 18.9), Qt::AlignLeft | Qt::AlignTop, false},  // c_bes
    };
    report.growingColumn = 3;
    // The square fits between the date, which ends at 68.03, and the time, which starts at 98.27.
    report.kindSquare = ReportKindSquare{box(75.59, 0, 11.34, 18.9), QRect(2, 4, 6, 2)};
    QVector<ReportRow> table;
    for (const WeekReportRow& r : rows)
        table << ReportRow{
            r.c_tagnamelang, {r.c_tagnr, r.c_tzeit, r.c_arttext, r.c_bes}, ToQColor(r.colour), r.recurring};
    return RenderReport(report, table, pageCount);
}

QString WeekPdfFileName(const QString& weekTitle, const QString& longName, bool withStamp,
                        const QDateTime& t) {
    QString name = QStringLiteral("wochentermine-") + FileNamePart(weekTitle) + u'-' + FileNamePart(longName);
    // The stamp is day, month, year, then hour and minute, padded with zeros: 30 December 2024 at
    // 8:05 gives "-30122024-0805".
    if (withStamp)
        name += QString::asprintf("-%.2i%.2i%.4i-%.2i%.2i", t.date().day(), t.date().month(), t.date().year(),
                                  t.time().hour(), t.time().minute());
    name += QStringLiteral(".pdf");
    // Runs over the assembled name, so blanks in the title and in the employee's name are both
    // replaced.
    return name.replace(u' ', u'-').toLower();
}

ReportPdfResult ExportWeekPdf(PrintingLayer& session, const WeekPdfRequest& request,
                              const PdfFileWriter& write) {
    // A chosen name passes through FileNamePart alone; the stamp and the lower case belong to the
    // generated name.
    const QString fileName = !request.fileName.isEmpty()
                                 ? FileNamePart(request.fileName)
                                 : WeekPdfFileName(request.weekTitle, request.week.titles.longName,
                                                   request.withStamp, request.clickTime);
    // Returns before write is used, yet with folder and file name filled in for the caller.
    if (request.week.lines.isEmpty()) {
        ReportPdfResult result;
        result.folder = request.folder;
        result.fileName = fileName;
        result.outcome = ReportPdfOutcome::NothingToWrite;
        result.refusal = Refusal::Stated(kNoWeekAppointments);
        return result;
    }
    const QDateTime& t = request.headerTime;
    const QString dateTime = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", t.date().day(), t.date().month(),
                                               t.date().year(), t.time().hour(), t.time().minute());
    const QVector<WeekReportRow> rows = WeekReportRows(session, request.week);
    const PdfFolder kind = request.fileName.isEmpty() ? PdfFolder::Made : PdfFolder::Chosen;
    // The callback refers to local variables such as rows and dateTime, so it has to run before
    // this function returns.
    return WriteReportPdf(request.folder, kind, fileName, write, [&](int* pages) {
        return RenderWeekPdf(request.week.titles, dateTime, rows, pages);
    });
}
