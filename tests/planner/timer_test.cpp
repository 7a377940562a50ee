/*
 * Runs the main timer's tick logic against a temporary session, with a clock the tests set by
 * hand, so hours of ticks pass at once and no Qt timer is involved. The fixture hooks recorders
 * for the painted views, the mini calendar, and the timer's windows and side steps into the
 * session. A test then writes data files or session fields, calls Tick, and reads the recorders
 * and the counters in the session's planner state. What a tick does depends on how many came
 * before it, so tests that measure a rhythm depend on the counters' starting values or reset the
 * state first.
 */
#include "planner/timer.h"

#include <gtest/gtest.h>

#include <QDir>

#include "appointments/daystore.h"
#include "core/backup.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/eventlogswitches.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/modaldialog.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "planner/maintimer.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "session/session.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"

namespace {

// The main timer over a data folder with a fixed clock that each tick moves on 30 s.
class MainTimer_ : public VelorinTest {
  protected:
    // The base class goes first because the later lines already use the session it prepares. The
    // recorders are fixture members connected to that session, so a tick calls straight back into
    // this object.
    void SetUp() override {
        VelorinTest::SetUp();
        ForgetPolledFiles(session());
        BuildCatalogue(session());
        session().appointments.dayStore.AppointmentHints.Clear();
        views.ConnectTo(session());
        miniCalendar.onDateCaptions = [this] { captionMonths.push_back(session().view.shownMonth); };
        session().miniCalendar.Connect(miniCalendar);
        // Set before the three connections below, since the overrides in Steps write their counts
        // through this pointer and would dereference null without it.
        steps.test = this;
        session().planner.timerCalls.window.Connect(steps);
        session().planner.timerCalls.reminderWindow.Connect(steps);
        session().planner.timerCalls.sideSteps.Connect(steps);
        session().workstation.workstationEmployee = QStringLiteral("AB");
        // With the month view chosen, each refresh shows up as a "month" entry in views, which is
        // what most of the counts below are read from.
        session().view.viewMode = ViewMode::Month;
    }

    // The clock moves before the tick runs, so the tick sees the later time: from 23:59:50 the
    // first one runs at 00:00:20. Two hours are 240 ticks.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Clock::Advance(30000);
            RunMainTimerTick(session());
        }
    }
    int Paints() const { return views.Count("day") + views.Count("week") + views.Count("month"); }

    // Records the painted views by name. The counts add up over a whole test unless calls is
    // cleared.
    RecordingViews views;
    // The timer's windows and side steps: what the timer asked of them.
    struct Steps : MainTimerWindow, ReminderWindow, TimerSideSteps {
        MainTimer_* test = nullptr;
        bool backupComputer = false;
        // Both callbacks are optional. Calling an empty std::function throws, so the overrides
        // test them first and a test that sets none simply ignores the event.
        std::function<void()> onTimer1Changed;
        std::function<void(const QString&)> onOutlookList;
        void ResetTickerLine() override { ++test->tickerResets; }
        void Timer1Changed() override {
            if (onTimer1Changed) onTimer1Changed();
        }
        void ShowReminderWindow() override { ++test->reminderWindows; }
        void ShowUnreadMonth(const Refusal& refusal) override { test->unreadMonths << RefusalText(refusal); }
        bool IsBackupComputer() override { return backupComputer; }
        void CheckBackupDue(BackupCheck check) override {
            test->backupChecks.push_back(static_cast<int>(check));
        }
        void ShowOutlookList(const QString& text) override {
            if (onOutlookList) onOutlookList(text);
        }
    } steps;
    int reminderWindows = 0, tickerResets = 0;
    QStringList unreadMonths;  // what the reminder window was given to tell
    std::vector<int> backupChecks;
    std::vector<int> captionMonths;  // the shown month at each rewrite of the date captions
    RecordingMiniCalendar miniCalendar;
};

