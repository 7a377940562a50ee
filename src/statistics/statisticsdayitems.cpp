/*
 * Turns stored text lines into the appointments of an employee's day. A recurring line is cut into
 * entries with their exception days, while the day lines of a month file are chained per employee,
 * so that one day or a whole month is found by walking that employee's chain. AppendDayItems then
 * joins both sources for a day under the search filter. The parts handed out are views into the
 * stored lines, so the EmployeeRecurring and MonthDayLines objects must outlive the items made
 * from them.
 */
#include "statistics/statisticsdayitems.h"

#include "core/textcut.h"
#include "recurring/recurringstore.h"

namespace {
// The entries of an employee's line value and the days of its exception line value.
EmployeeRecurring ParseEmployeeRecurring(QString line, const QString& exceptionLine) {
    EmployeeRecurring r;
    // The line must be in the result before it is cut: the entries below are views into it.
    r.line = std::move(line);
    // Entries: rule of 19, kind letter, from HHMM, to HHMM, description, each ended by "#".
    const QStringView value = EntriesRead(r.line);
    qsizetype start = 0;
    // Text after the last "#" is dropped. An empty entry is still appended, because exceptionDays
    // is matched to the entries by index.
    for (qsizetype end = value.indexOf(u'#'); end >= 0; start = end + 1, end = value.indexOf(u'#', start)) {
        const QStringView entry = value.mid(start, end - start);
        // The places count characters, as the writers lay them out.
        const qsizetype kind = UnitsOfLeadingCharacters(entry, 19),
                        times = UnitsOfLeadingCharacters(entry, 20),
                        description = UnitsOfLeadingCharacters(entry, 28);
        const QStringView text = entry.mid(description);
        r.entries.append({ParseRecurrenceRule(entry.left(kind)), kind < entry.size() ? entry[kind] : QChar(),
                          entry.mid(times, UnitsOfLeadingCharacters(entry.mid(times), 8)),
                          text.left(UnitsOfLeadingCharacters(text, 60))});
    }
    r.exceptionDays = ExceptionDaysOfLine(exceptionLine);
    return r;
}
}  // namespace

// An unknown key gives an empty result. The exception days stand on a line of their own, named "_"
// plus the key.
EmployeeRecurring RecurringOfEmployee(const StringList& recurringList, const QString& key) {
    const int line = recurringList.IndexOfName(key);
    if (line < 0) return {};
    return ParseEmployeeRecurring(recurringList.ValueFromIndex(line),
                                  recurringList.Value(QStringLiteral("_") + key));
}

// Keeps result[i] for keys[i]: an unknown key gets an empty element and a repeated key is parsed
// again. The map holds views into the list, which must not change during the call.
QVector<EmployeeRecurring> RecurringOfEmployees(const StringList& recurringList, const QStringList& keys) {
    // The first line of a name wins, as a search by name finds it.
    std::unordered_map<QStringView, int, CaselessKeyHash, CaselessKeyEqual> lineOfName;
    const QStringList& lines = recurringList.Lines();
    lineOfName.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0) lineOfName.try_emplace(QStringView(lines[i]).left(eq), i);
    }
    auto valueOf = [&](QStringView name) {
        const auto found = lineOfName.find(name);
        return found == lineOfName.end() ? QString() : recurringList.ValueFromIndex(found->second);
    };
    QVector<EmployeeRecurring> result;
    result.reserve(keys.size());
    for (const QString& key : keys) {
        if (lineOfName.find(key) == lineOfName.end())
            result.append(EmployeeRecurring{});
        else
            result.append(ParseEmployeeRecurring(valueOf(key), valueOf(QString(u'_' + key))));
    }
    return result;
}

// A name starting with "20240307" gives the number 20240307, whatever follows. Only digits are
// checked, not the calendar, so 20249999 passes too.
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

MonthDayLines::MonthDayLines(StringList lines) : lines_(std::move(lines)) {
    days_.reserve(lines_.Count());
    for (const QString& line : lines_.Lines()) {
        const qsizetype eq = line.indexOf(u'=');
        const int ymd = eq < 0 ? -1 : DayKeyDate(QStringView(line).left(eq));
        if (ymd < 0) continue;
        const int index = static_cast<int>(days_.size());
        days_.push_back({ymd, -1, QStringView(line).mid(eq + 1)});
        // DayKeyDate has accepted the name, so eq is at least 8 and the rest of the name is the
        // employee key.
        const auto [chain, added] =
            byEmployee_.try_emplace(QStringView(line).mid(8, eq - 8), Chain{index, index});
        // If an employee's days have the indexes 0 and 3, days_[0].next and the chain's last both
        // become 3. This keeps line order without searching for the chain's end.
        if (!added) {
            days_[chain->second.last].next = index;
            chain->second.last = index;
        }
    }
}

// Splits the key into date and employee and walks that employee's chain. The chain is in line
// order, so the first match is the first line of the key.
QStringView MonthDayLines::Find(QStringView dayKey) const {
    const int ymd = DayKeyDate(dayKey);
    const auto found = ymd < 0 ? byEmployee_.end() : byEmployee_.find(dayKey.mid(8));
    if (found == byEmployee_.end()) return {};
    for (int i = found->second.first; i >= 0; i = days_[i].next)
        if (days_[i].ymd == ymd) return days_[i].value;
    return {};
}

MonthDayLines::MonthValues MonthDayLines::DaysOf(QStringView employeeKey, int year, int month) const {
    MonthValues days{};
    const auto found = byEmployee_.find(employeeKey);
    if (found == byEmployee_.end()) return days;
    const int monthYmd = year * 10000 + month * 100;
    for (int i = found->second.first; i >= 0; i = days_[i].next) {
        // March 2024 gives 20240300 as base: 20240307 becomes day 7, while 20240401 gives 101 and
        // 20240229 gives -71, so both neighbours drop out. The null test keeps the first line of a
        // day.
        const int day = days_[i].ymd - monthYmd;
        if (day >= 1 && day <= 31 && days[day].isNull()) days[day] = days_[i].value;
    }
    return days;
}

QString StatisticsItem::Line() const {
    return times.toString() + source + kind + description.toString();
}

bool DescriptionPasses(QStringView description, const DayItemFilter& filter) {
    if (filter.search.isEmpty()) return true;
    // Static because matched is only a view and needs a string that lives on. With masking,
    // "~Arzt" is found by "blend" but not by "arzt".
    static const QString kMasked = QStringLiteral("ausgeblendet");
    const QStringView matched =
        filter.maskPrivate && description.startsWith(u'~') ? QStringView(kMasked) : description;
    return matched.contains(filter.search, Qt::CaseInsensitive);
}

void AppendDayItems(const EmployeeRecurring& recurring, const RecurrenceDay& day, QStringView dayValue,
                    const DayItemFilter& filter, QVector<StatisticsItem>& items) {
    ForEachDayItem(recurring, day, dayValue, filter, [&](const StatisticsItem& item) { items.append(item); });
}
