// The vacation year overview window of 500 employees over a year of month
// files (1 to 3 appointments a working day, about 30 vacation and 10 sick days a year): the memory its first
// showing adds and its time to show set against reading the twelve month files it draws from. The window is
// shown on the offscreen screen and counts as shown once its first paint is done.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include "benchsession.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "session/session.h"
#include "vacation/forms/absenceoverviewform.h"

namespace {

constexpr int kYear = 2024;
constexpr int kEmployees = 500;

// The process's resident memory now, in kilobytes.
long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

struct Folder {
    QTemporaryDir dir;
    QStringList monthPaths;
    explicit Folder(Session& session) {
        session.dataFolder.path = dir.path() + QStringLiteral("/");
        BuildCatalogue(session);
        session.folderSettings.encipherAppointmentFiles = false;
        session.folderSettings.KindNames = StringList{"E", "I", "S", "G", "Urlaub", "Krank"};
        session.view.shownYear = kYear;
        QStringList keys;
        for (int e = 0; e < kEmployees; ++e) keys << QString::asprintf("MA%03d", e);
        session.employeeLists.shownEmployees = StringList(keys);
        static const char* const kItems[] = {"E08001000Frühdienst#", "I11001200Besprechung Team#",
                                             "S13001500Kundentermin Nord#", "G14301600Schulung#"};
        QRandomGenerator random(20241214);
        for (int m = 1; m <= 12; ++m) {
            StringList lines;
            for (int d = 1; d <= QDate(kYear, m, 1).daysInMonth(); ++d) {
                if (QDate(kYear, m, d).dayOfWeek() > 5) continue;
                for (const QString& key : keys) {
                    // About 30 vacation days (some halves) and 10 sick days a year.
                    const int absence = int(random.bounded(100));
                    QString items = absence < 10   ? QStringLiteral("U01150130#")
                                    : absence < 12 ? QStringLiteral("U08001200#")
                                    : absence < 16 ? QStringLiteral("K01150130#")
                                                   : QString();
                    for (int i = items.isEmpty() ? 1 + int(random.bounded(3)) : 0; i > 0; --i)
                        items += QString::fromUtf8(kItems[random.bounded(4)]);
                    lines.Add(QString::asprintf("%4.4i%2.2i%2.2i", kYear, m, d) + key + u'=' + items);
                }
            }
            monthPaths << MonthFilePath(session, kYear, m);
            SaveListToFile(monthPaths.back(), lines);
        }
    }
};

Folder& Data(Session& session) {
    static Folder folder(session);
    return folder;
}

double MonthReadSeconds(Session& session, const Folder& f) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : f.monthPaths) {
        StringList lines;
        LoadDataFile(session, path, lines);
        benchmark::DoNotOptimize(lines.Count());
    }
    return timer.nsecsElapsed() / 1e9;
}

// Shows the window and waits until its first paint reached the screen.
double ShowSeconds(TUeJahrForm& form) {
    QElapsedTimer timer;
    timer.start();
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed()) QCoreApplication::processEvents();
    form.repaint();
    const double seconds = timer.nsecsElapsed() / 1e9;
    form.hide();
    QCoreApplication::processEvents();
    return seconds;
}

// Runs first: the peak it reports is the showing's own.
void BM_ShowVacationYearOverview(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    // In the program the main window has drawn text before: the fonts are loaded.
    QLabel("Jahresübersicht").grab();
    TUeJahrForm form(session);
    form.shownKind = AbsenceYearKind::Vacation;
    const long peakBefore = PeakResidentKb(), residentBefore = ResidentKb();
    long peakAdded = -1, residentAdded = 0;
    double shown = 0, reads = 0;
    for (auto _ : state) {
        shown += ShowSeconds(form);
        if (peakAdded < 0) {
            peakAdded = PeakResidentKb() - peakBefore;
            residentAdded = ResidentKb() - residentBefore;
        }
        state.PauseTiming();
        reads += MonthReadSeconds(session, f);
        state.ResumeTiming();
    }
    state.counters["overview_added_mb_500"] = double(std::max(peakAdded, residentAdded)) / 1024.0;
    state.counters["overview_vs_month_reads_500"] = reads > 0 ? shown / reads : 0;
    state.counters["month_reads_ms"] = reads * 1000.0 / double(state.iterations());
}

// The sick-leave overview of state.range(0) employees printed into a PDF file
// at the printout's 600 dpi, from the accepted print dialog to the file's end.
void BM_PrintSickOverview(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    const StringList all = session.employeeLists.shownEmployees;
    session.employeeLists.shownEmployees = StringList(all.Lines().mid(0, int(state.range(0))));
    TUeJahrForm form(session);
    form.shownKind = AbsenceYearKind::Sick;
    (void)ShowSeconds(form);
    double printing = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        form.SetUpPrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.dir.filePath(QStringLiteral("krank.pdf")));
        QElapsedTimer timer;
        timer.start();
        form.PrintOverviewTo(printer);
        printing += timer.nsecsElapsed() / 1e9;
    }
    session.employeeLists.shownEmployees = all;
    state.counters["print_sick_seconds"] = printing / double(state.iterations());
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_ShowVacationYearOverview", BM_ShowVacationYearOverview, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    RegisterOnSession("BM_PrintSickOverview", BM_PrintSickOverview, session)
        ->Arg(10)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
