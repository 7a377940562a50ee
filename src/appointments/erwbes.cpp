/*
 * Keeps one process-wide set of pending description changes; a reset replaces it whole.
 */
#include "appointments/erwbes.h"

ErwBesState& ErwBes() {
    static ErwBesState state;
    return state;
}

void ResetErwBesState() {
    ErwBes() = ErwBesState{};
}
