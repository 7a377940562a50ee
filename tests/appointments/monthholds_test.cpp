// What a month file must hold when a workstation writes it: every line
// another workstation stored and nobody recorded as deleted, whatever a sync
// tool did to the month or its change history meanwhile and whether the
// writer read the month before or not. Every other workstation is a process
// of its own on the real clock; the tool's doings are plain file operations.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "core/backup.h"
#include "core/changehistory.h"
#include "core/dayitems.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/systemsettings.h"
#include "core/usertalk.h"
#include "editorfixture.h"
#include "planner/plannerstate.h"
#include "planner/quickentry.h"
#include "platform/clock.h"
#include "platform/noreplacemove.h"
#include "recurring/appointmentdeletion.h"
#include "recurring/appointmenttransfer.h"
#include "recurring/daydialogeditors.h"
#include "recurring/monthexport.h"
#include "sharedmonth.h"
#include "staff/passwords.h"
#include "support/testtime.h"

namespace {

const QString kMonth = QStringLiteral("dv202403.vld");
const QString kHistory = QStringLiteral("gv202403.vld");
const QString kMonthBusy = QStringLiteral(
    "Der Monat wird gerade an einem anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich noch "
    "einmal.");

// The lines of a file as they are there now; none when it is missing or unreadable.
QStringList LinesNow(const QString& path) {
    StringList lines;
    return LoadTextFileOnce(path, lines) == 1 ? lines.Lines() : QStringList();
}

// The lines of want that have lines lacks.
QStringList Missing(const QStringList& want, const QStringList& lines) {
    QStringList missing;
    for (const QString& line : want)
        if (!lines.contains(line)) missing << line;
    return missing;
}

// How the workstation that saves last writes its day.
enum class Writer { Editor, QuickEntry };

const char* NameOf(Writer w) {
    return w == Writer::Editor ? "the one-time editor's save" : "the quick entry";
}

// What became of a save: stored, or the texts the user read.
struct SaveSeen {
    bool stored = false;
    QStringList texts;
    QString line;  // the day line the save wrote when stored
};

// How a sync tool treats the month's change history around the last save.
enum class HistoryAway { No, ForAMoment, ThroughTheSave };

class MonthHolds : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Clock::SetInstantWaits(false);
        StartAsWorkstation(QStringLiteral("PC-B"));
    }

    // This process becomes a workstation that has just started on the data
    // folder: it has seen and holds nothing of any file.
    void StartAsWorkstation(const QString& computer) {
        StartOver();
        Session& s = session();
        BuildCatalogue(s);
        s.user.computerName = computer;
        s.user.userPrivilege = 1;
        LoadAppointmentKinds(s.folderSettings, StringList{});
        ShowDay(15);
        s.view.currentEmployeeKey = QStringLiteral("AB");
        s.staff.passwords.passwordLines = StringList{QStringLiteral("AB=mivo")};
        s.staff.passwords.enteredPassword = kNoPasswordMarker;
        TakeGridFromLayout(s);
        s.view.viewMode = ViewMode::Month;
    }

    // The records the editor writes for the items of a day line, with code.
    QStringList Records(const QString& line, const QString& code) {
        QStringList records;
        for (const DayItem& item : SplitDayValue(line.mid(line.indexOf(u'=') + 1)))
            records << DayChangeRecord(session(), KeyOf(line), code, QStringLiteral("FE"),
                                       KindNameOfLetterInUse(session().folderSettings, item.kind), item.from,
                                       item.to, item.description);
        return records;
    }

    // A save of the editor's with its records; the day's line is replaced by line.
    bool SaveDay(const QString& line, const QStringList& records) {
        pending.changeRecords = records;
        return Save(KeyOf(line), line.mid(line.indexOf(u'=') + 1)) == 1;
    }
    bool EnterDay(const QString& line) { return SaveDay(line, Records(line, kRecordNew)); }
    // The same, the user at this workstation answering what the save asks with talk.
    int EnterDayAnswering(const QString& line, ScriptedTalk& talk) {
        pending.changeRecords = Records(line, kRecordNew);
        return Save(KeyOf(line), line.mid(line.indexOf(u'=') + 1), DayWriter::Editor, &talk.talk);
    }
    // The editor empties the day of line, recording the deletion of its items.
    bool DeleteDay(const QString& line) {
        pending.changeRecords = DeletionRecordsOfDayLine(session(), line, QStringLiteral("FE"));
        return Save(KeyOf(line), QString()) == 1;
    }
    // The editor changes the day of old to new: a change record of each old item.
    bool ChangeDay(const QString& old, const QString& changed) {
        return SaveDay(changed, Records(old, ChangedRecordCode(false, false, true, false)));
    }

    // Another workstation, in a process of its own that has just started,
    // reads the month and does what act does; false when act failed.
    void AsAnotherWorkstation(const std::function<bool()>& act) {
        const pid_t other = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-A"));
            if (RereadMonth(session(), false)) return 2;
            return act() ? 0 : 1;
        });
        ASSERT_EQ(ExitCodeOf(other), 0);
    }

    bool EnterDays(const QStringList& lines) {
        for (const QString& line : lines)
            if (!EnterDay(line)) return false;
        return true;
    }

    // The month and its history anew, as another workstation left them after
    // entering lines by saves of its own, then doing what then does.
    void OthersEnteredAnew(
        const QStringList& lines, const std::function<bool()>& then = [] { return true; }) {
        for (const QString& name : QDir(dataFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(DataPath(name));
        WriteDataFile(QStringLiteral("lockterm.vld"), {});
        AsAnotherWorkstation([&] { return EnterDays(lines) && then(); });
    }

    // The data folder as another workstation left it after entering every
    // line of OthersDays by a save of its own: made once, then laid down again.
    void OthersEnteredTheirDays() {
        static std::map<QString, QByteArray> made;
        if (made.empty()) {
            AsAnotherWorkstation([this] { return EnterDays(OthersDays()); });
            made = FolderFiles(dataFolder);
            ASSERT_EQ(LinesNow(DataPath(kMonth)), OthersDays());
            ASSERT_EQ(LinesNow(DataPath(kHistory)).size(), OthersDays().size());
            return;
        }
        for (const QString& name : QDir(dataFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(DataPath(name));
        for (const auto& [name, bytes] : made) {
            QFile f(DataPath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
    }

    // The last save, by this workstation.
    SaveSeen SaveAsThisWorkstation(Writer writer) {
        SaveSeen seen;
        messages.Clear();
        if (writer == Writer::Editor) {
            seen.line = QStringLiteral("20240315AB=E08000900neu#");
            seen.stored = EnterDay(seen.line);
            for (const Refusal& r : lastRefusals) seen.texts << RefusalText(r);
        } else {
            seen.line = QStringLiteral("20240315AB=U01150130#");
            const std::vector<Refusal> refused = QuickFullDayEntry(session());
            seen.stored = refused.empty();
            for (const Refusal& r : refused) seen.texts << RefusalText(r);
        }
        seen.texts += messages.Texts();
        return seen;
    }

    // A sync tool takes the history away; ForAMoment puts it back 300 ms
    // later from a process of its own, unless a new file took its name
    // meanwhile (then it keeps its copy aside).
    pid_t TakeHistoryAway(HistoryAway how) {
        if (how == HistoryAway::No) return 0;
        EXPECT_TRUE(QFile::rename(DataPath(kHistory), DataPath(kHistory) + QStringLiteral(".weg")));
        if (how == HistoryAway::ThroughTheSave) return 0;
        return RunInChild([this] {
            ::usleep(300 * 1000);
            return PutHistoryBack() ? 0 : 1;
        });
    }
    bool PutHistoryBack() {
        const QByteArray path = QFile::encodeName(DataPath(kHistory));
        const QByteArray away = path + ".weg";
        return ::renameat2(AT_FDCWD, away.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0 ||
               ::rename(away.constData(), (away + "-beiseite").constData()) == 0;
    }
    void BringHistoryBack(HistoryAway how, pid_t tool) {
        if (how == HistoryAway::ForAMoment) {
            EXPECT_EQ(ExitCodeOf(tool), 0);
        } else if (how == HistoryAway::ThroughTheSave) {
            EXPECT_TRUE(PutHistoryBack());
        }
    }

    // What every save must leave: refused with a text that names the month's
    // or its history's file, the month as the tool left it; or stored with
    // every line of mustHold and its own. Either way the history is the one
    // that was there before the save, back under its name, with every record
    // it held first.
    void ExpectHeldOrRefused(const SaveSeen& save, const QStringList& mustHold, const QByteArray& monthBefore,
                             const QStringList& historyBefore) {
        const QStringList month = LinesNow(DataPath(kMonth));
        if (save.stored) {
            const QStringList missing = Missing(mustHold + QStringList{save.line}, month);
            EXPECT_TRUE(missing.isEmpty()) << "stored, yet the month lacks " << missing.size() << " lines, "
                                           << missing.mid(0, 3).join(u' ').toStdString();
        } else {
            const QString told = save.texts.join(u'\n');
            EXPECT_TRUE(told.contains(kMonth) || told.contains(kHistory)) << told.toStdString();
            EXPECT_EQ(ReadRaw(kMonth), monthBefore);
        }
        const QStringList history = LinesNow(DataPath(kHistory));
        EXPECT_TRUE(history.mid(0, historyBefore.size()) == historyBefore)
            << "the history holds " << history.size() << " lines, not first the " << historyBefore.size()
            << " it held before the save";
        EXPECT_EQ(QDir(dataFolder).entryList({kHistory + QStringLiteral(".weg*")}, QDir::Files),
                  QStringList());
    }
};

}  // namespace

// Another workstation enters a day after this one read the month; a sync
// tool's copy then drops just that day, cut at a line end.
TEST_F(MonthHolds, ADayEnteredElsewhereAndCutOffIsNeverLost) {
    const QString theirs = QStringLiteral("20240320XY=E10001100Kunde#");
    for (const Writer writer : {Writer::Editor, Writer::QuickEntry}) {
        SCOPED_TRACE(NameOf(writer));
        OthersEnteredTheirDays();
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        AsAnotherWorkstation([&] { return EnterDay(theirs); });
        ASSERT_EQ(LinesNow(DataPath(kMonth)).last(), theirs);
        const QByteArray cut = FirstLines(ReadRaw(kMonth), int(OthersDays().size()));
        OverwriteInOtherProcess(DataPath(kMonth), cut);
        const QStringList history = LinesNow(DataPath(kHistory));

        const SaveSeen save = SaveAsThisWorkstation(writer);
        ExpectHeldOrRefused(save, OthersDays() + QStringList{theirs}, cut, history);
    }
}

// Another workstation changes a day, whose line so moves to the month's end;
// a cut copy drops it, with the history in place or taken away meanwhile.
TEST_F(MonthHolds, ADayChangedElsewhereAndCutOffIsNeverLost) {
    const QString old = OthersDays()[100];
    const QString changed = KeyOf(old) + QStringLiteral("=E08000900Besprechung verlegt#");
    QStringList mustHold = OthersDays();
    mustHold.removeAt(100);
    mustHold << changed;
    for (const HistoryAway away : {HistoryAway::No, HistoryAway::ForAMoment, HistoryAway::ThroughTheSave}) {
        SCOPED_TRACE(int(away));
        OthersEnteredTheirDays();
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        AsAnotherWorkstation([&] { return ChangeDay(old, changed); });
        ASSERT_EQ(LinesNow(DataPath(kMonth)).last(), changed);
        const QByteArray cut = FirstLines(ReadRaw(kMonth), int(OthersDays().size()) - 1);
        OverwriteInOtherProcess(DataPath(kMonth), cut);
        const QStringList history = LinesNow(DataPath(kHistory));

        const pid_t tool = TakeHistoryAway(away);
        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        BringHistoryBack(away, tool);
        ExpectHeldOrRefused(save, mustHold, cut, history);
    }
}

// Another workstation deletes a day and enters it again. A sync tool then
// puts back an older copy of the history, one from before the deletion or one
// that records the deletion but not the entry again, and cuts the day off the
// month. This workstation read the month before the deletion, or with the
// day entered again.
TEST_F(MonthHolds, ADayDeletedAndEnteredAgainSurvivesAnOlderHistoryAndACut) {
    const QString again = OthersDays()[150];
    for (const bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "read before the deletion, history from before it"
                                : "read with the day entered again, history with the deletion only");
        OthersEnteredTheirDays();
        StartAsWorkstation(QStringLiteral("PC-B"));
        if (readBefore) ASSERT_FALSE(RereadMonth(session(), false));
        QByteArray older = ReadRaw(kHistory);
        AsAnotherWorkstation([&] { return DeleteDay(again); });
        if (!readBefore) older = ReadRaw(kHistory);
        AsAnotherWorkstation([&] { return EnterDay(again); });
        ASSERT_EQ(LinesNow(DataPath(kMonth)).last(), again);
        if (!readBefore) ASSERT_FALSE(RereadMonth(session(), false));
        OverwriteInOtherProcess(DataPath(kHistory), older);
        const QByteArray cut = FirstLines(ReadRaw(kMonth), int(OthersDays().size()) - 1);
        OverwriteInOtherProcess(DataPath(kMonth), cut);
        const QStringList history = LinesNow(DataPath(kHistory));

        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        ExpectHeldOrRefused(save, OthersDays(), cut, history);
    }
}

// A workstation that never read the month (just started) meets it cut at a
// line end, truncated in place to nothing, or to its byte-order mark, while
// the history records every line it held.
TEST_F(MonthHolds, AWorkstationMeetingTheMonthFirstNeverTakesACutOrEmptyFile) {
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> cut;
    } cases[] = {
        {"cut at a line end, 29 lines lost",
         [](const QByteArray& b) { return FirstLines(b, int(OthersDays().size()) - 29); }},
        {"truncated to nothing", [](const QByteArray&) { return QByteArray(); }},
        {"truncated to its byte-order mark", [](const QByteArray&) { return QByteArray("\xEF\xBB\xBF"); }},
    };
    for (const auto& c : cases) {
        for (const Writer writer : {Writer::Editor, Writer::QuickEntry}) {
            SCOPED_TRACE(std::string(c.what) + ", " + NameOf(writer));
            OthersEnteredTheirDays();
            const QByteArray cut = c.cut(ReadRaw(kMonth));
            OverwriteInOtherProcess(DataPath(kMonth), cut);
            const QStringList history = LinesNow(DataPath(kHistory));
            StartAsWorkstation(QStringLiteral("PC-C"));

            const SaveSeen save = SaveAsThisWorkstation(writer);
            ExpectHeldOrRefused(save, OthersDays(), cut, history);
        }
    }
}

// A small month, far under a disk block, that this workstation read whole is
// cut to its byte-order mark or emptied.
TEST_F(MonthHolds, ASmallMonthReadWholeAndCutToNothingIsNeverTaken) {
    const QStringList small = OthersDays().mid(0, 5);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut to its byte-order mark", QByteArray("\xEF\xBB\xBF")},
        {"emptied", QByteArray()},
    };
    for (const auto& c : cases) {
        for (const Writer writer : {Writer::Editor, Writer::QuickEntry}) {
            SCOPED_TRACE(std::string(c.what) + ", " + NameOf(writer));
            OthersEnteredAnew(small);
            ASSERT_LT(ReadRaw(kMonth).size(), 4096);
            StartAsWorkstation(QStringLiteral("PC-B"));
            ASSERT_FALSE(RereadMonth(session(), false));
            ASSERT_EQ(session().shownMonth.monthEntries.Lines(), small);
            OverwriteInOtherProcess(DataPath(kMonth), c.bytes);
            const QStringList history = LinesNow(DataPath(kHistory));

            const SaveSeen save = SaveAsThisWorkstation(writer);
            ExpectHeldOrRefused(save, small, c.bytes, history);
        }
    }
}

// "Termine löschen" for one employee, on a workstation that read the month
// whole, meets it cut at a line end: the other employees' lines stay.
TEST_F(MonthHolds, DeletingOneEmployeesAppointmentsOnACutMonthKeepsTheOthers) {
    OthersEnteredTheirDays();
    const QStringList his = {QStringLiteral("20240310ZZ=E08000900Kunde#U01150130#"),
                             QStringLiteral("20240320ZZ=E10001100Termin#")};
    QStringList later;
    for (int i = 0; i < 30; ++i)
        later << QString::asprintf("202403%.2iN%.3i=S10001100Schulung#", i % 28 + 1, i);
    AsAnotherWorkstation([&] { return EnterDays(his + later); });
    ASSERT_FALSE(RereadMonth(session(), false));
    const QByteArray cut =
        FirstLines(ReadRaw(kMonth), int(OthersDays().size() + his.size() + later.size()) - 26);
    OverwriteInOtherProcess(DataPath(kMonth), cut);
    const QStringList history = LinesNow(DataPath(kHistory));

    DeletionRequest r;
    r.fromYear = r.toYear = 2024;
    r.fromMonth = r.toMonth = 3;
    r.employeeKey = r.shownName = QStringLiteral("ZZ");
    const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
    SaveSeen deletion;
    deletion.stored = result.refusals.empty();
    for (const Refusal& refusal : result.refusals) deletion.texts << RefusalText(refusal);
    ExpectHeldOrRefused(deletion, OthersDays() + later, cut, history);
    if (deletion.stored) {
        EXPECT_EQ(result.dayLinesDeleted, int(his.size()));
        EXPECT_EQ(Missing(his, LinesNow(DataPath(kMonth))), his);
    }
}

// A sync tool takes the history away for a moment, or throughout, while this
// workstation saves: the history it finds back under its name is the old one
// with its recorded deletions, never one made anew.
TEST_F(MonthHolds, AHistoryTakenAwayDuringASaveIsNeverMadeAnew) {
    const QStringList small = OthersDays().mid(0, 5);
    for (const HistoryAway away : {HistoryAway::ForAMoment, HistoryAway::ThroughTheSave}) {
        SCOPED_TRACE(int(away));
        OthersEnteredAnew(small, [&] { return DeleteDay(small[2]); });
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        const QByteArray month = ReadRaw(kMonth);
        const QStringList history = LinesNow(DataPath(kHistory));
        ASSERT_TRUE(!history.isEmpty() && history.last().startsWith(kRecordDeleted));

        const pid_t tool = TakeHistoryAway(away);
        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        BringHistoryBack(away, tool);
        QStringList left = small;
        left.removeAt(2);
        ExpectHeldOrRefused(save, left, month, history);
    }
}

// A sync tool takes the history away for 1 to 15 ms again and again while
// this workstation saves day after day: every record of a save told stored
// without a word is in the history, which begins with what it held before.
TEST_F(MonthHolds, AHistoryTakenAwayAgainAndAgainKeepsEveryRecord) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small, [&] { return DeleteDay(small[2]); });
    ASSERT_FALSE(RereadMonth(session(), false));
    const QStringList history = LinesNow(DataPath(kHistory));
    const QString stop = tempRoot.path() + QStringLiteral("/stop");
    const pid_t tool = RunInChild([&] {
        for (int i = 0; !QFile::exists(stop); ++i) {
            if (!QFile::rename(DataPath(kHistory), DataPath(kHistory) + QStringLiteral(".weg"))) return 1;
            ::usleep((1 + i % 15) * 1000);
            if (!PutHistoryBack()) return 1;
            ::usleep(40 * 1000);
        }
        return 0;
    });
    QStringList recorded;
    for (int i = 0; i < 15; ++i) {
        const QString line = QString::asprintf("202403%.2iAB=E08000900Termin %i#", i + 1, i);
        const QStringList records = Records(line, kRecordNew);
        if (SaveDay(line, records) && lastRefusals.empty()) recorded += records;
    }
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(ExitCodeOf(tool), 0);

    const QStringList now = LinesNow(DataPath(kHistory));
    EXPECT_TRUE(now.mid(0, history.size()) == history) << "the history holds " << now.size() << " lines";
    EXPECT_EQ(Missing(recorded, now), QStringList());
    EXPECT_EQ(QDir(dataFolder).entryList({kHistory + QStringLiteral(".weg*")}, QDir::Files), QStringList());
}

