#pragma once
// An employee's one-time appointments of one month for Outlook's appointment
// import: fixed-width list lines for the dialog, and the rows of the import
// file (comma-separated text or workbook) with Outlook's German columns.
// The files are written from the appointment records themselves, never from
// the shown lines read back by position, so that a long kind name or a name
// with a hyphen cannot shift or drop a row.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/stringlist.h"

class TExcelRemoteControl;

struct OutlookExportInput {
    int year = 0, month = 0;
    QString employeeKey;
    StringList monthLines;         // the month's day lines "YYYYMMDD<key>=<items>"
    StringList monthDescriptions;  // the month's extended descriptions
    StringList longNames;          // "<key>=<long name>"
    StringList kindNames;          // item i for letter i of "EISGUKOFTPARLMNXYZVW"
    bool showsPrivate = false;     // the employee's private descriptions are shown as stored
};

// One appointment as it goes into the files.
struct OutlookExportRow {
    QString name;         // long name, else the key
    QString date;         // DD.MM.YYYY
    QString weekday;      // "Mo" .. "So"
    QString kindName;     // "???" for an unknown kind letter
    QString from, to;     // HH:MM
    bool allDay = false;  // an absence stored as 01:15 - 01:30
    QString description;  // "ausgeblendet" when private and not shown
    QString marker;       // "+T:" when the appointment has an extended description
    QString extended;
};

struct OutlookListing {
    QVector<OutlookExportRow> rows;
    QStringList lines;  // the dialog's lines, one per row
};

// The listing of the chosen employee's one-time appointments, in file order.
OutlookListing ListOutlookExport(const OutlookExportInput& in);

// The note of the "Ort" column: "VELORIN-Export KEY DD.MM.YYYY HH:MM".
QString OutlookExportNote(const QString& employeeKey, const QDateTime& now);
// "termine_KEY_MM_YYYY_DDMMYYYY_HHhMM" + extension (".csv" or ".xlsx"), the key
// made safe for a file name.
QString OutlookExportFileName(const QString& employeeKey, int year, int month, const QDateTime& now,
                              const QString& extension);
// "Termine_MM_YYYY"
QString OutlookSheetName(int year, int month);

// The import file's 22 column names, as the text file and as the workbook has them.
QStringList OutlookCsvHeaders();
QStringList OutlookWorkbookHeaders();

// The text file: UTF-8 with byte-order mark, CR LF, header line, one line per
// row; fields quoted as RFC 4180 asks (an inner double quote doubled).
QByteArray OutlookCsvBytes(const QVector<OutlookExportRow>& rows, const QString& note);

// Writes bytes into path, replacing a file there only once the new one is complete.
[[nodiscard]] bool SaveOutlookCsv(const QString& path, const QVector<OutlookExportRow>& rows,
                                  const QString& note);

// The workbook through the Excel wrapper: one sheet, the headers in row 1,
// one row per appointment from row 2 (dates as dates, every text as text,
// never a formula). False when it was not written; the wrapper has told the
// user why, and a file already at path stays as it was.
[[nodiscard]] bool SaveOutlookWorkbook(TExcelRemoteControl& excel, const QString& path,
                                       const QString& sheetName, const QVector<OutlookExportRow>& rows);

// A private description as the callers show it: returned unchanged (they
// decide themselves whether to show it or "ausgeblendet").
QString FilterText(const QString& text);
