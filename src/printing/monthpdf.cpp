#include "printing/monthpdf.h"

#include "appointments/dayreport.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/messages.h"
#include "planner/viewinputs.h"
#include "printing/employeemonthlist.h"

QString MonthPdfFileName(int year, int month, const QString& longName, bool withStamp,
                         const QDateTime& clickTime) {
    QString name = QString::asprintf("monatstermine-%.4i-%.2i-", year, month) + FileNamePart(longName);
    if (withStamp)
        name +=
            QString::asprintf("-%.2i%.2i%.4i-%.2i%.2i", clickTime.date().day(), clickTime.date().month(),
                              clickTime.date().year(), clickTime.time().hour(), clickTime.time().minute());
    name += QStringLiteral(".pdf");
    return name.replace(u' ', u'-').toLower();
}

QVector<MonthReportRow> MonthReportRows(const QStringList& monthList, const QString& employee) {
    using namespace MonthListColumn;
    QVector<MonthReportRow> rows;
    QString week;
    for (const QString& raw : monthList) {
        const QString line = raw.leftJustified(Text, u' ');
        MonthReportRow row;
        if (line.mid(WeekMark, 2) == QLatin1String("KW")) {
            week = QStringLiteral("KW ") + line.mid(WeekNumber, 2);
            row.c_kw = week;
        } else if (line[ExtendedMark] == u'e') {
            row.c_kw = week;
            row.c_bes = line.mid(Text, 133).left(60);
        } else {
            row.c_kw = week;
            row.c_tagname = line.mid(Weekday, 2) + u',';
            row.c_tagnr = line.left(6);
            row.c_tzeit = line.mid(From, 13);
            const int n = kKindLetters.indexOf(line[Kind]);
            row.c_arttext = (n >= 0 && n < 12 ? KindNameAt(n) : QStringLiteral("???")).left(20);
            row.c_bes = ShownDescription(employee, line.mid(Text, 133)).left(60);
            row.colour = KindColoursOf(line[Kind]).fill;
            row.recurring = line[RecurringMark] == u'W';
        }
        rows << row;
    }
    return rows;
}

namespace {

// Report units: millimetres on a 300 dpi page.
constexpr int kDpi = kReportDpi;
int Mm(double mm) {
    return static_cast<int>(mm * kDpi / 25.4 + 0.5);
}
int Cm(double cm) {
    return Mm(cm * 10);
}

QFont DefaultFont() {
    return DefaultReportFont();
}

constexpr double kPrintableWidthCm = 19.0;
constexpr double kHeaderCm = 2.0, kGroupCm = 1.4, kRowCm = 0.7, kFooterCm = 0.6;
constexpr double kTextColumnCm = 8.7, kTextWidthCm = 10.3;

struct PlacedBand {
    enum class Kind { Group, Row } kind = Kind::Row;
    int row = 0;
    int top = 0, height = 0;  // within the page, in dots
    bool showDay = true;
};
using ReportPage = QVector<PlacedBand>;

class MonthReport {
  public:
    MonthReport(const MonthReportHeader& h, const QVector<MonthReportRow>& rows) : h_(h), rows_(rows) {}

    QVector<ReportPage> LayOut(QPaintDevice& device) const {
        QVector<ReportPage> pages(1);
        const int bodyTop = Cm(kHeaderCm);
        const int bodyBottom = Mm(277) - Cm(kFooterCm);
        int y = bodyTop;
        QString group;
        QString lastDay, lastDate;
        for (int i = 0; i < rows_.size(); ++i) {
            const MonthReportRow& r = rows_[i];
            if (i == 0 || r.c_kw != group) {
                group = r.c_kw;
                // The week's band goes with its rows: with as many as fit on a fresh page.
                int groupHeight = Cm(kGroupCm);
                for (int j = i; j < rows_.size() && rows_[j].c_kw == group; ++j)
                    groupHeight += RowHeight(device, j);
                const int need = std::min(groupHeight, bodyBottom - bodyTop);
                if (y + need > bodyBottom && y > bodyTop) {
                    pages.append(ReportPage{});
                    y = bodyTop;
                }
                pages.last().append(PlacedBand{PlacedBand::Kind::Group, i, y, Cm(kGroupCm), true});
                y += Cm(kGroupCm);
                lastDay.clear();
                lastDate.clear();
            }
            const int height = RowHeight(device, i);
            if (y + height > bodyBottom) {
                pages.append(ReportPage{});
                y = bodyTop;
            }
            PlacedBand band{PlacedBand::Kind::Row, i, y, height, true};
            // A day's weekday and date only at its first row.
            band.showDay = r.c_tagnr.isEmpty() || r.c_tagnr != lastDate || r.c_tagname != lastDay;
            if (!r.c_tagnr.isEmpty()) {
                lastDate = r.c_tagnr;
                lastDay = r.c_tagname;
            }
            pages.last().append(band);
            y += height;
        }
        return pages;
    }

