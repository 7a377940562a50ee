#pragma once
// The month export as a workbook: sheet "Termine_MM_YYYY", headers in row 4,
// one row per result line from row 7 (B running number, D a date, H and I
// times, every text written as text, never as a formula).
#include <QDateTime>
#include <QString>
#include <QStringList>

// Writes the workbook with libxlsxwriter under path (replacing a file there
// only once the new one is complete); false when it could not be written.
// The Excel wrapper's operations take over this writing when they join.
[[nodiscard]] bool SaveExportWorkbook(const QString& path, int year, int month, const QDateTime& now,
                                      const QStringList& lines);
