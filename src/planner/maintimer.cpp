/*
 * Drives the periodic work of the main window from one timer tick. RunMainTimerTick first sets the
 * status letters and handles a change of date, then counts towards the view refresh, the backup
 * check and the reminder check, each with its own counter in session.planner.mainTimer. Work that
 * belongs to windows goes out through session.planner.timerCalls. The remaining functions reset or
 * preset those counters when the user, another employee or a new data folder calls for it, and
 * reload the appointment hints.
 */
#include "planner/maintimer.h"

#include <QDateTime>
#include <QFile>

#include "appointments/daystore.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/modaldialog.h"
#include "core/opening.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "planner/minicalendar.h"
#include "planner/plannersession.h"
#include "planner/tiles.h"
#include "planner/timer.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kTickMs = 30000;
// Holds for one tick only, since RunMainTimerTick sets the interval back to kTickMs.
constexpr int kTickAfterEmployeeChangeMs = 5000;
// At 30 seconds a tick, nine ticks make a backup check every 4.5 minutes and four ticks a reminder
// check every 2 minutes.
constexpr int kBackupTicks = 9;
constexpr int kReminderTicks = 4;
constexpr int kHintColour = 185;  // red 185, green 0, blue 0

QString ClockText(const QTime& t) {
    return QString::asprintf("%2.2d:%2.2d:%2.2d", t.hour(), t.minute(), t.second());
}

// Repaints the current view: 0 day view (with the day's names), 2 week view, else month view.
void RepaintCurrentView(PlannerLayer& session) {
    RepaintByViewMode(session);
    if (session.view.viewMode == ViewMode::Day) SetDayMonthNames(session);
}

// Today's date is stored before anything is painted, because the mini calendar and the views read
// it from the session. The shown date then follows it, whatever day the user was looking at.
void MoveToNewDay(PlannerLayer& session, const QDateTime& now) {
    const QDate today = now.date();
    session.view.todayYear = today.year();
    session.view.todayMonth = today.month();
    session.view.todayDay = today.day();

    PollState& poll = session.poll;
    const QTime t = now.time();
    // Kept with seconds even where the caption shows only hours and minutes, as PeriodicRefresh
    // compares it with the full clock text to skip a second repaint.
    poll.pollTimeHint = ClockText(t);
    poll.clockCaption = session.folderSettings.cloudMode
                            ? ClockText(t)
                            : QString::asprintf("%2.2d:%2.2d", t.hour(), t.minute());

    // The planner jumps to today; a month (or year) other than the shown one
    // makes the next poll load its files.
    session.view.shownDay = session.view.todayDay;
    // Compared before the shown month and year are overwritten below; afterwards the two would
    // always be equal and the new month's files would not be asked for.
    if (session.view.todayMonth != session.view.shownMonth ||
        session.view.todayYear != session.view.shownYear)
        session.poll.monthFileSeenTime = QStringLiteral("0");
    session.view.shownMonth = session.view.todayMonth;
    session.view.shownYear = session.view.todayYear;

    // Cleared before the mini calendar is painted, because that painting writes the name again if
    // the new day is a holiday in day view.
    if (!session.publicHolidays.caption.isEmpty()) ClearHolidayName(session);
    PaintMiniCalendar(session);
    RepaintByViewMode(session);
    // The day's names and the date captions (the mini calendar's).
    ComputeMonthLayout(session, DateCaptions::Update);
    if (session.windowLayout.tickerHeight > 0) session.planner.timerCalls.window->ResetTickerLine();
}

// Needs cloud mode and an employee at this workstation. Without them, or without the file, both
// the list and the button caption stay as they are. A list of three lines gives the caption
// "Outlook (3)".
void LoadOutlookList(PlannerLayer& session) {
    const QString employee = session.workstation.workstationEmployee;
    if (!session.folderSettings.cloudMode || employee.isEmpty()) return;
    const QString path = OutlookListFilePathOf(session, employee);
    if (!QFile::exists(path)) return;
    StringList loaded;
    if (!LoadTextFileOnce(path, loaded)) return;  // unreadable: as it was, next refresh again
    session.planner.timerCalls.sideSteps->ShowOutlookList(loaded.Text());
    session.main.status.outlookButtonCaption = QStringLiteral("Outlook (%1)").arg(loaded.Count());
}

// The counter restarts first, so the next refresh is a full interval away even when the repaint is
// skipped. Hints and Outlook list are loaded in either case.
void PeriodicRefresh(PlannerLayer& session) {
    session.planner.mainTimer.RefreshTickCount = 0;
    // Unless a view was painted within this second.
    if (ClockText(Clock::Now().time()) != session.poll.pollTimeHint) RepaintCurrentView(session);
    ReloadAppointmentHints(session);
    LoadOutlookList(session);
}

void CountBackupTick(PlannerLayer& session) {
    MainTimerState& t = session.planner.mainTimer;
    const BackupState& b = session.backup;
    TimerSideSteps& steps = *session.planner.timerCalls.sideSteps;
    // IsBackupComputer is asked only when backups are tied to one computer; on the others the
    // counter then stands still.
    if (!b.oneComputerOnly || steps.IsBackupComputer()) ++t.BackupTickCount;
    // The counter runs on while automatic backup is off. If it has reached 20 when the setting is
    // switched on, the next tick checks at once.
    if (t.BackupTickCount >= kBackupTicks && b.automaticBackup) {
        t.BackupTickCount = 0;
        steps.CheckBackupDue(BackupCheck::RunWhenDue);
    }
}