    void Draw(QPainter& p, QPdfWriter& writer, const QVector<ReportPage>& pages) const {
        const int total = static_cast<int>(pages.size());
        for (int n = 0; n < total; ++n) {
            if (n > 0) writer.newPage();
            Header(p);
            for (const PlacedBand& b : pages[n]) b.kind == PlacedBand::Kind::Group ? Group(p, b) : Row(p, b);
            Footer(p, n + 1, total);
        }
    }

  private:
    int RowHeight(QPaintDevice& device, int i) const {
        const QString& text = rows_[i].c_bes;
        if (text.isEmpty()) return Cm(kRowCm);
        QFontMetrics fm(DefaultFont(), &device);
        const QRect r = fm.boundingRect(QRect(0, 0, Cm(kTextWidthCm), 100000), Qt::TextWordWrap, text);
        return std::max(Cm(kRowCm), r.height() + Mm(2));
    }

    static void Text(QPainter& p, double leftCm, int top, double widthCm, int height, const QString& text,
                     int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        p.drawText(QRect(Cm(leftCm), top, Cm(widthCm), height), flags | Qt::TextWordWrap, text);
    }

    void Header(QPainter& p) const {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.setFont(ReportFont(16));
        p.drawText(QRect(Mm(5), 0, Cm(13), Cm(0.5)), Qt::AlignLeft | Qt::AlignVCenter, h_.k_firmenbez);
        p.setFont(DefaultFont());
        Text(p, kPrintableWidthCm - 4.7, Cm(0.2), 4.7, Cm(0.5), h_.k_datumzeit,
             Qt::AlignRight | Qt::AlignVCenter);
        p.drawRect(QRect(0, Cm(0.8), Cm(kPrintableWidthCm), Cm(1.3)));
        p.drawLine(1, Cm(0.8), 1, Cm(2.1));
        Text(p, 0.25, Cm(1.2), 2.3, Cm(0.5), QStringLiteral("Termine im"), Qt::AlignLeft | Qt::AlignBottom);
        Text(p, 7.5, Cm(1.2), 3.2, Cm(0.5), QStringLiteral("von Mitarbeiter(in)"),
             Qt::AlignLeft | Qt::AlignBottom);
        p.setFont(ReportFont(19, true));
        Text(p, 2.5, Cm(0.9), 4.9, Cm(0.8), h_.k_monatjahr, Qt::AlignLeft | Qt::AlignBottom);
        Text(p, 11.2, Cm(0.9), 7.4, Cm(0.8), h_.k_mitarbeiter, Qt::AlignLeft | Qt::AlignBottom);
        p.setFont(DefaultFont());
    }

