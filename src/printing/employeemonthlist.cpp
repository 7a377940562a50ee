/*
 * Builds one employee's month as fixed-column text lines and reads such lines back by the same
 * columns. BuildEmployeeMonthList collects recurring appointments, then one-time ones, then week
 * lines, and sorts them with MonthListLess. The readers treat lines with an extended description
 * apart, because a three-digit number there pushes the text one column on. Any change to a line's
 * layout must therefore fit the column constants, the readers and the sort order together.
 */
#include "printing/employeemonthlist.h"

#include <QDate>
#include <algorithm>

#include "appointments/monthfile.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "printing/printingsession.h"
#include "recurring/recurringslots.h"

namespace {

QString HourMinute(QStringView hhmm) {
    return hhmm.left(2).toString() + u':' + hhmm.mid(2, 2).toString();
}

// Characters of an extended line's number: two, or three when the end
// time's colon stands one column on.
int NumberWidth(const QString& line) {
    // The end time starts at column 19, so its colon stands at 21 after a two-digit number and at
    // 22 after a three-digit one.
    constexpr int kColonAfterTwo = MonthListColumn::To + 2;
    return line.size() > kColonAfterTwo + 1 && line[kColonAfterTwo] != u':' &&
                   line[kColonAfterTwo + 1] == u':'
               ? 3
               : 2;
}

}  // namespace

bool IsExtendedMonthLine(const QString& line) {
    using namespace MonthListColumn;
    return line.size() > ExtendedMark && line[ExtendedMark] == u'e' &&
           line.mid(WeekMark, 2) != QLatin1String("KW");
}

int ExtendedLineNumber(const QString& line) {
    if (!IsExtendedMonthLine(line)) return 0;
    return DigitsValue(QStringView(line).mid(MonthListColumn::ExtendedMark + 1, NumberWidth(line)));
}

int TextColumnOf(const QString& line) {
    return MonthListColumn::Text + (IsExtendedMonthLine(line) ? NumberWidth(line) - 2 : 0);
}

QString MonthListText(const QString& line) {
    return line.mid(TextColumnOf(line));
}

