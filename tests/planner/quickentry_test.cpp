/*
 * Runs the planner's quick actions (all-day entry, sick-day toggle, paste and cut) on one
 * employee's day in March 2024 and compares what they leave in the data files, the shown month,
 * the messages and the repaints. The fixture writes a month file, lets the session read it as a
 * poll would, fills the clipboard and forgets what was noted so far; only then does a test run the
 * action. Later tests change or lock the files between that read and the action, so that the
 * action meets a state the session does not know. A refusal may arrive as a return value or as a
 * message, and both are gathered into one list of texts.
 */
#include "planner/quickentry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "appointments/editorfixture.h"
#include "core/mainlayout.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/plannerstate.h"
#include "planner/viewcanvas.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "support/sixtycharacters.h"
#include "support/upwardfakes.h"

namespace {

// Key of the day's line in the month file: the date followed by the employee's key. The day's
// entries stand behind an equals sign.
const QString kDay = QStringLiteral("20240315AB");
const QString kDayChanged = QStringLiteral(
    "Die Termine dieses Tages ensprechen nicht dem aktuellen Stand ! Die Termine werden deshalb neu gelesen "
    "und danach angezeigt. Wiederholen Sie gegebenenfalls Ihre Eingabe.");
const QString kOtherEntries = QStringLiteral("Keine Schnelleingabe möglich, da Termin(e) vorhanden !");
const QString kSickLimit = QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden!");
// Differs from the sick-day text only by the missing exclamation mark. The tests compare whole
// texts, so the two constants cannot be merged.
const QString kPasteLimit = QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden");
const QString kNotThere = QStringLiteral("Der Termin ist an diesem Tag nicht (mehr) vorhanden !");
const QString kBadDescription = QStringLiteral(
    "Der Termin in der Zwischenablage kann nicht eingefügt werden:\nDie Beschreibung darf kein Zeichen #, "
    "keine Steuerzeichen und höchstens 60 Zeichen enthalten !");
const QString kMonthLockHeld = QStringLiteral(
    "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator.\n\n"
    "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
    "freigegeben werden.");

// Ten entries of one day, sorted by start.
QString TenEntries(const QString& fifth) {
    QString value;
    // Entry i starts at 7 + i o'clock and lasts half an hour, so i = 0 gives E07000730Termin 0#.
    // The caller's entry takes the 11 o'clock place, between E10001030 and E12001230, and has to
    // bring its own closing #.
    for (int i = 0; i < 10; ++i)
        value += i == 4 ? fifth : QString::asprintf("E%2.2i00%2.2i30Termin %d#", 7 + i, 7 + i, i);
    return value;
}

enum class Action { FullDay, Sick, Paste, Cut };

// Cut is the paste function in its Remove mode: it looks for the entry in the clipboard and takes
// it out of the day.
std::vector<Refusal> RunAction(Session& session, Action a) {
    switch (a) {
        case Action::FullDay:
            return QuickFullDayEntry(session);
        case Action::Sick:
            return ToggleSickDay(session);
        case Action::Paste:
            return PasteIntoDay(session, PasteMode::Insert);
        case Action::Cut:
            return PasteIntoDay(session, PasteMode::Remove);
    }
    return {};
}

// The planner's repaints, each also noted.
class RecordingRepaints : public PlannerQuickEntryRepaints {
  public:
    void Repaint(PlannerLayer& session, QuickRepaint what) override {
        PlannerQuickEntryRepaints::Repaint(session, what);
        repaints.push_back(what);
    }
    std::vector<QuickRepaint> repaints;
};

// Answers the password prompt and stands in for the one-time editor, so that no action waits for a
// user. Tests may replace the prompt's answer or hang a step into it.
class QuickEntry : public EditorTest {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    ScriptedEditor editor;
    RecordingRepaints recording;
    // Refers to the list inside recording, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    std::vector<QuickRepaint>& repaints = recording.repaints;
    void SetUp() override {
        EditorTest::SetUp();
        TakeGridFromLayout(session());
        session().view.viewMode = ViewMode::Month;
        // No password has been entered yet, so the first sick-day toggle of a test has to prompt.
        session().staff.passwords.enteredPassword = kNoPasswordMarker;
        // The sick-day toggle asks for the sickness administrator.
        session().staff.passwords.passwordLines.Add(QStringLiteral("kadmin=") +
                                                    InvertWideChars(QStringLiteral("krank")));
        // The hook runs before the password is checked, which lets a test change the files while
        // the prompt is still open.
        passwordPrompt.Answer(session(), [this] {
            ++prompts;
            if (duringPrompt) duringPrompt();
            PromptCheck(session(), QStringLiteral("krank"));
        });
        editor.Answer(session().appointments.windows.editors.oneTime);
        session().planner.quickRepaints.Connect(recording);
    }

