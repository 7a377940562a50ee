// Merging the own change files of one large change each: a day file whose
// descriptions replace every description of the month, a hint file adding as
// many hints and a presence file. Ten times the lines should take about ten
// times as long.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <ctime>
#include <map>

#include "benchsession.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/useridentity.h"

namespace {

// One folder of change files on disk together with the lists they are merged into. The constructor
// points the session at its temporary directory and writes the three files there. The three lists
// stay as built, since every merge works on copies, so one folder serves any number of merges.
struct Folder {
    QTemporaryDir dir;
    StringList descriptions, hints, presence;

    Folder(Session& session, int lines) {
        session.dataFolder.path = dir.path() + u'/';
        session.user.userName = QStringLiteral("tester");
        session.folderSettings.encipherAppointmentFiles = false;
        StringList day{QStringLiteral("vorher20240305AB=keinTermin"), QStringLiteral("20240305AB=E0800#")};
        StringList newHints, presenceFile;
        for (int i = 0; i < lines; ++i) {
            // Six padded digits keep the keys distinct and equally long up to 999,999: i = 7 gives
            // 20240305MA0000070800-E.
            const QString key = QString::asprintf("20240305MA%06i0800-E", i);
            descriptions.Add(key + QStringLiteral("=alt"));
            // The file writes the key in lower case while the list holds MA and E in capitals, so
            // replacing a description takes a match that ignores case.
            day.Add(key.toLower() + QStringLiteral("=neu"));
            hints.Add(QString::asprintf("MA%06i=Termin alt", i));
            newHints.Add(QString::asprintf("MA%06i=Termin neu", i));
            presence.Add(QString::asprintf("MA%06i=in", i));
            // Even numbers repeat the state the list already holds, odd ones carry delete:
            // ma000006=in, then ma000007=delete.
            presenceFile.Add(QString::asprintf("ma%06i=%s", i, i % 2 ? "delete" : "in"));
        }
        // The names carry the user name set above, and the digit before 202403 tells the three
        // apart: 1, 3 and 7, the digits the baseline hands to FindOwnChangeFiles.
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0001_1202403_tester_PC-TES_05__AB.vld"),
                       day);
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0002_3202403_tester_PC-TES_05hwAB.vld"),
                       newHints);
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0003_7202403_tester_PC-TES_aw1AB.vld"),
                       presenceFile);
    }
};

// Builds the folder of a size on first use and keeps it until the program ends, so the benchmarks
// share it and its files are written once.
Folder& FolderOf(Session& session, int lines) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto& f = folders[lines];
    if (!f) f = std::make_unique<Folder>(session, lines);
    // The session has a single data folder path, and the last call may have been for another size;
    // without this line the merges would read that size's files.
    session.dataFolder.path = f->dir.path() + u'/';
    return *f;
}

void BM_MergeLargeChangeFiles(benchmark::State& state, Session& session) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(session, lines);
    for (auto _ : state) {
        // Fresh copies in every iteration, because a merge changes its lists and a second one
        // would otherwise start from the merged result.
        StringList entries, descriptions = f.descriptions, hints = f.hints, presence = f.presence;
        MergeMonthChangeFilesInto(session, entries, &descriptions, 2024, 3);
        MergeHintChangeFiles(session, hints);
        MergePresenceChangeFiles(session, presence);
        benchmark::DoNotOptimize(descriptions);
        benchmark::DoNotOptimize(hints);
        benchmark::DoNotOptimize(presence);
    }
    state.SetItemsProcessed(state.iterations() * lines * 3);
}

// Counts only the time this thread spends on the processor, so waiting for other processes is left
// out.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One merge of the files of the given size, in seconds of this thread's CPU.
double MergeOnce(Session& session, int lines) {
    // Fetched before the clock starts, so that writing the files of a new size is not counted.
    Folder& f = FolderOf(session, lines);
    StringList entries, descriptions = f.descriptions, hints = f.hints, presence = f.presence;
    const double start = ThreadSeconds();
    MergeMonthChangeFilesInto(session, entries, &descriptions, 2024, 3);
    MergeHintChangeFiles(session, hints);
    MergePresenceChangeFiles(session, presence);
    const double spent = ThreadSeconds() - start;
    benchmark::DoNotOptimize(descriptions);
    benchmark::DoNotOptimize(hints);
    benchmark::DoNotOptimize(presence);
    return spent;
}

// Both sizes side by side: ten merges of 20,000 lines beside one of 200,000
// in every iteration, so that a busy machine weighs on both alike.
void BM_MergeGrowth(benchmark::State& state, Session& session) {
    (void)MergeOnce(session, 20000);
    (void)MergeOnce(session, 200000);
    // The two merges above are thrown away; they leave both folders built before the first
    // iteration.
    double small = 0, large = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) small += MergeOnce(session, 20000);
        large += MergeOnce(session, 200000);
    }
    // Both sums grow with the iterations, so their number cancels out. After 3 iterations with
    // small = 3.0 and large = 3.3 the figure is 3.3 / 0.3 = 11, where linear growth gives about
    // 10. The lower bound prevents a division by zero.
    state.counters["merge_growth_200k_vs_20k"] = large / std::max(1e-9, small / 10);
}

// What any merge costs at least: reading the three files and copying the lists.
void BM_ReadAndCopyBaseline(benchmark::State& state, Session& session) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(session, lines);
    for (auto _ : state) {
        StringList descriptions = f.descriptions, hints = f.hints, presence = f.presence, file;
        // A copied Qt list shares its data until it is written to. Detaching forces the real copy,
        // which a merge pays for at its first change.
        descriptions.Lines().detach();
        hints.Lines().detach();
        presence.Lines().detach();
        for (const OwnChangeFile& own : FindOwnChangeFiles(session, QStringLiteral("137"))) {
            LoadDataFile(session, own.path, file);
            benchmark::DoNotOptimize(file);
        }
        benchmark::DoNotOptimize(descriptions);
    }
    state.SetItemsProcessed(state.iterations() * lines * 3);
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_ReadAndCopyBaseline", BM_ReadAndCopyBaseline, session)
        ->Arg(20000)
        ->Arg(200000)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_MergeLargeChangeFiles", BM_MergeLargeChangeFiles, session)
        ->Arg(20000)
        ->Arg(200000)
        ->Unit(benchmark::kMillisecond);
    // Takes no Arg, as both sizes are fixed inside.
    RegisterOnSession("BM_MergeGrowth", BM_MergeGrowth, session)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(10.0);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
