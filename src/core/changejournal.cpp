#include "core/changejournal.h"

#include <QFile>
#include <QSet>

#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "platform/clock.h"

namespace {
constexpr int kQuietLockTests = 10, kQuietLockWaitMs = 50;

void KeepUnrecorded(CoreSession& session, const QString& name) {
    QStringList& unrecorded = session.changeJournal.unrecorded;
    if (!unrecorded.contains(name, Qt::CaseInsensitive)) unrecorded << name;
}
}  // namespace

QuietDataLock::QuietDataLock(const CoreSession& session, const QString& lockName)
    : path_(session.dataFolder.path + lockName),
      taken_(TakeMarkerFile(path_, kQuietLockTests, kQuietLockWaitMs, false)) {}

QuietDataLock::~QuietDataLock() {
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

}  // namespace

Outcome<JournalWrite> RecordName(CoreSession& session, const QString& name) {
    if (session.folderSettings.cloudMode) return JournalWrite::CloudMode;
    const DataFolderCatalogue& cat = session.catalogue;
    KeepUnrecorded(session, name);
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) {
        if (lock.Taken() == MarkerFile::Held) return JournalWrite::LockHeld;
        return JournalFailed();
    }
    StringList lines;
    if (Refusal r = RereadTextOnce(session, cat.LatestChangesFilePath, lines))
        return JournalFailed(CutOnly(r));
    const bool listed = lines.IndexOfName(name) >= 0;
    const int before = lines.Count();
    for (const QString& pending : session.changeJournal.unrecorded)
        if (lines.IndexOfName(pending) < 0) lines.Add(pending + QStringLiteral("=1"));
    if (lines.Count() != before)
        if (Refusal r = SaveList(session, cat.LatestChangesFilePath, lines)) return JournalFailed(r);
    session.changeJournal.unrecorded.clear();
    return listed ? JournalWrite::AlreadyListed : JournalWrite::Written;
}

Outcome<JournalWrite> RecordChangedDay(CoreSession& session, const QString& dayKey) {
    return RecordName(session, dayKey);
}

Outcome<JournalWrite> RecordChangedRecurring(CoreSession& session, const QString& employeeKey) {
    return RecordName(session, QStringLiteral("wdk_") + employeeKey);
}

JournalRead ReadChangeJournal(CoreSession& session, StringList& lines) {
    const DataFolderCatalogue& cat = session.catalogue;
    QStringList& unrecorded = session.changeJournal.unrecorded;
    StringList read;
    if (QFile::exists(cat.LatestChangesFilePath)) {
        QuietDataLock lock(session, cat.LatestChangesLockName);
        if (!lock.Held() || LoadTextFileOnce(cat.LatestChangesFilePath, read) != 1)
            return JournalRead::Failed;
    } else if (unrecorded.isEmpty()) {
        return JournalRead::Missing;
    }
    for (const QString& name : unrecorded)
        if (read.IndexOfName(name) < 0) read.Add(name + QStringLiteral("=1"));
    unrecorded.clear();
    lines = read;
    return JournalRead::Read;
}

Outcome<bool> RemoveNames(CoreSession& session, const QStringList& handled) {
    const DataFolderCatalogue& cat = session.catalogue;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return false;
    StringList lines;
    if (Refusal r = RereadTextOnce(session, cat.LatestChangesFilePath, lines)) {
        Outcome<bool> out(CutOnly(r));
        out.value = false;
        return out;
    }
    QSet<QString> names;
    for (const QString& name : handled) names.insert(name.toLower());
    StringList kept;
    for (int i = 0; i < lines.Count(); ++i)
        if (!names.contains(lines.Name(i).toLower())) kept.Add(lines[i]);
    if (kept.Count() == lines.Count()) return true;
    if (Refusal r = SaveList(session, cat.LatestChangesFilePath, kept)) return r;
    return true;
}
