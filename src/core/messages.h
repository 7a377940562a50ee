#pragma once
// The program's own message box, reached from the logic layer. The program
// installs the window; tests install a recorder with scripted answers.
#include <QString>
#include <functional>

class QDialog;

// Kinds of AskUser: 0 "OK", 10 "Ja"/"Nein", 20 "OK"/"Abbrechen".
// The handler returns 1 (yes/OK), 0 (no/cancel) or 99 (closed otherwise or not shown).
using MessageHandler = std::function<int(const QString& text, int kind)>;
// The borderless notice window: shows text modally; no answer.
using NoticeHandler = std::function<void(const QString& text)>;
// Called with a dialog ShowModal shows, in place of the modal loop (tests).
using ModalHook = std::function<void(QDialog&)>;

// The answer the message box leaves; the values are the answers AskUser gives.
enum class DialogAnswer { No = 0, Yes = 1, None = 99 };

// The desktop's dialogs: a process-wide service like the clock, not state of a
// data folder. There is one screen whatever folder is open, so whether a modal
// dialog shows and what the message box answered last belong here, beside the
// handlers that show them.
struct DesktopDialogs {
    MessageHandler messageHandler;
    NoticeHandler noticeHandler;
    ModalHook modalHook;
    // False while a modal dialog shows, so the timer leaves its periodic work.
    bool noModalDialogOpen = true;
    DialogAnswer lastAnswer = DialogAnswer::None;  // answer left by the message box
};

// The program's one dialog service.
DesktopDialogs& Dialogs();

void InstallMessageHandler(MessageHandler handler);
void InstallNoticeHandler(NoticeHandler handler);

// A notice with one "OK" button; returns the answer left in Dialogs().lastAnswer.
int ShowMessageDialog(const QString& text);
int AskUser(const QString& text, int kind);
// Shows text in the notice window, with the modal-dialog flag cleared meanwhile.
void ShowNotice(const QString& text);

// For an action whose window comes with a later part of the program.
int ShowNotYetAvailable();
extern const char* const kNotYetAvailable;

// The answer the message box left last (1, 0 or 99).
int LastDialogResult();
