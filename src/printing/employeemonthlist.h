#pragma once
// The month list of one employee: one text line per appointment and per
// calendar week of the shown month, at fixed columns, in MonthListLess's
// order. The month overview, its printout and the booking overlap check read
// the lines by the columns below.
#include <QString>
#include <QStringList>

#include "core/stringlist.h"

struct PrintingLayer;

namespace MonthListColumn {
constexpr int Day = 0;             // two digits, then "." and the month at 3-4
constexpr int Weekday = 7;         // "Mo" .. "So"
constexpr int WeekMark = 8;        // "KW" on a week line
constexpr int WeekNumber = 11;     // two digits on a week line
constexpr int AllDay = 11;         // "ganztags" on an all-day line
constexpr int From = 11;           // "HH:MM"
constexpr int ExtendedMark = 16;   // 'e' on a line of an extended description
constexpr int To = 19;             // "HH:MM"
constexpr int RecurringMark = 24;  // 'W' on a recurring line, else '-'
constexpr int Kind = 25;           // the kind letter
constexpr int Text = 27;           // the description
}  // namespace MonthListColumn

// Highest number an extended-description line carries for its first line.
constexpr int kExtendedLineNumberCap = 70;

// Whether line is one of an extended description ("e" at ExtendedMark).
[[nodiscard]] bool IsExtendedMonthLine(const QString& line);
// An extended-description line's number (17 on, two digits or more) and the
// column its text begins at: a number of three digits moves the rest of its
// line one column on. Other lines: 0 and Text.
[[nodiscard]] int ExtendedLineNumber(const QString& line);
[[nodiscard]] int TextColumnOf(const QString& line);
// A line's text, read from the column its kind puts it at.
[[nodiscard]] QString MonthListText(const QString& line);

// The month list's one order: as text without regard to case, except that the
// lines of one extended description follow their numbers as numbers, so that
// a line numbered 100 or more stays after those before it.
[[nodiscard]] bool MonthListLess(const QString& a, const QString& b);

// A month list line read by its columns.
struct MonthListLine {
    enum class Kind { Week, AllDay, OneTime, Recurring, Extended } kind = Kind::OneTime;
    int day = 0;
    int from = 0, to = 0;  // HHMM; all-day lines 0115 to 0130
    QChar kindLetter;
};
[[nodiscard]] MonthListLine ParseMonthListLine(const QString& line);

// The lines of employee for year/month from the month's day entries and the
// employee's recurring appointments (through the shared recurrence matcher);
// week lines only when there is at least one appointment. The recurring
// lines are found as match says.
[[nodiscard]] QStringList BuildEmployeeMonthList(PrintingLayer& session, const QString& employee, int year,
                                                 int month, const StringList& monthEntries,
                                                 NameMatch match = NameMatch::IgnoringCase);