    void TearDown() override {
        // No quick action ever opens the editor or leaves a lock behind.
        EXPECT_EQ(editor.shown, 0);
        EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());
        // Lock files begin with ~. A test that creates one to play another workstation has to
        // remove it itself before it ends, or this check fails.
        EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        session().planner.quickRepaints.Disconnect();
        session().staff.passwordPrompt.Disconnect();
        EditorTest::TearDown();
    }

    // The month as the planner read it at its last poll, met anew: each case
    // begins on a folder this workstation never read, without a history.
    void Month(const QStringList& lines) {
        QFile::remove(HistoryFilePath(session(), 2024, 3));
        session().fileStore.wholeFiles.reset();
        WriteDataFile(QStringLiteral("dv202403.vld"), lines);
        // Without a seen time the file just written is read in the next line, whatever was read
        // before. That call must not report a change, as this is the starting state.
        session().poll.monthFileSeenTime.clear();
        ASSERT_FALSE(RereadMonthIfChanged(session(), false));
        // Clears what the read above may have left, so that a state other than 0 after an action
        // comes from the action.
        session().appointments.dayStore.monthReloadState = 0;
    }
    void Day(const QString& value) {
        Month(value.isEmpty() ? QStringList() : QStringList{kDay + u'=' + value});
    }

    // The clipboard holds an entry without the closing # that it has in the day's value; the tests
    // expect the paste to add it.
    void Clip(const QString& entry, const QString& ext = QString()) {
        session().appointments.clipboard.AppointmentClipboardEntry = entry;
        session().appointments.clipboard.AppointmentClipboardExtDescription = ext;
    }

    // Reads the file from disk and not the session's list, so a change that was shown but not
    // saved is noticed.
    QStringList MonthFile() { return Lines(QStringLiteral("dv202403.vld")).Lines(); }
    // A missing history file counts as an empty history, since the setup of each case deletes it.
    QStringList History() {
        return QFile::exists(HistoryFilePath(session(), 2024, 3))
                   ? Lines(QStringLiteral("gv202403.vld")).Lines()
                   : QStringList();
    }
    // What the user read: the messages of the steps below the action, then
    // what the action refused, which the window shows after it returned.
    QStringList Told(const std::vector<Refusal>& refused) {
        QStringList texts = messages.Texts();
        for (const Refusal& r : refused) texts << RefusalText(r);
        return texts;
    }
    // Belongs after the day is set up and directly before the action, as it also drops the
    // messages and repaints of the setup.
    void Fresh() {
        QFile::remove(HistoryFilePath(session(), 2024, 3));
        messages.Clear();
        repaints.clear();
        prompts = 0;
    }

    int prompts = 0;
    std::function<void()> duringPrompt;
};

// The record of a sick-day toggle (sickness administrator's password) or of
// another quick action (the employee has none).
QString Record(const QString& code, const QString& source, const QString& kind, const QString& time,
               const QString& description = QString()) {
    const QString password = source == u"KT" ? QStringLiteral("2") : QStringLiteral("9");
    return QStringList{code,
                       QStringLiteral("12.03. 10:30"),
                       QStringLiteral("tester"),
                       password,
                       source,
                       QStringLiteral("AB"),
                       QStringLiteral("15.03.24"),
                       kind,
                       time,
                       description}
               .join(u'#') +
           u'#';
}

}  // namespace

