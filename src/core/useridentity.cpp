/*
 * Hands out the active session's user record by reference, not a copy.
 */
#include "core/useridentity.h"

#include "core/coresession.h"

UserIdentityState& CurrentUser() {
    return ActiveCoreSession().user;
}
