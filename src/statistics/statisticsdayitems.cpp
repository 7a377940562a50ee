#include "statistics/statisticsdayitems.h"

#include "recurring/recurringstore.h"

EmployeeRecurring RecurringOfEmployee(const StringList& recurringList, const QString& key) {
    EmployeeRecurring r;
    const int line = recurringList.IndexOfName(key);
    if (line < 0) return r;
    r.line = recurringList.ValueFromIndex(line);
    // Entries: rule of 19, kind letter, from HHMM, to HHMM, description, each ended by "#".
    const QStringView value(r.line);
    qsizetype start = 0;
    for (qsizetype end = value.indexOf(u'#'); end >= 0; start = end + 1, end = value.indexOf(u'#', start)) {
        const QStringView entry = value.mid(start, end - start);
        r.entries.append({ParseRecurrenceRule(entry.left(19)), entry.size() > 19 ? entry[19] : QChar(),
                          entry.mid(20, 8), entry.size() > 28 ? entry.mid(28, 60) : QStringView()});
    }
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

size_t MonthDayLines::KeyHash::operator()(QStringView key) const {
    size_t h = 0;
    for (QChar c : key) h = h * 31 + c.toLower().unicode();
    return h;
}

MonthDayLines::MonthDayLines(StringList lines) : lines_(std::move(lines)) {
    for (const QString& line : lines_.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        const int ymd = eq < 0 ? -1 : DayKeyDate(QStringView(line).left(eq));
        if (ymd < 0) continue;
        byEmployee_[QStringView(line).mid(8, eq - 8)].append({ymd, QStringView(line).mid(eq + 1)});
    }
}

QStringView MonthDayLines::Find(QStringView dayKey) const {
    const int ymd = DayKeyDate(dayKey);
    const auto found = ymd < 0 ? byEmployee_.end() : byEmployee_.find(dayKey.mid(8));
    if (found == byEmployee_.end()) return {};
    for (const Day& d : found->second)
        if (d.ymd == ymd) return d.value;
    return {};
}

MonthDayLines::MonthValues MonthDayLines::DaysOf(QStringView employeeKey, int year, int month) const {
    MonthValues days{};
    const auto found = byEmployee_.find(employeeKey);
    if (found == byEmployee_.end()) return days;
    const int monthYmd = year * 10000 + month * 100;
    for (const Day& d : found->second) {
        const int day = d.ymd - monthYmd;
        if (day >= 1 && day <= 31 && days[day].isNull()) days[day] = d.value;
    }
    return days;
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

void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, QStringView dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items) {
    ForEachDayItem(recurring, day, dayValue, filter, [&](const StatisticsItem& item) { items.append(item); });
}
