#pragma once

#include "webpublish/ftpuploadthread.h"
#include "webpublish/webprotection.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/sitewriters.h"
#include "website/websitesession.h"

// The web publishing folder's state for one open data folder, a member of Session.
struct WebPublishSession {
    // First, so that a replaced session's runs end before the state they
    // report to is replaced; the destructor ends them before it is destroyed.
    UploadRuns uploads;
    WebSettingsState webSettings;
    WebUploadState webUpload;
    int webBusy = 0;  // 1 while a web action runs (WebBusyScope)
    WebProtectionState webProtection;
    // The steps the run calls, connected for the run and kept when another folder opens.
    WebUploadStepsSlot uploadOwners{"session.webPublish.uploadOwners"};
    SitePictureSlot siteWriters{"session.webPublish.siteWriters"};

    WebPublishSession() = default;
    ~WebPublishSession() { uploads.CancelAll(); }
    WebPublishSession(WebPublishSession&&) = default;
    WebPublishSession& operator=(WebPublishSession&&) = default;
};

// The session as far as web publishing reaches: the layers below and the web publishing state.
// Its operations take this type, so they cannot reach the folders above it.
struct WebPublishLayer : WebsiteLayer {
    WebPublishSession webPublish;
};
