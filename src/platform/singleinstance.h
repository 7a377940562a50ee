#pragma once
// One running planner per user logon: a lock file named "viraruvevo" in the
// user's runtime folder. A lock left by a crashed run is recovered.
#include <QString>
#include <memory>

class QLockFile;

class SingleInstanceGuard {
  public:
    explicit SingleInstanceGuard(const QString& name = QStringLiteral("viraruvevo"));
    ~SingleInstanceGuard();
    // true when this process now holds the guard; false when another instance does.
    bool TryAcquire();
    void Release();
    QString LockPath() const;

  private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};
