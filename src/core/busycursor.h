#pragma once
// The hourglass while the logic waits for a file (a held lock, a retry). The
// program connects the window system's cursor; unconnected nothing shows.
#include "core/upwardcalls.h"

class BusyCursor {
  public:
    virtual ~BusyCursor() = default;
    // true: the hourglass; false: the normal cursor again.
    virtual void ShowBusy(bool busy) = 0;
};

class IdleBusyCursor : public BusyCursor {
  public:
    void ShowBusy(bool) override {}
};

using BusyCursorSlot = UpwardSlot<BusyCursor, IdleBusyCursor>;

// The one cursor of the process: there is one screen whatever folder is open.
BusyCursorSlot& DesktopCursor();

// true: the hourglass; false: the normal cursor again.
void ShowBusyCursor(bool busy);
