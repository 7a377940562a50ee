#include "statistics/appointmentstatistics.h"
#include "core/employeelists.h"

#include <QVarLengthArray>
#include <cmath>
#include <map>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "staff/passwords.h"
#include "session/session.h"

namespace {

const QString kKindBoxLetters = QStringLiteral("PAROFTEISGUKLMNXYZVW");
constexpr int kWeekTableWidth = 127;
constexpr int kYearTableWidth = 131;

// Minutes from the first to the second "HHMM" of times; a character that is
// not a digit counts 0, as does a missing one.
inline int MinutesBetween(QStringView times) {
    char16_t t[8] = {u'0', u'0', u'0', u'0', u'0', u'0', u'0', u'0'};
    const qsizetype n = times.size() < 8 ? times.size() : 8;
    for (qsizetype i = 0; i < n; ++i) t[i] = times[i].unicode();
    const auto digit = [](char16_t c) -> int { return c >= u'0' && c <= u'9' ? c - u'0' : 0; };
    return ((digit(t[4]) * 10 + digit(t[5])) * 60 + digit(t[6]) * 10 + digit(t[7])) -
           ((digit(t[0]) * 10 + digit(t[1])) * 60 + digit(t[2]) * 10 + digit(t[3]));
}

QString Separator(int width) { return u' ' + QString(width, u'-'); }

QString NumberedText(int n) { return QString::number(n); }

// The name field of a table line: position 0 a blank, 1 … 20 the name.
QString NameField(const QString& name) { return u' ' + name.left(20).leftJustified(20); }

// A list cell: the value with two decimals when it is above zero, else "---".
QString PositiveOrDashes(const char* format, double value) {
    return value > 0 ? QString::asprintf(format, value) : QStringLiteral("---");
}

// Adds a separator before the 7th, 13th, … employee line.
void AddEmployeeLine(StatisticsTable& t, int index, int width, const QString& line) {
    if (index > 0 && index % 6 == 0) t.text << Separator(width);
    t.text << line;
}

// Hundredths of an hour as hours, for the spans of one day: a division
// costs more than the rest of valuing an item.
constexpr int kTabledHundredths = 2400;
constexpr std::array<double, kTabledHundredths + 1> kHoursOfHundredths = [] {
    std::array<double, kTabledHundredths + 1> t{};
    for (int h = 0; h <= kTabledHundredths; ++h) t[h] = h / 100.0;
    return t;
}();
inline double HoursOfHundredths(int h) {
    if (h >= 0 && h <= kTabledHundredths) return kHoursOfHundredths[h];
    if (h < 0 && h >= -kTabledHundredths) return -kHoursOfHundredths[-h];
    return h / 100.0;
}

// What an item counts under a choice, with the kind boxes read once for a
// whole table rather than once per item.
class ItemValuer {
public:
    explicit ItemValuer(const StatisticsChoice& choice)
        : count_(choice.measure == StatisticsMeasure::Count), fullDayHours_(choice.fullDayHours) {
        tickedPosition_.fill(-1);
        for (int p = 0; p < kKindBoxLetters.size() && p < choice.kindFlags.size(); ++p)
            if (choice.kindFlags[p] == u'1') tickedPosition_[kKindBoxLetters[p].unicode()] = static_cast<qint8>(p);
    }
    double operator()(QChar kind, QStringView times) const {
        const char16_t c = kind.unicode();
        const int p = c < 128 ? tickedPosition_[c] : -1;
        if (p < 0) return 0;
        if (count_) return 1;
        if (p >= 9 && p <= 11 && times == u"01150130") return fullDayHours_;
        // Each item's hours are rounded to two decimals before they are
        // added. Minutes * 100 / 60 is never halfway between two hundredths,
        // so the nearest hundredth is found in whole numbers.
        const int fifths = MinutesBetween(times) * 5;
        const int hundredths = fifths >= 0 ? (fifths + 1) / 3 : -((1 - fifths) / 3);
        return HoursOfHundredths(hundredths);
    }

private:
    std::array<qint8, 128> tickedPosition_;  // by kind letter: its box position when ticked, else -1
    bool count_;
    double fullDayHours_;
};

// The days of one month each rule falls on, as bit d for day d, worked out
// once per distinct rule: employees mostly share their rules.
class MonthRuleDays {
public:
    MonthRuleDays(int year, int month) : yearMonth_(year * 100 + month) {
        const int dayCount = DaysInMonth(year, month);
        for (int d = 1; d <= dayCount; ++d) days_.append(DescribeRecurrenceDay(QDate(year, month, d)));
    }
    int YearMonth() const { return yearMonth_; }
    int DayCount() const { return static_cast<int>(days_.size()); }
    quint32 DaysOf(const RecurrenceRule& rule) {
        const auto [known, added] =
            known_.try_emplace({rule.startYmd, rule.endYmd, static_cast<int>(rule.weekdayMask),
                                static_cast<int>(rule.requiredBits), rule.monthDay},
                               0u);
        if (added)
            for (qsizetype d = 1; d <= days_.size(); ++d)
                if (RuleFallsOn(rule, days_[d - 1])) known->second |= 1u << d;
        return known->second;
    }

private:
    int yearMonth_;
    QVector<RecurrenceDay> days_;
    std::map<std::array<int, 5>, quint32> known_;
};

// The one-time items of every day of a month file, valued in line order
// while each line is at hand, so that the walk by employee reads these
// compact results instead of lines spread over the memory.
class MonthOneTimeItems {
public:
    MonthOneTimeItems(const QString& search, const ItemValuer& value)
        : plain_{search, false}, masked_{search, true}, value_(value) {
        firstItem_.push_back(0);
    }
    // Adds the items of the next stored day, in line order.
    void AddDayLine(QStringView dayValue) {
        const bool everyPasses = plain_.search.isEmpty();
        ForEachOneTimeItem(dayValue, DayItemFilter{}, [&](const StatisticsItem& item) {
            // An item that counts nothing leaves every sum as it is.
            const double v = value_(item.kind, item.times);
            if (v != 0)
                items_.push_back(Item{v, {everyPasses || DescriptionPasses(item.description, plain_),
                                          everyPasses || DescriptionPasses(item.description, masked_)}});
        });
        firstItem_.push_back(items_.size());
    }
    // Adds the values of the items of the day at position (-1: none) that
    // pass for an employee with or without a password, in their order.
    void AddDay(double& total, int position, bool maskPrivate) const {
        if (position < 0) return;
        for (size_t i = firstItem_[position]; i < firstItem_[position + 1]; ++i)
            if (items_[i].passes[maskPrivate]) total += items_[i].value;
    }

private:
    struct Item {
        double value;
        bool passes[2];  // without, with a password
    };
    DayItemFilter plain_, masked_;
    const ItemValuer& value_;
    std::vector<size_t> firstItem_;  // per stored day, and the end
    std::vector<Item> items_;
};

// An employee's recurring entries that can add to a table, each valued once.
class CountedRecurring {
public:
    CountedRecurring(const EmployeeRecurring& recurring, const DayItemFilter& filter, const ItemValuer& value) {
        for (qsizetype i = 0; i < recurring.entries.size(); ++i) {
            const EmployeeRecurring::Entry& e = recurring.entries[i];
            if (!DescriptionPasses(e.description, filter)) continue;
            // An entry that counts nothing leaves every sum as it is.
            const double v = value(e.kind, e.times);
            if (v == 0) continue;
            entries_.append({e.rule, i < recurring.exceptionDays.size() ? &recurring.exceptionDays[i] : nullptr, v});
        }
    }
    // Adds what the employee's items of one day count to total, in the
    // order the day's items are gathered.
    void AddDay(double& total, const RecurrenceDay& day, QStringView dayValue, const DayItemFilter& filter,
                const ItemValuer& value) const {
        for (const Entry& e : entries_)
            if (RuleFallsOn(e.rule, day) && !(e.exceptions && IsExceptionDay(*e.exceptions, day.ymd))) total += e.value;
        ForEachOneTimeItem(dayValue, filter, [&](const StatisticsItem& item) { total += value(item.kind, item.times); });
    }
    // The same for every day of a month, day by day.
    void AddMonth(double& total, MonthRuleDays& rules, const MonthOneTimeItems& oneTime,
                  const MonthDayLines::MonthPositions& positions, bool maskPrivate) const {
        QVarLengthArray<quint32, 16> falls(entries_.size());
        for (qsizetype k = 0; k < entries_.size(); ++k) {
            falls[k] = rules.DaysOf(entries_[k].rule);
            if (entries_[k].exceptions)
                for (int ex : *entries_[k].exceptions)
                    if (ex / 100 == rules.YearMonth() && ex % 100 >= 1 && ex % 100 <= 31) falls[k] &= ~(1u << (ex % 100));
        }
        for (int d = 1; d <= rules.DayCount(); ++d) {
            for (qsizetype k = 0; k < entries_.size(); ++k)
                if ((falls[k] >> d) & 1u) total += entries_[k].value;
            oneTime.AddDay(total, positions[d], maskPrivate);
        }
    }

private:
    struct Entry {
        RecurrenceRule rule;
        const QVector<int>* exceptions;
        double value;
    };
    QVector<Entry> entries_;
};

}  // namespace

