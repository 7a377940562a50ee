#pragma once
// The rule of a recurring appointment and the one test of whether it falls on
// a day. Everything here is a pure function of its arguments: no shown month,
// no globals, so every view, printout, export and reminder gets the same answer.
//
// A rule is 19 characters: rhythm letter, two parameters, the period's start
// and end as DDMMYYYY. Weekdays are 1 Monday .. 7 Sunday.
#include <QDate>
#include <QString>
#include <QStringView>
#include <QVector>

// Bits of a day that rules ask for, beside its weekday.
enum RecurrenceDayBit : quint32 {
    kEvenWeek = 1u << 0,
    kOddWeek = 1u << 1,
    kLastOfWeekday = 1u << 2,
    kOccurrence1 = 1u << 3,  // kOccurrence1 << (n - 1) for the n-th such weekday, n = 1..5
};

// A parsed rule, reduced to masks so that the test needs no branch per rhythm:
// a day matches when it lies in the period, its weekday is in weekdayMask, it
// has every bit of requiredBits and, for yearly rules, its month and day are monthDay.
struct RecurrenceRule {
    int startYmd = 0;  // period as YYYYMMDD, both ends included; 0 to 0 when broken
    int endYmd = 0;
    quint32 weekdayMask = 0;   // bit w for weekday w (1 Monday .. 7 Sunday); 0 never matches
    quint32 requiredBits = 0;  // RecurrenceDayBit
    int monthDay = -1;         // MMDD of a yearly rule, -1 for the others
};

// What the test needs to know of one date; computed once per date and shared
// by every rule tested on it.
struct RecurrenceDay {
    int ymd = 0;
    int monthDay = 0;  // MMDD
    int weekday = 0;   // 1..7
    quint32 bits = 0;  // RecurrenceDayBit
    int isoWeek = 0;   // ISO 8601 week number of the date's Monday-to-Sunday row
};

RecurrenceRule ParseRecurrenceRule(QStringView rule);
RecurrenceDay DescribeRecurrenceDay(const QDate& date);

// DDMMYYYY eight characters as YYYYMMDD; 0 when they are not eight digits.
int DdmmyyyyToYmd(QStringView text);
// DDMMYYYY as DD.MM.YYYY, by position.
QString DottedDate(QStringView ddmmyyyy);

// Exception days from an exception field (days as DDMMYYYY one after the
// other), as YYYYMMDD; a day that is not numeric stays in place as 0.
QVector<int> ParseExceptionDays(QStringView field);

// Period and rhythm only.
// Inline: tables test it for every rule on every day.
inline bool RuleFallsOn(const RecurrenceRule& r, const RecurrenceDay& d) {
    // Non-short-circuit operators: one predictable branch instead of one per rhythm.
    return (d.ymd >= r.startYmd) & (d.ymd <= r.endYmd) & (((r.weekdayMask >> d.weekday) & 1u) != 0) &
           ((d.bits & r.requiredBits) == r.requiredBits) & ((r.monthDay < 0) | (r.monthDay == d.monthDay));
}
bool IsExceptionDay(const QVector<int>& exceptionDays, int ymd);
// The first day of the rule's period on which its rhythm falls, exception
// days aside: where the rule dialog moves a period's start and where the
// calendar exports begin a series (a series' start counts as one of its
// days). Invalid when the rule falls on no day of its period.
QDate FirstDayOfRule(QStringView rule);
// The rule, and what follows its 19 characters, with its period's start moved
// to FirstDayOfRule; empty when the rule falls on no day of its period.
QString RuleFromFirstDay(const QString& rule);
// The whole test: period, rhythm, exception days.
bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays,
                      const RecurrenceDay& day);
inline bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays,
                             const QDate& date) {
    return RecurringFallsOn(rule, exceptionDays, DescribeRecurrenceDay(date));
}
