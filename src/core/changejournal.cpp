#include "core/changejournal.h"

#include <QFile>
#include <QSet>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "platform/clock.h"

QuietDataLock::QuietDataLock(const CoreSession& session, const QString& lockName)
    : path_(session.dataFolder.path + lockName) {
    for (int attempt = 0; attempt < 3 && !held_; ++attempt) {
        if (attempt > 0) Clock::WaitOneSecond();
        held_ = CreateMarkerFile(path_) == MarkerFile::Created;
    }
}

QuietDataLock::~QuietDataLock() {
    if (held_) QFile::remove(path_);
}

JournalWrite RecordChangedName(CoreSession& session, const QString& name) {
    if (session.folderSettings.cloudMode) return JournalWrite::CloudMode;
    const DataFolderCatalogue& cat = session.catalogue;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return JournalWrite::LockHeld;
    StringList lines;
    if (LoadTextFileOnce(cat.LatestChangesFilePath, lines) != 1) return JournalWrite::Failed;
    if (lines.IndexOfName(name) >= 0) return JournalWrite::AlreadyListed;
    lines.Add(name + QStringLiteral("=1"));
    return SaveListToFile(cat.LatestChangesFilePath, lines) == 1 ? JournalWrite::Written : JournalWrite::Failed;
}

JournalWrite RecordChangedDay(CoreSession& session, const QString& dayKey) {
    return RecordChangedName(session, dayKey);
}

JournalWrite RecordChangedRecurring(CoreSession& session, const QString& employeeKey) {
    return RecordChangedName(session, QStringLiteral("wdk_") + employeeKey);
}

JournalRead ReadChangeJournal(CoreSession& session, StringList& lines) {
    const DataFolderCatalogue& cat = session.catalogue;
    if (!QFile::exists(cat.LatestChangesFilePath)) return JournalRead::Missing;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return JournalRead::Failed;
    StringList read;
    if (LoadTextFileOnce(cat.LatestChangesFilePath, read) != 1) return JournalRead::Failed;
    lines = read;
    return JournalRead::Read;
}

bool RemoveJournalNames(CoreSession& session, const QStringList& handled) {
    const DataFolderCatalogue& cat = session.catalogue;
    QuietDataLock lock(session, cat.LatestChangesLockName);
    if (!lock.Held()) return false;
    StringList lines;
    if (LoadTextFileOnce(cat.LatestChangesFilePath, lines) != 1) return false;
    QSet<QString> names;
    for (const QString& name : handled) names.insert(name.toLower());
    StringList kept;
    for (int i = 0; i < lines.Count(); ++i)
        if (!names.contains(lines.Name(i).toLower())) kept.Add(lines[i]);
    if (kept.Count() == lines.Count()) return true;
    return SaveListToFile(cat.LatestChangesFilePath, kept) == 1;
}
