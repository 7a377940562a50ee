#pragma once
// Lock files in the data folder: an empty file "~<name>" marks its file as
// being written. Created exclusively, so two workstations never both hold one.
#include <QString>
#include <span>

struct CoreSession;

// When a lock left behind counts as stale. Locks are held for moments; one
// found old was left by a workstation that stopped while holding it.
enum class LockAging {
    Never,       // stays until "Dateisperren aufheben"
    EarlierDay,  // stale when written before today
    Seconds,     // stale when older than staleAfterSeconds
};

// One lock or marker file the program takes in a data folder.
struct LockFileKind {
    const char* pattern;  // a name, or a wildcard ("*", "?", "[0-9]") for names built per month, year or key
    LockAging aging = LockAging::Never;
    int staleAfterSeconds = 0;
};

// Every lock and marker file of a data folder: "Dateisperren aufheben" removes
// what matches, and the stale rules read their ages from it.
std::span<const LockFileKind> LockFileTable();
// The table's entry for a lock's file name; nullptr when no entry matches.
const LockFileKind* LockFileKindOf(const QString& lockName);
// Seconds since the file at path was last written, by the program's clock;
// -1 when it does not exist.
qint64 LockFileAgeSeconds(const QString& path);
// True when the lock file at path exists and is stale by its table entry.
bool IsStaleLockFile(const QString& path);

// Outcome of creating a lock (marker) file exclusively. Held means the name
// existed at the moment of the attempt, even when it is gone a moment later.
enum class MarkerFile { Created, Held, Failed };
// Creates path empty in one step unless it exists; the one classification of
// every lock taker, so that a lock given back during a failed attempt is
// never taken for a failure.
MarkerFile CreateMarkerFile(const QString& path);

// True when the lock was taken; false when it is held (after the held-lock
// message, none for "~dvbackup.vld") or could not be created.
[[nodiscard]] bool AcquireLockFile(CoreSession& session, const QString& lockName);
// The held-lock or could-not-create notice of AcquireLockFile for a lock
// that was not taken; nothing for Created.
void ShowLockRefusal(const QString& lockName, MarkerFile taken);
// Deletes the lock file if it exists; tells the user when it cannot be deleted.
void ReleaseLockFile(CoreSession& session, const QString& lockName);
// "Dateisperren aufheben": removes every lock of the data folder, empties the
// day and recurring lock lists, reports and returns the count.
int ResetAllLocks(CoreSession& session);

// Holds a lock for a scope; releases it on every path if it was taken.
class LockFileGuard {
  public:
    LockFileGuard(CoreSession& session, const QString& lockName)
        : session_(session), name_(lockName), held_(AcquireLockFile(session, lockName)) {}
    ~LockFileGuard() { Release(); }
    LockFileGuard(const LockFileGuard&) = delete;
    LockFileGuard& operator=(const LockFileGuard&) = delete;
    bool Held() const { return held_; }
    void Release() {
        if (held_) ReleaseLockFile(session_, name_);
        held_ = false;
    }

  private:
    CoreSession& session_;
    QString name_;
    bool held_;
};
