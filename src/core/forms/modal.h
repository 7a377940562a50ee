#pragma once
// The one way windows are shown modally. While a dialog shows,
// NoModalDialogOpen() is false, so the timer leaves its periodic work.
// Tests set a hook that fills in and closes the dialog instead of blocking.
#include "core/forms/messagewindow.h"

// Shows dialog modally and returns its result (QDialog::Accepted, Rejected or
// the value given to done()).
int ShowModal(QDialog& dialog);

// The hook (Dialogs().modalHook) is called with the shown dialog in place of the
// modal loop; the dialog is closed afterwards if the hook left it open. An empty
// hook restores the real loop.
void SetModalHook(ModalHook hook);
bool HasModalHook();

// Sets a hook for the life of a scope.
class ScopedModalHook {
  public:
    explicit ScopedModalHook(ModalHook hook) { SetModalHook(std::move(hook)); }
    ~ScopedModalHook() { SetModalHook(nullptr); }
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;
};
