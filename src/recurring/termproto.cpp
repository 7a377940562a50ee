/*
 * Keeps one process-wide state, created on first use and reset in place.
 */
#include "recurring/termproto.h"

TermProtoState& TermProto() {
    static TermProtoState state;
    return state;
}

void ResetTermProtoState() { TermProto() = TermProtoState{}; }
