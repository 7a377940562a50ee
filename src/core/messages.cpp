#include "core/messages.h"

#include <cstdio>

DesktopDialogs& Dialogs() {
    static DesktopDialogs dialogs;
    return dialogs;
}

int IdleMessageWindow::Ask(const QString& text, int) {
    std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
    return 99;
}

void IdleMessageWindow::ShowNotice(const QString& text) {
    std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
}

MessageWindowInFront::MessageWindowInFront()
    : behind_(*Dialogs().messageWindow), behindConnected_(Dialogs().messageWindow.HasOwner()) {
    Dialogs().messageWindow.Connect(*this);
}

MessageWindowInFront::~MessageWindowInFront() {
    // A window connected since stays.
    if (&*Dialogs().messageWindow != this) return;
    if (behindConnected_)
        Dialogs().messageWindow.Connect(behind_);
    else
        Dialogs().messageWindow.Disconnect();
}

int AskUser(const QString& text, int kind) {
    DesktopDialogs& d = Dialogs();
    const int result = d.messageWindow->Ask(text, kind);
    d.lastAnswer = static_cast<DialogAnswer>(result);
    return result;
}

int ShowMessageDialog(const QString& text) {
    return AskUser(text, 0);
}

const char* const kNotYetAvailable = "Diese Funktion ist noch nicht verfügbar.";
int ShowNotYetAvailable() {
    return ShowMessageDialog(QString::fromUtf8(kNotYetAvailable));
}

void ShowNotice(const QString& text) {
    DesktopDialogs& d = Dialogs();
    d.noModalDialogOpen = false;
    d.messageWindow->ShowNotice(text);
    d.noModalDialogOpen = true;
}

int LastDialogResult() {
    return static_cast<int>(Dialogs().lastAnswer);
}
