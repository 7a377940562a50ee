// Reading and writing a full month file: 500 employees x 31 days.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "appointments/daystore.h"
#include "benchsession.h"
#include "core/catalogue.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"

namespace {

const char* const kEntries[] = {
    "E08001200Besprechung#U01150130Urlaub#",
    "G00002400Gleitfrei#",
    "K00002400Krank#",
    "E09301100Kundentermin Müller#E13001500Schulung Qualitätssicherung#",
    "U00002400Urlaub#",
    "E07000930Frühdienst#E14001630Übergabe an Spätdienst#",
};

struct MonthFile {
    QTemporaryDir dir;
    QString path;
    StringList lines;
    explicit MonthFile(Session& session) {
        for (int e = 0; e < 500; ++e) {
            const QString key = QString::asprintf("MA%03d", e);
            for (int day = 1; day <= 31; ++day)
                lines.Add(QString::asprintf("%4i%2.2i%2.2i%s=", 2024, 3, day, qPrintable(key)) +
                          QString::fromUtf8(kEntries[(e + day) % std::size(kEntries)]));
        }
        path = dir.filePath(QStringLiteral("dv202403.vld"));
        session.folderSettings.encipherAppointmentFiles = false;
        SaveListToFile(path, lines);
    }
};

MonthFile& Month(Session& session) {
    static MonthFile m(session);
    return m;
}

void BM_ReadAllFromUtf8Baseline(benchmark::State& state, Session& session) {
    const QString path = Month(session).path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

// What any list of lines costs: one string per line, here split by Qt itself.
void BM_ReadAllSplitBaseline(benchmark::State& state, Session& session) {
    const QString path = Month(session).path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

void BM_LoadDataFilePlain(benchmark::State& state, Session& session) {
    const QString path = Month(session).path;
    for (auto _ : state) {
        StringList list;
        LoadDataFile(session, path, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

void BM_SaveListToFilePlain(benchmark::State& state, Session& session) {
    const QString path = Month(session).dir.filePath(QStringLiteral("dv202404.vld"));
    for (auto _ : state) SaveListToFile(path, Month(session).lines);
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

void BM_PlainSaveAndLoad(benchmark::State& state, Session& session) {
    const QString path = Month(session).dir.filePath(QStringLiteral("dv202406.vld"));
    for (auto _ : state) {
        StringList list = Month(session).lines;
        SaveDataFile(session, path, list);
        LoadDataFile(session, path, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

void BM_EncipheredSaveAndLoad(benchmark::State& state, Session& session) {
    const QString path = Month(session).dir.filePath(QStringLiteral("dv202405.vld"));
    session.folderSettings.encipherAppointmentFiles = true;
    for (auto _ : state) {
        StringList list = Month(session).lines;
        SaveDataFile(session, path, list);
        LoadDataFile(session, path, list);
        benchmark::DoNotOptimize(list);
    }
    session.folderSettings.encipherAppointmentFiles = false;
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

// A writer's cycle under its lock on the full month: read, change one day,
// write. Checked: the re-read that takes no file found emptied or cut and the
// write that remembers its form; the other is the same cycle without both.
void WriterCycle(benchmark::State& state, Session& session, bool checked) {
    const QString path = Month(session).dir.filePath(QStringLiteral("dv202407.vld"));
    StringList start = Month(session).lines;
    SaveDataFile(session, path, start);
    int round = 0;
    for (auto _ : state) {
        StringList list;
        if (checked ? RereadDataFile(session, path, list) != Reread::Read
                    : !LoadDataFile(session, path, list))
            state.SkipWithError("not read");
        list.SetValue(QStringLiteral("20240315MA000"), QString::asprintf("E08000900Runde %i#", ++round));
        checked ? SaveListToFile(session, path, list) : SaveListToFile(path, list);
    }
    state.SetItemsProcessed(state.iterations() * Month(session).lines.Count());
}

void BM_WriterCycleUnchecked(benchmark::State& state, Session& session) {
    WriterCycle(state, session, false);
}

void BM_WriterCycleChecked(benchmark::State& state, Session& session) {
    WriterCycle(state, session, true);
}

// A day save of the program into the full month: the month lock, the re-read
// under it with the check that it lost nothing, the write, the change journal.
void BM_DaySaveIntoFullMonth(benchmark::State& state, Session& session) {
    const MonthFile& month = Month(session);
    session.dataFolder.path = month.dir.path() + u'/';
    session.view.shownYear = 2024;
    session.view.shownMonth = 3;
    BuildCatalogue(session);
    if (RereadMonth(session, false)) state.SkipWithError("not read");
    int round = 0;
    for (auto _ : state) {
        DayChange change;
        change.key = QStringLiteral("20240315MA000");
        change.newLine = change.key + QString::asprintf("=E08000900Runde %i#", ++round);
        change.itemCount = 1;
        if (!StoreDay(session, change).Stored()) state.SkipWithError("not stored");
    }
    state.SetItemsProcessed(state.iterations() * month.lines.Count());
}

// The same save with its change record, into a month another workstation
// changed just before (a day rewritten, its record appended): the month is
// judged by what the change history records since this workstation's read,
// and the history holds a record of every line of the month.
void BM_DaySaveAfterAnotherWorkstation(benchmark::State& state, Session& session) {
    const MonthFile& month = Month(session);
    // Each run begins on a folder and a workstation of its own.
    const QTemporaryDir dir;
    session.fileStore.wholeFiles.reset();
    const QString path = dir.filePath(QStringLiteral("dv202408.vld"));
    const QString history = dir.filePath(QStringLiteral("gv202408.vld"));
    const auto record = [](const QString& line) {
        const QString day = line.mid(6, 2), employee = line.mid(8, line.indexOf(u'=') - 8);
        return QStringLiteral("200000#15.08. 10:00#tester#9#FE#%1#%2.08.24#Termin#08:00-09:00#Termin#")
            .arg(employee, day);
    };
    StringList lines, records;
    for (const QString& line : month.lines.Lines()) {
        lines.Add(QStringLiteral("202408") + line.mid(6));
        records.Add(record(lines.Lines().last()));
    }
    SaveListToFile(path, lines);
    SaveListToFile(history, records);
    session.dataFolder.path = dir.path() + u'/';
    session.view.shownYear = session.view.todayYear = 2024;
    session.view.shownMonth = session.view.todayMonth = 8;
    BuildCatalogue(session);
    if (RereadMonth(session, false)) state.SkipWithError("not read");
    int round = 0;
    DayChange lastSaved;
    const auto save = [&] {
        DayChange change;
        change.key = QStringLiteral("20240815MA000");
        change.newLine = change.key + QString::asprintf("=E08000900Runde %i#", round);
        change.itemCount = 1;
        change.changeRecords = {record(change.newLine)};
        const DaySaveOutcome saved = StoreDay(session, change);
        if (!saved.Stored() || !saved.refusals.empty()) {
            const QString why = saved.refusals.empty() ? QString() : RefusalText(saved.refusals.front());
            state.SkipWithError(qPrintable(QStringLiteral("not stored: ") + why));
            return false;
        }
        lastSaved = change;
        return true;
    };
    // What the workstation stored goes into what the other one writes next.
    const auto takeSaved = [&] {
        lines.SetValue(lastSaved.key, lastSaved.newLine.mid(lastSaved.key.size() + 1));
        records.Lines() += lastSaved.changeRecords;
    };
    // The workstation judged the month whole with its own first save.
    if (!save()) return;
    for (auto _ : state) {
        state.PauseTiming();
        takeSaved();
        ++round;
        const QString other = QString::asprintf("202408%02dMA%03d", round % 31 + 1, round % 400 + 100);
        lines.SetValue(other, QString::asprintf("E10001100Anderswo %i#", round));
        SaveListToFile(path, lines);
        records.Add(record(other + u'='));
        SaveListToFile(history, records);
        state.ResumeTiming();
        if (!save()) break;
    }
    state.SetItemsProcessed(state.iterations() * month.lines.Count());
}

// A day save into the full month in a folder that keeps ten years of change
// histories (120 of 2,000 records each, of the days of their month and the
// next two), some of the month's records made more than a year before it.
// First (range 1): every run a workstation that never read the month: its
// judge looks through every history once to learn where the month's records
// lie. Otherwise the later saves of one workstation.
void BM_DaySaveOverTenYearsOfHistories(benchmark::State& state, Session& session) {
    const MonthFile& month = Month(session);
    const QTemporaryDir dir;
    const QDate judged(2024, 6, 1), today(2024, 12, 1);
    StringList lines;
    for (const QString& line : month.lines.Lines()) lines.Add(QStringLiteral("202406") + line.mid(6));
    SaveListToFile(dir.filePath(QStringLiteral("dv202406.vld")), lines);
    const auto record = [](const QDate& day, int employee) {
        return QString::asprintf(
            "200000#10.%02d. 10:00#tester#9#FE#MA%03d#%02d.%02d.%02d#Termin#08:00-09:00#Termin#", day.month(),
            employee, day.day(), day.month(), day.year() % 100);
    };
    for (QDate history(2015, 1, 1); history <= today; history = history.addMonths(1)) {
        StringList records;
        for (int i = 0; i < 2000; ++i) records.Add(record(history.addMonths(i % 3).addDays(i % 28), i % 500));
        // The month planned a year and a half ahead.
        if (history == judged.addMonths(-16))
            for (int i = 0; i < 50; ++i) records.Add(record(judged.addDays(i % 30), i));
        SaveListToFile(
            dir.filePath(QStringLiteral("gv%1.vld").arg(history.toString(QStringLiteral("yyyyMM")))),
            records);
    }
    session.fileStore.wholeFiles.reset();
    session.dataFolder.path = dir.path() + u'/';
    session.view.shownYear = judged.year();
    session.view.shownMonth = judged.month();
    session.view.todayYear = today.year();
    session.view.todayMonth = today.month();
    BuildCatalogue(session);
    const bool first = state.range(0) == 1;
    if (!first && RereadMonth(session, false)) state.SkipWithError("not read");
    int round = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            session.fileStore.wholeFiles.reset();
            state.ResumeTiming();
            if (RereadMonth(session, false)) state.SkipWithError("not read");
        }
        DayChange change;
        change.key = QStringLiteral("20240615MA000");
        change.newLine = change.key + QString::asprintf("=E08000900Runde %i#", ++round);
        change.itemCount = 1;
        if (!StoreDay(session, change).Stored()) state.SkipWithError("not stored");
    }
    state.SetItemsProcessed(state.iterations() * month.lines.Count());
}

}  // namespace

void RegisterBenchmarks(Session& session) {
    RegisterOnSession("BM_ReadAllFromUtf8Baseline", BM_ReadAllFromUtf8Baseline, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_ReadAllSplitBaseline", BM_ReadAllSplitBaseline, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_LoadDataFilePlain", BM_LoadDataFilePlain, session)->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_SaveListToFilePlain", BM_SaveListToFilePlain, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_PlainSaveAndLoad", BM_PlainSaveAndLoad, session)->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_EncipheredSaveAndLoad", BM_EncipheredSaveAndLoad, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_WriterCycleUnchecked", BM_WriterCycleUnchecked, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_WriterCycleChecked", BM_WriterCycleChecked, session)->Unit(benchmark::kMillisecond);
    // Last: they change the month the others read.
    RegisterOnSession("BM_DaySaveIntoFullMonth", BM_DaySaveIntoFullMonth, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_DaySaveAfterAnotherWorkstation", BM_DaySaveAfterAnotherWorkstation, session)
        ->Unit(benchmark::kMillisecond);
    RegisterOnSession("BM_DaySaveOverTenYearsOfHistories", BM_DaySaveOverTenYearsOfHistories, session)
        ->ArgName("first")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    return RunBenchmarksOnASession(argc, argv, RegisterBenchmarks);
}