// A sync tool rewrites the month in place (truncated, then written back in
// two parts, the first ending at a line end; without a history in the folder,
// in one) again and again while two
// workstations, each a process of its own that has just started before every
// save, look at the month and save into it. Each round runs for a few
// seconds; afterwards the month holds every line it started with and every
// day a save reported stored.
TEST_F(MonthHolds, TwoFreshWorkstationsSavingIntoAMonthRewrittenInPlaceLoseNothing) {
    constexpr int kRounds = 4, kRoundMs = 6000;
    const QString path = DataPath(kMonth);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        OthersEnteredTheirDays();
        // Every other round the folder keeps no history of the month: only
        // the file's own form tells a month emptied or half written then.
        if (round % 2 == 1) QFile::remove(DataPath(kHistory));
        const QString stop = tempRoot.path() + QStringLiteral("/stop");
        QFile::remove(stop);
        const pid_t rewriter = RunInChild([&] {
            for (int i = 0; !QFile::exists(stop); ++i) {
                QFile f(path);
                if (!f.open(QIODevice::ReadWrite)) continue;  // a save renames its copy in place
                const QByteArray bytes = f.readAll();
                // Written back in two parts only where the history tells a
                // month cut at a line end: a file that holds still for
                // moments with its first lines alone looks whole otherwise.
                const qsizetype part =
                    round % 2 == 0 ? bytes.lastIndexOf("\r\n", bytes.size() * 6 / 10) + 2 : bytes.size();
                if (!f.resize(0) || !f.seek(0)) return 1;
                ::usleep((1 + i % 3) * 1000);
                if (f.write(bytes.left(part)) != part || !f.flush()) return 1;
                ::usleep((1 + i % 4) * 1000);
                if (f.write(bytes.mid(part)) != bytes.size() - part) return 1;
                f.close();
                ::usleep((5 + i * 7 % 40) * 1000);
            }
            return 0;
        });
        auto station = [&](int n) {
            QFile out(tempRoot.path() + QString::asprintf("/station%i.txt", n));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
            QElapsedTimer running;
            running.start();
            for (int i = 0; running.elapsed() < TestWait(kRoundMs); ++i) {
                StartAsWorkstation(QString::asprintf("PC-S%i", n));
                (void)RereadMonthIfChanged(session(), false);
                const QString line = QString::asprintf("202403%.2iS%i%.3i=E08000900neu#", i % 28 + 1, n, i);
                const bool stored = EnterDay(line);
                Report(out, stored, line, RefusalText(lastRefusal));
            }
            return 0;
        };
        const QStringList reports = RunTwoStations(station, stop, rewriter, tempRoot.path());

        QStringList mustHold = OthersDays();
        int stored = 0;
        for (const QString& report : reports) {
            if (report.startsWith(u'+')) {
                mustHold << report.mid(1);
                ++stored;
            } else {
                EXPECT_TRUE(report.contains(kMonth) || report.contains(kHistory) ||
                            report.contains(kMonthBusy))
                    << report.toStdString();
            }
        }
        const QStringList missing = Missing(mustHold, LinesNow(path));
        EXPECT_TRUE(missing.isEmpty()) << "the month lacks " << missing.size() << " of " << mustHold.size()
                                       << " lines, " << missing.mid(0, 3).join(u' ').toStdString();
        EXPECT_GT(stored, 0);
    }
}

// The folder holds the month's lines without any history of them (lines from
// before the folder kept one). A workstation that read the month at its start
// holds every line: a later cut of any of them, recorded or not, is refused.
TEST_F(MonthHolds, APlainReadAtTheStartGuardsLinesNoRecordNames) {
    const QString theirs = QStringLiteral("20240320XY=E10001100Kunde#");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        QStringList mustHold;
    } cases[] = {
        {"another deletes 10 lines with their records, a sync tool then cuts 5",
         [&] {
             AsAnotherWorkstation([&] {
                 for (const QString& line : OthersDays().mid(0, 10))
                     if (!DeleteDay(line)) return false;
                 return true;
             });
             OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), 300 - 10 - 5));
         },
         OthersDays().mid(10)},
        {"another, started on a copy cut by 29 lines, saves first",
         [&] {
             OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), 300 - 29));
             AsAnotherWorkstation([&] { return EnterDay(theirs); });
         },
         OthersDays() + QStringList{theirs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dataFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(DataPath(name));
        WriteDataFile(QStringLiteral("lockterm.vld"), {});
        WriteDataFile(kMonth, OthersDays());
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        c.meanwhile();
        const QByteArray monthBefore = ReadRaw(kMonth);
        const QStringList history = LinesNow(DataPath(kHistory));

        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        ExpectHeldOrRefused(save, c.mustHold, monthBefore, history);
        EXPECT_FALSE(save.stored);
    }
}

// A save that adds or deletes while another process holds the history's lock
// for 5 s, or while the history is cut inside its last record: the month is
// stored with its records or not at all.
TEST_F(MonthHolds, AMonthIsNeverStoredWithoutItsRecords) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString lock = QStringLiteral("~") + kHistory;
    enum class Op { Add, Delete };
    enum class History { LockedFiveSeconds, CutInItsLastRecord };
    for (const History how : {History::LockedFiveSeconds, History::CutInItsLastRecord}) {
        for (const Op op : {Op::Add, Op::Delete}) {
            SCOPED_TRACE(std::to_string(int(how)) + (op == Op::Add ? " adding" : " deleting"));
            OthersEnteredAnew(small);
            StartAsWorkstation(QStringLiteral("PC-B"));
            ASSERT_FALSE(RereadMonth(session(), false));
            pid_t holder = 0;
            if (how == History::LockedFiveSeconds) {
                WriteDataFile(lock, {});
                holder = RunInChild([&] {
                    ::usleep(5000 * 1000);
                    return QFile::remove(DataPath(lock)) ? 0 : 1;
                });
            } else {
                const QByteArray bytes = ReadRaw(kHistory);
                OverwriteInOtherProcess(DataPath(kHistory), bytes.left(bytes.size() - 7));
            }
            const QByteArray monthBefore = ReadRaw(kMonth), historyBefore = ReadRaw(kHistory);

            messages.Clear();
            const bool stored =
                op == Op::Add ? EnterDay(QStringLiteral("20240315AB=E08000900neu#")) : DeleteDay(small[1]);
            QStringList told;
            for (const Refusal& r : lastRefusals) told << RefusalText(r);
            if (holder) EXPECT_EQ(ExitCodeOf(holder), 0);
            if (stored) {
                const QStringList history = LinesNow(DataPath(kHistory));
                ASSERT_FALSE(history.isEmpty());
                EXPECT_TRUE(history.last().startsWith(op == Op::Add ? kRecordNew : kRecordDeleted));
            } else {
                EXPECT_TRUE(told.join(u'\n').contains(kHistory)) << told.join(u'\n').toStdString();
                EXPECT_EQ(ReadRaw(kMonth), monthBefore);
                EXPECT_EQ(ReadRaw(kHistory), historyBefore);
            }
            EXPECT_FALSE(stored && !told.isEmpty()) << told.join(u'\n').toStdString();
        }
    }
}

// A sync tool rewrites the month and its history in place again and again
// while this workstation saves day after day: every save told stored has its
// records in the history, and every day it holds was told stored.
TEST_F(MonthHolds, MonthAndHistoryRewrittenInPlaceLoseNoRecord) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small);
    ASSERT_FALSE(RereadMonth(session(), false));
    const QString stop = tempRoot.path() + QStringLiteral("/stop");
    const pid_t tool = RunInChild([&] {
        for (int i = 0; !QFile::exists(stop); ++i) {
            for (const QString& name : {kMonth, kHistory}) {
                QFile f(DataPath(name));
                if (!f.open(QIODevice::ReadWrite)) continue;
                const QByteArray bytes = f.readAll();
                if (!f.resize(0) || !f.seek(0)) return 1;
                ::usleep((1 + i % 3) * 1000);
                if (f.write(bytes) != bytes.size()) return 1;
            }
            ::usleep((3 + i * 7 % 20) * 1000);
        }
        return 0;
    });
    QStringList recorded, days;
    int stored = 0;
    for (int i = 0; i < 20; ++i) {
        const QString line = QString::asprintf("202403%.2iAB=E08000900Termin %i#", i + 1, i);
        const QStringList records = Records(line, kRecordNew);
        if (SaveDay(line, records)) {
            ++stored;
            recorded += records;
            days << line;
        }
    }
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(ExitCodeOf(tool), 0);

    EXPECT_EQ(Missing(recorded, LinesNow(DataPath(kHistory))), QStringList());
    for (const QString& line : LinesNow(DataPath(kMonth)))
        if (line.startsWith(QStringLiteral("202403")) && line.mid(8, 2) == QStringLiteral("AB"))
            EXPECT_TRUE(days.contains(line)) << line.toStdString() << " stored without being told";
    EXPECT_GT(stored, 0);
}

