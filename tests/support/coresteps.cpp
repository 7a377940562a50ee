/*
 * Connects three step objects to the session for the lifetime of a CoreStepUnits and releases them
 * at its end, so the session must outlive it.
 */
#include "support/coresteps.h"

#include "session/session.h"

CoreStepUnits::CoreStepUnits(Session& session)
    : session_(session), openingSteps_(session), chosenSelection_(session), transfers_(session) {
    session.openingSteps.Connect(openingSteps_);
    session.waysOut.chosenSelection.Connect(chosenSelection_);
    session.waysOut.transfers.Connect(transfers_);
}

// This body runs before the members are destroyed, so each is released while it still exists.
CoreStepUnits::~CoreStepUnits() {
    session_.openingSteps.Release(openingSteps_);
    session_.waysOut.chosenSelection.Release(chosenSelection_);
    session_.waysOut.transfers.Release(transfers_);
}
