/*
 * Hands the planner's operations the active session's planner part and sets it.
 */
#include "planner/plannersession.h"

#include "core/coresession.h"

PlannerSession& ActivePlannerSession() {
    return ActiveSessionPart<PlannerSession>();
}

void ActivatePlannerSession(PlannerSession& session) {
    ActiveSessionPointer<PlannerSession>() = &session;
}
