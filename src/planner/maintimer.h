#pragma once
// The main window's timer, the program's one periodic driver. Every tick shows
// the status letters and moves the planner on after midnight; every N-th tick,
// and only while no modal dialog is open, it repaints the view (which polls
// the shared files) and reloads the hints; every 9th tick it looks for a due
// backup and every 4th tick for a due reminder.
//
// The window runs a QTimer over Timer1Timer; Main().Timer1Enabled and
// MainTimer().Timer1Interval say how it runs, and Timer1Changed tells it when
// they changed outside a tick.
#include <QString>
#include <functional>

struct MainTimerState {
    int Timer1Interval = 10000;  // ms until the next tick
    int RefreshTickCount = 0;
    int BackupTickCount = 0;
    int ReminderTickCount = 3;  // so the first tick with reminders on already checks
};

MainTimerState& MainTimer();
void ResetMainTimerState();

// Steps that belong to units not built yet; an unset hook does nothing.
struct MainTimerHooks {
    // TBackupForm::IsBackupComputer (unset: 0) and TBackupForm::CheckBackupDue(mode).
    std::function<int()> IsBackupComputer;
    std::function<void(int mode)> CheckBackupDue;
    // The reminder window shows the appointment CheckReminders found.
    std::function<void()> ShowReminderWindow;
    // TOlDirectForm::LaTermREdit takes the text of the employee's Outlook list.
    std::function<void(const QString& text)> ShowOutlookList;
    // TMainForm::ResetTickerLine: the window's ticker caption and strip emptied.
    std::function<void()> ResetTickerLine;
    // The window applies Main().Timer1Enabled and MainTimer().Timer1Interval to its timer.
    std::function<void()> Timer1Changed;
};

MainTimerHooks& TimerHooks();

// TMainForm::Timer1Timer: one tick.
void Timer1Timer();
// TMainForm::ZeitSTextClick: repaint now and start counting afresh.
void ZeitSTextClick();

// The timer's share of choosing another employee for this workstation: the
// next tick in 5 s, the reminder check at the third tick, nothing dismissed,
// and the hint button back to "Termin ?".
void WorkstationEmployeeChanged();
// A new data folder was set up: every counter and the refresh interval to 0.
void ResetTickCounters();

// The hints of appointments entered by others, reloaded from dvthinw.vld
// (a plain load; cloud mode merges the own hint change files), and the hints
// button (Main()) set from them. A file that cannot be read leaves the hints as
// they were.
void ReloadAppointmentHints();
