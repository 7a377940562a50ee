#pragma once
// One employee's month as the month overview shows, prints and exports it:
// the month list with the lines of the extended descriptions, its picture in
// the window and its printout, page by page.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "planner/canvas.h"
#include "printing/employeemonthlist.h"

class QPagedPaintDevice;
struct PrintingLayer;

// Lines of an extended description as the overview lists them: the 440 pixels
// wide detail field's wrapping, each under its owning appointment's line.
// ownerLine is the appointment's month list line; text the stored value.
[[nodiscard]] QStringList ExtendedDescriptionLines(const QString& ownerLine, const QString& text);

// The first line's number: the place of the first line break not at the
// start (70 when beyond 60), else the length of the text, at most 270; in
// characters, as the text was cut to its field.
[[nodiscard]] int FirstExtendedLineNumber(const QString& text);

// What the overview was built for.
struct MonthOverviewRequest {
    QString employee;
    int year = 0, month = 0;
    bool extendedDescriptions = false;  // the workstation's "in the month overview" switch
};

// The month list of the request with the extended-description lines added,
// in list order; kept in session as the list the printout and PDF read.
const QStringList& BuildMonthOverview(PrintingLayer& session, const MonthOverviewRequest& request);

// "%s %i" of the month name and the year.
[[nodiscard]] QString ReportMonthYearOf(const QString& monthName, int year);
// The employee's long name, or the key when there is none.
[[nodiscard]] QString LongNameOrKey(PrintingLayer& session, const QString& key);

// Rows the list takes when drawn: a week line three.
[[nodiscard]] int MonthListRowCount(const QStringList& lines);

// The window's picture of the list: silver, with week bands, kind squares,
// weekday and date at a day's first line. Returns whether there was anything
// to draw (the print and PDF buttons follow it).
bool PaintMonthList(PrintingLayer& session, Canvas& canvas, const QStringList& lines, const QString& employee,
                    int width, int height);
constexpr int kMonthListLinePitch = 20;
inline const QString kNoAppointmentsText = QStringLiteral("Keine Termine vorhanden");

// The printout of the month list.
struct MonthPrintout {
    QStringList lines;
    QString employee;   // its key
    QString longName;   // or the key
    QString monthYear;  // ReportMonthYear
    QString programTitle;
    QDateTime printedAt;
    bool largeFont = false;  // "gr.S."
};
struct MonthPrintResult {
    int pagesPrinted = 0;
};
// Draws the printout onto device, which must be open for painting (a printer
// or a PDF writer); the footer's total is the number of pages really printed.
[[nodiscard]] MonthPrintResult PrintMonthList(PrintingLayer& session, QPagedPaintDevice& device,
                                              const MonthPrintout& printout);

inline const QString kEmptyPrintoutMessage = QStringLiteral(" Keine Termine vorhanden !");
inline const QString kHiddenDescription = QStringLiteral("ausgeblendet");
