/*
 * Checks on which days a packed recurrence rule falls. Falls and Occurrences parse a rule and its
 * exception days and ask RecurringFallsOn about one date or a span; fixed cases cover weekly,
 * monthly, yearly and daily rules, ISO week parity, leap days and malformed input. The last test
 * draws random rules and compares the matcher with FallsAsShown, a second implementation that
 * works on a month's calendar grid. It then sends the same rule through the session's employee
 * slots while other months are shown, since the answer must depend on the date alone.
 */
#include "recurring/recurrencematch.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "core/viewdate.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "support/qtprinters.h"

namespace {

// A rule is a letter, two parameter digits, then start and end as ddMMyyyy, 19 characters
// together.
bool Falls(const char* rule, const QDate& date, const QString& exceptions = QString()) {
    return RecurringFallsOn(ParseRecurrenceRule(QString::fromLatin1(rule)), ParseExceptionDays(exceptions),
                            date);
}

QString Ddmmyyyy(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// Every day of [from, to] on which the rule falls.
QList<QDate> Occurrences(const char* rule, const QDate& from, const QDate& to,
                         const QString& exceptions = {}) {
    QList<QDate> out;
    const RecurrenceRule r = ParseRecurrenceRule(QString::fromLatin1(rule));
    const QVector<int> ex = ParseExceptionDays(exceptions);
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (RecurringFallsOn(r, ex, d)) out << d;
    return out;
}

}  // namespace

TEST(RecurrenceMatch, RuleTable) {
    struct Case {
        const char* rule;
        QDate date;
        bool falls;
    };
    // M410101202431122024 reads as M, weekday 4, occurrence 1, from 01.01.2024 to 31.12.2024.
    // Among the broken rules, W13 is asked on a Monday inside its period, so nothing but the
    // unknown week digit can refuse it; M46 is asked on a Thursday for the same reason.
    const Case cases[] = {
        // Weekly on Monday within 2024 only.
        {"W100101202431122024", {2024, 1, 1}, true},
        {"W100101202431122024", {2024, 12, 30}, true},
        {"W100101202431122024", {2024, 1, 2}, false},
        {"W100101202431122024", {2025, 1, 6}, false},
        // Monthly: first Thursday only on days 1-7, fourth only on 22-28.
        {"M410101202431122024", {2024, 2, 1}, true},
        {"M410101202431122024", {2024, 2, 8}, false},
        {"M440101202431122024", {2024, 2, 22}, true},
        {"M440101202431122024", {2024, 2, 29}, false},  // a fifth Thursday
        // Last Friday: the fifth in a month with five, the fourth in one with four.
        {"M550101202431122024", {2024, 3, 29}, true},
        {"M550101202431122024", {2024, 3, 22}, false},
        {"M550101202431122024", {2024, 2, 23}, true},
        // Yearly on the start's day and month, up to the end.
        {"J001503202431122030", {2024, 3, 15}, true},
        {"J001503202431122030", {2030, 3, 15}, true},
        {"J001503202431122030", {2031, 3, 15}, false},
        {"J001503202431122030", {2025, 3, 16}, false},
        // Daily and its weekend variants (16.03.2024 Saturday, 17.03.2024 Sunday).
        {"T000101202431122024", {2024, 3, 15}, true},
        {"T000101202431122024", {2024, 3, 16}, false},
        {"T000101202431122024", {2024, 3, 17}, false},
        {"T010101202431122024", {2024, 3, 16}, true},
        {"T010101202431122024", {2024, 3, 17}, true},
        {"T020101202431122024", {2024, 3, 16}, true},
        {"T020101202431122024", {2024, 3, 17}, false},
        {"T030101202431122024", {2024, 3, 16}, false},
        {"T030101202431122024", {2024, 3, 17}, true},
        {"T090101202431122024", {2024, 3, 17}, true},  // unknown variant excludes nothing
        // Period ends are inside; outside nothing.
        {"T011503202415032024", {2024, 3, 15}, true},
        {"T011503202415032024", {2024, 3, 14}, false},
        {"T011503202415032024", {2024, 3, 16}, false},
        // Broken rules never fall.
        {"X010101202431122024", {2024, 3, 15}, false},
        {"W800101202431122024", {2024, 3, 15}, false},
        {"W130101202431122024", {2024, 1, 1}, false},
        {"M460101202431122024", {2024, 2, 29}, false},
        {"T01xx01202431122024", {2024, 3, 15}, false},
        {"T011501202431xx2024", {2024, 3, 15}, false},
        {"T01", {2024, 3, 15}, false},
        {"", {2024, 3, 15}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Falls(c.rule, c.date), c.falls)
            << c.rule << " " << qPrintable(c.date.toString(Qt::ISODate));
}

// The expected day is found by stepping back from the month's end to the weekday. The matcher must
// hit that day once and no other, for 7 weekdays over 51 years of months.
TEST(RecurrenceMatch, LastWeekdayOfEveryMonth1980To2030) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QByteArray rule = QByteArray("M") + char('0' + weekday) + "50101198031122030";
        const RecurrenceRule r = ParseRecurrenceRule(QString::fromLatin1(rule));
        for (int year = 1980; year <= 2030; ++year) {
            for (int month = 1; month <= 12; ++month) {
                QDate last(year, month, QDate(year, month, 1).daysInMonth());
                while (last.dayOfWeek() != weekday) last = last.addDays(-1);
                int hits = 0;
                for (QDate d(year, month, 1); d.month() == month; d = d.addDays(1)) {
                    if (RecurringFallsOn(r, {}, d)) {
                        ++hits;
                        EXPECT_EQ(d, last) << rule.constData();
                    }
                }
                EXPECT_EQ(hits, 1) << rule.constData() << " " << year << "-" << month;
            }
        }
    }
}

