#include "statistics/appointmentstatistics.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/textcut.h"
#include "staff/passwords.h"
#include "statistics/statisticssession.h"

namespace {

const QString kKindBoxLetters = QStringLiteral("PAROFTEISGUKLMNXYZVW");
constexpr int kWeekTableWidth = 127;
constexpr int kYearTableWidth = 131;

// What the "HHMM" "HHMM" of an item's times say: the minutes from the first
// to the second (a character that is not a digit counts 0, as does a missing
// one), and whether they are the all-day marker 01:15–01:30. The digits are
// read without a branch apiece: items are many.
struct ItemTimes {
    int minutes;
    bool allDay;
};
inline ItemTimes ReadItemTimes(QStringView times) {
    const char16_t* units = times.utf16();
    const qsizetype size = times.size();
    unsigned d[8];
    bool allDigits = size == 8;
    quint32 packed = 0;
    for (int i = 0; i < 8; ++i) {
        const unsigned digit = i < size ? unsigned(units[i]) - u'0' : 0u;
        allDigits &= digit < 10;
        d[i] = digit < 10 ? digit : 0u;
        packed = packed << 4 | d[i];
    }
    return {int((d[4] * 10 + d[5]) * 60 + d[6] * 10 + d[7]) - int((d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3]),
            allDigits && packed == 0x01150130u};
}

QString Separator(int width) {
    return u' ' + QString(width, u'-');
}

QString NumberedText(int n) {
    return QString::number(n);
}

// The name field of a table line: position 0 a blank, 1 … 20 the name.
QString NameField(const QString& name) {
    return u' ' + FitWithinUnits(name, 20);
}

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
            if (choice.kindFlags[p] == u'1')
                tickedPosition_[kKindBoxLetters[p].unicode()] = static_cast<qint8>(p);
    }
    double operator()(QChar kind, QStringView times) const {
        const char16_t c = kind.unicode();
        const int p = c < 128 ? tickedPosition_[c] : -1;
        if (p < 0) return 0;
        if (count_) return 1;
        const ItemTimes t = ReadItemTimes(times);
        // Each item's hours are rounded to two decimals before they are
        // added. Minutes * 100 / 60 is never halfway between two hundredths,
        // so the nearest hundredth is found in whole numbers.
        const int fifths = t.minutes * 5;
        const int hundredths = fifths >= 0 ? (fifths + 1) / 3 : -((1 - fifths) / 3);
        return (p >= 9) & (p <= 11) & t.allDay ? fullDayHours_ : HoursOfHundredths(hundredths);
    }

  private:
    std::array<qint8, 128> tickedPosition_;  // by kind letter: its box position when ticked, else -1
    bool count_;
    double fullDayHours_;
};

// The distinct recurring rules of a table, numbered: employees mostly share
// their rules, so the days a rule falls on are worked out once per month and
// distinct rule.
class DistinctRules {
  public:
    int IdOf(const RecurrenceRule& rule) {
        const auto [known, added] =
            ids_.try_emplace({rule.startYmd, rule.endYmd, static_cast<int>(rule.weekdayMask),
                              static_cast<int>(rule.requiredBits), rule.monthDay},
                             static_cast<int>(rules_.size()));
        if (added) rules_.push_back(rule);
        return known->second;
    }
    const std::vector<RecurrenceRule>& Rules() const { return rules_; }

  private:
    std::map<std::array<int, 5>, int> ids_;
    std::vector<RecurrenceRule> rules_;
};

// The days of one month each distinct rule falls on, as bit d for day d.
class MonthRuleDays {
  public:
    MonthRuleDays(int year, int month, const DistinctRules& rules)
        : yearMonth_(year * 100 + month), dayCount_(DaysInMonth(year, month)) {
        QVarLengthArray<RecurrenceDay, 31> days;
        for (int d = 1; d <= dayCount_; ++d) days.append(DescribeRecurrenceDay(QDate(year, month, d)));
        masks_.reserve(rules.Rules().size());
        for (const RecurrenceRule& rule : rules.Rules()) {
            quint32 mask = 0;
            for (int d = 1; d <= dayCount_; ++d)
                if (RuleFallsOn(rule, days[d - 1])) mask |= 1u << d;
            masks_.push_back(mask);
        }
    }
    int YearMonth() const { return yearMonth_; }
    int DayCount() const { return dayCount_; }
    quint32 DaysOf(int ruleId) const { return masks_[ruleId]; }

