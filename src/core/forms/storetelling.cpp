/*
 * Wraps the file store and lock operations for windows: each wrapper runs one operation, shows its
 * Refusal if there is one and reduces it to a simple result. TellRefusal gives 1 or 0, RereadOf
 * gives a Reread value. A Refusal tests true when something was refused, so success is the false
 * case throughout.
 */
#include "core/forms/storetelling.h"

#include <QFileInfo>

#include "core/coresession.h"
#include "core/forms/refusalview.h"

namespace {
// The old telling forms' answer: 1 when nothing was refused, else 0 after its message.
int TellRefusal(const Refusal& refusal) {
    (void)ShowRefusal(refusal);
    return refusal ? 0 : 1;
}

// Keeps a file found cut (NotWhole) apart from other refusals (Failed), so that the caller can
// treat the two differently; both are told first.
Reread RereadOf(const Refusal& refusal) {
    if (!refusal) return Reread::Read;
    TellRefusal(refusal);
    return refusal.reason == RefusalReason::Incomplete ? Reread::NotWhole : Reread::Failed;
}
}  // namespace

int LoadDataFile(CoreSession& session, const QString& path, StringList& list) {
    return TellRefusal(LoadData(session, path, list));
}

int SaveListToFile(const QString& path, const StringList& lines) {
    return TellRefusal(SaveList(path, lines));
}

int SaveListToFile(CoreSession& session, const QString& path, const StringList& lines) {
    return TellRefusal(SaveList(session, path, lines));
}

int SaveDataFile(CoreSession& session, const QString& path, StringList& list) {
    return TellRefusal(SaveData(session, path, list));
}

Reread RereadDataFile(CoreSession& session, const QString& path, StringList& list) {
    return RereadOf(RereadData(session, path, list));
}

Reread RereadTextFileOnce(CoreSession& session, const QString& path, StringList& list) {
    const Refusal refusal = RereadTextOnce(session, path, list);
    // A file that cannot be read or decoded is not told here: the caller knows its words.
    if (refusal.reason == RefusalReason::Incomplete) return RereadOf(refusal);
    // Reached on success and for refusals other than Incomplete; the latter become Failed without
    // a message.
    return refusal ? Reread::Failed : Reread::Read;
}

void ShowReadFailure(const QString& path) {
    TellRefusal(Refusal::Of(RefusalReason::ReadFailed, path));
}

void ShowDamagedFile(const QString& path) {
    TellRefusal(Refusal::Of(RefusalReason::Damaged, path));
}

void ShowIncompleteFile(const QString& path) {
    TellRefusal(Refusal::Of(RefusalReason::Incomplete, path));
}

void ShowWriteFailure(const QString& path, const QString& code) {
    TellRefusal(Refusal::Of(RefusalReason::WriteFailed, path, code));
}

bool AcquireLockFile(CoreSession& session, const QString& lockName) {
    const Refusal refusal = TakeLock(session, lockName);
    // The backup lock is never reported.
    if (lockName != kBackupLockName) TellRefusal(refusal);
    // The result does not depend on the telling: a refused backup lock also gives false, just
    // without a message.
    return !refusal;
}

// A lock file that is already gone counts as released, without a message. Folder and name are
// joined as they stand, so the separator has to be part of one of them.
void ReleaseLockFile(CoreSession& session, const QString& lockName) {
    const QString path = session.dataFolder.path + lockName;
    if (QFileInfo::exists(path)) TellRefusal(ReleaseLock(session, lockName));
}
