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
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/stringlist.h"
#include "recurring/recurrencematch.h"

// One employee's recurring entries and, entry by entry, their exception
// days. The entries point into the employee's line, which it keeps.
struct EmployeeRecurring {
    struct Entry {
        RecurrenceRule rule;
        QChar kind;
        QStringView times;        // from HHMM, to HHMM
        QStringView description;  // at most 60 characters
    };
    QString line;  // the value of the employee's line
    QVector<Entry> entries;
    QVector<QVector<int>> exceptionDays;  // per entry, as YYYYMMDD
};
EmployeeRecurring RecurringOfEmployee(const StringList& recurringList, const QString& key);
// The same for many employees, in the order of keys, with one pass over the
// list instead of a search per employee.
QVector<EmployeeRecurring> RecurringOfEmployees(const StringList& recurringList, const QStringList& keys);

// Keys that are equal ignoring letter case hash alike.
struct CaselessKeyHash {
    size_t operator()(QStringView key) const;
};
struct CaselessKeyEqual {
    bool operator()(QStringView a, QStringView b) const {
        return a.size() == b.size() && (std::memcmp(a.data(), b.data(), a.size() * sizeof(QChar)) == 0 ||
                                        a.compare(b, Qt::CaseInsensitive) == 0);
    }
};

// The date of a day key's first eight characters as YYYYMMDD; -1 when they are not digits.
int DayKeyDate(QStringView name);

// The day lines of one month file, found by day key ignoring case; the first
// line of a key wins, as a lookup by name in the file would find it. The
// lines are kept and looked up in place, without copies.
class MonthDayLines {
public:
    MonthDayLines() = default;
    explicit MonthDayLines(StringList lines) : MonthDayLines(std::move(lines), [](QStringView) {}) {}
    // The same, handing each stored day's value to onDay in line order,
    // while its line is at hand.
    template <typename OnDay>
    MonthDayLines(StringList lines, OnDay&& onDay);
    // The value of the line named dayKey, or a null view.
    QStringView Find(QStringView dayKey) const;
    // The values of an employee's days of one month, indexed by day 1 … 31
    // (null: no line), for walking a month without a lookup per day.
    using MonthValues = std::array<QStringView, 32>;
    MonthValues DaysOf(QStringView employeeKey, int year, int month) const;
    // The same walk as DaysOf giving the positions of the days among the
    // stored ones, counted in line order as onDay saw them (-1: no line).
    using MonthPositions = std::array<int, 32>;
    MonthPositions DayPositionsOf(QStringView employeeKey, int year, int month) const;
    bool IsEmpty() const { return byEmployee_.empty(); }

private:
    struct Day {
        int ymd;
        int next;  // the employee's next day in line order, -1 after the last
        QStringView value;
    };
    struct Chain {
        int first, last;
    };
    StringList lines_;
    // All days in one block, chained per employee key (a view into its line).
    std::vector<Day> days_;
    std::unordered_map<QStringView, Chain, CaselessKeyHash, CaselessKeyEqual> byEmployee_;
};

template <typename OnDay>
MonthDayLines::MonthDayLines(StringList lines, OnDay&& onDay) : lines_(std::move(lines)) {
    days_.reserve(lines_.Count());
    for (const QString& line : lines_.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        const int ymd = eq < 0 ? -1 : DayKeyDate(QStringView(line).left(eq));
        if (ymd < 0) continue;
        const int index = static_cast<int>(days_.size());
        days_.push_back({ymd, -1, QStringView(line).mid(eq + 1)});
        onDay(days_.back().value);
        const auto [chain, added] = byEmployee_.try_emplace(QStringView(line).mid(8, eq - 8), Chain{index, index});
        if (!added) {
            days_[chain->second.last].next = index;
            chain->second.last = index;
        }
    }
}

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

// Hands each one-time item of dayValue (null: no line for the day) to use, in line order.
template <typename Use>
void ForEachOneTimeItem(QStringView dayValue, const DayItemFilter& filter, Use&& use) {
    // Items: kind letter, from HHMM, to HHMM, description, "#".
    qsizetype start = 0;
    for (qsizetype end = dayValue.indexOf(u'#'); end >= 0; start = end + 1, end = dayValue.indexOf(u'#', start)) {
        const QStringView entry = dayValue.mid(start, end - start);
        if (entry.isEmpty()) continue;
        const QStringView description = entry.size() > 9 ? entry.mid(9) : QStringView();
        if (filter.search.isEmpty() || DescriptionPasses(description, filter))
            use(StatisticsItem{entry.mid(1, 8), u'T', entry[0], description});
    }
}

// Hands each item of one employee-day to use: recurring first, in entry
// order, then the one-time items of dayValue (null: no line for the day).
template <typename Use>
void ForEachDayItem(const EmployeeRecurring& recurring, const RecurrenceDay& day, QStringView dayValue,
                    const DayItemFilter& filter, Use&& use) {
    for (qsizetype i = 0; i < recurring.entries.size(); ++i) {
        const EmployeeRecurring::Entry& e = recurring.entries[i];
        if (!RuleFallsOn(e.rule, day) || !DescriptionPasses(e.description, filter)) continue;
        if (i < recurring.exceptionDays.size() && IsExceptionDay(recurring.exceptionDays[i], day.ymd)) continue;
        use(StatisticsItem{e.times, u'W', e.kind, e.description});
    }
    ForEachOneTimeItem(dayValue, filter, use);
}

// The same items appended to items.
void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, QStringView dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items);
