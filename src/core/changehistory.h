#pragma once
// What every appointment writer shares while it builds change records, and the
// marker files that guard the change history of a month (gvYYYYMM.vld).
#include <QDate>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <utility>

#include "core/lockfiles.h"
#include "core/stringlist.h"

struct CoreSession;

struct ChangeHistoryState {
    StringList PendingChangeLines;  // records of one save; each writer empties it first
    QString ChangeLogPath;          // gvYYYYMM.vld being appended
    QString ChangeLogLockName;      // its lock, relative to the data folder
    // 0 employee, 1 appointment, 2 sickness, 3 vacation, 5 system administrator, 9 none needed.
    int PasswordKindUsed = 9;
    QString ChangeEmployeeDate;  // "<key>#DD.MM.YY", or "<key>#wdk.Ter" for recurring ones
    QString ChangeTimeText;      // "HH:MM-HH:MM" or "ganztags"
    QString ChangeDescription;
    QString ChangeKindText;
    QString ChangeFunctionCode = QStringLiteral("TA");
    int ChangeKindIndex = 0;
    std::array<int, 11> RowDeletedFlags{};  // per editor row: its delete button was pressed
    StringList WorkList;                    // the history file while lines are appended
};

// Tries up to `tests` times, waiting waitMs after each try that found the
// marker held (after the last one too when waitAfterLast).
MarkerFile TakeMarkerFile(const QString& path, int tests, int waitMs, bool waitAfterLast);

void DeleteMarkerFile(const QString& path);

// Deletes a marker this code created, on every way out of a scope.
class MarkerFileGuard {
  public:
    explicit MarkerFileGuard(QString path) : path_(std::move(path)) {}
    ~MarkerFileGuard();
    MarkerFileGuard(const MarkerFileGuard&) = delete;
    MarkerFileGuard& operator=(const MarkerFileGuard&) = delete;

  private:
    QString path_;
};

// Takes a marker with tests 1 s apart; else the refusal with the text the
// user is to read: staleText for a marker left long ago, busyText for one
// another workstation holds at the moment (HeldLockText), failedText when it
// cannot be created.
[[nodiscard]] Refusal TakeMarker(const QString& path, int tests, bool waitAfterLast, const QString& staleText,
                                 const QString& failedText, const QString& busyText);
// Creates path empty when it is missing; failedText as the refusal when it could not be.
[[nodiscard]] Refusal EnsureFile(const QString& path, const QString& failedText);

// 1 when the marker session.dataFolder.path + name was created here, 0 when it exists
// or could not be created.
int CreateMutexFile(CoreSession& session, const QString& name);
// Deletes session.dataFolder.path + name if it exists; silent.
void DeleteMutexFile(CoreSession& session, const QString& name);

// The source code of the records a restore from a backup writes.
inline const QString kRestoreSource = QStringLiteral("WH");

// Change record codes.
inline const QString kRecordDeleted = QStringLiteral("100000");
inline const QString kRecordNew = QStringLiteral("200000");
// "3" and a digit per change (1 changed, 0 not): kind, times, description,
// extended description, mark; "300000" is no change.
QString ChangedRecordCode(bool kind, bool times, bool description, bool extended, bool mark = false);

// The time field of a change record: "HH:MM-HH:MM" of the stored times, or
// "ganztags" for an all-day item (stored as 01:15-01:30).
QString RecordTimeText(const QString& fromHHMM, const QString& toHHMM);

// Whether change records (in the order written) tell that what a month file's
// line held was deleted: for a day line ("<day key>=<items>") every item of the
// day, for an extended description's line ("<day key>HHMMHHMM---<kind>=...")
// its appointment. Items are told apart by their employee-day and times. A
// change or a new item that no later record deletes leaves the day with items:
// a line gone without such records was lost, not deleted.
bool RecordsTellDeletion(const QStringList& records, const QString& line, bool descriptionLine);

// A day line ("<day key>=<items>") as the records written after it (in
// order) leave it: without the items they delete, with the items they tell
// of as new since (such a record holds the item whole). An item changed
// since keeps the value held here (a change record holds only the old one),
// one told of since goes back as its last record held it. Items are told
// apart by what the records chain of them: a deletion is of the item whose
// times, description and kind as last told it holds (a change record tells
// which of them changed). Where the records leave open which item a
// deletion meant, none of those it may have meant is left, unless they are
// alike: identical items are counted, so a deletion takes one of them and
// each form is left as often as every reading of the records leaves it.
// kindNames: the
// names of the kinds in use, the first of kind letter "E" (KindLetter(1)).
struct DayLeft {
    QString line;  // empty when nothing is left
    // The records cannot tell the present form of an item they leave alive
    // (changed since, or left by one reading of them and not by another).
    bool untold = false;
};
DayLeft DayLeftByRecords(const QString& dayLine, const QStringList& records, const QStringList& kindNames);

// The records that delete every item the records (in the order written)
// leave on the days named ("<employee>#DD.MM.YY"), each told with the kind,
// times and description of the record that last told of it.
QStringList RecordsDeletingWhatIsLeft(CoreSession& session, const QStringList& records,
                                      const QSet<QString>& dayNames, const QString& sourceCode);
