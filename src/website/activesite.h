#pragma once
// The inputs of the site's writers as the active session holds them now, and
// the writers of the online entry fed from it.
#include <QString>

#include "website/employeemonthimage.h"
#include "website/onlineentrysite.h"
#include "website/sitewriters.h"

// The month picture of key for the shown month, its month list built afresh.
[[nodiscard]] EmployeeMonthInputs ActiveEmployeeMonthInputs(const QString& key);

// The seven online entry files for the shown employees and the site's period;
// the contact lines are read again first, so the addresses are those on disk.
[[nodiscard]] OnlineEntrySiteInput ActiveOnlineEntryInput(const SiteContext& site);
[[nodiscard]] OnlineEntryWriteResult WriteActiveOnlineEntryScripts(const SiteContext& site);
