#include "planner/maintimer.h"
#include "session/session.h"
#include "core/workstationstate.h"

#include <QDateTime>
#include <QFile>

#include "appointments/daystore.h"
#include "core/backup.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/openinghooks.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "planner/timer.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"
#include "planner/plannersession.h"
#include "session/session.h"

namespace {

constexpr int kTickMs = 30000;
constexpr int kTickAfterEmployeeChangeMs = 5000;
constexpr int kBackupTicks = 9;
constexpr int kReminderTicks = 4;
constexpr int kHintColour = 185;  // red 185, green 0, blue 0

void Call(const std::function<void()>& f) {
    if (f) f();
}

QString ClockText(const QTime& t) {
    return QString::asprintf("%2.2d:%2.2d:%2.2d", t.hour(), t.minute(), t.second());
}

// Repaints the current view: 0 day view (with the day's names), 2 week view, else month view.
void RepaintCurrentView() {
    RepaintByViewMode(ActiveSession());
    if (View().viewMode == 0) SetDayMonthNames(ActiveSession());
}

void MoveToNewDay(const QDateTime& now) {
    const QDate today = now.date();
    View().todayYear = today.year();
    View().todayMonth = today.month();
    View().todayDay = today.day();

    PollState& poll = Poll();
    const QTime t = now.time();
    poll.B3LabelHint = ClockText(t);
    poll.ZeitSTextCaption = FolderSettingsState().cloudMode
                                ? ClockText(t)
                                : QString::asprintf("%2.2d:%2.2d", t.hour(), t.minute());

    // The planner jumps to today; a month (or year) other than the shown one
    // makes the next poll load its files.
    View().shownDay = View().todayDay;
    if (View().todayMonth != View().shownMonth || View().todayYear != View().shownYear) Poll().monthFileSeenTime = QStringLiteral("0");
    View().shownMonth = View().todayMonth;
    View().shownYear = View().todayYear;

    if (!PublicHolidays().caption.isEmpty()) ClearHolidayName(ActiveSession());
    PaintMiniCalendar();
    RepaintByViewMode(ActiveSession());
    // The day's names and the date captions (the installed updater).
    ComputeMonthLayout(ActiveSession(), DateCaptions::Update);
    if (WindowLayout().tickerHeight > 0) Call(TimerHooks().ResetTickerLine);
}

void LoadOutlookList() {
    const QString employee = WorkstationSettingsState().workstationEmployee;
    if (!FolderSettingsState().cloudMode || employee.isEmpty()) return;
    const QString path = OutlookListFilePathOf(ActiveSession(), employee);
    if (!QFile::exists(path)) return;
    StringList loaded;
    if (!LoadTextFileOnce(path, loaded)) return;  // unreadable: as it was, next refresh again
    if (TimerHooks().ShowOutlookList) TimerHooks().ShowOutlookList(loaded.Text());
    Main().status.outlookButtonCaption = QStringLiteral("Outlook (%1)").arg(loaded.Count());
}

void PeriodicRefresh(Session& session) {
    session.planner.mainTimer.RefreshTickCount = 0;
    // Unless a view was painted within this second.
    if (ClockText(Clock::Now().time()) != session.poll.B3LabelHint) RepaintCurrentView();
    ReloadAppointmentHints();
    LoadOutlookList();
}

void CountBackupTick(Session& session) {
    MainTimerState& t = session.planner.mainTimer;
    const BackupState& b = session.backup;
    const auto& isBackupComputer = TimerHooks().IsBackupComputer;
    if (!b.oneComputerOnly || (isBackupComputer && isBackupComputer() == 1)) ++t.BackupTickCount;
    if (t.BackupTickCount >= kBackupTicks && b.automaticBackup) {
        t.BackupTickCount = 0;
        if (TimerHooks().CheckBackupDue) TimerHooks().CheckBackupDue(0);
    }
}

void CountReminderTick(Session& session) {
    MainTimerState& t = session.planner.mainTimer;
    ++t.ReminderTickCount;
    if (!session.main.status.reminderMarkVisible) {
        // Switched on again later, the check starts afresh.
        RestartReminderChecks();
        return;
    }
    if (t.ReminderTickCount < kReminderTicks) return;
    t.ReminderTickCount = 0;
    if (CheckReminders() == 1) Call(TimerHooks().ShowReminderWindow);
}

}  // namespace

void InstallInterimTimerSteps() {
    MainTimerHooks& h = TimerHooks();
    h.IsBackupComputer = [] { return IsBackupComputer(ActiveSession().backup); };
    h.CheckBackupDue = [](int mode) { (void)CheckBackupDue(ActiveSession(), mode); };
    h.ShowOutlookList = [](const QString&) {};
}

MainTimerHooks& TimerHooks() {
    static MainTimerHooks hooks;
    return hooks;
}

void Timer1Timer(Session& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.Timer1Interval = kTickMs;
    const QDateTime now = Clock::Now();

    SetStatusLetters(session);

    const QDate today(session.view.todayYear, session.view.todayMonth, session.view.todayDay);
    if (now.date() != today) MoveToNewDay(now);

    ++t.RefreshTickCount;
    if (t.RefreshTickCount >= session.workstation.autoRefreshTickInterval && session.main.noModalDialogOpen == 1) PeriodicRefresh(session);

    CountBackupTick(session);
    CountReminderTick(session);
}

void ZeitSTextClick(Session& session) {
    session.planner.mainTimer.RefreshTickCount = 0;
    RepaintCurrentView();
}

void WorkstationEmployeeChanged(Session& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.Timer1Interval = kTickAfterEmployeeChangeMs;
    t.ReminderTickCount = 1;
    session.main.status.hintsButtonCaption = QStringLiteral("Termin ?");
    session.main.status.hintsButtonFontColour = 0;
    ForgetDismissedReminder();
    RestartReminderChecks();
    Call(TimerHooks().Timer1Changed);
}

void ResetTickCounters(Session& session) {
    MainTimerState& t = session.planner.mainTimer;
    t.ReminderTickCount = 0;
    t.RefreshTickCount = 0;
    t.BackupTickCount = 0;
    session.workstation.autoRefreshTickInterval = 0;
}

void ReloadAppointmentHints() {
    StringList& hints = ActiveSession().appointments.dayStore.AppointmentHints;
    if (!QFile::exists(Catalogue().HintFilePath)) {
        hints.Clear();
    } else {
        StringList loaded;
        if (LoadTextFileOnce(Catalogue().HintFilePath, loaded)) {
            hints = loaded;
            if (FolderSettingsState().cloudMode) MergeHintChangeFiles(ActiveSession(), hints);
        }
    }
    const QString employee = WorkstationSettingsState().workstationEmployee;
    bool hasHint = false;
    for (int i = 0; i < hints.Count() && !hasHint && !employee.isEmpty(); ++i)
        hasHint = hints.Name(i) == employee;
    MainState& m = Main();
    m.status.hintsButtonCaption = hasHint ? QStringLiteral("Termin !") : QStringLiteral("Termin ?");
    m.status.hintsButtonFontColour = hasHint ? kHintColour : 0;
}

// The first opening of a run reads the hints as every refresh does.
void LoadAppointmentHintsAtFirstOpening() {
    ReloadAppointmentHints();
}
