/*
 * Sets and hands out the active session, kept as a bare address, not a copy.
 */
#include "core/coresession.h"

#include <QtGlobal>

[[noreturn]] void NoActiveSession() {
    qFatal("No session is active");
}

CoreSession& ActiveCoreSession() {
    return ActiveSessionPart<CoreSession>();
}

void ActivateCoreSession(CoreSession& session) {
    ActiveSessionPointer<CoreSession>() = &session;
}