// Another workstation made the month's history after this one's look (it
// entered a day, or deleted one), and a sync tool has it away through this
// workstation's save: refused with the history's name, and no history made
// anew in its place.
TEST_F(MonthHolds, AHistoryMadeAfterTheLookAndAwayAtTheSaveIsNeverMadeAnew) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString theirs = QStringLiteral("20240320XY=E10001100Kunde#");
    for (const bool entered : {true, false}) {
        SCOPED_TRACE(entered ? "a day entered elsewhere" : "a day deleted elsewhere");
        for (const QString& name : QDir(dataFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(DataPath(name));
        WriteDataFile(QStringLiteral("lockterm.vld"), {});
        WriteDataFile(kMonth, small);
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        AsAnotherWorkstation([&] { return entered ? EnterDay(theirs) : DeleteDay(small[3]); });
        QStringList mustHold = small;
        if (entered)
            mustHold << theirs;
        else
            mustHold.removeAt(3);
        const QByteArray month = ReadRaw(kMonth);
        const QStringList history = LinesNow(DataPath(kHistory));
        ASSERT_EQ(history.size(), 1);

        TakeHistoryAway(HistoryAway::ThroughTheSave);
        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        EXPECT_FALSE(save.stored);
        EXPECT_FALSE(QFile::exists(DataPath(kHistory)));
        BringHistoryBack(HistoryAway::ThroughTheSave, 0);
        ExpectHeldOrRefused(save, mustHold, month, history);
        // Back in place, the same save stores with its record.
        EXPECT_TRUE(SaveAsThisWorkstation(Writer::Editor).stored);
        EXPECT_EQ(LinesNow(DataPath(kHistory)).size(), 2);
    }
}

// A month that lacks a day only the records tell of, besides lines held here:
// the question names the day and offers to store the month with it as the
// records leave it. "Ja" stores the lines held here and the day, so no
// workstation refuses the month for it again.
TEST_F(MonthHolds, AMonthLackingARecordedDayIsStoredWithItByChoice) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small);
    StartAsWorkstation(QStringLiteral("PC-B"));
    ASSERT_FALSE(RereadMonth(session(), false));
    const QString theirs = QStringLiteral("20240314Bernd=E10001100Kunde#");
    AsAnotherWorkstation([&] { return EnterDay(theirs); });
    OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), int(small.size()) + 1 - 3));

    session().eventLogSwitches.CBoxTermProto = true;
    ScriptedTalk yes(true);
    const QString mine = QStringLiteral("20240315AB=E08000900neu#");
    ASSERT_EQ(EnterDayAnswering(mine, yes), 1) << RefusalText(lastRefusal).toStdString();
    ASSERT_EQ(yes.asked.size(), 1);
    EXPECT_TRUE(yes.asked[0].contains(QStringLiteral("um 2 Zeilen kürzer")));
    EXPECT_TRUE(yes.asked[0].contains(QStringLiteral("Bernd am 14.03.24")));
    EXPECT_TRUE(yes.asked[0].endsWith(KeepMonthWithRecordedDaysQuestion({}, {}, true)));
    EXPECT_TRUE(yes.asked[0].endsWith(QStringLiteral("und im Ereignisprotokoll vermerkt.")));
    EXPECT_EQ(LinesNow(DataPath(kMonth)), (small + QStringList{theirs, mine}));
    const QString log = LinesNow(DataPath(QStringLiteral("dvtproto.vld"))).join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("eingefügt: Bernd am 14.03.24"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("weggelassen"))) << log.toStdString();
    EXPECT_TRUE(lastRefusals.empty());

    // A workstation meeting the month first stores into it without a question.
    const QString later = QStringLiteral("20240316CD=E08000900später#");
    AsAnotherWorkstation([&] { return EnterDay(later); });
    EXPECT_EQ(LinesNow(DataPath(kMonth)), (small + QStringList{theirs, mine, later}));
}

// "Termine anzeigen" lists what a cut month holds and says it is incomplete;
// "Termine löschen" refuses it naming what happened and what to do, since it
// cannot keep a month.
TEST_F(MonthHolds, ListingAndDeletingOnACutMonthSayWhatHappened) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small);
    StartAsWorkstation(QStringLiteral("PC-B"));
    ASSERT_FALSE(RereadMonth(session(), false));
    const QByteArray cut = FirstLines(ReadRaw(kMonth), 3);
    OverwriteInOtherProcess(DataPath(kMonth), cut);

    StringList lines, descriptions;
    Refusal lacking;
    ASSERT_FALSE(ReadExportMonth(session(), 2024, 3, lines, descriptions, &lacking));
    EXPECT_EQ(lines.Lines(), small.mid(0, 3));
    EXPECT_EQ(lacking.reason, RefusalReason::Incomplete);
    EXPECT_EQ(LinesLostWithoutRecord(lacking), 2);

    DeletionRequest r;
    r.fromYear = r.toYear = 2024;
    r.fromMonth = r.toMonth = 3;
    r.employeeKey = r.shownName = KeyOf(small[0]).mid(8);
    const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
    ASSERT_EQ(result.refusals.size(), 1u);
    const QString text = RefusalText(result.refusals[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("um 2 Zeilen kürzer"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("oder behalten Sie den Monat"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("einen Termin dieses Monats speichern"))) << text.toStdString();
    const QString protocol = result.protocol.join(u'\n');
    EXPECT_FALSE(protocol.contains(QStringLiteral("konnte nicht gelesen werden"))) << protocol.toStdString();
    EXPECT_TRUE(protocol.contains(QStringLiteral("dv202403.vld ist unvollständig")))
        << protocol.toStdString();
    EXPECT_EQ(ReadRaw(kMonth), cut);
}

// A month of no bytes is never this program's: a workstation meeting it
// first refuses it with or without a history; one holding just its
// byte-order mark with no history naming a line of it is a new month.
TEST_F(MonthHolds, AMonthOfNoBytesIsNeverTakenForANewOne) {
    const struct {
        const char* what;
        bool history;
        QByteArray month;
        bool stored;
    } cases[] = {
        {"no bytes, no history", false, QByteArray(), false},
        {"no bytes, a history naming its lines", true, QByteArray(), false},
        {"its byte-order mark alone, no history", false, QByteArray("\xEF\xBB\xBF"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OthersEnteredAnew(OthersDays().mid(0, 5));
        if (!c.history) QFile::remove(DataPath(kHistory));
        OverwriteInOtherProcess(DataPath(kMonth), c.month);
        StartAsWorkstation(QStringLiteral("PC-C"));
        EXPECT_FALSE(RereadMonth(session(), false));

        const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
        EXPECT_EQ(save.stored, c.stored) << save.texts.join(u'\n').toStdString();
        if (!c.stored) {
            EXPECT_EQ(ReadRaw(kMonth), c.month);
            EXPECT_TRUE(save.texts.join(u'\n').contains(QStringLiteral("ist leer (0 Bytes)")))
                << save.texts.join(u'\n').toStdString();
        }
    }
}

// A history away at a fresh workstation's save, which knows nothing of it,
// comes back at the very moment the save would make it anew: the save never
// replaces it, and appends its record to it instead.
TEST_F(MonthHolds, AHistoryBackAtTheMomentItWouldBeMadeAnewIsNeverReplaced) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small);
    const QStringList history = LinesNow(DataPath(kHistory));
    ASSERT_EQ(history.size(), 5);
    StartAsWorkstation(QStringLiteral("PC-C"));
    TakeHistoryAway(HistoryAway::ThroughTheSave);
    int movesMet = 0;
    SetNoReplaceMoveHook([&](const QString&, const QString& to) {
        if (to == DataPath(kHistory) && movesMet++ == 0) EXPECT_TRUE(PutHistoryBack());
    });
    const SaveSeen save = SaveAsThisWorkstation(Writer::Editor);
    SetNoReplaceMoveHook({});
    // The history put back, the record's append replaces it only while it is there.
    EXPECT_GE(movesMet, 1);
    EXPECT_TRUE(save.stored) << save.texts.join(u'\n').toStdString();
    const QStringList now = LinesNow(DataPath(kHistory));
    EXPECT_EQ(now.mid(0, history.size()), history);
    EXPECT_EQ(now.size(), history.size() + 1);
    EXPECT_EQ(QDir(dataFolder).entryList({kHistory + QStringLiteral(".weg*")}, QDir::Files), QStringList());
}

// This workstation saves days; another deletes one of them (the last saved,
// the first saved), or every day of an employee by "Termine löschen", and
// records it. Every later save here stores without a question and leaves the
// deletion as it is: what a workstation wrote is part of what it saw.
TEST_F(MonthHolds, ADeletionElsewhereOfWhatThisWorkstationSavedIsNoCut) {
    const QStringList small = OthersDays().mid(0, 5);
    QStringList mine;
    for (int d = 1; d <= 30; ++d) mine << QString::asprintf("202403%.2iZZ=E10001100Kunde %i#", d, d);
    const struct {
        const char* what;
        std::function<QStringList(const QStringList&)> deleted;  // of the lines saved here
        bool byPeriod;
    } cases[] = {
        {"the day saved last, in the editor", [](const QStringList& saved) { return saved.mid(29); }, false},
        {"the day saved first, in the editor", [](const QStringList& saved) { return saved.mid(0, 1); },
         false},
        {"every day of the employee, by \"Termine löschen\"", [](const QStringList& saved) { return saved; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OthersEnteredAnew(small);
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        ASSERT_TRUE(EnterDays(mine));
        const QStringList deleted = c.deleted(mine);
        AsAnotherWorkstation([&] {
            if (!c.byPeriod) return DeleteDay(deleted.first());
            DeletionRequest r;
            r.fromYear = r.toYear = 2024;
            r.fromMonth = r.toMonth = 3;
            r.employeeKey = r.shownName = QStringLiteral("ZZ");
            const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
            return result.refusals.empty() && result.dayLinesDeleted == 30;
        });
        (void)RereadMonthIfChanged(session(), false);  // the window's poll
        for (const QString& later : {QStringLiteral("20240315AB=E08000900neu#"),
                                     QStringLiteral("20240316AB=E08000900noch einer#")}) {
            ScriptedTalk yes(true);
            EXPECT_EQ(EnterDayAnswering(later, yes), 1) << RefusalText(lastRefusal).toStdString();
            EXPECT_EQ(yes.asked, QStringList());
            const QStringList month = LinesNow(DataPath(kMonth));
            EXPECT_EQ(Missing(deleted, month), deleted) << "a deleted line is back";
            EXPECT_EQ(Missing(small + QStringList{later}, month), QStringList());
        }
    }
}

// A day of two items held here; another workstation deletes one of them,
// then a sync tool's copy drops the day. The question to keep this
// workstation's month puts back only the item whose removal no record
// explains.
TEST_F(MonthHolds, KeepingTheHeldMonthPutsBackNothingDeletedElsewhere) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString both = QStringLiteral("20240312AB=E08000900bleibt#E10001100gelöscht#");
    OthersEnteredAnew(small + QStringList{both});
    StartAsWorkstation(QStringLiteral("PC-B"));
    ASSERT_FALSE(RereadMonth(session(), false));
    const QString left = QStringLiteral("20240312AB=E08000900bleibt#");
    AsAnotherWorkstation([&] {
        return SaveDay(left, Records(QStringLiteral("20240312AB=E10001100gelöscht#"), kRecordDeleted));
    });
    OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), int(small.size())));

    ScriptedTalk yes(true);
    const QString later = QStringLiteral("20240315AB=E08000900neu#");
    ASSERT_EQ(EnterDayAnswering(later, yes), 1) << RefusalText(lastRefusal).toStdString();
    ASSERT_EQ(yes.asked.size(), 1);
    EXPECT_TRUE(yes.asked[0].contains(QStringLiteral("um 1 Zeile kürzer"))) << yes.asked[0].toStdString();
    EXPECT_TRUE(yes.asked[0].contains(QStringLiteral("das Löschen dieser Zeile ist")));
    const QStringList month = LinesNow(DataPath(kMonth));
    EXPECT_TRUE(month.contains(left)) << month.join(u' ').toStdString();
    EXPECT_FALSE(month.join(u' ').contains(QStringLiteral("gelöscht")));
}

