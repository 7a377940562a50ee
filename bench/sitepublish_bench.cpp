// The web site's runs on a generated site of 15 months, 60 employees at 8
// rows: a full run, one month, the changes run after one changed day, and the
// collection of changed files right after a complete upload.
#include <benchmark/benchmark.h>
#include "core/employeelists.h"

#include "benchsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/viewdate.h"
#include "planner/plannerstate.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webpublishsession.h"
#include "website/activesite.h"

namespace {

constexpr int kEmployees = 60;
constexpr int kRows = 8;

bool WriteSmall(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(2048, 'j')) == 2048;
}

struct Site {
    QTemporaryDir folder;
    SiteContext period;
    Site() {
        DataFolder().path = folder.path() + u'/';
        BuildCatalogue(ActiveCoreSession());
        ActiveSession().view.todayYear = ActiveSession().view.shownYear = 2024;
        ActiveSession().view.todayMonth = ActiveSession().view.shownMonth = 3;
        ActiveSession().view.todayDay = ActiveSession().view.shownDay = 12;
        ActiveSession().view.rowsPerPage = kRows;
        StringList keys;
        for (int e = 0; e < kEmployees; ++e) keys.Add(QString::asprintf("MA%03d", e));
        ActiveSession().employeeLists.shownEmployees = ActiveSession().employeeLists.allEmployees = keys;
        ActiveSession().planner.view.PageCount = (kEmployees + kRows - 1) / kRows;
        period.root = DataFolder().path + "web/rararidova";
        period.period = ComputeWebPeriod(2024, 1, 0, 14);  // January 2024 to March 2025
        QDir().mkpath(period.root + "/dir_bilder");
        InstallSiteWriterOwner(ActiveSession());
        SiteWriterHooks& w = ActiveSession().webPublish.siteWriters;
        const auto monthFolder = [this] {
            const QString f = QString::asprintf("%s/dir_%4.4i_%2.2i", qPrintable(period.root),
                                                ActiveSession().view.shownYear, ActiveSession().view.shownMonth);
            QDir().mkpath(f);
            return f;
        };
        w.RenderOverviewImages = [monthFolder](const SiteContext&, int page) {
            const ViewState& v = ActiveSession().view;
            return WriteSmall(monthFolder() + QString::asprintf("/v%i_%4.4i%2.2i%2.2i_%i.jpg", v.viewMode, v.shownYear,
                                                                v.shownMonth, v.shownDay, page));
        };
        w.RenderEmployeeMonthImages = [monthFolder](const SiteContext&, const QString& key, int) {
            return WriteSmall(monthFolder() + QString::asprintf("/e_%4.4i%2.2i_", ActiveSession().view.shownYear, ActiveSession().view.shownMonth) +
                              key + ".jpg");
        };
    }
};

// The process's peak resident memory; run a benchmark alone to compare peaks.
double PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

Site& TheSite() {
    static Site s;
    return s;
}

void BM_FullRun(benchmark::State& state) {
    Site& s = TheSite();
    int busy = 0;
    for (auto _ : state) {
        WebUploadState log;
        benchmark::DoNotOptimize(GenerateWholeSite(ActiveSession(), log, busy, s.period));
    }
    (void)s;
    state.counters["peakKiB"] = PeakKiB();
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneMonth(benchmark::State& state) {
    Site& s = TheSite();
    for (auto _ : state) benchmark::DoNotOptimize(GenerateWebMonth(ActiveSession(), s.period, 2024, 5).files);
    state.counters["peakKiB"] = PeakKiB();
}
BENCHMARK(BM_OneMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// One changed day: the run renders the day's month, week row, day and
// employee, and the neighbouring months' pages.
void BM_ChangesRunAfterOneDay(benchmark::State& state) {
    Site& s = TheSite();
    ChangesRun run;
    for (auto _ : state) {
        state.PauseTiming();
        SaveListToFile(ActiveSession().catalogue.LatestChangesFilePath, StringList{"20240515MA007=1"});
        state.ResumeTiming();
        WebUploadState log;
        run = RegenerateForChanges(ActiveSession(), log, s.period);
    }
    state.counters["files"] = run.regeneratedFileCount;
    state.counters["bound"] = 2 * (7 * ActiveSession().planner.view.PageCount + 1);
}
BENCHMARK(BM_ChangesRunAfterOneDay)->Unit(benchmark::kMillisecond)->Iterations(5);

// The collection over the whole site after a complete upload, and after an
// update run that changed nothing but the stamp picture.
struct Collection {
    QStringList lines;
    UploadCounters counters;
};
Collection CollectFrom(const SiteContext& period, WebDatabase db) {
    Collection c;
    WebDbEntries entries;
    CollectChangedFiles(period.root, "/rararidova", db, c.lines, entries, c.counters);
    return c;
}

void BM_CollectAfterCompleteUpload(benchmark::State& state) {
    Site& s = TheSite();
    if (!QDir(s.period.root + "/dir_2024_01").exists()) {
        WebUploadState log;
        int busy = 0;
        (void)GenerateWholeSite(ActiveSession(), log, busy, s.period);
    }
    WebDatabase uploaded;
    {
        QStringList lines;
        WebDbEntries entries;
        UploadCounters counters;
        CollectChangedFiles(s.period.root, "/rararidova", uploaded, lines, entries, counters);
    }
    Collection c;
    for (auto _ : state) c = CollectFrom(s.period, uploaded);
    state.counters["listed"] = c.lines.size();
    QFile stamp(s.period.root + "/akt_stand.jpg");
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
    stamp.close();
    c = CollectFrom(s.period, uploaded);
    state.counters["listedAfterStamp"] = c.lines.size();
    state.counters["files"] = c.counters.knownFiles;
}
BENCHMARK(BM_CollectAfterCompleteUpload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv);
}
