#pragma once
// The one place where the program connects the calls that lower units make
// upwards (core/upwardcalls.h) to the windows and units that implement them.

struct Session;
class TMainForm;

// Connects every upward call of session to its implementer among mainWindow and
// the windows it owns (built before).
void ConnectUpwardCalls(Session& session, TMainForm& mainWindow);
// Undoes ConnectUpwardCalls before the windows go.
void DisconnectUpwardCalls(Session& session, TMainForm& mainWindow);

// Connects the desktop's message box, notice window and hourglass, one for the
// process, to mainWindow's windows and the window system's cursor.
void ConnectDesktopWindows(TMainForm& mainWindow);
// Undoes ConnectDesktopWindows before the windows go.
void DisconnectDesktopWindows();
