/*
 * Keeps the list of changed names in a file shared between workstations. Recording first puts a
 * name in the session's unrecorded list, then takes the lock, rereads the file, adds what is
 * missing and saves; the list is emptied only after that succeeds, so a failed write is retried
 * with the next one. A run takes the lines by swapping their values for its own mark, and later
 * gives back those still carrying it. The lock is held for each of these steps, not for the whole
 * run in between.
 */
#include "core/changejournal.h"

#include <QFile>
#include <QRandomGenerator>

#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "platform/clock.h"

namespace {
constexpr int kQuietLockTests = 10, kQuietLockWaitMs = 50;
const QString kListed = QStringLiteral("1");

void KeepUnrecorded(CoreSession& session, const QString& name) {
    QStringList& unrecorded = session.changeJournal.unrecorded;
    if (!unrecorded.contains(name)) unrecorded << name;
}

// A run's mark: a value no writer lists a name with.
bool IsRunMark(const QString& value) {
    return value.startsWith(u'~');
}

// Lists name ("1") unless it is listed; a name a run has taken is listed
// anew, so that the run's give-back leaves it. True when lines changed.
// Names are told apart by letter case, as employee keys are: a key's day is
// never taken for listed by another spelling's line.
bool List(StringList& lines, const QString& name) {
    // With "20240105AB=~3f" in the file, listing 20240105AB turns that line into "20240105AB=1" in
    // place; a line already at "1" is left alone and reported as no change.
    const int at = lines.IndexOfExactName(name);
    if (at < 0) {
        lines.Add(name + u'=' + kListed);
        return true;
    }
    if (!IsRunMark(lines.ValueFromIndex(at))) return false;
    lines[at] = lines.Name(at) + u'=' + kListed;
    return true;
}
}  // namespace

QuietDataLock::QuietDataLock(const CoreSession& session, const QString& lockName, int tests, int waitMs)
    : path_(session.dataFolder.path + lockName), taken_(TakeMarkerFile(path_, tests, waitMs, false)) {}

QuietDataLock::~QuietDataLock() {
    // Only the holder may remove the file: after a failed take it can belong to another
    // workstation.
    if (Held()) QFile::remove(path_);
}

namespace {

Outcome<JournalWrite> JournalFailed(Refusal refusal = {}) {
    Outcome<JournalWrite> out(std::move(refusal));
    out.value = JournalWrite::Failed;
    return out;
}

// A file that cannot be read or decoded is no refusal of the journal's: it
// is kept for the next write, as a lock that was held.
Refusal CutOnly(Refusal refusal) {
    return refusal.reason == RefusalReason::Incomplete ? refusal : Refusal{};
}

// Writes the unrecorded names under the lock; name tells AlreadyListed.
Outcome<JournalWrite> WriteUnrecorded(CoreSession& session, const QString& name, int tests, int waitMs) {
    if (session.folderSettings.cloudMode) return JournalWrite::CloudMode;
    const DataFolderCatalogue& cat = session.catalogue;
    QuietDataLock lock(session, cat.LatestChangesLockName, tests, waitMs);
    if (!lock.Held()) {
        if (lock.Taken() == MarkerFile::Held) return JournalWrite::LockHeld;
        return JournalFailed();
    }
    StringList lines;
    if (Refusal r = RereadTextOnce(session, cat.LatestChangesFilePath, lines))
        return JournalFailed(CutOnly(r));
    // Looked up before the loop below lists the pending names, since afterwards the name would be
    // found every time. A name under a run's mark counts as not listed: it is set back to "1" and
    // the result is Written.
    const int at = name.isEmpty() ? -1 : lines.IndexOfExactName(name);
    const bool listed = at >= 0 && !IsRunMark(lines.ValueFromIndex(at));
    bool changed = false;
    for (const QString& pending : session.changeJournal.unrecorded) changed |= List(lines, pending);
    if (changed)
        if (Refusal r = SaveList(session, cat.LatestChangesFilePath, lines)) return JournalFailed(r);
    // Reached only when the names are in the file, by this save or from before; every earlier
    // return leaves them pending.
    session.changeJournal.unrecorded.clear();
    return listed ? JournalWrite::AlreadyListed : JournalWrite::Written;
}

}  // namespace