TEST(RecurrenceMatch, EvenAndOddWeeksAcrossA53WeekYear) {
    // 2020 has 53 ISO weeks; 28.12.2020 is in week 53, 04.01.2021 in week 1:
    // two odd Mondays in a row, and Friday 01.01.2021 still counts as week 53.
    const QDate from(2020, 1, 1), to(2021, 1, 31);
    const auto even = Occurrences("W110101198031122030", from, to);
    const auto odd = Occurrences("W120101198031122030", from, to);
    // The parity checks below keep even and odd hits apart, so equal counts mean that together
    // they make up all Mondays of the span.
    EXPECT_EQ(even.size() + odd.size(), Occurrences("W100101198031122030", from, to).size());
    for (const QDate& d : even) EXPECT_EQ(d.weekNumber() % 2, 0) << qPrintable(d.toString(Qt::ISODate));
    for (const QDate& d : odd) EXPECT_EQ(d.weekNumber() % 2, 1) << qPrintable(d.toString(Qt::ISODate));
    EXPECT_TRUE(odd.contains(QDate(2020, 12, 28)));
    EXPECT_TRUE(odd.contains(QDate(2021, 1, 4)));
    EXPECT_FALSE(even.contains(QDate(2021, 1, 4)));
    // The Thursdays of 2020 are those of weeks 1..53.
    EXPECT_EQ(Occurrences("W410101202031122020", from, to).size(), 26);
    // Odd weeks 1, 3 up to 53 make 27 Thursdays, even weeks 2 to 52 make 26. The rule's period
    // ends on 31.12.2020, so January 2021 adds nothing.
    EXPECT_EQ(Occurrences("W420101202031122020", from, to).size(), 27);
    EXPECT_TRUE(Falls("W520101198031122030", {2021, 1, 1}));
    EXPECT_FALSE(Falls("W510101198031122030", {2021, 1, 1}));
    // A January whose first row is week 52 of the previous year: 01.01.2023 (Sunday).
    EXPECT_TRUE(Falls("W710101198031122030", {2023, 1, 1}));
    EXPECT_FALSE(Falls("W720101198031122030", {2023, 1, 1}));
}

TEST(RecurrenceMatch, ExceptionDaysRemoveOnlyTheirOwnOccurrence) {
    // Every Monday of 2024 except 08.01. and 15.01.; 09.01. is a Tuesday and changes nothing.
    const QString ex = QStringLiteral("080120241501202409012024");
    const auto mondays = Occurrences("W100101202431122024", {2024, 1, 1}, {2024, 1, 31}, ex);
    EXPECT_EQ(mondays, (QList<QDate>{{2024, 1, 1}, {2024, 1, 22}, {2024, 1, 29}}));
    // Only whole eight-digit days count; a broken one matches nothing.
    EXPECT_FALSE(Falls("T010101202431122024", {2024, 1, 8}, QStringLiteral("08012024")));
    // T01 falls on every day of its period, so the answer shows whether the exception took effect:
    // seven digits, or a letter among the eight, remove nothing.
    EXPECT_TRUE(Falls("T010101202431122024", {2024, 1, 8}, QStringLiteral("0801202")));
    EXPECT_TRUE(Falls("T010101202431122024", {2024, 1, 8}, QStringLiteral("0801x024")));
}

