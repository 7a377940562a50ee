#pragma once
// What a month file must hold, judged from what the data folder records of
// it rather than from one workstation's memory: the day lines this
// workstation last read whole, plus every item the change history records as
// added or changed since, minus every item it records as deleted after. A
// workstation that has not yet judged a month whole counts every record of
// the month instead. A file that lacks an employee-day so left with items is
// not the month: no writer stores into it. Where the folder keeps no history
// of the months since the read, the change journal tells which days changed,
// and only the lines read here count.
//
// The change history is the evidence: one this workstation saw that is
// missing now, holds fewer records or begins otherwise is never taken, and
// never made anew.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/changesmark.h"
#include "core/refusal.h"
#include "core/stringlist.h"
#include "platform/fileidentity.h"

struct CoreSession;

// The history and journal as they are now, for a month about to be read or
// written whole; nothing for other files.
ChangesMark MarkChanges(CoreSession& session, const QString& path);

// Whether path is a month's file of day lines ("dvYYYYMM.vld").
bool IsDayLinesFile(const QString& path);
// A month's change history (gvYYYYMM.vld).
bool IsChangeHistoryFile(const QString& path);

struct MonthVerdict {
    // Lines this workstation holds of the month whose employee-days the
    // records leave with items and the file lacks: what keeping the month
    // held here puts back, without the items recorded as deleted since and
    // with those recorded as new since.
    QStringList lostLines;
    // The same days this workstation holds no line of, "<employee> am DD.MM.YY".
    QStringList recordedDays;
    // Of the days lostLines put back, those of an item the records leave
    // alive and cannot tell the present form of, as recordedDays.
    QStringList untoldDays;
    // A change history missing, shorter or beginning otherwise than this
    // workstation saw it: its path. Nothing else is judged then.
    QString historyNotAsSeen;
    bool Whole() const { return lostLines.isEmpty() && recordedDays.isEmpty() && historyNotAsSeen.isEmpty(); }
};

// Judges the day lines now read from path. held: the lines this workstation
// last read of it, with the mark taken before that read (none: never read).
// Judged whole (heldJudged), they and the records since are the month;
// otherwise every record of the month is, and held gives the lines to put
// back. Where the folder keeps no history of those months, held and what the
// journal gained since the mark are all there is to judge by.
MonthVerdict JudgeMonth(CoreSession& session, const QString& path, const QStringList& held,
                        const ChangesMark* mark, bool heldJudged, const QStringList& now);

// The rule itself, apart from files: now (a month's day lines) judged by the
// lines this workstation held (held) and the records written after its look
// (sinceLook; otherwise every record of the month, and held only gives the
// lines to put back). journalled: day keys (lower case) the change journal
// names since the look, where the folder keeps no history. kindNames as
// DayLeftByRecords's. A record holds an employee's key cut: a day of a cut
// key counts as there only where the file's lines of it hold every item the
// records leave; sharedCuts, the cuts more than one employee's key cuts to
// (and any cut two keys of the lines share), are days the records cannot
// tell whose they are: named, never put back.
MonthVerdict JudgeDayLines(const QStringList& held, bool sinceLook, const QStringList& records,
                           const QStringList& now, int year, int month, const QStringList& kindNames,
                           const QSet<QString>& journalled = {}, const QSet<QString>& sharedCuts = {});

// Whether the month of path, missing now, was removed on purpose: judged with
// no lines (held, mark and heldJudged as JudgeMonth's), it lacks nothing, and
// the records of the month tell a deletion of its lines, in whichever
// month's history they stand. Without such a record its absence is no
// removal (a sync tool has it away).
bool RecordsTellMonthRemoved(CoreSession& session, const QString& path, const QStringList& held,
                             const ChangesMark* mark, bool heldJudged);

// The records that delete what the change records leave on the days named
// ("<employee> am DD.MM.YY", as MonthVerdict::recordedDays) of the month of
// path: a month stored without those days (the user chose so) is then whole
// by every workstation's records. sourceCode as in every record.
QStringList RecordsLeavingOutDays(CoreSession& session, const QString& path, const QStringList& days,
                                  const QString& sourceCode);

// The day lines the records of the month of path give the days named
// ("<employee> am DD.MM.YY", as MonthVerdict::recordedDays): every item
// recorded new and not deleted, in its last recorded form. untold: the days
// among them whose present form the records cannot tell; leftOut: those of
// which they make no line (nor name one employee key, matched among
// employeeKeys by the cut a record holds).
struct DaysByRecords {
    QStringList lines, untold, leftOut;
};
DaysByRecords DaysAsRecorded(CoreSession& session, const QString& path, const QStringList& days,
                             const QStringList& employeeKeys);

