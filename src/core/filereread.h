#pragma once
// A writer's read of a shared file under its lock, before it writes the file
// back whole. A file found empty, cut inside a line or between the CR and LF
// of its last line, or missing its byte-order mark (an enciphered one: its
// trailer, which ends its one line), or a month much shorter than this
// workstation last read or wrote it, or a month read here with text that is
// missing now, may be a copy still being replaced or moved by a sync tool or
// over a network share: taking it would write its loss back as the truth. It
// is read again a few times with short waits; when it stays so, nothing is
// taken, the notice names the file, and the writer writes nothing. Another
// missing file reads as an empty list, as ever.
//
// A month's day lines are judged by what the data folder records of them
// (core/monthjudge.h): lines read here whole before and days the change
// history leaves with items that the file lacks are never written over,
// however long it stays so, an emptied file's too; only the user may choose to
// keep this workstation's month where what it lacks are lines held here. A
// month's extended descriptions that end early (the last line is one read
// here before, and the lines that followed it then are gone) are taken when
// the change records written since tell the deletion of every line lost. A
// month is written only over the file its writer read: one changed or moved
// meanwhile is refused, and one another program is still writing is waited
// for, about a second at most.
#include <QString>

#include "core/listedit.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

enum class Reread { Read, NotWhole, Failed };

// LoadData's read (tries, deciphering) with that check; Incomplete when not whole.
[[nodiscard]] Refusal RereadData(CoreSession& session, const QString& path, StringList& list);
// LoadTextFileOnce's read (one try, no deciphering) with that check: ReadFailed,
// Damaged (not decoded) or Incomplete.
[[nodiscard]] Refusal RereadTextOnce(CoreSession& session, const QString& path, StringList& list);
// LoadList's read with that check: Incomplete when not whole.
[[nodiscard]] Outcome<ListLoad> RereadList(CoreSession& session, const QString& path, StringList& list);

// A look at a month (the main window's poll): one read, no waits. A file
// that lost what this workstation saw of it (cut, emptied, ending early with
// lines lost without a record, or missing after it was seen with text) is not
// taken: Incomplete, and the list stays as it was, the month as last read
// whole. A month never seen reads as LoadData reads it.
[[nodiscard]] Refusal LookAtData(CoreSession& session, const QString& path, StringList& list);

// The day save's re-read of its month's files under the month lock:
// RereadData's check; mustExist: a file missing at the read is never taken
// for an empty one (the save found it before it took the lock). Kept: the
// lines lost at its end without a record of their deletion are no reason to
// refuse; they are put back after the lines read (the user chose to keep
// this workstation's month).
// KeptWithoutDays: the same, and days only the records tell of are no reason
// to refuse either (the user chose to store the month with them as the
// records leave them: the save puts them back).
// putBack: the lines so put back after those the file holds.
enum class HeldLines { Refused, Kept, KeptWithoutDays };
[[nodiscard]] Refusal RereadToSave(CoreSession& session, const QString& path, StringList& list,
                                   HeldLines held, bool mustExist, QStringList* putBack = nullptr);
// How many lines held here a month refused as Incomplete lacks with nothing
// recorded of their deletion; 0 for a month cut or missing.
[[nodiscard]] int LinesLostWithoutRecord(const Refusal& refusal);
// A month's day lines judged as a writer judges them, once, without waits
// and without remembering anything: the Incomplete refusal when the file
// lacks what it must hold; nothing for a whole month or any other file.
[[nodiscard]] Refusal MonthLacking(CoreSession& session, const QString& path);
// The days ("<employee> am DD.MM.YY") a month refused as Incomplete lacks
// that only the change records tell of.
[[nodiscard]] QStringList DaysOnlyRecorded(const Refusal& refusal);
// The text of a month refused as Incomplete before the question whether to
// keep the month: it names that choice, which RefusalText leaves to the
// windows that can keep one (a box that tells it has no button for it).
[[nodiscard]] QString RefusalTextBeforeKeeping(const Refusal& refusal);
// The days ("<employee> am DD.MM.YY") keeping the month held here puts back
// with an item whose present form the change records cannot tell.
[[nodiscard]] QStringList DaysPutBackUntold(const Refusal& refusal);
// The lines of this workstation's last whole read or write of a month.
[[nodiscard]] QStringList LastWholeLines(CoreSession& session, const QString& path);

// Whether a month's day lines, missing now, were removed by this program with
// every line recorded as deleted: a month with no lines, which the next save
// begins anew. Not so for a month the records leave with items (a sync tool
// has it away) nor for one that no record tells of.
[[nodiscard]] bool MonthRemovedAsRecorded(CoreSession& session, const QString& path);

// Whether this workstation read or wrote path whole with text in it: missing
// now, it was moved away or lost, never new.
[[nodiscard]] bool SeenWithText(CoreSession& session, const QString& path);
// Whether this workstation read or wrote path whole at all.
[[nodiscard]] bool SeenWhole(CoreSession& session, const QString& path);
// A workstation has seen what it wrote: the records it appended to a change
// history that held recordsBefore records (sizeBefore bytes) under its lock,
// and every record before them. Each month remembered with the history as it
// was then counts them as seen, so that a later deletion of what it stored is
// taken as one.
void NoteOwnRecords(CoreSession& session, const QString& historyPath, qint64 sizeBefore,
                    const QStringList& written, qsizetype recordsBefore);
// Forgets what this workstation saw of path: it begins anew (a new month file).
void ForgetWholeFile(CoreSession& session, const QString& path);

// SaveList, remembering the written form for the next re-read under the lock.
[[nodiscard]] Refusal SaveList(CoreSession& session, const QString& path, const StringList& lines);
