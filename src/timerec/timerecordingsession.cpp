/*
 * Activation stores the address of the caller's session, not a copy, so that object must outlive
 * every use through the pointer.
 */
#include "timerec/timerecordingsession.h"

#include "core/coresession.h"

TimeRecordingSession& ActiveTimeRecordingSession() {
    return ActiveSessionPart<TimeRecordingSession>();
}

void ActivateTimeRecordingSession(TimeRecordingSession& session) {
    ActiveSessionPointer<TimeRecordingSession>() = &session;
}

ContactCaptionsState& ContactCaptions() {
    return ActiveTimeRecordingSession().contactCaptions;
}
