#include <fcntl.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <vector>

#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "appointmentstest.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/filereread.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "platform/clock.h"
#include "recurring/appointmentdeletion.h"
#include "sharedmonth.h"
#include "support/testtime.h"

namespace {

const QString kDay = QStringLiteral("20240315AB");
const QString kMonthLockHeld = QStringLiteral(
    "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator.\n\n"
    "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
    "freigegeben werden.");
const QString kMonthBusy = QStringLiteral(
    "Der Monat wird gerade an einem anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich noch "
    "einmal.");

QString IncompleteFileNotice(const QString& name) {
    return QStringLiteral(
               "Datei %1 ist unvollständig oder leer und wird nicht überschrieben.\n\nBitte versuchen Sie es "
               "gleich noch einmal.")
        .arg(name);
}

// A month this workstation read whole found shorter by lost lines, with
// nothing recorded of their deletion; asked: before the question whether to
// keep the month, otherwise in a box with no button for it.
QString ShorterMonthNotice(const QString& name, int lost, bool asked = false) {
    return QStringLiteral(
               "Die Datei %1 im Datenordner ist um %2 kürzer, als dieser Arbeitsplatz sie zuletzt "
               "vollständig gelesen hat, und das Löschen %3 ist nirgends vermerkt. Sie wird nicht "
               "überschrieben.\n\n%4")
        .arg(name, lost == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(lost),
             lost == 1 ? QStringLiteral("dieser Zeile") : QStringLiteral("dieser Zeilen"),
             asked
                 ? QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist, stellen Sie die "
                                  "Datei aus der Datensicherung wieder her oder behalten Sie den Monat "
                                  "dieses Arbeitsplatzes.")
                 : QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist, oder stellen Sie "
                                  "die Datei aus der Datensicherung wieder her. Den Monat dieses "
                                  "Arbeitsplatzes können Sie behalten, indem Sie im Terminplan einen "
                                  "Termin dieses Monats speichern."));
}

// A save meeting the month moved away by a sync tool.
const QString kMonthAway = QStringLiteral(
    "Datei dv202403.vld : Zugriffsfehler 2\n\nDie Datei dv202403.vld ist zur Zeit nicht im Datenordner, und "
    "der "
    "Termin wurde nicht gespeichert. Ein Synchronisations- oder Kopierprogramm legt sie meist nach kurzer "
    "Zeit "
    "zurück.\n\nWarten Sie, bis sie wieder im Datenordner ist, oder stellen Sie sie aus der Datensicherung "
    "wieder her, und speichern Sie dann noch einmal.");

// The record another workstation's save appended for a day line of
// OthersDays(): its one item new.
QString NewRecordOf(const QString& line) {
    return QStringLiteral("200000#12.03. 10:00#kollege#9#FE#%1#%2.03.24#Termin#08:00-09:00#Besprechung#")
        .arg(line.mid(8, line.indexOf(u'=') - 8), line.mid(6, 2));
}

// The event text of every line of the shared log (it starts at column 86).
QStringList Events(const StringList& log) {
    QStringList out;
    for (const QString& line : log.Lines()) out << line.mid(86);
    return out;
}

class DaySave : public AppointmentStore {};

}  // namespace

TEST_F(DaySave, ANewMonthGetsItsFilesAndTheDay) {
    session().eventLogSwitches.CBoxTermProto = true;
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Test#")), 1);
    const QStringList expected{kDay + QStringLiteral("=E08000900Test#")};
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), expected);
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), expected);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("de202403.vld"))));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dv202403.vld"))));
    EXPECT_EQ(session().appointments.dayStore.lastChangedEntry, kDay);
    EXPECT_EQ(lastSave, DaySaveResult::Stored);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Events(Lines(QStringLiteral("dvtproto.vld"))),
              (QStringList{"Datei dv202403.vld neu erstellt", "matermin einlesen dv202403.vld",
                           "E0001 - 20240315 01 AB"}));

    // The save's own write is not taken for another workstation's change.
    session().appointments.dayStore.monthReloadState = 0;
    EXPECT_FALSE(RereadMonthIfChanged(session(), false));
    EXPECT_EQ(session().appointments.dayStore.monthReloadState, 0);
}

TEST_F(DaySave, TheCallerDecidesHowTheDayLineIsReplaced) {
    struct Case {
        const char* name;
        bool dayHasLine;
        DayWriter writer;
        int itemCount;
        QString newValue;
        QStringList expected;
    };
    const QString other = QStringLiteral("20240316AB=S10001100x#");
    const QString old = kDay + QStringLiteral("=E08000900alt#");
    const QString fresh = kDay + QStringLiteral("=I09001000neu#");
    const QVector<Case> cases = {
        {"editor empties the day: no empty line stays", true, DayWriter::Editor, 0, QString(), {other}},
        {"editor replaces the day",
         true,
         DayWriter::Editor,
         1,
         QStringLiteral("I09001000neu#"),
         {other, fresh}},
        {"editor with nothing to store", false, DayWriter::Editor, 0, QString(), {other}},
        {"paste replaces whatever the count",
         true,
         DayWriter::Paste,
         0,
         QStringLiteral("I09001000neu#"),
         {other, fresh}},
        {"quick entry removes a day with a count of 0",
         true,
         DayWriter::QuickFullDay,
         0,
         QStringLiteral("I09001000neu#"),
         {other}},
        {"quick entry adds to an empty day",
         false,
         DayWriter::QuickFullDay,
         0,
         QStringLiteral("I09001000neu#"),
         {other, fresh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case meets its month for the first time: the file written here
        // is no later form of the month the case before stored.
        ForgetWholeFile(session(), DataPath(QStringLiteral("dv202403.vld")));
        WriteDataFile(QStringLiteral("dv202403.vld"),
                      c.dayHasLine ? QStringList{old, other} : QStringList{other});
        DayChange change;
        change.key = kDay;
        change.newLine = c.newValue.isEmpty() ? QString() : kDay + u'=' + c.newValue;
        change.writer = c.writer;
        change.itemCount = c.itemCount;
        ASSERT_TRUE(StoreDay(session(), change).Stored());
        EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), c.expected);
    }
}

TEST_F(DaySave, ADayOfAnotherMonthIsRefusedBeforeAnythingIsTouched) {
    EXPECT_EQ(Save(QStringLiteral("20240415AB"), QStringLiteral("E08000900Test#")), 0);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(lastRefusal.shownAs, ShownAs::Notice);
    EXPECT_EQ(
        RefusalText(lastRefusal),
        QStringLiteral("Termin kann im Moment nicht gespeichert werden!\nDatei und Termin nicht kompatibel"));
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList());
}

TEST_F(DaySave, AnotherWorkstationsChangeInTheSameSecondSurvives) {
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900eins#")), 1);
    // Another workstation adds its day right after, within the same second.
    const QString theirs = QStringLiteral("20240320CD=U01150130#");
    WriteDataFile(QStringLiteral("dv202403.vld"), {kDay + QStringLiteral("=E08000900eins#"), theirs});
    ASSERT_EQ(Save(QStringLiteral("20240321AB"), QStringLiteral("S10001100zwei#")), 1);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              (QStringList{kDay + QStringLiteral("=E08000900eins#"), theirs,
                           QStringLiteral("20240321AB=S10001100zwei#")}));
}

// A lock file written moments ago belongs to a save in progress: the user is
// asked to try again. Only one grown old gets the advice to clear the locks.
TEST_F(DaySave, AMonthLockedElsewhereKeepsTheEditorOpenAndTheFileAlone) {
    const struct {
        qint64 lockAgeSeconds;
        QString text;
    } cases[] = {
        {2, kMonthBusy},
        {600, kMonthLockHeld},
    };
    for (const auto& c : cases) {
        messages.Clear();
        WriteDataFile(QStringLiteral("dv202403.vld"), {kDay + QStringLiteral("=E08000900alt#")});
        WriteDataFile(QStringLiteral("~dv202403.vld"), {});
        SetModified(QStringLiteral("~dv202403.vld"), QDateTime::currentDateTime().addSecs(-c.lockAgeSeconds));
        const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));
        pending.changeRecords = QStringList{QStringLiteral("200000#x#")};
        const QDateTime start = Clock::Now();
        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(start.secsTo(Clock::Now()), 5);  // looked for five seconds first
        EXPECT_EQ(lastSave, DaySaveResult::MonthLockHeld);
        EXPECT_EQ(RefusalText(lastRefusal), c.text);
        EXPECT_EQ(messages.Texts(), QStringList());
        EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), before);
        EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dv202403.vld"))));  // the other's lock stays
        EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    }
}

