// Matching 200 recurring appointments against every day of a year, beside a
// loop that only compares each day with the appointments' periods.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QRandomGenerator>
#include <QVector>

#include "benchsession.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "session/session.h"

namespace {

// Times the matching of generated appointments at two depths, with a bare date comparison as the
// lower bound. Data() builds one fixture on first use and the benchmarks share it: parsed rules
// for the two direct loops, and text lines for the run that goes through the session's store. Each
// benchmark adds up its hits and hands the sum to DoNotOptimize, so the work is kept, and PerDay
// turns the time into a cost per calendar day.
constexpr int kAppointments = 200;
// Both ends are inclusive. 2024 is a leap year, so the loops visit 366 days.
const QDate kFirst(2024, 1, 1), kLast(2024, 12, 31);

// One set of appointments in two forms: rules[i] and exceptions[i] belong together, and employee
// e's lines hold the appointments 10e to 10e+9.
struct Fixture {
    QVector<RecurrenceRule> rules;
    QVector<QVector<int>> exceptions;
    QVector<QString> entryLines;  // 20 employees x 10 entries
    QVector<QString> exceptionLines;
};

const Fixture& Data() {
    static const Fixture f = [] {
        Fixture f;
        // A fixed seed repeats the same data in each run; adding or moving a draw changes what
        // follows it.
        QRandomGenerator rng(7);
        const char* rhythms[] = {"T0", "T1", "W", "W", "W", "M", "M", "J"};
        for (int i = 0; i < kAppointments; ++i) {
            QString rule = QString::fromLatin1(rhythms[i % 8]);
            // bounded(7) yields 0 to 6, so the digit is 1 to 7.
            if (rule.size() == 1) rule += QString::number(1 + rng.bounded(7));
            if (rule == u"J") rule += u'0';
            // Completes the three-character head, for example W, then W4, then W42.
            if (rule.size() == 2)
                rule += QString::number(rule[0] == u'M'   ? 1 + rng.bounded(5)
                                        : rule[0] == u'W' ? rng.bounded(3)
                                                          : 0);
            // Starts fall between 1 January 2023 and 14 May 2024, and the ends 100 to 999 days
            // later, so some periods cover only part of the year or miss it.
            const QDate start = QDate(2023, 1, 1).addDays(rng.bounded(500));
            rule += start.toString(QStringLiteral("ddMMyyyy")) +
                    start.addDays(100 + rng.bounded(900)).toString(QStringLiteral("ddMMyyyy"));
            QString field;
            // Draws zero to three exception days of eight digits each, with no separator; a day
            // may repeat or lie outside the rule's period.
            for (int k = rng.bounded(4); k > 0; --k)
                field += kFirst.addDays(rng.bounded(366)).toString(QStringLiteral("ddMMyyyy"));
            f.rules << ParseRecurrenceRule(rule);
            f.exceptions << ParseExceptionDays(field);
            const int employee = i / 10;
            if (i % 10 == 0) {
                f.entryLines << QStringLiteral("MA%1=").arg(employee);
                f.exceptionLines << QStringLiteral("_MA%1=").arg(employee);
            }
            f.entryLines.last() += rule + QStringLiteral("E08001000Teamrunde#");
            // The # is added even for an empty field, so the nth field still belongs to the nth
            // entry.
            f.exceptionLines.last() += field + u'#';
        }
        return f;
    }();
    return f;
}

void PerDay(benchmark::State& state) {
    // The inverted rate is time divided by iterations times 366: an iteration of 366 µs shows as 1
    // µs.
    state.counters["per_day"] =
        benchmark::Counter(kFirst.daysTo(kLast) + 1,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MatchYear(benchmark::State& state, Session& session) {
    const Fixture& f = Data();
    for (auto _ : state) {
        int hits = 0;
        for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
            const RecurrenceDay day = DescribeRecurrenceDay(d);
            for (int i = 0; i < kAppointments; ++i)
                hits += RecurringFallsOn(f.rules[i], f.exceptions[i], day);
        }
        benchmark::DoNotOptimize(hits);
    }
    PerDay(state);
}

// The floor: each day against each period, nothing else.
void BM_CompareDatesOnly(benchmark::State& state, Session& session) {
    const Fixture& f = Data();
    for (auto _ : state) {
        int hits = 0;
        for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
            // Packs the date so that numbers sort like dates: 5 March 2024 becomes 20240305.
            const int ymd = d.year() * 10000 + d.month() * 100 + d.day();
            for (int i = 0; i < kAppointments; ++i)
                hits += ymd >= f.rules[i].startYmd && ymd <= f.rules[i].endYmd;
        }
        benchmark::DoNotOptimize(hits);
    }
    PerDay(state);
}

// As the month and week views ask: per employee the slots are loaded once,
// then every day builds its items.
void BM_MatchYearThroughSlots(benchmark::State& state, Session& session) {
    const Fixture& f = Data();
    // The library may call this function several times with the same session; without the reset
    // the lines would pile up.
    session.recurring.store = RecurringAppointmentsState{};
    for (int e = 0; e < f.entryLines.size(); ++e) {
        session.recurring.store.RecurringList.Add(f.entryLines[e]);
        session.recurring.store.RecurringList.Add(f.exceptionLines[e]);
    }
    QStringList items;
    for (auto _ : state) {
        int hits = 0;
        for (int e = 0; e < f.entryLines.size(); ++e) {
            const QString key = QStringLiteral("MA%1").arg(e);
            LoadRecurringSlots(session, key);
            for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
                // Leaves only this day's items to be counted.
                items.clear();
                MatchRecurringOnDay(session, key, d, items);
                hits += items.size();
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    PerDay(state);
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_MatchYear", BM_MatchYear, session);
    RegisterOnSession("BM_CompareDatesOnly", BM_CompareDatesOnly, session);
    RegisterOnSession("BM_MatchYearThroughSlots", BM_MatchYearThroughSlots, session);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
