#include "core/busycursor.h"

namespace {
BusyCursorHandler& handler() {
    static BusyCursorHandler h;
    return h;
}
}  // namespace

void InstallBusyCursorHandler(BusyCursorHandler h) {
    handler() = std::move(h);
}

void ShowBusyCursor(bool busy) {
    if (handler()) handler()(busy);
}
