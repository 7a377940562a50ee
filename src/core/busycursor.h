#pragma once
// The hourglass while the logic waits for a file (a held lock, a retry). The
// program installs the window system's cursor; without a handler nothing shows.
#include <functional>

using BusyCursorHandler = std::function<void(bool busy)>;
void InstallBusyCursorHandler(BusyCursorHandler handler);
// true: the hourglass; false: the normal cursor again.
void ShowBusyCursor(bool busy);