// Eight workstations saving days of one month at the same moment, with real
// waits: each save waits its turn for the month lock, none is refused with
// the advice to clear a stale lock, and every day is stored.
TEST_F(DaySave, EightWorkstationsSavingAtOnceAreAllStored) {
    Clock::SetInstantWaits(false);
    constexpr int kStations = 8, kSaves = 25;
    // In a build slowed several times over (the sanitizers') on a loaded
    // machine, a save can wait out the month's lock behind the seven others:
    // told so, it is tried again, as the notice asks. At ordinary speed
    // every save is stored at the first try.
    const int tries = SlowedBuild() ? 3 : 1;
    auto saveAll = [this, tries](int station) {
        for (int day = 1; day <= kSaves; ++day) {
            int stored = 0;
            for (int t = 0; t < tries && !stored; ++t) {
                stored =
                    Save(QString::asprintf("202403%.2iMA%i", day, station), QStringLiteral("E08000900x#"));
                if (!stored && lastSave != DaySaveResult::MonthLockHeld) break;
            }
            if (!stored) return 1;
        }
        return messages.Shown().empty() && !lastRefusal ? 0 : 2;
    };
    std::vector<pid_t> others;
    for (int station = 1; station < kStations; ++station)
        others.push_back(RunInChild([&saveAll, station] { return saveAll(station); }));
    EXPECT_EQ(saveAll(0), 0);
    for (pid_t pid : others) EXPECT_EQ(ExitCodeOf(pid), 0);
    EXPECT_EQ(messages.Texts(), QStringList());
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Count(), kStations * kSaves);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dv202403.vld"))));
}

TEST_F(DaySave, AnUnreadableMonthFileIsNeitherWrittenNorRecorded) {
    // A container of a code number this workstation does not know.
    QFile f(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF\xE2\x80\x9Cunlesbar-CR99P-\r\n");
    f.close();
    const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));
    session().shownMonth.monthEntries = StringList{kDay + QStringLiteral("=E08000900alt#")};
    pending.changeRecords << QStringLiteral("200000#x#");
    pending.hintLines << QStringLiteral("AB=Hinweis");
    pending.addedDescriptions << kDay + QStringLiteral("08000900---E=Ort$§");
    session().eventLogSwitches.CBoxTermProto = true;

    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
    EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), before);
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(),
              QStringList{kDay + QStringLiteral("=E08000900alt#")});
    EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    EXPECT_FALSE(QFile::exists(session().catalogue.HintFilePath));
    EXPECT_FALSE(QFile::exists(session().catalogue.AppointmentLogFilePath));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dv202403.vld"))));
    EXPECT_EQ(session().appointments.dayStore.lastChangedEntry, QString());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(RefusalText(lastRefusal).startsWith(QStringLiteral("Die Termindaten sind verschlüsselt")));
}

// A month file that is neither plain nor a whole container (a container cut
// by a failed copy, a broken byte) is told with its name and never written.
TEST_F(DaySave, ADamagedMonthFileIsReportedAndNeverWrittenOver) {
    session().folderSettings.encipherAppointmentFiles = true;
    StringList whole{kDay + QStringLiteral("=E08000900alt#"), QStringLiteral("20240316AB=U01150130#")};
    ASSERT_EQ(SaveDataFile(session(), DataPath(QStringLiteral("dv202403.vld")), whole), 1);
    const QByteArray container = ReadRaw(QStringLiteral("dv202403.vld"));
    QByteArray broken = container;
    broken[4] = '\xFF';  // a byte no container holds
    const struct {
        const char* name;
        QByteArray bytes;
        bool cut;  // a container cut lost its trailer and its line's end
    } cases[] = {
        {"dv202403.vld", container.left(container.size() / 2), true},
        {"dv202403.vld", container.left(container.size() - 3), true},
        {"dv202403.vld", broken, false},
        {"de202403.vld", container.left(container.size() / 2), true},
    };
    for (const auto& [name, bytes, cut] : cases) {
        SCOPED_TRACE(name);
        // The empty description file the save makes beside a month file is no change.
        WriteDataFile(QStringLiteral("de202403.vld"), {});
        QFile f(DataPath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        if (QLatin1String(name) == QLatin1String("de202403.vld")) {
            QFile m(DataPath(QStringLiteral("dv202403.vld")));
            ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
            m.write(container);
        }
        const auto before = FolderFiles(dataFolder);
        messages.Clear();
        session().poll.monthFileSeenTime.clear();
        pending.changeRecords = QStringList{QStringLiteral("200000#x#")};

        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
        EXPECT_EQ(RefusalText(lastRefusal),
                  cut ? IncompleteFileNotice(QLatin1String(name)) : DamagedFileNotice(QLatin1String(name)));
        EXPECT_EQ(messages.Texts(), QStringList());
        EXPECT_EQ(FolderFiles(dataFolder), before);
        // A look at the month takes no file found cut and tells nothing: the
        // month stays as held until the file is whole. A damaged one is refused.
        const StringList held = session().shownMonth.monthEntries;
        EXPECT_EQ(RereadMonthIfChanged(session(), false).Refused(), !cut);
        EXPECT_EQ(session().shownMonth.monthEntries, held);
    }
}

// While this workstation holds a month, another process leaves its file
// emptied or cut: the save under the lock takes none of it, writes nothing,
// keeps the month and the day as they were, and stores once the file is whole.
TEST_F(DaySave, AMonthFileFoundEmptiedOrCutIsNeverWrittenBack) {
    const QString name = QStringLiteral("dv202403.vld");
    const QStringList days = OthersDays();
    // atALineEnd: the copy ends after a whole line (or holds none), short of
    // lines read here, and is told by how many.
    const struct {
        const char* what;
        bool enciphered;
        std::function<QByteArray(const QByteArray&)> disturb;
        bool atALineEnd = false;
    } cases[] = {
        {"emptied", false, [](const QByteArray&) { return QByteArray(); }, true},
        {"cut inside a line", false,
         [](const QByteArray& b) { return b.left(b.indexOf("\r\n", b.size() / 2) - 5); }},
        {"cut off at its cipher trailer", true, [](const QByteArray& b) { return b.chopped(9); }},
        {"without its byte-order mark", false, [](const QByteArray& b) { return b.mid(3); }},
        {"a third of its lines, each whole", false, [](const QByteArray& b) { return FirstLines(b, 100); },
         true},
        {"cut at a line end, 90 % kept", false, [](const QByteArray& b) { return CutAtLineEnd(b, 0.9); },
         true},
        {"cut at a line end, 60 % kept", false, [](const QByteArray& b) { return CutAtLineEnd(b, 0.6); },
         true},
        {"cut between the CR and the LF of a line", false,
         [](const QByteArray& b) { return CutAtLineEnd(b, 0.6, false); }},
        {"cut at 40 %", false, [](const QByteArray& b) { return b.left(b.size() * 4 / 10); }},
        {"cut to its byte-order mark", false, [](const QByteArray& b) { return b.left(3); }, true},
        {"cut inside its byte-order mark", false, [](const QByteArray& b) { return b.left(2); }},
        {"a block of zeros", false, [](const QByteArray& b) { return QByteArray(b.size(), '\0'); }},
        {"the last line lost", false, [](const QByteArray& b) { return FirstLines(b, 299); }, true},
    };
    session().eventLogSwitches.CBoxTermProto = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session().folderSettings.encipherAppointmentFiles = c.enciphered;
        StringList written(days);
        ASSERT_EQ(SaveDataFile(session(), DataPath(name), written), 1);
        // The empty description file the save makes beside a month file is no change.
        WriteDataFile(QStringLiteral("de202403.vld"), {});
        ASSERT_FALSE(RereadMonth(session(), false));
        ASSERT_EQ(session().shownMonth.monthEntries.Lines(), days);
        const QByteArray whole = ReadRaw(name);
        const QByteArray disturbed = c.disturb(whole);
        OverwriteInOtherProcess(DataPath(name), disturbed);
        const auto before = FolderFiles(dataFolder);
        messages.Clear();
        pending.changeRecords = QStringList{QStringLiteral("200000#x#")};
        pending.hintLines << QStringLiteral("AB=Hinweis");

        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
        // A month of no bytes says so first: this program never writes one.
        const QString emptied = disturbed.isEmpty()
                                    ? QStringLiteral(
                                          "Die Datei dv202403.vld im Datenordner ist leer (0 Bytes). Dieses "
                                          "Programm legt keine leere Monatsdatei an: ein anderes Programm "
                                          "(etwa ein Synchronisations- oder Kopierprogramm) hat sie geleert "
                                          "oder schreibt sie gerade.\n\n")
                                    : QString();
        EXPECT_EQ(
            RefusalText(lastRefusal),
            emptied + (c.atALineEnd ? ShorterMonthNotice(name, int(days.size() - disturbed.count("\r\n")))
                                    : IncompleteFileNotice(name)));
        EXPECT_EQ(lastLinesAtRisk.Lines(), days);
        EXPECT_EQ(FolderFiles(dataFolder), before);  // no month, lock, history, hint or event written
        EXPECT_EQ(session().shownMonth.monthEntries.Lines(), days);

        // Once the file is whole again, the same day is stored beside every line.
        OverwriteInOtherProcess(DataPath(name), whole);
        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
        EXPECT_EQ(Lines(name).Lines(), days + QStringList{kDay + QStringLiteral("=E08000900neu#")});
    }
}

