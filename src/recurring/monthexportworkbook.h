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

typedef struct lxw_workbook lxw_workbook;
// A workbook is written beside path (path + ".part") and put in its place only
// once complete: StartWorkbook opens it, FinishWorkbook closes and moves it
// (false, and a file at path untouched, when either fails).
lxw_workbook* StartWorkbook(const QString& path);
[[nodiscard]] bool FinishWorkbook(lxw_workbook* wb, const QString& path);
