/*
 * Forwards text to the window connected in Dialogs().messageWindow and copies the returned answer
 * into Dialogs().lastAnswer, so that LastDialogResult also holds for a connected window that does
 * not record it itself.
 */
#include "core/forms/messagebox.h"

int AskUser(const QString& text, int kind) {
    DesktopDialogs& d = Dialogs();
    const int result = d.messageWindow->Ask(text, kind);
    d.lastAnswer = static_cast<DialogAnswer>(result);
    return result;
}

int ShowMessageDialog(const QString& text) {
    return AskUser(text, 0);
}

int ShowNotYetAvailable() {
    return ShowMessageDialog(QString::fromUtf8(kNotYetAvailable));
}

void ShowNotice(const QString& text) {
    const ModalDialogShown shown;
    Dialogs().messageWindow->ShowNotice(text);
}

int LastDialogResult() {
    return static_cast<int>(Dialogs().lastAnswer);
}
