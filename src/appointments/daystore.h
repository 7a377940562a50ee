#pragma once
// Storing one employee-day into the shown month: the day save with its
// change records, hints and event, the reload of a month file that another
// workstation changed, the hint lines and the release of the day lock.
//
// A caller prepares DayEntryKey, NewDayLine, DayLockCaller, the extended-
// description changes (ErwBes()), the change records (GelTermin()) and the
// hint flags, holds the day lock and calls SaveDayAppointments.
#include <QString>
#include <array>

#include "core/stringlist.h"

// Day key of the employee-day being edited.
extern QString DayEntryKey;
// The complete new month-file line, or empty when the day becomes empty.
extern QString NewDayLine;
// How the day line is replaced: 1 quick full-day entry, 2 the editor (and an
// emptied day), 3 paste, sick-day toggle, imports; 5 (no day save) orphaned
// extended descriptions.
extern int DayLockCaller;
// 1 when the last save did not store the day and the editor must stay open
// (month lock held elsewhere, month file unreadable or not written).
extern int DaySaveLockFailed;
// 2 when a reload read the month file again.
extern int QuickActionReloadState;

struct TermNeuState {
    StringList AppointmentHints;         // lines of dvthinw.vld
    StringList HintChangeLines;          // this save's new hint lines (AddAppointmentHint)
    StringList MonthChangeLines;         // cloud mode: the day's change file being built
    std::array<int, 10> RowHintFlags{};  // per editor row: its hint box was ticked
    StringList EventLogLines;            // dvtproto.vld as last read by the writer
    StringList EventLogScratch;
    QString StaticText2;          // display name of who enters the appointments
    QString StaticText3;          // key of the employee in the editor
    QString ZeigTag2SText;        // the editor's date caption
    bool ZeitVorbelCBox = false;  // "Uhrzeit mit Arbeitszeit vorbelegen"
};

TermNeuState& TermNeu();
void ResetTermNeuState();

// Stores NewDayLine with itemCount items into the shown month. 1 when the day
// was stored; 0 when nothing was (the user was told; DaySaveLockFailed says
// whether the editor stays open).
int SaveDayAppointments(int itemCount);

// Re-reads the shown month's files when the month file's time differs from
// MonthFileSeenTime; waitForLock waits up to two seconds for another
// workstation's month lock first. 1 when the lists hold the file's state, 0
// when the file could not be read (the lists are kept, the user was told).
int ReloadMonthFileIfChanged(int waitForLock);
// The same, but reads the file even when its time looks unchanged: a change
// written within the second of the last read leaves the same time text. The
// lists count as reloaded (QuickActionReloadState 2) only when they changed.
int ReloadMonthFile(int waitForLock);

// The save's check after writing: a month file shorter than a single line
// while the month has lines was emptied by a network error. The lines go into
// a dated copy in the user's Documents folder, the user is told where (the
// text also on the clipboard), and the month file is written once more when
// the month still has savedLineCount lines.
void GuardAgainstTruncatedMonthFile(int savedLineCount);

// Removes DayEntryKey from lockterm.vld.
void ReleaseDayLock();

// Adds a hint line of editor row index row (0..9) for the next day save,
// which adds it to dvthinw.vld as the file stands under its lock.
void AddAppointmentHint(int row, const QString& line);

// A hint for an appointment entered by someone else:
// "<key>=DD.MM.YYYY HH:MM-HH:MM <kind, 16> <description, 39> <who> <today> <now>".
QString FormatHintLine(const QString& employeeKey, const QString& date, const QString& fromHour,
                       const QString& fromMinute, const QString& toHour, const QString& toMinute,
                       const QString& kindName, const QString& description, const QString& enteredBy);
