/*
 * Keeps one LaTeChgState for the program, created on first use.
 */
#include "recurring/latechg.h"

LaTeChgState& LaTeChg() {
    static LaTeChgState state;
    return state;
}

void ResetLaTeChgState() {
    LaTeChg() = LaTeChgState{};
}
