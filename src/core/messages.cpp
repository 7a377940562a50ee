#include "core/messages.h"

#include <cstdio>

#include "core/mainstate.h"

namespace {
MessageHandler& messageHandler() {
    static MessageHandler h;
    return h;
}
NoticeHandler& noticeHandler() {
    static NoticeHandler h;
    return h;
}
}  // namespace

void InstallMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }
void InstallNoticeHandler(NoticeHandler handler) { noticeHandler() = std::move(handler); }

int AskUser(const QString& text, int kind) {
    int result = 99;
    if (messageHandler())
        result = messageHandler()(text, kind);
    else
        std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
    Main().dialogAnswer = static_cast<DialogAnswer>(result);
    return result;
}

int ShowMessageDialog(const QString& text) { return AskUser(text, 0); }

const char* const kNotYetAvailable = "Diese Funktion ist noch nicht verfügbar.";
int ShowNotYetAvailable() { return ShowMessageDialog(QString::fromUtf8(kNotYetAvailable)); }

void ShowNotice(const QString& text) {
    MainState& m = Main();
    m.noModalDialogOpen = false;
    if (noticeHandler())
        noticeHandler()(text);
    else
        std::fprintf(stderr, "VELORIN: %s\n", text.toLocal8Bit().constData());
    m.noModalDialogOpen = true;
}

int LastDialogResult() { return static_cast<int>(Main().dialogAnswer); }