// A day held here; another workstation, B, changes, deletes and enters items
// of it; a sync tool's copy then drops the day. "Ja" keeps of the day every
// item the records leave alive: those held here followed through their
// changes (kept as held here, since a change record holds only the old
// value), and those entered since, an item deleted and entered again among
// them, as their records hold them; never one recorded deleted. Where the
// records cannot tell an item's present form the question and the event log
// name the day; where they cannot tell which item a deletion took, the day is
// left out and named; an item the day kept leaves out is recorded deleted.
// B, which holds the day as it left it, then stores another day with nothing
// asked.
TEST_F(MonthHolds, KeepingTheHeldMonthFollowsEachItemThroughItsChanges) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString day = QStringLiteral("20240312AB=");
    const QString moved = ChangedRecordCode(false, true, false, false),
                  renamed = ChangedRecordCode(false, true, true, false);
    const auto line = [&day](const QString& items) { return day + items; };
    const struct {
        const char* what;
        QString held;  // the items of the day held here
        // B's saves: each the day's items after it, and what it records of
        // which items (code, the items as they were).
        std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> saves;
        QString kept;  // the day's items after "Ja"; empty: the day left out
        bool named;    // the question and the event log name the day
    } cases[] = {
        {"both moved, one deleted, told apart by their descriptions",
         QStringLiteral("E08000900Kunde#E10001100Lager#"),
         {{QStringLiteral("E12001300Kunde#E16001700Lager#"),
           {{moved, QStringLiteral("E08000900Kunde#E10001100Lager#")}}},
          {QStringLiteral("E12001300Kunde#"), {{kRecordDeleted, QStringLiteral("E16001700Lager#")}}}},
         QStringLiteral("E08000900Kunde#"),
         true},
        {"both moved, one deleted, alike but for their times",
         QStringLiteral("E08000900Termin#E10001100Termin#"),
         {{QStringLiteral("E12001300Termin#E16001700Termin#"),
           {{moved, QStringLiteral("E08000900Termin#E10001100Termin#")}}},
          {QStringLiteral("E12001300Termin#"), {{kRecordDeleted, QStringLiteral("E16001700Termin#")}}}},
         QString(),
         true},
        {"both moved and renamed, one deleted",
         QStringLiteral("E08000900Kunde#E10001100Lager#"),
         {{QStringLiteral("E12001300Kunde Nord#E16001700Lager Süd#"),
           {{renamed, QStringLiteral("E08000900Kunde#E10001100Lager#")}}},
          {QStringLiteral("E12001300Kunde Nord#"),
           {{kRecordDeleted, QStringLiteral("E16001700Lager Süd#")}}}},
         QString(),
         true},
        {"one entered, one deleted and entered again, one deleted",
         QStringLiteral("E08000900Kunde#E10001100Lager#U01150130#"),
         {{QStringLiteral("E08000900Kunde#"),
           {{kRecordDeleted, QStringLiteral("E10001100Lager#U01150130#")}}},
          {QStringLiteral("E08000900Kunde#E14001500Wartung#"),
           {{kRecordNew, QStringLiteral("E14001500Wartung#")}}},
          {QStringLiteral("E08000900Kunde#E14001500Wartung#E10001100Lager#"),
           {{kRecordNew, QStringLiteral("E10001100Lager#")}}}},
         QStringLiteral("E08000900Kunde#E14001500Wartung#E10001100Lager#"),
         false},
        {"two alike moved, one deleted, one told apart",
         QStringLiteral("E08000900Kunde#E10001100Termin#E14001500Termin#"),
         {{QStringLiteral("E08000900Kunde#E16001700Termin#E17001800Termin#"),
           {{moved, QStringLiteral("E10001100Termin#E14001500Termin#")}}},
          {QStringLiteral("E08000900Kunde#E17001800Termin#"),
           {{kRecordDeleted, QStringLiteral("E16001700Termin#")}}}},
         QStringLiteral("E08000900Kunde#"),
         true},
        {"one entered and moved and renamed, another entered and renamed",
         QStringLiteral("E08000900Kunde#"),
         {{QStringLiteral("E08000900Kunde#E10001100Wartung#E14001500Lager#"),
           {{kRecordNew, QStringLiteral("E10001100Wartung#E14001500Lager#")}}},
          {QStringLiteral("E08000900Kunde#E12001300Wartung Nord#E14001500Lager#"),
           {{renamed, QStringLiteral("E10001100Wartung#")}}},
          {QStringLiteral("E08000900Kunde#E12001300Wartung Nord#E14001500Lager Süd#"),
           {{ChangedRecordCode(false, false, true, false), QStringLiteral("E14001500Lager#")}}}},
         QStringLiteral("E08000900Kunde#E10001100Wartung#E14001500Lager#"),
         true},
        {"one entered, then moved",
         QStringLiteral("E08000900Kunde#"),
         {{QStringLiteral("E08000900Kunde#E14001500Wartung#"),
           {{kRecordNew, QStringLiteral("E14001500Wartung#")}}},
          {QStringLiteral("E08000900Kunde#E15001600Wartung#"),
           {{moved, QStringLiteral("E14001500Wartung#")}}}},
         QStringLiteral("E08000900Kunde#E14001500Wartung#"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OthersEnteredAnew(small + QStringList{line(c.held)});
        const QString looked = tempRoot.path() + QStringLiteral("/looked"),
                      ready = tempRoot.path() + QStringLiteral("/ready"),
                      go = tempRoot.path() + QStringLiteral("/go");
        for (const QString& signal : {looked, ready, go}) QFile::remove(signal);
        // B stays a workstation of its own through this one's "Ja", then stores another day.
        const pid_t b = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-A"));
            if (RereadMonth(session(), false)) return 2;
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(looked))
                if (waited.elapsed() > 30000) return 7;
            for (const auto& [items, told] : c.saves) {
                QStringList records;
                for (const auto& [code, was] : told) records += Records(line(was), code);
                if (!SaveDay(line(items), records)) return 3;
            }
            QFile(ready).open(QIODevice::WriteOnly);
            waited.restart();
            while (!QFile::exists(go))
                if (waited.elapsed() > 30000) return 4;
            ScriptedTalk talk(false);
            if (EnterDayAnswering(QStringLiteral("20240320AB=E08000900danach#"), talk) != 1) return 5;
            return talk.asked.isEmpty() ? 0 : 6;
        });
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        // This workstation looked before B's saves: it waits for them.
        QFile(looked).open(QIODevice::WriteOnly);
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(ready) && waited.elapsed() < 30000) ::usleep(1000);
        ASSERT_TRUE(QFile::exists(ready));
        OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), int(small.size())));

        session().eventLogSwitches.CBoxTermProto = true;
        QFile::remove(DataPath(QStringLiteral("dvtproto.vld")));
        ScriptedTalk yes(true);
        const QString later = QStringLiteral("20240315AB=E08000900neu#");
        ASSERT_EQ(EnterDayAnswering(later, yes), 1) << RefusalText(lastRefusal).toStdString();
        ASSERT_EQ(yes.asked.size(), 1);
        const QStringList month = LinesNow(DataPath(kMonth));
        EXPECT_EQ(Missing(small + QStringList{later}, month), QStringList());
        EXPECT_EQ(month.filter(day), c.kept.isEmpty() ? QStringList() : QStringList{line(c.kept)});
        EXPECT_EQ(yes.asked[0].contains(QStringLiteral("AB am 12.03.24")), c.named)
            << yes.asked[0].toStdString();
        const QString log = LinesNow(DataPath(QStringLiteral("dvtproto.vld"))).join(u'\n');
        EXPECT_EQ(log.contains(QStringLiteral("AB am 12.03.24")), c.named) << log.toStdString();
        // A day put back is named as one to look at, a day left out as left out.
        if (c.named)
            EXPECT_TRUE(log.contains(
                (c.kept.isEmpty() ? QStringLiteral("weggelassen: ") : QStringLiteral("ungeklärt: ")) +
                QStringLiteral("AB am 12.03.24")))
                << log.toStdString();

        QFile(go).open(QIODevice::WriteOnly);
        EXPECT_EQ(ExitCodeOf(b), 0) << "B's later save";
        EXPECT_EQ(Missing(small + QStringList{later, QStringLiteral("20240320AB=E08000900danach#")},
                          LinesNow(DataPath(kMonth))),
                  QStringList());
        // What "Ja" left out of the day is a deletion to every workstation:
        // once the day kept is deleted, one started afterwards finds nothing
        // of it missing, and nothing of it comes back.
        if (!c.kept.isEmpty()) EXPECT_TRUE(DeleteDay(line(c.kept)));
        StartAsWorkstation(QStringLiteral("PC-C"));
        ScriptedTalk no(false);
        EXPECT_EQ(EnterDayAnswering(QStringLiteral("20240322AB=E08000900später#"), no), 1)
            << RefusalText(lastRefusal).toStdString();
        EXPECT_EQ(no.asked, QStringList());
        EXPECT_EQ(LinesNow(DataPath(kMonth)).filter(day), QStringList());
    }
}

// A workstation holding an older look keeps its month with a day this
// workstation entered meanwhile (the sync tool's copy lost it) as the records
// leave it; the workstation that entered the day stores afterwards without a
// question. So too in a month more than a year ahead, whose records all stand
// in today's history.
TEST_F(MonthHolds, AWorkstationWhoseDayWasCutOffStoresAfterwards) {
    for (const QDate& shown : {QDate(2024, 3, 1), QDate(2025, 5, 1)}) {
        SCOPED_TRACE(shown.toString(QStringLiteral("MM.yyyy")).toStdString());
        const QString prefix = shown.toString(QStringLiteral("yyyyMM"));
        const QString monthFile = QStringLiteral("dv") + prefix + QStringLiteral(".vld");
        const auto inMonth = [&prefix](QString line) { return line.replace(0, 6, prefix); };
        const auto show = [this, &shown] {
            session().view.shownYear = shown.year();
            session().view.shownMonth = shown.month();
            ComputeMonthLayout(session(), DateCaptions::Keep);
            return !RereadMonth(session(), false);
        };
        QStringList small;
        for (const QString& line : OthersDays().mid(0, 5)) small << inMonth(line);
        OthersEnteredAnew({}, [&] { return show() && EnterDays(small); });
        const QString ready = tempRoot.path() + QStringLiteral("/ready"),
                      go = tempRoot.path() + QStringLiteral("/go");
        QFile::remove(ready);
        QFile::remove(go);
        const QString held = inMonth(QStringLiteral("20240317CD=E08000900gehalten#"));
        const QString theirsNamed = QStringLiteral("Bernd am 14.") + shown.toString(QStringLiteral("MM.yy"));
        const pid_t older = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-C"));
            if (!show()) return 2;
            QFile(ready).open(QIODevice::WriteOnly);
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(go))
                if (waited.elapsed() > 30000) return 3;
            ScriptedTalk yes(true);
            if (EnterDayAnswering(held, yes) != 1) return 4;
            // With the event log switched off, the question promises no line in it.
            return yes.asked.size() == 1 && yes.asked[0].contains(theirsNamed) &&
                           yes.asked[0].endsWith(QStringLiteral("in der Änderungshistorie vermerkt."))
                       ? 0
                       : 5;
        });
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_TRUE(show());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(ready) && waited.elapsed() < 30000) ::usleep(1000);
        const QString theirs = inMonth(QStringLiteral("20240314Bernd=E10001100Kunde#"));
        ASSERT_TRUE(EnterDay(theirs));
        OverwriteInOtherProcess(DataPath(monthFile),
                                FirstLines(ReadRaw(monthFile), int(small.size()) + 1 - 3));
        QFile(go).open(QIODevice::WriteOnly);
        ASSERT_EQ(ExitCodeOf(older), 0);

        ScriptedTalk yes(true);
        const QString later = inMonth(QStringLiteral("20240318AB=E08000900später#"));
        EXPECT_EQ(EnterDayAnswering(later, yes), 1) << RefusalText(lastRefusal).toStdString();
        EXPECT_EQ(yes.asked, QStringList());
        EXPECT_EQ(LinesNow(DataPath(monthFile)), (small + QStringList{theirs, held, later}));
    }
}

// Every writer of a month other than the day save, and the transfer of
// recurring appointments, while another process holds the history's lock for
// 5 s: it stores its change with every record, or nothing, and says so; its
// protocol never tells of what was not done.
TEST_F(MonthHolds, EveryWriterStoresItsRecordsWithItsChangeOrNothing) {
    const QStringList small = OthersDays().mid(0, 5);
    const QStringList his = {QStringLiteral("20240310ZZ=E08000900Kunde#U01150130#"),
                             QStringLiteral("20240320ZZ=E10001100Termin#")};
    const QString lock = QStringLiteral("~") + kHistory;
    const QString recurring = QStringLiteral("dvwtermin.vld");
    // Two recurring entries of his, the second with an exception day.
    const QStringList hisRecurring = {QStringLiteral("ZZ=W100101202431122024E08001000Team#"
                                                     "T000101202431122024S14001500Bericht#"),
                                      QStringLiteral("_ZZ=#20240311#")};
    struct Done {
        bool changed;
        QStringList told, protocol;
    };
    const auto deletion = [&](DeletionScope scope) {
        DeletionRequest r;
        r.fromYear = r.toYear = 2024;
        r.fromMonth = r.toMonth = 3;
        r.scope = scope;
        r.employeeKey = r.shownName = QStringLiteral("ZZ");
        const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
        Done done{result.dayLinesDeleted + result.monthsDeleted > 0, {}, result.protocol};
        for (const Refusal& refusal : result.refusals) done.told << RefusalText(refusal);
        return done;
    };
    const auto transfer = [&](TransferMonths months) {
        TransferRequest r;
        r.oldKey = QStringLiteral("ZZ");
        r.newKey = QStringLiteral("YY");
        r.months = months;
        // A range of no month file: the recurring file alone changes.
        r.fromMonth = r.toMonth = QStringLiteral("01");
        r.fromYear = r.toYear = QStringLiteral("23");
        const TransferCheck check = CheckTransfer(r, StringList{QStringLiteral("ZZ")});
        const TransferResult result = TransferAppointments(session(), dataFolder, r, check);
        Done done{result.filesChanged > 0, {}, result.protocol};
        if (result.refusal) done.told << RefusalText(result.refusal);
        return done;
    };
    const struct {
        const char* what;
        std::function<Done()> write;
        QString code;              // of the records the change appends
        int records;               // one an item: his two days hold three, the others' five days one each
        int recurringRecords = 0;  // of them, those of his recurring entries
    } writers[] = {
        {"deleting an employee's appointments", [&] { return deletion(DeletionScope::OneEmployee); },
         kRecordDeleted, 3},
        {"deleting a whole month", [&] { return deletion(DeletionScope::AllEmployees); }, kRecordDeleted, 8},
        {"transferring to another employee", [&] { return transfer(TransferMonths::All); }, kRecordNew, 5, 2},
        {"transferring recurring appointments alone", [&] { return transfer(TransferMonths::Range); },
         kRecordNew, 2, 2},
    };
    for (const auto& w : writers) {
        for (const bool held : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (held ? ", the history held elsewhere" : ""));
            OthersEnteredAnew(small + his);
            StartAsWorkstation(QStringLiteral("PC-B"));
            ASSERT_FALSE(RereadMonth(session(), false));
            pid_t holder = 0;
            if (held) {
                WriteDataFile(lock, {});
                holder = RunInChild([&] {
                    ::usleep(5000 * 1000);
                    return QFile::remove(DataPath(lock)) ? 0 : 1;
                });
            }
            WriteDataFile(recurring, hisRecurring);
            const QByteArray monthBefore = ReadRaw(kMonth), recurringBefore = ReadRaw(recurring);
            const QStringList historyBefore = LinesNow(DataPath(kHistory));

            const Done done = w.write();
            if (holder) EXPECT_EQ(ExitCodeOf(holder), 0);
            const QStringList history = LinesNow(DataPath(kHistory));
            EXPECT_EQ(history.mid(0, historyBefore.size()), historyBefore);
            const QStringList added = history.mid(historyBefore.size());
            if (done.changed) {
                EXPECT_FALSE(held);
                ASSERT_EQ(added.size(), w.records) << added.join(u'\n').toStdString();
                for (const QString& record : added)
                    EXPECT_TRUE(record.startsWith(w.code)) << record.toStdString();
                EXPECT_EQ(added.filter(QStringLiteral("#YY#wdk.Ter#")).size(), w.recurringRecords);
                EXPECT_EQ(ReadRaw(recurring) != recurringBefore, w.recurringRecords > 0);
            } else {
                EXPECT_TRUE(held);
                EXPECT_EQ(ReadRaw(kMonth), monthBefore);
                EXPECT_EQ(ReadRaw(recurring), recurringBefore);
                EXPECT_EQ(added, QStringList());
                EXPECT_TRUE(done.told.join(u'\n').contains(kHistory)) << done.told.join(u'\n').toStdString();
                EXPECT_FALSE(done.protocol.join(u'\n').contains(QStringLiteral("Alle Termine")))
                    << done.protocol.join(u'\n').toStdString();
                EXPECT_FALSE(done.protocol.join(u'\n').contains(QStringLiteral(": Termine übertragen")));
            }
        }
    }
}

