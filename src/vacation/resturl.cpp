/*
 * Keeps one account state for the whole program, created on first use; a reset assigns fresh
 * contents to the same object, so references already handed out stay valid.
 */
#include "vacation/resturl.h"

RestUrlState& RestUrl() {
    static RestUrlState state;
    return state;
}

void ResetRestUrlState() { RestUrl() = RestUrlState{}; }
