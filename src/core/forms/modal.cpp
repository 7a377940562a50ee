#include "core/forms/modal.h"

#include <QDialog>

#include "core/forms/onscreen.h"

void SetModalHook(ModalHook h) {
    Dialogs().modalHook = std::move(h);
}
bool HasModalHook() {
    return static_cast<bool>(Dialogs().modalHook);
}

int ShowModal(QDialog& dialog) {
    DesktopDialogs& m = Dialogs();
    // A dialog opened from another keeps the flag at 0 until the outer one closes.
    const bool before = m.noModalDialogOpen;
    m.noModalDialogOpen = false;
    // A dialog placed by the program stays on the screen; Qt keeps the others there.
    if (dialog.testAttribute(Qt::WA_Moved)) KeepOnScreen(&dialog);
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
    m.noModalDialogOpen = before;
    return result;
}
