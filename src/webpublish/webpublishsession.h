#pragma once

#include "webpublish/websettings.h"

// The web publishing folder's state for one open data folder, a member of Session.
struct WebPublishSession {
    WebSettingsState webSettings;
};

// The part of the active session (see core/coresession.h for the bridge).
WebPublishSession& ActiveWebPublishSession();
void ActivateWebPublishSession(WebPublishSession& session);