// For a month's extended descriptions: of the lines read here whole (seen,
// read after mark), those lost at the end of now (its last line is one seen
// and every line after it then is gone) with nothing recorded of their
// deletion; nothing when it ends as seen.
std::optional<QStringList> DescriptionsLostAtItsEnd(CoreSession& session, const QStringList& seen,
                                                    const ChangesMark& mark, const QStringList& now);

// Whether a month's extended descriptions, missing now, were removed with
// their appointments: the records since the mark tell the deletion of every
// line read here (seen).
bool DescriptionsRemovedAsRecorded(CoreSession& session, const QStringList& seen, const ChangesMark& mark);

// A writer's look at the change history it is about to append to: missing,
// shorter or beginning otherwise than this workstation last saw it, it is
// looked at again a few times over about a second; the refusal that names it
// when it stays so. Nothing for a history this workstation never saw.
[[nodiscard]] Refusal HistoryAsSeen(CoreSession& session, const QString& historyPath);
// The refusal that names a history not as this workstation saw it.
[[nodiscard]] Refusal HistoryNotAsSeen(const QString& historyPath);
// A mark taken before this workstation appended records (appended) to a
// history other than today's moves past them where nothing came between.
void MarkPastOwnRecordsElsewhere(ChangesMark& mark, const QString& historyPath, qint64 sizeBefore,
                                 qint64 sizeAfter, const QStringList& appended);
// Whether a history other than today's changed since the mark.
bool RecordsLaidElsewhereSince(const ChangesMark& mark);
// The history as this workstation read or wrote it whole.
void NoteHistory(CoreSession& session, const QString& historyPath, const QStringList& lines);

// Of the change records (core/changehistory.cpp): the name the records give
// a day key's employee-day ("<employee>#DD.MM.YY", the employee cut as in a
// record); empty for a text that is no day key.
QString RecordedDayName(const QString& dayKey);
// The employee-days of a month that its day lines ("<day key>=<items>", the
// state the records start from) and the records written after them (in
// order; those of other months are passed over) leave with items, by
// RecordedDayName. An item counts from its new record, or from its day line,
// until a record deletes it; a changed one (its record holds the old value)
// counts on under times no record holds. sinceLook: dayLines were read at a
// look and records are every one since, so every item is known; a deletion
// of none known then takes one (its record holds a form not seen here).
QSet<QString> RecordedDaysWithItems(const QStringList& dayLines, const QStringList& records, int year,
                                    int month, bool sinceLook = false);
// The times ("HH:MM-HH:MM", "ganztags", as a record holds them) of the items
// that the day lines and the records leave on one employee-day (name as
// RecordedDayName's), counted as RecordedDaysWithItems counts them, and how
// many more they leave whose times no record holds (changed since).
struct TimesLeft {
    QStringList times;
    int unknown = 0;
};
TimesLeft RecordedTimesOfDay(const QString& name, const QStringList& dayLines, const QStringList& records,
                             bool sinceLook);
// The times of a day line's items, as a record holds them.
QStringList RecordedTimesOfLine(const QString& dayLine);

// What the judge keeps of a session's histories, held beside the store's
// memory of the files it read whole (JudgeMemorySlot).
struct MonthJudgeMemory {
    // What was seen of a history is its records, never its bytes: one
    // written again in the other form (plain or enciphered) holds the same.
    struct Seen {
        bool existed = false;
        qsizetype lines = 0;  // 0: not read whole yet
        QString first, last;  // its first record and the last one seen
    };
    QHash<QString, Seen> histories;
    // A history as last read: the file, its bytes and its lines.
    struct Read {
        std::optional<FileIdentity> file;
        QByteArray bytes;
        QStringList lines;
    };
    QHash<QString, Read> reads;
    // A history's records of one month ("<history path>|.MM.YY#"), where
    // only those are kept.
    struct Part {
        std::optional<FileIdentity> file;
        QStringList lines;
    };
    QHash<QString, Part> parts;
    // The months a history holds records of (YY * 100 + MM, as a record's
    // date names them), as its file was when looked through: where a month's
    // records lie, so that judging it reads only the histories holding some.
    struct Holding {
        std::optional<FileIdentity> file;
        QSet<int> months;
    };
    QHash<QString, Holding> holdings;
};

MonthJudgeMemory& JudgeMemory(CoreSession& session);
