#pragma once
// The layout that the month's hour tables share in a workbook: a grey head in
// rows 4 to 6 over columns C to L, one row per employee from row 7 with its
// number in B and name in C, the vertical sums two rows below and a
// horizontal check below them, a bold title in C2 and "[h]" on the right.
#include <QString>
#include <QStringList>
#include <vector>

struct TimeRecordingLayer;

struct HoursSheetRow {
    QString name;
    QStringList cells;  // columns D to L: numbers as "0.00" text or formulas ("=…", "%1" = the row)
};
struct HoursSheet {
    QString sheetName;
    QString title;
    QStringList head4, head5, head6;  // columns C to L; empty texts are left out
    std::vector<HoursSheetRow> rows;
    QStringList checkFormulas;  // columns D to L of the check row ("%1" = the sums row); empty = none
    QChar hoursColumn = u'K';   // where "[h]" stands in row 2
};
// Builds the workbook and saves it at path; false when it could not be written.
[[nodiscard]] bool SaveHoursWorkbook(TimeRecordingLayer& session, const QString& path,
                                     const HoursSheet& sheet);
