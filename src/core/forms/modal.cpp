#include "core/forms/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

#include "core/forms/onscreen.h"

void SetModalHook(ModalHook h) {
    Dialogs().modalHook = std::move(h);
}
bool HasModalHook() {
    return static_cast<bool>(Dialogs().modalHook);
}

namespace {
// The window in front when the dialog opens: the modal dialog that opens it,
// else the active window.
QWidget* OpenerOf(const QDialog& dialog) {
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener || opener == &dialog) opener = QApplication::activeWindow();
    if (!opener || opener == &dialog || !opener->isVisible()) return nullptr;
    return opener->window();
}

// The program makes its windows without a parent, so the window manager would
// stack a dialog only among the program's windows as a group and could leave
// it, and the dialog that opened it, behind the main window.
void StayAbove(QDialog& dialog, QWidget* opener) {
    if (!opener) return;
    dialog.winId();
    opener->winId();
    if (QWindow* own = dialog.windowHandle()) own->setTransientParent(opener->windowHandle());
}
}  // namespace

int ShowModal(QDialog& dialog) {
    DesktopDialogs& m = Dialogs();
    const ModalDialogShown shown;
    // A dialog placed by the program stays on the screen; Qt keeps the others
    // there. Before its native window exists, so that its size is measured as
    // the program set it.
    if (dialog.testAttribute(Qt::WA_Moved)) KeepOnScreen(&dialog);
    const QPointer<QWidget> opener = OpenerOf(dialog);
    StayAbove(dialog, opener);
    int result;
    if (m.modalHook) {
        dialog.setResult(QDialog::Rejected);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        // Copy: the hook may show further dialogs or replace itself.
        const ModalHook h = m.modalHook;
        h(dialog);
        if (dialog.isVisible()) dialog.close();
        result = dialog.result();
    } else {
        result = dialog.exec();
    }
    // The opener comes back in front, not whichever window the desktop picks.
    if (opener && opener->isVisible()) {
        opener->raise();
        opener->activateWindow();
    }
    return result;
}
