/*
 * Reads and changes the shared password list, choosing the way by the session's cloud mode. Both
 * LoadPasswordLines and ChangePasswordFile go through ReadPasswordLines; the second then runs the
 * caller's change on the result and stores it, either over the file under its lock or as a
 * separate change file. State and refusal travel together in PasswordFileOutcome.
 */
#include "staff/passwordfile.h"

#include <QFileInfo>
#include <optional>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/presence.h"
#include "staff/staffsession.h"

// The number is taken before the file is added; if that is refused, no change file is written.
Refusal AddPasswordChangeFile(StaffLayer& session, const ChangeFileName& name, const StringList& lines) {
    if (Refusal r = TakeChangeNumber(session)) return r;
    return AddChangeFile(session, name, lines);
}

namespace {

// forUpdate: the writer's read under the lock, which takes no file found cut
// or emptied, so that such a file is never saved back as the whole list.
PasswordFileOutcome ReadPasswordLines(StaffLayer& session, StringList& lines, bool forUpdate) {
    const QString& path = session.catalogue.PasswordFilePath;
    if (!QFileInfo::exists(path)) return {PasswordFileWrite::Missing};
    // Reading into a local list leaves the caller's lines untouched when the read is refused.
    StringList read;
    if (Refusal r = forUpdate ? RereadData(session, path, read) : LoadData(session, path, read))
        return {PasswordFileWrite::Failed, r};
    if (session.folderSettings.cloudMode) MergePasswordChangeFiles(session, read);
    lines = read;
    return {PasswordFileWrite::Written};
}

}  // namespace

PasswordFileOutcome LoadPasswordLines(StaffLayer& session, StringList& lines) {
    return ReadPasswordLines(session, lines, false);
}

PasswordFileOutcome ChangePasswordFile(StaffLayer& session, const QString& source,
                                       const std::function<void(StringList&)>& change, bool lockHeldByCaller,
                                       StringList* stored) {
    const bool cloud = session.folderSettings.cloudMode;
    std::optional<HeldLock> lock;
    // The lock object is created only outside cloud mode and when the caller holds none. It is
    // taken before the read, since a list read earlier could lack another writer's change and the
    // save would then undo it.
    if (!cloud && !lockHeldByCaller && !lock.emplace(session, session.catalogue.PasswordLockName).Held())
        return {PasswordFileWrite::Locked,
                Refusal::Stated(QStringLiteral("Passwortdatei kann nicht geöffnet werden !"))};
    StringList lines;
    // Cloud mode does not overwrite the shared file here, so it takes the ordinary read instead of
    // the stricter one for writers.
    if (PasswordFileOutcome read = ReadPasswordLines(session, lines, !cloud);
        read.state != PasswordFileWrite::Written)
        return read;
    change(lines);
    if (cloud) {
        if (Refusal r = AddPasswordChangeFile(session, PasswordChangeFile(session, source), lines))
            return {PasswordFileWrite::Failed, r};
    } else {
        if (Refusal r = SaveList(session, session.catalogue.PasswordFilePath, lines))
            return {PasswordFileWrite::Failed, r};
        // Written all the same when the lock stays behind; the user hears of it.
        Refusal unreleased = lock ? lock->Release() : Refusal{};
        // Reached only after the list is saved, so a refusal from here on still goes with Written.
        // A failed change marker is reported in preference to a lock that stayed behind.
        Refusal marked = MarkChange(session);
        if (stored) *stored = lines;
        return {PasswordFileWrite::Written, marked ? marked : unreleased};
    }
    if (stored) *stored = lines;
    return {PasswordFileWrite::Written};
}
