#pragma once
// The month PDF's data: its file name and the header and row tables its band
// report is filled from.
#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/wincolor.h"
#include "office/bandreport.h"
#include "office/reportpdffile.h"

struct PrintingLayer;

// "monatstermine-YYYY-MM-<name>[-DDMMYYYY-HHMM].pdf", blanks as "-", lower
// case; the stamp only when the PDF is to be mailed. Path and control
// characters of the name become "_", so the file stays in its folder.
[[nodiscard]] QString MonthPdfFileName(int year, int month, const QString& longName, bool withStamp,
                                       const QDateTime& clickTime);

struct MonthReportHeader {
    QString k_firmenbez, k_monatjahr, k_mitarbeiter, k_datumzeit, k_progname;
};
struct MonthReportRow {
    QString c_kw, c_tagname, c_tagnr, c_tzeit, c_arttext, c_bes;
    TColor colour = clWhite;  // the kind square; white for week and extended lines
    bool recurring = false;   // the square gets a white mark
};
// One row per month list line, fields cut to their sizes.
[[nodiscard]] QVector<MonthReportRow> MonthReportRows(PrintingLayer& session, const QStringList& monthList,
                                                      const QString& employee);

// The report's page: A4 portrait with 10 mm margins, a page header of 2 cm,
// a band per calendar week kept with its rows, rows of 0.7 cm that grow with
// their description, and a footer with "page / pages".
[[nodiscard]] QByteArray RenderMonthPdf(const MonthReportHeader& header, const QVector<MonthReportRow>& rows,
                                        int* pageCount = nullptr);
// One click of "PDF erstellen": what the PDF is made of and where it goes.
struct MonthPdfRequest {
    QStringList monthList;
    QString employee, longName, monthYear, programTitle;
    int year = 0, month = 0;
    bool withStamp = false;  // the PDF goes out by mail: its name carries date and time
    QDateTime clickTime;
    QString folder;    // ends with "/"; made when missing unless chosen in the save dialog
    QString fileName;  // chosen in the save dialog; empty: the name by the rule
};
// Writes the file only through write, which must replace an existing file
// only once the new one is complete (and protect it where asked); tells the
// user the outcome with the window's texts.
[[nodiscard]] ReportPdfResult ExportMonthPdf(PrintingLayer& session, const MonthPdfRequest& request,
                                             const PdfFileWriter& write);
