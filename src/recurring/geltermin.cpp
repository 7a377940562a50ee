/*
 * Keeps the shared state of the change records and implements locks as marker files, where the
 * file's existence is the lock. Writers collect lines in PendingChangeLines, and
 * AppendPendingChangeLines then takes the month's lock, loads the history, adds the lines and
 * saves it.
 */
#include "recurring/geltermin.h"

#include <QFile>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "platform/clock.h"

GelTerminState& GelTermin() {
    static GelTerminState state;
    return state;
}

void ResetGelTerminState() {
    GelTermin() = GelTerminState{};
}

// NewOnly makes the check and the creation one step, so two programs cannot both create the
// marker. Closing the file on return does not release the lock; deleting it does.
MarkerFile CreateMarkerFile(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return MarkerFile::Created;
    return QFile::exists(path) ? MarkerFile::Held : MarkerFile::Failed;
}

// Only a held marker is retried; a failure returns at once. Five tests at 750 ms without the last
// wait take about 3 seconds.
MarkerFile TakeMarkerFile(const QString& path, int tests, int waitMs, bool waitAfterLast) {
    for (int i = 0; i < tests; ++i) {
        const MarkerFile m = CreateMarkerFile(path);
        if (m != MarkerFile::Held) return m;
        if (i + 1 < tests || waitAfterLast) Clock::Wait(waitMs);
    }
    return MarkerFile::Held;
}

void DeleteMarkerFile(const QString& path) {
    if (QFile::exists(path)) QFile::remove(path);
}

MarkerFileGuard::~MarkerFileGuard() {
    DeleteMarkerFile(path_);
}

int CreateMutexFile(const QString& name) {
    return CreateMarkerFile(DataFolderPath + name) == MarkerFile::Created ? 1 : 0;
}

void DeleteMutexFile(const QString& name) {
    DeleteMarkerFile(DataFolderPath + name);
}

int AppendPendingChangeLines() {
    GelTerminState& g = GelTermin();
    g.ChangeLogLockName = HistoryLockName(TodayYear, TodayMonth);
    g.ChangeLogPath = HistoryFilePath(TodayYear, TodayMonth);
    const MarkerFile lock = TakeMarkerFile(DataFolderPath + g.ChangeLogLockName, 5, 750, false);
    if (lock != MarkerFile::Created) {
        // The lock is another writer's: the records are not appended unguarded.
        ShowMessageDialog(
            lock == MarkerFile::Held
                ? QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(g.ChangeLogLockName)
                : QStringLiteral("%1 kann nicht angelegt werden !").arg(g.ChangeLogLockName));
        return 0;
    }
    // Set up only after the lock was created here, so another writer's marker is never deleted.
    const MarkerFileGuard guard(DataFolderPath + g.ChangeLogLockName);
    if (!LoadDataFile(g.ChangeLogPath, g.WorkList)) return 0;
    g.WorkList.Lines().append(g.PendingChangeLines.Lines());
    return SaveDataFile(g.ChangeLogPath, g.WorkList);
}
