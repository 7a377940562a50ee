#pragma once
// Backups of the data folder into rotating slot folders terminbkp1 … N below a
// base folder, their log dvbackup.vld, and restoring from a slot. The settings
// are those of the backup dialog, set from dvconfig.vld at every opening.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "core/usertalk.h"

struct CoreSession;

struct BackupState {
    bool automaticBackup = true;   // automatic backup
    QString baseFolderText;        // backup base folder as shown
    int intervalItem = 0;          // items "1", "2", "4", "8", "12", "24" hours
    int folderCountItem = 3;       // items "2", "4", "6", "8" folders
    bool oneComputerOnly = false;  // backups by one computer only
    QString backupComputer;        // the computer that makes the backups

    // What the dialog and the settings window show.
    QString statusText;       // the settings window's two backup status lines
    bool statusLate = false;  // shown dark red, else green
    QString lastCheckText;    // "DD.MM.YYYY hh:mm" of the last check
    // The last backup as the last status check read it (1980: none yet).
    QDateTime lastBackupTime{QDate(1980, 1, 1), QTime(0, 0)};
    QString lastBackupText, lastBackupFolder;
    QStringList backupSummaries;  // summaries, newest first, date as day.month.year
    QStringList backupCounts;     // one count line per line of backupSummaries
    QString countListCaption;     // caption of the count list
    int lastSlot = 8;             // slot of the last backup (N when there was none)
    bool settingsChanged = false;
    StringList log;           // dvbackup.vld as last read
    int incompleteFiles = 0;  // files the last backup of this run could not copy
};

// N of the folder-count box (2, 4, 6, 8) and the hours of the interval box.
int BackupFolderCount(const BackupState& b);
int BackupIntervalHours(const BackupState& b);
// The base folder, ending with "/".
QString BackupBaseFolder(const CoreSession& session);
// "<computer> / <user>", "<computer> / User", "PC / <user>".
QString WorkstationIdentity();
// True when this workstation is the designated backup computer.
[[nodiscard]] bool IsBackupComputer(const BackupState& b);

// The summary line of one backup, and its parts.
QString BackupSummary(const QDateTime& when, int copied, int lookedAt, int slot);
struct BackupSummaryParts {
    QDateTime when;
    int slot = 0;
};
std::optional<BackupSummaryParts> ParseBackupSummary(const QString& summary);

enum class BackupOutcome { Done, OnBackupFolder, LockHeld, SlotNotCreated, LogNotWritten };
struct [[nodiscard]] BackupRun {
    BackupOutcome outcome = BackupOutcome::Done;
    int slot = 0;
    int copied = 0;  // files really copied
    int lookedAt = 0;
    QStringList failed;   // files whose copy failed
    QStringList skipped;  // files whose lock stayed
    // What the run met, in order, for its caller to tell: the log that could
    // not be read or written, the slot folder that could not be made.
    std::vector<Refusal> refusals;
};
// Told the candidates done so far and their number, before the first and
// after each.
using BackupProgress = std::function<void(int done, int total)>;
// One backup into the slot after the last one, and its log lines and event.
BackupRun MakeBackup(CoreSession& session, const BackupProgress& progress = {});
// RunWhenDue (the timer): a backup when the last one is older than the
// interval. StatusOnly: only the status texts. run: the backup when one ran;
// refusals: what the check and the run met, in order.
enum class BackupCheck { RunWhenDue, StatusOnly };
struct [[nodiscard]] BackupDue {
    std::optional<BackupRun> run;
    std::vector<Refusal> refusals;
};
BackupDue CheckBackup(CoreSession& session, BackupCheck check);
// The status texts anew for the time passed since the last status check's
// backup time (no file is read): the age shown grows while a window shows it.
void RefreshBackupAge(CoreSession& session);
// The list of backups, their counts and the last-backup texts from the log;
// what could not be read, in order.
[[nodiscard]] std::vector<Refusal> ListBackups(CoreSession& session);
[[nodiscard]] std::vector<Refusal> CountBackups(CoreSession& session);
// The slot a manual backup goes to, and whether its folder exists.
int NextBackupSlot(const BackupState& b);
QString SlotFolder(const QString& baseFolder, int slot);  // ends with "/"
// "Datensicherung jetzt ausführen": asks through talk before overwriting an
// existing slot, and tells through it what stopped or spoiled the run. The
// dialog's result line, or empty when nothing ran.
QString TakeManualBackup(CoreSession& session, const UserTalk& talk, const BackupProgress& progress = {});
// Stores the dialog's keys in dvconfig.vld when they were changed; why not,
// or why the change marker was not written after them.
[[nodiscard]] Refusal StoreBackupSettings(CoreSession& session);

// Restore.
enum class RestoreMode { None, CurrentMonth, ChangedAppointments, ChangedAll, AllFiles };
struct [[nodiscard]] RestoreSource {
    int slot = 0;
    QString backupFolder;        // ends with "/", empty when the log has no base folder
    QString targetFolder;        // ends with "/", empty when the log has no data folder
    bool foreignTarget = false;  // not the open data folder
    Refusal logRefusal;          // the log could not be read: the folders are those last read
};
// The folders of the backup of the chosen list line.
RestoreSource FindRestoreSource(CoreSession& session, const QString& entry);
struct [[nodiscard]] RestoreRun {
    bool ran = false;  // false: stopped by a message before any file
    int restored = 0;
    int preCopies = 0;
    QStringList failed;  // targets left as they were
    QString resultText;  // the dialog's result line
    // Why it stopped before any file, or what failed after the files (the
    // backup lock that stayed, the change marker), for the caller to tell.
    std::vector<Refusal> refusals;
};
// Restores by mode from source; foreign targets must have been confirmed by the caller.
RestoreRun RestoreFiles(CoreSession& session, const RestoreSource& source, RestoreMode mode);
// The question asked before restoring into a folder that is not the open one.
QString ForeignTargetQuestion(const QString& targetFolder);
// " Nur Termindaten des laufenden Monats wiederherstellen ( MM/YY )".
QString CurrentMonthModeCaption();
