#include "core/presence.h"

#include <QCryptographicHash>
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
#include "core/shareclock.h"
#include "core/textcut.h"
#include "core/workstationstate.h"
#include "platform/clock.h"
#include "platform/registry.h"

namespace {

// This computer's last look at a data folder's presence list, kept in its
// settings: "YYYYMMDD|<list's time>|<digest of its lines>", the day on this
// computer's own clock.
QString SightingValueName(CoreSession& session) {
    const QByteArray folder =
        QCryptographicHash::hash(session.dataFolder.path.toUtf8(), QCryptographicHash::Md5);
    return QStringLiteral("anwe_gesehen_") + QString::fromLatin1(folder.toHex().left(12));
}

QString ListIdentity(const QString& timeText, const StringList& list) {
    return timeText + u'|' +
           QString::fromLatin1(
               QCryptographicHash::hash(list.Text().toUtf8(), QCryptographicHash::Md5).toHex());
}

void NoteListSeen(CoreSession& session, const StringList& list) {
    const QString timeText = FileTimeText(session.catalogue.PresenceFilePath);
    if (timeText.isEmpty()) return;
    const QString value =
        Clock::Today().toString(QStringLiteral("yyyyMMdd")) + u'|' + ListIdentity(timeText, list);
    Registry settings;
    if (settings.ReadString(SightingValueName(session)) != value)
        (void)settings.WriteString(SightingValueName(session), value);
}

// Whether the list was last written on an earlier day, asked only of clocks
// that agree with the stamps they are held against: the list says what it
// said when this computer saw it on an earlier day of its own clock (nobody
// wrote it since), or the folder took it in on an earlier day of the folder's
// clock. The list's own time is never asked: on a synced copy it is the
// writer's clock, which may be a day off or minutes behind at midnight.
bool PresenceListStale(CoreSession& session, const QString& path, const QString& timeText) {
    // A list that says nobody is present holds nothing stale.
    StringList list;
    if (!LoadTextFileOnce(path, list) || list.IsEmpty()) return false;
    const QString seen = Registry().ReadString(SightingValueName(session));
    const QDate seenOn = QDate::fromString(seen.left(8), QStringLiteral("yyyyMMdd"));
    if (seenOn.isValid() && seenOn < Clock::Today() && seen.mid(9) == ListIdentity(timeText, list))
        return true;
    // When this folder took it in: no copier keeps the change time.
    const QDateTime takenIn = QFileInfo(path).metadataChangeTime();
    const ShareClock folderClock(session.dataFolder.path);
    return takenIn.isValid() && folderClock.Now().isValid() &&
           takenIn.toLocalTime().date() < folderClock.Now().toLocalTime().date();
}

// The presence lamp needs an employee for this PC, and the list must exist.
bool PresenceApplies(CoreSession& session) {
    const WorkstationSettings& s = session.workstation;
    return s.showPresenceLamp && !s.workstationEmployee.isEmpty() &&
           QFileInfo::exists(session.catalogue.PresenceFilePath);
}

// Adds or removes the key's line under the presence lock; the list is
// written back only after a good read.
Refusal WritePresenceLine(CoreSession& session, const QString& key, bool present) {
    if (!ReadPresenceList(session)) return {};
    StringList& list = session.employeeLists.presenceList;
    const int i = list.IndexOfName(key);
    if (present == (i >= 0)) return {};
    if (present)
        list.Add(PresenceChangeLines(true, key)[0]);
    else
        list.Delete(i);
    Refusal refusal = SaveList(session.catalogue.PresenceFilePath, list);
    if (!refusal) NoteListSeen(session, list);
    return refusal;
}

void Add(PresenceRefusals& refusals, Refusal refusal) {
    if (refusal) refusals.push_back(std::move(refusal));
}

PresenceRefusals ChangePresenceLine(CoreSession& session, const QString& key, bool present) {
    PresenceRefusals refusals;
    {
        HeldLock lock(session, session.catalogue.PresenceLockName);
        if (!lock.Held()) return {lock.Refused()};
        Add(refusals, WritePresenceLine(session, key, present));
        Add(refusals, lock.Release());
    }
    if (session.eventLogSwitches.CBoxTermProto && QFileInfo::exists(session.catalogue.PresenceLockPath))
        WriteEventLogLine(session, QStringLiteral("Löschfehl.~dvanwe %1").arg(CutEmployeeKey(key)));
    return refusals;
}

// Cloud mode: the change goes into a presence change file. The entry takes
// the presence lock like the lock mode. Both merge the own files first: what
// is written follows what this workstation shows, so an entry after another
// computer's removal is written too.
PresenceRefusals ChangePresenceByChangeFile(CoreSession& session, const QString& key, bool present) {
    if (Refusal r = TakeChangeNumber(session)) return {r};
    std::optional<HeldLock> lock;
    if (present) {
        lock.emplace(session, session.catalogue.PresenceLockName);
        if (!lock->Held()) return {lock->Refused()};
    }
    PresenceRefusals refusals;
    if (ReadPresenceList(session)) {
        MergePresenceChangeFiles(session);
        if (present != (session.employeeLists.presenceList.IndexOfName(key) >= 0))
            Add(refusals, AddChangeFile(session, PresenceChangeFile(session, present, key),
                                        PresenceChangeLines(present, key)));
    }
    if (lock) Add(refusals, lock->Release());
    return refusals;
}

// Enters or removes this PC's employee, when the presence lamp is on.
PresenceRefusals ChangeOwnPresence(CoreSession& session, bool present) {
    if (!PresenceApplies(session)) return {};
    const QString key = session.workstation.workstationEmployee;
    if (session.folderSettings.cloudMode) return ChangePresenceByChangeFile(session, key, present);
    return ChangePresenceLine(session, key, present);
}

}  // namespace

