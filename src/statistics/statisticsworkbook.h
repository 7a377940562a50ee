#pragma once
// The statistics of a window written as a workbook through the Excel
// wrapper: a title block, the heading rows 8 … 10, one row per employee line
// of the window's text table from row 11, a sum formula per row, the column
// sums and a cross-check, with fills, edges and number formats.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/refusal.h"

class TExcelRemoteControl;

// What differs between the days-and-weeks and the months-and-year workbook.
struct StatisticsSheetLayout {
    QString sheetName;           // also the title in C2
    int standColumn = 0;         // column of the "Stand" line in row 2
    QStringList headings;        // row 8 from column C
    QStringList secondHeadings;  // row 9 from column D
    int valueCount = 0;          // value columns from D
    int firstValuePosition = 0;  // of value 0 in a text line, and the step to the next
    int valueStep = 0;
    int valueWidth = 0;
    bool bottomEdgeUnderCheckRow = false;
    bool checkAsSum = false;  // the cross-check as =SUMME(…) over the sum row, else as D+E+…
};
StatisticsSheetLayout WeekSheetLayout(const QStringList& dayCaptions);
StatisticsSheetLayout YearSheetLayout();

// What the window shows: its text table and the lines of its title block.
struct StatisticsExportInput {
    QStringList table;
    QString infoLine, kindsLine, department;
    bool hours = true;
    QDateTime now;              // the clock at the click
    bool decimalComma = false;  // the system writes numbers with a decimal comma
};

enum class StatisticsExport { NotOpened, Cancelled, Saved, NotSaved };
struct [[nodiscard]] StatisticsExportResult {
    StatisticsExport outcome = StatisticsExport::NotOpened;
    // The wrapper's messages of the steps that failed, in their order.
    std::vector<Refusal> refusals;
    // After a save that succeeded: "Daten sind in Datei … gespeichert.".
    QString savedText;
};
// Opens the wrapper, lets askPath choose the file (proposed: proposedStem and
// ".xls" below version 12, else ".xlsx"; an empty answer cancels), writes the
// workbook, saves it and quits. Nothing is told here: the window tells the
// refusals, then the saved text.
[[nodiscard]] StatisticsExportResult ExportStatistics(
    TExcelRemoteControl& excel, const StatisticsSheetLayout& layout, const StatisticsExportInput& input,
    const QString& proposedStem, const std::function<QString(const QString& proposed)>& askPath);

// The proposed names without their extension.
QString WeekWorkbookStem(int weekNumber, int year, const QDateTime& now);
QString YearWorkbookStem(int year, const QDateTime& now);