TEST_F(QuickEntry, EachActionChangesTheDayAsTheClickAsks) {
    // One action on one day. The rows leave out trailing fields they do not need; these become
    // empty strings, which means no record and no notice.
    struct Case {
        const char* name;
        Action action;
        QString before;  // the day's value; empty: no line
        QString clip;
        QString after;   // empty: no line
        QString record;  // empty: none written
        QString notice;
    };
    const QString ten = TenEntries(QStringLiteral("S11001130Besprechung#"));
    QString nine = ten;
    nine.remove(QStringLiteral("S11001130Besprechung#"));
    // An entry is a kind letter, start, end, description and #: E08001000Neu# runs from 08:00 to
    // 10:00. The times 01150130 stand for a whole day, recorded as ganztags, and sort it before
    // the timed entries. The limit of ten comes before the search for the sick day, so the toggle
    // is refused even where it would remove one. A cut has no such limit and works on ten entries.
    const QVector<Case> cases = {
        {"right click on an empty day: the quick kind",
         Action::FullDay,
         {},
         {},
         "U01150130#",
         Record("200000", "SE", "Urlaub", "ganztags")},
        {"right click on a single all-day entry removes it whatever the quick kind",
         Action::FullDay,
         "G01150130#",
         {},
         {},
         Record("100000", "SE", "Gleitfrei", "ganztags")},
        {"right click on a timed entry",
         Action::FullDay,
         "E08001000Besprechung#",
         {},
         "E08001000Besprechung#",
         {},
         kOtherEntries},
        {"right click on an all-day entry and a second one",
         Action::FullDay,
         "U01150130#E08001000x#",
         {},
         "U01150130#E08001000x#",
         {},
         kOtherEntries},
        {"middle click adds the sick day, sorted by start",
         Action::Sick,
         "E08001000Besprechung#",
         {},
         "K01150130#E08001000Besprechung#",
         Record("200000", "KT", "Krank", "ganztags")},
        {"middle click removes only the identical sick day",
         Action::Sick,
         "K01150130#E08001000Besprechung#",
         {},
         "E08001000Besprechung#",
         Record("100000", "KT", "Krank", "ganztags")},
        {"a sick entry with a description stays, the new one goes first",
         Action::Sick,
         "K01150130Arzt#",
         {},
         "K01150130#K01150130Arzt#",
         Record("200000", "KT", "Krank", "ganztags")},
        {"the only sick day goes with its line",
         Action::Sick,
         "K01150130#",
         {},
         {},
         Record("100000", "KT", "Krank", "ganztags")},
        {"middle click on ten entries, one the sick day",
         Action::Sick,
         TenEntries("K01150130#"),
         {},
         TenEntries("K01150130#"),
         {},
         kSickLimit},
        {"paste of the same start goes first", Action::Paste, "E08001000Alt#S12001300x#", "E08001000Neu",
         "E08001000Neu#E08001000Alt#S12001300x#",
         Record("200000", "TA", "Externer Termin", "08:00-10:00", "Neu")},
        {"paste into an empty day",
         Action::Paste,
         {},
         "U01150130",
         "U01150130#",
         Record("200000", "TA", "Urlaub", "ganztags")},
        {"paste on ten entries", Action::Paste, ten, "E18001900x", ten, {}, kPasteLimit},
        {"paste of an entry the day holds",
         Action::Paste,
         "E08001000Alt#",
         "E08001000Alt",
         "E08001000Alt#",
         {},
         QStringLiteral("Termin ist bereits vorhanden")},
        {"paste with an empty clipboard",
         Action::Paste,
         "E08001000Alt#",
         {},
         "E08001000Alt#",
         {},
         QStringLiteral("Kein Termin in der Zwischenablage !")},
        {"paste of a description with #", Action::Paste, {}, "E08001000a#b", {}, {}, kBadDescription},
        {"paste of a description with a control character",
         Action::Paste,
         {},
         "E08001000a\tb",
         {},
         {},
         kBadDescription},
        {"paste of a description of 61 characters",
         Action::Paste,
         {},
         "E08001000" + QString(61, u'x'),
         {},
         {},
         kBadDescription},
        {"cut on ten entries removes exactly the identical one", Action::Cut, ten, "S11001130Besprechung",
         nine, Record("100000", "TA", "Sonstiges", "11:00-11:30", "Besprechung")},
        {"cut with no identical entry removes nothing",
         Action::Cut,
         "E08001000Alt#",
         "E08001000Anders",
         "E08001000Alt#",
         {},
         kNotThere},
        {"cut with no identical entry on ten entries adds nothing",
         Action::Cut,
         ten,
         "E18001900x",
         ten,
         {},
         kNotThere},
        {"cut on an empty day creates no line", Action::Cut, {}, "E08001000Alt", {}, {}, kNotThere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day(c.before);
        Clip(c.clip);
        Fresh();
        const std::vector<Refusal> refused = RunAction(session(), c.action);
        // The shown month and the file are checked separately, because an action has to bring both
        // to the same state.
        EXPECT_EQ(session().shownMonth.monthEntries.Value(kDay), c.after);
        EXPECT_EQ(MonthFile(), c.after.isEmpty() ? QStringList() : QStringList{kDay + u'=' + c.after});
        EXPECT_EQ(History(), c.record.isEmpty() ? QStringList() : QStringList{c.record});
        // Each case expects at most one text, so a refusal that is also shown as a message would
        // fail here.
        EXPECT_EQ(Told(refused), c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
        // Only a stored change repaints, and only its cell.
        EXPECT_EQ(repaints, c.record.isEmpty() ? std::vector<QuickRepaint>{}
                                               : std::vector<QuickRepaint>{QuickRepaint::Cell});
        EXPECT_EQ(session().appointments.dayStore.monthReloadState, 0);
    }
}

// A description of 60 characters is pasted whole, whatever its units.
TEST_F(QuickEntry, APastedDescriptionOfSixtyCharactersIsStoredWhole) {
    for (const SixtyCharacters& d : SixtyCharacterDescriptions()) {
        SCOPED_TRACE(d.name);
        Day({});
        Clip(QStringLiteral("E08001000") + d.text);
        Fresh();
        EXPECT_EQ(Told(RunAction(session(), Action::Paste)), QStringList());
        EXPECT_EQ(MonthFile(), QStringList{kDay + QStringLiteral("=E08001000") + d.text + u'#'});
        EXPECT_EQ(History(), QStringList{Record("200000", "TA", "Externer Termin", "08:00-10:00", d.text)});
    }
}

TEST_F(QuickEntry, ARefusedFullDayEntryTakesNoLock) {
    Day(QStringLiteral("E08001000Besprechung#"));
    // Were the lock tried, this entry would make it say that the day is being edited.
    WriteDataFile(QStringLiteral("lockterm.vld"), {kDay + QStringLiteral("=xxx")});
    EXPECT_EQ(Told(QuickFullDayEntry(session())), QStringList{kOtherEntries});
    // Emptied again because the teardown expects no entry in this file.
    WriteDataFile(QStringLiteral("lockterm.vld"), {});
}

TEST_F(QuickEntry, ASecondMiddleClickRestoresTheDay) {
    Day(QStringLiteral("E08001000Besprechung#"));
    EXPECT_TRUE(ToggleSickDay(session()).empty());
    // The password entered for the first toggle still holds, so this one runs without a prompt.
    EXPECT_TRUE(ToggleSickDay(session()).empty());
    EXPECT_EQ(MonthFile(), QStringList{kDay + QStringLiteral("=E08001000Besprechung#")});
    EXPECT_EQ(History(), (QStringList{Record("200000", "KT", "Krank", "ganztags"),
                                      Record("100000", "KT", "Krank", "ganztags")}));
    // The own saves are no reload: each time only the cell; one prompt for the run.
    EXPECT_EQ(repaints, (std::vector<QuickRepaint>{QuickRepaint::Cell, QuickRepaint::Cell}));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(session().staff.passwords.shownPromptMode, PasswordPromptMode::EmployeeOrAppointmentAdmin);
}

// The file changes after the session's last read. All four actions have to notice it before they
// judge the entries, so even the paste of an entry the day already holds reports the changed day
// and not the duplicate.
TEST_F(QuickEntry, ADaySavedElsewhereIsShownAgainAndNothingIsWritten) {
    const QString mine = kDay + QStringLiteral("=K01150130#");
    const QString theirs = kDay + QStringLiteral("=K01150130#S12001300Neu#");
    struct Case {
        Action action;
        // In the false case the file's time may equal the one last seen, so a comparison by whole
        // seconds would miss the change.
        bool whilePrompting;  // else within the same second as the last poll
    };
    for (const Case c : {Case{Action::FullDay, false}, Case{Action::Sick, false}, Case{Action::Paste, false},
                         Case{Action::Cut, false}, Case{Action::Sick, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.action) << " " << c.whilePrompting);
        Month({mine});
        Clip(QStringLiteral("K01150130"));
        Fresh();
        // An earlier sick-day round has entered the password. Without this reset the last round
        // would not prompt, and the other save would never happen.
        session().staff.passwords.enteredPassword = kNoPasswordMarker;  // the sick-day toggle prompts
        auto otherSaves = [&] { WriteDataFile(QStringLiteral("dv202403.vld"), {theirs}); };
        if (c.whilePrompting)
            duringPrompt = otherSaves;
        else
            otherSaves();
        const std::vector<Refusal> refused = RunAction(session(), c.action);
        // Removed so that a later prompt does not write the file a second time.
        duringPrompt = nullptr;
        // Compared byte by byte: the other workstation's file must stay exactly as it was written.
        EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), Utf8FileBytes({theirs}));
        EXPECT_EQ(Told(refused), QStringList{kDayChanged});
        EXPECT_EQ(History(), QStringList());
        EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{theirs});
        // The whole month was read again, so the rows are repainted and not the single cell.
        EXPECT_EQ(repaints, std::vector<QuickRepaint>{QuickRepaint::Rows});
        EXPECT_EQ(session().appointments.dayStore.monthReloadState, 0);
        if (c.whilePrompting) EXPECT_EQ(prompts, 1);
    }
}

