// The yearly appointments overview of 300 employees over a leap year with
// about three items per employee-day and five recurring rules each: (a)
// building the overview (tables, bars, the four window images), (b) the JPEG
// of its 9496 x 18264 picture, whose added peak memory is reported as a
// counter: the picture is drawn in bands, never held whole.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "benchsession.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "vacation/yearappointments.h"
#include "vacation/yearappointmentsimages.h"

namespace {

// Measures how long the year's overview takes to build and draw, and how much extra memory its
// picture export needs. Data fills a temporary folder once with twelve month files and puts the
// recurring rules straight into the session; both benchmarks then build from that same input, so
// the session must keep pointing at the folder. The order of registration matters, since the
// memory reading is a peak of the whole process.
constexpr int kYear = 2024;  // a leap year
constexpr int kEmployees = 300;

struct Folder {
    QTemporaryDir dir;
    YearAppointmentsInput input;
    explicit Folder(Session& session) {
        // Set before the month files are written, since MonthFilePath takes the session to find
        // their place; the path ends in a slash.
        session.dataFolder.path = dir.path() + QStringLiteral("/");
        for (int e = 0; e < kEmployees; ++e) input.employees << QString::asprintf("MA%03d", e);
        input.names = input.employees;
        input.year = kYear;
        for (auto& day : input.weekPlanApplies) day = {true, true};
        input.holidays = {{1, 1}, {25, 12}, {26, 12}};
        // Twelve different colours: i = 1 gives 0x305090. From i = 8 on the lowest byte carries
        // into the next, giving 0xA0C100, but the sum stays within 24 bits.
        for (int i = 0; i < 12; ++i) input.bars.kindColours[i] = 0x204080 + 0x101010 * i;
        StringList recurring;
        for (const QString& key : input.employees)
            recurring.Add(key +
                          QStringLiteral("=W100101202431122024E07000730Eins#W200101202431122024I12001300Zwei#"
                                         "W300101202431122024S15001600Drei#W100101202431122024T17001800Vier#"
                                         "W200101202431122024P06000630Fuenf#"));
        session.recurring.store.RecurringList = recurring;
        for (int m = 1; m <= 12; ++m) {
            StringList lines;
            // One line per employee and day: 9300 in January, 109800 over the 366 days, with three
            // items each.
            for (int d = 1; d <= QDate(kYear, m, 1).daysInMonth(); ++d)
                for (const QString& key : input.employees)
                    lines.Add(QString::asprintf("%4.4i%2.2i%2.2i", kYear, m, d) + key +
                              QStringLiteral("=E08001000Frühdienst#I11001400Besprechung#G14301600Termin#"));
            SaveListToFile(MonthFilePath(session, kYear, m), lines);
        }
    }
};

Folder& Data(Session& session) {
    static Folder folder(session);
    return folder;
}

// The export runs first: the window's images of the build would hide its peak.
void BM_ExportYearAppointmentsPicture(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    // Built before the first peak reading, so that the memory of the overview itself is not
    // counted as the export's.
    const YearAppointmentsOverview o = BuildYearAppointments(session, f.input);
    const QString path = f.dir.path() + QStringLiteral("/bild.jpg");
    const long before = PeakResidentKb();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExportYearAppointmentsPicture(path, o, QDateTime(QDate(2024, 3, 12), QTime(10, 30))));
    // Stays 0 when the export does not rise above the earlier peak; 51200 KB more would show as
    // 50.
    state.counters["peak_added_MB"] = double(PeakResidentKb() - before) / 1024.0;
}

void BM_BuildYearAppointments(benchmark::State& state, Session& session) {
    Folder& f = Data(session);
    int reads = 0;
    for (auto _ : state) {
        const YearAppointmentsOverview o = BuildYearAppointments(session, f.input);
        OverviewLook look;
        benchmark::DoNotOptimize(DrawChartImage(o, look));
        benchmark::DoNotOptimize(DrawStripImage(o, look));
        benchmark::DoNotOptimize(DrawNameImage(o, look));
        benchmark::DoNotOptimize(DrawCornerImage(o, look));
        // Overwritten, not summed: the counter shows the reads of a single build.
        reads = o.monthFileReads;
    }
    state.counters["month_file_reads"] = reads;
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_ExportYearAppointmentsPicture", BM_ExportYearAppointmentsPicture, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    RegisterOnSession("BM_BuildYearAppointments", BM_BuildYearAppointments, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
}

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is made, so the variable has to be set
    // before that; a value given from outside is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
