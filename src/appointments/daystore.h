#pragma once
// Storing one employee-day into the shown month: the day save with its
// change records, hints and event, the reload of a month file that another
// workstation changed, the hint lines and the release of the day lock.
//
// A caller holds the day lock, describes its change in a DayChange and hands
// it to StoreDay, which says what became of it.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct AppointmentsLayer;
struct UserTalk;

// Who writes an employee-day, deciding how its line is replaced and whether
// taking the day lock opens the one-time editor.
enum class DayWriter {
    QuickFullDay = 1,          // right click: the line replaces the day only when the day had none
    Editor = 2,                // the one-time editor (and an emptied day): its lock opens the editor
    Paste = 3,                 // paste, cut, sick-day toggle, imports: the line replaces the day
    OrphanedDescriptions = 5,  // extended descriptions left without their day: no day save
};

// One employee-day's change as a writer hands it to StoreDay.
struct DayChange {
    QString key;      // day key "YYYYMMDD<employee>"
    QString newLine;  // the complete new month-file line; empty when the day becomes empty
    int itemCount = 0;
    DayWriter writer = DayWriter::Editor;
    QStringList removedDescriptionKeys;  // extended descriptions to remove, by key
    QStringList addedDescriptions;       // "<description key>=<place>$§<detail>" lines to add
    QStringList changeRecords;           // lines for the change history
    QStringList hintLines;               // lines for dvthinw.vld
    // The day's and the descriptions' lines are found by their keys with
    // letter case counted: the online intake stores for a key that may differ
    // from another employee's only in case, and must not take that one's lines.
    bool exactKeys = false;
};

// What became of a day save.
enum class DaySaveResult {
    Stored,
    OtherMonth,               // the day is not of the shown month
    SynchronisationRunning,   // cloud mode while the synchronisation runs
    FolderMissing,            // the data folder is gone
    MonthFileUnavailable,     // the month file vanished or could not be created
    MonthLockHeld,            // another workstation holds the month lock
    MonthLockFailed,          // the month lock could not be created
    ChangeNumberUnavailable,  // cloud mode: no change-file number
    ReloadFailed,             // the month could not be read again (unreadable, damaged or cut)
    HistoryUnavailable,       // the change history could not take the records: nothing stored
    WriteFailed,              // the month, description or change file was not written
    CopyBehind,               // a copy of the folder behind what was folded when cloud mode went off
};

struct DayStoreState {
    StringList AppointmentHints;  // lines of dvthinw.vld
    StringList EventLogLines;     // dvtproto.vld as last read by the writer
    StringList EventLogScratch;
    QString enteredByName;      // display name of who enters the appointments
    QString editorEmployeeKey;  // key of the employee in the editor
    QString editorDayCaption;   // the editor's date caption
    // Day key of the employee-day open in the day dialog: the day dialog, the
    // editor, the quick entries and the lock release all act on it.
    QString dayEntryKey;
    // 2 when a reload read the month file again.
    int monthReloadState = 0;
    // Key of this run's last appointment change: a day key, or "W..." for recurring ones.
    QString lastChangedEntry;
};

// The notice for a month lock found held: the advice to clear the locks only
// for a lock file grown old, else that the month is busy for a moment.
QString HeldMonthLockText(const QString& lockPath);

// What became of a day save, and what was refused in the order met: why
// nothing was stored last. A stored day may still carry refusals: its
// description file, change records or hints were not written. When the month
// file was found not whole under the lock, linesAtRisk holds the month's
// lines a write would have lost; the caller keeps them (FinishDaySave).
struct [[nodiscard]] DaySaveOutcome {
    DaySaveResult result = DaySaveResult::Stored;
    std::vector<Refusal> refusals;
    StringList linesAtRisk;
    bool Stored() const { return result == DaySaveResult::Stored; }
};

