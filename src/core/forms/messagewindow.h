#pragma once
// The program's own message box and notice window: the slot the program
// connects the window to (tests connect a recorder with scripted answers).
// Windows reach it through core/forms/messagebox.h; logic never does.
#include <QString>
#include <functional>

#include "core/modaldialog.h"
#include "core/upwardcalls.h"

class QDialog;

// The message box and the borderless notice window.
class MessageWindow {
  public:
    virtual ~MessageWindow() = default;
    // Kinds: 0 "OK", 10 "Ja"/"Nein", 20 "OK"/"Abbrechen". Returns 1 (yes/OK),
    // 0 (no/cancel) or 99 (closed otherwise or not shown).
    virtual int Ask(const QString& text, int kind) = 0;
    // Shows text modally; no answer.
    virtual void ShowNotice(const QString& text) = 0;
};

// Unconnected: the text goes to stderr and nothing is answered (99).
class IdleMessageWindow : public MessageWindow {
  public:
    int Ask(const QString& text, int kind) override;
    void ShowNotice(const QString& text) override;
};

using MessageWindowSlot = UpwardSlot<MessageWindow, IdleMessageWindow>;

// Called with a dialog ShowModal shows, in place of the modal loop (tests).
using ModalHook = std::function<void(QDialog&)>;

// The desktop's dialogs: a process-wide service like the clock, not state of a
// data folder. There is one screen whatever folder is open, so the window that
// shows messages and what the message box answered last belong here.
struct DesktopDialogs {
    MessageWindowSlot messageWindow{"Dialogs().messageWindow"};
    ModalHook modalHook;
    DialogAnswer lastAnswer = DialogAnswer::None;  // answer left by the message box
};

// The program's one dialog service.
DesktopDialogs& Dialogs();
