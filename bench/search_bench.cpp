// A period search over ten years of month files for 300 employees for a text
// that is rare, beside a plain read of the same 120 files: the search reads
// one month at a time and should cost at most about twice the plain read.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchfolder.h"
#include "benchsession.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "planner/employeesearch.h"
#include "recurring/recurringstore.h"
#include "session/session.h"

namespace {

struct Folder {
    QTemporaryDir dir;
    QStringList paths;
    BenchFolderShape shape;
    explicit Folder(Session& session) {
        session.dataFolder.path = dir.path() + QStringLiteral("/");
        StringList recurring;
        paths = WriteBenchMonthFiles(session, shape, &recurring);
        session.recurring.store.RecurringList = recurring;
        // The rare text: one item in the middle of the period.
        StringList lines;
        LoadDataFile(session, paths[60], lines);
        lines[17] += QStringLiteral("E09001000Zahnarzt Dr. Quast#");
        SaveListToFile(paths[60], lines);
    }
};

Folder& Data(Session& session) {
    static Folder folder(session);
    return folder;
}

void BM_PlainReadOfTheMonthFiles(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    for (auto _ : state) {
        for (const QString& path : f.paths) {
            StringList lines;
            benchmark::DoNotOptimize(LoadDataFile(session, path, lines));
        }
    }
}

void BM_PeriodSearchForARareText(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    AppointmentSearchRequest request;
    request.text = QStringLiteral("quast");
    request.period = {1, f.shape.firstYear, 12, f.shape.firstYear + f.shape.years - 1, 12 * f.shape.years};
    int hits = 0;
    for (auto _ : state) {
        const AppointmentSearchResult result = SearchAppointments(session, request, false);
        hits = result.hitCount;
    }
    state.counters["hits"] = hits;
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_PlainReadOfTheMonthFiles", BM_PlainReadOfTheMonthFiles, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_PeriodSearchForARareText", BM_PeriodSearchForARareText, session)
        ->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
