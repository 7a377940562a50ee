#pragma once
// The day dialog's gates before an employee's appointments change: the edit
// right (passwords, read-only employees) and the day and recurring locks
// that keep two workstations off the same employee-day or recurring list.
//
// Order for every change: set PasswordPromptMode, AcquireDayLock (it checks
// the right), change, ReleaseDayLock. With DayLockCaller 2 the lock opens the
// one-time editor, whose closing releases it.
#include <QString>
#include <functional>

struct MaTerminState {
    QString StaticText1;    // key of the employee the day dialog shows
    QString StaticText2;    // that employee's name as the dialog shows it
    QString ZeigTag1SText;  // the dialog's date caption
};

MaTerminState& MaTermin();
void ResetMaTerminState();

// The editors the locks open modally; their windows install them.
struct MaTerminWindows {
    std::function<void()> ShowOneTimeEditor;  // returns when the editor closed
    std::function<void()> ShowRecurringEditor;
};
MaTerminWindows& MaTerminEditors();

// Whether this workstation may change the appointments of the employee named
// by code: 0 CurrentEmployeeKey, 1 the hints form's employee, 2 the employee
// at this PC, 555 the same without the read-only test. Asks for a password
// by PasswordPromptMode when the one entered last does not fit; on 1 records
// which password allowed it (GelTermin().PasswordKindUsed).
int CheckAppointmentEditRight(int code);

// Checks the right, then enters DayEntryKey into lockterm.vld (none in cloud
// mode); with DayLockCaller 2 shows the one-time editor. 1 when the day may be
// changed, 0 when not (the user was told).
int AcquireDayLock();

// Checks the right, enters StaticText1 into wlockterm.vld and shows the
// recurring editor. 1 after the editor was shown, 0 when refused.
int AcquireRecurringLock();
