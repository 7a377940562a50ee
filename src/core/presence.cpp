#include "core/presence.h"
#include "core/employeelists.h"

#include <QFileInfo>
#include <optional>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/openinghooks.h"
#include "core/refresh.h"
#include "platform/clock.h"
#include "core/eventlogswitches.h"
#include "core/workstationstate.h"
#include "core/foldersettings.h"

namespace {

// The presence lamp needs an employee for this PC, and the list must exist.
bool PresenceApplies() {
    const WorkstationSettings& s = WorkstationSettingsState();
    return s.showPresenceLamp && !s.workstationEmployee.isEmpty() &&
           QFileInfo::exists(Catalogue().PresenceFilePath);
}

// Adds or removes the key's line under the presence lock; the list is
// written back only after a good read.
void WritePresenceLine(const QString& key, bool present) {
    if (!ReadPresenceList()) return;
    StringList& list = EmployeeLists().presenceList;
    const int i = list.IndexOfName(key);
    if (present == (i >= 0)) return;
    if (present)
        list.Add(PresenceChangeLines(true, key)[0]);
    else
        list.Delete(i);
    SaveListToFile(Catalogue().PresenceFilePath, list);
}

void ChangePresenceLine(const QString& key, bool present) {
    {
        LockFileGuard lock(Catalogue().PresenceLockName);
        if (!lock.Held()) return;
        WritePresenceLine(key, present);
    }
    if (EventLogSwitches().CBoxTermProto && QFileInfo::exists(Catalogue().PresenceLockPath))
        WriteEventLog(QStringLiteral("Löschfehl.~dvanwe %1").arg(key.left(10)));
}

// Cloud mode: the change goes into a presence change file. The entry takes
// the presence lock like the lock mode; the removal merges the own files first.
void ChangePresenceByChangeFile(const QString& key, bool present) {
    if (!TakeChangeFileNumber()) return;
    std::optional<LockFileGuard> lock;
    if (present) {
        lock.emplace(Catalogue().PresenceLockName);
        if (!lock->Held()) return;
    }
    if (!ReadPresenceList()) return;
    if (!present) MergePresenceChangeFiles();
    if (present == (EmployeeLists().presenceList.IndexOfName(key) >= 0)) return;
    WriteChangeFile(PresenceChangeFile(present, key), PresenceChangeLines(present, key));
}

// Enters or removes this PC's employee, when the presence lamp is on.
void ChangeOwnPresence(bool present) {
    if (!PresenceApplies()) return;
    const QString key = WorkstationSettingsState().workstationEmployee;
    if (FolderSettingsState().cloudMode)
        ChangePresenceByChangeFile(key, present);
    else
        ChangePresenceLine(key, present);
}

}  // namespace

void ResetStalePresenceList() {
    const QString path = Catalogue().PresenceFilePath;
    if (!QFileInfo::exists(path)) return;
    PollState& p = Poll();
    p.PresenceFileTimeText = FileTimeText(path);
    if (p.PresenceFileTimeText.isEmpty() || p.PresenceFileTimeText == p.PresenceSeenTimeText) return;
    const QDate written = QFileInfo(path).lastModified().toLocalTime().date();
    if (written >= Clock::Today()) return;
    StringList& list = EmployeeLists().presenceList;
    list.Clear();
    SaveListToFile(path, list);
    if (FolderSettingsState().cloudMode) SaveListToFile(Catalogue().PresenceCopyFilePath, list);
    p.PresenceSeenTimeText = p.PresenceFileTimeText;
}

bool ReadPresenceList() {
    // A failed read leaves the list untouched.
    return LoadTextFileOnce(Catalogue().PresenceFilePath, EmployeeLists().presenceList) == 1;
}

void EnterPresence() { ChangeOwnPresence(true); }

void EnterWorkstationPresence() {
    ResetStalePresenceList();
    EnterPresence();
}

void RemovePresence() { ChangeOwnPresence(false); }

int WriteChangeMarker(const QString& note) {
    if (!note.isEmpty()) ChangeFiles().changeNotes.SetText(note);
    return SaveListToFile(Catalogue().ChangeMarkerFilePath, ChangeFiles().changeNotes);
}