TEST(RecurrenceMatch, February29) {
    // Day and month must both agree with the start, so in common years the rule doesn't slide to
    // 28.02. or 01.03.
    const auto yearly = Occurrences("J002902202431122032", {2024, 1, 1}, {2032, 12, 31});
    EXPECT_EQ(yearly, (QList<QDate>{{2024, 2, 29}, {2028, 2, 29}, {2032, 2, 29}}));
    // 29.02.2024 is the fifth Thursday: the last, not the fourth.
    EXPECT_TRUE(Falls("M450101202431122024", {2024, 2, 29}));
    EXPECT_FALSE(Falls("M440101202431122024", {2024, 2, 29}));
    EXPECT_TRUE(Falls("T002902202429022024", {2024, 2, 29}));
    EXPECT_TRUE(Falls("T012802202529022028", {2028, 2, 29}));
    EXPECT_FALSE(Falls("T012802202528022028", {2028, 2, 29}));
}

namespace {

// The test as the planner states it: judged through the calendar layout of the
// shown month (cell codes, rows with their ISO week numbers, the backwards
// search for the last weekday), built here independently of the matcher.
struct ShownMonthLayout {
    int days = 0;
    // The occurrence counts blocks of seven days from the 1st, so Thursday 29.02.2024 has the code
    // 45.
    QStringList cellCodes;  // per day "<weekday><occurrence>"
    // Rows run Monday to Sunday. Six are enough: a month of 31 days that starts on a Sunday
    // reaches into the sixth.
    int rowFirst[6], rowLast[6];
    int weekNumbers[6];
};

ShownMonthLayout LayoutOf(int year, int month) {
    ShownMonthLayout l;
    const QDate first(year, month, 1);
    l.days = first.daysInMonth();
    for (int d = 1; d <= l.days; ++d)
        l.cellCodes << QString::number(QDate(year, month, d).dayOfWeek()) + QString::number((d - 1) / 7 + 1);
    int day = 1;
    for (int row = 0; row < 6; ++row) {
        if (day > l.days) {
            // An unused row gets first 99 and last 0, a range in which no day can lie.
            l.rowFirst[row] = 99;
            l.rowLast[row] = 0;
            l.weekNumbers[row] = 0;
            continue;
        }
        const QDate start(year, month, day);
        l.rowFirst[row] = day;
        // Moves on to the next Monday. March 2024 starts on a Friday, weekday 5, so day goes from
        // 1 to 4, and the first row ends on the 3rd and carries week 9.
        day += 8 - start.dayOfWeek();
        l.rowLast[row] = qMin(day - 1, l.days);
        l.weekNumbers[row] = start.weekNumber();
    }
    return l;
}

// 15.03.2024 becomes 20240315, so dates compare as integers. Text that doesn't give eight digits
// yields 0, which as an end date shuts every day out.
int YmdOfDotted(const QString& dotted) {
    const QString t = dotted.mid(6, 4) + dotted.mid(3, 2) + dotted.left(2);
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok && t.size() == 8 ? v : 0;
}

// Judges a slot by its text fields and not by its parsed Rule, so that a parsing error can't hide
// in both answers. The day must exist in the shown month, as it indexes cellCodes. The period is
// tested first, then the rule letter, and exceptions last.
bool FallsAsShown(const RecurringSlot& s, const QString& exceptionField, int shownYear, int shownMonth,
                  int day) {
    const ShownMonthLayout l = LayoutOf(shownYear, shownMonth);
    const int ymd = shownYear * 10000 + shownMonth * 100 + day;
    if (ymd < YmdOfDotted(s.StartDate) || ymd > YmdOfDotted(s.EndDate)) return false;
    const QString code = l.cellCodes[day - 1];
    bool falls = false;
    if (s.RuleLetter == u"J") {
        falls = QStringLiteral("%1.%2")
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(shownMonth, 2, 10, QLatin1Char('0')) == s.StartDate.left(5);
    } else if (s.RuleLetter == u"M" && s.RuleParams.mid(1) == u"5") {
        // Counting back from the month's end, the first cell with the weekday is the last one of
        // the month, be it the fourth or the fifth. Weekdays 0 and 8 match no cell and leave falls
        // false.
        for (int d = l.days; d >= 1; --d) {
            if (l.cellCodes[d - 1].left(1) == s.RuleParams.left(1)) {
                falls = d == day;
                break;
            }
        }
    } else if (s.RuleLetter == u"M") {
        falls = code == s.RuleParams;
    } else if (s.RuleLetter == u"T") {
        const QString p = s.RuleParams.mid(1);
        const int wd = code.left(1).toInt();
        // 0 drops Saturday and Sunday, 2 drops Sunday, 3 drops Saturday; other digits drop
        // nothing.
        falls = !((p == u"0" && wd >= 6) || (p == u"2" && wd == 7) || (p == u"3" && wd == 6));
    } else if (s.RuleLetter == u"W" && code.left(1) == s.RuleParams.left(1)) {
        const QString p = s.RuleParams.mid(1);
        if (p == u"0") {
            falls = true;
        } else {
            for (int row = 0; row < 6; ++row) {
                if (day < l.rowFirst[row] || day > l.rowLast[row]) continue;
                // The days of a row share one ISO week, so the number taken from its first day
                // holds for the whole row.
                const int week = l.weekNumbers[row];
                falls = week < 55 && ((p == u"1" && week % 2 == 0) || (p == u"2" && week % 2 == 1));
            }
        }
    }
    if (!falls) return false;
    const QString dayText = QStringLiteral("%1").arg(ymd);
    // The integer division leaves out an incomplete tail. Each piece is turned from ddMMyyyy to
    // yyyyMMdd before it is compared.
    for (int i = 0; i < exceptionField.size() / 8; ++i) {
        const QString ex = exceptionField.mid(i * 8, 8);
        if (ex.mid(4, 4) + ex.mid(2, 2) + ex.left(2) == dayText) return false;
    }
    return true;
}

}  // namespace

