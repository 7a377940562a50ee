/*
 * Gets and sets the active exchange session through the session-part templates of core.
 */
#include "exchange/exchangesession.h"

#include "core/coresession.h"

ExchangeSession& ActiveExchangeSession() {
    return ActiveSessionPart<ExchangeSession>();
}

void ActivateExchangeSession(ExchangeSession& session) {
    ActiveSessionPointer<ExchangeSession>() = &session;
}
