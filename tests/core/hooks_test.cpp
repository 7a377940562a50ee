/*
 * Checks that a hook left without a function is reported by name, and only for the session it
 * belongs to. The single test works in steps on one fixture session: it starts with nothing to
 * report, then hooks are emptied, and later counts depend on what earlier steps left empty.
 */
#include "core/hooks.h"

#include <gtest/gtest.h>

#include "app/mainform.h"
#include "core/refresh.h"
#include "core/viewhooks.h"
#include "planner/maintimer.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class HookOwnersTest : public ProgramWindowsTest {
  protected:
    // Makes the comparison independent of reporting order; the expected list must itself be
    // sorted.
    static QStringList Sorted(QStringList names) {
        names.sort();
        return names;
    }
};

}  // namespace

TEST_F(HookOwnersTest, EveryStepHasItsOwnerOnceTheWindowsAreBuiltAndAClearedOneIsNamed) {
    EXPECT_EQ(CheckHookOwners(&session().hookScope), QStringList());

    session().pollHooks.LoadFreeDayNames = nullptr;
    session().planner.timerHooks.CheckBackupDue = nullptr;
    session().viewHooks.ShowMainStatus = nullptr;
    EXPECT_EQ(Sorted(CheckHookOwners(&session().hookScope)),
              (QStringList{"session.planner.timerHooks.CheckBackupDue", "session.pollHooks.LoadFreeDayNames",
                           "session.viewHooks.ShowMainStatus"}));

    // A reset keeps the names; a set made for it is listed only while it lives.
    session().pollHooks = PollHooks{};
    EXPECT_EQ(UnownedHooks(&session().hookScope).count("session.pollHooks.WriteEventLog"), 1);
    {
        PollHooks spare;
        spare.WriteEventLog = [](const QString&) {};
        EXPECT_EQ(UnownedHooks(&session().hookScope).count("session.pollHooks.WriteEventLog"), 1);
        // Empty in both the session's reset set and spare, so the name counts twice; WriteEventLog
        // stays at 1 because spare fills it.
        EXPECT_EQ(UnownedHooks(&session().hookScope).count("session.pollHooks.EmployeeSelection"), 2);
    }
    EXPECT_EQ(UnownedHooks(&session().hookScope).count("session.pollHooks.EmployeeSelection"), 1);

    // A second session alive beside it (another workstation) answers for its own hooks only.
    Session other;
    EXPECT_EQ(UnownedHooks(&session().hookScope).count("session.pollHooks.EmployeeSelection"), 1);
    // Nothing has filled the hooks of other, so its own empty one counts once.
    EXPECT_EQ(UnownedHooks(&other.hookScope).count("session.pollHooks.EmployeeSelection"), 1);
    EXPECT_EQ(UnownedHooks(&other.hookScope).count("session.viewHooks.ShowMainStatus"), 1);
}
