// "Alle Dateien erstellen" with the real page and picture writers, through the
// program's windows, for a firm of 50 and of 300 employees over the same three
// months: the time should grow with the employees (6 times the employees, at
// most 7 times the time), and the larger run should keep several cores busy.
// A second run over the same data should write again only what shows its time.
// BM_WholeSiteFifteenMonths is the run of a whole period at 300 employees.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <ctime>
#include <memory>

#include "app/mainform.h"
#include "app/startup.h"
#include "benchfolder.h"
#include "benchsession.h"
#include "core/datafolderchoice.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/messagewindow.h"
#include "core/forms/storetelling.h"
#include "core/opening.h"
#include "planner/navigation.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/registry.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "webpublish/webwindow.h"
#include "website/webcolours.h"

namespace {

const QDateTime kNow(QDate(2024, 3, 12), QTime(10, 30, 0));

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A data folder of employees with a year of months and a recurring rule each,
// opened in the session as the program opens it.
class Firm {
  public:
    Firm(Session& session, int employees, int monthsBefore, int monthsAfter) : session_(session) {
        const QString data = dir_.path() + QStringLiteral("/daten/");
        QDir().mkpath(data);
        session = Session();  // not Session{}: the canvas has an explicit constructor
        session.user.userName = QStringLiteral("bench");
        session.user.computerName = QStringLiteral("PC-BENCH");
        session.view.todayYear = session.view.shownYear = 2024;
        session.view.todayMonth = session.view.shownMonth = 3;
        session.view.todayDay = session.view.shownDay = 12;
        session.dataFolder.path = data;
        mainWindow_ = CreateForms(session);
        (void)CreateDefaultFiles(session, data);
        StringList keys, recurring;
        for (int e = 0; e < employees; ++e) keys.Add(BenchEmployeeKey(e));
        SaveListToFile(data + QStringLiteral("dvma3.vld"), keys);
        BuildCatalogue(session);
        (void)WriteBenchMonthFiles(session, BenchFolderShape{2024, 1, employees}, &recurring);
        SaveListToFile(data + QStringLiteral("dvwtermin.vld"), recurring);
        (void)OpenDataFolder(session, MessageBoxTalk());
        ShowMonthAt(session, 2024, 3);
        WebSettingsState& w = session.webPublish.webSettings;
        w.localWebFolder = data + QStringLiteral("web/");
        w.CBoxVormonat = monthsBefore;
        w.CBoxFolmonat = monthsAfter;
        w.backgroundColour = kStandardBackground;
        w.buttonColour = kStandardButton;
        (void)PrepareLocalWebFolder(session, w, TWebAnsichtForm::SiteIcon(), [](const QString&) {});
        site_ = WebSiteOf(w, kNow.date());
    }

    struct Run {
        double wall = 0, cpu = 0;
        int files = 0;
    };
    ~Firm() { DestroyForms(std::move(mainWindow_)); }
    Firm(const Firm&) = delete;
    Firm& operator=(const Firm&) = delete;

    Run Generate() {
        Run run;
        const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        WebUploadState log;
        int busy = 0;
        const SiteRun result = GenerateWholeSite(session_, log, busy, site_);
        run.wall = Seconds(CLOCK_MONOTONIC) - wall;
        run.cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        if (result != SiteRun::Done) return {};
        QDirIterator files(site_.root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            ++run.files;
        }
        return run;
    }

