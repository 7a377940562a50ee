#pragma once
// What every way out of the program does once: the workstation's window
// position and editor options into its settings, the style when it was
// switched, and this PC's employee out of the presence list.
#include <QString>
#include <functional>

#include "core/upwardcalls.h"

struct CoreSession;

// The department and the named filter chosen in the employee selection
// (-1: none), remembered for the next start when the workstation asks for it.
struct ChosenSelection {
    int department = -1;
    int filter = -1;
};
// The employee selection's owner installs this once at start-up.
void InstallChosenSelection(CoreSession& session, std::function<ChosenSelection()> chosen);

// The web publishing's owner installs this once at start-up: it cancels every
// running upload and waits a bounded time for it, so that no transfer outlives
// the program's state. Every way out runs it first.
void InstallTransferCancel(CoreSession& session, std::function<void()> cancel);
struct WaysOutHooks {
    Hook<ChosenSelection()> Chosen{"InstallChosenSelection"};
    Hook<void()> CancelTransfers{"InstallTransferCancel"};
};

// Runs once per run; a later way out finds it done and writes nothing.
// top and left: the main window's position; activeStyle: the style in use.
// Failures are told ("Registrierung kann nicht gelesen werden [24249]",
// "In Registrierung kann nicht geschrieben werden!", the presence lock's
// message) and the way out goes on.
void SaveSettingsOnClose(CoreSession& session, int top, int left, const QString& activeStyle);
