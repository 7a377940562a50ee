#pragma once
// Week plans of the employees, as the program holds them.
#include <QString>
#include <vector>

#include "core/refresh.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

struct WeekPlansState {
    StringList WeekPlanList;  // lines of dvmawoch.vld: key=seven digits Monday..Sunday ("4" free)
};

// The poll's reload of the week plans (change-marker group). Plans still in
// the five-day form are stored in the seven-day form once their lock is
// granted, on the file re-read under the lock; what that met, in order.
[[nodiscard]] std::vector<Refusal> ReloadWeekPlans(StaffLayer& session);

class PolledWeekPlans : public PolledList {
  public:
    explicit PolledWeekPlans(StaffLayer& session) : session_(session) {}
    void Reload() override;

  private:
    StaffLayer& session_;
};

// The employee's week plan formatted with "%7s": Monday .. Sunday, "1111144" without a line.
QString WeekPlanOf(StaffLayer& session, const QString& key);
// Whether the week plan is drawn on weekday index d (0 Monday .. 6 Sunday),
// h = 1 on a holiday; by the Saturday, Sunday and holiday flags of wplan_ssf.
int WeekPlanApplies(StaffLayer& session, int d, int h);
