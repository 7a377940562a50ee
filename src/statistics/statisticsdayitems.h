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
#include <unordered_map>
#include <vector>

#include "core/dayitems.h"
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

// Keys that are equal ignoring letter case hash alike. Keys are short and
// mostly written alike: both work in place, letter by letter, and compare
// ignoring case only where the letters differ.
struct CaselessKeyHash {
    size_t operator()(QStringView key) const {
        size_t h = 0;
        for (QChar c : key) {
            const char16_t u = c.unicode();
            h = h * 31 + (u < 128 ? (u >= u'A' && u <= u'Z' ? u + 32 : u) : c.toCaseFolded().unicode());
        }
        return h;
    }
};
struct CaselessKeyEqual {
    bool operator()(QStringView a, QStringView b) const {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return a.compare(b, Qt::CaseInsensitive) == 0;
        return true;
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
    explicit MonthDayLines(StringList lines);
    // The value of the line named dayKey, or a null view.
    QStringView Find(QStringView dayKey) const;
    // The values of an employee's days of one month, indexed by day 1 … 31
    // (null: no line), for walking a month without a lookup per day.
    using MonthValues = std::array<QStringView, 32>;
    MonthValues DaysOf(QStringView employeeKey, int year, int month) const;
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
    QString search;            // empty: every appointment passes
    bool maskPrivate = false;  // the employee has a password
};
// Whether the description holds the search text, ignoring letter case. A
// private description of an employee with a password is matched as the text
// others see of it, "ausgeblendet", so a search cannot probe what it says.
bool DescriptionPasses(QStringView description, const DayItemFilter& filter);

// Hands each one-time item of dayValue (null: no line for the day) to use, in line order.
template <typename Use>
void ForEachOneTimeItem(QStringView dayValue, const DayItemFilter& filter, Use&& use) {
    // Items: kind letter, from HHMM, to HHMM, description, "#".
    dayValue = EntriesRead(dayValue);
    qsizetype start = 0;
    for (qsizetype end = dayValue.indexOf(u'#'); end >= 0;
         start = end + 1, end = dayValue.indexOf(u'#', start)) {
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
        if (i < recurring.exceptionDays.size() && IsExceptionDay(recurring.exceptionDays[i], day.ymd))
            continue;
        use(StatisticsItem{e.times, u'W', e.kind, e.description});
    }
    ForEachOneTimeItem(dayValue, filter, use);
}

// The same items appended to items.
void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, QStringView dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items);