// A file emptied for a moment (a copy replacing it) is read again after short
// waits: the save finds it whole and stores without a word.
TEST_F(DaySave, AMonthFileEmptiedForAMomentIsReadAgain) {
    Clock::SetInstantWaits(false);
    const QString path = DataPath(QStringLiteral("dv202403.vld"));
    WriteDataFile(QStringLiteral("dv202403.vld"), OthersDays());
    ASSERT_FALSE(RereadMonth(session(), false));
    const QByteArray whole = ReadRaw(QStringLiteral("dv202403.vld"));
    const pid_t other = RunInChild([&] {
        if (!QFile(path).resize(0)) return 1;
        ::usleep(100 * 1000);
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(whole) == whole.size() ? 0 : 1;
    });
    for (int i = 0; i < 2000 && QFileInfo(path).size() != 0; ++i) ::usleep(1000);
    ASSERT_EQ(QFileInfo(path).size(), 0);

    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
    EXPECT_EQ(ExitCodeOf(other), 0);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Count(), 301);
    EXPECT_EQ(messages.Texts(), QStringList());
}

// A sync tool cuts the month and then moves it away while the month is looked
// at: the look tells nothing, logs nothing and keeps the month as held; a save
// meanwhile is refused, never made on a new month.
TEST_F(DaySave, AMonthMovedAwayDuringALookIsKeptAndRefusedOnlyToASave) {
    Clock::SetInstantWaits(false);
    const QString path = DataPath(QStringLiteral("dv202403.vld"));
    WriteDataFile(QStringLiteral("dv202403.vld"), OthersDays());
    ASSERT_FALSE(RereadMonth(session(), false));
    const StringList held = session().shownMonth.monthEntries;
    session().eventLogSwitches.CBoxTermProto = true;
    OverwriteInOtherProcess(path, FirstLines(ReadRaw(QStringLiteral("dv202403.vld")), 10));
    session().poll.monthFileSeenTime.clear();
    const pid_t mover = RunInChild([&] {
        ::usleep(300 * 1000);
        return QFile::rename(path, path + QStringLiteral(".weg")) ? 0 : 1;
    });

    EXPECT_FALSE(RereadMonthIfChanged(session(), false));
    EXPECT_EQ(ExitCodeOf(mover), 0);
    ASSERT_FALSE(QFile::exists(path));
    EXPECT_EQ(session().shownMonth.monthEntries, held);
    EXPECT_EQ(Events(Lines(QStringLiteral("dvtproto.vld"))), QStringList());

    Clock::SetInstantWaits(true);
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
    EXPECT_EQ(RefusalText(lastRefusal), kMonthAway);
    EXPECT_EQ(Events(Lines(QStringLiteral("dvtproto.vld"))),
              QStringList{QStringLiteral("Datei dv202403.vld : Zugriffsfehler 2")});
    EXPECT_FALSE(QFile::exists(path));
}

// A foreign writer rewrites the month in place again and again while this
// workstation saves: every save either stores beside all the month's lines or
// is refused; none writes back the half file it met.
TEST_F(DaySave, AForeignWriterRewritingTheMonthNeverCostsItsLines) {
    const QString path = DataPath(QStringLiteral("dv202403.vld"));
    const QStringList days = OthersDays();
    WriteDataFile(QStringLiteral("dv202403.vld"), days);
    ASSERT_FALSE(RereadMonth(session(), false));
    const QByteArray whole = ReadRaw(QStringLiteral("dv202403.vld"));
    const qsizetype cut = whole.indexOf("\r\n", whole.size() / 2) - 5;
    const pid_t other = RunInChild([&] {
        for (int i = 0; i < 400; ++i) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
            f.write(whole.left(cut));
            f.flush();
            ::usleep(300);
            f.write(whole.mid(cut));
            f.close();
            ::usleep(300);
        }
        return 0;
    });
    int stored = 0, refused = 0;
    for (int i = 0; i < 150; ++i) {
        const QString key = QString::asprintf("202403%.2iAB", i % 28 + 1);
        if (Save(key, QStringLiteral("E08000900neu#")) == 1) {
            ++stored;
            const StringList& written = session().shownMonth.monthEntries;
            for (const QString& day : days) ASSERT_GE(written.IndexOf(day), 0) << day.toStdString();
        } else {
            ++refused;
            EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
        }
    }
    EXPECT_EQ(ExitCodeOf(other), 0);
    EXPECT_EQ(stored + refused, 150);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dv202403.vld"))));
}

// What other workstations' saves leave is no cut: a day emptied, added or
// changed elsewhere is taken, and the save stores beside it. The month's last
// day gone without a record of its deletion looks like a copy cut at a line
// end: the save is refused however long the month stays so.
TEST_F(DaySave, OtherWorkstationsChangesAreTakenAsTheMonth) {
    const QString name = QStringLiteral("dv202403.vld");
    const QStringList days = OthersDays();
    const QString mine = kDay + QStringLiteral("=E08000900neu#");
    const QString theirs = QStringLiteral("20240302XY=U01150130#");
    const auto without = [&days](qsizetype i) { return days.mid(0, i) + days.mid(i + 1); };
    // What a day emptied elsewhere leaves in the history.
    const auto deleted = [&days](qsizetype i) {
        return QStringList{NewRecordOf(days[i]).replace(0, 6, QStringLiteral("100000"))};
    };
    const struct {
        const char* what;
        QStringList month;    // as another workstation left it
        QStringList records;  // what it recorded
        bool takenAtOnce;
    } cases[] = {
        {"a day emptied", without(150), deleted(150), true},
        {"a day added", days + QStringList{theirs}, {}, true},
        {"a day emptied and another added", without(10) + QStringList{theirs}, deleted(10), true},
        {"the last day emptied", without(299), {}, false},
    };
    QStringList history;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StringList written(days);
        ASSERT_EQ(SaveDataFile(session(), DataPath(name), written), 1);
        ASSERT_FALSE(RereadMonth(session(), false));
        OverwriteInOtherProcess(DataPath(name), Utf8FileBytes(c.month));
        history += c.records;
        if (!c.records.isEmpty()) WriteDataFile(QStringLiteral("gv202403.vld"), history);
        if (!c.takenAtOnce) {
            for (int look = 0; look < 2; ++look) {
                EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
                EXPECT_EQ(RefusalText(lastRefusal), ShorterMonthNotice(name, 1));
                Clock::Advance(60 * 1000);
            }
            EXPECT_EQ(Lines(name).Lines(), c.month);
            continue;
        }
        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
        EXPECT_EQ(Lines(name).Lines(), c.month + QStringList{mine});
    }
}

// Another workstation, a process of its own, empties the month's last days one
// after the other, recording each deletion as every writer does. This
// workstation, which read the month before, stores its day at once beside
// what is left, asks nothing and tells nothing.
TEST_F(DaySave, TheMonthsLastDaysEmptiedElsewhereAreTakenAtOnce) {
    Clock::SetInstantWaits(false);
    const QString name = QStringLiteral("dv202403.vld");
    const QStringList days = OthersDays();
    const QString mine = kDay + QStringLiteral("=E08000900neu#");
    for (const int emptied : {1, 2}) {
        SCOPED_TRACE(emptied);
        if (emptied > 1) {
            // The month put back as another workstation does, recording what it changes.
            QStringList records = DeletionRecordsOfDayLine(session(), mine, QStringLiteral("FE"));
            for (int i = 1; i < emptied; ++i) records << NewRecordOf(days[days.size() - i]);
            ASSERT_EQ(ExitCodeOf(RunInChild([&] { return AppendRecords(session(), records) ? 1 : 0; })), 0);
        }
        WriteDataFile(name, days);
        WriteDataFile(QStringLiteral("de202403.vld"), {});
        ASSERT_FALSE(RereadMonth(session(), false));
        const pid_t other = RunInChild([&] {
            for (int i = 1; i <= emptied; ++i) {
                const QString line = days[days.size() - i];
                pending.changeRecords = DeletionRecordsOfDayLine(session(), line, QStringLiteral("FE"));
                if (Save(KeyOf(line), QString()) != 1) return 1;
                ::usleep(200 * 1000);
            }
            return 0;
        });
        ASSERT_EQ(ExitCodeOf(other), 0);
        ScriptedTalk talk(false);
        messages.Clear();

        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#"), DayWriter::Editor, &talk.talk), 1);
        EXPECT_EQ(Lines(name).Lines(), days.mid(0, days.size() - emptied) + QStringList{mine});
        EXPECT_EQ(talk.asked, QStringList());
        EXPECT_TRUE(lastRefusals.empty());
        EXPECT_EQ(messages.Texts(), QStringList());
    }
}

