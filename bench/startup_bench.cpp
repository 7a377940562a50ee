// The start of the program, from exec to its main window mapped on an X
// server of its own (Xvfb), with a data folder of 2,000 employees and with
// one of 1: the shown month and its neighbours hold a line per employee and
// day. The map is the X server's MapNotify, waited for on the root window.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/stringlist.h"

namespace {

// An X server on a free display, ended with the benchmark.
struct XServer {
    QProcess process;
    // A colon and the number Xvfb reported, such as :5; TimeStart passes it on as DISPLAY.
    QString display;
    // Null until Start has connected. xcb_connect returns an object even on failure, which must
    // still be disconnected, so the destructor tests only for null.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

    bool Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return false;
        // With -displayfd 1 the server picks a free display itself and writes its number to
        // standard output, where it is read below.
        process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!process.waitForStarted(5000)) return false;
        // The number may arrive in pieces, so this waits for a whole line. It gives up when 10
        // seconds pass without output or the server ends.
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000)) return false;
        display = QStringLiteral(":") + QString::fromLatin1(process.readLine().trimmed());
        connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection)) return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Substructure events on the root report the mapping of its direct children, which is
        // where top-level windows appear.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        // Requests stay in xcb's buffer until flushed; unsent, the selection could come too late
        // for the program's first window.
        xcb_flush(connection);
        return true;
    }

    // Waits for the next top-level window (not override-redirect) to be
    // mapped; false after timeoutMs without one.
    bool WaitForMap(int timeoutMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            // Does not block. Null means either that no event is waiting or that the connection
            // broke, hence the separate error test.
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (!event) {
                if (xcb_connection_has_error(connection)) return false;
                // Sleeps until the socket has data, at most 50 ms. An event ends the wait at once,
                // so the measured time is not rounded to 50 ms, while the timeout can be overrun
                // by about that much.
                pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
                poll(&fd, 1, 50);
                continue;
            }
            // The mask drops the top bit, which marks events sent by another client.
            // Override-redirect windows, such as menus and tooltips, do not count as the main
            // window.
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            // xcb allocates each event with malloc and leaves freeing it to the caller, so the
            // result is read first.
            free(event);
            if (mapped) return true;
        }
        return false;
    }

    ~XServer() {
        if (connection) xcb_disconnect(connection);
        process.terminate();
        process.waitForFinished(5000);
    }
};

// A data folder with the workstation settings that open it.
struct StartFolder {
    // The folder is deleted with this object, so it must outlive the programs started on it.
    QTemporaryDir root;
    QString config, runtime;

    explicit StartFolder(int employees) {
        const QString data = root.path() + QStringLiteral("/data");
        config = root.path() + QStringLiteral("/config");
        runtime = root.path() + QStringLiteral("/runtime");
        for (const QString& dir : {data, config + QStringLiteral("/orvu"), runtime}) QDir().mkpath(dir);
        // XDG_RUNTIME_DIR is expected to be accessible to its owner alone, and Qt checks this.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Lies below the folder that TimeStart passes as XDG_CONFIG_HOME, so the started program
        // sees these settings and not the user's own.
        QFile ini(config + QStringLiteral("/orvu/velorin.ini"));
        if (ini.open(QIODevice::WriteOnly)) ini.write("[General]\ndirectory=" + data.toUtf8() + "\n");

        CoreSession session;
        session.dataFolder.path = data + u'/';
        session.folderSettings.encipherAppointmentFiles = false;
        QStringList keys;
        for (int e = 0; e < employees; ++e) keys << QString::asprintf("MA%04d", e);
        SaveListToFile(data + QStringLiteral("/") + EmployeeFileBareName(), StringList(keys));
        SaveListToFile(data + QStringLiteral("/dvconfig.vld"), StringList{QStringLiteral("dbversion=13081")});
        static const char* const kItems[] = {"E08001000Frühdienst#", "I11001200Besprechung Team#",
                                             "S13001500Kundentermin Nord#", "G14301600Schulung#"};
        // The seed fixes the sequence of draws, but the dates follow the current day, so the files
        // differ from month to month.
        QRandomGenerator random(20241213);
        const QDate today = QDate::currentDate();
        for (int step = -1; step <= 1; ++step) {
            // Steps from the first of the month, so no day is clipped: in March, step -1 gives 1
            // February.
            const QDate first = QDate(today.year(), today.month(), 1).addMonths(step);
            StringList lines;
            for (QDate d = first; d.month() == first.month(); d = d.addDays(1))
                for (const QString& key : keys) {
                    QString items;
                    // The start value is drawn once, giving one to three items, which may repeat.
                    for (int i = 1 + int(random.bounded(3)); i > 0; --i)
                        items += QString::fromUtf8(kItems[random.bounded(4)]);
                    // One line looks like 20241201MA0007=S13001500Kundentermin Nord#. With 2,000
                    // employees a month of 30 days has 60,000 of them.
                    lines.Add(d.toString(QStringLiteral("yyyyMMdd")) + key + u'=' + items);
                }
            SaveListToFile(MonthFilePath(session, first.year(), first.month()), lines);
        }
    }
};

// Seconds from exec to the main window mapped; nullopt when it did not map.
std::optional<double> TimeStart(XServer& x, const StartFolder& folder) {
    QProcess program;
    // Starts from the benchmark's own environment and replaces four entries. Forcing xcb matters,
    // since with another platform no window would reach this X server.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.runtime);
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(VELORIN_BINARY), {});
    // If the program does not start, the wait for a window is skipped.
    const bool mapped = program.waitForStarted(10000) && x.WaitForMap(60000);
    // Taken before the program is ended, so that closing it is not counted.
    const double seconds = timer.nsecsElapsed() / 1e9;
    program.kill();
    // Waits until the process is gone, so that it does not run beside the next measured start.
    program.waitForFinished(10000);
    if (!mapped) return std::nullopt;
    return seconds;
}

// Sorts its own copy. Of seven values it takes the fourth, of four the third, the upper of the
// middle two; an empty list gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartToMainWindow(benchmark::State& state) {
    XServer x;
    if (!x.Start()) {
        state.SkipWithError("no X server (Xvfb) could be started");
        return;
    }
    // Both folders are filled before the loop, and one X server serves all the starts.
    const StartFolder one(1), many(2000);
    std::vector<double> ones, manys;
    for (auto _ : state) {
        // Side by side, so that the load of the machine falls on both.
        const std::optional<double> a = TimeStart(x, one), b = TimeStart(x, many);
        // One missing window ends the benchmark without counters, since the pair could not be
        // compared.
        if (!a || !b) {
            state.SkipWithError("the main window was not mapped");
            return;
        }
        ones.push_back(*a);
        manys.push_back(*b);
    }
    state.counters["start_1_ms"] = Median(ones) * 1000;
    state.counters["start_2000_ms"] = Median(manys) * 1000;
    // Medians of 600 ms and 300 ms would give 2.
    state.counters["start_2000_vs_1"] = Median(manys) / Median(ones);
}

}  // namespace

// The work happens in child processes, so the benchmark's own CPU time would say little; real time
// is reported instead.
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Removes the flags it knows from argv; what is left over is reported below and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