// Four workstations at ordinary work in one month for a minute, no sync tool:
// each enters days, changes them, and deletes the day another one saved
// last, several saves a second. Nothing is refused, no line is lost, no
// deleted line comes back.
TEST_F(MonthHolds, FourWorkstationsAtOrdinaryWorkAreNeverRefused) {
    constexpr int kStations = 4, kRunMs = 60000;
    const QStringList first = OthersDays().mid(0, 20);
    OthersEnteredAnew(first);
    const QString folder = tempRoot.path();
    const auto lastOf = [&](int n) { return folder + QString::asprintf("/last%i.txt", n); };
    const auto station = [&](int n) {
        QFile out(folder + QString::asprintf("/station%i.txt", n));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        StartAsWorkstation(QString::asprintf("PC-S%i", n));
        if (RereadMonth(session(), false)) return 2;
        const auto report = [&](bool stored, const QString& what) {
            Report(out, stored, what, RefusalText(lastRefusal) + messages.Texts().join(u' '));
            messages.Clear();
            return stored;
        };
        QElapsedTimer running;
        running.start();
        for (int i = 0; running.elapsed() < TestWait(kRunMs); ++i) {
            // A person works between saves: a moment of 50 to 150 ms here,
            // so the four do not queue at the month's lock without pause.
            // Stretched with the saves in a slower build, so that the pause
            // keeps its share of the time.
            ::usleep(TestWait(50 + i * 37 % 100) * 1000);
            (void)RereadMonthIfChanged(session(), false);  // the window's poll
            const QString key = QString::asprintf("202403%.2iS%i%.4i", i % 28 + 1, n, i);
            const QString entered = key + QStringLiteral("=E08000900neu#");
            if (!report(EnterDay(entered), QStringLiteral("add ") + entered)) continue;
            const QString changed = key + QStringLiteral("=E10001100geändert#");
            if (!report(ChangeDay(entered, changed), QStringLiteral("chg ") + changed)) continue;
            // Published only now: no one deletes a day its workstation still changes.
            QFile last(lastOf(n) + QStringLiteral(".neu"));
            if (!last.open(QIODevice::WriteOnly) || last.write(key.toUtf8()) != key.size()) return 3;
            last.close();
            if (::rename(QFile::encodeName(last.fileName()).constData(),
                         QFile::encodeName(lastOf(n)).constData()) != 0)
                return 4;
            // The day another workstation saved last, as this one holds it now.
            QFile theirs(lastOf((n + i % (kStations - 1)) % kStations + 1));
            if (!theirs.open(QIODevice::ReadOnly)) continue;
            const QString theirKey = QString::fromUtf8(theirs.readAll());
            const int at = session().shownMonth.monthEntries.IndexOfName(theirKey);
            if (at < 0) continue;
            report(DeleteDay(session().shownMonth.monthEntries[at]), QStringLiteral("del ") + theirKey);
        }
        return 0;
    };
    std::vector<pid_t> stations;
    for (int n = 1; n <= kStations; ++n) stations.push_back(RunInChild([&] { return station(n); }));
    QStringList reports;
    for (int n = 1; n <= kStations; ++n) {
        EXPECT_EQ(ExitCodeOf(stations[n - 1]), 0);
        reports += Reported(folder + QString::asprintf("/station%i.txt", n));
    }

    std::map<QString, QString> kept;  // day key: its last line stored
    QSet<QString> deleted;
    // In a build slowed several times over (the sanitizers') on a loaded
    // machine, a save can wait out the month's lock behind the others; it
    // must say so, and lose nothing. At ordinary speed none is refused.
    const bool slowed = SlowedBuild();
    int refused = 0, deletions = 0;
    for (const QString& report : reports) {
        if (!report.startsWith(u'+')) {
            if (slowed &&
                report.contains(QStringLiteral("wird gerade an einem anderen Arbeitsplatz gespeichert")))
                continue;
            ++refused;
            ADD_FAILURE() << "refused: " << report.toStdString();
            continue;
        }
        const QString what = report.mid(1, 3), line = report.mid(5);
        if (what == QStringLiteral("del")) {
            deleted.insert(line);
            ++deletions;
        } else {
            kept[KeyOf(line)] = line;
        }
    }
    const QStringList month = LinesNow(DataPath(kMonth));
    int lost = 0, back = 0;
    for (const auto& [key, line] : kept) {
        if (deleted.contains(key))
            back += month.join(u'\n').contains(key + u'=') ? 1 : 0;
        else
            lost += month.contains(line) ? 0 : 1;
    }
    lost += int(Missing(first, month).size());
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(back, 0);
    EXPECT_GT(deletions, 0);
    EXPECT_GT(kept.size(), 0u);
}

// This workstation reads the month (by its poll, or a plain read) while
// another one is between its month's write and its records; a third then
// deletes that day and records it. This workstation's next save stores
// without a question: a read that came before the records is no reference.
TEST_F(MonthHolds, AReadBetweenAnotherSavesWriteAndItsRecordsIsNoReference) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString theirs = QStringLiteral("20240312XY=E10001100Kunde#");
    for (const bool poll : {true, false}) {
        SCOPED_TRACE(poll ? "the poll" : "a plain read");
        OthersEnteredAnew(small);
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_FALSE(RereadMonth(session(), false));
        const QString written = tempRoot.path() + QStringLiteral("/written"),
                      go = tempRoot.path() + QStringLiteral("/go");
        QFile::remove(written);
        QFile::remove(go);
        const pid_t writer = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-A"));
            if (RereadMonth(session(), false)) return 2;
            SetDaySaveStepHook([&](DaySaveStep) {
                QFile(written).open(QIODevice::WriteOnly);
                while (!QFile::exists(go)) ::usleep(1000);
            });
            return EnterDay(theirs) ? 0 : 1;
        });
        while (!QFile::exists(written)) ::usleep(1000);
        session().poll.monthFileSeenTime.clear();
        ASSERT_FALSE(poll ? RereadMonthIfChanged(session(), false) : RereadMonth(session(), false));
        ASSERT_TRUE(session().shownMonth.monthEntries.Lines().contains(theirs));
        QFile(go).open(QIODevice::WriteOnly);
        ASSERT_EQ(ExitCodeOf(writer), 0);
        AsAnotherWorkstation([&] { return DeleteDay(theirs); });

        ScriptedTalk yes(true);
        const QString later = QStringLiteral("20240315AB=E08000900neu#");
        EXPECT_EQ(EnterDayAnswering(later, yes), 1) << RefusalText(lastRefusal).toStdString();
        EXPECT_EQ(yes.asked, QStringList());
        EXPECT_EQ(LinesNow(DataPath(kMonth)), small + QStringList{later});
    }
}

namespace {

// Waits for another process's sign, a file; false when it did not come.
bool AwaitFile(const QString& path) {
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path))
        if (waited.elapsed() > TestWait(30000)) return false;
    return true;
}

void Sign(const QString& path) {
    QFile(path).open(QIODevice::WriteOnly);
}

}  // namespace

// "Termine löschen" of every employee removes the month's file and records
// the deletion of every line: the month holds no lines, and the next save of
// any workstation begins it anew, whether it had the month open, never read
// it, started afresh or deleted it. No text sends anyone to wait or to a
// backup, and no deleted line comes back. The same for a range of two months,
// and for months years before today or beyond the next year, whose records
// stand in histories far from the one the deletion writes into.
TEST_F(MonthHolds, AMonthDeletedWholeIsBegunAnewByEveryWorkstation) {
    struct Case {
        const char* what;
        QDate month;
        bool withFebruary;  // February deleted with it, in one range
        bool deletedHere;   // by the workstation that had it open, else by another one
        QDate enteredOn;    // the lines entered back then; otherwise today
    };
    const QDate march(2024, 3, 1), january22(2022, 1, 1), may25(2025, 5, 1);
    const Case cases[] = {
        {"March, deleted elsewhere", march, false, false, {}},
        {"February and March, deleted here", march, true, true, {}},
        {"January 2022, entered then, deleted elsewhere", january22, false, false, QDate(2022, 1, 10)},
        {"January 2022, entered then, deleted here", january22, false, true, QDate(2022, 1, 10)},
        {"January 2022, entered today, deleted elsewhere", january22, false, false, {}},
        {"May 2025, deleted elsewhere", may25, false, false, {}},
        {"May 2025, deleted here", may25, false, true, {}},
    };
    const auto show = [this](const QDate& month) {
        session().view.shownYear = month.year();
        session().view.shownMonth = month.month();
        session().shownMonth.monthEntries.Clear();
        ComputeMonthLayout(session(), DateCaptions::Keep);
        return !RereadMonth(session(), false);
    };
    const QDate february(2024, 2, 1);
    const QStringList februaryDays = {QStringLiteral("20240205AB=E08000900Februar#"),
                                      QStringLiteral("20240212CD=E10001100Kunde#")};
    const QString deleted = tempRoot.path() + QStringLiteral("/geloescht"), go = tempRoot.path() + "/weiter";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(deleted);
        QFile::remove(go);
        const QString prefix = c.month.toString(QStringLiteral("yyyyMM"));
        const auto inMonth = [&prefix](QString line) { return line.replace(0, 6, prefix); };
        QStringList days;
        for (const QString& line : OthersDays().mid(0, 5)) days << inMonth(line);
        OthersEnteredAnew({}, [&] {
            if (c.enteredOn.isValid()) {
                Clock::SetFixed(QDateTime(c.enteredOn, QTime(9, 0)));
                session().view.todayYear = c.enteredOn.year();
                session().view.todayMonth = c.enteredOn.month();
                session().view.todayDay = c.enteredOn.day();
            }
            return show(c.month) && EnterDays(days) &&
                   (!c.withFebruary || (show(february) && EnterDays(februaryDays))) && show(c.month);
        });
        const QString monthFile = QStringLiteral("dv") + prefix + QStringLiteral(".vld");
        const QString februaryMonth = QStringLiteral("dv202402.vld");
        ASSERT_EQ(LinesNow(DataPath(monthFile)), days);
        if (c.withFebruary) ASSERT_EQ(LinesNow(DataPath(februaryMonth)), februaryDays);
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_TRUE(show(c.month));  // the month open here
        const auto deleteMonths = [&] {
            DeletionRequest r;
            r.fromYear = c.withFebruary ? 2024 : c.month.year();
            r.fromMonth = c.withFebruary ? 2 : c.month.month();
            r.toYear = c.month.year();
            r.toMonth = c.month.month();
            r.scope = DeletionScope::AllEmployees;
            const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
            return result.refusals.empty() && result.monthsDeleted == (c.withFebruary ? 2 : 1);
        };
        // The one that deleted saves last, with nothing asked.
        const QString deleterLine = inMonth(QStringLiteral("20240318CD=E08000900vom Löschenden#"));
        pid_t deleter = 0;
        if (c.deletedHere) {
            ASSERT_TRUE(deleteMonths());
        } else {
            deleter = RunInChild([&] {
                StartAsWorkstation(QStringLiteral("PC-A"));
                if (!deleteMonths()) return 1;
                Sign(deleted);
                if (!AwaitFile(go) || !show(c.month)) return 2;
                ScriptedTalk yes(true);
                messages.Clear();
                if (EnterDayAnswering(deleterLine, yes) != 1) return 3;
                return yes.asked.isEmpty() ? 0 : 4;
            });
            ASSERT_TRUE(AwaitFile(deleted));
        }
        ASSERT_FALSE(QFile::exists(DataPath(monthFile)));
        ASSERT_TRUE(LinesNow(DataPath(QStringLiteral("zureride.vld"))).join(u' ').contains(prefix))
            << "the journal still names the month's days";

        // The poll shows the month with no lines, and the editor opens.
        (void)RereadMonthIfChanged(session(), false);
        EXPECT_TRUE(session().shownMonth.monthEntries.IsEmpty());
        EXPECT_FALSE(StartOneTimeEdit(session())) << RefusalText(StartOneTimeEdit(session())).toStdString();

        const QStringList gone = days + (c.withFebruary ? februaryDays : QStringList());
        QStringList entered;
        const auto expectStored = [&](const QString& who, const QString& line, const QDate& month) {
            SCOPED_TRACE(who.toStdString());
            ScriptedTalk yes(true);
            if (month != c.month) ASSERT_TRUE(show(month));
            messages.Clear();
            EXPECT_EQ(EnterDayAnswering(line, yes), 1) << RefusalText(lastRefusal).toStdString();
            EXPECT_EQ(yes.asked, QStringList());
            const QString told = messages.Texts().join(u' ');
            EXPECT_FALSE(told.contains(QStringLiteral("Datensicherung")) ||
                         told.contains(QStringLiteral("Zugriffsfehler")))
                << told.toStdString();
            if (month != c.month) ASSERT_TRUE(show(c.month));
        };
        // Had the month open (and deleted it, where deleted here).
        entered << inMonth(QStringLiteral("20240315AB=E08000900offen#"));
        expectStored(QStringLiteral("had the month open"), entered.last(), c.month);
        // Never read it: a process of its own.
        entered << inMonth(QStringLiteral("20240316CD=E08000900neu#"));
        const pid_t fresh = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-C"));
            if (!show(c.month)) return 3;
            ScriptedTalk yes(true);
            if (EnterDayAnswering(entered.last(), yes) != 1) return 1;
            return yes.asked.isEmpty() ? 0 : 2;
        });
        EXPECT_EQ(ExitCodeOf(fresh), 0);
        // Started afresh.
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_TRUE(show(c.month));
        entered << inMonth(QStringLiteral("20240317AB=E08000900wieder#"));
        expectStored(QStringLiteral("restarted"), entered.last(), c.month);
        if (c.withFebruary) {
            expectStored(QStringLiteral("February, restarted"), QStringLiteral("20240206AB=E08000900Feb#"),
                         february);
            EXPECT_EQ(LinesNow(DataPath(februaryMonth)),
                      QStringList{QStringLiteral("20240206AB=E08000900Feb#")});
        }
        if (deleter) {
            Sign(go);
            EXPECT_EQ(ExitCodeOf(deleter), 0) << "the one that deleted was refused or asked";
            entered << deleterLine;
        }
        EXPECT_EQ(LinesNow(DataPath(monthFile)), entered)
            << "the month begun anew holds what was saved since";
        EXPECT_EQ(Missing(gone, LinesNow(DataPath(monthFile))), gone) << "a deleted line is back";
    }
}

