#include "core/forms/modal.h"

#include <QDialog>

#include "core/mainstate.h"

namespace {
ModalHook& hook() {
    static ModalHook h;
    return h;
}
}  // namespace

void SetModalHook(ModalHook h) { hook() = std::move(h); }
bool HasModalHook() { return static_cast<bool>(hook()); }

int ShowModal(QDialog& dialog) {
    MainState& m = Main();
    // A dialog opened from another keeps the flag at 0 until the outer one closes.
    const bool before = m.noModalDialogOpen;
    m.noModalDialogOpen = false;
    int result;
    if (hook()) {
        dialog.setResult(QDialog::Rejected);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        // Copy: the hook may show further dialogs or replace itself.
        const ModalHook h = hook();
        h(dialog);
        if (dialog.isVisible()) dialog.close();
        result = dialog.result();
    } else {
        result = dialog.exec();
    }
    m.noModalDialogOpen = before;
    return result;
}
