/*
 * Keeps one installed picker function for the whole program; TSelectDir runs it, and without one,
 * or without an existing folder as answer, reports false with SelectedFolder empty.
 */
#include "office/folderpicker.h"

#include <QFileInfo>

namespace {
FolderPicker& picker() {
    static FolderPicker p;
    return p;
}
}  // namespace

void InstallFolderPicker(FolderPicker p) {
    picker() = std::move(p);
}

bool TSelectDir::Execute() {
    SelectedFolder.clear();
    if (!picker()) return false;
    const std::optional<QString> chosen = picker()(titel_, rootDir_.left(519), startDir_.left(259));
    // Only a folder of the file system counts.
    if (!chosen || chosen->isEmpty() || !QFileInfo(*chosen).isDir()) return false;
    SelectedFolder = *chosen;
    return true;
}
