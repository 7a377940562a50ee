#pragma once
// Keeping a year's target hours, carry-overs and correction hours of every
// employee: the checks of a typed cell, the prefill from hours per working
// day, the copy of one employee's targets and the lines the save writes.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/stringlist.h"
#include "timerec/monthaccount.h"
#include "timerec/targetfile.h"

struct TimeRecordingLayer;

enum class TargetColumn { Target, CarryOver, Correction };

struct TargetCellCheck {
    bool ok = false;
    QString text;     // the cell with its commas as points
    QString message;  // the first failed check
};
[[nodiscard]] TargetCellCheck CheckTargetCell(TargetColumn column, const QString& cellText);

// The step test on the text: without its points, read as a whole number,
// times 100 without decimals and 10 with one, divisible by 5.
[[nodiscard]] bool InFiveHundredthSteps(const QString& text);
// -1 when text begins with "-"; otherwise commas become points and 1 when
// only digits and points remain, else 0.
[[nodiscard]] int IsDecimalText(QString& text);

struct HoursPerDayCheck {
    bool ok = false;
    double hours = 0;
    QString message;
};
[[nodiscard]] HoursPerDayCheck CheckHoursPerDay(const QString& text);

// "%.2f" of hours per day times the working days of each month of year.
[[nodiscard]] std::array<QString, 12> PrefilledTargets(
    int year, double hoursPerDay, const std::function<WorkingDayTable(int month)>& workingDays);

enum class RowCopyCheck { Copy, Ignore, Refused };
struct RowCopy {
    RowCopyCheck check = RowCopyCheck::Refused;
    int from = 0, to = 0;
    QString message;
};
[[nodiscard]] RowCopy CheckRowCopy(const QString& fromText, const QString& toText, int employees);

// One grid row: the employee and the cells of the three tables per month.
struct TargetRow {
    QString employee;
    std::array<TargetFields, 12> months;
};
struct TargetSave {
    bool ok = false;
    int row = -1, month = 0;  // the failing cell (row index, month 1..12)
    TargetColumn column = TargetColumn::Target;
    QString message;
    StringList lines;             // the lines to write (booking-limit line first)
    std::vector<TargetRow> rows;  // the cells as stored (commas now points)
};
// Checks every cell; the carry-over cells are taken as stored, not checked:
// the user cannot edit them.
[[nodiscard]] TargetSave BuildTargetLines(int year, const std::vector<TargetRow>& rows,
                                          const QString& limitsLine);

// The rows of the year's target list for the employees in order.
[[nodiscard]] std::vector<TargetRow> TargetRowsOf(int year, const QStringList& employees,
                                                  const StringList& targets);
// The booking-limits line of year kept whole, or empty.
[[nodiscard]] QString LimitsLineOf(int year, const StringList& targets);

enum class TargetSaveWrite { Saved, CreateFailed, WriteFailed };
// Writes lines as the year's file (the dialog holds its lock); the refusal says why not.
[[nodiscard]] Written<TargetSaveWrite> SaveTargetLines(const QString& folder, int year,
                                                       const StringList& lines);

// The workbook of one table: "monat_soll_%.4i.xlsx", "monat_uebertrag_%.4i.xlsx"
// or "korrektur_stunden_%.4i.xlsx"; month cells as numbers.
[[nodiscard]] QString TargetWorkbookName(TargetColumn column, int year);
struct TargetSheetRow {
    QString number, name;
    std::array<QString, 12> months;
};
[[nodiscard]] bool SaveTargetWorkbook(TimeRecordingLayer& session, const QString& path, TargetColumn column,
                                      int year, const std::vector<TargetSheetRow>& rows);
