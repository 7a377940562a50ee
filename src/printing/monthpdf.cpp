/*
 * Turns a finished month list into a PDF and hands the bytes to the caller's writer.
 * ExportMonthPdf settles the file name and stops early on an empty list; otherwise it cuts the
 * header texts to size and passes WriteReportPdf a callback. That callback parses the fixed-column
 * list lines into rows and lays them out with the band report. The month list must be complete
 * beforehand, as nothing here loads appointments.
 */
#include "printing/monthpdf.h"

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "planner/viewinputs.h"
#include "printing/employeemonthlist.h"
#include "printing/printingsession.h"

// For March 2024 and "Anna Berg" the result is "monatstermine-2024-03-anna-berg.pdf"; a click on 5
// March 2024 at 09:07 with the stamp adds "-05032024-0907" before the ending.
QString MonthPdfFileName(int year, int month, const QString& longName, bool withStamp,
                         const QDateTime& clickTime) {
    QString name = QString::asprintf("monatstermine-%.4i-%.2i-", year, month) + FileNamePart(longName);
    if (withStamp)
        name +=
            QString::asprintf("-%.2i%.2i%.4i-%.2i%.2i", clickTime.date().day(), clickTime.date().month(),
                              clickTime.date().year(), clickTime.time().hour(), clickTime.time().minute());
    name += QStringLiteral(".pdf");
    // Done last, so that blanks and capitals brought in by the long name are covered too.
    return name.replace(u' ', u'-').toLower();
}

// The list is read in order because a week line sets the week for the lines after it. Lines ahead
// of the first week line get an empty c_kw.
QVector<MonthReportRow> MonthReportRows(PrintingLayer& session, const QStringList& monthList,
                                        const QString& employee) {
    using namespace MonthListColumn;
    QVector<MonthReportRow> rows;
    QString week;
    for (const QString& raw : monthList) {
        // Padding guarantees at least Text characters, so the fixed columns before the text can be
        // indexed on a short line; longer lines stay whole.
        const QString line = raw.leftJustified(Text, u' ');
        MonthReportRow row;
        if (line.mid(WeekMark, 2) == QLatin1String("KW")) {
            week = QStringLiteral("KW ") + line.mid(WeekNumber, 2);
            row.c_kw = week;
        } else if (line[ExtendedMark] == u'e') {
            row.c_kw = week;
            // An extended line's text starts where TextColumnOf puts it, not at the fixed Text
            // column. Its day, time and kind cells stay empty.
            row.c_bes = MidCharacters(line, TextColumnOf(line), 60);
        } else {
            row.c_kw = week;
            row.c_tagname = line.mid(Weekday, 2) + u',';
            row.c_tagnr = line.left(6);
            row.c_tzeit = line.mid(From, 13);
            row.c_arttext = LeftCharacters(KindNameOfLetterInUse(session.folderSettings, line[Kind]), 20);
            // ShownDescription gets up to 133 characters and the cut to 60 comes after it, so
            // whatever it returns still fits the field.
            row.c_bes =
                LeftCharacters(ShownDescription(session, employee, MidCharacters(line, Text, 133)), 60);
            row.colour = KindColoursOf(session, line[Kind]).fill;
            row.recurring = line[RecurringMark] == u'W';
        }
        rows << row;
    }
    return rows;
}

QByteArray RenderMonthPdf(const MonthReportHeader& header, const QVector<MonthReportRow>& rows,
                          int* pageCount) {
    // Texts of the month's template may wrap inside their boxes.
    const int left = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // The small boxes (12 + 5) and the large ones (9 + 8) all end at 17, so bottom alignment sets
    // captions and values on one lower edge.
    const int bottom = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap;
    ReportTemplate report{header.k_monatjahr + QStringLiteral(" - ") + header.k_mitarbeiter,
                          header.k_firmenbez, header.k_progname, header.k_datumzeit};
    report.header = {
        .height = 20,
        .frameHeight = 13,
        .texts = {
            {{2.5, 12, 23, 5}, QStringLiteral("Termine im"), DefaultReportFont(), bottom},
            {{75, 12, 32, 5}, QStringLiteral("von Mitarbeiter(in)"), DefaultReportFont(), bottom},
            {{25, 9, 49, 8}, header.k_monatjahr, ReportFont(19, true), bottom},
            {{112, 9, 74, 8}, header.k_mitarbeiter, ReportFont(19, true), bottom},
        }};
    report.group = ReportGroupBand{14, {0, 4, 190, 7}, GroupBandLine::Frame, 2.6, ReportFont(19)};
    report.columns = {
        {{2, 0, 8, 5}, left, true},      // c_tagname
        {{10, 0, 12, 5}, left, true},    // c_tagnr
        {{28, 0, 27, 5}, left, false},   // c_tzeit
        {{56, 0, 30, 5}, left, false},   // c_arttext
        {{87, 0, 103, 5}, left, false},  // c_bes
    };
    // Counted from zero, so 4 is c_bes; it must follow if the columns are reordered.
    report.growingColumn = 4;
    // The square sits in the gap between c_tagnr, which ends at 22, and c_tzeit, which starts at
    // 28.
    report.kindSquare = ReportKindSquare{{23, 0, 3, 5}, QRect(2, 4, 4, 4)};
    QVector<ReportRow> table;
    // The cells must stand in the order of report.columns, since they are matched by position
    // alone. The week goes first, apart from the cells.
    for (const MonthReportRow& r : rows)
        table << ReportRow{r.c_kw,
                           {r.c_tagname, r.c_tagnr, r.c_tzeit, r.c_arttext, r.c_bes},
                           ToQColor(r.colour),
                           r.recurring};
    return RenderReport(report, table, pageCount);
}

ReportPdfResult ExportMonthPdf(PrintingLayer& session, const MonthPdfRequest& request,
                               const PdfFileWriter& write) {
    ReportPdfResult result;
    result.folder = request.folder;
    // A chosen name wins over the rule, and then withStamp has no effect. Both routes pass the
    // user-supplied part through FileNamePart.
    result.fileName = !request.fileName.isEmpty()
                          ? FileNamePart(request.fileName)
                          : MonthPdfFileName(request.year, request.month, request.longName, request.withStamp,
                                             request.clickTime);
    // The folder and name are already set here, so the caller can still report them although write
    // is not called.
    if (request.monthList.isEmpty()) {
        result.outcome = ReportPdfOutcome::NothingToWrite;
        return result;
    }
    MonthReportHeader header;
    header.k_firmenbez = LeftCharacters(request.programTitle, 40);
    header.k_monatjahr = LeftCharacters(request.monthYear, 30);
    header.k_mitarbeiter = LeftCharacters(request.longName, 20);
    const QDateTime& t = request.clickTime;
    header.k_datumzeit = QString::asprintf("%.2i.%.2i.%.4i %.2i:%.2i", t.date().day(), t.date().month(),
                                           t.date().year(), t.time().hour(), t.time().minute());
    header.k_progname = LeftCharacters(request.programTitle, 20);
    const PdfFolder kind = request.fileName.isEmpty() ? PdfFolder::Made : PdfFolder::Chosen;
    // The callback captures locals by reference and must therefore run before this function
    // returns.
    return WriteReportPdf(request.folder, kind, result.fileName, write, [&](int* pages) {
        return RenderMonthPdf(header, MonthReportRows(session, request.monthList, request.employee), pages);
    });
}
