#pragma once
// The appointments of one employee-day that may count for the statistics:
// the recurring ones that fall on the day, then the one-time ones stored for
// it, each only when its description holds the search text. Nothing here
// reads the shown month: the day's own calendar decides, so a day of a
// neighbouring month or of another year is judged like any other.
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>
#include <array>

#include "core/stringlist.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringslots.h"

// One employee's recurring entries and, entry by entry, their exception days.
struct EmployeeRecurring {
    QVector<RecurringSlot> entries;
    QVector<QString> times;                // per entry: from HHMM and to HHMM
    QVector<QVector<int>> exceptionDays;   // per entry, as YYYYMMDD
};
EmployeeRecurring RecurringOfEmployee(const StringList& recurringList, const QString& key);

// The day lines of one month file, found by day key ignoring case; the first
// line of a key wins, as a lookup by name in the file would find it.
class MonthDayLines {
public:
    MonthDayLines() = default;
    explicit MonthDayLines(const StringList& lines);
    // The value of the line named dayKey (already in lower case), or nullptr.
    const QString* Find(const QString& lowerDayKey) const;
    // The values of an employee's days of one month, indexed by day 1 … 31
    // (nullptr: no line), for walking a month without a lookup per day.
    using MonthValues = std::array<const QString*, 32>;
    MonthValues DaysOf(const QString& lowerEmployeeKey, int year, int month) const;
    bool IsEmpty() const { return values_.isEmpty(); }

private:
    QVector<QString> values_;
    // Per employee key in lower case: (YYYYMMDD, index into values_) in line order.
    QHash<QString, QVector<QPair<int, int>>> byEmployee_;
};

// The day key of an employee-day as the month files name it, in lower case
// for MonthDayLines::Find.
QString LowerDayKey(int year, int month, int day, const QString& employeeKey);

// One gathered appointment. The views point into the recurring entries and
// the day line it came from, which must outlive it.
struct StatisticsItem {
    QStringView times;  // from HHMM, to HHMM
    QChar source;       // 'W' recurring, 'T' one-time
    QChar kind;
    QStringView description;  // as stored, a leading "~" included
    // The item as one line: times, source, kind letter, description.
    QString Line() const;
};

struct DayItemFilter {
    QString search;             // empty: every appointment passes
    bool maskPrivate = false;   // the employee has a password
};
// Whether the description holds the search text, ignoring letter case. A
// private description of an employee with a password is matched as the text
// others see of it, "ausgeblendet", so a search cannot probe what it says.
bool DescriptionPasses(QStringView description, const DayItemFilter& filter);

// Appends the items of one employee-day: recurring first, in entry order,
// then the one-time items of dayValue (nullptr: no line for the day).
void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, const QString* dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items);
