#include "core/hooks.h"

#include <gtest/gtest.h>

#include "core/forms/mainform.h"
#include "core/refresh.h"
#include "core/viewhooks.h"
#include "planner/maintimer.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class HookOwnersTest : public ProgramWindowsTest {
  protected:
    static QStringList Sorted(QStringList names) {
        names.sort();
        return names;
    }
};

}  // namespace

TEST_F(HookOwnersTest, EveryStepHasItsOwnerOnceTheWindowsAreBuiltAndAClearedOneIsNamed) {
    EXPECT_EQ(CheckHookOwners(), QStringList());

    PollOwners().LoadFreeDayNames = nullptr;
    TimerHooks().CheckBackupDue = nullptr;
    Views().ShowMainStatus = nullptr;
    EXPECT_EQ(Sorted(CheckHookOwners()), (QStringList{"PollOwners().LoadFreeDayNames",
                                                      "TimerHooks().CheckBackupDue", "Views().ShowMainStatus"}));

    // A reset keeps the names; a set made for it is listed only while it lives.
    PollOwners() = PollHooks{};
    EXPECT_EQ(UnownedHooks().count("PollOwners().WriteEventLog"), 1);
    {
        PollHooks spare;
        spare.WriteEventLog = [](const QString&) {};
        EXPECT_EQ(UnownedHooks().count("PollOwners().WriteEventLog"), 1);
        EXPECT_EQ(UnownedHooks().count("PollOwners().EmployeeSelection"), 2);
    }
    EXPECT_EQ(UnownedHooks().count("PollOwners().EmployeeSelection"), 1);
}
