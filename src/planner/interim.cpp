/*
 * Keeps one InterimInputs for all callers, built on first use.
 */
#include "planner/interim.h"

InterimInputs& Interim() {
    static InterimInputs s;
    return s;
}

void ResetInterim() { Interim() = InterimInputs{}; }
