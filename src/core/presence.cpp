#include "core/presence.h"

#include <QFileInfo>
#include <optional>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "core/textcut.h"
#include "core/workstationstate.h"
#include "platform/clock.h"

namespace {

// The presence lamp needs an employee for this PC, and the list must exist.
bool PresenceApplies(CoreSession& session) {
    const WorkstationSettings& s = session.workstation;
    return s.showPresenceLamp && !s.workstationEmployee.isEmpty() &&
           QFileInfo::exists(session.catalogue.PresenceFilePath);
}

// Adds or removes the key's line under the presence lock; the list is
// written back only after a good read.
void WritePresenceLine(CoreSession& session, const QString& key, bool present) {
    if (!ReadPresenceList(session)) return;
    StringList& list = session.employeeLists.presenceList;
    const int i = list.IndexOfName(key);
    if (present == (i >= 0)) return;
    if (present)
        list.Add(PresenceChangeLines(true, key)[0]);
    else
        list.Delete(i);
    SaveListToFile(session.catalogue.PresenceFilePath, list);
}

void ChangePresenceLine(CoreSession& session, const QString& key, bool present) {
    {
        LockFileGuard lock(session, session.catalogue.PresenceLockName);
        if (!lock.Held()) return;
        WritePresenceLine(session, key, present);
    }
    if (session.eventLogSwitches.CBoxTermProto && QFileInfo::exists(session.catalogue.PresenceLockPath))
        WriteEventLogLine(session, QStringLiteral("Löschfehl.~dvanwe %1").arg(CutEmployeeKey(key)));
}

// Cloud mode: the change goes into a presence change file. The entry takes
// the presence lock like the lock mode; the removal merges the own files first.
void ChangePresenceByChangeFile(CoreSession& session, const QString& key, bool present) {
    if (!TakeChangeFileNumber(session)) return;
    std::optional<LockFileGuard> lock;
    if (present) {
        lock.emplace(session, session.catalogue.PresenceLockName);
        if (!lock->Held()) return;
    }
    if (!ReadPresenceList(session)) return;
    if (!present) MergePresenceChangeFiles(session);
    if (present == (session.employeeLists.presenceList.IndexOfName(key) >= 0)) return;
    WriteChangeFile(session, PresenceChangeFile(session, present, key), PresenceChangeLines(present, key));
}

// Enters or removes this PC's employee, when the presence lamp is on.
void ChangeOwnPresence(CoreSession& session, bool present) {
    if (!PresenceApplies(session)) return;
    const QString key = session.workstation.workstationEmployee;
    if (session.folderSettings.cloudMode)
        ChangePresenceByChangeFile(session, key, present);
    else
        ChangePresenceLine(session, key, present);
}

}  // namespace

void ResetStalePresenceList(CoreSession& session) {
    const QString path = session.catalogue.PresenceFilePath;
    if (!QFileInfo::exists(path)) return;
    PollState& p = session.poll;
    p.PresenceFileTimeText = FileTimeText(path);
    if (p.PresenceFileTimeText.isEmpty() || p.PresenceFileTimeText == p.PresenceSeenTimeText) return;
    const QDate written = QFileInfo(path).lastModified().toLocalTime().date();
    if (written >= Clock::Today()) return;
    StringList& list = session.employeeLists.presenceList;
    list.Clear();
    SaveListToFile(path, list);
    if (session.folderSettings.cloudMode) SaveListToFile(session.catalogue.PresenceCopyFilePath, list);
    p.PresenceSeenTimeText = p.PresenceFileTimeText;
}

bool ReadPresenceList(CoreSession& session) {
    // A failed read leaves the list untouched.
    return LoadTextFileOnce(session.catalogue.PresenceFilePath, session.employeeLists.presenceList) == 1;
}

void EnterPresence(CoreSession& session) {
    ChangeOwnPresence(session, true);
}

void EnterWorkstationPresence(CoreSession& session) {
    ResetStalePresenceList(session);
    EnterPresence(session);
}

void RemovePresence(CoreSession& session) {
    ChangeOwnPresence(session, false);
}

int WriteChangeMarker(CoreSession& session, const QString& note) {
    if (!note.isEmpty()) session.changeFiles.changeNotes.SetText(note);
    return SaveListToFile(session.catalogue.ChangeMarkerFilePath, session.changeFiles.changeNotes);
}
