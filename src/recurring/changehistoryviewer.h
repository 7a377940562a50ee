#pragma once
// The change history of one month as the overview shows it: the records
// newest first, filtered by a search text, as fourteen list columns with
// their symbols, as a text version with its legend, and the day a record
// concerns. Private descriptions are shown, searched and written masked, as
// the views show them for the record's employee.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "core/refusal.h"

struct RecurringLayer;

// Symbols of the list: what happened to the appointment, and a changed property.
enum class ChangeSymbol { None = -1, Deleted = 0, New = 1, Changed = 2, Property = 3 };

constexpr int kChangeColumns = 14;
struct ChangeHistoryRow {
    ChangeSymbol symbol = ChangeSymbol::None;   // of the row (column 0)
    std::array<QString, kChangeColumns> cells;  // column 0 is the change time
    std::array<ChangeSymbol, kChangeColumns> cellSymbols{};
    QString textLine;  // the row in the text version
};

// Whether the private descriptions of an employee show (the views' rule).
using ShowsPrivate = std::function<bool(const QString& employeeKey)>;

// The records of gvYYYYMM.vld newest first; empty without the file, and
// with the refusal when it cannot be read.
[[nodiscard]] Outcome<QStringList> ChangeRecordsOfMonth(RecurringLayer& session, int year, int month);
// The records as shown: private descriptions of field 10 masked.
QStringList ShownChangeRecords(const QStringList& records, const ShowsPrivate& showsPrivate);
// The shown records that contain the search text (at most 14 characters,
// ignoring case, over the first 160 characters); all for an empty text.
QStringList FilterChangeRecords(const QStringList& shownRecords, const QString& searchText);
ChangeHistoryRow ChangeRowOf(const QString& record);
// The month caption "MM / YYYY".
QString ChangeMonthCaption(int year, int month);
// One month on (step +1) or back (-1), within January 1980 to December 2030.
QDate StepChangeMonth(const QDate& firstOfMonth, int step);
// The text version: heading, the rows' lines and the legend.
QStringList ChangeHistoryText(const QString& monthCaption, const QString& searchText,
                              const QStringList& filteredRecords);
// The file name the save proposes at the given time.
QString ChangeHistoryFileName(const QDateTime& now);
// Writes the text version with its date line under path; false when it could not be written.
[[nodiscard]] bool SaveChangeHistoryText(const QString& path, QStringList text, const QDateTime& now);

// The day a record concerns: its day key (YYYYMMDD and employee) and date;
// none for a recurring record or a broken date.
struct ChangedDay {
    QString entryKey;
    QDate date;
};
std::optional<ChangedDay> DayOfChangeRecord(const QString& employee, const QString& date);