int KindBoxPosition(QChar kind) {
    // Indexed by the letter: the box position plus one, 0 for none.
    static const std::array<qint8, 128> kPositions = [] {
        std::array<qint8, 128> t{};
        for (int p = 0; p < kKindBoxLetters.size(); ++p) t[kKindBoxLetters[p].unicode()] = static_cast<qint8>(p + 1);
        return t;
    }();
    const char16_t c = kind.unicode();
    return c < 128 ? kPositions[c] - 1 : -1;
}

double ItemValue(const StatisticsItem& item, const StatisticsChoice& choice) {
    return ItemValuer(choice)(item.kind, item.times);
}

QString ToggledKind(const QString& flags, int position) {
    QString f = flags.leftJustified(20, u'0');
    if (position >= 0 && position < kShownKindBoxes) f[position] = f[position] == u'1' ? u'0' : u'1';
    return f;
}

QString ToggledAllKinds(const QString& flags) {
    QString f = flags.leftJustified(20, u'0');
    const bool allTicked = f.left(kShownKindBoxes) == QString(kShownKindBoxes, u'1');
    for (int p = 0; p < kShownKindBoxes; ++p) f[p] = allTicked ? u'0' : u'1';
    return f;
}

QString ChosenKindsLine(const QString& flags, const QStringList& kindNames) {
    QString line = QStringLiteral("  ");
    bool first = true;
    for (int p = 0; p < 20 && p < flags.size(); ++p) {
        if (flags[p] != u'1') continue;
        const QString name = kindNames.value(KindBoxOrder[p]);
        line += first ? name + u' ' : QStringLiteral(" + ") + name + u' ';
        first = false;
    }
    return line;
}

