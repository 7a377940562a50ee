#include "core/upwardcalls.h"

#include <gtest/gtest.h>

#include "app/mainform.h"
#include "core/refresh.h"
#include "core/viewwindows.h"
#include "planner/maintimer.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"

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
    EXPECT_EQ(CheckUpwardCalls(&session().upwardScope), QStringList());

    session().pollCalls.eventLog.Disconnect();
    session().planner.timerCalls.sideSteps.Disconnect();
    session().views.plannerView.Disconnect();
    EXPECT_EQ(Sorted(CheckUpwardCalls(&session().upwardScope)),
              (QStringList{"session.planner.timerCalls.sideSteps", "session.pollCalls.eventLog",
                           "session.views.plannerView"}));

    // A reset keeps the names; a set made for it is listed only while it lives.
    session().pollCalls = PollCalls{};
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.eventLog"), 1);
    {
        PollCalls spare;
        RecordingEventLog log;
        spare.eventLog.Connect(log);
        EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.eventLog"), 1);
        EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 2);
    }
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 1);

    // A second session alive beside it (another workstation) answers for its own hooks only.
    Session other;
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 1);
    EXPECT_EQ(UnconnectedCalls(&other.upwardScope).count("session.pollCalls.staffSteps"), 1);
    EXPECT_EQ(UnconnectedCalls(&other.upwardScope).count("session.views.plannerView"), 1);
    // An unconnected call does its idle thing: here nothing.
    ShowMainStatus(other);
}