Outcome<JournalWrite> RecordName(CoreSession& session, const QString& name) {
    // Tested before the name is kept, as the same test in WriteUnrecorded would come too late to
    // stop the list from growing in cloud mode.
    if (session.folderSettings.cloudMode) return JournalWrite::CloudMode;
    KeepUnrecorded(session, name);
    return WriteUnrecorded(session, name, kQuietLockTests, kQuietLockWaitMs);
}

Outcome<JournalWrite> RecordUnrecordedNames(CoreSession& session, int tries, int waitMs) {
    if (session.changeJournal.unrecorded.isEmpty()) return JournalWrite::Written;
    return WriteUnrecorded(session, QString(), tries, waitMs);
}

Outcome<JournalWrite> RecordChangedDay(CoreSession& session, const QString& dayKey) {
    return RecordName(session, dayKey);
}

Outcome<JournalWrite> RecordChangedDays(CoreSession& session, const QStringList& dayKeys) {
    if (session.folderSettings.cloudMode) return JournalWrite::CloudMode;
    // All keys are kept first, so one reread and at most one save cover them.
    for (const QString& key : dayKeys) KeepUnrecorded(session, key);
    return RecordUnrecordedNames(session, kQuietLockTests, kQuietLockWaitMs);
}

Outcome<JournalWrite> RecordChangedRecurring(CoreSession& session, const QString& employeeKey) {
    return RecordName(session, QStringLiteral("wdk_") + employeeKey);
}

JournalRead TakeChangeJournal(CoreSession& session, TakenJournal& taken) {
    const DataFolderCatalogue& cat = session.catalogue;
    QStringList& unrecorded = session.changeJournal.unrecorded;
    taken = TakenJournal{};
    const bool exists = QFile::exists(cat.LatestChangesFilePath);
    // A missing file alone does not end the take: names still unrecorded are handed over and the
    // file is written with them.
    if (!exists && unrecorded.isEmpty()) return JournalRead::Missing;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return JournalRead::Failed;
    StringList lines;
    if (exists) {
        if (Refusal r = RereadTextOnce(session, cat.LatestChangesFilePath, lines)) {
            taken.refusal = CutOnly(r);
            return JournalRead::Failed;
        }
    }
    for (const QString& name : unrecorded) (void)List(lines, name);
    // Copied before the marks go in, so the caller sees the values as they were found, a dead
    // run's mark included.
    taken.lines = lines;
    if (lines.IsEmpty()) return JournalRead::Read;
    // A fresh random value for each take keeps one run's give-back from matching lines marked by
    // another.
    const QString mark = u'~' + QString::number(QRandomGenerator::system()->generate64(), 16);
    for (int i = 0; i < lines.Count(); ++i) lines[i] = lines.Name(i) + u'=' + mark;
    if (Refusal r = SaveList(session, cat.LatestChangesFilePath, lines)) {
        // Rendered all the same; the names stay listed (and unrecorded) for the next run.
        taken.refusal = std::move(r);
        // The mark stays empty here and the unrecorded names are not cleared.
        return JournalRead::Read;
    }
    unrecorded.clear();
    taken.mark = mark;
    return JournalRead::Read;
}

Outcome<bool> GiveBackChangeJournal(CoreSession& session, const QString& mark,
                                    const QStringList& unfinished) {
    const DataFolderCatalogue& cat = session.catalogue;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return false;
    StringList lines;
    if (Refusal r = RereadTextOnce(session, cat.LatestChangesFilePath, lines)) {
        Outcome<bool> out(CutOnly(r));
        out.value = false;
        return out;
    }
    StringList kept;
    // A name saved during the run now reads "1", differs from the mark and is kept.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.ValueFromIndex(i) != mark) kept.Add(lines[i]);
    // Runs after the marked lines are dropped, so an unfinished name is added again as "1", while
    // one listed anew meanwhile is not doubled.
    for (const QString& name : unfinished) (void)List(kept, name);
    if (kept == lines) return true;
    if (Refusal r = SaveList(session, cat.LatestChangesFilePath, kept)) return r;
    return true;
}
