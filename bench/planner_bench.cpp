// A full paint of the month view into the backing image: 30 rows of a month in
// which every day cell holds three appointments, beside the cost of filling
// the image once.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "benchsession.h"
#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/monthview.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "session/session.h"

namespace {

// The client area of the main window with 30 rows in the top tool-bar layout.
const QSize kClientSize(852, 386 + 30 * 25);

// The picture and the session state a paint needs. The image is declared before the backend that
// receives its address, and the canvas is given the backend's address, so the object has to stay
// in place while anything paints.
struct Setup {
    QImage image{kClientSize, QImage::Format_RGB32};
    PainterBackend backend{&image};
    explicit Setup(Session& session) {
        // Matches the 30 rows in the height of kClientSize and the 30 employees below, so no row
        // stays empty.
        session.view.rowsPerPage = 30;
        session.view.shownYear = session.view.todayYear = 2024;
        session.view.shownMonth = session.view.todayMonth = 3;
        session.view.shownDay = session.view.todayDay = 12;
        ComputeMonthLayout(session, DateCaptions::Keep);
        LoadYearCalendar(session);
        TakeGridFromLayout(session);
        // Twelve different colours within 24 bits: i = 0 gives 0x204080, and from i = 8 the lowest
        // byte carries into the next, giving 0xA0C100.
        for (int i = 0; i < 12; ++i) session.folderSettings.KindColour[i] = 0x204080 + 0x101010 * i;
        StringList keys, lines;
        for (int e = 0; e < 30; ++e) {
            // Each employee gets 31 lines, 930 in all; MA04 on the 9th begins 20240309MA04=.
            const QString key = QString::asprintf("MA%02d", e);
            keys.Add(key);
            for (int day = 1; day <= 31; ++day)
                lines.Add(QString::asprintf("202403%02d", day) + key +
                          QStringLiteral("=E08001000Frühdienst#I11001400Besprechung#U01150130#"));
        }
        session.employeeLists.shownEmployees = keys;
        session.shownMonth.monthEntries = lines;
        BuildGradientBitmaps(session);
        session.planner.canvas.SetBackend(&backend);
    }
};

// Built once, by the first benchmark that asks and before its timed loop; later calls return the
// same object.
Setup& Data(Session& session) {
    static Setup s(session);
    return s;
}

void BM_PaintMonthView(benchmark::State& state, Session& session) {
    Setup& s = Data(session);
    for (auto _ : state) {
        PaintMonthViewOnCanvas(session);
        benchmark::DoNotOptimize(s.image.constBits());
    }
}

// The yardstick for the paint: 852 x 1136 pixels of four bytes, about 3.9 MB written per
// iteration.
void BM_FillImageOnce(benchmark::State& state, Session& session) {
    Setup& s = Data(session);
    for (auto _ : state) {
        s.image.fill(QColor(0xC0, 0xC0, 0xC0));
        benchmark::DoNotOptimize(s.image.constBits());
    }
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_PaintMonthView", BM_PaintMonthView, session)->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_FillImageOnce", BM_FillImageOnce, session)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is made, so the default must be set before
    // that. Offscreen needs no display, and a value already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
