#include "planner/neighbourmonths.h"

MonPlusState& MonPlus() {
    static MonPlusState state;
    return state;
}

void ResetMonPlusState() {
    MonPlus() = MonPlusState{};
}
