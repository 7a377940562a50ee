#include "staff/passwordfile.h"
#include "core/coresession.h"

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

PasswordFileWrite LoadPasswordLines(StringList& lines) {
    const QString& path = Catalogue().PasswordFilePath;
    if (!QFileInfo::exists(path)) return PasswordFileWrite::Missing;
    StringList read;
    if (!LoadDataFile(ActiveCoreSession(), path, read)) return PasswordFileWrite::Failed;
    if (FolderSettingsState().cloudMode) MergePasswordChangeFiles(ActiveCoreSession(), read);
    lines = read;
    return PasswordFileWrite::Written;
}

PasswordFileWrite ChangePasswordFile(const QString& source, const std::function<void(StringList&)>& change,
                                     bool lockHeldByCaller, StringList* stored) {
    const bool cloud = FolderSettingsState().cloudMode;
    std::optional<LockFileGuard> lock;
    if (!cloud && !lockHeldByCaller && !lock.emplace(ActiveCoreSession(), Catalogue().PasswordLockName).Held()) {
        ShowMessageDialog(QStringLiteral("Passwortdatei kann nicht geöffnet werden !"));
        return PasswordFileWrite::Locked;
    }
    StringList lines;
    if (const PasswordFileWrite read = LoadPasswordLines(lines); read != PasswordFileWrite::Written) return read;
    change(lines);
    if (cloud) {
        if (!TakeChangeFileNumber(ActiveCoreSession()) || !WriteChangeFile(ActiveCoreSession(), PasswordChangeFile(ActiveCoreSession(), source), lines))
            return PasswordFileWrite::Failed;
    } else {
        if (!SaveListToFile(Catalogue().PasswordFilePath, lines)) return PasswordFileWrite::Failed;
        if (lock) lock->Release();
        WriteChangeMarker(ActiveCoreSession());
    }
    if (stored) *stored = lines;
    return PasswordFileWrite::Written;
}
