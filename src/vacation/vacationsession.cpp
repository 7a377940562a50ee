/*
 * Stores and returns the active vacation session by address, so it must outlive its use.
 */
#include "vacation/vacationsession.h"

#include "core/coresession.h"

VacationSession& ActiveVacationSession() {
    return ActiveSessionPart<VacationSession>();
}

void ActivateVacationSession(VacationSession& session) {
    ActiveSessionPointer<VacationSession>() = &session;
}