// Fills ChangeEmployeeDate ("<key>#DD.MM.YY"), ChangeKindText, ChangeTimeText
// ("HH:MM-HH:MM", "ganztags" for an all-day item) and ChangeDescription.
void SetChangeRecordFields(CoreSession& session, const QString& employeeKey, const QDate& date,
                           const QString& kindName, const QString& fromHHMM, const QString& toHHMM,
                           const QString& description);
// One record from the fields, "#" after each: code, today "DD.MM. HH:MM",
// Windows user, password kind, source code (FE, FW, SE, KT, TA, IC, OD, WE),
// employee and date, kind (16), time (14), description (60).
QString FormatChangeRecord(CoreSession& session, const QString& code, const QString& sourceCode);
// The records that delete every item of a month file's day line
// ("<day key>=<items>"), as a writer that removes the line records them.
QStringList DeletionRecordsOfDayLine(CoreSession& session, const QString& dayLine, const QString& sourceCode);
// The records of code (new, deleted) of every item of a day line, as a writer
// that adds or removes the line records them.
QStringList RecordsOfDayLine(CoreSession& session, const QString& dayLine, const QString& code,
                             const QString& sourceCode);
// Adds FormatChangeRecord(code, sourceCode) to PendingChangeLines.
void AddChangeRecord(CoreSession& session, const QString& code, const QString& sourceCode);

// The change history of today's month held for appending: locked (five
// tries, 750 ms apart), found as this workstation saw it and read whole
// before anything else is written, so that a save that writes a month and
// then cannot record it never happens. The lock is released when it goes.
// Lock order: a month's lock is always taken before the history's, and no
// writer takes a month's lock while it holds a history's.
class HistoryAppend {
  public:
    explicit HistoryAppend(CoreSession& session);
    ~HistoryAppend();
    HistoryAppend(const HistoryAppend&) = delete;
    HistoryAppend& operator=(const HistoryAppend&) = delete;

    // Takes the lock; the refusal when it stayed held or cannot be created.
    [[nodiscard]] Refusal Lock();
    // Reads the history under the lock. existed, asked only of a history
    // found missing: whether another workstation wrote records into it since
    // this workstation's look (it changed the month); then it was moved away:
    // it is looked for again for about a second and never made anew. The
    // refusal when it is missing so, not as seen, or not whole.
    [[nodiscard]] Refusal Read(const std::function<bool()>& existed = {});
    // Appends records to the history read and writes it, reading it again
    // where another program changed it meanwhile.
    [[nodiscard]] Refusal Append(const QStringList& records);

  private:
    CoreSession& session_;
    QString lockPath_;
    bool held_ = false;
    bool existed_ = false;
};

// The refusal of a history that other workstations wrote to since this one
// looked and that is not in the data folder now.
[[nodiscard]] Refusal HistoryAwayText(const QString& historyPath);

// What a writer tells whose records the history could not take: why, then
// notDone ("Der Termin wurde nicht gespeichert") and that what it would have
// changed (changed: "der Monat") is as it was.
[[nodiscard]] Refusal NotRecorded(const Refusal& why, const QString& historyPath, const QString& notDone,
                                  const QString& changed = QStringLiteral("der Monat"));

// A writer's change of a shared file stored with the records that tell of it,
// or not at all: Lock() right after the file's own lock and before the file
// is read, then Store(). Every other workstation judges a month by those
// records, so none may be missing beside the change they tell of. Every
// writer of a month goes through Store's one sequence: read the file under
// its lock and judge it, find the history as seen, make the change, append
// the records, and put back what the change replaced where they cannot be
// appended.
class RecordedChange {
  public:
    explicit RecordedChange(CoreSession& session) : history_(session) {}
    // Takes the history's lock; the refusal when it stayed held or cannot be
    // created. A change stored without it has no records (cloud mode).
    [[nodiscard]] Refusal Lock();
    bool Locked() const { return locked_; }
    enum class Stored { Yes, ReadRefused, HistoryRefused, ChangeFailed };
    struct Steps {
        // The file read and judged under its lock; none where it was read before Store.
        std::function<Refusal()> read;
        std::function<Refusal()> change;
        // Puts back what change replaced.
        std::function<Refusal()> undo;
        // The records, taken after the read (which may lock the history, see Lock()).
        std::function<QStringList()> records;
        // Asked of a history found missing: whether another workstation wrote
        // records into it since this one looked (then it was moved away).
        std::function<bool()> historyExisted;
        // How often a file another program changed between the read and the
        // write (change refused with IsChangedSinceRead) is read and written.
        int writesTried = 1;
    };
    // ReadRefused: read's refusal; HistoryRefused: nothing was changed, or
    // the change was put back (the refusal says why); ChangeFailed: change's
    // own refusal, nothing was appended.
    [[nodiscard]] Outcome<Stored> Store(const Steps& steps);
    [[nodiscard]] Outcome<Stored> Store(const std::function<Refusal()>& change,
                                        const std::function<Refusal()>& undo, const QStringList& records) {
        return Store(Steps{{}, change, undo, [&records] { return records; }});
    }

  private:
    HistoryAppend history_;
    bool locked_ = false;
};

// Appends records (the pending PendingChangeLines, or a writer's own) to the
// change history of today's month under its lock (HistoryAppend). Pending
// lines stay pending. The refusal when the lock stayed held or the history
// could not be read or written.
[[nodiscard]] Refusal AppendRecords(CoreSession& session, const QStringList& records);
