// Copying one employee to a new key over all months of 20 years, beside what
// the files cost anyway: one read of every file, one save and one byte copy of
// each file that changes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "benchsession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "recurring/appointmenttransfer.h"

namespace {

// Times copying the appointments of one employee out of 300 to another key, across 240 months held
// in 480 files. The test data are generated once, on the first call of TheFolder, and stay
// untouched; before each iteration Reset makes a fresh working copy while the timer is stopped,
// because both benchmarks change the files they work on. The baseline goes through the same file
// names, so the two times can be set side by side.
constexpr int kEmployees = 300;

struct Folder {
    QTemporaryDir pristine;
    QTemporaryDir work;
    QStringList names;
    explicit Folder(Session& session) {
        session.folderSettings.encipherAppointmentFiles = false;
        for (int year = 2005; year < 2025; ++year)
            for (int month = 1; month <= 12; ++month) {
                StringList days, descriptions;
                for (int e = 0; e < kEmployees; ++e) {
                    // Employee 0 is the one to be copied; the others run from MA001 to MA299, so
                    // the new key ANNE occurs in no file beforehand.
                    const QString key = e == 0 ? QStringLiteral("ANNA") : QString::asprintf("MA%03d", e);
                    // Days 1, 8, 15 and 22: four lines per employee make 1200 lines in each dv
                    // file, against 300 in each de file, which takes day 1 only.
                    for (int day = 1; day <= 28; day += 7) {
                        const QString date = QString::asprintf("%4i%2.2i%2.2i", year, month, day);
                        days.Add(date + key + QStringLiteral("=E08001200Besprechung#U01150130Urlaub#"));
                        if (day == 1)
                            descriptions.Add(date + key + QStringLiteral("08001200---E=Raum 4$§Plan"));
                    }
                }
                const QString six = QString::asprintf("%4i%2.2i", year, month);
                SaveListToFile(pristine.filePath("dv" + six + ".vld"), days);
                SaveListToFile(pristine.filePath("de" + six + ".vld"), descriptions);
                names << "dv" + six + ".vld"
                      << "de" + six + ".vld";
            }
    }
    QString Reset() {
        // QFile::copy refuses to overwrite, so what the last iteration left, the baseline's copy
        // folder included, has to go first.
        QDir(work.path()).removeRecursively();
        QDir().mkpath(work.path());
        for (const QString& n : names) QFile::copy(pristine.filePath(n), work.filePath(n));
        return work.path() + u'/';
    }
};

Folder& TheFolder(Session& session) {
    // Built on the first call only, which both benchmarks make with the timer stopped; later calls
    // ignore their session.
    static Folder f(session);
    return f;
}

void BM_TransferAllMonths(benchmark::State& state, Session& session) {
    TransferRequest r;
    r.oldKey = QStringLiteral("ANNA");
    r.newKey = QStringLiteral("ANNE");
    const TransferCheck check = CheckTransfer(r, StringList{QStringLiteral("ANNA")});
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = TheFolder(session).Reset();
        state.ResumeTiming();
        const TransferResult result = TransferAppointments(session, folder, r, check);
        benchmark::DoNotOptimize(result.filesChanged);
    }
}

// Every file read once, and each file saved and copied once.
void BM_ReadSaveCopyBaseline(benchmark::State& state, Session& session) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = TheFolder(session).Reset();
        QDir().mkpath(folder + "copy");
        state.ResumeTiming();
        for (const QString& n : TheFolder(session).names) {
            StringList lines;
            LoadDataFile(session, folder + n, lines);
            QFile::copy(folder + n, folder + "copy/" + n);
            // The repeated first line makes the saved content differ from the content read; it
            // needs a file with at least one line.
            lines.Add(lines[0]);
            SaveDataFile(session, folder + n, lines);
        }
    }
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_TransferAllMonths", BM_TransferAllMonths, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    RegisterOnSession("BM_ReadSaveCopyBaseline", BM_ReadSaveCopyBaseline, session)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