// A restore from a backup puts back the month as it was: the workstation
// that restored, one that had the month open and one started afterwards all
// store without a question, and nothing the restore took back comes back.
// The change history only grows, in the wider modes too. The same for a
// restore made from another folder, while two workstations of the restored
// folder keep saving: its history takes the restore's records.
TEST_F(MonthHolds, ARestoredMonthIsEveryWorkstationsNewLook) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString base = tempRoot.path() + QStringLiteral("/sicherung/");
    const QString openElsewhere = tempRoot.path() + QStringLiteral("/anderer/");
    const QString addedA = QStringLiteral("20240320CD=E08000900nach der Sicherung#");
    const QString addedB = QStringLiteral("20240321AB=E08000900auch danach#");
    const QString changed = KeyOf(small[1]) + QStringLiteral("=E10001100geändert#");
    const QString restoringSign = tempRoot.path() + QStringLiteral("/wiederherstellen");
    const QString restoredSign = tempRoot.path() + QStringLiteral("/wiederhergestellt");
    const auto at = [&](const char* sign, int n) {
        return tempRoot.path() + QString::asprintf("/%s%i", sign, n);
    };
    // A sign awaited at a user's pace, not by spinning beside the restore.
    const auto awaitSign = [](const QString& path) {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path)) {
            if (waited.elapsed() > TestWait(120000)) return false;
            ::usleep(20 * 1000);
        }
        return true;
    };
    struct Case {
        RestoreMode mode;
        bool fromAnotherFolder;
    };
    const Case cases[] = {{RestoreMode::CurrentMonth, false}, {RestoreMode::ChangedAppointments, false},
                          {RestoreMode::ChangedAll, false},   {RestoreMode::AllFiles, false},
                          {RestoreMode::CurrentMonth, true},  {RestoreMode::ChangedAppointments, true}};
    // A workstation of the restored folder saving a day of its own again and
    // again until the restore begins, once more while it runs, and once
    // afterwards: each save stored, or told the month is being saved elsewhere
    // and tried again; never a question. The restore so meets at most one save
    // of each at the locks it waits for, however slowly a loaded machine runs
    // them, and never has to find the history's lock free at one of its looks
    // between saves following each other without end.
    const auto station = [&](int n) {
        StartAsWorkstation(QString::asprintf("PC-S%i", n));
        if (RereadMonth(session(), false)) return 2;
        Sign(at("bereit", n));
        bool savedWhileRestoring = false;
        for (int round = 0;; ++round) {
            const bool restoring = QFile::exists(restoringSign);
            if (savedWhileRestoring && !awaitSign(restoredSign)) return 12;
            const bool last = QFile::exists(restoredSign);
            const QString line = last ? QString::asprintf("20240325S%i=E08000900danach#", n)
                                      : QString::asprintf("20240310S%iR%i=E08000900Runde#", n, round);
            for (int tries = 1;; ++tries) {
                (void)RereadMonthIfChanged(session(), false);
                ScriptedTalk no(false);
                const int stored = EnterDayAnswering(line, no);
                if (!no.asked.isEmpty()) return 10;
                if (stored == 1) break;
                if (RefusalText(lastRefusal) != kMonthBusy || tries == 50) return 11;
            }
            if (last) return 0;
            savedWhileRestoring = restoring;
            ::usleep(100 * 1000);  // a user's pace: others take the month's lock between the saves
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SCOPED_TRACE(c.fromAnotherFolder ? "from another folder" : "from the folder itself");
        QDir(base).removeRecursively();
        QDir(openElsewhere).removeRecursively();
        QFile::remove(restoringSign);
        QFile::remove(restoredSign);
        for (int n : {1, 2}) QFile::remove(at("bereit", n));
        ASSERT_TRUE(QDir().mkpath(base));
        OthersEnteredAnew(small);
        WriteDataFile(QStringLiteral("dvbackup.vld"), {});
        StartAsWorkstation(QStringLiteral("PC-B"));
        session().systemSettings.backupBaseFolder = base;
        ASSERT_FALSE(RereadMonth(session(), false));
        ASSERT_EQ(MakeBackup(session()).outcome, BackupOutcome::Done);
        // The backup's files older than every change after it.
        for (const QFileInfo& copy : QDir(base + QStringLiteral("terminbkp1")).entryInfoList(QDir::Files)) {
            QFile f(copy.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(copy.lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        }
        AsAnotherWorkstation([&] { return EnterDay(addedA) && DeleteDay(small[0]); });
        (void)RereadMonthIfChanged(session(), false);
        ASSERT_TRUE(EnterDay(addedB));
        ASSERT_TRUE(ChangeDay(small[1], changed));
        const QStringList historyBefore = LinesNow(DataPath(kHistory));

        std::vector<pid_t> stations;
        if (c.fromAnotherFolder) {
            for (int n : {1, 2}) stations.push_back(RunInChild([&] { return station(n); }));
            ASSERT_TRUE(AwaitFile(at("bereit", 1)) && AwaitFile(at("bereit", 2)));
        }
        // Another workstation restores; this one has the month open.
        AsAnotherWorkstation([&] {
            if (c.fromAnotherFolder) {
                // Its own folder open, whose backup log names this one.
                if (!QDir().mkpath(openElsewhere) ||
                    !QFile::copy(DataPath(QStringLiteral("dvbackup.vld")), openElsewhere + "dvbackup.vld"))
                    return false;
                session().dataFolder.path = openElsewhere;
                BuildCatalogue(session());
            }
            session().systemSettings.backupBaseFolder = base;
            if (!ListBackups(session()).empty()) return false;
            const RestoreSource source =
                FindRestoreSource(session(), session().backup.backupSummaries.value(0));
            if (source.foreignTarget != c.fromAnotherFolder) return false;
            Sign(restoringSign);
            const RestoreRun run = RestoreFiles(session(), source, c.mode);
            EXPECT_EQ(run.failed, QStringList());
            for (const Refusal& r : run.refusals) ADD_FAILURE() << RefusalText(r).toStdString();
            if (!run.failed.isEmpty() || run.restored == 0) return false;
            if (c.fromAnotherFolder) return !QFile::exists(openElsewhere + kHistory);
            if (LinesNow(DataPath(kMonth)) != small) return false;
            ScriptedTalk yes(true);
            return EnterDayAnswering(QStringLiteral("20240322CD=E08000900vom Wiederhersteller#"), yes) == 1 &&
                   yes.asked.isEmpty();
        });
        Sign(restoredSign);
        for (const pid_t s : stations) EXPECT_EQ(ExitCodeOf(s), 0) << "a workstation saving meanwhile";
        const QStringList history = LinesNow(DataPath(kHistory));
        EXPECT_EQ(history.mid(0, historyBefore.size()), historyBefore) << "the history was put back older";
        EXPECT_TRUE(history.mid(historyBefore.size()).join(u'\n').contains(QStringLiteral("#WH#")))
            << "the restore's records are not in the folder's history";

        ScriptedTalk yes(true);
        (void)RereadMonthIfChanged(session(), false);
        EXPECT_EQ(EnterDayAnswering(QStringLiteral("20240323AB=E08000900offen gewesen#"), yes), 1)
            << RefusalText(lastRefusal).toStdString();
        EXPECT_EQ(yes.asked, QStringList());
        const pid_t later = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-D"));
            ScriptedTalk asked(true);
            if (StartOneTimeEdit(session())) return 3;
            if (EnterDayAnswering(QStringLiteral("20240324AB=E08000900danach gestartet#"), asked) != 1)
                return 1;
            return asked.asked.isEmpty() ? 0 : 2;
        });
        EXPECT_EQ(ExitCodeOf(later), 0);
        const QStringList month = LinesNow(DataPath(kMonth));
        EXPECT_EQ(Missing(small, month), QStringList()) << month.join(u'\n').toStdString();
        for (const QString& back : {addedA, addedB, changed})
            EXPECT_FALSE(month.contains(back)) << "the restore's loss came back: " << back.toStdString();
        if (!c.fromAnotherFolder) {
            EXPECT_EQ(month.size(), small.size() + 3);
            continue;
        }
        // Beside the restored lines only what was saved after the restore, and
        // what the workstations saved while it ran.
        const QStringList after = {QStringLiteral("20240325S1=E08000900danach#"),
                                   QStringLiteral("20240325S2=E08000900danach#"),
                                   QStringLiteral("20240323AB=E08000900offen gewesen#"),
                                   QStringLiteral("20240324AB=E08000900danach gestartet#")};
        EXPECT_EQ(Missing(after, month), QStringList());
        for (const QString& line : month)
            EXPECT_TRUE(small.contains(line) || after.contains(line) ||
                        line.startsWith(QStringLiteral("20240310S")))
                << line.toStdString();
    }
}

// Enciphering is switched on and then off at one workstation while two
// others hold the month open and keep writing in the form they know: the
// history rewritten in the other form with every record is no cut, so every
// save of every workstation stores, and nothing is lost or comes back.
TEST_F(MonthHolds, SwitchingEncipheringRefusesNoWorkstation) {
    const QStringList small = OthersDays().mid(0, 5);
    OthersEnteredAnew(small);
    const QString folder = tempRoot.path();
    const auto at = [&](const char* sign, int n) { return folder + QString::asprintf("/%s%i", sign, n); };
    const auto station = [&](int n) {
        StartAsWorkstation(QString::asprintf("PC-S%i", n));
        if (RereadMonth(session(), false)) return 2;
        Sign(at("ready", n));
        for (int step = 1; step <= 3; ++step) {
            if (!AwaitFile(at("go", step))) return 3;
            (void)RereadMonthIfChanged(session(), false);
            ScriptedTalk no(false);
            const QString line = QString::asprintf("202403%.2iS%i=E08000900Schritt %i#", 10 + step, n, step);
            if (EnterDayAnswering(line, no) != 1 || !no.asked.isEmpty()) return 10 + step;
            Sign(at("done", n * 10 + step));
        }
        return 0;
    };
    const pid_t first = RunInChild([&] { return station(1); });
    const pid_t second = RunInChild([&] { return station(2); });
    ASSERT_TRUE(AwaitFile(at("ready", 1)) && AwaitFile(at("ready", 2)));
    StartAsWorkstation(QStringLiteral("PC-B"));
    ASSERT_FALSE(RereadMonth(session(), false));
    QStringList mine;
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // On, off, and on again: each time this workstation writes first.
        session().folderSettings.encipherAppointmentFiles = step != 2;
        (void)RereadMonthIfChanged(session(), false);
        mine << QString::asprintf("202403%.2iAB=E08000900hier %i#", 20 + step, step);
        ASSERT_TRUE(EnterDay(mine.last())) << RefusalText(lastRefusal).toStdString();
        Sign(at("go", step));
        ASSERT_TRUE(AwaitFile(at("done", 10 + step)) && AwaitFile(at("done", 20 + step)));
    }
    EXPECT_EQ(ExitCodeOf(first), 0);
    EXPECT_EQ(ExitCodeOf(second), 0);
    // The others last wrote plain over this workstation's enciphered history.
    mine << QStringLiteral("20240327AB=E08000900zuletzt#");
    EXPECT_TRUE(EnterDay(mine.last())) << RefusalText(lastRefusal).toStdString();
    ASSERT_FALSE(RereadMonth(session(), false));
    const QStringList month = session().shownMonth.monthEntries.Lines();
    EXPECT_EQ(Missing(small + mine, month), QStringList());
    EXPECT_EQ(month.size(), small.size() + mine.size() + 6);
}

