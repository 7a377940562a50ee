#include "staff/staffsession.h"

#include "core/coresession.h"

StaffSession& ActiveStaffSession() {
    return ActiveSessionPart<StaffSession>();
}

void ActivateStaffSession(StaffSession& session) {
    ActiveSessionPointer<StaffSession>() = &session;
}
