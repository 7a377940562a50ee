#include "recurring/recurrencematch.h"

namespace {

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
    using Kind = RecurrenceRule::Kind;
    RecurrenceRule r;
    r.startYmd = DdmmyyyyToYmd(rule.mid(3, 8));
    r.endYmd = DdmmyyyyToYmd(rule.mid(11, 8));
    // A broken period reads as 0 to 0 and never matches.
    if (r.startYmd == 0 || r.endYmd == 0) {
        r.startYmd = r.endYmd = 0;
        return r;
    }

    const char16_t letter = rule[0].unicode();
    const int p1 = DigitAt(rule, 1), p2 = DigitAt(rule, 2);
    const bool weekdayOk = p1 >= 1 && p1 <= 7;
    switch (letter) {
    case u'J':
        r.startDay = NumberAt(rule, 3, 2);
        r.startMonth = NumberAt(rule, 5, 2);
        if (r.startDay >= 0 && r.startMonth >= 0) r.kind = Kind::Yearly;
        break;
    case u'M':
        if (!weekdayOk) break;
        r.weekday = p1;
        if (p2 == 5) {
            r.kind = Kind::MonthlyLast;
        } else if (p2 >= 1 && p2 <= 4) {
            r.kind = Kind::MonthlyNth;
            r.nth = p2;
        }
        break;
    case u'T':
        r.kind = Kind::Daily;
        r.skipSaturday = p2 == 0 || p2 == 3;
        r.skipSunday = p2 == 0 || p2 == 2;
        break;
    case u'W':
        if (!weekdayOk) break;
        r.weekday = p1;
        if (p2 == 0) {
            r.kind = Kind::Weekly;
        } else if (p2 == 1 || p2 == 2) {
            r.kind = Kind::Weekly;
            r.weekParity = p2 == 1 ? 0 : 1;
        }
        break;
    default:
        break;
    }
    return r;
}

RecurrenceDay DescribeRecurrenceDay(const QDate& date) {
    RecurrenceDay d;
    int year = 0;
    date.getDate(&year, &d.month, &d.day);
    d.ymd = year * 10000 + d.month * 100 + d.day;
    d.weekday = date.dayOfWeek();
    d.occurrence = (d.day - 1) / 7 + 1;
    d.lastOfWeekday = d.day + 7 > date.daysInMonth();
    // The row of a day runs Monday to Sunday, and its number is that of its
    // Thursday's year, so a row across New Year keeps one number.
    const QDate thursday = date.addDays(4 - d.weekday);
    d.isoWeek = (thursday.dayOfYear() - 1) / 7 + 1;
    return d;
}

QVector<int> ParseExceptionDays(QStringView field) {
    QVector<int> days;
    const qsizetype count = field.size() / 8;
    days.reserve(count);
    for (qsizetype i = 0; i < count; ++i) days.append(DdmmyyyyToYmd(field.mid(i * 8, 8)));
    return days;
}

bool RuleFallsOn(const RecurrenceRule& r, const RecurrenceDay& d) {
    using Kind = RecurrenceRule::Kind;
    if (d.ymd < r.startYmd || d.ymd > r.endYmd) return false;
    switch (r.kind) {
    case Kind::Yearly:
        return d.month == r.startMonth && d.day == r.startDay;
    case Kind::MonthlyNth:
        return d.weekday == r.weekday && d.occurrence == r.nth;
    case Kind::MonthlyLast:
        return d.weekday == r.weekday && d.lastOfWeekday;
    case Kind::Daily:
        return !(d.weekday == 6 && r.skipSaturday) && !(d.weekday == 7 && r.skipSunday);
    case Kind::Weekly:
        if (d.weekday != r.weekday) return false;
        return r.weekParity < 0 || d.isoWeek % 2 == r.weekParity;
    case Kind::Never:
        break;
    }
    return false;
}

bool IsExceptionDay(const QVector<int>& exceptionDays, int ymd) {
    for (int ex : exceptionDays)
        if (ex == ymd) return true;
    return false;
}

bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays, const RecurrenceDay& day) {
    return RuleFallsOn(rule, day) && !IsExceptionDay(exceptionDays, day.ymd);
}
