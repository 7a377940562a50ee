#pragma once
// The month export: every one-time and recurring appointment of one month as
// fixed-width lines (name 0-19, date 22-31, weekday 34-35, "-" or rule letter
// 38, kind 41-56, from 59, to 69, description 76), for all employees or the
// current selection.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/refusal.h"
#include "core/stringlist.h"

struct RecurringLayer;

struct MonthExportInput {
    int year = 0, month = 0;
    bool allEmployees = true;      // one-time lines of every employee
    QSet<QString> selection;       // the shown employees; recurring lines only for these
    StringList monthLines;         // the month file
    StringList monthDescriptions;  // the month's extended descriptions
    StringList longNames;          // "<key>=<long name>"
    StringList kindNames;          // one-time kind names, item i for letter i of "EISGUKOFTPARLMNXYZVW"
    // Whether the employee's private descriptions are shown in clear.
    std::function<bool(const QString& key)> showsPrivate;
};

// The export's lines: every recurring occurrence of the recurring store's list (employee by employee, day by
// day, slot by slot), then the one-time entries in file order.
QStringList ListMonthAppointments(RecurringLayer& session, const MonthExportInput& in);

// The recurring occurrences of one employee in the month, appended to lines.
// The slots, exception days and extended descriptions are those of the
// recurring store's list (session.recurring.store.RecurringList).
void ListRecurringForMonth(RecurringLayer& session, const MonthExportInput& in, const QString& employeeKey,
                           QStringList& lines);

// Reads the month file of session's data folder: waits while its lock file exists, at most twice 1 s,
// then reads it and the month's extended descriptions through the file store
// (a missing file gives no lines). The refusal when a file could not be read.
// lacking: set when the month file lacks lines or days it must hold (a sync
// tool's cut copy): what it holds is listed all the same, with this said.
[[nodiscard]] Refusal ReadExportMonth(RecurringLayer& session, int year, int month, StringList& lines,
                                      StringList& descriptions, Refusal* lacking = nullptr);

// "termine_MM_YYYY__DDMMYYYY_HHhMM.txt" for the shown month and now.
QString ExportTextFileName(int year, int month, const QDateTime& now);
// "termine_MM_YYYY_DDMMYYYY_HHhMM.xlsx"
QString ExportWorkbookFileName(int year, int month, const QDateTime& now);

// Writes lines as UTF-8 text; false when the file could not be written whole.
[[nodiscard]] bool SaveExportText(const QString& path, const QStringList& lines);

// One row of the workbook, cut from a result line by its columns.
struct ExportRow {
    QString name, date, weekday, rule, kind, from, to, description;
};
ExportRow CutExportLine(const QString& line);