// The expected repaints are 240 divided by the interval in ticks: "3" gives 24, so one in 10 ticks
// or 5 minutes, and "5" gives 2, so one an hour. A missing item behaves like "0", and the
// out-of-range "7" like "1".
TEST_F(MainTimer_, RefreshComesEveryNthTickByTheRefreshSetting) {
    // The workstation's autoaktu item and the repaints in two hours (240 ticks).
    const std::pair<const char*, int> cases[] = {{nullptr, 240}, {"0", 240}, {"1", 120}, {"2", 60},
                                                 {"3", 24},      {"4", 12},  {"5", 2},   {"7", 120}};
    int user = 0;
    for (const auto& [item, repaints] : cases) {
        // A new folder for each case, numbered from 1, keeps the item written for one case from
        // being read in the next. The missing case depends on that too, as it writes nothing.
        Registry::SetConfigFolder(configFolder + QString::number(++user));
        if (item)
            Registry(Registry::Key::Velorin)
                .WriteString(QStringLiteral("autoaktu"), QString::fromLatin1(item));
        ASSERT_TRUE(LoadWorkstationSettings(session()).read);
        // Starting from a fresh state drops the ticks counted in the case before. A leftover count
        // would shift the repaints and could change how many fall within the 240 ticks.
        session().planner.mainTimer = MainTimerState{};
        Clock::SetFixed(fixedNow);  // no midnight within the two hours
        views.calls.clear();
        Tick(240);
        EXPECT_EQ(views.Count("month"), repaints) << (item ? item : "missing");
    }
    // Before any folder's settings were applied: every tick.
    session().workstation.autoRefreshTickInterval = 0;
    views.calls.clear();
    Tick(10);
    EXPECT_EQ(views.Count("month"), 10);
}

// With 18 ticks the backup check falls on ticks 9 and 18, hence two entries. The reminder check is
// seen through CheckedUpToDate, which becomes valid once a check has run.
TEST_F(MainTimer_, BackupEveryNinthAndReminderEveryFourthTick) {
    session().workstation.autoRefreshTickInterval = 1;
    session().backup.automaticBackup = true;
    session().main.status.reminderMarkVisible = true;
    std::vector<int> checkTicks;
    for (int tick = 1; tick <= 18; ++tick) {
        Tick();
        if (session().planner.reminders.CheckedUpToDate.isValid()) checkTicks.push_back(tick);
        // Makes CheckedUpToDate invalid again so the next check can be noticed. Without it each
        // tick from the first on would be listed. The rhythm of four is untouched by the call.
        RestartReminderChecks(session());
    }
    // The reminder count starts at 3: the first tick already checks.
    EXPECT_EQ(checkTicks, (std::vector<int>{1, 5, 9, 13, 17}));
    EXPECT_EQ(backupChecks, (std::vector<int>{0, 0}));

    // Backup off: the counter keeps growing and nothing is checked.
    session().backup.automaticBackup = false;
    // The second check at tick 18 left the count at 0, so 20 further ticks give exactly 20. With
    // backups off it is not set back at nine.
    backupChecks.clear();
    Tick(20);
    EXPECT_TRUE(backupChecks.empty());
    EXPECT_EQ(session().planner.mainTimer.BackupTickCount, 20);

    // One designated backup computer, and it is another one: the counter stands still.
    session().planner.mainTimer = MainTimerState{};
    // The count is 20 at this point. Only from a fresh state does a 0 after 20 more ticks show
    // that it was never raised.
    session().backup.automaticBackup = true;
    session().backup.oneComputerOnly = true;
    steps.backupComputer = false;
    Tick(20);
    EXPECT_EQ(session().planner.mainTimer.BackupTickCount, 0);
    EXPECT_TRUE(backupChecks.empty());
}

// A month file the reminder check cannot read goes to the reminder window to
// tell, at each check, and reminds of nothing.
TEST_F(MainTimer_, AnUnreadMonthIsToldByTheReminderWindow) {
    session().main.status.reminderMarkVisible = true;
    session().workstation.reminderLeadTimeItem = 1;
    // A folder under the month file's name exists but cannot be read as a file, which provokes the
    // refusal without depending on file permissions.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dv202403.vld"))));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(10, 50, 0)));
    messages.Clear();
    // Five ticks contain two checks, at ticks 1 and 5, so the refusal is handed over twice. It
    // must reach the reminder window alone; the message recorder stays empty.
    Tick(5);
    EXPECT_EQ(reminderWindows, 0);
    ASSERT_EQ(unreadMonths.size(), 2);
    EXPECT_TRUE(unreadMonths[0].startsWith(QStringLiteral("Zugriffsfehler\n\nDatei dv202403.vld ")))
        << unreadMonths[0].toStdString();
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_TRUE(QDir(DataPath(QStringLiteral("dv202403.vld"))).removeRecursively());
}