// "Termine löschen" for one employee, run by another workstation in a process
// of its own, takes his days from the middle and the end of a month this
// workstation read before: this workstation stores its day at once beside
// what is left, asks nothing, and the web site's journal lists his days.
TEST_F(DaySave, AnEmployeesAppointmentsDeletedElsewhereStayDeleted) {
    Clock::SetInstantWaits(false);
    const QString name = QStringLiteral("dv202403.vld");
    QStringList month = OthersDays();
    const QStringList his = {QStringLiteral("20240310ZZ=E08000900Kunde#U01150130#"),
                             QStringLiteral("20240320ZZ=E10001100Termin#"),
                             QStringLiteral("20240321ZZ=K01150130#")};
    month.insert(100, his[0]);
    WriteDataFile(name, month + his.mid(1));
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240321ZZ01150130---K=Arzt$§")});
    ASSERT_FALSE(RereadMonth(session(), false));
    const pid_t other = RunInChild([&] {
        DeletionRequest r;
        r.fromYear = r.toYear = 2024;
        r.fromMonth = r.toMonth = 3;
        r.employeeKey = r.shownName = QStringLiteral("ZZ");
        const DeletionResult result = DeleteAppointmentData(session(), dataFolder, r);
        return result.dayLinesDeleted == 3 && result.refusals.empty() ? 0 : 1;
    });
    ASSERT_EQ(ExitCodeOf(other), 0);
    ScriptedTalk talk(false);
    messages.Clear();

    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#"), DayWriter::Editor, &talk.talk), 1);
    month.removeAt(100);
    EXPECT_EQ(Lines(name).Lines(), month + QStringList{kDay + QStringLiteral("=E08000900neu#")});
    EXPECT_EQ(talk.asked, QStringList());
    EXPECT_EQ(messages.Texts(), QStringList());
    const QStringList journal =
        Lines(QFileInfo(session().catalogue.LatestChangesFilePath).fileName()).Lines();
    for (const QString& line : his)
        EXPECT_TRUE(journal.contains(KeyOf(line) + QStringLiteral("=1"))) << line.toStdString();
}

// A copy of the month cut at a line end, with nothing recorded of the lines it
// lost, is never taken: not at once, not after it came and went and came again
// with a while between, not however long it stays. The user asked may keep
// the month as this workstation holds it: "Nein" stores nothing and tells
// nothing more, "Ja" stores the month with every line; both go into the log.
TEST_F(DaySave, AMonthCutAtALineEndIsNeverTakenUnlessTheUserKeepsTheHeldMonth) {
    Clock::SetInstantWaits(false);
    const QString name = QStringLiteral("dv202403.vld");
    const QStringList days = OthersDays();
    WriteDataFile(name, days);
    WriteDataFile(QStringLiteral("de202403.vld"), {});
    ASSERT_FALSE(RereadMonth(session(), false));
    session().eventLogSwitches.CBoxTermProto = true;
    const QByteArray whole = ReadRaw(name);
    const QByteArray cut = CutAtLineEnd(whole, 0.9);
    const int lost = int(days.size() - cut.count("\r\n"));
    const QString notice = ShorterMonthNotice(name, lost);

    // Met at once; whole again for a while, unread here; the same cut again;
    // and a minute later.
    OverwriteInOtherProcess(DataPath(name), cut);
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
    EXPECT_EQ(RefusalText(lastRefusal), notice);
    OverwriteInOtherProcess(DataPath(name), whole);
    ::usleep(300 * 1000);
    Clock::Advance(24 * 1000);
    OverwriteInOtherProcess(DataPath(name), cut);
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
        EXPECT_EQ(RefusalText(lastRefusal), notice);
        EXPECT_EQ(lastLinesAtRisk.Lines(), days);
        EXPECT_EQ(ReadRaw(name), cut);
        Clock::Advance(60 * 1000);
    }
    EXPECT_EQ(Events(Lines(QStringLiteral("dvtproto.vld"))), QStringList());

    ScriptedTalk no(false);
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#"), DayWriter::Editor, &no.talk), 0);
    const QString asked = ShorterMonthNotice(name, lost, true) + KeepHeldMonthQuestion();
    EXPECT_EQ(no.asked, QStringList{asked});
    EXPECT_TRUE(lastRefusals.empty());
    EXPECT_EQ(ReadRaw(name), cut);

    ScriptedTalk yes(true);
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#"), DayWriter::Editor, &yes.talk), 1);
    EXPECT_EQ(yes.asked, QStringList{asked});
    EXPECT_EQ(Lines(name).Lines(), days + QStringList{kDay + QStringLiteral("=E08000900neu#")});
    const QString counted = name + QStringLiteral(" -%1 %2: ")
                                       .arg(QString::number(lost),
                                            lost == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"));
    EXPECT_EQ(Events(Lines(QStringLiteral("dvtproto.vld"))).mid(0, 2),
              (QStringList{counted + QStringLiteral("nicht behalten"),
                           counted + QStringLiteral("Monat behalten")}));
}

// A workstation that never read the month (just started, its first read
// meeting the copy) finds it cut at a line end, or truncated in place to
// nothing or to its byte-order mark: the change history tells the days
// another workstation stored, and the save is refused naming them, however
// often it is tried, until the month is whole again; then it is stored beside
// every line.
TEST_F(DaySave, AWorkstationThatNeverReadTheMonthNeverStoresIntoItCut) {
    const QString name = QStringLiteral("dv202403.vld");
    const QStringList days = OthersDays();
    QStringList records;
    for (const QString& line : days) records << NewRecordOf(line);
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> disturb;
    } cases[] = {
        {"cut at a line end", [](const QByteArray& b) { return CutAtLineEnd(b, 0.9); }},
        {"truncated in place to nothing", [](const QByteArray&) { return QByteArray(); }},
        {"truncated in place to its byte-order mark",
         [](const QByteArray&) { return QByteArray("\xEF\xBB\xBF"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDataFile(name, days);
        WriteDataFile(QStringLiteral("gv202403.vld"), records);
        const QByteArray whole = ReadRaw(name);
        const QByteArray disturbed = c.disturb(whole);
        OverwriteInOtherProcess(DataPath(name), disturbed);
        // This workstation starts anew.
        StartOver();
        BuildCatalogue(session());
        session().user.userName = QStringLiteral("tester");
        session().user.userPrivilege = 1;
        ASSERT_FALSE(RereadMonth(session(), false));
        const int lost = int(days.size() - disturbed.count("\r\n"));

        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
            EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
            const QString text = RefusalText(lastRefusal);
            EXPECT_TRUE(
                text.contains(QStringLiteral("In der Datei dv202403.vld im Datenordner fehlen Termine, "
                                             "die laut Änderungshistorie gespeichert")))
                << text.toStdString();
            EXPECT_EQ(
                text.startsWith(QStringLiteral("Die Datei dv202403.vld im Datenordner ist leer (0 Bytes).")),
                disturbed.isEmpty())
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral(" und %1 weitere.").arg(lost - 5)))
                << text.toStdString();
            EXPECT_EQ(ReadRaw(name), disturbed);
        }
        OverwriteInOtherProcess(DataPath(name), whole);
        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
        EXPECT_EQ(Lines(name).Lines(), days + QStringList{kDay + QStringLiteral("=E08000900neu#")});
    }
}

