/*
 * Holds one program-wide settings state, created on first use and reset in place, so references to
 * it stay valid.
 */
#include "staff/steuer.h"

SteuerState& Steuer() {
    static SteuerState state;
    return state;
}

void ResetSteuerState() { Steuer() = SteuerState{}; }
