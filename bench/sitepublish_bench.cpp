// The web site's runs on a generated site of 15 months, 60 employees at 8
// rows: a full run, one month, the changes run after one changed day, and the
// collection of changed files right after a complete upload.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "benchsession.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "core/viewdate.h"
#include "planner/plannerstate.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/uploadlinks.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webpublishsession.h"
#include "website/sitewriters.h"

namespace {

// Builds one temporary site in the session and times generation, change collection and the upload
// gate on it. TheSite sets up the session once, and TheWholeSite adds the pages when a benchmark
// needs them on disk. Pictures go through SmallPictures, which writes tiny files, so drawing them
// costs nothing here. The benchmarks share the session and the folder, so what one writes is there
// for the next.
constexpr int kEmployees = 60;
constexpr int kRows = 8;

// True only when the file opened and all 2048 bytes were accepted; an existing file is replaced.
bool WriteSmall(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(2048, 'j')) == 2048;
}

// Small files in place of the pictures, in the shown month's folder.
class SmallPictures : public SitePictureWriter {
  public:
    // Holds the session by reference and reads its view at each call, so the files follow the
    // month being generated. The session must outlive this object.
    SmallPictures(Session& session, const QString& root) : session_(session), root_(root) {}
    // The name carries view mode, date and page: mode 2 on 12 March 2024, page 1, gives
    // v2_20240312_1.jpg.
    bool RenderOverviewImages(const SiteContext&, int page) override {
        const ViewState& v = session_.view;
        return WriteSmall(MonthFolder() + QString::asprintf("/v%i_%4.4i%2.2i%2.2i_%i.jpg", v.viewMode,
                                                            v.shownYear, v.shownMonth, v.shownDay, page));
    }
    bool RenderEmployeeMonthImages(const SiteContext&, const QString& key, int) override {
        return WriteSmall(
            MonthFolder() +
            QString::asprintf("/e_%4.4i%2.2i_", session_.view.shownYear, session_.view.shownMonth) + key +
            ".jpg");
    }

  private:
    // Creates the folder when it is missing, for example dir_2024_03. TheWholeSite looks for a
    // folder named this way.
    QString MonthFolder() const {
        const QString f = QString::asprintf("%s/dir_%4.4i_%2.2i", qPrintable(root_), session_.view.shownYear,
                                            session_.view.shownMonth);
        QDir().mkpath(f);
        return f;
    }
    Session& session_;
    QString root_;
};

// The constructor points the session at this folder and connects the pictures to it, so a Site has
// to stay alive while benchmarks use the session. Declared first, the temporary folder is removed
// last.
struct Site {
    QTemporaryDir folder;
    SiteContext period;
    std::unique_ptr<SmallPictures> pictures;
    explicit Site(Session& session) {
        // The closing slash matters, because the site's root below is made by plain concatenation.
        session.dataFolder.path = folder.path() + u'/';
        BuildCatalogue(session);
        session.view.todayYear = session.view.shownYear = 2024;
        session.view.todayMonth = session.view.shownMonth = 3;
        session.view.todayDay = session.view.shownDay = 12;
        session.view.rowsPerPage = kRows;
        StringList keys;
        for (int e = 0; e < kEmployees; ++e) keys.Add(QString::asprintf("MA%03d", e));
        session.employeeLists.shownEmployees = session.employeeLists.allEmployees = keys;
        // Rounds up: (60 + 7) / 8 gives 8 pages, the last one with only 4 employees.
        session.planner.view.PageCount = (kEmployees + kRows - 1) / kRows;
        period.root = session.dataFolder.path + "web/rararidova";
        period.period = ComputeWebPeriod(2024, 1, 0, 14);  // January 2024 to March 2025
        // Creates the site's root on the way, as mkpath makes missing parents too.
        QDir().mkpath(period.root + "/dir_bilder");
        // On the heap the object keeps its address, whatever happens to the pointer that owns it.
        pictures = std::make_unique<SmallPictures>(session, period.root);
        session.webPublish.siteWriters.Connect(*pictures);
    }
};

