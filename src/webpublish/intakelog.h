#pragma once
// Reading the daily intake log back: its colours, the blocks of logged
// entries, the lookup of an entry in the month file, and the line that a
// correction by hand adds to its block.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct WebPublishLayer;

enum class ApplyOutcome;

enum class IntakeLineColour { Black, Red, Green };
// "!" at character 18 is red, "#" green, everything else black.
[[nodiscard]] IntakeLineColour IntakeLogLineColour(const QString& line);

// One logged entry as the editor shows it.
struct LoggedEntry {
    int firstLine = -1;  // the T1 line
    int endLine = -1;    // the separator line closing the block
    QString stamp;       // "DD.MM. HH:MM:SS"
    QString employee;
    QString date;  // DD.MM.YYYY (a logged YYYY-MM-DD is turned round)
    QChar kind;
    QString fromHour, fromMinute, toHour, toMinute;
    QChar action;  // 'N' new, 'L' delete
    QString description, place, detail;
};
// The entry whose T0 to T3 line is at line; nothing for any other line.
[[nodiscard]] std::optional<LoggedEntry> ReadLoggedEntry(const QStringList& lines, int line);

// The lookup keys of an entry: YYYYMMDD and the employee, and kind, times and
// description. allDay replaces the times of a G, K or U entry that spans the
// working hours by the all-day times, as the plan stores them.
struct EntryLookup {
    QString dayKey;
    QString text;
};
[[nodiscard]] EntryLookup EntryLookupOf(const LoggedEntry& entry, bool allDay, int workHoursFrom,
                                        int workHoursTo);
// Whether the month file of the day key holds the entry text as an item; the
// refusal when the month file cannot be read.
[[nodiscard]] Outcome<bool> FindInMonthFile(WebPublishLayer& session, const EntryLookup& lookup);

// The manual line "<stamp> : # Termin manuell übernommen # ..." ("gelöscht" for a deletion).
[[nodiscard]] QString ManualLogLine(const QString& stamp, const LoggedEntry& entry, const QString& kindName,
                                    bool deleted);
enum class ManualLineResult { Written, NoLog, Locked, NotWritten };
// Puts the line above the separator of the block that starts with the T0
// line t0Line, under the log's lock and in the log as it is on disk now.
// The line's index in the file on success.
struct [[nodiscard]] ManualLineOutcome {
    ManualLineResult result = ManualLineResult::NotWritten;
    int line = -1;
    Refusal refusal;  // why the line was not written: no log, its lock, its read or write
};
[[nodiscard]] ManualLineOutcome AddManualLogLine(WebPublishLayer& session, const QDate& day,
                                                 const QString& t0Line, const QString& line);

// The lines of the day's log; nothing when the day has none, or when it
// cannot be read (refusal says why).
[[nodiscard]] std::optional<QStringList> ReadIntakeLog(WebPublishLayer& session, const QDate& day,
                                                       Refusal& refusal);
// The days of the month that have a log.
[[nodiscard]] QSet<int> DaysWithIntakeLog(WebPublishLayer& session, int year, int month);

// ---- Applying a logged entry again by hand -------------------------------------
// The entry as the intake's fields; actionText is "Neu" or "Löschen", whose
// first letter is the action.
[[nodiscard]] StringList ManualEntryFields(const LoggedEntry& entry, const QString& actionText);
struct [[nodiscard]] ManualApplyResult {
    ApplyOutcome applied;
    bool foundBefore = false, foundAfter = false;
    // Whether the application took effect and so earned its line in the log.
    bool lineDue = false;
    QString line;
    ManualLineOutcome logged;       // NotWritten when no line was due
    std::vector<Refusal> refusals;  // in the order met, for the viewer to show
};
// Applies the entry through the intake's manual mode and, when it took effect
// (a new entry is in the month afterwards; an entry to delete was there before
// and is gone after), adds the manual line to the block of t0Line in the log
// of logDay. kindName is the kind's display name ("???" in the line when empty).
[[nodiscard]] ManualApplyResult ApplyLoggedEntryByHand(WebPublishLayer& session, const LoggedEntry& entry,
                                                       const QString& actionText, const QString& kindName,
                                                       const QDate& logDay, const QString& t0Line,
                                                       int workHoursFrom, int workHoursTo);

// ---- The viewer's month calendar ---------------------------------------------
// Cells of 21 x 18 px, six rows of seven days from Monday; (x, y) relative to
// the top-left corner of the first cell. The day clicked, or 0: a cell takes
// clicks from 1 to 21 px right of its left edge and 1 to 12 px below its top.
[[nodiscard]] int LogCalendarDayAt(int x, int y, const QDate& firstOfMonth);
enum class CalendarStep { MonthBack, MonthForward, YearBack, YearForward };
// Moves the shown month within January 1980 to December 2030; false when the
// step would leave that range (nothing changes then).
[[nodiscard]] bool StepLogCalendar(int& year, int& month, CalendarStep step);
