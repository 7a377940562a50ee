#include "core/messages.h"

#include <cstdio>

DesktopDialogs& Dialogs() {
    static DesktopDialogs dialogs;
    return dialogs;
}

void InstallMessageHandler(MessageHandler handler) {
    Dialogs().messageHandler = std::move(handler);
}
void InstallNoticeHandler(NoticeHandler handler) {
    Dialogs().noticeHandler = std::move(handler);
}

int AskUser(const QString& text, int kind) {
    DesktopDialogs& d = Dialogs();
    int result = 99;
    if (d.messageHandler)
        result = d.messageHandler(text, kind);
    else
        std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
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
    if (d.noticeHandler)
        d.noticeHandler(text);
    else
        std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
    d.noModalDialogOpen = true;
}

int LastDialogResult() {
    return static_cast<int>(Dialogs().lastAnswer);
}