  private:
    int yearMonth_;
    int dayCount_;
    std::vector<quint32> masks_;  // by rule id
};

// The chosen employees' keys, found by their letters ignoring case: one slot
// per distinct key, in a flat table built once per table, so that a month
// file's lines are matched without a lookup structure of their own.
class EmployeeSlots {
  public:
    explicit EmployeeSlots(const QStringList& keys) {
        int bits = 4;
        while ((qsizetype(1) << bits) < keys.size() * 2) ++bits;
        shift_ = 64 - bits;
        table_.assign(size_t(1) << bits, Cell{0, -1});
        slotOfEmployee_.reserve(keys.size());
        for (const QString& key : keys) {
            int slot = Find(key);
            if (slot < 0) {
                slot = static_cast<int>(keys_.size());
                keys_.push_back(key);
                const quint64 mixed = Mixed(key);
                size_t i = size_t(mixed >> shift_);
                while (table_[i].slot >= 0) i = (i + 1) & (table_.size() - 1);
                table_[i] = Cell{quint32(mixed), slot};
            }
            slotOfEmployee_.push_back(slot);
        }
    }
    int Count() const { return static_cast<int>(keys_.size()); }
    int SlotOfEmployee(qsizetype employee) const { return slotOfEmployee_[employee]; }
    // The slot of a key, -1 when no chosen employee has it.
    int Find(QStringView key) const {
        const quint64 mixed = Mixed(key);
        // The low half of the mixed hash tells most other keys apart before
        // their letters are read.
        for (size_t i = size_t(mixed >> shift_); table_[i].slot >= 0; i = (i + 1) & (table_.size() - 1))
            if (table_[i].check == quint32(mixed) && CaselessKeyEqual()(keys_[table_[i].slot], key))
                return table_[i].slot;
        return -1;
    }

  private:
    static quint64 Mixed(QStringView key) { return quint64(CaselessKeyHash()(key)) * 0x9E3779B97F4A7C15ull; }
    struct Cell {
        quint32 check;  // the low half of the key's mixed hash
        int slot;       // -1: free
    };
    std::vector<QStringView> keys_;  // views into the choice's keys, which outlive the table
    std::vector<Cell> table_;        // by the high bits of the mixed hash
    std::vector<int> slotOfEmployee_;
    int shift_ = 60;
};

// The one-time items of one month file, valued while its lines are read
// once, so that the walk by employee reads these compact results instead of
// lines spread over the memory. Only the first line of an employee-day
// counts, as a lookup by name in the file would find it; lines of other
// months and of employees not chosen are passed over unread.
class MonthOneTimeItems {
  public:
    MonthOneTimeItems(const EmployeeSlots& employees, const QString& search, const ItemValuer& value)
        : employees_(employees),
          plain_{search, false},
          masked_{search, true},
          value_(value),
          days_(size_t(employees.Count()) * 32) {}
    // Reads the lines of the month's file (empty when it has none).
    void Read(const StringList& lines, int year, int month, int dayCount) {
        items_.clear();
        taken_.assign(employees_.Count(), 0u);
        // A day line: the date as YYYYMMDD, the employee key, "=", the
        // items. A line of the month begins with its year and month.
        if (year < 0 || year > 9999) return;
        char16_t yearMonth[6];
        const QString yearMonthText = QString::asprintf("%04d%02d", year, month);
        std::copy_n(yearMonthText.utf16(), 6, yearMonth);
        for (const QString& line : lines.Lines()) {
            const char16_t* text = reinterpret_cast<const char16_t*>(line.constData());
            const qsizetype size = line.size();
            if (size < 9 || std::memcmp(text, yearMonth, sizeof yearMonth) != 0) continue;
            const unsigned tens = unsigned(text[6]) - u'0', ones = unsigned(text[7]) - u'0';
            const int day = static_cast<int>(tens * 10 + ones);
            if (tens > 9 || ones > 9 || day < 1 || day > dayCount) continue;
            qsizetype eq = 8;
            while (eq < size && text[eq] != u'=') ++eq;
            if (eq == size) continue;
            const int slot = employees_.Find(QStringView(text + 8, eq - 8));
            if (slot < 0 || (taken_[slot] >> day) & 1u) continue;
            taken_[slot] |= 1u << day;
            Range& range = days_[size_t(slot) * 32 + day];
            range.first = static_cast<quint32>(items_.size());
            AddItems(EntriesRead(QStringView(text + eq + 1, size - eq - 1)));
            range.end = static_cast<quint32>(items_.size());
        }
    }
    // The days with a line of the employee of slot, as bit d for day d.
    quint32 DaysOf(int slot) const { return taken_[slot]; }
    // Adds the values of an employee's items of one day that pass for an
    // employee with or without a password, in their order.
    void AddDay(double& total, int slot, int day, bool maskPrivate) const {
        if (!((taken_[slot] >> day) & 1u)) return;
        const Range& range = days_[size_t(slot) * 32 + day];
        for (quint32 i = range.first; i < range.end; ++i)
            if (items_[i].passes[maskPrivate]) total += items_[i].value;
    }