bool MonthListLess(const QString& a, const QString& b) {
    using namespace MonthListColumn;
    const int head = ExtendedMark + 1;
    if (IsExtendedMonthLine(a) && IsExtendedMonthLine(b) &&
        QStringView(a).left(head).compare(QStringView(b).left(head), Qt::CaseInsensitive) == 0) {
        // Compared as text, 100 would come before 99, since "1" sorts before "9"; as numbers 99
        // stays first.
        const int na = ExtendedLineNumber(a), nb = ExtendedLineNumber(b);
        if (na != nb) return na < nb;
        return QStringView(a)
                   .mid(head + NumberWidth(a))
                   .compare(QStringView(b).mid(head + NumberWidth(b)), Qt::CaseInsensitive) < 0;
    }
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

MonthListLine ParseMonthListLine(const QString& raw) {
    using namespace MonthListColumn;
    // Padding to 27 characters keeps the single-character reads at columns 16, 24 and 25 inside
    // the string, even for a short or empty line.
    const QString l = raw.leftJustified(Text, u' ');
    MonthListLine m;
    m.day = DigitsValue(QStringView(l).mid(Day, 2));
    m.kindLetter = l[Kind];
    if (l.mid(WeekMark, 2) == QLatin1String("KW")) {
        m.kind = MonthListLine::Kind::Week;
    } else if (l.mid(AllDay, 8) == QLatin1String("ganztags")) {
        m.kind = MonthListLine::Kind::AllDay;
        // The hour columns hold the word "ganztags" here, so fixed times take the place of parsed
        // ones.
        m.from = 115;
        m.to = 130;
    } else {
        m.kind = l[ExtendedMark] == u'e'    ? MonthListLine::Kind::Extended
                 : l[RecurringMark] == u'W' ? MonthListLine::Kind::Recurring
                                            : MonthListLine::Kind::OneTime;
        // Hours times 100 plus minutes: "08:30" becomes 830.
        m.from =
            DigitsValue(QStringView(l).mid(From, 2)) * 100 + DigitsValue(QStringView(l).mid(From + 3, 2));
        m.to = DigitsValue(QStringView(l).mid(To, 2)) * 100 + DigitsValue(QStringView(l).mid(To + 3, 2));
    }
    return m;
}

QStringList BuildEmployeeMonthList(PrintingLayer& session, const QString& employee, int year, int month,
                                   const StringList& monthEntries, NameMatch match) {
    QStringList lines;
    const QDate first(year, month, 1);
    // An impossible year or month gives an empty list before any slots are loaded.
    if (!first.isValid()) return lines;

    // Recurring appointments, day by day, in slot order.
    LoadRecurringSlots(session, employee, match);
    const QVector<RecurringSlot>& entries = session.recurring.loadedSlots.entries;
    for (int d = 1; d <= first.daysInMonth() && !entries.isEmpty(); ++d) {
        const QDate date(year, month, d);
        const RecurrenceDay day = DescribeRecurrenceDay(date);
        for (int i = 0; i < entries.size(); ++i) {
            const RecurringSlot& s = entries[i];
            if (!SlotFallsOn(session, s, i, employee, day, match)) continue;
            lines << QString::asprintf("%02i.%02i. ", d, month) + WeekdayAbbreviation(date) +
                         QStringLiteral(" u") + s.FromHour + u':' + s.FromMinute + QStringLiteral(" - ") +
                         s.ToHour + u':' + s.ToMinute + u'W' + s.TypeLetter + u' ' + s.Description;
        }
    }

    // One-time appointments of the month's day entries: name YYYYMMDD + key.
    for (const QString& entry : monthEntries.Lines()) {
        // In "20240305ABC=..." the "=" is at 11, so the key is the three characters from column 8.
        // It is compared with regard to case; match does not reach this test.
        const int eq = entry.indexOf(u'=');
        // The key counts whole characters: an emoji at the tenth is part of it.
        if (eq < 8 || QStringView(entry).mid(8, eq - 8) != employee || CutEmployeeKey(employee) != employee)
            continue;
        const QString dd = entry.mid(6, 2), mm = entry.mid(4, 2);
        // Only the day comes from the entry, while year and month are the caller's, so
        // monthEntries must belong to the shown month or the weekday will not fit the printed
        // date.
        const QDate date(year, month, dd.toInt());
        const QString head = dd + u'.' + mm + QStringLiteral(". ") + WeekdayAbbreviation(date);
        for (const DayItem& item : DayItemsRead(entry.mid(eq + 1))) {
            const QString from = HourMinute(item.from), to = HourMinute(item.to);
            const QChar kind = item.kind;
            // Only the kinds G, U and K become "ganztags" lines; other kinds keep their times even
            // when the item spans the whole day. The padding keeps the kind letter at column 25
            // and the description at 27.
            if ((kind == u'G' || kind == u'U' || kind == u'K') && IsAllDayItem(item))
                lines << head + QStringLiteral("  ganztags     -") + kind + u' ' + item.description;
            else
                lines << head + QStringLiteral(" u") + from + QStringLiteral(" - ") + to + u'-' + kind +
                             u' ' + item.description;
        }
    }

    // Week lines: the first row begins on the 1st, every other on a Monday.
    if (!lines.isEmpty()) {
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate date(year, month, d);
            // With the 1st on a Wednesday this gives rows for days 1, 6, 13, 20 and 27.
            if (d != 1 && date.dayOfWeek() != 1) continue;
            // The blank at column 7, where appointments have their weekday, sorts a week line
            // ahead of the appointments of its day. The number is the ISO week, so early January
            // can show 52 or 53.
            lines << QString::asprintf("%2.2i.%2.2i.  KW %.2i", d, month, date.weekNumber()) +
                         QString(38, u' ');
        }
    }
    // Each line begins with its two-digit day, so text order is also day order within the month.
    std::stable_sort(lines.begin(), lines.end(), MonthListLess);
    return lines;
}
