#pragma once
// The inputs of the site's writers as a session holds them now, and the
// writers of the online entry fed from it.
#include <QString>

#include "website/employeemonthimage.h"
#include "website/onlineentrysite.h"
#include "website/sitewriters.h"

struct WebsiteLayer;

// The month picture of key for the shown month, its month list built afresh.
[[nodiscard]] EmployeeMonthInputs EmployeeMonthInputsOf(WebsiteLayer& session, const QString& key);

// The seven online entry files for the shown employees and the site's period;
// the contact lines are read again first, so the addresses are those on disk.
[[nodiscard]] OnlineEntrySiteInput OnlineEntryInputOf(WebsiteLayer& session, const SiteContext& site);
[[nodiscard]] OnlineEntryWriteResult WriteOnlineEntryScriptsOf(WebsiteLayer& session,
                                                               const SiteContext& site);

// The site's pictures drawn from the session's current view and month lists.
class ActiveSitePictures : public SitePictureWriter {
  public:
    explicit ActiveSitePictures(WebsiteLayer& session) : session_(session) {}
    bool RenderOverviewImages(const SiteContext& site, int page) override;
    bool RenderEmployeeMonthImages(const SiteContext& site, const QString& employeeKey, int group) override;

  private:
    WebsiteLayer& session_;
};
