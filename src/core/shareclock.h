#pragma once
// The data folder's clock read once: every lock's age that one poll or one
// save asks is measured against that moment, and the clock file is written
// once for all of them (ShareNow writes it on each reading).
#include <QDateTime>
#include <QString>

#include "core/lockfiles.h"

class ShareClock {
  public:
    explicit ShareClock(const QString& folder) : now_(ShareNow(folder)) {}
    [[nodiscard]] const QDateTime& Now() const { return now_; }

  private:
    QDateTime now_;
};

// LockFileAgeSeconds and IsStaleLockFile on that reading.
qint64 LockFileAgeSeconds(const QString& path, const ShareClock& clock);
bool IsStaleLockFile(const QString& path, const ShareClock& clock);
// The same for a lock named lockName last written at written.
bool IsStaleLockTime(const QString& lockName, const QDateTime& written, const ShareClock& clock);
