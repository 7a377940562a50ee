// The whole-file writer's sweep for temporary files that stopped writers
// left: what one write of a month file costs beside few and many other
// files in its folder, and what the sweep's folder listing alone costs.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "platform/wholefile.h"

namespace {

// A data folder with `others` files beside the month file: a large folder of
// years of month, history and log files.
struct Folder {
    QTemporaryDir dir;
    QString month;
    explicit Folder(int others) {
        for (int i = 0; i < others; ++i) {
            QFile f(dir.filePath(QString::asprintf("gv%06d.vld", i)));
            (void)f.open(QIODevice::WriteOnly);
        }
        month = dir.filePath(QStringLiteral("dv202403.vld"));
    }
};

// 500 employees x 31 days, as the file store's benchmark writes.
const QByteArray& MonthBytes() {
    static const QByteArray bytes = [] {
        QByteArray b("\xEF\xBB\xBF");
        for (int line = 0; line < 500 * 31; ++line)
            b += "20240312MA001=E08001200Besprechung#U01150130Urlaub#\r\n";
        return b;
    }();
    return bytes;
}

void BM_WriteMonthFile(benchmark::State& state) {
    const Folder folder(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WriteWholeFile(folder.month, MonthBytes()));
}
BENCHMARK(BM_WriteMonthFile)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

// The sweep's share of a write: one listing of the folder.
void BM_ListFolder(benchmark::State& state) {
    const Folder folder(int(state.range(0)));
    const QByteArray path = QFile::encodeName(folder.dir.path());
    for (auto _ : state) {
        DIR* dir = ::opendir(path.constData());
        int n = 0;
        while (::readdir(dir)) ++n;
        ::closedir(dir);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ListFolder)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
