#pragma once
// Shared by the month-file deletion and transfer: which month files a folder
// holds, the employee part of their lines, and the lock a file is changed under.
#include <QString>
#include <QVector>
#include <optional>

#include "core/filestore.h"

// A month file "dv" + six characters + ".vld" found in a folder; number is
// the six characters read as YYYYMM (leading digits, 0 when none).
struct MonthFileEntry {
    QString six;  // the six characters after "dv"
    int number = 0;
    int Year() const { return number / 100; }
    int Month() const { return number % 100; }
};
// Entries matching "dv??????.vld" (exactly that case and length), in the
// order the folder lists them; folders of such a name are listed too, so
// that a run reports what it cannot delete.
QVector<MonthFileEntry> ListMonthFiles(const QString& folder);

// The employee of a day line: what lies between the eight date digits and "=".
QString DayLineEmployee(const QString& line);
// The employee of an extended-description line: what lies between the eight
// date digits and the last twelve characters of its name.
QString DescriptionLineEmployee(const QString& line);

// The data folder's lock "~" + fileName (e.g. "~dv202403.vld"), taken with
// three tries 1 s apart and held until the object goes; Held() tells whether
// it was taken here. A lock held elsewhere is never touched.
class DataFileLock {
  public:
    DataFileLock(CoreSession& session, const QString& dataFolder, const QString& fileName);
    ~DataFileLock();
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;
    bool Held() const { return held_.has_value(); }

  private:
    QString path_;
    // Taken here: this workstation's while it lasts.
    std::optional<HeldMonthLock> held_;
};
