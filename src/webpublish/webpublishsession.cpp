/*
 * Points to the active web publishing session without copying it, so that session must outlive its
 * use here.
 */
#include "webpublish/webpublishsession.h"

#include "core/coresession.h"

WebPublishSession& ActiveWebPublishSession() {
    return ActiveSessionPart<WebPublishSession>();
}

void ActivateWebPublishSession(WebPublishSession& session) {
    ActiveSessionPointer<WebPublishSession>() = &session;
}

WebSettingsState& WebSettings() {
    return ActiveWebPublishSession().webSettings;
}
