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

struct RecurrenceRule {
    enum class Kind : quint8 { Never, Yearly, MonthlyNth, MonthlyLast, Daily, Weekly };
    Kind kind = Kind::Never;
    int startYmd = 0;  // period as YYYYMMDD, both ends included; 0 when not numeric
    int endYmd = 0;
    int startDay = -1;    // yearly: the start's day and month
    int startMonth = -1;
    int weekday = 0;      // monthly and weekly
    int nth = 0;          // monthly: 1..4
    bool skipSaturday = false;  // daily
    bool skipSunday = false;
    int weekParity = -1;  // weekly: -1 every week, 0 even ISO weeks, 1 odd ISO weeks
};

// What the test needs to know of one date; computed once per date and shared
// by every rule tested on it.
struct RecurrenceDay {
    int ymd = 0;
    int day = 0;
    int month = 0;
    int weekday = 0;     // 1..7
    int occurrence = 0;  // (day - 1) div 7 + 1
    bool lastOfWeekday = false;  // no later day of the month has this weekday
    int isoWeek = 0;     // ISO 8601 week number of the date's Monday-to-Sunday row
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
bool RuleFallsOn(const RecurrenceRule& rule, const RecurrenceDay& day);
bool IsExceptionDay(const QVector<int>& exceptionDays, int ymd);
// The whole test: period, rhythm, exception days.
bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays, const RecurrenceDay& day);
inline bool RecurringFallsOn(const RecurrenceRule& rule, const QVector<int>& exceptionDays, const QDate& date) {
    return RecurringFallsOn(rule, exceptionDays, DescribeRecurrenceDay(date));
}