// Only a change to the same day stops an action. Here the other workstation added an entry for CD
// on the 20th, which has to survive the save of AB's day.
TEST_F(QuickEntry, AnotherDayChangedMeanwhileRepaintsTheRowsAndTheEntryGoesThrough) {
    Day(QStringLiteral("E08001000Besprechung#"));
    const QString theirs = QStringLiteral("20240320CD=U01150130#");
    WriteDataFile(QStringLiteral("dv202403.vld"), {kDay + QStringLiteral("=E08001000Besprechung#"), theirs});
    EXPECT_EQ(Told(ToggleSickDay(session())), QStringList());
    // The saved day's line stands behind the other one although its date is earlier, so the order
    // of the file is not that of the dates.
    EXPECT_EQ(MonthFile(), (QStringList{theirs, kDay + QStringLiteral("=K01150130#E08001000Besprechung#")}));
    // The repaint of the rows covers the changed cell too, so no separate cell repaint is
    // expected.
    EXPECT_EQ(repaints, std::vector<QuickRepaint>{QuickRepaint::Rows});
    EXPECT_EQ(session().appointments.dayStore.monthReloadState, 0);
}

TEST_F(QuickEntry, TwoWorkstationsOneAfterTheOtherLoseNoEntry) {
    Day(QStringLiteral("E08001000Besprechung#"));
    int go[2];
    // The pipe fixes the order of the two processes: the child blocks in its read until the parent
    // has saved the sick day.
    ASSERT_EQ(pipe(go), 0);
    // The second workstation has read the month as it was; it pastes once the
    // first one is done, is told to repeat, and repeats.
    const pid_t second = RunInChild([&] {
        // The exit code tells which step failed: 2 for no start signal, 3 if the first paste was
        // not refused because of the changed day, 4 if the repeated one was refused. 0 means both
        // went as expected.
        char c = 0;
        if (read(go[0], &c, 1) != 1) return 2;
        // Gives the child a computer name of its own, so that the two count as different
        // workstations.
        session().user.computerName = QStringLiteral("PC-ANDERS");
        Clip(QStringLiteral("S14001500Neu"));
        messages.Clear();
        if (Told(PasteIntoDay(session(), PasteMode::Insert)) != QStringList{kDayChanged}) return 3;
        return Told(PasteIntoDay(session(), PasteMode::Insert)).isEmpty() ? 0 : 4;
    });
    EXPECT_TRUE(ToggleSickDay(session()).empty());
    ASSERT_EQ(write(go[1], "x", 1), 1);
    // The child has to be finished before the files are compared, as its second paste writes them.
    EXPECT_EQ(ExitCodeOf(second), 0);
    EXPECT_EQ(MonthFile(),
              QStringList{kDay + QStringLiteral("=K01150130#E08001000Besprechung#S14001500Neu#")});
    // Two records and no third: the child's refused first paste left none.
    EXPECT_EQ(History(), (QStringList{Record("200000", "KT", "Krank", "ganztags"),
                                      Record("200000", "TA", "Sonstiges", "14:00-15:00", "Neu")}));
}

