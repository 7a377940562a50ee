#pragma once
// The main window's timer, the program's one periodic driver. Every tick shows
// the status letters and moves the planner on after midnight; every N-th tick,
// and only while no modal dialog is open, it repaints the view (which polls
// the shared files) and reloads the hints; every 9th tick it looks for a due
// backup and every 4th tick for a due reminder.
//
// The window runs a QTimer over RunMainTimerTick; session.main.mainTimerRunning and
// session.planner.mainTimer.Timer1Interval say how it runs, and Timer1Changed tells it when
// they changed outside a tick.
#include <QString>

#include "core/backup.h"
#include "core/openingsteps.h"
#include "core/refusal.h"
#include "core/upwardcalls.h"
#include "staff/workstationsettings.h"

struct PlannerLayer;

struct MainTimerState {
    int Timer1Interval = 10000;  // ms until the next tick
    int RefreshTickCount = 0;
    int BackupTickCount = 0;
    int ReminderTickCount = 3;  // so the first tick with reminders on already checks
};

// The main window's share of the timer.
class MainTimerWindow {
  public:
    virtual ~MainTimerWindow() = default;
    // The window's ticker caption and strip emptied.
    virtual void ResetTickerLine() = 0;
    // The window applies session.main.mainTimerRunning and session.planner.mainTimer.Timer1Interval to its
    // timer.
    virtual void Timer1Changed() = 0;
};

class IdleMainTimerWindow : public MainTimerWindow {
  public:
    void ResetTickerLine() override {}
    void Timer1Changed() override {}
};

// The reminder window.
class ReminderWindow {
  public:
    virtual ~ReminderWindow() = default;
    // Shows the appointment CheckReminders found.
    virtual void ShowReminderWindow() = 0;
    // Tells why today's month file could not be read for the check.
    virtual void ShowUnreadMonth(const Refusal& refusal) = 0;
};

class IdleReminderWindow : public ReminderWindow {
  public:
    void ShowReminderWindow() override {}
    void ShowUnreadMonth(const Refusal&) override {}
};

// The backup's and the direct Outlook exchange's share of the timer.
class TimerSideSteps {
  public:
    virtual ~TimerSideSteps() = default;
    virtual bool IsBackupComputer() = 0;
    virtual void CheckBackupDue(BackupCheck check) = 0;
    // The Outlook list's window takes the text of the employee's list.
    virtual void ShowOutlookList(const QString& text) = 0;
};

// Unconnected: this computer makes no backups, no backup is looked for, the
// Outlook list is shown nowhere.
class IdleTimerSideSteps : public TimerSideSteps {
  public:
    bool IsBackupComputer() override { return false; }
    void CheckBackupDue(BackupCheck) override {}
    void ShowOutlookList(const QString&) override {}
};

// What the timer does while the backup window and the direct Outlook exchange
// do not bring their own steps: this computer's backup setting and the core's
// backup check; the Outlook list is shown nowhere.
class InterimTimerSteps : public TimerSideSteps {
  public:
    explicit InterimTimerSteps(PlannerLayer& session) : session_(session) {}
    bool IsBackupComputer() override;
    void CheckBackupDue(BackupCheck check) override;
    void ShowOutlookList(const QString&) override {}

  private:
    PlannerLayer& session_;
};

// The timer's share of another employee at this PC, as WorkstationEmployeeChanged below.
class TimerEmployeeWatch : public WorkstationEmployeeWatch {
  public:
    explicit TimerEmployeeWatch(PlannerLayer& session) : session_(session) {}
    void WorkstationEmployeeChanged() override;

  private:
    PlannerLayer& session_;
};

// The planner's steps of a folder's first opening in a run.
class PlannerOpeningSteps : public FirstOpeningSteps {
  public:
    explicit PlannerOpeningSteps(PlannerLayer& session) : session_(session) {}
    void LoadAppointmentHints() override;
    void BuildPlannerBitmaps() override;

  private:
    PlannerLayer& session_;
};

struct MainTimerCalls {
    UpwardSlot<MainTimerWindow, IdleMainTimerWindow> window{"session.planner.timerCalls.window"};
    UpwardSlot<ReminderWindow, IdleReminderWindow> reminderWindow{
        "session.planner.timerCalls.reminderWindow"};
    UpwardSlot<TimerSideSteps, IdleTimerSideSteps> sideSteps{"session.planner.timerCalls.sideSteps"};
};
// First opening of a run: load dvthinw.vld in one try into the appointment
// hints and caption the hints button.
void LoadAppointmentHintsAtFirstOpening(PlannerLayer& session);

// One tick of the window's timer.
void RunMainTimerTick(PlannerLayer& session);
// A click on the clock caption: repaint now and start counting afresh.
void RepaintNowAndCountAfresh(PlannerLayer& session);

// The timer's share of choosing another employee for this workstation: the
// next tick in 5 s, the reminder check at the third tick, nothing dismissed,
// and the hint button back to "Termin ?".
void WorkstationEmployeeChanged(PlannerLayer& session);
// A new data folder was set up: every counter and the refresh interval to 0.
void ResetTickCounters(PlannerLayer& session);

// The hints of appointments entered by others, reloaded from dvthinw.vld
// (a plain load; cloud mode merges the own hint change files), and the hints
// button (session.main) set from them. A file that cannot be read leaves the hints as
// they were.
void ReloadAppointmentHints(PlannerLayer& session);
