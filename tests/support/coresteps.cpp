#include "support/coresteps.h"

#include "session/session.h"

CoreStepUnits::CoreStepUnits(Session& session) : session_(session), openingSteps_(session) {
    session.openingSteps.Connect(openingSteps_);
}

CoreStepUnits::~CoreStepUnits() {
    session_.openingSteps.Release(openingSteps_);
}
