/*
 * Reduces a rule's text and a calendar date to the same terms, masks and YYYYMMDD numbers, so that
 * matching them is a plain comparison. A rule is parsed once and a date described once, then
 * RuleFallsOn compares the two, and the exception days are looked up after that. Parsing and
 * describing must agree on the meaning of each bit, so a change to one needs the same change in
 * the other. YYYYMMDD numbers sort like the dates they stand for, which the period test relies on.
 */
#include "recurring/recurrencematch.h"

namespace {

// A position past the end reads like a non-digit, so short texts fail in NumberAt instead of being
// read out of range.
int DigitAt(QStringView text, qsizetype i) {
    if (i >= text.size()) return -1;
    const char16_t c = text[i].unicode();
    return (c >= u'0' && c <= u'9') ? c - u'0' : -1;
}

// Value of count digits from position at; -1 when any is missing or not a digit.
int NumberAt(QStringView text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = DigitAt(text, at + i);
        if (d < 0) return -1;
        value = value * 10 + d;
    }
    return value;
}

}  // namespace

// Only the digits are tested, not the calendar: "05032024" gives 20240305, and "99992024" would
// give 20249999.
int DdmmyyyyToYmd(QStringView text) {
    const int day = NumberAt(text, 0, 2), month = NumberAt(text, 2, 2), year = NumberAt(text, 4, 4);
    if (day < 0 || month < 0 || year < 0) return 0;
    return year * 10000 + month * 100 + day;
}

QString DottedDate(QStringView d) {
    QString out;
    out.reserve(10);
    out.append(d.left(2)).append(u'.').append(d.mid(2, 2)).append(u'.').append(d.mid(4, 4));
    return out;
}

RecurrenceRule ParseRecurrenceRule(QStringView rule) {
    constexpr quint32 kEveryDay = 0xFEu, kSaturday = 1u << 6, kSunday = 1u << 7;
    RecurrenceRule r;
    r.startYmd = DdmmyyyyToYmd(rule.mid(3, 8));
    r.endYmd = DdmmyyyyToYmd(rule.mid(11, 8));
    // A broken period reads as 0 to 0 and never matches.
    if (r.startYmd == 0 || r.endYmd == 0) {
        r.startYmd = r.endYmd = 0;
        return r;
    }

    const int p1 = DigitAt(rule, 1), p2 = DigitAt(rule, 2);
    // A first parameter outside 1 to 7 gives an empty mask, and a rule with an empty mask matches
    // no day.
    const quint32 weekday = (p1 >= 1 && p1 <= 7) ? 1u << p1 : 0;
    // rule[0] exists here, because a readable period needs all 19 characters.
    switch (rule[0].unicode()) {
        case u'J': {
            // Whole digits: the period was read from the same characters.
            const int day = NumberAt(rule, 3, 2), month = NumberAt(rule, 5, 2);
            r.weekdayMask = kEveryDay;
            // A period starting "24122020" gives 1224, so the rule falls on each 24 December
            // within it.
            r.monthDay = month * 100 + day;
            break;
        }
        case u'M':
            if (p2 == 5) {
                r.weekdayMask = weekday;
                r.requiredBits = kLastOfWeekday;
            } else if (p2 >= 1 && p2 <= 4) {
                r.weekdayMask = weekday;
                // "M12" asks for the second Monday: the weekday bit of 1 and kOccurrence1 << 1.
                r.requiredBits = kOccurrence1 << (p2 - 1);
            }
            break;
        case u'T':
            r.weekdayMask = kEveryDay;
            // Parameter 0 drops both weekend days, 2 drops Sunday, 3 drops Saturday, and other
            // values keep all seven days.
            if (p2 == 0 || p2 == 3) r.weekdayMask &= ~kSaturday;
            if (p2 == 0 || p2 == 2) r.weekdayMask &= ~kSunday;
            break;
        case u'W':
            // 0 is every week, 1 the even and 2 the odd ones; with another value the mask stays 0.
            if (p2 == 0 || p2 == 1 || p2 == 2) r.weekdayMask = weekday;
            if (p2 == 1) r.requiredBits = kEvenWeek;
            if (p2 == 2) r.requiredBits = kOddWeek;
            break;
        default:
            break;
    }
    return r;
}

RecurrenceDay DescribeRecurrenceDay(const QDate& date) {
    RecurrenceDay d;
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    d.ymd = year * 10000 + month * 100 + day;
    d.monthDay = month * 100 + day;
    d.weekday = date.dayOfWeek();
    // The row of a day runs Monday to Sunday, and its number is that of its
    // Thursday's year, so a row across New Year keeps one number.
    const QDate thursday = date.addDays(4 - d.weekday);
    // Friday 1 January 2027 belongs to Thursday 31 December 2026, day 365 of its year: 364 / 7 + 1
    // is week 53.
    d.isoWeek = (thursday.dayOfYear() - 1) / 7 + 1;
    d.bits = (d.isoWeek % 2 == 0 ? kEvenWeek : kOddWeek) | (kOccurrence1 << ((day - 1) / 7));
    // The weekday does not come again this month: in a month of 31 days this holds from the 25th
    // on.
    if (day + 7 > date.daysInMonth()) d.bits |= kLastOfWeekday;
    return d;
}

QVector<int> ParseExceptionDays(QStringView field) {
    QVector<int> days;
    // Characters left over after the last full group of eight are ignored.
    const qsizetype count = field.size() / 8;
    days.reserve(count);
    for (qsizetype i = 0; i < count; ++i) days.append(DdmmyyyyToYmd(field.mid(i * 8, 8)));
    return days;
}

bool IsExceptionDay(const QVector<int>& exceptionDays, int ymd) {
    for (int ex : exceptionDays)
        if (ex == ymd) return true;
    return false;
}

QDate FirstDayOfRule(QStringView text) {
    const RecurrenceRule r = ParseRecurrenceRule(text);
    if (r.startYmd == 0) return {};
    const QDate last(r.endYmd / 10000, r.endYmd / 100 % 100, r.endYmd % 100);
    // Uses the common day test for each rhythm; a rule whose mask is empty walks its whole period
    // and ends without a day.
    for (QDate d(r.startYmd / 10000, r.startYmd / 100 % 100, r.startYmd % 100); d.isValid() && d <= last;
         d = d.addDays(1))
        if (RuleFallsOn(r, DescribeRecurrenceDay(d))) return d;
    return {};
}

QString RuleFromFirstDay(const QString& rule) {
    const QDate first = FirstDayOfRule(rule);
    if (!first.isValid()) return {};
    QString moved = rule;
    // Eight characters replace eight, so whatever follows the start date keeps its position.
    return moved.replace(3, 8, first.toString(QStringLiteral("ddMMyyyy")));
}

bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays,
                      const RecurrenceDay& day) {
    return RuleFallsOn(rule, day) && !IsExceptionDay(exceptionDays, day.ymd);
}
