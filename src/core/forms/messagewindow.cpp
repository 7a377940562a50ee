/*
 * Holds the process-wide DesktopDialogs, built on first use, and the stand-by window that prints
 * to stderr and answers 99.
 */
#include "core/forms/messagewindow.h"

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
