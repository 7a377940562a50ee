#include "statistics/appointmentstatistics.h"
#include "core/employeelists.h"

#include <cmath>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "staff/passwords.h"

namespace {

const QString kKindBoxLetters = QStringLiteral("PAROFTEISGUKLMNXYZVW");
constexpr int kWeekTableWidth = 127;
constexpr int kYearTableWidth = 131;

// Minutes of "HHMM"; a character that is not a digit counts 0, as does a missing one.
int MinutesOf(QStringView hhmm) {
    int digits[4] = {};
    for (int i = 0; i < 4 && i < hhmm.size(); ++i) {
        const char16_t c = hhmm[i].unicode();
        digits[i] = c >= u'0' && c <= u'9' ? c - u'0' : 0;
    }
    return (digits[0] * 10 + digits[1]) * 60 + digits[2] * 10 + digits[3];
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
    const int p = KindBoxPosition(item.kind);
    if (p < 0 || p >= choice.kindFlags.size() || choice.kindFlags[p] != u'1') return 0;
    if (choice.measure == StatisticsMeasure::Count) return 1;
    if (p >= 9 && p <= 11 && item.times == u"01150130") return choice.fullDayHours;
    // Each item's hours are rounded to two decimals before they are added.
    const int minutes = MinutesOf(item.times.mid(4, 4)) - MinutesOf(item.times.left(4));
    return std::round(minutes * 100.0 / 60.0) / 100.0;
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
        choice.privateMasked << (EmployeeHasNoPassword(key) == 0);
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
    for (int i = 0; i < choice.employees.size(); ++i) {
        const QString& key = choice.employees[i];
        const EmployeeRecurring recurring = RecurringOfEmployee(recurringList, key);
        const DayItemFilter filter{choice.search, choice.privateMasked.value(i, true)};
        std::array<double, 7> v{};
        for (int k = 0; k < 7; ++k)
            ForEachDayItem(recurring, days[k], lines[k] ? lines[k]->Find(dates[k] + key) : QStringView(), filter,
                           [&](const StatisticsItem& item) { v[k] += ItemValue(item, choice); });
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

QString YearTableLine(const QString& name, const std::array<double, 12>& months, double year) {
    QString line = NameField(name) + QStringLiteral(" | ") + QString(96, u' ') + QStringLiteral(" =") + QString(9, u' ');
    for (int k = 0; k < 12; ++k) {
        if (months[k] > 0)
            line.replace(24 + 8 * k, 7, QString::asprintf("%7.2f", months[k]).left(7));
        else
            line.replace(28 + 8 * k, 3, QStringLiteral("---"));
    }
    if (year > 0)
        line.replace(122, 9, QString::asprintf("%9.2f", year));
    else
        line.replace(128, 3, QStringLiteral("---"));
    return line;
}

StatisticsTable ComputeYearStatistics(const StatisticsChoice& choice, int year, const StringList& recurringList) {
    const qsizetype n = choice.employees.size();
    QVector<EmployeeRecurring> recurring;
    recurring.reserve(n);
    for (const QString& key : choice.employees) recurring << RecurringOfEmployee(recurringList, key);
    QVector<std::array<double, 12>> values(n, std::array<double, 12>{});
    std::array<double, 12> sums{};
    for (int m = 1; m <= 12; ++m) {
        // One month's lines at a time; a file that cannot be read was
        // reported by the file store and counts as empty.
        MonthDayLines lines;
        {
            StringList fileLines;
            if (LoadDataFile(MonthFilePath(year, m), fileLines)) lines = MonthDayLines(std::move(fileLines));
        }
        const int dayCount = DaysInMonth(year, m);
        QVector<RecurrenceDay> days;
        for (int d = 1; d <= dayCount; ++d) days << DescribeRecurrenceDay(QDate(year, m, d));
        for (qsizetype i = 0; i < n; ++i) {
            const DayItemFilter filter{choice.search, choice.privateMasked.value(i, true)};
            const MonthDayLines::MonthValues dayValues = lines.DaysOf(choice.employees[i], year, m);
            double total = 0;
            for (int d = 1; d <= dayCount; ++d)
                ForEachDayItem(recurring[i], days[d - 1], dayValues[d], filter,
                               [&](const StatisticsItem& item) { total += ItemValue(item, choice); });
            values[i][m - 1] = total;
            sums[m - 1] += total;
        }
    }
    // Year totals are added from the numbers, not from the table's narrow
    // month fields, which drop decimals from 10000 on.
    auto monthCells = [](const std::array<double, 12>& months) {
        QStringList cells;
        for (double v : months) cells << (v == 0 ? QStringLiteral("      ---") : QString::asprintf("%7.2f", v));
        return cells;
    };
    auto yearCell = [](double v) { return v == 0 ? QStringLiteral("---") : QString::asprintf("%9.2f", v); };
    StatisticsTable t;
    for (qsizetype i = 0; i < n; ++i) {
        double yearTotal = 0;
        for (double v : values[i]) yearTotal += v;
        const QString name = choice.names.value(i, choice.employees[i]);
        AddEmployeeLine(t, static_cast<int>(i), kYearTableWidth, YearTableLine(name, values[i], yearTotal));
        t.rows << (QStringList{NumberedText(static_cast<int>(i) + 1), name} + monthCells(values[i]) +
                   QStringList{QStringLiteral("="), yearCell(yearTotal)});
    }
    double sumTotal = 0;
    for (double v : sums) sumTotal += v;
    t.text << Separator(kYearTableWidth) << YearTableLine(QStringLiteral("Summen"), sums, sumTotal);
    t.rows << QStringList(16, QString())
           << (QStringList{QString(), QStringLiteral("Summen")} + monthCells(sums) +
               QStringList{QStringLiteral("="), yearCell(sumTotal)});
    return t;
}
