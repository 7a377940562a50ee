#pragma once
// Start-up pieces of the program entry: the plain message used before the
// program's own message box exists, and the creation of every window.
#include <QString>
#include <memory>

class TMainForm;
struct Session;

// A plain toolkit message with one OK button. Also written to stderr; where no
// screen can show it (offscreen, minimal) and no test answers it, only there.
void ShowPlainMessage(const QString& caption, const QString& text);

// Qt's own dialogs and standard buttons speak German, like the program: loads
// Qt's German translations once. False when they are not installed.
bool LoadGermanQtTexts();
// Dates and numbers that Qt formats by locale (its file dialogs' date column
// among them) are German like the program's texts, whatever the system's
// locale. Called first, before the application object exists.
void UseGermanLocale();

// Creates the main window and every window it owns in their fixed order, and
// connects the message box and the notice window behind the message
// functions. The windows work on session; the caller owns the main window for
// the run and keeps session alive while it lives.
std::unique_ptr<TMainForm> CreateForms(Session& session);
// Disconnects the message windows and deletes the main window with its windows,
// last created first.
void DestroyForms(std::unique_ptr<TMainForm> mainWindow);