TEST_F(QuickEntry, AFailedReadOrSaveWritesNothingAndKeepsTheLists) {
    struct Case {
        const char* name;
        // Brings the data folder into the state that makes the action fail. It runs after the
        // month was read, so the session still holds good entries that must not be lost.
        std::function<void()> spoil;
        QString message;
    };
    const QVector<Case> cases = {
        {"the month is locked elsewhere, long ago",
         [this] {
             WriteDataFile(QStringLiteral("~dv202403.vld"), {});
             // The lock is made ten minutes old: its age alone must not let the paste pass.
             SetModified(QStringLiteral("~dv202403.vld"), Clock::Now().addSecs(-600));
         },
         kMonthLockHeld},
        {"the month file cannot be read",
         [this] {
             // A container of a code number this workstation does not know.
             QFile f(DataPath(QStringLiteral("dv202403.vld")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("\xEF\xBB\xBF\xE2\x80\x9Cunlesbar-CR99P-\r\n");
         },
         {}},
    };
    const QString line = kDay + QStringLiteral("=E08001000Alt#");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Month({line});
        Clip(QStringLiteral("S14001500Neu"), QStringLiteral("Raum 1$§"));
        c.spoil();
        // Taken after the damage, since one of the cases replaces the month file itself.
        const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));
        Fresh();
        const std::vector<Refusal> refused = PasteIntoDay(session(), PasteMode::Insert);
        EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), before);
        EXPECT_EQ(session().shownMonth.monthEntries.Lines(), QStringList{line});
        EXPECT_EQ(History(), QStringList());
        // The clipboard also carries an extended description. It must not be stored when its entry
        // was not.
        EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("de202403.vld"))));
        // For the unreadable file the wording is left open; the next check only asks that the user
        // is told something.
        if (!c.message.isEmpty()) EXPECT_EQ(Told(refused), QStringList{c.message});
        EXPECT_FALSE(Told(refused).isEmpty());
        // The rows may be repainted, but a cell repaint would claim a stored change.
        EXPECT_TRUE(std::find(repaints.begin(), repaints.end(), QuickRepaint::Cell) == repaints.end());
        // Frees the month for the next case and for the teardown, which accepts no file beginning
        // with ~.
        QFile::remove(DataPath(QStringLiteral("~dv202403.vld")));
    }
}

