#pragma once
// The message box and the notice window, for windows: logic returns what it
// refused and the window that started it tells it here.
#include <QString>

#include "core/forms/messagewindow.h"

// A notice with one "OK" button; returns the answer left in Dialogs().lastAnswer.
int ShowMessageDialog(const QString& text);
// Kinds: 0 "OK", 10 "Ja"/"Nein", 20 "OK"/"Abbrechen"; 1 (yes/OK), 0 (no/cancel) or 99.
int AskUser(const QString& text, int kind);
// Shows text in the notice window, with the modal-dialog flag cleared meanwhile.
void ShowNotice(const QString& text);
// For an action whose window comes with a later part of the program.
int ShowNotYetAvailable();
// The answer the message box left last (1, 0 or 99).
int LastDialogResult();
