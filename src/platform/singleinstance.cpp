/*
 * Keeps one instance per name running by holding a QLockFile in the user's runtime folder, or in
 * the temp folder when there is none; TryAcquire takes it without waiting, and Release, also run
 * by the destructor, gives it back.
 */
#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstanceGuard::SingleInstanceGuard(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    path_ = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

SingleInstanceGuard::~SingleInstanceGuard() {
    Release();
}

bool SingleInstanceGuard::TryAcquire() {
    return lock_->tryLock(0);
}

void SingleInstanceGuard::Release() {
    if (lock_ && lock_->isLocked()) lock_->unlock();
}

QString SingleInstanceGuard::LockPath() const {
    return path_;
}