  private:
    // Items: kind letter, from HHMM, to HHMM, description, "#"; the text
    // after the last "#" is none.
    void AddItems(QStringView dayValue) {
        const char16_t* units = dayValue.utf16();
        const qsizetype size = dayValue.size();
        qsizetype start = 0;
        // Month files are mostly item text: the "#" of up to 64 characters
        // are found as the bits of one mask, then handed on one by one.
        for (qsizetype base = 0; base < size; base += 64) {
            const qsizetype length = std::min<qsizetype>(64, size - base);
            quint64 ends = 0;
            qsizetype i = 0;
#if defined(__SSE2__)
            const __m128i hash = _mm_set1_epi16(u'#');
            for (; i + 16 <= length; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + base + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + base + i + 8));
                const __m128i found = _mm_packs_epi16(_mm_cmpeq_epi16(a, hash), _mm_cmpeq_epi16(b, hash));
                ends |= quint64(unsigned(_mm_movemask_epi8(found))) << i;
            }
#endif
            for (; i < length; ++i) ends |= quint64(units[base + i] == u'#') << i;
            for (; ends; ends &= ends - 1) {
                const qsizetype end = base + __builtin_ctzll(ends);
                AddItem(QStringView(units + start, end - start));
                start = end + 1;
            }
        }
    }
    void AddItem(QStringView entry) {
        const qsizetype size = entry.size();
        if (size == 0) return;
        // An item that counts nothing leaves every sum as it is.
        const double v = value_(entry[0], QStringView(entry.data() + 1, size < 9 ? size - 1 : 8));
        if (v == 0) return;
        const bool everyPasses = plain_.search.isEmpty();
        const QStringView description = size > 9 ? QStringView(entry.data() + 9, size - 9) : QStringView();
        items_.push_back(Item{v,
                              {everyPasses || DescriptionPasses(description, plain_),
                               everyPasses || DescriptionPasses(description, masked_)}});
    }
    struct Item {
        double value;
        bool passes[2];  // without, with a password
    };
    struct Range {
        quint32 first = 0, end = 0;
    };
    const EmployeeSlots& employees_;
    DayItemFilter plain_, masked_;
    const ItemValuer& value_;
    std::vector<quint32> taken_;  // per slot: bit d when day d has its line
    std::vector<Range> days_;     // per slot and day 0 … 31: its items
    std::vector<Item> items_;
};