// The change history moved away by another process while a save with records
// runs: a save that meets it away for a moment waits for it and appends to
// it; one that meets it away for good is refused naming it, writes neither
// the month nor a new history.
TEST_F(DaySave, AChangeHistoryMovedAwayIsNeverMadeAnew) {
    Clock::SetInstantWaits(false);
    const QString name = QStringLiteral("dv202403.vld");
    const QString history = DataPath(QStringLiteral("gv202403.vld"));
    const QStringList days = OthersDays();
    WriteDataFile(name, days);
    const QStringList records{NewRecordOf(days[0]), NewRecordOf(days[1])};
    WriteDataFile(QStringLiteral("gv202403.vld"), records);
    ASSERT_FALSE(RereadMonth(session(), false));
    const QString record =
        QStringLiteral("200000#12.03. 10:30#tester#9#FE#AB#15.03.24#Einmalig#08:00-09:00#neu#");

    const pid_t mover = RunInChild([&] {
        if (!QFile::rename(history, history + QStringLiteral(".weg"))) return 1;
        ::usleep(400 * 1000);
        return QFile::rename(history + QStringLiteral(".weg"), history) ? 0 : 1;
    });
    for (int i = 0; i < 2000 && QFile::exists(history); ++i) ::usleep(1000);
    pending.changeRecords = {record};
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
    EXPECT_EQ(ExitCodeOf(mover), 0);
    EXPECT_EQ(Lines(QStringLiteral("gv202403.vld")).Lines(), records + QStringList{record});

    const QByteArray month = ReadRaw(name);
    const pid_t taker =
        RunInChild([&] { return QFile::rename(history, history + QStringLiteral(".weg")) ? 0 : 1; });
    ASSERT_EQ(ExitCodeOf(taker), 0);
    pending.changeRecords = {record};
    EXPECT_EQ(Save(QStringLiteral("20240316AB"), QStringLiteral("E08000900neu#")), 0);
    EXPECT_TRUE(
        RefusalText(lastRefusal).startsWith(QStringLiteral("Die Änderungshistorie gv202403.vld fehlt")))
        << RefusalText(lastRefusal).toStdString();
    EXPECT_FALSE(QFile::exists(history));
    EXPECT_EQ(ReadRaw(name), month);
}

// The main window's poll while the month is emptied, cut or moved away keeps
// the month as last read whole and tells nothing; the save refused meanwhile
// hands over those lines, and the safety copy of an emptied month holds them.
TEST_F(DaySave, ThePollKeepsTheMonthWholeAndTheSafetyCopyHoldsIt) {
    const QString name = QStringLiteral("dv202403.vld");
    const QString path = DataPath(name);
    const QStringList days = OthersDays();
    WriteDataFile(QStringLiteral("dvma3.vld"), {QStringLiteral("AB")});
    session().dataFolder.employeeFilePath = DataPath(QStringLiteral("dvma3.vld"));
    const QString copy = tempRoot.path() + QStringLiteral("/Documents/dv202403_20240312_1030.vld");
    const struct {
        const char* what;
        std::function<void()> disturb;
        bool copied;  // the file is left so short that the safety copy is made
    } cases[] = {
        {"emptied", [&] { OverwriteInOtherProcess(path, {}); }, true},
        {"cut to its byte-order mark", [&] { OverwriteInOtherProcess(path, "\xEF\xBB\xBF"); }, true},
        {"cut at a line end", [&] { OverwriteInOtherProcess(path, CutAtLineEnd(ReadRaw(name), 0.6)); },
         false},
        {"moved away",
         [&] {
             const pid_t mover =
                 RunInChild([&] { return QFile::rename(path, path + QStringLiteral(".weg")) ? 0 : 1; });
             ASSERT_EQ(ExitCodeOf(mover), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path + QStringLiteral(".weg"));
        QFile::remove(copy);
        WriteDataFile(name, days);
        ForgetPolledFiles(session());
        PollAsTheMainWindow();
        ASSERT_EQ(session().shownMonth.monthEntries.Lines(), days);
        c.disturb();
        messages.Clear();
        ForgetPolledFiles(session());
        PollAsTheMainWindow();
        EXPECT_EQ(session().shownMonth.monthEntries.Lines(), days);
        EXPECT_EQ(messages.Texts(), QStringList());

        EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(session().shownMonth.monthEntries.Lines(), days);
        if (lastSave == DaySaveResult::ReloadFailed) EXPECT_EQ(lastLinesAtRisk.Lines(), days);
        (void)KeepTruncatedMonthCopy(session(), lastLinesAtRisk);
        EXPECT_EQ(QFile::exists(copy), c.copied);
        if (c.copied) {
            StringList kept;
            ASSERT_EQ(LoadDataFile(session(), copy, kept), 1);
            EXPECT_EQ(kept.Lines(), days);
        }
    }
}

// Two workstations poll and save days into a month that a third process
// disturbs until the stop file appears; each returns its report's lines.
class DisturbedMonth : public DaySave {
  protected:
    static constexpr int kSaves = 60;

    void SetUp() override {
        DaySave::SetUp();
        Clock::SetInstantWaits(false);
        WriteDataFile(QStringLiteral("dv202403.vld"), OthersDays());
        WriteDataFile(QStringLiteral("de202403.vld"), {});
        ASSERT_FALSE(RereadMonth(session(), false));
        stop = tempRoot.path() + QStringLiteral("/stop");
    }

    // Runs the two workstations beside the disturbing process until both are
    // done. fresh: each save is a workstation's first meeting with the month
    // (nothing of it seen or held, the journal and description file gone).
    QStringList SaveWhileDisturbed(pid_t disturber, bool fresh = false) {
        auto station = [this, fresh](int n) {
            QFile out(tempRoot.path() + QString::asprintf("/station%i.txt", n));
            if (!out.open(QIODevice::WriteOnly)) return 1;
            for (int i = 0; i < kSaves; ++i) {
                if (fresh) {
                    for (const char* name : {"dv202403.vld", "de202403.vld"})
                        ForgetWholeFile(session(), DataPath(QLatin1String(name)));
                    session().shownMonth = {};
                    QFile::remove(session().catalogue.LatestChangesFilePath);
                    QFile::remove(DataPath(QStringLiteral("de202403.vld")));
                } else {
                    (void)RereadMonthIfChanged(session(), false);
                }
                const QString key = QString::asprintf("202403%.2iS%i%.3i", i % 28 + 1, n, i);
                const bool stored = Save(key, QStringLiteral("E08000900neu#")) == 1;
                Report(out, stored, key, RefusalText(lastRefusal));
                // A stored save wrote every line the month started with.
                if (stored)
                    for (const QString& day : OthersDays())
                        if (session().shownMonth.monthEntries.IndexOf(day) < 0) return 2;
            }
            return 0;
        };
        return RunTwoStations(station, stop, disturber, tempRoot.path());
    }

    // The month holds every line it started with, and every day reported
    // stored where everyStoredDay; every save not stored was refused with a
    // notice naming the file or the month's lock held for a moment. How many
    // were stored beside the tool depends on the machine's speed and load;
    // once the tool is gone, a save stores again.
    void ExpectNothingLost(const QStringList& reported, bool everyStoredDay) {
        const StringList month = Lines(QStringLiteral("dv202403.vld"));
        for (const QString& day : OthersDays()) EXPECT_GE(month.IndexOf(day), 0) << day.toStdString();
        int stored = 0;
        for (const QString& line : reported) {
            if (line.startsWith(u'+')) {
                ++stored;
                if (everyStoredDay) EXPECT_GE(month.IndexOfName(line.mid(1)), 0) << line.toStdString();
            } else {
                EXPECT_TRUE(line.contains(QStringLiteral("dv202403.vld")) || line.contains(kMonthBusy))
                    << line.toStdString();
            }
        }
        EXPECT_EQ(reported.size(), 2 * kSaves);
        EXPECT_GT(stored, 0);
        const QString after = QStringLiteral("20240331AB");
        EXPECT_EQ(Save(after, QStringLiteral("E08000900danach#")), 1)
            << RefusalText(lastRefusal).toStdString();
        const StringList now = Lines(QStringLiteral("dv202403.vld"));
        for (const QString& line : month.Lines()) EXPECT_GE(now.IndexOf(line), 0) << line.toStdString();
        EXPECT_GE(now.IndexOfName(after), 0);
    }

    // A sync tool moves the month file away for 1 to 15 ms and puts it back
    // unless a new file took its name meanwhile (then it keeps its copy
    // aside), leaving it there presentMs(i) ms each time, until the stop file.
    pid_t MoveAwayAgainAndAgain(int (*presentMs)(int)) {
        const QByteArray path = QFile::encodeName(DataPath(QStringLiteral("dv202403.vld")));
        const QByteArray away = path + ".weg";
        return RunInChild([=, this] {
            for (int i = 0; !QFile::exists(stop); ++i) {
                if (::rename(path.constData(), away.constData()) != 0) return 1;
                ::usleep((1 + i % 15) * 1000);
                if (::renameat2(AT_FDCWD, away.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) !=
                        0 &&
                    ::rename(away.constData(), (away + QByteArray::number(i)).constData()) != 0)
                    return 1;
                ::usleep(presentMs(i) * 1000);
            }
            return 0;
        });
    }

    QString stop;
};

// A sync tool moves the month file away for 1 to 15 ms and puts it back unless
// a new file took its name meanwhile. No workstation takes the month's absence
// for a new month: a save met while it is away waits for it or is refused.
// (A save that read the month whole under its lock just before the tool moved
// it writes the whole month back; the copy the tool then keeps aside holds
// nothing the month lacks.)
TEST_F(DisturbedMonth, AMonthMovedAwayForMomentsIsNeverMadeAnew) {
    const pid_t mover = MoveAwayAgainAndAgain([](int) { return 20; });
    ExpectNothingLost(SaveWhileDisturbed(mover), true);
    const StringList month = Lines(QStringLiteral("dv202403.vld"));
    for (const QString& name :
         QDir(dataFolder).entryList({QStringLiteral("dv202403.vld.weg*")}, QDir::Files | QDir::Hidden)) {
        StringList kept;
        ASSERT_EQ(LoadTextFileOnce(DataPath(name), kept), 1);
        for (const QString& line : kept.Lines()) EXPECT_GE(month.IndexOf(line), 0) << line.toStdString();
    }
}

// A sync tool moves the month file away for 1 to 15 ms again and again while
// workstations that never met the month (none of its lines held, the journal
// naming none of its days) save into it for the first time: none takes the
// month's absence for a new month, and every line stays.
TEST_F(DisturbedMonth, AMonthMovedAwayIsNeverMadeAnewByAWorkstationMeetingItFirst) {
    const pid_t mover = MoveAwayAgainAndAgain([](int i) { return 2 + i * 7 % 28; });
    ExpectNothingLost(SaveWhileDisturbed(mover, true), true);
}

// A sync tool replaces the month again and again with a copy cut at a line end
// for a few milliseconds, then puts the whole month back. No save writes over
// the cut copy however often it comes and goes.
TEST_F(DisturbedMonth, AMonthCutAgainAndAgainNeverLosesALine) {
    const QString path = DataPath(QStringLiteral("dv202403.vld"));
    const pid_t cutter = RunInChild([&] {
        const auto replace = [&](const QByteArray& bytes) {
            QFile f(path + QStringLiteral(".neu"));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() &&
                   ::rename(QFile::encodeName(f.fileName()).constData(),
                            QFile::encodeName(path).constData()) == 0;
        };
        for (int i = 0; !QFile::exists(stop); ++i) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray whole = f.readAll();
            f.close();
            const QByteArray cut = CutAtLineEnd(whole, 0.9);
            if (!replace(cut)) return 1;
            ::usleep((2 + i % 20) * 1000);
            // Put back only over its own copy: a save meanwhile wrote the month whole.
            QFile now(path);
            if (now.open(QIODevice::ReadOnly) && now.readAll() == cut && !replace(whole)) return 1;
            ::usleep((10 + i * 7 % 30) * 1000);
        }
        return 0;
    });
    ExpectNothingLost(SaveWhileDisturbed(cutter), false);
}

// A sync tool rewrites the month in place with the same bytes: truncated, then
// written in two parts, the first ending at a line end. No save takes the part
// it meets for the whole month. (A save stored between the tool's read and its
// write is lost to the tool's own copy; that is the tool's doing.)
TEST_F(DisturbedMonth, AMonthRewrittenInPlaceNeverLosesALine) {
    const QString path = DataPath(QStringLiteral("dv202403.vld"));
    const pid_t rewriter = RunInChild([&] {
        while (!QFile::exists(stop)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite)) return 1;
            const QByteArray bytes = f.readAll();
            const qsizetype part = bytes.lastIndexOf("\r\n", bytes.size() * 6 / 10) + 2;
            if (!f.resize(0) || !f.seek(0) || f.write(bytes.left(part)) != part || !f.flush()) return 1;
            ::usleep(2000);
            if (f.write(bytes.mid(part)) != bytes.size() - part) return 1;
            f.close();
            ::usleep(3000);
        }
        return 0;
    });
    ExpectNothingLost(SaveWhileDisturbed(rewriter), false);
}

