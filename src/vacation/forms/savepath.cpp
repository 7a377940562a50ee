/*
 * Asks for a file to write and keeps the folder of the last accepted choice in the caller's
 * string.
 */
#include "vacation/forms/savepath.h"

#include <QFileDialog>
#include <QFileInfo>

#include "core/forms/modal.h"

QString AskSavePath(QWidget* parent, const SaveDialogSetup& setup, QString& lastFolder) {
    QFileDialog dialog(parent, setup.title);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!setup.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!setup.nameFilter.isEmpty()) dialog.setNameFilter(setup.nameFilter);
    // Set before the name, so that the bare proposed name belongs to this folder.
    if (!lastFolder.isEmpty()) dialog.setDirectory(lastFolder);
    dialog.selectFile(setup.proposedName);
    // A cancel leaves lastFolder unchanged, so the next dialog opens where the last accepted one
    // ended.
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().first();
    lastFolder = QFileInfo(path).absolutePath();
    return path;
}