// The appointment runs from 11:00 to 11:30 with a lead of 15 minutes. Ten ticks from 10:50 end at
// 10:55, so it is due at each check. An interval of 1 would repaint on each tick, which makes zero
// paints the dialog's doing.
TEST_F(MainTimer_, ModalDialogHoldsOnlyTheRefreshBack) {
    session().workstation.autoRefreshTickInterval = 1;
    session().main.status.reminderMarkVisible = true;
    session().backup.automaticBackup = true;
    WriteDataFile(QStringLiteral("dvthinw.vld"), {"AB=12.03.2024 Besprechung"});
    WriteDataFile(QStringLiteral("dv202403.vld"), {"20240312AB=E11001130Kunde#"});
    session().workstation.reminderLeadTimeItem = 1;  // 15 minutes
    // The object stands for an open dialog as long as it lives. Holding it in a unique_ptr lets
    // the test close the dialog halfway through.
    auto dialog = std::make_unique<ModalDialogShown>();
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(10, 50, 0)));
    Tick(10);
    EXPECT_EQ(Paints(), 0);
    EXPECT_TRUE(session().appointments.dayStore.AppointmentHints.IsEmpty());
    // Backups and reminders go on beneath the dialog.
    EXPECT_EQ(backupChecks.size(), 1u);
    // Checked at ticks 1, 5 and 9: not dismissed, it comes back each time.
    EXPECT_EQ(reminderWindows, 3);

    dialog.reset();
    // The first tick without the dialog refreshes at once: one paint, and the hint file is read
    // for the first time. Its entry belongs to AB, the workstation's own employee, so the button
    // changes to "Termin !" in colour 185.
    Tick();
    EXPECT_EQ(Paints(), 1);
    EXPECT_EQ(session().appointments.dayStore.AppointmentHints.Count(), 1);
    EXPECT_EQ(session().main.status.hintsButtonCaption, QStringLiteral("Termin !"));
    EXPECT_EQ(session().main.status.hintsButtonFontColour, 185);
}

TEST_F(MainTimer_, RefreshRepaintsByViewModeUnlessPaintedThisSecond) {
    session().workstation.autoRefreshTickInterval = 1;
    session().view.viewMode = ViewMode::Day;
    Tick();
    session().view.viewMode = ViewMode::Week;
    Tick();
    session().view.viewMode = ViewMode::Month;
    Tick();
    EXPECT_EQ(views.Count("day"), 1);
    EXPECT_EQ(views.Count("week"), 1);
    EXPECT_EQ(views.Count("month"), 1);

    // A poll within the same second: no repaint, but the hints are still read.
    WriteDataFile(QStringLiteral("dvthinw.vld"), {"XY=12.03.2024 Fremd"});
    // Done by hand instead of through Tick, because the poll time has to be set between the
    // clock's step and the tick. It must equal the second the tick will see.
    Clock::Advance(30000);
    session().poll.pollTimeHint = Clock::Now().toString(QStringLiteral("hh:mm:ss"));
    RunMainTimerTick(session());
    EXPECT_EQ(views.Count("month"), 1);
    EXPECT_EQ(session().appointments.dayStore.AppointmentHints.Count(), 1);
    // Another employee's hint leaves the button asking.
    EXPECT_EQ(session().main.status.hintsButtonCaption, QStringLiteral("Termin ?"));
    EXPECT_EQ(session().main.status.hintsButtonFontColour, 0);

    // The clock caption's click repaints at once and counts afresh.
    session().workstation.autoRefreshTickInterval = 4;
    // Two ticks stay below the interval of 4 and paint nothing, so the second month paint can only
    // come from the direct call after them.
    Tick(2);
    RepaintNowAndCountAfresh(session());
    EXPECT_EQ(views.Count("month"), 2);
    EXPECT_EQ(session().planner.mainTimer.RefreshTickCount, 0);
}