QStringList EmployeesOfDepartment(const QString& item, const StringList& allEmployees,
                                  const StringList& employeeDepartments) {
    if (item == kAllEmployeesItem) return allEmployees.Lines();
    QStringList keys;
    for (int i = 0; i < employeeDepartments.Count(); ++i)
        if (employeeDepartments.ValueFromIndex(i) == item) keys << employeeDepartments.Name(i);
    return keys;
}

QString DisplayedEmployeeName(const QString& key, const StringList& longNames) {
    const int i = longNames.IndexOfName(key);
    const QString longName = i < 0 ? QString() : longNames.ValueFromIndex(i).left(20);
    return longName.isEmpty() ? key : longName;
}

void ChooseEmployees(StatisticsChoice& choice, const QStringList& keys) {
    choice.employees = keys;
    choice.names.clear();
    choice.privateMasked.clear();
    for (const QString& key : keys) {
        choice.names << DisplayedEmployeeName(key, EmployeeLists().longNames);
        choice.privateMasked << (EmployeeHasNoPassword(ActiveSession(), key) == 0);
    }
}

bool IsStatisticsSeparatorLine(const QString& line) {
    if (line.size() < 2 || line[0] != u' ') return false;
    for (qsizetype i = 1; i < line.size(); ++i)
        if (line[i] != u'-') return false;
    return true;
}

// ---- Days of a week -----------------------------------------------------------------

int StatisticsMonthWeeks::RowOfDay(int day) const {
    for (int r = 0; r < 6; ++r)
        if (grid.Rows[r][1] <= day && day <= grid.Rows[r][3]) return r;
    return -1;
}

StatisticsMonthWeeks LayOutStatisticsWeeks(int year, int month) {
    StatisticsMonthWeeks w;
    w.year = year;
    w.month = month;
    w.grid = LayOutMonth(year, month, 1, ShortFebruaryRow::MarkUnused);
    if (w.grid.Rows[4][0] != kUnusedRow) w.lastWeekIndex = 4;
    if (w.grid.Rows[5][0] != kUnusedRow) w.lastWeekIndex = 5;
    return w;
}

StatisticsWeek FillWeekDays(const StatisticsMonthWeeks& weeks, int row) {
    StatisticsWeek week;
    row = std::clamp(row, 0, weeks.lastWeekIndex);
    const auto& r = weeks.grid.Rows[row];
    week.number = weeks.grid.WeekNumbers[row].toInt();
    // The row's Monday lies (first column − 1) days before its first day, in
    // the month before when the row starts the month on another weekday.
    const QDate monday = QDate(weeks.year, weeks.month, r[1]).addDays(1 - r[0]);
    for (int k = 0; k < 7; ++k) week.days[k] = monday.addDays(k);
    return week;
}

