#pragma once
// The steps every writer of a time-recording file takes inside its lock.
#include <QString>
#include <functional>

#include "core/lockfiles.h"
#include "core/stringlist.h"
#include "timerec/written.h"

struct CoreSession;

// Creates the lock file exclusively, a second time one second later when it was held.
[[nodiscard]] MarkerFile TakeLockInTwoTries(const QString& lockPath);

// Deletes a lock file this writer created, at the latest when it goes out of scope.
class OwnedLockFile {
  public:
    explicit OwnedLockFile(QString path) : path_(std::move(path)) {}
    ~OwnedLockFile() { (void)Release(); }
    OwnedLockFile(const OwnedLockFile&) = delete;
    OwnedLockFile& operator=(const OwnedLockFile&) = delete;
    MarkerFile Take() { return taken_ = TakeLockInTwoTries(path_); }
    // False when the lock this writer created stays behind.
    [[nodiscard]] bool Release();
    const QString& Path() const { return path_; }

  private:
    QString path_;
    MarkerFile taken_ = MarkerFile::Failed;
};

enum class ReadChangeSave { Saved, ReadFailed, SaveFailed };
// Re-reads path, applies change and saves the result through the file store;
// the saved lines go to written.
[[nodiscard]] Written<ReadChangeSave> ReadChangeAndSave(CoreSession& session, const QString& path,
                                                        const std::function<void(StringList&)>& change,
                                                        StringList& written);
