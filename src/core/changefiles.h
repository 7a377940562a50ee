#pragma once
// Cloud-mode change files: in cloud mode a writer leaves the shared file alone
// and records its change as a small file of its own, "dx_<number>_<kind>...".
// The synchronisation program at the main site folds them into the shared
// files; until then each workstation lays its own files over what it loads
// (core/changemerge.h).
//
// Every workstation of a user lays the same files in the same order: by
// running number, and a new file's number comes after the number of every
// change file the workstation has found or read, so a change made after
// seeing another computer's change is laid after it, whatever the counter
// file says. Files of one number (saves that saw nothing of each other) are
// laid by their names from the computer part on.
//
// A writer:
//   if (Refusal r = TakeChangeNumber(session)) return r;   // counter file unreadable
//   if (Refusal r = AddChangeFile(session, PresenceChangeFile(session, true, key), lines)) return r;
// A second file of the same save (kind 3 or A after 1, A after 6) instead
// calls AdvanceChangeFileNumber() before its AddChangeFile.
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

// A day file (with its records file) that this workstation laid over a
// month out of cloud mode: kept to be laid again where a copier later puts a
// version of the month and its history without it in place.
struct LaidDayFile {
    QString dayPath, recordsPath;
    QByteArray dayBytes, recordsBytes;
    QStringList records;
    int year = 0, month = 0;
    // The history the records were appended to: how many it held, and its last.
    qsizetype before = 0;
    QString lastBefore;
    // The history's size and time when it was last found holding them.
    qint64 checkedSize = -1;
    QDateTime checkedTime;
};

struct ChangeFileState {
    // The running number last used by this workstation (0001..9999, 0 at start).
    int sequence = 0;
    // The number of the latest change file laid over a list here, 0 before
    // the first: the next file this workstation writes comes after it.
    int lastRead = 0;
    // Full path of the change file written last.
    QString lastPath;
    // The main window's synchronisation flag (the Center of SyncroImage): 1 while
    // the synchronisation of a cloud-mode folder is not known to run; 1 at start.
    int synchronisationNotRunning = 1;
    // The counter file's time at the last look, and when (on this computer's
    // clock) it was last seen to move on (on a copy stamped by this clock, at
    // first when the copy took it in).
    QDateTime counterTimeSeen, counterMovedAt;
    // How far the data folder's clock runs ahead of this computer's, and
    // when (on this computer's clock) that was read.
    qint64 folderClockAheadMs = 0;
    QDateTime folderClockReadAt;
    // The folder's settings were found saying cloud mode is off: the next
    // save or poll takes the folder as a plain shared folder.
    bool folderLeftCloudMode = false;
    // The poll reopens the folder once after the folder's switch changed.
    bool reopenAfterSwitch = false;
    // The time of dvconfig.vld when its cloud-mode switch was last read.
    QString settingsSeenTimeText;
    StringList changeNotes{QStringLiteral("change")};  // saved as dvchange.vld
    // The day files laid here since the start, latest last (core/changefold.h).
    std::vector<LaidDayFile> laidHere;
};

// ---- Running number ----------------------------------------------------------
// Raises session.changeFiles.sequence to the latest of: the number of the last
// own change file in the folder (any kind, in the order they are laid), the
// numbers of own files recorded as laid (core/laidchanges.h), the last one
// read (lastRead) and the leading number of the first line of
// dxnum.vld; then advances it (1 after 9999). "Latest" counts round the wrap:
// a number less than half a round ahead is later, so a counter left behind
// before a wrap never sends a file back before the files after it. The
// counter file is only read. ReadFailed naming the counter file when it
// exists but could not be read in two tries 1 s apart: the writer stops.
[[nodiscard]] Refusal TakeChangeNumber(CoreSession& session);
// Only the advance, for a second file of the same save.
void AdvanceChangeFileNumber(CoreSession& session);

// ---- Names ---------------------------------------------------------------------
// Everything of a change file's name beside the data folder, the running number,
// the user and the computer part:
//   dx_<NNNN>_<kind><month>_<user 6>_<computer 6>_<suffix>.vld
struct ChangeFileName {
    QChar kind;      // '0', '1', '3', '5', '6', '7', '8', '9' or 'A'
    QString month;   // six digits YYYYMM
    QString suffix;  // per kind, see the builders below
};

// Full path of the change file for a running number. User, computer and the
// suffix have path separators and control characters replaced.
QString ChangeFilePathFor(CoreSession& session, const ChangeFileName& name, int number);

// The builders of every kind. dayEntryKey is the day key "YYYYMMDD<key>".
ChangeFileName EventLogChangeFile(CoreSession& session);        // 0: today, DD "ProtoEreignis"
ChangeFileName DayChangeFile(const QString& dayEntryKey);       // 1: DD "__" key
ChangeFileName NewHintsChangeFile(const QString& dayEntryKey);  // 3: DD "hw" key
ChangeFileName RemovedHintChangeFile(CoreSession& session, const QString& employeeKey);  // 5: "dlhw" key
ChangeFileName RecurringChangeFile(CoreSession& session, int entryCount,
                                   const QString& employeeKey);  // 6: "wdk_" NN key
ChangeFileName PresenceChangeFile(CoreSession& session, bool entry,
                                  const QString& employeeKey);                   // 7: "aw1"/"aw0" key
