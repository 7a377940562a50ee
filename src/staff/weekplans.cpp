#include "staff/weekplans.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "staff/staffsession.h"

// The five-day form of the week plans is stored in the seven-day form once
// its lock is granted; the file is re-read under the lock.
void PolledWeekPlans::Reload() {
    const DataFolderCatalogue& c = session_.catalogue;
    StringList& plans = session_.staff.weekPlans.WeekPlanList;
    PlainReadIfExists(c.WeekPlanFilePath, plans);
    if (!QFileInfo::exists(c.WeekPlanFilePath) || !ConvertFiveDayWeekPlans(plans)) return;
    LockFileGuard lock(session_, c.WeekPlanLockName);
    if (!lock.Held()) return;
    StringList current;
    if (!LoadTextFileOnce(c.WeekPlanFilePath, current)) return;
    if (ConvertFiveDayWeekPlans(current)) SaveListToFile(c.WeekPlanFilePath, current);
}

QString WeekPlanOf(StaffLayer& session, const QString& key) {
    const StringList& plans = session.staff.weekPlans.WeekPlanList;
    const int i = plans.IndexOfName(key);
    const QString plan = i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i);
    return plan.rightJustified(7, u' ');
}

int WeekPlanApplies(StaffLayer& session, int d, int h) {
    auto off = [&session](int i) {
        return i < session.systemSettings.weekPlanFlags.size() &&
               session.systemSettings.weekPlanFlags[i] == u'0';
    };
    if ((d == 5 && off(0)) || (d == 6 && off(1)) || (h == 1 && off(2))) return 0;
    return 1;
}
