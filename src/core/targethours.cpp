#include "core/targethours.h"

ZeitSollState& ZeitSoll() {
    static ZeitSollState state;
    return state;
}

void ResetZeitSollState() { ZeitSoll() = ZeitSollState{}; }
