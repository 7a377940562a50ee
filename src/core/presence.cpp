#include "core/presence.h"

#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/viewhooks.h"
#include "core/zeigebotschaft.h"
#include "platform/clock.h"
#include "staff/steuer.h"
#include "staff/zraum.h"

QString PresenceFileTimeText;
QString PresenceSeenTimeText;

void ResetPresenceState() {
    PresenceFileTimeText.clear();
    PresenceSeenTimeText.clear();
}

namespace {

QString PresenceLine(const QString& key) {
    return QString::asprintf("%s=in", key.toUtf8().constData());
}

// The presence lamp needs an employee for this PC, and the list must exist.
bool PresenceApplies() {
    const SteuerState& s = Steuer();
    return s.CBoxALampe && !s.MaNameSText.isEmpty() && QFileInfo::exists(Cat().PresenceFilePath);
}

// Adds or removes the key's line under the presence lock; the list is
// written back only after a good read.
void ChangePresenceLine(const QString& key, bool present) {
    LockFileGuard lock(Cat().PresenceLockName);
    if (!lock.Held()) return;
    StringList& list = Main().PresenceList;
    if (!LoadTextFileOnce(Cat().PresenceFilePath, list)) return;
    const int i = list.IndexOfName(key);
    if (present == (i >= 0)) return;
    if (present)
        list.Add(PresenceLine(key));
    else
        list.Delete(i);
    SaveListToFile(Cat().PresenceFilePath, list);
}

// Cloud mode writes presence as change files; without their writer nothing
// can be written, which the user is told.
void ChangePresenceByChangeFile(const QString&, bool) { ShowNotice(NoSyncNotice().text); }

// Enters or removes this PC's employee, when the presence lamp is on.
void ChangeOwnPresence(bool present) {
    if (!PresenceApplies()) return;
    const QString key = Steuer().MaNameSText;
    if (ZRaum().CacheModus)
        ChangePresenceByChangeFile(key, present);
    else
        ChangePresenceLine(key, present);
}

}  // namespace

QString ModificationTimeText(const QString& path) {
    const QDateTime t = QFileInfo(path).lastModified();
    if (!t.isValid()) return QString();
    const QDateTime l = t.toLocalTime();
    return QString::asprintf("%4.4d-%2.2d-%2.2d %2.2d:%2.2d:%2.2d", l.date().year(), l.date().month(),
                             l.date().day(), l.time().hour(), l.time().minute(), l.time().second());
}

void ResetStalePresenceList() {
    const QString path = Cat().PresenceFilePath;
    if (!QFileInfo::exists(path)) return;
    PresenceFileTimeText = ModificationTimeText(path);
    if (PresenceFileTimeText.isEmpty() || PresenceFileTimeText == PresenceSeenTimeText) return;
    const QDate written = QFileInfo(path).lastModified().toLocalTime().date();
    if (written >= Clock::Today()) return;
    StringList& list = Main().PresenceList;
    list.Clear();
    SaveListToFile(path, list);
    if (ZRaum().CacheModus) SaveListToFile(Cat().PresenceCopyFilePath, list);
    PresenceSeenTimeText = PresenceFileTimeText;
}

void EnterPresence() { ChangeOwnPresence(true); }

void EnterWorkstationPresence() {
    ResetStalePresenceList();
    EnterPresence();
}

void RemovePresence() { ChangeOwnPresence(false); }

int WriteChangeMarker(const QString& note) {
    MainState& m = Main();
    if (!note.isEmpty()) m.ChangeNotes.SetText(note);
    return SaveListToFile(Cat().ChangeMarkerFilePath, m.ChangeNotes);
}

bool SynchronisationActive() {
    const QFileInfo counter(Cat().ChangeCounterFilePath);
    if (!counter.exists()) return false;
    const QDateTime written = counter.lastModified();
    if (!written.isValid()) return false;
    // Clocks of the sites may differ a little either way.
    const qint64 age = written.msecsTo(Clock::Now());
    return age >= -10 * 60 * 1000 && age <= 10 * 60 * 1000;
}

void UpdateSyncStatus() {
    MainState& m = Main();
    const bool active = SynchronisationActive();
    m.SyncroImageCenter = !active;
    m.SyncroImageVisible = ZRaum().CacheModus && !active;
    ShowMainStatus();
}
