/*
 * Copies the data folder's .vld files into numbered slot folders used in rotation, and puts a
 * slot's files back. The log dvbackup.vld links the two: "lasta" names the slot last filled, and
 * "3a", "3b" and "3c" hold slot 3's summary, base folder and source folder. CheckBackup starts
 * MakeBackup once the interval has passed, while TakeManualBackup asks the user first. A summary
 * picked from the list goes through FindRestoreSource, whose result RestoreFiles takes.
 * RestoreFiles uses the log as it stands in session.backup, so FindRestoreSource has to run before
 * it.
 */
#include "core/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changefold.h"
#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/eventlogswitches.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/monthjudge.h"
#include "core/presence.h"
#include "core/recurringrecords.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "platform/clock.h"
#include "platform/identity.h"

namespace {

// The settings hold positions in these two lists, and the clamps below repeat their lengths. A
// folder count above 8 would also need the slot loop in ListBackups changed, and one above 9
// SlotDigit, which reads a single digit.
constexpr int kFolderCounts[] = {2, 4, 6, 8};
constexpr int kIntervalHours[] = {1, 2, 4, 8, 12, 24};
// The log is kept out of both backup and restore, since an older one put back would rewind the
// rotation. RestoreFiles spells the name out again, so the two have to stay alike.
const QString kBackupLogName = QStringLiteral("dvbackup.vld");

void LogBackupEvent(CoreSession& session, const QString& text) {
    if (session.eventLogSwitches.CBoxTermProto) WriteEventLogLine(session, text);
}

// The size test keeps a lone "/" intact; "/data//" becomes "/data".
QString WithoutSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

// An empty name turns into "/", the root, so it has to be ruled out before the result is used as a
// folder.
QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The name is joined without a separator, here as in MakeBackup's file paths, so the data folder's
// path has to end in a slash.
QString BackupLogPath(const CoreSession& session) {
    return session.dataFolder.path + kBackupLogName;
}

// Reads the log; the store's refusal (the list kept) when it exists but cannot be read.
Refusal ReadBackupLog(CoreSession& session) {
    BackupState& b = session.backup;
    // No log is the normal state before the first backup: the list is emptied and nothing is
    // refused.
    if (!QFileInfo::exists(BackupLogPath(session))) {
        b.log.Clear();
        return {};
    }
    // Loading goes into a local list, so a read that breaks off cannot touch b.log.
    StringList read;
    if (Refusal r = LoadData(session, BackupLogPath(session), read)) return r;
    b.log = read;
    return {};
}

// An empty Refusal means success and is dropped here, so the list holds only what has to be told.
void Add(std::vector<Refusal>& refusals, Refusal refusal) {
    if (refusal) refusals.push_back(std::move(refusal));
}

// Entries are passed on untested, so the list handed in should hold no empty refusals.
void Add(std::vector<Refusal>& refusals, std::vector<Refusal> more) {
    for (Refusal& r : more) refusals.push_back(std::move(r));
}

// A file's modification time in whole seconds, 0 when it does not exist.
qint64 ModifiedSeconds(const QString& path) {
    const QFileInfo info(path);
    // With 0, a source that has vanished is not newer than a copy already in the slot, and that
    // copy stays.
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
}

// Waits while path exists, 1 s at a time, at most 3 times; true when it is gone.
bool LockGone(const QString& lockPath) {
    // The first look comes before any wait, so an unlocked file costs no time; a lock that stays
    // costs about 3 seconds for its file.
    for (int i = 0; i < 3 && QFileInfo::exists(lockPath); ++i) Clock::WaitOneSecond();
    return !QFileInfo::exists(lockPath);
}

// Copies source over target through a file beside it, with the source's
// modification time; true only when target now holds the whole copy.
bool CopyKeepingTime(const QString& source, const QString& target) {
    const QFileInfo from(source);
    // The partial file lies in the target's own folder, because a rename replaces a file in one
    // step only within one file system. Its ending ".part" keeps it out of the *.vld lists.
    const QString partial = QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(target).fileName() + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a partial file left by a run that broke off has to go
    // first.
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) return false;
    QFile copy(partial);
    // setFileTime needs an open file, and ReadWrite opens it without truncating what was just
    // copied. The time is set before the rename, so a target never appears with a wrong one;
    // CopyIfNewer and the restore both decide by it.
    const bool timed = copy.open(QIODevice::ReadWrite) &&
                       copy.setFileTime(from.lastModified(), QFileDevice::FileModificationTime);
    copy.close();
    // The target keeps its former content until the rename succeeds, so a short copy or a full
    // disk costs only the partial file. QFile::rename would not do here, as it refuses an existing
    // target.
    if (!timed || QFileInfo(partial).size() != from.size() ||
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Only the file name counts, in upper or lower case, so the answer is the same for a copy lying in
// another folder.
bool IsRecurringFile(const CoreSession& session, const QString& path) {
    return QFileInfo(path).fileName().compare(QFileInfo(session.catalogue.RecurringFilePath).fileName(),
                                              Qt::CaseInsensitive) == 0;
}

// A restore is a deliberate change of the data folder: what it puts back is
// the new state for every workstation. The change history only grows, so a
// restored month is told by records like any other change: the items of each
// day it removes or replaces as deleted, those it puts back as new. A day
// whose extended descriptions it changes is told anew (its items deleted and
// new again), so that no workstation takes the restored descriptions for a cut.
QStringList RestoreRecords(CoreSession& session, const QString& target, const QString& from) {
    // Indexes a file's lines by the text before "=". A line without "=" is keyed by its whole
    // text, since left(-1) returns all of it, and of two lines with the same key the later one
    // wins. A file without lines gives an empty map, so each line of the other side counts as
    // changed.
    const auto read = [&session](const QString& path) {
        StringList lines;
        bool missing = false;
        (void)ReadDataOnce(session, path, lines, missing);
        QHash<QString, QString> byKey;
        for (const QString& line : lines.Lines()) byKey.insert(line.left(line.indexOf(u'=')), line);
        return byKey;
    };
    const QHash<QString, QString> now = read(target), restored = read(from);
    const QString& source = kRestoreSource;
    QStringList records;
    if (IsRecurringFile(session, target)) {
        // An employee any of whose lines the restore changes is told anew:
        // the entries there now deleted, those put back new.
        QSet<QString> employees;
        // Both maps are walked, each compared with the other: going through "now" alone would miss
        // lines found only in the backup. A key missing on one side reads as an empty string and
        // so differs from a line with text.
        for (const auto* a : {&now, &restored})
            for (auto it = a->cbegin(); it != a->cend(); ++it)
                if ((a == &now ? restored : now).value(it.key()) != it.value())
                    employees.insert(RecurringLineEmployee(it.key()));
        // A QSet has no fixed order; sorting makes the records come out in the same order each
        // time.
        QStringList sorted(employees.cbegin(), employees.cend());
        sorted.sort();
        // The lines are kept whole: an entry line's value follows its "=".
        const auto entries = [](const QString& line) {
            // Without "=" the position is -1 + 1 = 0 and the whole line is passed. The view only
            // borrows the characters, so it is used within the call and not stored.
            return QStringView(line).mid(line.indexOf(u'=') + 1);
        };
        for (const QString& key : sorted) {
            records +=
                RecordsOfRecurringEntries(session, key, entries(now.value(key)), kRecordDeleted, source);
            records +=
                RecordsOfRecurringEntries(session, key, entries(restored.value(key)), kRecordNew, source);
        }
        return records;
    }
    if (IsDayLinesFile(target)) {
        // A day that differs on the two sides passes both loops: its present items are told as
        // deleted here, its restored ones as new below. A day found on one side only passes one
        // loop, and an equal day neither.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (restored.value(it.key()) != it.value())
                records += DeletionRecordsOfDayLine(session, it.value(), source);
        for (auto it = restored.cbegin(); it != restored.cend(); ++it)
            if (now.value(it.key()) != it.value())
                records += RecordsOfDayLine(session, it.value(), kRecordNew, source);
        return records;
    }
    constexpr qsizetype kDescriptionKeyTail = 12;  // the item's times, "---" and its kind
    QSet<QString> days;
    // What is left is a description file, whose keys begin with the day. Cutting the 12-character
    // tail from a key of 22 characters leaves the first 10 as the day; a key of 12 or fewer names
    // no day and is passed over.
    for (const auto* a : {&now, &restored})
        for (auto it = a->cbegin(); it != a->cend(); ++it)
            if ((a == &now ? restored : now).value(it.key()) != it.value() &&
                it.key().size() > kDescriptionKeyTail)
                days.insert(it.key().chopped(kDescriptionKeyTail));
    if (days.isEmpty()) return records;
    // For de202403.vld this gives dv202403.vld in the same folder: mid(2) drops the first two
    // letters. The month is read from the target's folder, not from the backup.
    const QString monthPath =
        QFileInfo(target).path() + QStringLiteral("/dv") + QFileInfo(target).fileName().mid(2);
    const QHash<QString, QString> month = read(monthPath);
    for (const QString& day : days) {
        const QString line = month.value(day);
        // A day without a line in the month file has no items to tell anew.
        if (line.isEmpty()) continue;
        records += DeletionRecordsOfDayLine(session, line, source);
        records += RecordsOfDayLine(session, line, kRecordNew, source);
    }
    return records;
}

// "YYYY.MM.DD" at positions 1-10 of a summary rewritten as "DD.MM.YYYY".
QString DayFirst(const QString& summary) {
    // " 2024.03.05 - 14:30" becomes " 05.03.2024 - 14:30". The day ends at position 10, so 11
    // characters are the least that can be rearranged; the rest, with the slot digit at its end,
    // stays as it is.
    if (summary.size() < 11) return summary;
    return summary.left(1) + summary.mid(9, 2) + u'.' + summary.mid(6, 2) + u'.' + summary.mid(1, 4) +
           summary.mid(11);
}

// A summary ends in its slot folder, so "../terminbkp3" gives 3. An end that is no digit gives 0,
// after which NextBackupSlot goes on with slot 1.
int SlotDigit(const QString& summary) {
    return summary.isEmpty() ? 0 : summary.right(1).toInt();
}

void SetStatus(BackupState& b, const QString& text, bool late) {
    b.statusText = text;
    b.statusLate = late;
}

}  // namespace

int BackupFolderCount(const BackupState& b) {
    return kFolderCounts[std::clamp(b.folderCountItem, 0, 3)];
}

int BackupIntervalHours(const BackupState& b) {
    return kIntervalHours[std::clamp(b.intervalItem, 0, 5)];
}

// Without a base folder in the settings the slots lie in the data folder itself.
QString BackupBaseFolder(const CoreSession& session) {
    const QString base = session.systemSettings.backupBaseFolder;
    return base.isEmpty() ? session.dataFolder.path : WithSlash(base);
}

// The user is tested first, so with both names empty the result is " / User". The text is stored
// as backupComputer and compared as a whole, so another format here would leave computers already
// set unrecognised.
QString WorkstationIdentity() {
    const QString computer = Identity::ComputerName(), user = Identity::UserName();
    if (user.isEmpty()) return computer + QStringLiteral(" / User");
    if (computer.isEmpty()) return QStringLiteral("PC / ") + user;
    return computer + QStringLiteral(" / ") + user;
}

// The user counts as well as the computer: somebody else signed in on the same machine does not
// match.
bool IsBackupComputer(const BackupState& b) {
    return WorkstationIdentity() == b.backupComputer;
}

namespace {
// A slot folder as a user reads it, relative to the data folder.
QString SlotFolderShown(int slot) {
    return QDir::toNativeSeparators(QStringLiteral("../terminbkp") + QString::number(slot));
}
}  // namespace

// This layout is read back by position: year at 1, month at 6, day at 9, hour at 14, minute at 17
// and the slot as the last character. ParseBackupSummary, DayFirst and SlotDigit rely on it, and
// ListBackups sorts by the padded, year-first start, so a change here has to be made in all of
// them.
QString BackupSummary(const QDateTime& when, int copied, int lookedAt, int slot) {
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf(" %4.4i.%2.2i.%2.2i - %2.2i:%2.2i - kop.%4i / ges.%4i Dateien - in Ordner  ",
                             d.year(), d.month(), d.day(), t.hour(), t.minute(), copied, lookedAt) +
           SlotFolderShown(slot);
}

std::optional<BackupSummaryParts> ParseBackupSummary(const QString& s) {
    // The minutes end at position 18, so 20 characters cover each part read below. Digits that
    // cannot be read count as 0, which no valid date contains, so a missing or garbled "lasta"
    // gives nothing.
    if (s.size() < 20) return std::nullopt;
    const QDate d(s.mid(1, 4).toInt(), s.mid(6, 2).toInt(), s.mid(9, 2).toInt());
    const QTime t(s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    return BackupSummaryParts{QDateTime(d, t), SlotDigit(s)};
}

// "/backup" and 3 give "/backup/terminbkp3/"; callers append file names directly and need the
// slash at the end.
QString SlotFolder(const QString& baseFolder, int slot) {
    return WithSlash(baseFolder) + QStringLiteral("terminbkp%1/").arg(slot);
}

// With 4 folders, slot 2 is followed by 3 and slot 4 by 1. A last slot beyond the count, such as 6
// after the setting went from 8 to 4, also starts again at 1.
int NextBackupSlot(const BackupState& b) {
    return b.lastSlot < BackupFolderCount(b) && b.lastSlot >= 0 ? b.lastSlot + 1 : 1;
}

namespace {
// One candidate of a backup: copied when the slot's copy is older, skipped
// while its lock stays.
void CopyIfNewer(const QString& dataFolder, const QString& slot, const QString& name, BackupRun& run) {
    const QString source = dataFolder + name;
    // A file whose lock stays is listed as skipped and left out of lookedAt, so the summary's
    // total covers only files that were really compared.
    if (!LockGone(dataFolder + u'~' + name)) {
        run.skipped << name;
        return;
    }
    ++run.lookedAt;
    const QString target = slot + name;
    // Whole seconds: file systems keep finer times that a copy need not match.
    if (QFileInfo(target).isFile() && ModifiedSeconds(source) <= ModifiedSeconds(target)) return;
    // The copy carries the source's time, so the next run into this slot finds an untouched file
    // equal and passes it over.
    if (CopyKeepingTime(source, target))
        ++run.copied;
    else
        run.failed << name;
}
}  // namespace

// Holds the log's lock from choosing the slot until the log is written, so that two workstations
// cannot fill the same slot at once. Failed files do not stop the run: they are gathered in
// run.failed and turn the status into a warning.
BackupRun MakeBackup(CoreSession& session, const BackupProgress& progress) {
    BackupState& b = session.backup;
    BackupRun run;
    if (session.main.status.backupFolderNoticeVisible) {
        run.outcome = BackupOutcome::OnBackupFolder;
        return run;
    }
    const int n = BackupFolderCount(b);
    QString base = BackupBaseFolder(session);
    // A base folder that cannot be reached, such as one on a drive that is not connected, is
    // replaced by the data folder. settingsChanged marks this, so the next StoreBackupSettings
    // writes it down.
    if (!QFileInfo(base).isDir()) {
        base = session.dataFolder.path;
        session.systemSettings.backupBaseFolder = base;
        b.baseFolderText = WithoutSlash(base);
        b.settingsChanged = true;
    }
    {
        // Never told: another workstation's backup holds it.
        HeldLock lock(session, session.catalogue.BackupLogLockName);
        // The early exits below share this ending: the lock is released before the lists are read
        // again, and both can add refusals to the run.
        const auto stop = [&](BackupOutcome outcome) {
            run.outcome = outcome;
            Add(run.refusals, lock.Release());
            Add(run.refusals, ListBackups(session));
            return run;
        };
        if (!lock.Held()) return stop(BackupOutcome::LockHeld);
        // The rotation goes on from the slot the log names, as every workstation sees it.
        if (Refusal r = ReadBackupLog(session)) {
            Add(run.refusals, std::move(r));
            return stop(BackupOutcome::LogNotWritten);
        }
        // Without a usable "lasta" the last slot counts as n, from which NextBackupSlot wraps
        // round to 1.
        const auto last = ParseBackupSummary(b.log.Value(QStringLiteral("lasta")));
        b.lastSlot = last ? last->slot : n;
        run.slot = NextBackupSlot(b);
        const QString slot = SlotFolder(base, run.slot);
        // mkpath also succeeds when the folder exists, the normal case once the rotation has come
        // round. The slot is not emptied: unchanged files stay as they are, and so do files since
        // deleted from the data folder.
        if (!QDir().mkpath(slot)) {
            Add(run.refusals,
                Refusal::Stated(
                    QStringLiteral("Backup-Ordner terminbkp%1 konnte nicht erstellt werden").arg(run.slot)));
            LogBackupEvent(session, QStringLiteral("Backup-Ordner terminbkp%1 Erst.n.mögl.").arg(run.slot));
            return stop(BackupOutcome::SlotNotCreated);
        }
        const QStringList names =
            QDir(session.dataFolder.path)
                .entryList({QStringLiteral("*.vld")}, QDir::Files | QDir::Hidden, QDir::Name);
        QStringList candidates;
        // Lock files such as "~dv202403.vld" match *.vld too and have to be sorted out by name.
        // The log is left out because this run rewrites it at its end.
        for (const QString& name : names)
            if (!name.startsWith(u'~') && !name.startsWith(u'.') &&
                name.compare(kBackupLogName, Qt::CaseInsensitive) != 0)
                candidates << name;
        const int total = int(candidates.size());
        // The callback may be empty, as when CheckBackup starts the run. The first call with 0
        // makes the total known before any file is copied.
        if (progress) progress(0, total);
        for (int i = 0; i < total; ++i) {
            CopyIfNewer(session.dataFolder.path, slot, candidates[i], run);
            if (progress) progress(i + 1, total);
        }
        // The settings window's age ticks on from this run, not from the last check.
        b.lastBackupTime = Clock::Now();
        const QString summary = BackupSummary(b.lastBackupTime, run.copied, run.lookedAt, run.slot);
        b.lastBackupText = summary;
        // The summary is stored twice: "lasta" carries the rotation on, the slot's own "a" entry
        // fills the list. The "c" entry records which folder the files came from, and
        // FindRestoreSource later takes it as the folder to restore into.
        b.log.SetValue(QStringLiteral("lasta"), summary);
        b.log.SetValue(QStringLiteral("lastb"), WithoutSlash(base));
        b.log.SetValue(QStringLiteral("%1a").arg(run.slot), summary);
        b.log.SetValue(QStringLiteral("%1b").arg(run.slot), WithoutSlash(base));
        b.log.SetValue(QStringLiteral("%1c").arg(run.slot), WithoutSlash(session.dataFolder.path));
        Refusal logWrite = SaveList(BackupLogPath(session), b.log);
        // Settled before the next line moves logWrite away, after which its content can no longer
        // be relied on.
        const bool logWritten = !logWrite && QFileInfo::exists(BackupLogPath(session));
        Add(run.refusals, std::move(logWrite));
        // The copies are already in the slot, so the run goes on to its status text. While the log
        // on disk still names the earlier slot, the next run chooses this same slot again.
        if (!logWritten) {
            Add(run.refusals,
                Refusal::Stated(QStringLiteral("Backup-Protokolldatei konnte nicht erstellt werden!")));
            run.outcome = BackupOutcome::LogNotWritten;
        }
        b.incompleteFiles = int(run.failed.size());
        if (run.failed.isEmpty()) {
            SetStatus(
                b,
                QStringLiteral("Die letzte von VELORIN ausgeführte Datensicherung erfolgte vor 0 Minuten !"),
                false);
            LogBackupEvent(session, QStringLiteral("Backup terminbkp%1 erstellt").arg(run.slot));
        } else {
            SetStatus(
                b,
                QStringLiteral("Die letzte Datensicherung ist unvollständig: %1 Datei(en) nicht gesichert !")
                    .arg(run.failed.size()),
                true);
            LogBackupEvent(session, QStringLiteral("Backup terminbkp%1 unvollst. (%2 Fehler)")
                                        .arg(run.slot)
                                        .arg(run.failed.size()));
        }
        // Released by a call, not left to the end of the block, so that a refusal to release
        // reaches run.refusals.
        Add(run.refusals, lock.Release());
    }
    // Reads the log back, so the lists show what is on disk; it also replaces the lastBackupText
    // set above with its day-first form.
    Add(run.refusals, ListBackups(session));
    return run;
}

// Compares the time of the last logged backup with the interval. RunWhenDue makes an overdue
// backup at once; any other check only brings the age text for the settings window up to date.
BackupDue CheckBackup(CoreSession& session, BackupCheck check) {
    BackupState& b = session.backup;
    BackupDue due;
    if (session.main.status.backupFolderNoticeVisible) return due;
    const int n = BackupFolderCount(b);
    // Stands for "no backup yet". It lies far more than 1000 days back, so a backup is due at any
    // interval and RefreshBackupAge reports that none was made.
    QDateTime last(QDate(1980, 1, 1), QTime(0, 0));
    b.lastSlot = n;
    if (Refusal r = ReadBackupLog(session)) {
        Add(due.refusals, std::move(r));
    } else if (const auto parts = ParseBackupSummary(b.log.Value(QStringLiteral("lasta")))) {
        last = parts->when;
        b.lastSlot = parts->slot;
    }
    const QDateTime now = Clock::Now();
    // A log time ahead of this clock, as when another workstation's clock runs fast, counts as 0
    // minutes ago.
    const qint64 minutes = std::max<qint64>(0, last.secsTo(now) / 60);
    b.lastCheckText = now.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    const int interval = BackupIntervalHours(b);
    if (check == BackupCheck::RunWhenDue) {
        // Strictly more than the interval: with 4 hours a backup is due from minute 241 on.
        if (minutes > interval * 60) {
            due.run = MakeBackup(session);
            // These are copied, not moved, so due.run still holds them too; telling both lists
            // would tell them twice.
            Add(due.refusals, due.run->refusals);
        }
        return due;
    }
    // RefreshBackupAge counts from this field and does not read the log, so the field has to be
    // set first.
    b.lastBackupTime = last;
    RefreshBackupAge(session);
    return due;
}

// Works out the age from lastBackupTime and the clock alone, so it can be repeated often without
// touching the disk.
void RefreshBackupAge(CoreSession& session) {
    BackupState& b = session.backup;
    if (session.main.status.backupFolderNoticeVisible) return;
    const qint64 minutes = std::max<qint64>(0, b.lastBackupTime.secsTo(Clock::Now()) / 60);
    const int interval = BackupIntervalHours(b);
    QString text;
    // 1440000 minutes are 1000 days, the mark beyond which a backup counts as never made. Below it
    // the units are rounded down: 1441 minutes show as 1 day, 1440 still as 24 hours, and 119 as 1
    // hour.
    if (minutes > 1440000)
        text = QStringLiteral("Es erfolgte noch keine von VELORIN durchgeführte Datensicherung !");
    else if (minutes > 1440)
        text =
            QStringLiteral("Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ %1 Tage(n) !")
                .arg(minutes / 60 / 24);
    else if (minutes > 60)
        text = QStringLiteral(
                   "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ %1 Stunde(n) !")
                   .arg(minutes / 60);
    else
        text = QStringLiteral(
                   "Die letzte von VELORIN durchgeführte Datensicherung erfolgte vor ~ %1 Minute(n) !")
                   .arg(minutes);
    // 180 is three times 60, so the status turns late after three intervals: with 4 hours, after
    // 720 minutes.
    SetStatus(b, text, minutes > qint64(interval) * 180);
    // A backup of this run that missed files stays named until the next complete one.
    if (b.incompleteFiles > 0)
        SetStatus(
            b,
            QStringLiteral("Die letzte Datensicherung ist unvollständig: %1 Datei(en) nicht gesichert !")
                .arg(b.incompleteFiles),
            true);
}

// Rebuilds what the settings window shows from the log. When the log cannot be read, the one
// already in memory is used and the refusal returned.
std::vector<Refusal> ListBackups(CoreSession& session) {
    BackupState& b = session.backup;
    std::vector<Refusal> refusals;
    Add(refusals, ReadBackupLog(session));
    QStringList summaries;
    // All 8 possible slots are looked at, not just the number now set, so backups made while more
    // folders were in use stay listed.
    for (int slot = 1; slot <= 8; ++slot) {
        const QString key = QStringLiteral("%1a").arg(slot);
        if (b.log.IndexOfName(key) >= 0) summaries << b.log.Value(key);
    }
    // Text order is time order only while the summaries start with the year, so sorting has to
    // come before DayFirst. The walk backwards puts the newest first.
    std::sort(summaries.begin(), summaries.end());
    b.backupSummaries.clear();
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it)
        b.backupSummaries << DayFirst(it->left(180));
    // CountBackups goes through backupSummaries, so that list has to be complete by now.
    Add(refusals, CountBackups(session));
    const QString lasta = b.log.Value(QStringLiteral("lasta"));
    if (lasta.isEmpty()) {
        b.lastBackupText = QStringLiteral(" Keine letzte Sicherung vorhanden!");
        // The full count as last slot makes the next backup start at slot 1.
        b.lastSlot = BackupFolderCount(b);
        b.lastBackupFolder.clear();
        return refusals;
    }
    b.lastSlot = SlotDigit(lasta);
    // "../terminbkp3" has 13 characters; the 14 cut off take it and one space before it, as the
    // folder is shown in lastBackupFolder instead. The minimum is needed because chopped must not
    // be given more than the length.
    b.lastBackupText = DayFirst(lasta).chopped(std::min<qsizetype>(14, lasta.size()));
    const QString lastb = b.log.Value(QStringLiteral("lastb"));
    b.lastBackupFolder = lastb.isEmpty()
                             ? QString()
                             : u' ' + lastb + QStringLiteral("/terminbkp") + QString::number(b.lastSlot);
    return refusals;
}

// Loads the current month's file from each listed backup and counts its appointments, so a user
// can see which backup holds the most.
std::vector<Refusal> CountBackups(CoreSession& session) {
    BackupState& b = session.backup;
    std::vector<Refusal> refusals;
    // An empty list may mean that the log has not been read yet, as when this is called before
    // ListBackups.
    if (b.log.IsEmpty()) Add(refusals, ReadBackupLog(session));
    const QDate today = Clock::Today();
    b.countListCaption = QString::asprintf("In Sicherung des Monats %2.2i/%2.2i vorhandene Termine",
                                           today.month(), today.year() - 2000);
    b.backupCounts.clear();
    for (const QString& entry : b.backupSummaries) {
        const int slot = SlotDigit(entry);
        // The base folder logged with the slot is used, not the one now set, so a backup made
        // before the folder was changed is still found.
        const QString base = b.log.Value(QStringLiteral("%1b").arg(slot));
        const QString file = SlotFolder(base, slot) + MonthFileName(today.year(), today.month());
        // One line per backup, so that a count line names the backup of its line.
        if (base.isEmpty() || !QFileInfo::exists(file)) {
            b.backupCounts << QStringLiteral("     -");
            continue;
        }
        StringList month;
        // An unreadable month shows the same dash as a missing one, but its refusal is passed on.
        if (Refusal r = LoadData(session, file, month)) {
            Add(refusals, std::move(r));
            b.backupCounts << QStringLiteral("     -");
            continue;
        }
        const QString text = month.Text();
        // Each "#" counts as one appointment; a text of 9 characters or fewer counts as none.
        b.backupCounts << QString::asprintf("%6i", text.size() <= 9 ? 0 : int(text.count(u'#')));
    }
    return refusals;
}

// Returns the closing message, or an empty string when the user declined or no backup came about;
// the reasons for the latter have been told through talk by then.
QString TakeManualBackup(CoreSession& session, const UserTalk& talk, const BackupProgress& progress) {
    BackupState& b = session.backup;
    if (session.main.status.backupFolderNoticeVisible) {
        talk.tell(Refusal::Stated(
            QStringLiteral("Von einem Backup-Ordner kann keine Sicherung erstellt werden !")));
        return {};
    }
    // Brings lastSlot up to date from the log, without which the question below could name the
    // wrong folder.
    for (const Refusal& r : ListBackups(session)) talk.tell(r);
    // This is a forecast for the question only. MakeBackup reads the log again under its lock and
    // takes a different slot if another workstation has made a backup in the meantime.
    const int slot = NextBackupSlot(b);
    if (QFileInfo(SlotFolder(LeftCharacters(BackupBaseFolder(session), 168), slot)).isDir() &&
        !talk.confirm(QStringLiteral(" Vorhandene Backup-Dateien in Ordner  ") + SlotFolderShown(slot) +
                      QStringLiteral("  überschreiben ? ")))
        return {};
    const BackupRun run = MakeBackup(session, progress);
    for (const Refusal& r : run.refusals) talk.tell(r);
    // LogNotWritten goes on to the report as well, since files may have been copied before the log
    // failed.
    if (run.outcome != BackupOutcome::Done && run.outcome != BackupOutcome::LogNotWritten) return {};
    if (!run.failed.isEmpty())
        talk.tell(Refusal::Stated(QStringLiteral("Folgende Dateien konnten nicht gesichert werden:\n\n") +
                                  run.failed.join(u'\n')));
    return run.copied == 1 ? QStringLiteral(" %1 geänderte Datei wurde gesichert!").arg(run.copied)
                           : QStringLiteral(" %1 geänderte Dateien wurden gesichert!").arg(run.copied);
}

Refusal StoreBackupSettings(CoreSession& session) {
    BackupState& b = session.backup;
    if (!b.settingsChanged) return {};
    auto onOff = [](bool on) { return on ? QStringLiteral("an") : QStringLiteral("aus"); };
    // The numbers stored are positions in the lists at the top, not hours or folders: 4 stands for
    // 12 hours, 2 for 6 folders.
    QList<SettingChange> changes = {
        {QStringLiteral("autobackup"), onOff(b.automaticBackup)},
        {QStringLiteral("autobackupvall"), QString::number(b.intervalItem < 0 ? 4 : b.intervalItem)},
        {QStringLiteral("autobackupordn"), QString::number(b.folderCountItem < 0 ? 2 : b.folderCountItem)},
    };
    // An empty base folder is left out of the changes, not stored as an empty value.
    if (!b.baseFolderText.isEmpty()) changes.append({QStringLiteral("autobkp_ordner"), b.baseFolderText});
    changes.append({QStringLiteral("bkp1pc"), onOff(b.oneComputerOnly)});
    changes.append({QStringLiteral("bkppc"), b.backupComputer});
    MarkedSave saved = SaveSettings(session, changes);
    // After a failed save the mark stays, so the next call tries again.
    if (saved.saved) b.settingsChanged = false;
    return std::move(saved.refusal);
}

// ---- Restore -------------------------------------------------------------------

QString CurrentMonthModeCaption() {
    const QDate today = Clock::Today();
    return QString::asprintf(" Nur Termindaten des laufenden Monats wiederherstellen ( %2.2i/%2.2i )",
                             today.month(), today.year() - 2000);
}

QString ForeignTargetQuestion(const QString& targetFolder) {
    return QStringLiteral(
               "Die Dateien werden in den Ordner\n\n%1\n\nzurückgeschrieben. Dies ist nicht der geöffnete "
               "VELORIN-Ordner.\n\nWiederherstellung fortsetzen ?")
        .arg(targetFolder);
}

// Turns a line of the backup list into folders: its last digit gives the slot, the slot's "b" and
// "c" entries the backup folder and the folder it was made from. One that the log does not name
// stays empty, and RestoreFiles then refuses to start.
RestoreSource FindRestoreSource(CoreSession& session, const QString& entry) {
    BackupState& b = session.backup;
    RestoreSource s;
    s.logRefusal = ReadBackupLog(session);
    s.slot = SlotDigit(entry);
    const QString base = b.log.Value(QStringLiteral("%1b").arg(s.slot));
    const QString target = b.log.Value(QStringLiteral("%1c").arg(s.slot));
    if (!base.isEmpty()) s.backupFolder = SlotFolder(base, s.slot);
    if (!target.isEmpty()) s.targetFolder = WithSlash(target);
    // Canonical paths resolve links and "..", so two spellings of one folder compare equal. A
    // folder that does not exist gives an empty path, which is tested separately so that a missing
    // target counts as foreign.
    const QString open = QFileInfo(session.dataFolder.path).canonicalFilePath();
    const QString wanted = QFileInfo(s.targetFolder).canonicalFilePath();
    s.foreignTarget = !s.targetFolder.isEmpty() && (wanted.isEmpty() || wanted != open);
    return s;
}

namespace {

// The folder a restore writes into where it is not the open one, as a
// workstation of its own there: its change history and locks, its settings
// (enciphering, shared or cloud mode, kind names) and a memory of its files
// apart from the open folder's. The refusal when its settings cannot be read.
std::unique_ptr<CoreSession> SessionOfFolder(const CoreSession& session, const QString& folder,
                                             Refusal& refusal) {
    auto other = std::make_unique<CoreSession>();
    other->dataFolder.path = folder;
    other->user = session.user;
    other->cipher = session.cipher;
    other->view.todayYear = session.view.todayYear;
    other->view.todayMonth = session.view.todayMonth;
    other->view.todayDay = session.view.todayDay;
    // The order matters: the catalogue's paths are needed to load the settings lines, and
    // ApplySystemSettings comes after those lines are there.
    BuildCatalogue(*other);
    // A folder without a settings file passes with the defaults; only a file that exists but
    // cannot be read gives nullptr. The assignment within the condition hands the reason to the
    // caller.
    if (QFileInfo::exists(other->catalogue.ConfigFilePath) &&
        (refusal = LoadData(*other, other->catalogue.ConfigFilePath, other->folderSettings.settingsLines)))
        return nullptr;
    ApplySystemSettings(*other);
    return other;
}

// The change files not yet folded that touch what a restore of mode puts
// back: the day and record files of the month, the recurring ones too for
// the appointment files, any for a restore of every file.
QStringList ChangeFilesOverRestore(CoreSession& folder, RestoreMode mode, const QDate& today) {
    QStringList files = ChangeFilesInFolder(folder);
    if (mode != RestoreMode::CurrentMonth && mode != RestoreMode::ChangedAppointments) return files;
    const QString month = QString::asprintf("%4.4i%2.2i", today.year(), today.month());
    // The ninth character tells the kind, and the six after it are compared with the month: for
    // March 2024 "202403" has to follow a "1" or "A". A name of 8 characters or fewer has no kind
    // and is dropped.
    files.removeIf([&](const QString& name) {
        const QChar kind = name.size() > 8 ? name[8] : QChar();
        if (mode == RestoreMode::ChangedAppointments) return kind != u'1' && kind != u'A' && kind != u'6';
        return (kind != u'1' && kind != u'A') || QStringView(name).mid(9, 6) != month;
    });
    return files;
}

}  // namespace

// All checks that can refuse the whole restore come before the first file is touched. After that
// each file stands alone: one that fails is named in run.failed and the others go on.
RestoreRun RestoreFiles(CoreSession& session, const RestoreSource& source, RestoreMode mode) {
    BackupState& b = session.backup;
    RestoreRun run;
    const auto stop = [&run](const char* text) {
        run.refusals.push_back(Refusal::Stated(QString::fromUtf8(text)));
        return run;
    };
    if (session.main.status.backupFolderNoticeVisible)
        return stop("In einem Backup-Ordner können Dateien nicht wiederhergestellt werden!");
    if (source.backupFolder.isEmpty() || !QFileInfo(source.backupFolder).isDir())
        return stop("Sicherungsordner nicht gefunden !\n\nWiederherstellen wird abgebrochen");
    if (source.targetFolder.isEmpty() || !QFileInfo(source.targetFolder).isDir())
        return stop("Zielordner nicht gefunden !\n\nWiederherstellen wird abgebrochen");
    const QTime now = Clock::Now().time();
    const QString stamp = QString::asprintf("%2.2d%2.2d%2.2d", now.hour(), now.minute(), now.second());
    // Taken from the log in memory. At 14:30:05 the replaced files are put aside in
    // "vor_wdhstell_143005", next to the slot folders.
    const QString base = b.log.Value(QStringLiteral("%1b").arg(source.slot));
    QString preFolder = WithSlash(base) + QStringLiteral("vor_wdhstell_") + stamp + u'/';
    if (mode == RestoreMode::None)
        return stop(
            "Es ist keine Art der Wiederherstellung ausgewählt !\n\nWiederherstellen wird abgebrochen");
    QStringList patterns;
    const QDate today = Clock::Today();
    switch (mode) {
        case RestoreMode::CurrentMonth:
            patterns << MonthFileName(today.year(), today.month())
                     << QStringLiteral("de%1%2.vld")
                            .arg(today.year(), 4, 10, QChar(u'0'))
                            .arg(today.month(), 2, 10, QChar(u'0'));
            break;
        case RestoreMode::ChangedAppointments:
            // The four free places stand for the rest of the year and the month, so "dv202403.vld"
            // matches.
            patterns << QStringLiteral("dv20????.vld") << QStringLiteral("de20????.vld")
                     << QStringLiteral("dvwtermin.vld");
            break;
        default:
            patterns << QStringLiteral("*.vld");
            break;
    }
    QStringList names = QDir(source.backupFolder).entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& n) {
        return n.compare(QStringLiteral("dvbackup.vld"), Qt::CaseInsensitive) == 0 || n.startsWith(u'~') ||
               n.startsWith(u'.');
    });
    // Set before the names are tested, since an empty backup folder still counts as a run with a
    // result text. Each refusal further down therefore has to set it back to false.
    run.ran = true;
    if (names.isEmpty()) {
        run.resultText = QStringLiteral("Es wurden keine Dateien im Sicherungsordner gefunden!");
        return run;
    }
    // Every folder a restore writes into takes its records in its own history.
    std::unique_ptr<CoreSession> other;
    if (source.foreignTarget) {
        Refusal unread;
        other = SessionOfFolder(session, source.targetFolder, unread);
        if (!other) {
            run.ran = false;
            run.refusals.push_back(std::move(unread));
            return stop(
                "Die Einstellungen des Zielordners konnten nicht gelesen werden.\n\n"
                "Wiederherstellen wird abgebrochen");
        }
    }
    // From here on "folder" supplies the settings, change history and catalogue of the place
    // written to; "session" only serves the backup log and its lock.
    CoreSession& folder = other ? *other : session;
    // One writer of the shared files in cloud mode: the synchronisation.
    if (folder.folderSettings.cloudMode || FolderInCloudMode(folder)) {
        run.ran = false;
        run.refusals.push_back(Refusal::Stated(RestoreInCloudModeText()));
        return run;
    }
    // Nothing tells which change files were written before the restore, and
    // every one is laid over the shared files, in cloud mode or after it:
    // any of them would bring back what the restore took back.
    if (const QStringList waiting = ChangeFilesOverRestore(folder, mode, today); !waiting.isEmpty()) {
        run.ran = false;
        run.refusals.push_back(Refusal::Stated(RestoreWaitsForChangeFilesText(waiting)));
        return run;
    }
    // MakeBackup takes the same lock, so no backup can overwrite the slot while its files are
    // being read out.
    HeldLock backupLock(session, session.catalogue.BackupLogLockName);
    if (!backupLock.Held()) {
        run.ran = false;
        return stop("Temporäre ~Backupdatei kann nicht angelegt werden");
    }
    const bool createdPreFolder = QDir().mkpath(preFolder);
    // Without a folder of their own, the copies of replaced files go next to the originals in the
    // target folder.
    if (!createdPreFolder) preFolder = source.targetFolder;
    // In the other modes times decide: a backup copy carries its source's time, so a target no
    // newer than its copy has not changed since and is passed over.
    const bool unconditional = mode == RestoreMode::CurrentMonth || mode == RestoreMode::AllFiles;
    for (const QString& name : names) {
        const QString from = source.backupFolder + name;
        const QString target = source.targetFolder + name;
        if (!unconditional) {
            // Only files changed since the backup, and only those still there.
            if (!QFileInfo::exists(target) || ModifiedSeconds(from) >= ModifiedSeconds(target)) continue;
        }
        // The change history is the evidence every workstation judges the
        // months by: an older one never goes in place of the one there.
        if (IsChangeHistoryFile(target) && QFileInfo::exists(target)) continue;
        // The target's own lock keeps its writers out while it is replaced.
        // Workstations saving at a person's pace take it many times a second
        // between them: it is looked for as often as a day save looks, not
        // once a second, which may meet it held at every look.
        const QString lockPath = source.targetFolder + u'~' + name;
        // 5000 / 50 + 1 = 101 looks, 50 ms apart, so a file held all the while is given up after
        // about 5 seconds.
        constexpr int kRetryMs = 50, kPatienceMs = 5000;
        const MarkerFile taken = TakeMarkerFile(lockPath, kPatienceMs / kRetryMs + 1, kRetryMs, false);
        // The marker belongs to another writer then, so this path leaves it in place and does not
        // reach the removal below.
        if (taken != MarkerFile::Created) {
            run.failed << name;
            continue;
        }
        bool ok = true;
        // A file is replaced only once a full copy of it has been put aside; when that fails, ok
        // stays false and the target is left alone.
        if (QFileInfo::exists(target)) {
            QString copyName = name;
            // "dv202403.vld" is put aside as "dv202403_vld_143005.bak", a name no *.vld pattern
            // picks up even when it lies in the target folder.
            copyName.replace(u'.', u'_');
            const QString preCopy = preFolder + copyName + u'_' + stamp + QStringLiteral(".bak");
            ok = QFile::copy(target, preCopy) && QFileInfo(preCopy).size() == QFileInfo(target).size();
            if (ok)
                ++run.preCopies;
            else
                QFile::remove(preCopy);
        }
        if (ok) {
            // Month files, with six digits after the first two letters as in "dv202403.vld", and
            // the recurring file are replaced together with records in the change history; any
            // other file is simply copied over.
            const bool recorded =
                !folder.folderSettings.cloudMode &&
                ((DataFileKindOf(target) == DataFileKind::Month && IsDigitString(name.mid(2, 6)) == 1) ||
                 IsRecurringFile(folder, target));
            if (!recorded) {
                ok = CopyKeepingTime(from, target);
            } else {
                // The file's lock is held: the history's is taken after it, as every writer does.
                RecordedChange change(folder);
                Refusal why = change.Lock();
                if (!why) {
                    // Has to give the same path as the copy put aside above, because the step that
                    // takes the change back reads it from there.
                    const QString preCopy =
                        preFolder + QString(name).replace(u'.', u'_') + u'_' + stamp + QStringLiteral(".bak");
                    // Noted before the replacement, after which the file exists in either case.
                    // One that was not there before has no copy to return to, so taking the change
                    // back means deleting it.
                    const bool existed = QFileInfo::exists(target);
                    // RestoreRecords is an argument and so runs before Store does, while the
                    // target still has its old content to compare with the backup.
                    const Outcome<RecordedChange::Stored> stored = change.Store(
                        [&] {
                            return CopyKeepingTime(from, target)
                                       ? Refusal{}
                                       : Refusal::Of(RefusalReason::WriteFailed, target);
                        },
                        [&] {
                            const bool back =
                                existed ? CopyKeepingTime(preCopy, target) : QFile::remove(target);
                            return back ? Refusal{} : Refusal::Of(RefusalReason::WriteFailed, target);
                        },
                        RestoreRecords(folder, target, from));
                    why = stored.refusal;
                    // What this workstation held of the file before is no look at it any more:
                    // the records tell every workstation what the restore put back.
                    if (!why) ForgetWholeFile(folder, target);
                }
                if (why) {
                    ok = false;
                    run.refusals.push_back(
                        NotRecorded(why, folder.changeHistory.ChangeLogPath,
                                    QStringLiteral("%1 wurde nicht wiederhergestellt").arg(name),
                                    QStringLiteral("die Datei")));
                }
            }
        }
        // Reached after success and failure alike; a marker left behind would keep other writers
        // out of the file.
        QFile::remove(lockPath);
        if (ok)
            ++run.restored;
        else
            run.failed << name;
    }
    Add(run.refusals, backupLock.Release());
    run.resultText = run.restored == 1
                         ? QStringLiteral(" Es wurde %1 Datei wiedergestellt!").arg(run.restored)
                         : QStringLiteral(" Es wurden %1 Dateien wiedergestellt!").arg(run.restored);
    if (!run.failed.isEmpty())
        run.resultText += QStringLiteral(" %1 Datei(en) nicht wiederhergestellt: %2")
                              .arg(run.failed.size())
                              .arg(run.failed.join(QStringLiteral(", ")));
    // With nothing put aside the new folder is empty and is removed again. createdPreFolder has to
    // be tested, because preFolder otherwise names the target folder itself.
    if (createdPreFolder && run.preCopies == 0) QDir().rmdir(preFolder);
    // The other workstations (and the poll here) reload what changed.
    if (run.restored > 0) Add(run.refusals, MarkChange(folder));
    return run;
}
