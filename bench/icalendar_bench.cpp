// Reading and listing an iCalendar file of 10,000 events, beside reading the
// same bytes into lines: the listing must stay within 16 times the latter.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QStringList>
#include <algorithm>
#include <ctime>
#include <vector>

#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarwriter.h"

namespace {

QByteArray TenThousandEvents() {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral(
                    "BEGIN:VEVENT\r\nUID:%1@bench\r\nDTSTART;TZID=Europe/Berlin:20240305T080000\r\n"
                    "DTEND;TZID=Europe/Berlin:20240305T090000\r\nLAST-MODIFIED:20240101T%2Z\r\n"
                    "SUMMARY:Termin %1\r\nLOCATION:Raum %1\r\nDESCRIPTION:Zeile eins\\nZeile zwei\r\n"
                    "RRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=5\r\nEND:VEVENT\r\n")
                    .arg(i)
                    .arg(100000 + i % 50000);
    return (text + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
}

const QByteArray& Bytes() {
    static const QByteArray bytes = TenThousandEvents();
    return bytes;
}

void ReadIntoLines(benchmark::State& state) {
    for (auto _ : state) {
        QStringList lines = QString::fromUtf8(Bytes()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(ReadIntoLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ReadAndList(benchmark::State& state) {
    const IcsZone pc = IcsZone::OfQt(QTimeZone("Europe/Berlin"));
    for (auto _ : state) {
        IcsStores stores;
        if (ReadIcsBytes(Bytes(), QStringLiteral("/tmp/bench.ics"), stores) != IcsReadStatus::Read)
            state.SkipWithError("read");
        IcsEventList list = ListIcsEvents(stores, pc);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(ReadAndList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Both side by side in every iteration, in CPU time, and the figure the
// median of the iterations' ratios: the two sides of one iteration meet the
// same machine, and a burst of another process that slows one iteration's
// side moves no median.
void IcsVsLines(benchmark::State& state) {
    // The allocator's own choice between mapping a large block afresh (every
    // page zeroed by the kernel, on this thread's time) and reusing its heap
    // shifts as blocks come and go; made once for the whole run, that choice
    // moved the lines' side, and the figure, by half from one run to the
    // next. Large blocks stay on the heap, and the heap is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    const IcsZone pc = IcsZone::OfQt(QTimeZone("Europe/Berlin"));
    std::vector<double> ratios;
    for (auto _ : state) {
        double start = ThreadSeconds();
        QStringList split = QString::fromUtf8(Bytes()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(split);
        const double lines = ThreadSeconds() - start;
        start = ThreadSeconds();
        IcsStores stores;
        if (ReadIcsBytes(Bytes(), QStringLiteral("/tmp/bench.ics"), stores) != IcsReadStatus::Read)
            state.SkipWithError("read");
        IcsEventList list = ListIcsEvents(stores, pc);
        benchmark::DoNotOptimize(list);
        ratios.push_back((ThreadSeconds() - start) / std::max(1e-9, lines));
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ics_vs_lines"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}
BENCHMARK(IcsVsLines)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {
void ReadOnly(benchmark::State& state) {
    for (auto _ : state) {
        IcsStores stores;
        benchmark::DoNotOptimize(ReadIcsBytes(Bytes(), QStringLiteral("/tmp/bench.ics"), stores));
    }
}
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Zones with a long history of changes: every file and every calendar item
// written carries its block, and every item the listing reads is read with it.
const char* const kZones[] = {"Europe/Berlin", "Europe/London", "Africa/Casablanca", "Pacific/Apia",
                              "Australia/Lord_Howe"};

QStringList BlockOf(const char* zone) {
    return ZoneBlock(QTimeZone(zone));
}

void WriteZoneBlocks(benchmark::State& state) {
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char* zone : kZones) bytes += IcsFileBytes(BlockOf(zone)).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(WriteZoneBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One calendar item as a server holds it: the block and one weekly series in
// its zone, read and listed as the item listing does for each item.
void ReadItemsWithZoneBlocks(benchmark::State& state) {
    std::vector<QByteArray> items;
    for (const char* zone : kZones) {
        QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0")};
        lines << BlockOf(zone)
              << QStringList{QStringLiteral("BEGIN:VEVENT"),
                             QStringLiteral("UID:bench"),
                             QStringLiteral("DTSTART;TZID=%1:20240303T023000").arg(QLatin1String(zone)),
                             QStringLiteral("DTEND;TZID=%1:20240303T033000").arg(QLatin1String(zone)),
                             QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=SU;UNTIL=20301231T225959Z"),
                             QStringLiteral("SUMMARY:Nachtzug"),
                             QStringLiteral("END:VEVENT"),
                             QStringLiteral("END:VCALENDAR")};
        items.push_back(IcsFileBytes(lines));
    }
    const IcsZone pc = IcsZone::OfQt(QTimeZone("Europe/Berlin"));
    for (auto _ : state)
        for (const QByteArray& bytes : items) {
            IcsStores stores;
            if (ReadIcsBytes(bytes, QString(), stores) != IcsReadStatus::Read) state.SkipWithError("read");
            IcsEventList list = ListIcsEvents(stores, pc);
            benchmark::DoNotOptimize(list);
        }
}
BENCHMARK(ReadItemsWithZoneBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
BENCHMARK_MAIN();
