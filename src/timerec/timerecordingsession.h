#pragma once

#include "timerec/contactcaptions.h"

// The time recording folder's state for one open data folder, a member of Session.
struct TimeRecordingSession {
    ContactCaptionsState contactCaptions;
};

// The part of the active session (see core/coresession.h for the bridge).
TimeRecordingSession& ActiveTimeRecordingSession();
void ActivateTimeRecordingSession(TimeRecordingSession& session);
