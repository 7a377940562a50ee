/*
 * Keeps the active session by address, without a copy, so it must outlive its use.
 */
#include "appointments/appointmentssession.h"

#include "core/coresession.h"

AppointmentsSession& ActiveAppointmentsSession() {
    return ActiveSessionPart<AppointmentsSession>();
}

void ActivateAppointmentsSession(AppointmentsSession& session) {
    ActiveSessionPointer<AppointmentsSession>() = &session;
}
