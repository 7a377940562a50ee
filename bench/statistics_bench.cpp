// The months-and-year appointment statistics of 300 employees with ten
// recurring appointments each, beside the floor of merely reading the month
// files through the file store: one year (12 files), and a run for each of
// ten years in turn (120 files), whose added peak memory is reported: the
// statistic holds one month file at a time.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>

#include "benchfolder.h"
#include "benchsession.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "statistics/appointmentstatistics.h"

namespace {

constexpr BenchFolderShape kShape{2015, 10, 300};

struct Folder {
    QTemporaryDir dir;
    StringList recurring;
    StatisticsChoice choice;
    explicit Folder(Session& session) {
        session.dataFolder.path = dir.path() + QStringLiteral("/");
        StringList generated;
        WriteBenchMonthFiles(session, kShape, &generated);
        // Ten recurring appointments each: the generator's two and eight more.
        const QString more = QStringLiteral(
            "T000101201531122030S12001230Mittag#M150101201531122030I14001600Monatsabschluss#"
            "J000103201531122030E08001600Inventur#W210101201531122030T10001100Gerade Woche#"
            "W420101201531122030P13001400Ungerade Woche#M330101201531122030A09001000Dritter Mittwoch#"
            "T010101201531122030R07000715Kurz#W500101201531122030O15001530Freitagsrunde#");
        for (const QString& line : generated.Lines()) recurring.Add(line + more);
        for (int e = 0; e < kShape.employees; ++e) {
            choice.employees << BenchEmployeeKey(e);
            choice.names << BenchEmployeeKey(e);
            choice.privateMasked << false;
        }
        choice.kindFlags = QStringLiteral("11111111111100000000");
    }
};

Folder& Data(Session& session) {
    static Folder folder(session);
    return folder;
}

int ReadYears(CoreSession& session, int firstYear, int years) {
    int lines = 0;
    for (int year = firstYear; year < firstYear + years; ++year)
        for (int m = 1; m <= 12; ++m) {
            StringList l;
            (void)LoadDataFile(session, MonthFilePath(session, year, m), l);
            lines += l.Count();
        }
    return lines;
}

// Times the statistic of the years against reading their files, each
// iteration both, and reports the ratio of the two: of the mean times, and of
// the best times, which a busy machine disturbs least.
void RunAgainstReading(benchmark::State& state, Session& session, int firstYear, int years) {
    Folder& f = Data(session);
    double readSeconds = 0, statisticSeconds = 0;
    double bestRead = 1e9, bestStatistic = 1e9;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(ReadYears(session, firstYear, years));
        const double read = t.nsecsElapsed() / 1e9;
        t.restart();
        for (int year = firstYear; year < firstYear + years; ++year)
            benchmark::DoNotOptimize(ComputeYearStatistics(session, f.choice, year, f.recurring));
        const double statistic = t.nsecsElapsed() / 1e9;
        readSeconds += read;
        statisticSeconds += statistic;
        bestRead = std::min(bestRead, read);
        bestStatistic = std::min(bestStatistic, statistic);
    }
    state.counters["read_s"] = readSeconds / state.iterations();
    state.counters["statistic_s"] = statisticSeconds / state.iterations();
    state.counters["ratio"] = statisticSeconds / readSeconds;
    state.counters["best_ratio"] = bestStatistic / bestRead;
}

// Runs first, so that its added peak is the statistic's own.
void BM_TenYearStatisticsAgainstReading(benchmark::State& state, Session& session) {
    Data(session);
    (void)ReadYears(session, kShape.firstYear, 1);  // the reading's own peak comes first
    const long before = PeakResidentKb();
    RunAgainstReading(state, session, kShape.firstYear, kShape.years);
    state.counters["peak_added_MB"] = double(PeakResidentKb() - before) / 1024.0;
}

void BM_YearStatisticsAgainstReading(benchmark::State& state, Session& session) {
    RunAgainstReading(state, session, 2024, 1);
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_TenYearStatisticsAgainstReading", BM_TenYearStatisticsAgainstReading, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    RegisterOnSession("BM_YearStatisticsAgainstReading", BM_YearStatisticsAgainstReading, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
