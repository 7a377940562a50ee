/*
 * Passes a folder choice between a caller and the session's connected picker: Execute hands over
 * title, root and start folder and keeps the answer only if it is an existing folder.
 * PickerStartFolder settles where a picker opens.
 */
#include "core/folderpicker.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/coresession.h"
#include "core/textcut.h"

bool TSelectDir::Execute(CoreSession& session) {
    // Cleared first, so a cancelled choice cannot leave the folder of an earlier run.
    SelectedFolder.clear();
    const std::optional<QString> chosen = session.folderPicker->PickFolder(
        titel_, LeftCharacters(rootDir_, 519), LeftCharacters(startDir_, 259));
    // Only a folder of the file system counts.
    if (!chosen || chosen->isEmpty() || !QFileInfo(*chosen).isDir()) return false;
    SelectedFolder = *chosen;
    return true;
}

QString PickerStartFolder(const QString& root, const QString& start) {
    if (!start.isEmpty() && QFileInfo(start).isDir()) return start;
    if (root == QLatin1String("Desktop")) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;
    } else if (!root.isEmpty() && QFileInfo(root).isDir()) {
        return root;
    }
    return QDir::homePath();
}
