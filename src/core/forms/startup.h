#pragma once
// Start-up pieces of the program entry: the plain message used before the
// program's own message box exists, and the creation of every window.
#include <QString>

// A plain toolkit message with one OK button. Also written to stderr; where no
// screen can show it (offscreen, minimal) and no test answers it, only there.
void ShowPlainMessage(const QString& caption, const QString& text);

// Qt's own dialogs and standard buttons speak German, like the program: loads
// Qt's German translations once. False when they are not installed.
bool LoadGermanQtTexts();

// Installs the steps that the units above core own in core's folder opening,
// settings and poll. Start-up calls it before the windows; so does the test
// support, once per test program.
void InstallStepOwners();
// Creates every window in its fixed order (the main window first) into its
// global, and installs the message box and the notice window behind the
// message functions. Windows built later are inserted at their place.
void CreateForms();
// Removes the message handlers and deletes the windows, last created first.
void DestroyForms();
