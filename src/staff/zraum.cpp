/*
 * Keeps one ZRaumState; resetting assigns to it, so references stay valid.
 */
#include "staff/zraum.h"

ZRaumState& ZRaum() {
    static ZRaumState state;
    return state;
}

void ResetZRaumState() { ZRaum() = ZRaumState{}; }
