#include "staff/weekplans.h"

MaWochPlanState& MaWochPlan() {
    static MaWochPlanState state;
    return state;
}

void ResetMaWochPlanState() {
    MaWochPlan() = MaWochPlanState{};
}