TEST_F(DaySave, EncipheredMonthAndHistoryReadBack) {
    session().folderSettings.encipherAppointmentFiles = true;
    pending.changeRecords << QStringLiteral("200000#12.03. 10:30#tester#9#FE#AB#15.03.24#x#y#Test#");
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Geheimtermin#")), 1);
    for (const QString& name : {QStringLiteral("dv202403.vld"), QStringLiteral("gv202403.vld")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray raw = ReadRaw(name);
        EXPECT_TRUE(raw.endsWith("-CR37P-\r\n"));
        EXPECT_FALSE(raw.contains("Geheimtermin") || raw.contains("tester"));
    }
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{kDay + QStringLiteral("=E08000900Geheimtermin#")});
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(),
              QStringList{kDay + QStringLiteral("=E08000900Geheimtermin#")});
    EXPECT_EQ(Lines(QStringLiteral("gv202403.vld")).Count(), 1);

    // Another workstation's view: the file read afresh gives the saved day.
    session().shownMonth.monthEntries.Clear();
    session().poll.monthFileSeenTime.clear();
    ASSERT_FALSE(RereadMonthIfChanged(session(), true));
    EXPECT_EQ(session().shownMonth.monthEntries.Value(kDay), QStringLiteral("E08000900Geheimtermin#"));
    EXPECT_EQ(session().appointments.dayStore.monthReloadState, 2);
}

TEST_F(DaySave, RecordsHintsAndExtendedDescriptionsGoWithTheDay) {
    const QString oldKey = kDay + QStringLiteral("08000900---E");
    WriteDataFile(QStringLiteral("dv202403.vld"), {kDay + QStringLiteral("=E08000900alt#")});
    WriteDataFile(QStringLiteral("de202403.vld"),
                  {oldKey + QStringLiteral("=Raum 1$§"), QStringLiteral("20240301CD08000900---E=Halle$§")});
    // The hint list as the editor read it; another workstation adds a hint afterwards.
    WriteDataFile(QStringLiteral("dvthinw.vld"), {QStringLiteral("CD=alt")});
    session().appointments.dayStore.AppointmentHints = StringList{QStringLiteral("CD=alt")};
    pending.hintLines << QStringLiteral("AB=neu");
    WriteDataFile(QStringLiteral("dvthinw.vld"), {QStringLiteral("CD=alt"), QStringLiteral("EF=dazwischen")});
    pending.removedDescriptionKeys << oldKey;
    pending.addedDescriptions << kDay + QStringLiteral("08001000---E=Raum 2$§Zeile");
    pending.changeRecords = QStringList{QStringLiteral("eins#"), QStringLiteral("zwei#")};

    ASSERT_EQ(Save(kDay, QStringLiteral("E08001000neu#")), 1);
    EXPECT_EQ(
        Lines(QStringLiteral("de202403.vld")).Lines(),
        (QStringList{"20240301CD08000900---E=Halle$§", kDay + QStringLiteral("08001000---E=Raum 2$§Zeile")}));
    EXPECT_EQ(Lines(QStringLiteral("gv202403.vld")).Lines(), (QStringList{"eins#", "zwei#"}));
    const QStringList hints{"CD=alt", "EF=dazwischen", "AB=neu"};
    EXPECT_EQ(Lines(QStringLiteral("dvthinw.vld")).Lines(), hints);
    EXPECT_EQ(session().appointments.dayStore.AppointmentHints.Lines(), hints);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DaySave, AHeldHistoryLockStoresNothingAHeldHintLockLeavesTheSavedDay) {
    // The records are the evidence every workstation judges the month by: a
    // save that cannot append them does not write the month.
    WriteDataFile(QStringLiteral("~gv202403.vld"), {});
    pending.changeRecords = QStringList{QStringLiteral("eins#")};
    pending.hintLines << QStringLiteral("AB=neu");
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
    EXPECT_EQ(lastSave, DaySaveResult::HistoryUnavailable);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Count(), 0);
    ASSERT_EQ(lastRefusals.size(), 1u);
    EXPECT_TRUE(RefusalText(lastRefusals[0])
                    .startsWith("Datei ist momentan gesperrt ! ( ~gv202403.vld )\n\nDer Termin wurde nicht "
                                "gespeichert: Die Änderungshistorie gv202403.vld"))
        << RefusalText(lastRefusals[0]).toStdString();
    EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~gv202403.vld"))));

    QFile::remove(DataPath(QStringLiteral("~gv202403.vld")));
    WriteDataFile(QStringLiteral("~dvthinw.vld"), {});
    pending.changeRecords = QStringList{QStringLiteral("eins#")};
    pending.hintLines << QStringLiteral("AB=neu");
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Count(), 1);
    EXPECT_EQ(Lines(QStringLiteral("gv202403.vld")).Lines(), QStringList{QStringLiteral("eins#")});
    EXPECT_EQ(lastSave, DaySaveResult::Stored);
    ASSERT_EQ(lastRefusals.size(), 1u);
    EXPECT_EQ(RefusalText(lastRefusals[0]),
              "Datei ist momentan gesperrt ! ( ~dvthinw.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    EXPECT_FALSE(QFile::exists(session().catalogue.HintFilePath));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvthinw.vld"))));
}

