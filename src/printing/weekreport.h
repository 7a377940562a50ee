#pragma once
// The week list as it leaves the week overview: the printout on a printer and
// the PDF with its header and row tables.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/stringlist.h"
#include "core/wincolor.h"
#include "printing/monthpdf.h"

struct PrintingLayer;

class QPagedPaintDevice;

// Columns of a week list line.
namespace WeekListColumn {
constexpr int Weekday = 12;  // "Mo" .. "So"; blank on a day's header line
constexpr int Times = 16;    // "HH:MM - HH:MM" (13) or "ganztags" (8)
constexpr int Recurring = 29;
constexpr int Kind = 30;
constexpr int Rule = 32;  // rule letter and two parameters
constexpr int Text = 36;  // description, or the weekday name on a header
}  // namespace WeekListColumn

[[nodiscard]] bool IsWeekHeaderLine(const QString& line);
// Characters 8-10 and 5-7: "dd.mm.".
[[nodiscard]] QString WeekLineDate(const QString& line);
// The time column: "ganztags" or "HH:MM - HH:MM".
[[nodiscard]] QString WeekLineTimes(const QString& line);

// The lines of an appointment's extended description: a one-time one from the
// shown month's descriptions (by the day's date), a recurring one from the
// "_erw" lines; cut to 270, "$§" as line breaks; nothing for 2 characters or fewer.
[[nodiscard]] QStringList WeekExtendedLines(const QString& line, const QString& employee,
                                            const StringList& monthDescriptions,
                                            const StringList& recurringList);

// What the header of the printout and the PDF shows.
struct WeekReportTitles {
    QString programTitle;
    QString week;       // "KW %2s"
    QString monthYear;  // "im %s %i"
    QString longName;
    QString range;  // "Mo, dd.mm. - So, dd.mm."
};
[[nodiscard]] QString WeekCaption(const QString& weekNumber);

struct WeekPrintout {
    QStringList lines;
    QString employee;
    WeekReportTitles titles;
    StringList monthDescriptions, recurringList;
    QDateTime printedAt;
};
struct WeekPrintResult {
    int pagesPrinted = 0;
    int pageTotal = 0;  // what the footers announce
};
// Draws the printout on device (a printer or a PDF writer); the footers'
// total is the number of pages really printed.
[[nodiscard]] WeekPrintResult PrintWeekList(PrintingLayer& session, QPagedPaintDevice& device,
                                            const WeekPrintout& printout);

// One PDF row per appointment, extended line or empty day ("---").
struct WeekReportRow {
    QString c_tagnamelang, c_tagnr, c_tzeit, c_arttext, c_bes;
    TColor colour = clWhite;
    bool recurring = false;
};
[[nodiscard]] QVector<WeekReportRow> WeekReportRows(PrintingLayer& session, const WeekPrintout& source);
// A4 with the page header, a group per weekday kept with its rows, and "page / pages".
[[nodiscard]] QByteArray RenderWeekPdf(const WeekReportTitles& titles, const QString& dateTime,
                                       const QVector<WeekReportRow>& rows, int* pageCount = nullptr);

// "wochentermine-<year> <week>-<name>[-DDMMYYYY-HHMM].pdf", blanks as "-", lower case.
[[nodiscard]] QString WeekPdfFileName(const QString& weekTitle, const QString& longName, bool withStamp,
                                      const QDateTime& clickTime);

struct WeekPdfRequest {
    WeekPrintout week;
    QString weekTitle;  // "%.4i %s" of the year and the week caption
    bool withStamp = false;
    QDateTime clickTime;   // the file name's stamp
    QDateTime headerTime;  // the header's date and time: of the week's first build
    QString folder;        // ends with "/"
    QString fileName;      // chosen; empty: by the rule
};
// Writes the PDF through write; the outcome carries the month PDF's texts
// for the window to tell. A week without appointments is refused and writes nothing.
[[nodiscard]] ReportPdfResult ExportWeekPdf(PrintingLayer& session, const WeekPdfRequest& request,
                                            const PdfFileWriter& write);

inline const QString kNoWeekAppointments = QStringLiteral(" Keine Termine in der KW vorhanden !");