QString StatisticsWeek::RangeText() const {
    return QString::asprintf("%2.2i.%2.2i. - %2.2i.%2.2i.", days[0].day(), days[0].month(), days[6].day(),
                             days[6].month());
}

std::array<QString, 7> StatisticsWeek::DayCaptions() const {
    std::array<QString, 7> captions;
    for (int k = 0; k < 7; ++k) captions[k] = QString::asprintf("%2.2i.%2.2i.", days[k].day(), days[k].month());
    return captions;
}

QString WeekInfoLine(const StatisticsWeek& week, const QDate& today, int employees, const QString& search) {
    QString line = QString::asprintf("  KW %2.2i  %2.2i.%2.2i.-%2.2i.%2.2i.%4.4i       Stand: %2.2i.%2.2i.%4.4i      %i Mitarbeiter",
                                     week.number, week.days[0].day(), week.days[0].month(), week.days[6].day(),
                                     week.days[6].month(), week.days[6].year(), today.day(), today.month(),
                                     today.year(), employees);
    if (!search.isEmpty()) line += QStringLiteral("     Suchbegriff: ") + search;
    return line;
}

const MonthDayLines* WeekDaySources::For(const QDate& day) const {
    for (const Month& m : months)
        if (m.year == day.year() && m.month == day.month()) return m.lines;
    return nullptr;
}

QString WeekTableLine(const QString& name, const std::array<double, 7>& days, double week) {
    QString values;
    for (double v : days) values += QStringLiteral("    ") + QString::asprintf("%8.2f", v);
    values += QStringLiteral("   =    ") + QString::asprintf("%10.2f", week) + QStringLiteral("  ");
    // A zero shows as "---" at the right end of its field; only the numbers
    // are touched, never the name.
    values.replace(QStringLiteral(" 0.00"), QStringLiteral("  ---"));
    return NameField(name) + QStringLiteral(" |") + values;
}

StatisticsTable ComputeWeekStatistics(const StatisticsChoice& choice, const StatisticsWeek& week,
                                      const WeekDaySources& sources, const StringList& recurringList) {
    StatisticsTable t;
    std::array<RecurrenceDay, 7> days;
    std::array<const MonthDayLines*, 7> lines{};
    std::array<QString, 7> dates;
    for (int k = 0; k < 7; ++k) {
        days[k] = DescribeRecurrenceDay(week.days[k]);
        lines[k] = sources.For(week.days[k]);
        dates[k] = QString::asprintf("%4i%2.2i%2.2i", week.days[k].year(), week.days[k].month(), week.days[k].day());
    }
    std::array<double, 7> sums{};
    double total = 0;
    const ItemValuer value(choice);
    const QVector<EmployeeRecurring> recurring = RecurringOfEmployees(recurringList, choice.employees);
    for (int i = 0; i < choice.employees.size(); ++i) {
        const QString& key = choice.employees[i];
        const DayItemFilter filter{choice.search, choice.privateMasked.value(i, true)};
        const CountedRecurring counted(recurring[i], filter, value);
        std::array<double, 7> v{};
        for (int k = 0; k < 7; ++k)
            counted.AddDay(v[k], days[k], lines[k] ? lines[k]->Find(dates[k] + key) : QStringView(), filter, value);
        double w = 0;
        for (double d : v) w += d;
        const QString name = choice.names.value(i, key);
        AddEmployeeLine(t, i, kWeekTableWidth, WeekTableLine(name, v, w));
        QStringList row{NumberedText(i + 1), name};
        for (double d : v) row << PositiveOrDashes("%8.2f", d);
        row << QStringLiteral("=") << PositiveOrDashes("%8.2f", w);
        t.rows << row;
        for (int k = 0; k < 7; ++k) sums[k] += v[k];
        total += w;
    }
    t.text << Separator(kWeekTableWidth) << WeekTableLine(QStringLiteral("Summen"), sums, total);
    QStringList sumRow{QString(), QStringLiteral("Summen")};
    for (double d : sums) sumRow << PositiveOrDashes("%8.2f", d);
    sumRow << QStringLiteral("=") << PositiveOrDashes("%8.2f", total);
    t.rows << QStringList(11, QString()) << sumRow;
    return t;
}

// ---- Months of a year ---------------------------------------------------------------

QString YearInfoLine(int year, const QDate& today, int employees, const QString& search) {
    QString line = QString::asprintf("  Jahr %4i   Stand: %2.2i.%2.2i.%4.4i      %i Mitarbeiter", year, today.day(),
                                     today.month(), today.year(), employees);
    if (!search.isEmpty()) line += QStringLiteral("     Suchbegriff: ") + search;
    return line;
}

