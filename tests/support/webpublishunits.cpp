/*
 * Hooks a picture unit and an upload unit into the session's web publishing for as long as the
 * object lives; the destructor releases both, so the session has to outlive it.
 */
#include "support/webpublishunits.h"

#include "session/session.h"
#include "webpublish/webpublishing.h"
#include "website/activesite.h"

WebPublishUnits::WebPublishUnits(Session& session)
    : session_(session),
      sitePictures_(std::make_unique<ActiveSitePictures>(session)),
      uploadSteps_(std::make_unique<PublishingUploadSteps>(session)) {
    Connect();
}

WebPublishUnits::~WebPublishUnits() {
    session_.webPublish.siteWriters.Release(*sitePictures_);
    session_.webPublish.uploadOwners.Release(*uploadSteps_);
}

void WebPublishUnits::Connect() {
    session_.webPublish.siteWriters.Connect(*sitePictures_);
    session_.webPublish.uploadOwners.Connect(*uploadSteps_);
}
