#pragma once
// Whether a modal dialog shows: the timer leaves its periodic work meanwhile.
// There is one screen whatever data folder is open, so this is a process-wide
// service like the clock, not state of a session. The message box and the
// modal loop that set it live with the windows; logic only reads it, or marks
// a window it opens through an upward call.

// The answer a question of the message box leaves; a question an operation
// asks midway gets one of these from the window.
enum class DialogAnswer { No = 0, Yes = 1, None = 99 };

// False while a modal dialog shows.
bool NoModalDialogOpen();

// Marks a modal dialog as shown for its lifetime; the state before comes back
// after it, so a dialog opened from another keeps the mark until the outer closes.
class ModalDialogShown {
  public:
    ModalDialogShown();
    ~ModalDialogShown();
    ModalDialogShown(const ModalDialogShown&) = delete;
    ModalDialogShown& operator=(const ModalDialogShown&) = delete;

  private:
    bool before_;
};

// Forgets every mark: the program started anew (and every test).
void ResetModalDialogMark();

// For an action whose window comes with a later part of the program.
extern const char* const kNotYetAvailable;