// Stores the change into the shown month under the month lock, with its
// extended descriptions, change records and hints. Nothing of a change that
// was not stored is kept for a later save. A month that lost lines at its end
// without a record of their deletion is refused; with a talk that can ask,
// the user is asked (KeepHeldMonthQuestion after the refusal's text) whether
// to keep the month as this workstation holds it: "Ja" stores it with those
// lines put back, "Nein" stores nothing and tells nothing more. Either answer
// goes into the event log. So too for a month lacking days only the records
// tell of (KeepMonthWithRecordedDaysQuestion), held here or not: "Ja" puts
// them back as the records leave them.
DaySaveOutcome StoreDay(AppointmentsLayer& session, const DayChange& change, const UserTalk* talk = nullptr);
// The moments of a day save a test can stop a process at, as a kill or a
// crash would: MonthWritten, the month written and its records not yet.
enum class DaySaveStep { MonthWritten };
// Where the shown month's file lacks what it must hold (lacking: the
// Incomplete refusal of its read), whether the user may keep the month:
// lines this workstation holds, or days only the records tell of (not in
// cloud mode, which keeps no records in the data folder).
bool MayKeepMonth(const AppointmentsLayer& session, const Refusal& lacking);
// Whether a writer that is to change a day of the shown month, lacking as
// MayKeepMonth's, asks the user first with KeepLackingMonth: talk can ask,
// and the month, not change files (cloud mode), is written.
bool AsksToKeepMonthFirst(const AppointmentsLayer& session, const Refusal& lacking, const UserTalk* talk);
// StoreDay's question and keeping with no day changed: "Ja" stores the shown
// month as this workstation and the records leave it; "Nein" stores nothing
// and tells nothing (not Stored, no refusal).
DaySaveOutcome KeepLackingMonth(AppointmentsLayer& session, const UserTalk& talk);
// Called at each step; nothing is set in the program.
void SetDaySaveStepHook(std::function<void(DaySaveStep)> hook);

// What the user is asked after the text of a month refused for lines lost
// without a record.
QString KeepHeldMonthQuestion();
// The same where the month lacks days only the change records tell of,
// whether or not this workstation holds them: "Ja" stores the month with
// those days as the records leave them, naming the days whose present form
// they cannot tell (untold) and those they give nothing of (leftOut); it
// names the event log only where that is kept.
QString KeepMonthWithRecordedDaysQuestion(const QStringList& untold, const QStringList& leftOut,
                                          bool eventLogKept);
// What to do about a month's file a sync tool moved away for the moment:
// saving, the appointment was not stored; otherwise what was asked for is
// to be tried again.
QString FileAwayText(const QString& fileName, bool saving);

// Re-reads the shown month's files when the month file's time differs from
// session.poll.monthFileSeenTime; waitForLock waits up to two seconds for another
// workstation's month lock first. Nothing when the lists hold the file's state;
// the refusal when the file could not be read (the lists are kept).
[[nodiscard]] Refusal RereadMonthIfChanged(AppointmentsLayer& session, bool waitForLock);
// The same, but reads the file even when its time looks unchanged: a change
// written within the second of the last read leaves the same time text. The
// lists count as reloaded (dayStore.monthReloadState 2) only when they changed.
[[nodiscard]] Refusal RereadMonth(AppointmentsLayer& session, bool waitForLock);

// After a save refused a month file found not whole: one shorter than a single
// line while the save held lines, which a write would have lost, was emptied
// by a network error. The lines go into a dated copy in the user's Documents
// folder, mailed when an account is set up.
struct [[nodiscard]] TruncatedMonthCopy {
    Refusal notWritten;  // the copy could not be written: told before the text
    // What tells the user where (for the message box and the clipboard);
    // empty when the file is not so short or no lines were held: no copy then.
    QString text;
};
TruncatedMonthCopy KeepTruncatedMonthCopy(AppointmentsLayer& session, const StringList& linesAtRisk);
// KeepTruncatedMonthCopy with its text put on the clipboard: what the user is
// to read, in order (the copy not written, then where it went).
[[nodiscard]] std::vector<Refusal> KeepLinesAtRisk(AppointmentsLayer& session, const StringList& linesAtRisk);
// The end of every StoreDay: its lines at risk kept; the save's refusals and
// then the copy's, for the caller to tell in this order.
[[nodiscard]] std::vector<Refusal> FinishDaySave(AppointmentsLayer& session, const DaySaveOutcome& save);

// Removes the day store's dayEntryKey from lockterm.vld; the refusal when its
// mutex could not be taken or the list not be read or written.
[[nodiscard]] Refusal GiveBackDayLock(AppointmentsLayer& session);
// Adds lines to dvthinw.vld under its lock after a re-read; nothing when saved.
[[nodiscard]] Refusal AddHintLines(AppointmentsLayer& session, const QStringList& hintLines);

// A hint for an appointment entered by someone else:
// "<key>=DD.MM.YYYY HH:MM-HH:MM <kind, 16> <description, 39> <who> <today> <now>".
QString FormatHintLine(const AppointmentsLayer& session, const QString& employeeKey, const QString& date,
                       const QString& fromHour, const QString& fromMinute, const QString& toHour,
                       const QString& toMinute, const QString& kindName, const QString& description,
                       const QString& enteredBy);