TEST_F(QuickEntry, APastedExtendedDescriptionGoesWithTheEntry) {
    struct Case {
        const char* name;
        QString entry, ext;
        // Built from the day's key, start and end, three hyphens and the kind: E08001000Neu gives
        // 20240315AB08001000---E. The description is not part of it.
        QString key;  // empty: no extended description line
    };
    const QVector<Case> cases = {
        {"a timed entry", "E08001000Neu", "Raum 1$§Zeile", kDay + QStringLiteral("08001000---E")},
        {"an all-day entry under its stored times", "U01150130", "Ort$§",
         kDay + QStringLiteral("01150130---U")},
        {"neither place nor detail", "E09001000Neu", "$§", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day({});
        // The setup of the day writes only the month file, so the extended descriptions have to be
        // emptied separately.
        WriteDataFile(QStringLiteral("de202403.vld"), {});
        Clip(c.entry, c.ext);
        EXPECT_TRUE(PasteIntoDay(session(), PasteMode::Insert).empty());
        EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Lines(),
                  c.key.isEmpty() ? QStringList() : QStringList{c.key + u'=' + c.ext});
        // The cut takes it away with the entry.
        EXPECT_TRUE(PasteIntoDay(session(), PasteMode::Remove).empty());
        EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Lines(), QStringList());
        EXPECT_EQ(MonthFile(), QStringList());
    }
}

