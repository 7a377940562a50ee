#pragma once
// The journal of changed appointments (zureride.vld): one name per changed
// employee-day ("YYYYMMDD<key>") or per changed set of recurring appointments
// ("wdk_<key>"), each listed once, value "1". The day and recurring stores add
// to it after a successful save; the web site's changes run reads it and takes
// away only the lines it handled. Core knows nothing of the web: it keeps the
// file.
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
// The recurring appointments of an employee.
[[nodiscard]] Outcome<JournalWrite> RecordChangedRecurring(CoreSession& session, const QString& employeeKey);

enum class JournalRead { Missing, Read, Failed };
// The journal's lines, read under its lock, with the names this workstation
// could not write (they are then the caller's).
[[nodiscard]] JournalRead ReadChangeJournal(CoreSession& session, StringList& lines);
// Under the lock and after a re-read, removes the lines named in handled;
// lines written meanwhile stay. True; false when the file was left as it was,
// with the store's refusal when the file was read cut or could not be written.
[[nodiscard]] Outcome<bool> RemoveNames(CoreSession& session, const QStringList& handled);

// Takes a lock file of the data folder without a message, with short retries:
// its holders keep it for moments, and one held for half a second is not
// waited for longer on the window thread. Released on every path.
class QuietDataLock {
  public:
    QuietDataLock(const CoreSession& session, const QString& lockName);
    ~QuietDataLock();
    QuietDataLock(const QuietDataLock&) = delete;
    QuietDataLock& operator=(const QuietDataLock&) = delete;
    bool Held() const { return taken_ == MarkerFile::Created; }
    MarkerFile Taken() const { return taken_; }

  private:
    QString path_;
    MarkerFile taken_ = MarkerFile::Failed;
};