void CountReminderTick(PlannerLayer& session) {
    MainTimerState& t = session.planner.mainTimer;
    // Counted even while the reminder mark is hidden, so a check usually follows soon after it is
    // shown again.
    ++t.ReminderTickCount;
    if (!session.main.status.reminderMarkVisible) {
        // Switched on again later, the check starts afresh.
        RestartReminderChecks(session);
        return;
    }
    // From the starting value 3, the first tick reaches 4 and checks; after that the counter
    // restarts at 0 and every fourth tick checks.
    if (t.ReminderTickCount < kReminderTicks) return;
    t.ReminderTickCount = 0;
    const Outcome<int> check = CheckReminders(session);
    if (check.Refused()) session.planner.timerCalls.reminderWindow->ShowUnreadMonth(check.refusal);
    if (check.value == 1) session.planner.timerCalls.reminderWindow->ShowReminderWindow();
}

}  // namespace

bool InterimTimerSteps::IsBackupComputer() {
    // The leading :: is needed: without it the name would find this member instead of the core's
    // function.
    return ::IsBackupComputer(session_.backup);
}

void InterimTimerSteps::CheckBackupDue(BackupCheck check) {
    // The timer runs under the main window, which tells what the check met.
    session_.refusalsMet.Add(CheckBackup(session_, check).refusals);
}

void PlannerOpeningSteps::LoadAppointmentHints() {
    LoadAppointmentHintsAtFirstOpening(session_);
}

void PlannerOpeningSteps::BuildPlannerBitmaps() {
    ::BuildPlannerBitmaps(session_);
}

// Expects to be called once per timer interval. The window has to take up Timer1Interval after the
// tick, since Timer1Changed is not called from here.
void RunMainTimerTick(PlannerLayer& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.Timer1Interval = kTickMs;
    const QDateTime now = Clock::Now();

    SetStatusLetters(session);

    const QDate today(session.view.todayYear, session.view.todayMonth, session.view.todayDay);
    // Any difference counts, so a clock set back or a date not yet filled in also moves the
    // planner to today.
    if (now.date() != today) MoveToNewDay(session, now);

    ++t.RefreshTickCount;
    // While a modal dialog is open the counter keeps growing, so the refresh is made up for on the
    // first tick after it closes. An interval of 0 lets every tick refresh.
    if (t.RefreshTickCount >= session.workstation.autoRefreshTickInterval && NoModalDialogOpen())
        PeriodicRefresh(session);

    CountBackupTick(session);
    CountReminderTick(session);
}

void RepaintNowAndCountAfresh(PlannerLayer& session) {
    session.planner.mainTimer.RefreshTickCount = 0;
    RepaintCurrentView(session);
}

void WorkstationEmployeeChanged(PlannerLayer& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.Timer1Interval = kTickAfterEmployeeChangeMs;
    // Counting on from 1, the next ticks give 2, 3 and 4, so the third one checks.
    t.ReminderTickCount = 1;
    session.main.status.hintsButtonCaption = QStringLiteral("Termin ?");
    session.main.status.hintsButtonFontColour = 0;
    ForgetDismissedReminder(session);
    RestartReminderChecks(session);
    // Called last, when the new interval is already stored for the window to apply.
    session.planner.timerCalls.window->Timer1Changed();
}

void TimerEmployeeWatch::WorkstationEmployeeChanged() {
    ::WorkstationEmployeeChanged(session_);
}

// With the interval at 0, every tick refreshes until a new interval is set, apart from those under
// a modal dialog.
void ResetTickCounters(PlannerLayer& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.ReminderTickCount = 0;
    t.RefreshTickCount = 0;
    t.BackupTickCount = 0;
    session.workstation.autoRefreshTickInterval = 0;
}

// A missing file means there are no hints, while a file that fails to load keeps the old ones.
// Loading into a separate list first is what makes that possible.
void ReloadAppointmentHints(PlannerLayer& session) {
    StringList& hints = session.appointments.dayStore.AppointmentHints;
    if (!QFile::exists(session.catalogue.HintFilePath)) {
        hints.Clear();
    } else {
        StringList loaded;
        if (LoadTextFileOnce(session.catalogue.HintFilePath, loaded)) {
            hints = loaded;
            if (session.folderSettings.cloudMode) MergeHintChangeFiles(session, hints);
        }
    }
    const QString employee = session.workstation.workstationEmployee;
    bool hasHint = false;
    // Stops at the first line whose name is the workstation's employee; without an employee the
    // button shows "Termin ?".
    for (int i = 0; i < hints.Count() && !hasHint && !employee.isEmpty(); ++i)
        hasHint = hints.Name(i) == employee;
    MainState& m = session.main;
    m.status.hintsButtonCaption = hasHint ? QStringLiteral("Termin !") : QStringLiteral("Termin ?");
    m.status.hintsButtonFontColour = hasHint ? kHintColour : 0;
}

// The first opening of a run reads the hints as every refresh does.
void LoadAppointmentHintsAtFirstOpening(PlannerLayer& session) {
    ReloadAppointmentHints(session);
}
