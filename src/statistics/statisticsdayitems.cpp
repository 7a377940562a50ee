#include "statistics/statisticsdayitems.h"

#include "recurring/recurringstore.h"

EmployeeRecurring RecurringOfEmployee(const StringList& recurringList, const QString& key) {
    EmployeeRecurring r;
    const int line = recurringList.IndexOfName(key);
    if (line < 0) return r;
    r.entries = ParseRecurringEntries(recurringList.ValueFromIndex(line));
    for (const RecurringSlot& s : r.entries) r.times.append(s.FromHour + s.FromMinute + s.ToHour + s.ToMinute);
    r.exceptionDays = ExceptionDaysOf(recurringList, key);
    return r;
}

namespace {
// The date of a day key's first eight characters as YYYYMMDD; -1 when they are not digits.
int DayKeyDate(QStringView name) {
    if (name.size() < 8) return -1;
    int ymd = 0;
    for (int i = 0; i < 8; ++i) {
        const char16_t c = name[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        ymd = ymd * 10 + (c - u'0');
    }
    return ymd;
}
}  // namespace

MonthDayLines::MonthDayLines(const StringList& lines) {
    values_.reserve(lines.Count());
    for (const QString& line : lines.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        const int ymd = eq < 0 ? -1 : DayKeyDate(QStringView(line).left(eq));
        if (ymd < 0) continue;
        byEmployee_[line.mid(8, eq - 8).toLower()].append({ymd, static_cast<int>(values_.size())});
        values_.append(line.mid(eq + 1));
    }
}

const QString* MonthDayLines::Find(const QString& lowerDayKey) const {
    const int ymd = DayKeyDate(lowerDayKey);
    const auto found = byEmployee_.constFind(lowerDayKey.mid(8));
    if (ymd < 0 || found == byEmployee_.constEnd()) return nullptr;
    for (const auto& [date, index] : *found)
        if (date == ymd) return &values_[index];
    return nullptr;
}

MonthDayLines::MonthValues MonthDayLines::DaysOf(const QString& lowerEmployeeKey, int year, int month) const {
    MonthValues days{};
    const auto found = byEmployee_.constFind(lowerEmployeeKey);
    if (found == byEmployee_.constEnd()) return days;
    const int monthYmd = year * 10000 + month * 100;
    for (const auto& [date, index] : *found) {
        const int day = date - monthYmd;
        if (day >= 1 && day <= 31 && !days[day]) days[day] = &values_[index];
    }
    return days;
}

QString LowerDayKey(int year, int month, int day, const QString& employeeKey) {
    return QString::asprintf("%4i%2.2i%2.2i", year, month, day) + employeeKey.toLower();
}

QString StatisticsItem::Line() const {
    return times.toString() + source + kind + description.toString();
}

bool DescriptionPasses(QStringView description, const DayItemFilter& filter) {
    if (filter.search.isEmpty()) return true;
    static const QString kMasked = QStringLiteral("ausgeblendet");
    const QStringView matched =
        filter.maskPrivate && description.startsWith(u'~') ? QStringView(kMasked) : description;
    return matched.contains(filter.search, Qt::CaseInsensitive);
}

void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, const QString* dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items) {
    for (qsizetype i = 0; i < recurring.entries.size(); ++i) {
        const RecurringSlot& s = recurring.entries[i];
        if (!DescriptionPasses(s.Description, filter) || !RuleFallsOn(s.Rule, day)) continue;
        if (i < recurring.exceptionDays.size() && IsExceptionDay(recurring.exceptionDays[i], day.ymd)) continue;
        items.append({recurring.times[i], u'W', s.TypeLetter.isEmpty() ? QChar() : s.TypeLetter[0], s.Description});
    }
    if (!dayValue) return;
    // Items: kind letter, from HHMM, to HHMM, description, "#".
    const QStringView value(*dayValue);
    qsizetype start = 0;
    for (qsizetype end = value.indexOf(u'#'); end >= 0; start = end + 1, end = value.indexOf(u'#', start)) {
        const QStringView entry = value.mid(start, end - start);
        if (entry.isEmpty()) continue;
        const QStringView description = entry.size() > 9 ? entry.mid(9) : QStringView();
        if (!DescriptionPasses(description, filter)) continue;
        items.append({entry.mid(1, 8), u'T', entry[0], description});
    }
}
