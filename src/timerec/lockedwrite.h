#pragma once
// The steps every writer of a time-recording file takes inside its lock.
#include <QString>
#include <functional>

#include "core/lockfiles.h"
#include "core/stringlist.h"

struct CoreSession;

// Creates the lock file exclusively, a second time one second later when it was held.
[[nodiscard]] MarkerFile TakeLockInTwoTries(const QString& lockPath);

// Deletes a lock file this writer created when it goes out of scope.
class OwnedLockFile {
  public:
    OwnedLockFile(QString path, std::function<void(const QString& path)> onFailedDelete = nullptr)
        : path_(std::move(path)), onFailedDelete_(std::move(onFailedDelete)) {}
    ~OwnedLockFile();
    OwnedLockFile(const OwnedLockFile&) = delete;
    OwnedLockFile& operator=(const OwnedLockFile&) = delete;
    MarkerFile Take() { return taken_ = TakeLockInTwoTries(path_); }

  private:
    QString path_;
    std::function<void(const QString&)> onFailedDelete_;
    MarkerFile taken_ = MarkerFile::Failed;
};

enum class ReadChangeSave { Saved, ReadFailed, SaveFailed };
// Re-reads path, applies change and saves the result through the file store;
// the saved lines go to written.
[[nodiscard]] ReadChangeSave ReadChangeAndSave(CoreSession& session, const QString& path,
                                               const std::function<void(StringList&)>& change,
                                               StringList& written);
