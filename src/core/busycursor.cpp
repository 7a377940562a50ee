/*
 * Keeps the one process-wide cursor slot and forwards busy calls to it.
 */
#include "core/busycursor.h"

BusyCursorSlot& DesktopCursor() {
    static BusyCursorSlot cursor{"DesktopCursor()"};
    return cursor;
}

void ShowBusyCursor(bool busy) {
    DesktopCursor()->ShowBusy(busy);
}