PresenceRefusals ClearStalePresence(CoreSession& session) {
    const QString path = session.catalogue.PresenceFilePath;
    if (!QFileInfo::exists(path)) return {};
    PollState& p = session.poll;
    p.PresenceFileTimeText = FileTimeText(path);
    if (p.PresenceFileTimeText.isEmpty() || p.PresenceFileTimeText == p.PresenceSeenTimeText) return {};
    if (!PresenceListStale(session, path, p.PresenceFileTimeText)) return {};
    StringList& list = session.employeeLists.presenceList;
    list.Clear();
    PresenceRefusals refusals;
    Add(refusals, SaveList(path, list));
    if (refusals.empty()) NoteListSeen(session, list);
    if (session.folderSettings.cloudMode)
        Add(refusals, SaveList(session.catalogue.PresenceCopyFilePath, list));
    p.PresenceSeenTimeText = p.PresenceFileTimeText;
    return refusals;
}

bool ReadPresenceList(CoreSession& session) {
    // A failed read leaves the list untouched.
    if (LoadTextFileOnce(session.catalogue.PresenceFilePath, session.employeeLists.presenceList) != 1)
        return false;
    NoteListSeen(session, session.employeeLists.presenceList);
    return true;
}

PresenceRefusals SignIn(CoreSession& session) {
    return ChangeOwnPresence(session, true);
}

PresenceRefusals SignInWorkstation(CoreSession& session) {
    PresenceRefusals refusals = ClearStalePresence(session);
    for (Refusal& r : SignIn(session)) refusals.push_back(std::move(r));
    return refusals;
}

PresenceRefusals SignOut(CoreSession& session) {
    return ChangeOwnPresence(session, false);
}

Refusal MarkChange(CoreSession& session, const QString& note) {
    if (!note.isEmpty()) session.changeFiles.changeNotes.SetText(note);
    return SaveList(session.catalogue.ChangeMarkerFilePath, session.changeFiles.changeNotes);
}
