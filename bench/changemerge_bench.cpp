// Merging the own change files of one large change each: a day file whose
// descriptions replace every description of the month, a hint file adding as
// many hints and a presence file. Ten times the lines should take about ten
// times as long.
#include <benchmark/benchmark.h>
#include "core/useridentity.h"

#include "benchsession.h"

#include <QTemporaryDir>
#include <map>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"

namespace {

struct Folder {
    QTemporaryDir dir;
    StringList descriptions, hints, presence;

    explicit Folder(int lines) {
        DataFolder().path = dir.path() + u'/';
        CurrentUser().userName = QStringLiteral("tester");
        ActiveSession().folderSettings.encipherAppointmentFiles = false;
        StringList day{QStringLiteral("vorher20240305AB=keinTermin"), QStringLiteral("20240305AB=E0800#")};
        StringList newHints, presenceFile;
        for (int i = 0; i < lines; ++i) {
            const QString key = QString::asprintf("20240305MA%06i0800-E", i);
            descriptions.Add(key + QStringLiteral("=alt"));
            day.Add(key.toLower() + QStringLiteral("=neu"));
            hints.Add(QString::asprintf("MA%06i=Termin alt", i));
            newHints.Add(QString::asprintf("MA%06i=Termin neu", i));
            presence.Add(QString::asprintf("MA%06i=in", i));
            presenceFile.Add(QString::asprintf("ma%06i=%s", i, i % 2 ? "delete" : "in"));
        }
        SaveListToFile(DataFolder().path + QStringLiteral("dx_0001_1202403_tester_PC-TES_05__AB.vld"), day);
        SaveListToFile(DataFolder().path + QStringLiteral("dx_0002_3202403_tester_PC-TES_05hwAB.vld"), newHints);
        SaveListToFile(DataFolder().path + QStringLiteral("dx_0003_7202403_tester_PC-TES_aw1AB.vld"), presenceFile);
    }
};

Folder& FolderOf(int lines) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto& f = folders[lines];
    if (!f) f = std::make_unique<Folder>(lines);
    DataFolder().path = f->dir.path() + u'/';
    return *f;
}

void BM_MergeLargeChangeFiles(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(lines);
    for (auto _ : state) {
        StringList entries, descriptions = f.descriptions, hints = f.hints, presence = f.presence;
        MergeMonthChangeFilesInto(ActiveCoreSession(), entries, &descriptions, 2024, 3);
        MergeHintChangeFiles(ActiveCoreSession(), hints);
        MergePresenceChangeFiles(ActiveCoreSession(), presence);
        benchmark::DoNotOptimize(descriptions);
        benchmark::DoNotOptimize(hints);
        benchmark::DoNotOptimize(presence);
    }
    state.SetItemsProcessed(state.iterations() * lines * 3);
}

// What any merge costs at least: reading the three files and copying the lists.
void BM_ReadAndCopyBaseline(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(lines);
    for (auto _ : state) {
        StringList descriptions = f.descriptions, hints = f.hints, presence = f.presence, file;
        descriptions.Lines().detach();
        hints.Lines().detach();
        presence.Lines().detach();
        for (const QString& path : FindOwnChangeFiles(ActiveCoreSession(), u'1', QStringLiteral("202403")) +
                                       FindOwnChangeFiles(ActiveCoreSession(), u'3') + FindOwnChangeFiles(ActiveCoreSession(), u'7')) {
            LoadDataFile(ActiveCoreSession(), path, file);
            benchmark::DoNotOptimize(file);
        }
        benchmark::DoNotOptimize(descriptions);
    }
    state.SetItemsProcessed(state.iterations() * lines * 3);
}

}  // namespace

BENCHMARK(BM_ReadAndCopyBaseline)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLargeChangeFiles)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv);
}