TEST_F(MainTimer_, HintFileMissingEmptiesUnreadableKeepsTheHints) {
    // Hints are read as part of the refresh, so an interval of 1 makes each of the two ticks read
    // the file.
    session().workstation.autoRefreshTickInterval = 1;
    session().appointments.dayStore.AppointmentHints = StringList{QStringLiteral("AB=alt")};
    ASSERT_TRUE(QDir().mkpath(session().catalogue.HintFilePath));  // a folder in its place cannot be read
    Tick();
    // A failed read must not be taken for an empty file: the old entry stays. Once the folder is
    // gone, the missing file counts as no hints and the list is emptied.
    EXPECT_EQ(session().appointments.dayStore.AppointmentHints.Lines(), QStringList{"AB=alt"});
    ASSERT_TRUE(QDir(session().catalogue.HintFilePath).removeRecursively());
    Tick();
    EXPECT_TRUE(session().appointments.dayStore.AppointmentHints.IsEmpty());
}

TEST_F(MainTimer_, MidnightMovesTodayAndTheShownDate) {
    // One tick out of 120 is far from a regular refresh, so the single month paint expected below
    // is caused by the change of date.
    session().workstation.autoRefreshTickInterval = 120;
    Clock::SetFixed(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
    session().view.todayYear = 2024, session().view.todayMonth = 3, session().view.todayDay = 31;
    // The shown date is deliberately in another month than today. At midnight it does not move on
    // by a day but jumps to the new today, from 10 February to 1 April.
    session().view.shownYear = 2024, session().view.shownMonth = 2, session().view.shownDay = 10;
    session().windowLayout.tickerHeight = 76;
    session().publicHolidays.caption = QStringLiteral(" Ostersonntag ");
    session().poll.monthFileSeenTime = QStringLiteral("2024-02-29 10:00:00");
    Tick();

    EXPECT_EQ(QDate(session().view.todayYear, session().view.todayMonth, session().view.todayDay),
              QDate(2024, 4, 1));
    EXPECT_EQ(QDate(session().view.shownYear, session().view.shownMonth, session().view.shownDay),
              QDate(2024, 4, 1));
    // The shown month changed, so the remembered time of the month file no longer applies and
    // falls back to "0".
    EXPECT_EQ(session().poll.monthFileSeenTime, QStringLiteral("0"));
    EXPECT_EQ(session().poll.pollTimeHint, QStringLiteral("00:00:20"));
    EXPECT_EQ(session().poll.clockCaption, QStringLiteral("00:00"));
    EXPECT_TRUE(session().publicHolidays.caption.isEmpty());
    EXPECT_EQ(session().shownMonth.monthName, QStringLiteral("April"));
    EXPECT_EQ(views.Count("month"), 1);
    ASSERT_FALSE(captionMonths.empty());
    // The last rewrite of the captions must come after the shown month has moved; captions written
    // earlier would still name February.
    EXPECT_EQ(captionMonths.back(), 4);
    EXPECT_EQ(tickerResets, 1);

    // The next day within the same month keeps the month files.
    Clock::SetFixed(QDateTime(QDate(2024, 4, 1), QTime(23, 59, 50)));
    // April is already the shown month after the first midnight. Going from 1 to 2 April changes
    // only the day, so this time must survive, while the shown day still jumps from 20 to 2.
    session().poll.monthFileSeenTime = QStringLiteral("2024-04-01 08:00:00");
    session().view.shownDay = 20;
    Tick();
    EXPECT_EQ(session().view.todayDay, 2);
    EXPECT_EQ(session().view.shownDay, 2);
    EXPECT_EQ(session().poll.monthFileSeenTime, QStringLiteral("2024-04-01 08:00:00"));
}

// A capital letter means the switch is on, a small one that it is off: B for backup, P for the
// event log, V for version control. L stays a capital in all cases.
TEST_F(MainTimer_, StatusLettersFollowTheThreeSwitches) {
    struct Case {
        bool backup, log, version;
        const char* letters;
        const char* hint;
    };
    const Case cases[] = {
        {false, false, false, "bpvL",
         " Backup/aus  Ereignis-Protokoll/aus  Versionskontrolle/aus  Lock-Modus/an "},
        {true, false, false, "BpvL",
         " Backup/an  Ereignis-Protokoll/aus  Versionskontrolle/aus  Lock-Modus/an "},
        {true, true, true, "BPVL", " Backup/an  Ereignis-Protokoll/an  Versionskontrolle/an  Lock-Modus/an "},
        {false, true, false, "bPvL",
         " Backup/aus  Ereignis-Protokoll/an  Versionskontrolle/aus  Lock-Modus/an "},
    };
    for (const Case& c : cases) {
        session().backup.automaticBackup = c.backup;
        session().eventLogSwitches.CBoxTermProto = c.log;
        session().eventLogSwitches.CBoxVersControl = c.version;
        Tick();
        EXPECT_EQ(session().main.status.safetyStatusLetters, QString::fromLatin1(c.letters));
        EXPECT_EQ(session().main.status.safetyStatusHint, QString::fromLatin1(c.hint));
    }
}

TEST_F(MainTimer_, EmployeeChangeBringsTheNextTickSoonAndTheCheckAtTheThird) {
    std::vector<int> applied;
    // Notes the interval at the moment the window is told, which shows that the new value is
    // already in the state by then. The first tick reports nothing, so 5000 is the only entry
    // later.
    steps.onTimer1Changed = [&] { applied.push_back(session().planner.mainTimer.Timer1Interval); };
    session().main.status.reminderMarkVisible = true;
    Tick();  // the first check
    EXPECT_EQ(session().planner.mainTimer.Timer1Interval, 30000);
    // 540 is 9:00 in minutes since midnight. A start dismissed for one employee must not silence
    // the next one's appointment at the same time, so the change has to clear it.
    session().planner.reminders.ReminderDismissedStart = 540;
    session().main.status.hintsButtonCaption = QStringLiteral("Termin !");
    session().main.status.hintsButtonFontColour = 185;

    WorkstationEmployeeChanged(session());
    EXPECT_EQ(applied, std::vector<int>{5000});
    EXPECT_EQ(session().planner.reminders.ReminderDismissedStart, kNoDismissedStart);
    EXPECT_EQ(session().main.status.hintsButtonCaption, QStringLiteral("Termin ?"));
    EXPECT_EQ(session().main.status.hintsButtonFontColour, 0);
    std::vector<int> checkTicks;
    // Tick calls the timer logic directly, so the shortened interval does not affect it. Two ticks
    // pass without a check, the third makes one, and the interval is back at 30 seconds.
    for (int tick = 1; tick <= 3; ++tick) {
        Tick();
        if (session().planner.reminders.CheckedUpToDate.isValid()) checkTicks.push_back(tick);
    }
    EXPECT_EQ(checkTicks, std::vector<int>{3});
    EXPECT_EQ(session().planner.mainTimer.Timer1Interval, 30000);
}

TEST_F(MainTimer_, NewFolderResetsTheCounters) {
    session().workstation.autoRefreshTickInterval = 10;
    Tick(5);
    // The reminder count becomes 0 here, not the 3 of a fresh state. The refresh interval also
    // falls to 0, which means a refresh on each tick until a folder's settings are applied.
    ResetTickCounters(session());
    EXPECT_EQ(session().planner.mainTimer.RefreshTickCount, 0);
    EXPECT_EQ(session().planner.mainTimer.BackupTickCount, 0);
    EXPECT_EQ(session().planner.mainTimer.ReminderTickCount, 0);
    EXPECT_EQ(session().workstation.autoRefreshTickInterval, 0);
}

TEST_F(MainTimer_, CloudModeReadsTheEmployeesOutlookList) {
    session().workstation.autoRefreshTickInterval = 1;
    session().folderSettings.cloudMode = true;
    QString shown;
    // The text arrives only through this callback. The file name is built from the employee,
    // ltAB.vld for AB, and the number in the caption is its count of lines; each line is passed on
    // with a CR LF ending.
    steps.onOutlookList = [&](const QString& text) { shown = text; };
    Tick();
    EXPECT_EQ(session().main.status.outlookButtonCaption,
              QStringLiteral("Outlook(0)"));  // no list: unchanged
    WriteDataFile(QStringLiteral("ltAB.vld"), {"eins", "zwei"});
    Tick();
    EXPECT_EQ(session().main.status.outlookButtonCaption, QStringLiteral("Outlook (2)"));
    EXPECT_EQ(shown, QStringLiteral("eins\r\nzwei\r\n"));
}

}  // namespace
