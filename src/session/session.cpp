#include "session/session.h"

void ActivateSession(Session& session) {
    ActivateCoreSession(session);
    ActivateStaffSession(session.staff);
    ActivateAppointmentsSession(session.appointments);
    ActivatePlannerSession(session.planner);
    ActivateRecurringSession(session.recurring);
    ActivateVacationSession(session.vacation);
    ActivateOfficeSession(session.office);
    ActivateTimeRecordingSession(session.timeRecording);
    ActivateWebPublishSession(session.webPublish);
}

Session& ActiveSession() {
    // Only ActivateSession() activates a core part, always that of a Session.
    return static_cast<Session&>(ActiveCoreSession());
}
