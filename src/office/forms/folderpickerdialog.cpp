/*
 * Shows a modal directory dialog, started in the folder PickerStartFolder derives from root and
 * start, and returns the choice, or nullopt when it is not accepted.
 */
#include "office/forms/folderpickerdialog.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include "core/forms/modal.h"

std::optional<QString> FolderPickerDialog::PickFolder(const QString& title, const QString& root,
                                                      const QString& start) {
    QFileDialog dialog(nullptr, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(PickerStartFolder(root, start));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().width() / 4, screen->geometry().height() / 6);
    if (ShowModal(dialog) != QDialog::Accepted) return std::nullopt;
    // value(0) gives an empty string for an empty list, where indexing would fail.
    return dialog.selectedFiles().value(0);
}