// A workstation holding an older look keeps a month, this one or one 26
// months back, with a day entered today elsewhere (the sync tool's copy lost
// it), whose records stand in today's history far from the month's. The
// workstation that entered the day, and one started afterwards, store with
// nothing asked.
TEST_F(MonthHolds, ADayCutOffAMonthYearsBackIsKeptForEveryWorkstation) {
    const auto show = [this](const QDate& month) {
        session().view.shownYear = month.year();
        session().view.shownMonth = month.month();
        session().shownMonth.monthEntries.Clear();
        ComputeMonthLayout(session(), DateCaptions::Keep);
        return !RereadMonth(session(), false);
    };
    for (const QDate& month : {QDate(2024, 3, 1), QDate(2022, 1, 1)}) {
        SCOPED_TRACE(month.toString(Qt::ISODate).toStdString());
        const QString prefix = month.toString(QStringLiteral("yyyyMM"));
        const auto inMonth = [&prefix](QString line) { return line.replace(0, 6, prefix); };
        const QString monthFile = QStringLiteral("dv") + prefix + QStringLiteral(".vld");
        QStringList small;
        for (const QString& line : OthersDays().mid(0, 5)) small << inMonth(line);
        OthersEnteredAnew({}, [&] { return show(month) && EnterDays(small); });
        const QString ready = tempRoot.path() + QStringLiteral("/ready"),
                      go = tempRoot.path() + QStringLiteral("/go");
        QFile::remove(ready);
        QFile::remove(go);
        const QString held = inMonth(QStringLiteral("20240317CD=E08000900gehalten#"));
        const QString shownDay = QStringLiteral("Bernd am 14.") + prefix.mid(4, 2) + u'.' + prefix.mid(2, 2);
        const pid_t older = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-C"));
            if (!show(month)) return 2;
            Sign(ready);
            if (!AwaitFile(go)) return 3;
            ScriptedTalk yes(true);
            if (EnterDayAnswering(held, yes) != 1) return 4;
            return yes.asked.size() == 1 && yes.asked[0].contains(shownDay) ? 0 : 5;
        });
        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_TRUE(show(month));
        ASSERT_TRUE(AwaitFile(ready));
        const QString theirs = inMonth(QStringLiteral("20240314Bernd=E10001100Kunde#"));
        ASSERT_TRUE(EnterDay(theirs));
        OverwriteInOtherProcess(DataPath(monthFile),
                                FirstLines(ReadRaw(monthFile), int(small.size()) + 1 - 3));
        Sign(go);
        ASSERT_EQ(ExitCodeOf(older), 0);

        QStringList stored = small + QStringList{theirs, held};
        for (const QString& computer : {QStringLiteral("PC-B"), QStringLiteral("PC-D")}) {
            SCOPED_TRACE(computer.toStdString());
            if (computer != QStringLiteral("PC-B")) {
                StartAsWorkstation(computer);
                ASSERT_TRUE(show(month));
            }
            ScriptedTalk no(false);
            const QString later =
                inMonth(computer == QStringLiteral("PC-B") ? QStringLiteral("20240318AB=E08000900später#")
                                                           : QStringLiteral("20240319AB=E08000900danach#"));
            EXPECT_EQ(EnterDayAnswering(later, no), 1) << RefusalText(lastRefusal).toStdString();
            EXPECT_EQ(no.asked, QStringList());
            stored << later;
            EXPECT_EQ(LinesNow(DataPath(monthFile)), stored);
        }
    }
}

// Days planned more than a year ahead (a course, a year's vacation plan) and
// dropped from a sync tool's copy of their month: a workstation that never
// read the month finds them in the history of the month they were entered
// in, however long before the month or today that was. It is asked, and its
// "Nein" stores nothing; with the copy whole again it stores, nothing asked.
TEST_F(MonthHolds, DaysEnteredMoreThanAYearBeforeCountForAWorkstationThatNeverReadTheMonth) {
    const auto show = [this](const QDate& month) {
        session().view.shownYear = month.year();
        session().view.shownMonth = month.month();
        session().shownMonth.monthEntries.Clear();
        ComputeMonthLayout(session(), DateCaptions::Keep);
        return !RereadMonth(session(), false);
    };
    // Today is 12.03.2024.
    const struct {
        QDate month, enteredOn;
    } cases[] = {
        {QDate(2024, 5, 1), QDate(2023, 1, 10)},  {QDate(2024, 4, 1), QDate(2022, 11, 10)},
        {QDate(2027, 3, 1), QDate(2023, 1, 10)},  {QDate(2019, 3, 1), QDate(2018, 1, 10)},
        {QDate(2019, 2, 1), QDate(2017, 12, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.month.toString(QStringLiteral("MM.yyyy")) + QStringLiteral(", entered ") +
                      c.enteredOn.toString(QStringLiteral("MM.yyyy")))
                         .toStdString());
        const QString prefix = c.month.toString(QStringLiteral("yyyyMM"));
        const QString monthFile = QStringLiteral("dv") + prefix + QStringLiteral(".vld");
        QStringList days;
        for (const QString& line : OthersDays().mid(0, 5)) days << QString(line).replace(0, 6, prefix);
        OthersEnteredAnew({}, [&] {
            Clock::SetFixed(QDateTime(c.enteredOn, QTime(9, 0)));
            session().view.todayYear = c.enteredOn.year();
            session().view.todayMonth = c.enteredOn.month();
            session().view.todayDay = c.enteredOn.day();
            return show(c.month) && EnterDays(days);
        });
        ASSERT_EQ(LinesNow(DataPath(monthFile)), days);
        // The tool's copy lacks the second and the fourth day.
        const QByteArray whole = ReadRaw(monthFile);
        QList<QByteArray> kept = whole.split('\n');
        kept.removeAt(3);
        kept.removeAt(1);
        const QByteArray cut = kept.join('\n');
        OverwriteInOtherProcess(DataPath(monthFile), cut);

        StartAsWorkstation(QStringLiteral("PC-B"));
        ASSERT_TRUE(show(c.month));
        const QString mine = prefix + QStringLiteral("15AB=E08000900neu#");
        ScriptedTalk no(false);
        EXPECT_EQ(EnterDayAnswering(mine, no), 0);
        ASSERT_EQ(no.asked.size(), 1);
        for (const int i : {1, 3}) {
            const QString& day = days[i];
            const QString named = KeyOf(day).mid(8) + QStringLiteral(" am ") + day.mid(6, 2) + u'.' +
                                  day.mid(4, 2) + u'.' + day.mid(2, 2);
            EXPECT_TRUE(no.asked[0].contains(named)) << no.asked[0].toStdString();
        }
        EXPECT_EQ(ReadRaw(monthFile), cut);

        // The copy whole again, the poll shows it.
        OverwriteInOtherProcess(DataPath(monthFile), whole);
        (void)RereadMonthIfChanged(session(), false);
        ScriptedTalk yes(true);
        EXPECT_EQ(EnterDayAnswering(mine, yes), 1) << RefusalText(lastRefusal).toStdString();
        EXPECT_EQ(yes.asked, QStringList());
        EXPECT_EQ(LinesNow(DataPath(monthFile)), days + QStringList{mine});
    }
}

// A workstation saves an employee's day (an item entered, another entered
// and deleted again); a sync tool's copy of the month then lacks the day. A
// workstation that does not hold the day, restarted or new, is asked through
// the one-time editor's opening and through the quick entry whether to store
// the month with the day as the records leave it, with nothing sending it to
// a backup. "Ja" stores the day's item entered and not deleted; afterwards
// the workstation that entered the day and one started anew store with
// nothing asked, and nothing is recorded deleted.
TEST_F(MonthHolds, AWorkstationNotHoldingADayTheMonthLacksStoresItAsTheRecordsLeaveIt) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString entered = QStringLiteral("20240320Bernd=E10001100Kunde#E14001500Probe#");
    const QString recorded = QStringLiteral("20240320Bernd=E10001100Kunde#");
    const QString before = QStringLiteral("20240312AB=E08000900vorher#");
    const QString ready = tempRoot.path() + QStringLiteral("/ready"),
                  go = tempRoot.path() + QStringLiteral("/go");
    const QString asked = tempRoot.path() + QStringLiteral("/asked.txt");
    for (const Writer writer : {Writer::Editor, Writer::QuickEntry}) {
        for (const bool restarted : {true, false}) {
            SCOPED_TRACE(std::string(NameOf(writer)) + (restarted ? ", restarted" : ", new"));
            for (const QString& sign : {ready, go, asked}) QFile::remove(sign);
            const QString computer = restarted ? QStringLiteral("PC-B") : QStringLiteral("PC-N");
            OthersEnteredAnew(small);
            QStringList month = small;
            if (restarted) {
                // PC-B worked in the month before the day was entered elsewhere.
                const pid_t earlier = RunInChild([&] {
                    StartAsWorkstation(computer);
                    return !RereadMonth(session(), false) && EnterDay(before) ? 0 : 1;
                });
                ASSERT_EQ(ExitCodeOf(earlier), 0);
                month << before;
            }
            const QString later = QStringLiteral("20240318CD=E08000900später#");
            const pid_t entering = RunInChild([&] {
                StartAsWorkstation(QStringLiteral("PC-C"));
                if (RereadMonth(session(), false) || !EnterDay(entered) ||
                    !SaveDay(recorded,
                             Records(QStringLiteral("20240320Bernd=E14001500Probe#"), kRecordDeleted)))
                    return 2;
                Sign(ready);
                if (!AwaitFile(go)) return 3;
                ScriptedTalk no(false);
                if (EnterDayAnswering(later, no) != 1) return 4;
                return no.asked.isEmpty() ? 0 : 5;
            });
            ASSERT_TRUE(AwaitFile(ready));
            ASSERT_EQ(LinesNow(DataPath(kMonth)), month + QStringList{recorded});
            OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), int(month.size())));

            const QString mine = writer == Writer::Editor ? QStringLiteral("20240315AB=E08000900neu#")
                                                          : QStringLiteral("20240315AB=U01150130#");
            const pid_t asking = RunInChild([&] {
                StartAsWorkstation(computer);
                (void)RereadMonth(session(), false);
                ScriptedTalk yes(true);
                if (writer == Writer::Editor) {
                    if (StartOneTimeEdit(session(), &yes.talk)) return 2;
                    if (EnterDayAnswering(mine, yes) != 1) return 3;
                } else if (!QuickFullDayEntry(session(), &yes.talk).empty()) {
                    return 4;
                }
                QFile out(asked);
                if (!out.open(QIODevice::WriteOnly)) return 5;
                out.write(yes.asked.join(QStringLiteral("\n--\n")).toUtf8());
                return 0;
            });
            ASSERT_EQ(ExitCodeOf(asking), 0);
            QFile askedFile(asked);
            ASSERT_TRUE(askedFile.open(QIODevice::ReadOnly));
            const QString question = QString::fromUtf8(askedFile.readAll());
            EXPECT_EQ(
                question,
                QStringLiteral("In der Datei dv202403.vld im Datenordner fehlen Termine, die laut "
                               "Änderungshistorie gespeichert und nicht wieder gelöscht wurden: Bernd am "
                               "20.03.24. Sie wird nicht überschrieben.\n\nWarten Sie, bis der Datenordner "
                               "wieder vollständig ist, oder fügen Sie die Termine so ein, wie die "
                               "Änderungshistorie sie vermerkt.") +
                    KeepMonthWithRecordedDaysQuestion({}, {}, false));
            month << recorded << mine;
            EXPECT_EQ(LinesNow(DataPath(kMonth)), month);

            Sign(go);
            ASSERT_EQ(ExitCodeOf(entering), 0);
            month << later;
            const QString last = QStringLiteral("20240319AB=E08000900danach#");
            const pid_t fresh = RunInChild([&] {
                StartAsWorkstation(QStringLiteral("PC-D"));
                (void)RereadMonth(session(), false);
                ScriptedTalk no(false);
                return EnterDayAnswering(last, no) == 1 && no.asked.isEmpty() ? 0 : 1;
            });
            ASSERT_EQ(ExitCodeOf(fresh), 0);
            month << last;
            EXPECT_EQ(LinesNow(DataPath(kMonth)), month);
            const QStringList deleted =
                LinesNow(DataPath(kHistory)).filter(QStringLiteral("#Bernd#20.03.24#"));
            EXPECT_EQ(deleted.filter(QRegularExpression(QStringLiteral("^100000#"))).size(), 1)
                << "only the item deleted at the entering workstation is recorded deleted";
        }
    }
}

namespace {

QStringList Sorted(QStringList lines) {
    lines.sort();
    return lines;
}

// What a child process read or was asked, handed to the test through a file.
bool WriteText(const QString& path, const QString& text) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text.toUtf8()) >= 0;
}

QString ReadText(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

}  // namespace