// Random rules and dates: the matcher agrees with the test judged through the
// date's own month, and its answer (also through the employee slots) does not
// move when another month is shown.
TEST(RecurrenceMatch, SameAnswerWhicheverMonthIsShown) {
    // The fixed seed gives the same draws in each run, so a failure can be repeated.
    QRandomGenerator rng(20240312);
    // Repeated letters weight the draw. X is no known rule letter, so its rules must not fall on
    // any date.
    const QString letters = QStringLiteral("TTWWWMMMJX");
    auto randomDate = [&] {
        return QDate(1980, 1, 1).addDays(rng.bounded(QDate(1980, 1, 1).daysTo({2030, 12, 31}) + 1));
    };
    Session session;
    int fallen = 0;
    for (int round = 0; round < 4000; ++round) {
        QDate a = randomDate(), b = rng.bounded(4) == 0 ? a.addDays(rng.bounded(400)) : randomDate();
        if (a > b) std::swap(a, b);
        // About a third of the dates lie within 60 days from the start; freely drawn ones would
        // often miss the period.
        const QDate date = rng.bounded(3) == 0 ? a.addDays(rng.bounded(60)) : randomDate();
        // The digits run from 0 to 8 and from 0 to 6, so invalid weekdays and occurrences are
        // drawn as well.
        QString rule = letters[rng.bounded(letters.size())] + QString::number(rng.bounded(9)) +
                       QString::number(rng.bounded(7)) + Ddmmyyyy(a) + Ddmmyyyy(b);
        // Characters 3 to 6 are the start's ddMM. Taking them from the date lets yearly rules hit,
        // which chance would bring about once in 365 draws.
        if (rule[0] == u'J' && rng.bounded(2)) rule.replace(3, 4, Ddmmyyyy(date).left(4));
        QString exceptions;
        // Zero to three exceptions. About half are the date itself or 7 or 14 days later, so some
        // cancel the very occurrence that is asked for.
        for (int i = rng.bounded(4); i > 0; --i)
            exceptions += Ddmmyyyy(rng.bounded(2) ? date.addDays(rng.bounded(3) * 7) : randomDate());

        const QString entry = rule + QStringLiteral("E08001000Runde#");
        const QVector<RecurringSlot> slot = ParseRecurringEntries(entry);
        // A rule with an unknown letter or digit must still parse into a slot; refusing it is left
        // to the matcher.
        ASSERT_EQ(slot.size(), 1);
        const bool expected = FallsAsShown(slot[0], exceptions, date.year(), date.month(), date.day());
        fallen += expected;
        ASSERT_EQ(RecurringFallsOn(slot[0].Rule, ParseExceptionDays(exceptions), date), expected)
            << qPrintable(rule) << " " << qPrintable(exceptions) << " "
            << qPrintable(date.toString(Qt::ISODate));

        session.recurring.store.RecurringList =
            StringList{QStringLiteral("K=") + entry, QStringLiteral("_K=") + exceptions + u'#'};
        // The rounds share the key K, so exceptions held from the round before must not remain.
        session.recurring.store.RecurringExceptionsEmployee.clear();
        // Another month is shown and the slots are loaded again each time; the date must still
        // give one item or none as before.
        for (int shown = 0; shown < 3; ++shown) {
            const QDate other = randomDate();
            session.view.shownYear = other.year();
            session.view.shownMonth = other.month();
            LoadRecurringSlots(session, QStringLiteral("K"));
            QStringList items;
            MatchRecurringOnDay(session, QStringLiteral("K"), date, items);
            ASSERT_EQ(items.size(), expected ? 1 : 0) << qPrintable(rule);
        }
    }
    EXPECT_GT(fallen, 200);  // the draw reaches both answers often
}