ChangeFileName PasswordChangeFile(CoreSession& session, const QString& source);  // 9: "pw" source
ChangeFileName DayRecordsChangeFile(const QString& dayEntryKey);                 // A: DD key
ChangeFileName RecurringRecordsChangeFile(CoreSession& session, const QString& employeeKey);  // A: "wdk" key

// ---- Lines ---------------------------------------------------------------------
// Kind 1, one employee-day: line 0 the day before ("vorher" and the old day
// line, "vorher<day key>=keinTermin" when oldEntries is empty), line 1 the day
// after ("<day key>=delete" when newEntries is empty; left out when the save
// did not change the month list, dayLineChanged false), then "vorher" and each
// removed description line, then each added description line.
StringList DayChangeLines(const QString& dayEntryKey, const QString& oldEntries, const QString& newEntries,
                          const QStringList& removedDescriptions, const QStringList& addedDescriptions,
                          bool dayLineChanged = true);
// Kind 6, all recurring lines of one employee: "vorher_bis_Zeile=<n>", the old
// lines, then from index n the new lines ("<key>=delete" when none are left).
StringList RecurringChangeLines(const QString& employeeKey, const QStringList& oldLines,
                                const QStringList& newLines);
// Kind 7: "<key>=in" for an entry, "<key>=delete" for a removal.
StringList PresenceChangeLines(bool entry, const QString& employeeKey);

// ---- Writing -------------------------------------------------------------------
// Creates the change file for session.changeFiles.sequence exclusively and
// writes lines (UTF-8 with BOM, CR LF) in one try; a number not after lastRead
// (a file read since the number was taken) moves on past it, and a name that
// exists already moves the number on to the next free one. enciphered:
// written through the file store's appointment save (kind A), enciphered
// while enciphering is on. Leaves the path in session.changeFiles.lastPath.
// The store's refusal when no file could be written (no partial file stays).
// A file written while the folder's settings went out of cloud mode would be
// read by nobody: it is removed again, folderLeftCloudMode is set, and the
// refusal says CloudModeLeftText(); a file the main site folded and removed
// meanwhile is stored.
[[nodiscard]] Refusal AddChangeFile(CoreSession& session, const ChangeFileName& name, const StringList& lines,
                                    bool enciphered = false);

// ---- Finding this workstation's own files --------------------------------------
struct OwnChangeFile {
    QString path;  // full path
    QChar kind;
    int number;
};
// The change files of the kinds given (every kind when kinds is empty) that
// carry this workstation's user part (the first six characters of the Windows
// user name), in the order they are laid: by running number round the wrap
// after 9999, starting after the widest gap between the numbers found (never
// by file times); files of one number by their
// names from the computer part on, then by the whole name, so every computer
// lays them alike. month (YYYYMM) narrows the search to one month; empty means
// any month.
std::vector<OwnChangeFile> FindOwnChangeFiles(CoreSession& session, const QString& kinds,
                                              const QString& month = QString());
// The change file of this number was laid over a list here.
void NoteChangeFileRead(CoreSession& session, int number);

// ---- Leaving cloud mode --------------------------------------------------------
// Whether dvconfig.vld, read afresh, switches cloud mode on; the session's own
// switch when the file cannot be read.
bool FolderInCloudMode(CoreSession& session);
// The names of every change file in the folder, of every user and kind: the
// changes that the synchronisation at the main site has not folded yet.
QStringList ChangeFilesInFolder(CoreSession& session);
// Why cloud mode cannot be switched off while these change files lie in the
// folder, and what to do.
QString CloudModeInUseText(const QStringList& changeFiles);
// A writer whose change file would have been read by nobody.
QString CloudModeLeftText();
// The settings key under which the switch out of cloud mode records how
// long the change histories of its folder were then:
// "gvYYYYMM.vld:<bytes>;…", those written within two months of the latest.
inline const QString kHistoriesAtSwitchKey = QStringLiteral("cachemodus_stand");
// That record of this folder as it is now.
QString HistoriesAtSwitch(CoreSession& session);
// Whether this copy of the data folder lacks what the folder the switch out
// of cloud mode was made in held then: a history it recorded is shorter here
// (a history only grows). A copy behind it (a computer offline meanwhile, a
// copier that brought the settings before the month) is written by no one:
// a month written from it would take the place of what the others saved.
// The refusal says so and what to do; none when the copy holds it, or the
// switch recorded nothing.
[[nodiscard]] Refusal CopyBehindTheSwitch(CoreSession& session);

// ---- Synchronisation status ----------------------------------------------------
// 1 while dxnum.vld exists and was modified within the last 10 minutes, on a
// clock shared with whoever stamped it: as seen here (its time moved on
// within the last 10 minutes of this computer's clock); in a folder with a
// clock of its own (a file server's, read at most once a minute), by the
// counter's time on that clock; in a folder on this computer's clock (a
// synced copy, whose copier may keep the main site's times), never by the
// counter's time: by when the copy took it in, until this computer first saw
// it, and from then on by what it saw. This computer's own clock, ahead or
// behind, never decides against another's stamp.
int SynchronisationActive(CoreSession& session);
// Sets session.changeFiles.synchronisationNotRunning from SynchronisationActive(); the change poll calls it
// every time.
void CheckSynchronisation(CoreSession& session);
// The synchronisation image shows while cloud mode is on and the
// synchronisation is not known to run; cloud-mode writers refuse meanwhile.
bool SyncroImageShown(CoreSession& session);
