/*
 * Keeps the session's week plans in step with their file and answers lookups from that list. The
 * poll reloads through PolledWeekPlans, which adds whatever was refused to the session's
 * refusalsMet.
 */
#include "staff/weekplans.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/refresh.h"
#include "staff/staffsession.h"

std::vector<Refusal> ReloadWeekPlans(StaffLayer& session) {
    const DataFolderCatalogue& c = session.catalogue;
    StringList& plans = session.staff.weekPlans.WeekPlanList;
    PlainReadIfExists(c.WeekPlanFilePath, plans);
    // Converts the list in memory first, so the session has the seven-day form even when the lock
    // below is refused.
    if (!QFileInfo::exists(c.WeekPlanFilePath) || !ConvertFiveDayWeekPlans(plans)) return {};
    HeldLock lock(session, c.WeekPlanLockName);
    if (!lock.Held()) return {lock.Refused()};
    std::vector<Refusal> refused;
    StringList current;
    if (LoadTextFileOnce(c.WeekPlanFilePath, current) && ConvertFiveDayWeekPlans(current))
        if (Refusal r = SaveList(c.WeekPlanFilePath, current)) refused.push_back(r);
    if (Refusal r = lock.Release()) refused.push_back(r);
    return refused;
}

void PolledWeekPlans::Reload() {
    // The poll runs under the main window, which tells them when it is done.
    session_.refusalsMet.Add(ReloadWeekPlans(session_));
}

QString WeekPlanOf(StaffLayer& session, const QString& key) {
    const StringList& plans = session.staff.weekPlans.WeekPlanList;
    const int i = plans.IndexOfName(key);
    const QString plan = i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i);
    // A shorter value gets blanks on the left: "11111" becomes "  11111".
    return plan.rightJustified(7, u' ');
}

int WeekPlanApplies(StaffLayer& session, int d, int h) {
    auto off = [&session](int i) {
        return i < session.systemSettings.weekPlanFlags.size() &&
               session.systemSettings.weekPlanFlags[i] == u'0';
    };
    // With flags "011" Saturday gives 0. A flag missing from a shorter text counts as on.
    if ((d == 5 && off(0)) || (d == 6 && off(1)) || (h == 1 && off(2))) return 0;
    return 1;
}