// The month found cut to a few bytes under the lock: nothing is written, the
// lines the save would have lost go to its caller, who keeps them in a dated
// copy and tells the administrator where. A caller that lets the save tell
// hears the refusal first, then where the copy is (also on the clipboard).
TEST_F(DaySave, ATruncatedMonthFileIsKeptInTheDocumentsFolder) {
    const StringList held{kDay + QStringLiteral("=E08000900eins#"), QStringLiteral("20240316AB=U01150130#")};
    WriteDataFile(QStringLiteral("dv202403.vld"), held.Lines());
    ASSERT_FALSE(RereadMonth(session(), false));
    QFile f(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "\xEF\xBB\xBF"
        "2024");
    f.close();
    const QByteArray found = ReadRaw(QStringLiteral("dv202403.vld"));
    const QString copy = tempRoot.path() + QStringLiteral("/Documents/dv202403_20240312_1030.vld");
    const QString text =
        QStringLiteral(
            "Wegen eines Netzwerkfehlers wurde eine Sicherung der Termindatei erstellt:\n\n%1\n\n"
            "Informieren Sie den System-Administrator !\nDiese Meldung wurde in die "
            "Zwischenablage kopiert !\nAnwender: tester    Computer: PC-TEST")
            .arg(copy);
    auto keptLines = [&] {
        StringList kept;
        EXPECT_EQ(LoadDataFile(session(), copy, kept), 1);
        return kept.Lines();
    };

    EXPECT_EQ(Save(QStringLiteral("20240317AB"), QStringLiteral("E08000900neu#")), 0);
    EXPECT_EQ(lastSave, DaySaveResult::ReloadFailed);
    EXPECT_EQ(RefusalText(lastRefusal), IncompleteFileNotice(QStringLiteral("dv202403.vld")));
    EXPECT_EQ(lastLinesAtRisk.Lines(), held.Lines());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(QFile::exists(copy));
    const TruncatedMonthCopy kept = KeepTruncatedMonthCopy(session(), lastLinesAtRisk);
    EXPECT_FALSE(kept.notWritten);
    EXPECT_EQ(kept.text, text);
    EXPECT_EQ(keptLines(), held.Lines());
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), found);
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), held.Lines());

    // No copy for a file not so short, nor without lines held.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(KeepTruncatedMonthCopy(session(), StringList{}).text, QString());
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240316AB=U01150130#")});
    EXPECT_EQ(KeepTruncatedMonthCopy(session(), held).text, QString());
    EXPECT_FALSE(QFile::exists(copy));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(found);
    f.close();
    messages.Clear();
    DayChange change;
    change.key = QStringLiteral("20240317AB");
    change.newLine = change.key + QStringLiteral("=E08000900neu#");
    change.itemCount = 1;
    const DaySaveOutcome save = StoreDay(session(), change);
    EXPECT_EQ(save.result, DaySaveResult::ReloadFailed);
    QStringList told;
    for (const Refusal& r : FinishDaySave(session(), save)) told << RefusalText(r);
    EXPECT_EQ(told, (QStringList{IncompleteFileNotice(QStringLiteral("dv202403.vld")), text}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(keptLines(), held.Lines());
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), found);
}

TEST_F(DaySave, CloudModeWithoutSynchronisationRefuses) {
    session().folderSettings.cloudMode = true;
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900Test#")), 0);
    EXPECT_EQ(lastSave, DaySaveResult::SynchronisationRunning);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(lastRefusal.shownAs, ShownAs::Notice);
    EXPECT_TRUE(
        RefusalText(lastRefusal).startsWith(QStringLiteral("Im Moment erfolgt keine Synchronisierung")));
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList());
}

TEST_F(DaySave, CloudModeWritesTheDayRecordsAndHintsAsChangeFiles) {
    SynchronisedCloud();
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240301CD=U01150130#")});
    WriteDataFile(QStringLiteral("de202403.vld"), {});
    const QByteArray monthBefore = ReadRaw(QStringLiteral("dv202403.vld"));
    pending.changeRecords = QStringList{QStringLiteral("200000#eins#")};
    pending.hintLines << QStringLiteral("AB=neu");
    pending.addedDescriptions << kDay + QStringLiteral("08000900---E=Raum$§");

    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Test#")), 1);
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), monthBefore);  // the shared file stays as it is
    EXPECT_EQ(Lines(QStringLiteral("dx_0001_1202403_tester_PC-TES_15__AB.vld")).Lines(),
              (QStringList{"vorher20240315AB=keinTermin", kDay + QStringLiteral("=E08000900Test#"),
                           kDay + QStringLiteral("08000900---E=Raum$§")}));
    EXPECT_EQ(Lines(QStringLiteral("dx_0002_A202403_tester_PC-TES_15AB.vld")).Lines(),
              QStringList{"200000#eins#"});
    EXPECT_EQ(Lines(QStringLiteral("dx_0003_3202403_tester_PC-TES_15hwAB.vld")).Lines(),
              QStringList{"AB=neu"});
    EXPECT_FALSE(QFile::exists(session().catalogue.HintFilePath));
    EXPECT_FALSE(QFile::exists(HistoryFilePath(session(), 2024, 3)));
    EXPECT_TRUE(messages.Shown().empty());

    // Emptying the day: the old line and "=delete".
    ASSERT_EQ(Save(kDay, QString()), 1);
    EXPECT_EQ(Lines(QStringLiteral("dx_0004_1202403_tester_PC-TES_15__AB.vld")).Lines(),
              (QStringList{"vorher20240315AB=E08000900Test#", kDay + QStringLiteral("=delete")}));
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{"20240301CD=U01150130#"});
}

TEST_F(DaySave, CloudDayAndHintFilesStayPlainWithEncipheringOnOnlyTheRecordsAreEnciphered) {
    SynchronisedCloud();
    session().folderSettings.encipherAppointmentFiles = true;
    pending.changeRecords = QStringList{QStringLiteral("200000#eins#")};
    pending.hintLines << QStringLiteral("AB=Geheim neu");
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Geheim#")), 1);
    EXPECT_EQ(ReadRaw(QStringLiteral("dx_0001_1202403_tester_PC-TES_15__AB.vld")),
              QByteArray("\xEF\xBB\xBFvorher20240315AB=keinTermin\r\n20240315AB=E08000900Geheim#\r\n"));
    EXPECT_EQ(ReadRaw(QStringLiteral("dx_0003_3202403_tester_PC-TES_15hwAB.vld")),
              QByteArray("\xEF\xBB\xBF"
                         "AB=Geheim neu\r\n"));
    const QByteArray records = ReadRaw(QStringLiteral("dx_0002_A202403_tester_PC-TES_15AB.vld"));
    EXPECT_TRUE(records.endsWith("-CR37P-\r\n"));
    EXPECT_FALSE(records.contains("eins"));
    // The new month's empty shared file is the synchronisation's to fill: no alarm.
    EXPECT_TRUE(messages.Shown().empty());

    // A fresh read of the month lays the own change file over the shared file.
    session().shownMonth.monthEntries.Clear();
    session().poll.monthFileSeenTime.clear();
    ASSERT_FALSE(RereadMonthIfChanged(session(), false));
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(),
              QStringList{kDay + QStringLiteral("=E08000900Geheim#")});
}

