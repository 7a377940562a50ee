#pragma once
// The journal of changed appointments (zureride.vld): one name per changed
// employee-day ("YYYYMMDD<key>") or per changed set of recurring appointments
// ("wdk_<key>"), each listed once, value "1". The day and recurring stores add
// to it after a successful save; the web site's changes run takes its names
// when it starts and gives them back when it ends. Core knows nothing of the
// web: it keeps the file.
//
// A taken name stays in the file with the run's mark as its value ("~" and
// hex digits), so that a run that is killed loses nothing: its names keep a
// mark that no live run gives back, and the next run takes them again. A save
// during a run finds its name marked and lists it anew ("1"), so the run's
// give-back leaves it for the next run.
#include <QString>
#include <QStringList>

#include "core/lockfiles.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

struct ChangeJournalState {
    // Names this workstation could not write (the journal's lock was held or
    // the file unwritable): written with the next name, or handed to the next
    // changes run of this workstation, so that no changed day is left out.
    QStringList unrecorded;
};

enum class JournalWrite { Written, AlreadyListed, CloudMode, LockHeld, Failed };

// Adds "<name>=1" (and the names not written before) under the journal's lock
// after a re-read. Cloud mode writes nothing: its writers leave the shared
// files alone. On LockHeld and Failed the name is kept for the next write;
// Failed comes with the store's refusal when the file was read cut or could
// not be written.
[[nodiscard]] Outcome<JournalWrite> RecordName(CoreSession& session, const QString& name);
// An employee-day by its day key "YYYYMMDD<employee key>".
[[nodiscard]] Outcome<JournalWrite> RecordChangedDay(CoreSession& session, const QString& dayKey);
// Many employee-days at once, under one hold of the lock.
[[nodiscard]] Outcome<JournalWrite> RecordChangedDays(CoreSession& session, const QStringList& dayKeys);
// The recurring appointments of an employee.
[[nodiscard]] Outcome<JournalWrite> RecordChangedRecurring(CoreSession& session, const QString& employeeKey);

// Writes the names this workstation could not write before, waiting for a
// held lock tries times waitMs apart: for a run that must not end with a
// changed day left out. Written when none is left.
[[nodiscard]] Outcome<JournalWrite> RecordUnrecordedNames(CoreSession& session, int tries, int waitMs);

enum class JournalRead { Missing, Read, Failed };
struct TakenJournal {
    StringList lines;  // every line of the journal, the unrecorded names among them
    // The value the taken lines carry in the file; empty when the file could
    // not be marked: its lines then stay listed as they were.
    QString mark;
    Refusal refusal;  // why the file could not be read whole or written
};
// Under the lock and after a re-read, takes every line of the journal (a dead
// run's too) with the names this workstation could not write, and marks them
// as this run's in the file.
[[nodiscard]] JournalRead TakeChangeJournal(CoreSession& session, TakenJournal& taken);
// Under the lock and after a re-read, removes the lines that still carry the
// mark and lists unfinished (names whose pages were not made) anew; lines
// listed anew meanwhile stay. True; false when the file was left as it was,
// with the store's refusal when the file was read cut or could not be written.
[[nodiscard]] Outcome<bool> GiveBackChangeJournal(CoreSession& session, const QString& mark,
                                                  const QStringList& unfinished);

// Takes a lock file of the data folder without a message, with short retries:
// its holders keep it for moments, and one held for half a second is not
// waited for longer on the window thread. Released on every path.
class QuietDataLock {
  public:
    QuietDataLock(const CoreSession& session, const QString& lockName, int tests = 10, int waitMs = 50);
    ~QuietDataLock();
    QuietDataLock(const QuietDataLock&) = delete;
    QuietDataLock& operator=(const QuietDataLock&) = delete;
    bool Held() const { return taken_ == MarkerFile::Created; }
    MarkerFile Taken() const { return taken_; }

  private:
    QString path_;
    MarkerFile taken_ = MarkerFile::Failed;
};