// An employee's recurring entries that can add to a table, each valued once.
class CountedRecurring {
  public:
    CountedRecurring(const EmployeeRecurring& recurring, const DayItemFilter& filter, const ItemValuer& value,
                     DistinctRules& rules) {
        for (qsizetype i = 0; i < recurring.entries.size(); ++i) {
            const EmployeeRecurring::Entry& e = recurring.entries[i];
            if (!DescriptionPasses(e.description, filter)) continue;
            // An entry that counts nothing leaves every sum as it is.
            const double v = value(e.kind, e.times);
            if (v == 0) continue;
            entries_.append({e.rule, rules.IdOf(e.rule),
                             i < recurring.exceptionDays.size() ? &recurring.exceptionDays[i] : nullptr, v});
        }
    }
    // Adds what the employee's items of one day count to total, in the
    // order the day's items are gathered.
    void AddDay(double& total, const RecurrenceDay& day, QStringView dayValue, const DayItemFilter& filter,
                const ItemValuer& value) const {
        for (const Entry& e : entries_)
            if (RuleFallsOn(e.rule, day) && !(e.exceptions && IsExceptionDay(*e.exceptions, day.ymd)))
                total += e.value;
        ForEachOneTimeItem(dayValue, filter,
                           [&](const StatisticsItem& item) { total += value(item.kind, item.times); });
    }
    // The same for every day of a month, day by day.
    void AddMonth(double& total, const MonthRuleDays& rules, const MonthOneTimeItems& oneTime, int slot,
                  bool maskPrivate) const {
        // The entries that fall on a day of the month, and the days that
        // have any entry or one-time items.
        struct Falling {
            quint32 days;
            double value;
        };
        QVarLengthArray<Falling, 16> falling;
        quint32 anyDay = oneTime.DaysOf(slot);
        for (const Entry& e : entries_) {
            quint32 days = rules.DaysOf(e.ruleId);
            if (e.exceptions)
                for (int ex : *e.exceptions)
                    if (ex / 100 == rules.YearMonth() && ex % 100 >= 1 && ex % 100 <= 31)
                        days &= ~(1u << (ex % 100));
            if (days == 0) continue;
            falling.append({days, e.value});
            anyDay |= days;
        }
        // Day by day, in the order the items are gathered; a day with none
        // is passed over.
        anyDay &= (2u << rules.DayCount()) - 2u;  // days 1 … DayCount
        for (; anyDay; anyDay &= anyDay - 1) {
            const int d = __builtin_ctz(anyDay);
            for (const Falling& f : falling)
                if ((f.days >> d) & 1u) total += f.value;
            oneTime.AddDay(total, slot, d, maskPrivate);
        }
    }

