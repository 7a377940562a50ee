/*
 * Stores the address of the caller's session as the active one, so that session must outlive its
 * use.
 */
#include "staff/staffsession.h"

#include "core/coresession.h"

void ActivateStaffSession(StaffSession& session) {
    ActiveSessionPointer<StaffSession>() = &session;
}
