#include "staff/passwordfile.h"

#include <QFileInfo>
#include <optional>

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changemerge.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/messages.h"
#include "core/presence.h"
#include "staff/staffsession.h"

PasswordFileWrite LoadPasswordLines(StaffLayer& session, StringList& lines) {
    const QString& path = session.catalogue.PasswordFilePath;
    if (!QFileInfo::exists(path)) return PasswordFileWrite::Missing;
    StringList read;
    if (!LoadDataFile(session, path, read)) return PasswordFileWrite::Failed;
    if (session.folderSettings.cloudMode) MergePasswordChangeFiles(session, read);
    lines = read;
    return PasswordFileWrite::Written;
}

PasswordFileWrite ChangePasswordFile(StaffLayer& session, const QString& source,
                                     const std::function<void(StringList&)>& change, bool lockHeldByCaller,
                                     StringList* stored) {
    const bool cloud = session.folderSettings.cloudMode;
    std::optional<LockFileGuard> lock;
    if (!cloud && !lockHeldByCaller && !lock.emplace(session, session.catalogue.PasswordLockName).Held()) {
        ShowMessageDialog(QStringLiteral("Passwortdatei kann nicht geöffnet werden !"));
        return PasswordFileWrite::Locked;
    }
    StringList lines;
    if (const PasswordFileWrite read = LoadPasswordLines(session, lines); read != PasswordFileWrite::Written)
        return read;
    change(lines);
    if (cloud) {
        if (!TakeChangeFileNumber(session) ||
            !WriteChangeFile(session, PasswordChangeFile(session, source), lines))
            return PasswordFileWrite::Failed;
    } else {
        if (!SaveListToFile(session.catalogue.PasswordFilePath, lines)) return PasswordFileWrite::Failed;
        if (lock) lock->Release();
        WriteChangeMarker(session);
    }
    if (stored) *stored = lines;
    return PasswordFileWrite::Written;
}