// A month of 03/2019 planned in 03/2009: its records stand in that month's
// history, and the folder keeps no history of today's month yet, as before
// the first change of every month. A sync tool's copy lacks two of its days;
// in the second round one of them holds an item moved since it was entered,
// whose present form the records cannot tell. A restarted and a new
// workstation, through the day save, the editor's opening and the quick
// entry, are asked once, naming the days; "Ja" stores them as the records
// leave them, the untold one named, and today's history is begun by that
// save. A workstation started afterwards stores with nothing asked.
TEST_F(MonthHolds, YesStoresTheDaysWhereTodaysHistoryIsStillToBeMade) {
    enum class Way { DaySave, EditorOpening, QuickEntry };
    const QDate month(2019, 3, 1), planned(2009, 3, 10);
    const auto show = [this, &month] {
        session().view.shownYear = month.year();
        session().view.shownMonth = month.month();
        session().shownMonth.monthEntries.Clear();
        ComputeMonthLayout(session(), DateCaptions::Keep);
        return !RereadMonth(session(), false);
    };
    const QString monthFile = QStringLiteral("dv201903.vld");
    QStringList days;
    for (const QString& line : OthersDays().mid(0, 5))
        days << QString(line).replace(0, 6, QStringLiteral("201903"));
    const QString entered = QStringLiteral("20190320AB=E08000900Kunde#"),
                  moved = QStringLiteral("20190320AB=E10001100Kunde#");
    const QString asked = tempRoot.path() + QStringLiteral("/asked.txt");
    for (const bool untold : {false, true}) {
        for (const Way way : {Way::DaySave, Way::EditorOpening, Way::QuickEntry}) {
            for (const bool restarted : {true, false}) {
                SCOPED_TRACE(testing::Message() << (untold ? "a day moved since, " : "") << "way " << int(way)
                                                << (restarted ? ", restarted" : ", new"));
                QFile::remove(asked);
                OthersEnteredAnew({}, [&] {
                    Clock::SetFixed(QDateTime(planned, QTime(9, 0)));
                    session().view.todayYear = planned.year();
                    session().view.todayMonth = planned.month();
                    session().view.todayDay = planned.day();
                    return show() && EnterDays(days) &&
                           (!untold ||
                            (EnterDay(entered) &&
                             SaveDay(moved, Records(entered, ChangedRecordCode(false, true, false, false)))));
                });
                ASSERT_TRUE(QFile::exists(DataPath(QStringLiteral("gv200903.vld"))));
                ASSERT_FALSE(QFile::exists(DataPath(kHistory)));
                // The tool's copy lacks the second day, and the fourth or the moved one.
                QList<QByteArray> kept = ReadRaw(monthFile).split('\n');
                kept.removeAt(untold ? 5 : 3);
                kept.removeAt(1);
                OverwriteInOtherProcess(DataPath(monthFile), kept.join('\n'));
                const QString lost = untold ? moved : days[3];

                const QString mine = way == Way::QuickEntry ? QStringLiteral("20190315AB=U01150130#")
                                                            : QStringLiteral("20190315AB=E08000900neu#");
                const pid_t asking = RunInChild([&] {
                    StartAsWorkstation(restarted ? QStringLiteral("PC-A") : QStringLiteral("PC-N"));
                    if (!show()) return 2;
                    ScriptedTalk yes(true);
                    messages.Clear();
                    if (way == Way::QuickEntry) {
                        for (const Refusal& r : QuickFullDayEntry(session(), &yes.talk))
                            yes.told << RefusalText(r);
                    } else {
                        if (way == Way::EditorOpening)
                            if (Refusal r = StartOneTimeEdit(session(), &yes.talk))
                                yes.told << RefusalText(r);
                        if (EnterDayAnswering(mine, yes) != 1) yes.told << RefusalText(lastRefusal);
                    }
                    yes.told += messages.Texts();
                    return WriteText(asked, yes.asked.join(QStringLiteral("\n--\n")) +
                                                QStringLiteral("\n==\n") + yes.told.join(u'\n'))
                               ? 0
                               : 1;
                });
                ASSERT_EQ(ExitCodeOf(asking), 0);
                const QStringList seen = ReadText(asked).split(QStringLiteral("\n==\n"));
                ASSERT_EQ(seen.size(), 2);
                EXPECT_EQ(seen[1], QString()) << "told: " << seen[1].toStdString();
                const QStringList questions = seen[0].split(QStringLiteral("\n--\n"), Qt::SkipEmptyParts);
                ASSERT_EQ(questions.size(), 1);
                for (const QString& day : {days[1], lost}) {
                    const QString named = KeyOf(day).mid(8) + QStringLiteral(" am ") + day.mid(6, 2) + u'.' +
                                          day.mid(4, 2) + u'.' + day.mid(2, 2);
                    EXPECT_TRUE(questions[0].contains(named)) << questions[0].toStdString();
                }
                EXPECT_EQ(questions[0].contains(QStringLiteral("nicht sicher")), untold)
                    << questions[0].toStdString();
                // The moved item goes back as last recorded, the day named to be looked at.
                QStringList expected = days;
                if (untold) expected << entered;
                expected << mine;
                EXPECT_EQ(Sorted(LinesNow(DataPath(monthFile))), Sorted(expected));
                EXPECT_TRUE(QFile::exists(DataPath(kHistory))) << "today's history was not begun";

                const QString later = QStringLiteral("20190319AB=E08000900danach#");
                const pid_t fresh = RunInChild([&] {
                    StartAsWorkstation(QStringLiteral("PC-D"));
                    if (!show()) return 2;
                    ScriptedTalk no(false);
                    return EnterDayAnswering(later, no) == 1 && no.asked.isEmpty() ? 0 : 1;
                });
                EXPECT_EQ(ExitCodeOf(fresh), 0) << "a workstation started afterwards was asked or refused";
                EXPECT_EQ(Sorted(LinesNow(DataPath(monthFile))), Sorted(expected + QStringList{later}));
            }
        }
    }
}

// C enters the same item twice on one day; B deletes one of them; a sync
// tool's copy then lacks the day. A workstation that never held the day, and
// one that held it with both items at its look, answer "Ja": the day goes
// back with the item once, nothing about it named unclear, and no deletion is
// recorded for it. A workstation started afterwards stores with nothing
// asked, and the item stays.
TEST_F(MonthHolds, OfTwoIdenticalItemsOneDeletedTheOtherIsKeptOnce) {
    const QStringList small = OthersDays().mid(0, 5);
    const QString twice = QStringLiteral("20240312CD=E10001100p#E10001100p#"),
                  once = QStringLiteral("20240312CD=E10001100p#");
    for (const bool heldHere : {false, true}) {
        SCOPED_TRACE(heldHere ? "held here with both items" : "never held here");
        OthersEnteredAnew(small, [&] { return EnterDay(twice); });
        StartAsWorkstation(heldHere ? QStringLiteral("PC-B") : QStringLiteral("PC-N"));
        if (heldHere) ASSERT_FALSE(RereadMonth(session(), false));
        AsAnotherWorkstation([&] { return SaveDay(once, Records(once, kRecordDeleted)); });
        ASSERT_EQ(LinesNow(DataPath(kMonth)), small + QStringList{once});
        OverwriteInOtherProcess(DataPath(kMonth), FirstLines(ReadRaw(kMonth), int(small.size())));
        if (!heldHere) ASSERT_FALSE(RereadMonth(session(), false));
        const QStringList historyBefore = LinesNow(DataPath(kHistory));

        ScriptedTalk yes(true);
        const QString mine = QStringLiteral("20240315AB=E08000900neu#");
        ASSERT_EQ(EnterDayAnswering(mine, yes), 1) << RefusalText(lastRefusal).toStdString();
        ASSERT_EQ(yes.asked.size(), 1);
        EXPECT_FALSE(yes.asked[0].contains(QStringLiteral("nicht sicher"))) << yes.asked[0].toStdString();
        EXPECT_FALSE(yes.asked[0].contains(QStringLiteral("Sie werden weggelassen")))
            << yes.asked[0].toStdString();
        EXPECT_EQ(LinesNow(DataPath(kMonth)), (small + QStringList{once, mine}));
        const QStringList added = LinesNow(DataPath(kHistory)).mid(historyBefore.size());
        EXPECT_EQ(added.filter(QRegularExpression(QStringLiteral("^100000#"))), QStringList())
            << added.join(u'\n').toStdString();

        const QString later = QStringLiteral("20240316AB=E08000900danach#");
        const pid_t fresh = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-D"));
            (void)RereadMonth(session(), false);
            ScriptedTalk no(false);
            return EnterDayAnswering(later, no) == 1 && no.asked.isEmpty() ? 0 : 1;
        });
        EXPECT_EQ(ExitCodeOf(fresh), 0);
        EXPECT_EQ(LinesNow(DataPath(kMonth)), (small + QStringList{once, mine, later}));
    }
}

// Two employees whose keys, from an older list, share their first ten
// characters, each with a day on one date; a sync tool's copy lacks the
// first one's day. A workstation that never read the month, and one that
// held both days at its look, are asked, naming the day, and never store
// unasked: "Nein" stores nothing; "Ja" stores the month with the other
// employee's day as it is. The workstation that entered the days and one
// started anew then store with nothing asked, and the other's day stays.
TEST_F(MonthHolds, KeysSharingTheirFirstTenCharactersLoseNoDayUnasked) {
    const QStringList small = OthersDays().mid(0, 5);
    const QStringList keys = {QStringLiteral("Mitarbeiter01"), QStringLiteral("Mitarbeiter02")};
    const QString first = QStringLiteral("20240314Mitarbeiter01=E08000900eins#"),
                  second = QStringLiteral("20240314Mitarbeiter02=E10001100zwei#");
    const QString named = QStringLiteral("Mitarbeite am 14.03.24");
    const QString ready = tempRoot.path() + QStringLiteral("/ready"),
                  go = tempRoot.path() + QStringLiteral("/go");
    for (const bool heldHere : {false, true}) {
        SCOPED_TRACE(heldHere ? "both days held here" : "never read here");
        QFile::remove(ready);
        QFile::remove(go);
        OthersEnteredAnew(small);
        const QString theirs = QStringLiteral("20240318CD=E08000900später#");
        const pid_t entering = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-C"));
            session().employeeLists.allEmployees = StringList(keys);
            if (RereadMonth(session(), false) || !EnterDays({first, second})) return 2;
            Sign(ready);
            if (!AwaitFile(go)) return 3;
            ScriptedTalk no(false);
            if (EnterDayAnswering(theirs, no) != 1) return 4;
            return no.asked.isEmpty() ? 0 : 5;
        });
        ASSERT_TRUE(AwaitFile(ready));
        StartAsWorkstation(heldHere ? QStringLiteral("PC-B") : QStringLiteral("PC-N"));
        session().employeeLists.allEmployees = StringList(keys);
        if (heldHere) ASSERT_FALSE(RereadMonth(session(), false));
        const QByteArray whole = ReadRaw(kMonth);
        QList<QByteArray> kept = whole.split('\n');
        kept.removeAt(int(small.size()));
        const QByteArray cut = kept.join('\n');
        OverwriteInOtherProcess(DataPath(kMonth), cut);
        ASSERT_EQ(LinesNow(DataPath(kMonth)), small + QStringList{second});
        if (!heldHere) ASSERT_FALSE(RereadMonth(session(), false));

        const QString mine = QStringLiteral("20240315AB=E08000900neu#");
        ScriptedTalk no(false);
        EXPECT_EQ(EnterDayAnswering(mine, no), 0) << "stored unasked";
        ASSERT_EQ(no.asked.size(), 1);
        EXPECT_TRUE(no.asked[0].contains(named)) << no.asked[0].toStdString();
        EXPECT_EQ(ReadRaw(kMonth), cut);

        ScriptedTalk yes(true);
        ASSERT_EQ(EnterDayAnswering(mine, yes), 1) << RefusalText(lastRefusal).toStdString();
        ASSERT_EQ(yes.asked.size(), 1);
        EXPECT_TRUE(yes.asked[0].contains(named)) << yes.asked[0].toStdString();
        const QStringList month = LinesNow(DataPath(kMonth));
        EXPECT_TRUE(month.contains(second)) << month.join(u'\n').toStdString();
        EXPECT_EQ(Missing(small + QStringList{mine}, month), QStringList());
        // The first one's day, where kept, is kept as it was entered.
        for (const QString& line : month.filter(QStringLiteral("Mitarbeiter01"))) EXPECT_EQ(line, first);

        Sign(go);
        EXPECT_EQ(ExitCodeOf(entering), 0) << "the workstation that entered the days was asked or refused";
        const QString later = QStringLiteral("20240319AB=E08000900danach#");
        const pid_t fresh = RunInChild([&] {
            StartAsWorkstation(QStringLiteral("PC-D"));
            session().employeeLists.allEmployees = StringList(keys);
            (void)RereadMonth(session(), false);
            ScriptedTalk asked(false);
            return EnterDayAnswering(later, asked) == 1 && asked.asked.isEmpty() ? 0 : 1;
        });
        EXPECT_EQ(ExitCodeOf(fresh), 0) << "a workstation started afterwards was asked or refused";
        const QStringList after = LinesNow(DataPath(kMonth));
        EXPECT_EQ(Missing(month + QStringList{theirs, later}, after), QStringList());
    }
}

// "Termine löschen" removes the whole month again and again at one
// workstation while two others save days into it, one with the month open
// throughout, one started anew for every save. Every save is stored, or told
// that the month is being saved elsewhere: none is sent to wait for a sync
// tool or a backup, none asked. The month holds afterwards only days that
// were stored, and the next save stores.
TEST_F(MonthHolds, SavesWhileTheMonthIsDeletedAgainAndAgainStoreOrSayWhatHappened) {
    constexpr int kRunMs = 8000;
    OthersEnteredAnew(OthersDays().mid(0, 5));
    const QString folder = tempRoot.path(), stop = folder + QStringLiteral("/stop");
    QFile::remove(stop);
    const pid_t deleter = RunInChild([&] {
        StartAsWorkstation(QStringLiteral("PC-A"));
        for (int i = 0; !QFile::exists(stop); ++i) {
            DeletionRequest r;
            r.fromYear = r.toYear = 2024;
            r.fromMonth = r.toMonth = 3;
            r.scope = DeletionScope::AllEmployees;
            (void)DeleteAppointmentData(session(), dataFolder, r);
            ::usleep((10 + i * 37 % 60) * 1000);
        }
        return 0;
    });
    const auto station = [&](int n) {
        QFile out(folder + QString::asprintf("/station%i.txt", n));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        StartAsWorkstation(QString::asprintf("PC-S%i", n));
        (void)RereadMonth(session(), false);
        QElapsedTimer running;
        running.start();
        for (int i = 0; running.elapsed() < TestWait(kRunMs); ++i) {
            if (n == 2) StartAsWorkstation(QStringLiteral("PC-S2"));
            (void)RereadMonthIfChanged(session(), false);  // the window's poll
            const QString line = QString::asprintf("202403%.2iS%i%.3i=E08000900neu#", i % 28 + 1, n, i);
            ScriptedTalk no(false);
            messages.Clear();
            const bool stored = EnterDayAnswering(line, no) == 1;
            QString told = (stored ? QString() : RefusalText(lastRefusal)) + messages.Texts().join(u' ');
            if (!no.asked.isEmpty()) told += QStringLiteral(" gefragt: ") + no.asked.join(u' ');
            Report(out, stored && told.isEmpty(), line, told.isEmpty() ? QStringLiteral("?") : told);
            ::usleep((10 + i * 13 % 30) * 1000);
        }
        return 0;
    };
    const QStringList reports = RunTwoStations(station, stop, deleter, folder);

    QStringList stored;
    for (const QString& report : reports) {
        if (report.startsWith(u'+'))
            stored << report.mid(1);
        else
            EXPECT_TRUE(report.contains(kMonthBusy)) << report.toStdString();
    }
    EXPECT_GT(stored.size(), 0);
    for (const QString& line : LinesNow(DataPath(kMonth)))
        EXPECT_TRUE(stored.contains(line)) << line.toStdString() << " was never stored";
    StartAsWorkstation(QStringLiteral("PC-B"));
    ASSERT_FALSE(RereadMonth(session(), false));
    ScriptedTalk no(false);
    EXPECT_EQ(EnterDayAnswering(QStringLiteral("20240331AB=E08000900zuletzt#"), no), 1)
        << RefusalText(lastRefusal).toStdString();
    EXPECT_EQ(no.asked, QStringList());
}