// The process's peak resident memory; run a benchmark alone to compare peaks.
double PeakKiB() {
    // This peak never falls during the process, so a later benchmark also shows what earlier ones
    // needed.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

Site& TheSite(Session& session) {
    // Built on the first call only; the session passed in later calls is not looked at.
    static Site s(session);
    return s;
}

// The site with every page, made once for the benchmarks that read it.
Site& TheWholeSite(Session& session) {
    Site& s = TheSite(session);
    // The folder of the period's first month serves as the sign that the site exists. After
    // BM_FullRun nothing is generated again; when this benchmark is run alone, the site is made
    // here, before the timed loop.
    if (!QDir(s.period.root + "/dir_2024_01").exists()) {
        WebUploadState log;
        int busy = 0;
        (void)GenerateWholeSite(session, log, busy, s.period);
    }
    return s;
}

void BM_FullRun(benchmark::State& state, Session& session) {
    // Fetched before the loop, so that setting up the site is not timed.
    Site& s = TheSite(session);
    int busy = 0;
    for (auto _ : state) {
        WebUploadState log;
        benchmark::DoNotOptimize(GenerateWholeSite(session, log, busy, s.period));
    }
    (void)s;
    state.counters["peakKiB"] = PeakKiB();
}

void BM_OneMonth(benchmark::State& state, Session& session) {
    Site& s = TheSite(session);
    for (auto _ : state) benchmark::DoNotOptimize(GenerateWebMonth(session, s.period, 2024, 5).files);
    state.counters["peakKiB"] = PeakKiB();
}

// One changed day: the run renders the day's month, week row, day and
// employee, and the neighbouring months' pages.
void BM_ChangesRunAfterOneDay(benchmark::State& state, Session& session) {
    Site& s = TheSite(session);
    ChangesRun run;
    for (auto _ : state) {
        // Writing the change list is kept out of the time. It is written anew for each iteration,
        // so each run starts from the same single change, whatever the run before did with the
        // file.
        state.PauseTiming();
        SaveListToFile(session.catalogue.LatestChangesFilePath, StringList{"20240515MA007=1"});
        state.ResumeTiming();
        WebUploadState log;
        run = RegenerateForChanges(session, log, s.period);
    }
    state.counters["files"] = run.regeneratedFileCount;
    // With 8 pages this is 2 * (7 * 8 + 1) = 114, reported beside the files for comparison.
    state.counters["bound"] = 2 * (7 * session.planner.view.PageCount + 1);
}

// The collection over the whole site after a complete upload, and after an
// update run that changed nothing but the stamp picture.
struct Collection {
    QStringList lines;
    UploadCounters counters;
};
// The database comes by value, so a pass cannot alter the caller's and each iteration compares
// with the same state.
Collection CollectFrom(const SiteContext& period, WebDatabase db) {
    Collection c;
    WebDbEntries entries;
    CollectChangedFiles(period.root, "/rararidova", db, c.lines, entries, c.counters);
    return c;
}

void BM_CollectAfterCompleteUpload(benchmark::State& state, Session& session) {
    Site& s = TheWholeSite(session);
    // The first collection starts from an empty database. Its lists are thrown away and only the
    // database is kept, standing for the finished upload.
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
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. A time one day
    // ahead is later than the one the file had during the timed passes.
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
    stamp.close();
    c = CollectFrom(s.period, uploaded);
    state.counters["listedAfterStamp"] = c.lines.size();
    state.counters["files"] = c.counters.knownFiles;
}

// The link gate of a first upload over the whole site (every file new), the
// server taking every file (0) or refusing the first of the start folder's
// pages (1), with transfers that cost nothing: what the gate itself adds.
void BM_UploadGateOverWholeSite(benchmark::State& state, Session& session) {
    Site& s = TheWholeSite(session);
    // The parent of the site's root, since the paths in the list already begin with /rararidova.
    const QString base = QFileInfo(s.period.root).absolutePath();
    QStringList list{"ftpserver=", "ftpbenutzer=", "ftppasswort=", "velorindir=" + base};
    {
        WebDatabase none;
        WebDbEntries entries;
        UploadCounters counters;
        CollectChangedFiles(s.period.root, "/rararidova", none, list, entries, counters);
        // Orders the list before the loop, which then sends in list order without timing the
        // ordering.
        OrderForUpload(list, none);
    }
    QString refused;
    if (state.range(0) == 1)
        for (const QString& line : list)
            if (line.startsWith("dat=/rararidova/x") && line.endsWith(".html")) {
                // Drops the four characters of dat= so that the path compares equal to what the
                // uploader is given. With argument 0 no path is chosen and none is refused.
                refused = line.mid(4);
                break;
            }
    int sent = 0, failedLines = 0;
    for (auto _ : state) {
        sent = 0;
        // A new gate for each iteration, because it gathers state from the folders and files it is
        // shown.
        UploadLinkGate gate(base, list, {}, [](const QString&) { return std::optional<QStringList>(); });
        // The callbacks touch no network: the first refuses just the chosen path, the second
        // agrees and the third does nothing.
        const GatedUploader uploader{[&](const QString&, const QString& path) { return path != refused; },
                                     [](const QString&) { return true; }, [](const QString&) {}};
        QStringList failed, later;
        const auto send = [&](const QString& line, UploadLinkGate::Step step) {
            if (SendThroughGate(gate, step, base, line, uploader, failed) == GatedSend::Sent) ++sent;
        };
        // Walks the list once, telling the gate of folders and asking it before each file. Files
        // answered with Later wait until the others are through.
        for (const QString& line : list) {
            if (line.startsWith("dir=")) gate.FolderEntered(line.mid(4), true);
            if (!line.startsWith("dat=")) continue;
            const UploadLinkGate::Step step = gate.Before(line.mid(4));
            if (step == UploadLinkGate::Step::Later)
                later << line;
            else
                send(line, step);
        }
        // Asks again with the second argument true, now that the gate has seen the outcome of the
        // first pass.
        for (const QString& line : later) send(line, gate.Before(line.mid(4), true));
        failedLines = int(failed.size());
    }
    // Counts only file lines, leaving out the folders and the four settings at the head of the
    // list.
    state.counters["files"] = double(list.filter(QRegularExpression("^dat=")).size());
    state.counters["sent"] = sent;
    state.counters["failedLines"] = failedLines;
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    // A fixed count stops the library from repeating the costly run to reach its minimum time.
    RegisterOnSession("BM_FullRun", BM_FullRun, session)->Unit(benchmark::kMillisecond)->Iterations(1);
    RegisterOnSession("BM_OneMonth", BM_OneMonth, session)->Unit(benchmark::kMillisecond)->Iterations(3);
    RegisterOnSession("BM_ChangesRunAfterOneDay", BM_ChangesRunAfterOneDay, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    RegisterOnSession("BM_CollectAfterCompleteUpload", BM_CollectAfterCompleteUpload, session)
        ->Unit(benchmark::kMillisecond);
    // The two arguments arrive as state.range(0) and give two separate results.
    RegisterOnSession("BM_UploadGateOverWholeSite", BM_UploadGateOverWholeSite, session)
        ->Unit(benchmark::kMillisecond)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3);
}

int main(int argc, char** argv) {
    // The whole run lays out text for the pages: the fonts need an application.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to follow the line above, as the platform is chosen while the application is
    // constructed.
    QGuiApplication app(argc, argv);
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