TEST_F(DaySave, AnEncipheredDayChangeFileLeftByAnEarlierVersionIsStillMerged) {
    SynchronisedCloud();
    session().folderSettings.encipherAppointmentFiles = true;
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240301CD=U01150130#")});
    StringList old{QStringLiteral("vorher20240314AB=keinTermin"), QStringLiteral("20240314AB=E10001100Alt#")};
    ASSERT_EQ(
        SaveDataFile(session(), DataPath(QStringLiteral("dx_0007_1202403_tester_PC-TES_14__AB.vld")), old),
        1);
    ASSERT_TRUE(ReadRaw(QStringLiteral("dx_0007_1202403_tester_PC-TES_14__AB.vld")).endsWith("P-\r\n"));

    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Neu#")), 1);
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(),
              (QStringList{"20240301CD=U01150130#", "20240314AB=E10001100Alt#",
                           kDay + QStringLiteral("=E08000900Neu#")}));
}

// The new day line is written exactly when the save changed the month list.
TEST_F(DaySave, CloudDayFileCarriesTheNewDayLineOnlyWhenTheMonthListChanged) {
    SynchronisedCloud();
    const QString description = kDay + QStringLiteral("08000900---E=Raum$§");
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240301CD=U01150130#")});
    WriteDataFile(QStringLiteral("de202403.vld"), {description});

    // The day has no line and stays without one; only its description goes.
    pending.removedDescriptionKeys << kDay + QStringLiteral("08000900---E");
    ASSERT_EQ(Save(kDay, QString()), 1);
    EXPECT_EQ(Lines(QStringLiteral("dx_0001_1202403_tester_PC-TES_15__AB.vld")).Lines(),
              (QStringList{"vorher20240315AB=keinTermin", QStringLiteral("vorher") + description}));
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{"20240301CD=U01150130#"});
    EXPECT_EQ(session().shownMonth.monthDescriptions.Lines(), QStringList());

    // Read again, the own file changes the descriptions and leaves the days alone.
    session().poll.monthFileSeenTime.clear();
    ASSERT_FALSE(RereadMonthIfChanged(session(), false));
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{"20240301CD=U01150130#"});
    EXPECT_EQ(session().shownMonth.monthDescriptions.Lines(), QStringList());

    // Nothing changed at all: the "vorher" line alone.
    ASSERT_EQ(Save(kDay, QString()), 1);
    EXPECT_EQ(Lines(QStringLiteral("dx_0002_1202403_tester_PC-TES_15__AB.vld")).Lines(),
              QStringList{"vorher20240315AB=keinTermin"});
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{"20240301CD=U01150130#"});
}

// Every way a save is refused reaches its caller by name and with the save's
// own words for the user; nothing of the day is written.
TEST_F(DaySave, EachRefusalIsNamedToTheCallerAndToldToTheUser) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString dayKey;
        DaySaveResult result;
        QString message;
    };
    const QString missingFolder = dataFolder + QStringLiteral("fehlt/");
    const QVector<Case> cases = {
        {"a day of another month", [] {}, QStringLiteral("20240415AB"), DaySaveResult::OtherMonth,
         QStringLiteral(
             "Termin kann im Moment nicht gespeichert werden!\nDatei und Termin nicht kompatibel")},
        {"the data folder is gone", [&] { session().dataFolder.path = missingFolder; }, kDay,
         DaySaveResult::FolderMissing,
         QStringLiteral("Ordner %1 nicht vorhanden\n\nSpeichern nicht möglich!").arg(missingFolder)},
        {"the month is locked elsewhere",
         [this] {
             WriteDataFile(QStringLiteral("~dv202403.vld"), {});
             SetModified(QStringLiteral("~dv202403.vld"), QDateTime::currentDateTime());
         },
         kDay, DaySaveResult::MonthLockHeld, kMonthBusy},
        {"cloud mode while no synchronisation runs", [this] { session().folderSettings.cloudMode = true; },
         kDay, DaySaveResult::SynchronisationRunning, QString()},
    };
    const QString folder = session().dataFolder.path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDataFile(QStringLiteral("dv202403.vld"), {kDay + QStringLiteral("=E08000900alt#")});
        const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));
        messages.Clear();
        c.spoil();
        EXPECT_EQ(Save(c.dayKey, QStringLiteral("E08000900neu#")), 0);
        EXPECT_EQ(lastSave, c.result);
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_TRUE(lastRefusal.Refused());
        if (!c.message.isEmpty()) EXPECT_EQ(RefusalText(lastRefusal), c.message);
        session().dataFolder.path = folder;
        session().folderSettings.cloudMode = false;
        QFile::remove(DataPath(QStringLiteral("~dv202403.vld")));
        EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), before);
    }
    // The same call stores the day once nothing stands in its way.
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 1);
    EXPECT_EQ(lastSave, DaySaveResult::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{kDay + QStringLiteral("=E08000900neu#")});
}

// Two workstations on one data folder, each its own session in this process:
// the day one of them saves reaches the other through its month poll.
TEST_F(DaySave, AnotherSessionsPollSeesTheSavedDay) {
    const QString otherDay = QStringLiteral("20240316AB=S10001100x#");
    WriteDataFile(QStringLiteral("dv202403.vld"), {otherDay});
    {
        QFile f(DataPath(QStringLiteral("dv202403.vld")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The other workstation has the same folder open and shows the same month.
    Session other;
    other.dataFolder = session().dataFolder;
    other.view = session().view;
    BuildCatalogue(other);

    // The other workstation shows the month before the save.
    ASSERT_FALSE(RereadMonthIfChanged(other, false));
    ASSERT_EQ(other.shownMonth.monthEntries.Lines(), QStringList{otherDay});

    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Test#")), 1);

    // Until its poll, the other workstation shows what it read.
    BuildCatalogue(other);
    EXPECT_EQ(other.shownMonth.monthEntries.Lines(), QStringList{otherDay});
    EXPECT_FALSE(RereadMonthIfChanged(other, false));
    EXPECT_EQ(other.shownMonth.monthEntries.Lines(),
              (QStringList{otherDay, kDay + QStringLiteral("=E08000900Test#")}));

    // The saving workstation's own state stayed its own.
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(),
              (QStringList{otherDay, kDay + QStringLiteral("=E08000900Test#")}));
    EXPECT_FALSE(RereadMonthIfChanged(session(), false));
}

// The web site's changes run learns of every stored day from the journal;
// cloud mode leaves the shared journal alone.
TEST_F(DaySave, EveryStoredDayIsJournalledOnceAndCloudModeWritesNone) {
    const auto journal = [this] { return Lines(QStringLiteral("zureride.vld")).Lines(); };
    ASSERT_EQ(Save(kDay, QStringLiteral("E08000900Test#")), 1);
    ASSERT_EQ(Save(kDay, QStringLiteral("U01150130#"), DayWriter::QuickFullDay), 1);
    ASSERT_EQ(Save(QStringLiteral("20240316AB"), QStringLiteral("S10001100x#"), DayWriter::Paste), 1);
    EXPECT_EQ(journal(), (QStringList{kDay + "=1", "20240316AB=1"}));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~zureride.vld"))));

    QFile::remove(DataPath(QStringLiteral("zureride.vld")));
    session().folderSettings.cloudMode = true;
    (void)Save(QStringLiteral("20240317AB"), QStringLiteral("S10001100y#"));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("zureride.vld"))));
}

// The history taken away and a folder put in its place between the month's
// write and the records' append: the records cannot go in, so the month goes
// back to what it held and the save says why.
TEST_F(DaySave, AMonthWhoseRecordsCannotBeAppendedGoesBackAsItWas) {
    const QStringList month{QStringLiteral("20240301CD=E08000900alt#")};
    WriteDataFile(QStringLiteral("dv202403.vld"), month);
    WriteDataFile(QStringLiteral("gv202403.vld"), {QStringLiteral("eins#")});
    ASSERT_FALSE(RereadMonth(session(), false));
    SetDaySaveStepHook([this](DaySaveStep) {
        ASSERT_TRUE(QFile::remove(DataPath(QStringLiteral("gv202403.vld"))));
        ASSERT_TRUE(QDir(dataFolder).mkdir(QStringLiteral("gv202403.vld")));
    });
    pending.changeRecords = QStringList{QStringLiteral("zwei#")};
    EXPECT_EQ(Save(kDay, QStringLiteral("E08000900neu#")), 0);
    SetDaySaveStepHook({});
    EXPECT_EQ(lastSave, DaySaveResult::HistoryUnavailable);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), month);
    EXPECT_TRUE(
        RefusalText(lastRefusals.front()).contains(QStringLiteral("Der Termin wurde nicht gespeichert")))
        << RefusalText(lastRefusals.front()).toStdString();
    EXPECT_EQ(session().shownMonth.monthEntries.Lines(), month);
}
