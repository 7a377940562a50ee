/*
 * Holds the process's one dialog service, a message window that only writes to stderr, and a guard
 * that puts its own window in front for its lifetime.
 */
#include "core/messages.h"

#include <cstdio>

DesktopDialogs& Dialogs() {
    static DesktopDialogs dialogs;
    return dialogs;
}

// Nobody can answer here, so the result is 99, neither yes (1) nor no (0).
int IdleMessageWindow::Ask(const QString& text, int) {
    std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
    return 99;
}

void IdleMessageWindow::ShowNotice(const QString& text) {
    std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
}

// The window in front is noted before Connect replaces it.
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

const char* const kNotYetAvailable = "Diese Funktion ist noch nicht verfügbar.";
