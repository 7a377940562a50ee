/*
 * Keeps one process-wide flag that a ModalDialogShown clears and later puts back as it found it,
 * so nested marks must end in reverse order.
 */
#include "core/modaldialog.h"

namespace {
bool& NoneOpen() {
    static bool noneOpen = true;
    return noneOpen;
}
}  // namespace

bool NoModalDialogOpen() {
    return NoneOpen();
}

ModalDialogShown::ModalDialogShown() : before_(NoneOpen()) {
    NoneOpen() = false;
}

ModalDialogShown::~ModalDialogShown() {
    NoneOpen() = before_;
}

void ResetModalDialogMark() {
    NoneOpen() = true;
}

const char* const kNotYetAvailable = "Diese Funktion ist noch nicht verfügbar.";
