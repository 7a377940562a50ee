#include "staff/weekplans.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "staff/staffsession.h"

namespace {
// The five-day form of the week plans is stored in the seven-day form once
// its lock is granted; the file is re-read under the lock.
void ReloadWeekPlans(StaffLayer& session) {
    const DataFolderCatalogue& c = session.catalogue;
    StringList& plans = session.staff.weekPlans.WeekPlanList;
    PlainReadIfExists(c.WeekPlanFilePath, plans);
    if (!QFileInfo::exists(c.WeekPlanFilePath) || !ConvertFiveDayWeekPlans(plans)) return;
    LockFileGuard lock(session, c.WeekPlanLockName);
    if (!lock.Held()) return;
    StringList current;
    if (!LoadTextFileOnce(c.WeekPlanFilePath, current)) return;
    if (ConvertFiveDayWeekPlans(current)) SaveListToFile(c.WeekPlanFilePath, current);
}
}  // namespace

void InstallWeekPlanOwner(StaffLayer& session) {
    InstallPolledWeekPlans(session, [&session] { ReloadWeekPlans(session); });
}
