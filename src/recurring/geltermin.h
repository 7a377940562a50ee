#pragma once
// What every appointment writer shares while it builds change records, and the
// marker files that guard the change history of a month (gvYYYYMM.vld).
#include <QString>
#include <array>
#include <utility>

#include "core/stringlist.h"

struct GelTerminState {
    StringList PendingChangeLines;  // records of one save; each writer empties it first
    QString ChangeLogPath;          // gvYYYYMM.vld being appended
    QString ChangeLogLockName;      // its lock, relative to the data folder
    // 0 employee, 1 appointment, 2 sickness, 3 vacation, 5 system administrator, 9 none needed.
    int PasswordKindUsed = 9;
    QString ChangeEmployeeDate;  // "<key>#DD.MM.YY", or "<key>#wdk.Ter" for recurring ones
    QString ChangeTimeText;      // "HH:MM-HH:MM" or "ganztags"
    QString ChangeDescription;
    QString ChangeKindText;
    QString ChangeFunctionCode = QStringLiteral("TA");
    int ChangeKindIndex = 0;
    std::array<int, 11> RowDeletedFlags{};  // per editor row: its delete button was pressed
    StringList WorkList;                    // the history file while lines are appended
};

GelTerminState& GelTermin();
void ResetGelTerminState();

// Outcome of creating a marker (lock) file exclusively.
enum class MarkerFile { Created, Held, Failed };
MarkerFile CreateMarkerFile(const QString& path);
// Tries up to `tests` times, waiting waitMs after each try that found the
// marker held (after the last one too when waitAfterLast).
MarkerFile TakeMarkerFile(const QString& path, int tests, int waitMs, bool waitAfterLast);

void DeleteMarkerFile(const QString& path);

// Deletes a marker this code created, on every way out of a scope.
class MarkerFileGuard {
  public:
    explicit MarkerFileGuard(QString path) : path_(std::move(path)) {}
    ~MarkerFileGuard();
    MarkerFileGuard(const MarkerFileGuard&) = delete;
    MarkerFileGuard& operator=(const MarkerFileGuard&) = delete;

  private:
    QString path_;
};

// 1 when the marker DataFolderPath + name was created here, 0 when it exists
// or could not be created.
int CreateMutexFile(const QString& name);
// Deletes DataFolderPath + name if it exists; silent.
void DeleteMutexFile(const QString& name);

// Appends PendingChangeLines to the change history of today's month under its
// lock (five tries, 750 ms apart). The lines stay pending; 1 when appended, 0
// when the lock stayed held or the history could not be read or written (the
// user was told).
int AppendPendingChangeLines();
