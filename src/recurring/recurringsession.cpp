/*
 * Reads and sets the active recurring session through core's pointer for this type.
 */
#include "recurring/recurringsession.h"

#include "core/coresession.h"

RecurringSession& ActiveRecurringSession() {
    return ActiveSessionPart<RecurringSession>();
}

void ActivateRecurringSession(RecurringSession& session) {
    ActiveSessionPointer<RecurringSession>() = &session;
}