  private:
    struct Entry {
        RecurrenceRule rule;
        int ruleId;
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
        for (int p = 0; p < kKindBoxLetters.size(); ++p)
            t[kKindBoxLetters[p].unicode()] = static_cast<qint8>(p + 1);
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
    const int i = longNames.IndexOfName(key, kEmployeeLineMatch);
    const QString longName = i < 0 ? QString() : LeftCharacters(longNames.ValueFromIndex(i), 20);
    return longName.isEmpty() ? key : longName;
}

void ChooseEmployees(StatisticsLayer& session, StatisticsChoice& choice, const QStringList& keys) {
    choice.employees = keys;
    choice.names.clear();
    choice.privateMasked.clear();
    for (const QString& key : keys) {
        choice.names << DisplayedEmployeeName(key, session.employeeLists.longNames);
        choice.privateMasked << !EmployeeHasNoPassword(session, key);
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
    for (int k = 0; k < 7; ++k)
        captions[k] = QString::asprintf("%2.2i.%2.2i.", days[k].day(), days[k].month());
    return captions;
}

QString WeekInfoLine(const StatisticsWeek& week, const QDate& today, int employees, const QString& search) {
    QString line = QString::asprintf(
        "  KW %2.2i  %2.2i.%2.2i.-%2.2i.%2.2i.%4.4i       Stand: %2.2i.%2.2i.%4.4i      %i Mitarbeiter",
        week.number, week.days[0].day(), week.days[0].month(), week.days[6].day(), week.days[6].month(),
        week.days[6].year(), today.day(), today.month(), today.year(), employees);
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
        dates[k] =
            QString::asprintf("%4i%2.2i%2.2i", week.days[k].year(), week.days[k].month(), week.days[k].day());
    }
    std::array<double, 7> sums{};
    double total = 0;
    const ItemValuer value(choice);
    const QVector<EmployeeRecurring> recurring = RecurringOfEmployees(recurringList, choice.employees);
    DistinctRules rules;
    for (int i = 0; i < choice.employees.size(); ++i) {
        const QString& key = choice.employees[i];
        const DayItemFilter filter{choice.search, choice.privateMasked.value(i, true)};
        const CountedRecurring counted(recurring[i], filter, value, rules);
        std::array<double, 7> v{};
        for (int k = 0; k < 7; ++k)
            counted.AddDay(v[k], days[k], lines[k] ? lines[k]->Find(dates[k] + key) : QStringView(), filter,
                           value);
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
    QString line = QString::asprintf("  Jahr %4i   Stand: %2.2i.%2.2i.%4.4i      %i Mitarbeiter", year,
                                     today.day(), today.month(), today.year(), employees);
    if (!search.isEmpty()) line += QStringLiteral("     Suchbegriff: ") + search;
    return line;
}

namespace {
// The cells of the year's list: a month value with two decimals, its zero as
// "---" at the right end; the year value the same, wider.
// A number with two decimals, right-aligned in width characters: what
// "%*.2f" writes, without parsing a format for each of the table's cells.
QString TwoDecimals(double v, int width) {
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
    if (error != std::errc()) return QString::asprintf("%*.2f", width, v);
    const int length = static_cast<int>(end - digits);
    QString cell(std::max(width, length), u' ');
    QChar* out = cell.data() + (cell.size() - length);
    for (int i = 0; i < length; ++i) out[i] = QLatin1Char(digits[i]);
    return cell;
}
QString YearMonthCell(double v) {
    return v == 0 ? QStringLiteral("      ---") : TwoDecimals(v, 7);
}
// What a month adds to the year and to the month's sum: the table shows a
// month not above 0 (items that end before they start make it negative) as
// "---", and the workbook, the year field and the window count that as 0.
double CountedInYear(double month) {
    return month > 0 ? month : 0;
}
QString YearTotalCell(double v) {
    return v == 0 ? QStringLiteral("---") : TwoDecimals(v, 9);
}

// A line of the year's text table from the list row's cells, which hold the
// same numbers: each is formatted once for both.
QString YearTableLineOfCells(const QString& name, const std::array<double, 12>& months,
                             const QStringList& monthCells, double year, const QString& yearCell) {
    QString line =
        NameField(name) + QStringLiteral(" | ") + QString(96, u' ') + QStringLiteral(" =") + QString(9, u' ');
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

StatisticsTable ComputeYearStatistics(StatisticsLayer& session, const StatisticsChoice& choice, int year,
                                      const StringList& recurringList) {
    const qsizetype n = choice.employees.size();
    const ItemValuer value(choice);
    const QVector<EmployeeRecurring> recurring = RecurringOfEmployees(recurringList, choice.employees);
    QVector<DayItemFilter> filters;
    QVector<CountedRecurring> counted;
    DistinctRules rules;
    filters.reserve(n);
    counted.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        filters.append({choice.search, choice.privateMasked.value(i, true)});
        counted.append(CountedRecurring(recurring[i], filters[i], value, rules));
    }
    QVector<std::array<double, 12>> values(n, std::array<double, 12>{});
    std::array<double, 12> sums{};
    const EmployeeSlots slotsOfKeys(choice.employees);
    MonthOneTimeItems oneTime(slotsOfKeys, choice.search, value);
    std::vector<Refusal> unread;
    for (int m = 1; m <= 12; ++m) {
        const MonthRuleDays monthRules(year, m, rules);
        {
            // One month's lines at a time; a file that cannot be read counts
            // as empty, and the window tells why.
            StringList lines;
            if (Refusal r = LoadData(session, MonthFilePath(session, year, m), lines))
                unread.push_back(std::move(r));
            oneTime.Read(lines, year, m, monthRules.DayCount());
        }
        for (qsizetype i = 0; i < n; ++i) {
            double total = 0;
            counted[i].AddMonth(total, monthRules, oneTime, slotsOfKeys.SlotOfEmployee(i),
                                filters[i].maskPrivate);
            values[i][m - 1] = total;
            sums[m - 1] += CountedInYear(total);
        }
    }
    // Year totals are added from the numbers, not from the table's narrow
    // month fields, which drop decimals from 10000 on; a month counts as the
    // table shows it.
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
        for (double v : values[i]) yearTotal += CountedInYear(v);
        auto [line, row] = addLine(choice.names.value(i, choice.employees[i]), values[i], yearTotal);
        row[0] = NumberedText(static_cast<int>(i) + 1);
        AddEmployeeLine(t, static_cast<int>(i), kYearTableWidth, line);
        t.rows << row;
    }
    double sumTotal = 0;
    for (double v : sums) sumTotal += CountedInYear(v);
    auto [sumLine, sumRow] = addLine(QStringLiteral("Summen"), sums, sumTotal);
    t.text << Separator(kYearTableWidth) << sumLine;
    t.rows << QStringList(16, QString()) << sumRow;
    t.unread = std::move(unread);
    return t;
}