namespace {
// The cells of the year's list: a month value with two decimals, its zero as
// "---" at the right end; the year value the same, wider.
QString YearMonthCell(double v) { return v == 0 ? QStringLiteral("      ---") : QString::asprintf("%7.2f", v); }
QString YearTotalCell(double v) { return v == 0 ? QStringLiteral("---") : QString::asprintf("%9.2f", v); }

// A line of the year's text table from the list row's cells, which hold the
// same numbers: each is formatted once for both.
QString YearTableLineOfCells(const QString& name, const std::array<double, 12>& months, const QStringList& monthCells,
                             double year, const QString& yearCell) {
    QString line = NameField(name) + QStringLiteral(" | ") + QString(96, u' ') + QStringLiteral(" =") + QString(9, u' ');
    for (int k = 0; k < 12; ++k) {
        if (months[k] > 0)
            line.replace(24 + 8 * k, 7, monthCells[k].left(7));
        else
            line.replace(28 + 8 * k, 3, QStringLiteral("---"));
    }
    if (year > 0)
        line.replace(122, 9, yearCell);
    else
        line.replace(128, 3, QStringLiteral("---"));
    return line;
}

QStringList YearMonthCells(const std::array<double, 12>& months) {
    QStringList cells;
    cells.reserve(12);
    for (double v : months) cells << YearMonthCell(v);
    return cells;
}
}  // namespace

QString YearTableLine(const QString& name, const std::array<double, 12>& months, double year) {
    return YearTableLineOfCells(name, months, YearMonthCells(months), year, YearTotalCell(year));
}

StatisticsTable ComputeYearStatistics(const StatisticsChoice& choice, int year, const StringList& recurringList) {
    const qsizetype n = choice.employees.size();
    const ItemValuer value(choice);
    const QVector<EmployeeRecurring> recurring = RecurringOfEmployees(recurringList, choice.employees);
    QVector<DayItemFilter> filters;
    QVector<CountedRecurring> counted;
    filters.reserve(n);
    counted.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        filters.append({choice.search, choice.privateMasked.value(i, true)});
        counted.append(CountedRecurring(recurring[i], filters[i], value));
    }
    QVector<std::array<double, 12>> values(n, std::array<double, 12>{});
    std::array<double, 12> sums{};
    for (int m = 1; m <= 12; ++m) {
        // One month's lines at a time; a file that cannot be read was
        // reported by the file store and counts as empty.
        MonthDayLines lines;
        MonthOneTimeItems oneTime(choice.search, value);
        {
            StringList fileLines;
            if (LoadDataFile(MonthFilePath(year, m), fileLines))
                lines = MonthDayLines(std::move(fileLines), [&](QStringView day) { oneTime.AddDayLine(day); });
        }
        MonthRuleDays rules(year, m);
        for (qsizetype i = 0; i < n; ++i) {
            double total = 0;
            counted[i].AddMonth(total, rules, oneTime, lines.DayPositionsOf(choice.employees[i], year, m),
                                filters[i].maskPrivate);
            values[i][m - 1] = total;
            sums[m - 1] += total;
        }
    }
    // Year totals are added from the numbers, not from the table's narrow
    // month fields, which drop decimals from 10000 on.
    StatisticsTable t;
    auto addLine = [&](const QString& name, const std::array<double, 12>& months, double yearTotal) {
        const QStringList monthCells = YearMonthCells(months);
        const QString yearCell = YearTotalCell(yearTotal);
        QStringList row;
        row.reserve(16);
        row << QString() << name << monthCells << QStringLiteral("=") << yearCell;
        return std::pair{YearTableLineOfCells(name, months, monthCells, yearTotal, yearCell), row};
    };
    for (qsizetype i = 0; i < n; ++i) {
        double yearTotal = 0;
        for (double v : values[i]) yearTotal += v;
        auto [line, row] = addLine(choice.names.value(i, choice.employees[i]), values[i], yearTotal);
        row[0] = NumberedText(static_cast<int>(i) + 1);
        AddEmployeeLine(t, static_cast<int>(i), kYearTableWidth, line);
        t.rows << row;
    }
    double sumTotal = 0;
    for (double v : sums) sumTotal += v;
    auto [sumLine, sumRow] = addLine(QStringLiteral("Summen"), sums, sumTotal);
    t.text << Separator(kYearTableWidth) << sumLine;
    t.rows << QStringList(16, QString()) << sumRow;
    return t;
}
