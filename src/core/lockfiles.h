#pragma once
// Lock files in the data folder: an empty file "~<name>" marks its file as
// being written. Created exclusively, so two workstations never both hold one.
#include <QDateTime>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/refusal.h"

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
// "Now" on the data folder's clock: the time the file system gives a small
// file this workstation writes into folder at once. Lock files get their
// times from the same clock, whatever a workstation's own clock says.
// Invalid when the folder cannot be written.
QDateTime ShareNow(const QString& folder);
// Seconds the lock file at path has been there, on the clock of its folder;
// -1 when it does not exist, 0 when its time lies ahead or is absurd (a
// workstation that set it by a wrong clock), or the folder's clock is unknown.
qint64 LockFileAgeSeconds(const QString& path);
// True when the lock file at path exists and is stale by its table entry.
bool IsStaleLockFile(const QString& path);
// Gives the lock file at path the folder's current time, as a long run that
// holds it shows that it still runs.
void RenewLockFileTime(const QString& path);
// What a user is told about a lock held elsewhere: tryAgain while it is
// young (a save in progress), staleAdvice once it is stale by the table.
QString HeldLockText(const QString& lockPath, const QString& staleAdvice, const QString& tryAgain);
// The paragraph after a held lock's message: try again while it is young, the
// advice to clear the locks once it is stale; empty for a lock that the table
// never lets grow stale.
QString HeldLockAdvice(const QString& lockPath);
// That advice: "Dateisperren aufheben" in the settings.
QString LockResetAdvice();
// How often a window that holds a lock while it is open renews its time.
constexpr int kHeldLockRenewSeconds = 30;

// Outcome of creating a lock (marker) file exclusively. Held means the name
// existed at the moment of the attempt, even when it is gone a moment later.
enum class MarkerFile { Created, Held, Failed };
// Creates path empty in one step unless it exists; the one classification of
// every lock taker, so that a lock given back during a failed attempt is
// never taken for a failure. A lock created is told to this thread's ledger.
// With keptOpen, a file created stays open for writing there: its name may be
// another file a moment later, once a takeover under way moved it aside.
MarkerFile CreateMarkerFile(const QString& path, int* keptOpen = nullptr);

// Which file a lock was when it was taken: a lock given back and taken again
// at its name by someone else is another file, or the same inode written later.
struct LockFileIdentity {
    QString name;  // the file name in its folder
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const LockFileIdentity&) const = default;
};
// The identity of the file at path now; an empty name when there is none.
LockFileIdentity LockFileIdentityOf(const QString& path);
// A run that others may have to end when it stops (the online intake) keeps
// the locks it takes where they can read them, so that whoever ends it gives
// back exactly those, whatever their age.
// A lock it names is made first under its draft name and noted there, and
// only then takes its own name in one step: a run stopped at any moment has
// noted every lock it made, and whoever ends it recognises each by its identity.
class LockLedger {
  public:
    virtual ~LockLedger() = default;
    // Before the lock at path takes its name (from a draft), or after it was
    // made at its name where there is no draft.
    virtual void LockTaken(const QString& path, const LockFileIdentity& lock) = 0;
    // The name a lock at path is made under before it takes its own; empty
    // where the ledger makes no drafts there.
    [[nodiscard]] virtual QString DraftPath(const QString& lockPath) const {
        (void)lockPath;
        return {};
    }
};
// The draft names of the run whose key is runKey: "<lock>.neu-<runKey>".
[[nodiscard]] QString LockDraftSuffix(const QString& runKey);
// Called right after a lock was made at its name; tests stop a run there.
// Nothing runs in the program.
void SetLockMadeHook(std::function<void(const QString& path)> hook);
// The locks this thread takes while the scope lasts go into ledger.
class LockLedgerScope {
  public:
    explicit LockLedgerScope(LockLedger& ledger);
    ~LockLedgerScope();
    LockLedgerScope(const LockLedgerScope&) = delete;
    LockLedgerScope& operator=(const LockLedgerScope&) = delete;

  private:
    LockLedger* outer_;
};
// What became of a stopped run's lock that its ledger names.
enum class LedgerLockRelease { Released, Gone, Another, Stays };
// Removes the lock of folder (ends with "/") that lock names where it is still
// that very file: Gone when the name is free, Another when the file there is
// another's, Stays when it could not be removed.
LedgerLockRelease ReleaseLedgerLock(const QString& folder, const LockFileIdentity& lock);

// Takes the lock: nothing when taken, LockHeld or LockNotCreated when not.
// The backup lock ("~dvbackup.vld") is never told to the user.
[[nodiscard]] Refusal TakeLock(CoreSession& session, const QString& lockName);
// "~dvbackup.vld": a backup that finds it held skips its run without a word.
extern const QString kBackupLockName;
// The refusal for a lock in folder (ends with "/") that was not taken, a held
// one with its advice (HeldLockAdvice); nothing for Created.
[[nodiscard]] Refusal LockRefusalIn(const QString& folder, const QString& lockName, MarkerFile taken);
// Deletes one file: NotDeleted, naming it, when it stays.
[[nodiscard]] Refusal RemoveFile(const QString& path);
// Deletes the lock file if it exists: NotDeleted when it stays.
[[nodiscard]] Refusal ReleaseLock(CoreSession& session, const QString& lockName);
// "Dateisperren aufheben": removes every lock of the data folder and empties
// the day and recurring lock lists. count: the locks removed, plus 100 for
// each list emptied; refusals: what stayed or could not be read or written,
// in the order met.
struct [[nodiscard]] LocksCleared {
    int count = 0;
    std::vector<Refusal> refusals;
};
[[nodiscard]] LocksCleared ClearAllLocks(CoreSession& session);
// The closing message for ClearAllLocks' count.
QString LocksClearedText(int count);

// Holds a lock for a scope and says why when it could not be taken; releases
// it on every path if it was taken. A lock that cannot be deleted at the end
// of the scope waits in the session's RefusalsMet (a destructor has nobody to
// hand it to): the main window or the batch run's log tells it. Release() it
// where the caller can hand the refusal on.
class HeldLock {
  public:
    HeldLock(CoreSession& session, const QString& lockName)
        : session_(session), name_(lockName), refusal_(TakeLock(session, lockName)) {}
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return !refusal_ && !released_; }
    // Why it was not taken; nothing when it was.
    const Refusal& Refused() const { return refusal_; }
    [[nodiscard]] Refusal Release();

  private:
    CoreSession& session_;
    QString name_;
    Refusal refusal_;
    bool released_ = false;
};
