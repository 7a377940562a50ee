// Reading and writing a full month file: 500 employees x 31 days.
#include <benchmark/benchmark.h>

#include "benchsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/filestore.h"
#include "core/foldersettings.h"

namespace {

const char* const kEntries[] = {
    "E08001200Besprechung#U01150130Urlaub#",
    "G00002400Gleitfrei#",
    "K00002400Krank#",
    "E09301100Kundentermin Müller#E13001500Schulung Qualitätssicherung#",
    "U00002400Urlaub#",
    "E07000930Frühdienst#E14001630Übergabe an Spätdienst#",
};

struct MonthFile {
    QTemporaryDir dir;
    QString path;
    StringList lines;
    MonthFile() {
        for (int e = 0; e < 500; ++e) {
            const QString key = QString::asprintf("MA%03d", e);
            for (int day = 1; day <= 31; ++day)
                lines.Add(QString::asprintf("%4i%2.2i%2.2i%s=", 2024, 3, day, qPrintable(key)) +
                          QString::fromUtf8(kEntries[(e + day) % std::size(kEntries)]));
        }
        path = dir.filePath(QStringLiteral("dv202403.vld"));
        ActiveSession().folderSettings.encipherAppointmentFiles = false;
        SaveListToFile(path, lines);
    }
};

MonthFile& Month() {
    static MonthFile m;
    return m;
}

void BM_ReadAllFromUtf8Baseline(benchmark::State& state) {
    const QString path = Month().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

// What any list of lines costs: one string per line, here split by Qt itself.
void BM_ReadAllSplitBaseline(benchmark::State& state) {
    const QString path = Month().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

void BM_LoadDataFilePlain(benchmark::State& state) {
    const QString path = Month().path;
    for (auto _ : state) {
        StringList list;
        LoadDataFile(ActiveCoreSession(), path, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

void BM_SaveListToFilePlain(benchmark::State& state) {
    const QString path = Month().dir.filePath(QStringLiteral("dv202404.vld"));
    for (auto _ : state) SaveListToFile(path, Month().lines);
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

void BM_PlainSaveAndLoad(benchmark::State& state) {
    const QString path = Month().dir.filePath(QStringLiteral("dv202406.vld"));
    for (auto _ : state) {
        StringList list = Month().lines;
        SaveDataFile(ActiveCoreSession(), path, list);
        LoadDataFile(ActiveCoreSession(), path, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

void BM_EncipheredSaveAndLoad(benchmark::State& state) {
    const QString path = Month().dir.filePath(QStringLiteral("dv202405.vld"));
    ActiveSession().folderSettings.encipherAppointmentFiles = true;
    for (auto _ : state) {
        StringList list = Month().lines;
        SaveDataFile(ActiveCoreSession(), path, list);
        LoadDataFile(ActiveCoreSession(), path, list);
        benchmark::DoNotOptimize(list);
    }
    ActiveSession().folderSettings.encipherAppointmentFiles = false;
    state.SetItemsProcessed(state.iterations() * Month().lines.Count());
}

}  // namespace

BENCHMARK(BM_ReadAllFromUtf8Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllSplitBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFilePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveListToFilePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSaveAndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredSaveAndLoad)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv);
}
