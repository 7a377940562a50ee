#pragma once
// The units that implement a session's web publishing steps (the site's
// pictures, the upload's own steps), connected as the program connects them,
// so that a test of the logic runs them as the program does.
#include <memory>

struct Session;
class ActiveSitePictures;
class PublishingUploadSteps;

class WebPublishUnits {
  public:
    explicit WebPublishUnits(Session& session);
    ~WebPublishUnits();
    WebPublishUnits(const WebPublishUnits&) = delete;
    WebPublishUnits& operator=(const WebPublishUnits&) = delete;
    // Again, after the session was reset or a test connected its own.
    void Connect();

  private:
    Session& session_;
    std::unique_ptr<ActiveSitePictures> sitePictures_;
    std::unique_ptr<PublishingUploadSteps> uploadSteps_;
};
