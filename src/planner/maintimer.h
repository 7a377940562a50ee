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
#include "core/upwardcalls.h"

struct Session;

struct MainTimerState {
    int Timer1Interval = 10000;  // ms until the next tick
    int RefreshTickCount = 0;
    int BackupTickCount = 0;
    int ReminderTickCount = 3;  // so the first tick with reminders on already checks
};

// Steps that belong to other units; an unset hook does nothing. The backup
// and the Outlook list have interim owners until their units come
// (InstallInterimTimerSteps).
struct MainTimerHooks {
    // TBackupForm::IsBackupComputer (unset: false) and TBackupForm::CheckBackupDue(check).
    Hook<bool()> IsBackupComputer{"session.planner.timerHooks.IsBackupComputer"};
    Hook<void(BackupCheck check)> CheckBackupDue{"session.planner.timerHooks.CheckBackupDue"};
    // The reminder window shows the appointment CheckReminders found.
    Hook<void()> ShowReminderWindow{"session.planner.timerHooks.ShowReminderWindow"};
    // TOlDirectForm::LaTermREdit takes the text of the employee's Outlook list.
    Hook<void(const QString& text)> ShowOutlookList{"session.planner.timerHooks.ShowOutlookList"};
    // TMainForm::ResetTickerLine: the window's ticker caption and strip emptied.
    Hook<void()> ResetTickerLine{"session.planner.timerHooks.ResetTickerLine"};
    // The window applies session.main.mainTimerRunning and session.planner.mainTimer.Timer1Interval to its
    // timer.
    Hook<void()> Timer1Changed{"session.planner.timerHooks.Timer1Changed"};
};

// Owners for the steps whose units come later, doing what the timer does
// without them: this computer makes no backups (0), no backup is looked for,
// the Outlook list is shown nowhere. The backup and the direct Outlook
// exchange install their own steps over these.
void InstallInterimTimerSteps(Session& session);
// First opening of a run: load dvthinw.vld in one try into the appointment
// hints and caption the hints button.
void LoadAppointmentHintsAtFirstOpening(Session& session);

// One tick of the window's timer.
void RunMainTimerTick(Session& session);
// A click on the clock caption: repaint now and start counting afresh.
void RepaintNowAndCountAfresh(Session& session);

// The timer's share of choosing another employee for this workstation: the
// next tick in 5 s, the reminder check at the third tick, nothing dismissed,
// and the hint button back to "Termin ?".
void WorkstationEmployeeChanged(Session& session);
// A new data folder was set up: every counter and the refresh interval to 0.
void ResetTickCounters(Session& session);

// The hints of appointments entered by others, reloaded from dvthinw.vld
// (a plain load; cloud mode merges the own hint change files), and the hints
// button (session.main) set from them. A file that cannot be read leaves the hints as
// they were.
void ReloadAppointmentHints(Session& session);