TEST_F(QuickEntry, TheVacationOnlyDisplayIsSwitchedOffInTheMonthViewOnly) {
    // Hides the fixture's member of the same name: here it records drawing calls, while repaints
    // still refers to the member's list.
    RecordingBackend recording;
    session().planner.canvas.SetBackend(&recording);
    session().windowLayout.gridLeft = 10;
    session().windowLayout.gridRowsTop = 100;
    for (int view : {0, 1, 2}) {
        SCOPED_TRACE(view);
        session().view.viewMode = static_cast<ViewMode>(view);
        session().workstation.monthShowsOnlyVacation = true;
        recording.ops.clear();
        // The timed entry makes the all-day action refuse, so nothing is stored and any drawing
        // comes from switching the display off.
        Day(QStringLiteral("E08001000Besprechung#"));
        Fresh();
        EXPECT_FALSE(QuickFullDayEntry(session()).empty());  // refused: only the opening acts
        EXPECT_EQ(session().workstation.monthShowsOnlyVacation, view != 1);
        if (view != 1) {
            EXPECT_TRUE(recording.ops.isEmpty());
            EXPECT_EQ(repaints, std::vector<QuickRepaint>{});
            continue;
        }
        EXPECT_EQ(repaints, std::vector<QuickRepaint>{QuickRepaint::VacationOnlyOff});
        ASSERT_EQ(recording.ops.size(), 2);
        EXPECT_EQ(recording.ops[0].kind, DrawKind::Rectangle);
        // Offsets from the grid set above: left 10 + 2, top 100 + 3, right 10 + 156, bottom 100 +
        // 16. The image is then drawn at the same corner, over the grey.
        EXPECT_EQ(Box({recording.ops[0].x1, recording.ops[0].y1, recording.ops[0].x2, recording.ops[0].y2}),
                  Box({12, 103, 166, 116}));
        EXPECT_EQ(recording.ops[0].pen, TColor(0xC0C0C0));
        EXPECT_EQ(recording.ops[0].brush, TColor(0xC0C0C0));
        EXPECT_EQ(recording.ops[1].kind, DrawKind::Image);
        EXPECT_EQ(QPoint(recording.ops[1].x1, recording.ops[1].y1), QPoint(12, 103));
    }
    // The backend is a local object, so the canvas has to let go of it before the test returns.
    session().planner.canvas.SetBackend(nullptr);
}

TEST_F(QuickEntry, ARefusedRightWritesNothing) {
    Day(QStringLiteral("E08001000Besprechung#"));
    // Replaces the fixture's answer with a cancel. The toggle then returns no refusal, so an empty
    // result alone does not mean that the day was changed.
    passwordPrompt.Answer(session(), [this] { PromptCancel(session()); });
    EXPECT_TRUE(ToggleSickDay(session()).empty());
    EXPECT_EQ(MonthFile(), QStringList{kDay + QStringLiteral("=E08001000Besprechung#")});
    EXPECT_EQ(History(), QStringList());
    EXPECT_EQ(repaints, std::vector<QuickRepaint>{});
}

// A day whose records the history cannot take is not written at all.
TEST_F(QuickEntry, AChangeHistoryHeldElsewhereLeavesTheDayUnwrittenAndSaysWhy) {
    // Locks the change history and not the month file, which could still be written. The lock
    // stays for all three rounds.
    WriteDataFile(QStringLiteral("~gv202403.vld"), {});
    for (Action a : {Action::FullDay, Action::Sick, Action::Paste}) {
        SCOPED_TRACE(int(a));
        Day({});
        Clip(QStringLiteral("E08001000Neu"));
        Fresh();
        const std::vector<Refusal> refused = RunAction(session(), a);
        const QStringList told = Told(refused);
        ASSERT_EQ(told.size(), 1);
        // Only the beginning is compared; it has to name the locked file and say that the entry
        // was not stored.
        EXPECT_TRUE(
            told[0].startsWith("Datei ist momentan gesperrt ! ( ~gv202403.vld )\n\nDer Termin wurde "
                               "nicht gespeichert"))
            << told[0].toStdString();
        // The reason comes back as a refusal alone. Were it shown as a message too, the user would
        // read it twice.
        EXPECT_TRUE(messages.Shown().empty());
        EXPECT_EQ(MonthFile().size(), 0);
        EXPECT_EQ(History(), QStringList());
    }
    QFile::remove(DataPath(QStringLiteral("~gv202403.vld")));
}