    struct Rewritten {
        int files = -1;
        int besidesPictures = -1;  // files other than the JPEG pictures
    };
    // Files a run wrote again over the unchanged data of the run before,
    // secondsLater: a file left alone keeps its inode and its time. Every
    // picture carries the run's date and time in its footer (akt_stand.jpg
    // is nothing else), so a run in a later minute rewrites the pictures and
    // nothing else; a run in the same minute rewrites nothing.
    Rewritten RewrittenByAnotherRun(int secondsLater) {
        const auto snapshot = [this] {
            QMap<QString, std::pair<ino_t, timespec>> out;
            QDirIterator files(site_.root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                struct stat info {};
                if (::stat(QFile::encodeName(files.next()).constData(), &info) == 0)
                    out.insert(files.filePath(), {info.st_ino, info.st_mtim});
            }
            return out;
        };
        const auto before = snapshot();
        Clock::SetFixed(kNow.addSecs(secondsLater));
        const bool done = Generate().files > 0;
        Clock::SetFixed(kNow);
        if (!done) return {};
        Rewritten rewritten{0, 0};
        const auto after = snapshot();
        for (auto [path, was] : after.asKeyValueRange()) {
            const auto old = before.value(path, {0, {}});
            if (old.first == was.first && old.second.tv_sec == was.second.tv_sec &&
                old.second.tv_nsec == was.second.tv_nsec)
                continue;
            ++rewritten.files;
            if (!path.endsWith(QLatin1String(".jpg"))) ++rewritten.besidesPictures;
        }
        return rewritten;
    }

  private:
    Session& session_;
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> mainWindow_;
    SiteContext site_;
};

void BM_WebGrowth(benchmark::State& state, Session& session) {
    Firm::Run small, large;
    Firm::Rewritten sameMinute, nextMinute;
    for (auto _ : state) {
        {
            Firm firm(session, 50, 1, 1);
            small = firm.Generate();
        }
        Firm firm(session, 300, 1, 1);
        large = firm.Generate();
        sameMinute = firm.RewrittenByAnotherRun(20);
        nextMinute = firm.RewrittenByAnotherRun(60);
    }
    if (small.files == 0 || large.files == 0 || sameMinute.files < 0 || nextMinute.files < 0)
        state.SkipWithError("the run failed");
    // Goal: only the files that show the time of the run: none within its
    // minute, the pictures only a minute later.
    state.counters["web_rewritten_same_minute_300"] = sameMinute.files;
    state.counters["web_rewritten_next_minute_300"] = nextMinute.files;
    state.counters["web_rewritten_next_minute_not_pictures_300"] = nextMinute.besidesPictures;
    state.counters["web_seconds_50"] = small.wall;
    state.counters["web_seconds_300"] = large.wall;
    state.counters["web_files_300"] = large.files;
    state.counters["web_growth_300_vs_50"] = large.wall / std::max(1e-9, small.wall);
    state.counters["web_cpu_per_wall"] = large.cpu / std::max(1e-9, large.wall);
}

void BM_WholeSiteFifteenMonths(benchmark::State& state, Session& session) {
    Firm::Run run;
    for (auto _ : state) {
        Firm firm(session, 300, 1, 13);
        run = firm.Generate();
    }
    if (run.files == 0) state.SkipWithError("the run failed");
    state.counters["web_seconds_300x15"] = run.wall;
    state.counters["web_files_300x15"] = run.files;
    state.counters["web_cpu_per_wall_300x15"] = run.cpu / std::max(1e-9, run.wall);
}

// A message would stop the run: it is printed and answered "Ja".
class PrintedMessages : public MessageWindow {
  public:
    int Ask(const QString& text, int) override {
        fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    void ShowNotice(const QString& text) override { fprintf(stderr, "%s\n", qPrintable(text)); }
};

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_WebGrowth", BM_WebGrowth, session)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
    RegisterOnSession("BM_WholeSiteFifteenMonths", BM_WholeSiteFifteenMonths, session)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir config;
    Registry::SetConfigFolder(config.path());
    Identity::SetUserNameOverride(QStringLiteral("bench"));
    Identity::SetComputerNameOverride(QStringLiteral("PC-BENCH"));
    Clock::SetFixed(kNow);
    Clock::SetInstantWaits(true);
    PrintedMessages printed;
    Dialogs().messageWindow.Connect(printed);
    const auto session = std::make_unique<Session>();
    RegisterBenchmarks(*session);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
