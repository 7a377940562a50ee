#pragma once
// For windows: the file store's and the lock files' operations, telling what
// they refused in the message box (or the notice window where the reason
// shows there). Logic calls the forms that return the refusal.
#include <QString>

#include "core/filereread.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

// LoadData, SaveList and SaveData, telling the refusal: 1, or 0 after its message.
int LoadDataFile(CoreSession& session, const QString& path, StringList& list);
int SaveListToFile(const QString& path, const StringList& lines);
int SaveListToFile(CoreSession& session, const QString& path, const StringList& lines);
int SaveDataFile(CoreSession& session, const QString& path, StringList& list);
// RereadData, telling the refusal.
[[nodiscard]] Reread RereadDataFile(CoreSession& session, const QString& path, StringList& list);
// RereadTextOnce, telling only a file found cut: the caller words the rest.
[[nodiscard]] Reread RereadTextFileOnce(CoreSession& session, const QString& path, StringList& list);

// The file store's notices for a caller whose own read or write failed.
void ShowReadFailure(const QString& path);
void ShowDamagedFile(const QString& path);
void ShowIncompleteFile(const QString& path);
void ShowWriteFailure(const QString& path, const QString& code);

// TakeLock, telling the refusal but the backup lock's: true when taken.
[[nodiscard]] bool AcquireLockFile(CoreSession& session, const QString& lockName);
// ReleaseLock, telling the refusal.
void ReleaseLockFile(CoreSession& session, const QString& lockName);

// Holds a lock for a scope, telling why it was not taken; releases it on
// every path if it was taken.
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
