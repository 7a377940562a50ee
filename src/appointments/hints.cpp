#include "appointments/hints.h"

LaTeChgState& LaTeChg() {
    static LaTeChgState state;
    return state;
}

void ResetLaTeChgState() {
    LaTeChg() = LaTeChgState{};
}
