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

    Folder(Session& session, int lines) {
        session.dataFolder.path = dir.path() + u'/';
        session.user.userName = QStringLiteral("tester");
        session.folderSettings.encipherAppointmentFiles = false;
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
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0001_1202403_tester_PC-TES_05__AB.vld"), day);
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0002_3202403_tester_PC-TES_05hwAB.vld"), newHints);
        SaveListToFile(session.dataFolder.path + QStringLiteral("dx_0003_7202403_tester_PC-TES_aw1AB.vld"), presenceFile);
    }
};

Folder& FolderOf(Session& session, int lines) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto& f = folders[lines];
    if (!f) f = std::make_unique<Folder>(session, lines);
    session.dataFolder.path = f->dir.path() + u'/';
    return *f;
}

void BM_MergeLargeChangeFiles(benchmark::State& state, Session& session) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(session, lines);
    for (auto _ : state) {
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

// What any merge costs at least: reading the three files and copying the lists.
void BM_ReadAndCopyBaseline(benchmark::State& state, Session& session) {
    const int lines = static_cast<int>(state.range(0));
    Folder& f = FolderOf(session, lines);
    for (auto _ : state) {
        StringList descriptions = f.descriptions, hints = f.hints, presence = f.presence, file;
        descriptions.Lines().detach();
        hints.Lines().detach();
        presence.Lines().detach();
        for (const QString& path : FindOwnChangeFiles(session, u'1', QStringLiteral("202403")) +
                                       FindOwnChangeFiles(session, u'3') + FindOwnChangeFiles(session, u'7')) {
            LoadDataFile(session, path, file);
            benchmark::DoNotOptimize(file);
        }
        benchmark::DoNotOptimize(descriptions);
    }
    state.SetItemsProcessed(state.iterations() * lines * 3);
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_ReadAndCopyBaseline", BM_ReadAndCopyBaseline, session)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_MergeLargeChangeFiles", BM_MergeLargeChangeFiles, session)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