    void Group(QPainter& p, const PlacedBand& b) const {
        p.setFont(ReportFont(19));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        const QRect frame(0, b.top + Cm(0.4), Cm(kPrintableWidthCm), Cm(0.7));
        p.drawRect(frame);
        p.drawText(frame.adjusted(Mm(2.6), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rows_[b.row].c_kw);
        p.setFont(DefaultFont());
    }

    void Row(QPainter& p, const PlacedBand& b) const {
        const MonthReportRow& r = rows_[b.row];
        const int lineHeight = Cm(0.5);
        if (b.showDay) {
            Text(p, 0.2, b.top, 0.8, lineHeight, r.c_tagname);
            Text(p, 1.0, b.top, 1.2, lineHeight, r.c_tagnr);
        }
        // The kind's square, 10 x 10 of the report's pixels, centred in its cell.
        const int side = Mm(10 * 25.4 / 96);
        const QRect square(Cm(2.3) + (Cm(0.3) - side) / 2, b.top + (lineHeight - side) / 2, side, side);
        p.fillRect(square, ToQColorOf(r.colour));
        if (r.recurring) {
            const int px = side / 10;
            p.fillRect(QRect(square.left() + 2 * px, square.top() + 4 * px, 4 * px, 4 * px), Qt::white);
        }
        Text(p, 2.8, b.top, 2.7, lineHeight, r.c_tzeit);
        Text(p, 5.6, b.top, 3.0, lineHeight, r.c_arttext);
        p.drawText(QRect(Cm(kTextColumnCm), b.top, Cm(kTextWidthCm), b.height),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, r.c_bes);
    }

    void Footer(QPainter& p, int page, int total) const {
        const int top = Mm(277) - Cm(kFooterCm);
        p.setPen(Qt::black);
        p.drawLine(0, top, Cm(kPrintableWidthCm), top);
        p.setFont(DefaultFont());
        Text(p, 0, top + Cm(0.05), 6.6, Cm(0.5), h_.k_progname);
        Text(p, 7.5, top + Cm(0.05), 4.6, Cm(0.5), QStringLiteral("%1 / %2").arg(page).arg(total));
        Text(p, kPrintableWidthCm - 4.7, top + Cm(0.05), 4.7, Cm(0.5), h_.k_datumzeit,
             Qt::AlignRight | Qt::AlignVCenter);
    }

    static QColor ToQColorOf(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

    const MonthReportHeader& h_;
    const QVector<MonthReportRow>& rows_;
};

}  // namespace

QByteArray RenderMonthPdf(const MonthReportHeader& header, const QVector<MonthReportRow>& rows,
                          int* pageCount) {
    return RenderReportPdf(header.k_monatjahr + QStringLiteral(" - ") + header.k_mitarbeiter, MonthReport(header, rows), pageCount);
}

QFont ReportFont(double pixelsAt96, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pixelsAt96 * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

QFont DefaultReportFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    return f;
}

void SetUpReportWriter(QPdfWriter& writer, const QString& title) {
    writer.setResolution(kReportDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer.setCreator(kPdfCreator);
    writer.setTitle(title);
}

bool WriteWholePdfFile(const QString& path, const QByteArray& pdf) {
    return WriteFileWhole(path, pdf);
}

PdfFileWriter ProtectedPdfWriter(const QString& password) {
    return [password](const QString& path, const QByteArray& pdf) {
        return WriteProtectedPdf(path, pdf, password) == PdfWriteResult::Written;
    };
}

MonthPdfResult ExportMonthPdf(const MonthPdfRequest& request, const PdfFileWriter& write) {
    MonthPdfResult result;
    result.folder = request.folder;
    result.fileName = !request.fileName.isEmpty()
                          ? FileNamePart(request.fileName)
                          : MonthPdfFileName(request.year, request.month, request.longName, request.withStamp,
                                             request.clickTime);
    if (request.monthList.isEmpty()) {
        result.outcome = MonthPdfOutcome::NothingToWrite;
        return result;
    }
    MonthReportHeader header;
    header.k_firmenbez = request.programTitle.left(40);
    header.k_monatjahr = request.monthYear.left(30);
    header.k_mitarbeiter = request.longName.left(20);
    const QDateTime& t = request.clickTime;
    header.k_datumzeit = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", t.date().day(), t.date().month(),
                                           t.date().year(), t.time().hour(), t.time().minute());
    header.k_progname = request.programTitle.left(20);
    return SaveReportPdf(request.folder, result.fileName, write, [&](int* pages) {
        return RenderMonthPdf(header, MonthReportRows(request.monthList, request.employee), pages);
    });
}

MonthPdfResult SaveReportPdf(const QString& folder, const QString& fileName, const PdfFileWriter& write,
                             const std::function<QByteArray(int* pages)>& render) {
    MonthPdfResult result;
    result.folder = folder;
    result.fileName = fileName;
    if (!QDir().mkpath(folder)) {
        ShowMessageDialog(QStringLiteral("Order\n\n%1\n\nkonnte nicht erstellt werden!").arg(folder));
        result.outcome = MonthPdfOutcome::FolderNotCreated;
        return result;
    }
    const QByteArray pdf = render(&result.pages);
    const QString nameAndFolder =
        QStringLiteral("\n\nDateiname -> %1\n\nOrdner -> %2\n").arg(result.fileName, result.folder);
    // The writer's own answer decides: a failed write leaves the older file as it was.
    if (pdf.isEmpty() || !write(folder + result.fileName, pdf)) {
        ShowMessageDialog(QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden!") + nameAndFolder);
        result.outcome = MonthPdfOutcome::NotSaved;
        return result;
    }
    ShowMessageDialog(QStringLiteral("Die PDF-Datei wurde gespeichert.") + nameAndFolder);
    result.outcome = MonthPdfOutcome::Written;
    return result;
}
