#pragma once
// The month's hours per appointment kind and employee (kinds 1, 2, 3, 7, 8,
// 9 and 4) and the sum of the kinds that count as external working time.
#include <QString>
#include <QStringList>
#include <array>

#include "timerec/monthevaluation.h"

struct TimeRecordingLayer;

// Positions 1..7 of the table are these kinds.
inline constexpr std::array<int, 7> kExternalTablePositions = {1, 2, 3, 7, 8, 9, 4};

// " %.3i:%.2i" with the leading hour zeros blanked (510 → "   8:30").
[[nodiscard]] QString ExternalClockText(int minutes);
// Whole hours plus minutes / 60, rounded to two decimals (20 → 0.33).
[[nodiscard]] double ExternalDecimalHours(int minutes);

// The heading of position p (1..8): its number, with " *" when it counts.
[[nodiscard]] QString ExternalPositionNumber(int position, const QString& flags);

struct ExternalTimesInput {
    QStringList names;        // per employee, in the list order
    QStringList minuteLines;  // the evaluation's lines: minutes of kinds 1, 2, 3, 4, 7, 8, 9
    QString flags;            // 12 × "0"/"1"
};
// The table lines; decimal mode ends with the sum line and a separator.
[[nodiscard]] QStringList BuildExternalTimesTable(const ExternalTimesInput& input, EvaluationUnit unit);

[[nodiscard]] QString ExternalWorkbookName(int year, int month);  // "ExtZeiten_%.4i_%.2i.xlsx"
[[nodiscard]] bool SaveExternalTimesWorkbook(TimeRecordingLayer& session, const QString& path, int year,
                                             int month, const QStringList& table, const QString& flags,
                                             const QStringList& kindNames);
