// The change poll's steps that the employee units own.
#include "core/employeelists.h"
#include "core/refresh.h"
#include "core/workstationstate.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staff/staffstate.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"
#include "staffenv.h"

namespace {

// Runs the change poll on a small data folder and checks what the staff steps make of it: reloaded
// lists, a selection turned into shown rows, a remembered department, widened week plans. SetUp
// replaces the session's poll calls with a fresh set and connects only staffSteps to the fixture's
// StaffPollUnit, and TearDown drops that connection before the base cleans up. To make the
// employee check run again, a test first sets lastEmployeeCheckSecond back to 0.
class StaffPollTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        session().pollCalls = PollCalls{};
        session().pollCalls.staffSteps.Connect(staffPoll);
        WriteDataFile("dvma3.vld", {"Anna", "Bert", "Carl"});
        WriteDataFile("dvmatelef.vld", {"Anna=0711"});
        WriteDataFile("dvmaabt.vld", {"Anna=Verkauf", "Bert=keine", "Carl=Verkauf"});
        WriteDataFile("dvabt.vld", {"Verkauf=255", "keine=x"});
        WriteDataFile("dvfilter.vld", {"Team=Carl#Anna#"});
        WriteDataFile("dvfil-Bert.vld", {"Meins=Bert#"});
        WriteDataFile("dvmapass.vld", {"Anna=mivo"});
        WriteDataFile("dvchange.vld", {"change"});
        session().workstation.workstationEmployee = "Bert";
    }
    void TearDown() override {
        session().pollCalls = PollCalls{};
        StaffTest::TearDown();
    }
    StaffPollUnit staffPoll{session()};
    // An empty result means that no step reported anything, so a refusal in any of these polls
    // fails the test.
    void Poll() { EXPECT_TRUE(PollChangedFiles(session()).empty()); }
};

TEST_F(StaffPollTest, ANewChangeMarkerReloadsTheEmployeeUnitsLists) {
    session().staff.contacts.DialogOpen = true;
    Poll();
    EXPECT_EQ(session().staff.contacts.ContactLines.Lines(), QStringList{"Anna=0711"});
    EXPECT_TRUE(session().staff.contacts.EmployeeDepartments.IsEmpty());  // not while the dialog is open
    EXPECT_EQ(session().staff.namedFilters.filterLines.Lines(),
              QStringList({"Team=Carl#Anna#", "Meins=Bert#"}));
    EXPECT_EQ(session().staff.passwords.passwordLines.Lines(), QStringList{"Anna=mivo"});

    session().staff.contacts.DialogOpen = false;
    WriteDataFile("dvchange.vld", {"change"});
    // The marker's content is the same as before, so a different write time is what makes it a new
    // one.
    SetWritten("dvchange.vld", fixedNow.addSecs(-5));
    session().poll.lastEmployeeCheckSecond = 0;
    Poll();
    // Each colour is found through the department: Anna is in Verkauf, which has 255, while Bert's
    // "keine" has no number and gives clWhite.
    EXPECT_EQ(session().staff.contacts.EmployeeColours.Lines(),
              QStringList({"Anna=255", "Bert=clWhite", "Carl=255"}));
    EXPECT_EQ(session().staff.contacts.departmentsExist, 1);
}

TEST_F(StaffPollTest, TheSelectionBecomesTheRowsAndTheRememberedDepartmentIsAppliedOnce) {
    Poll();                                     // loads the lists
    session().poll.restoreDepartmentIndex = 1;  // "Verkauf" in the sorted department box
    session().poll.lastEmployeeCheckSecond = 0;
    Poll();
    // Verkauf has Anna and Carl as members, so the caption below counts 2 of the 3 employees.
    EXPECT_EQ(session().staff.employeeSelection.selectedKeys.Lines(), QStringList({"Anna", "Carl"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "2 von 3");
    EXPECT_EQ(session().poll.departmentCaption, " Verkauf");
    // The index is spent once it has been applied; -5 keeps a later poll from choosing the
    // department again.
    EXPECT_EQ(session().poll.restoreDepartmentIndex, -5);
    Poll();
    EXPECT_EQ(session().employeeLists.shownEmployees.Lines(), QStringList({"Anna", "Carl"}));
}

TEST_F(StaffPollTest, FiveDayWeekPlansAreStoredWithTheWeekendOnlyUnderTheirLock) {
    WriteDataFile("dvmawoch.vld", {"Anna=11111", "Bert=12121"});
    // Two 4s are added for the weekend, so the five digits "11111" become "1111144".
    const QStringList sevenDays{"Anna=1111144", "Bert=1212144"};
    Hold("~dvmawoch.vld");
    const std::vector<Refusal> held = ReloadWeekPlans(session());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(RefusalText(held[0]), "Datei ist momentan gesperrt ! ( ~dvmawoch.vld )");
    // Under a foreign lock the list in memory is widened all the same; only the file keeps its
    // five digits.
    EXPECT_EQ(session().staff.weekPlans.WeekPlanList.Lines(), sevenDays);
    EXPECT_EQ(Lines("dvmawoch.vld"), QStringList({"Anna=11111", "Bert=12121"}));
    // The refusal is handed back to the caller, and the reload itself shows no message.
    EXPECT_TRUE(messages.Texts().isEmpty());

    QFile::remove(DataPath("~dvmawoch.vld"));
    EXPECT_TRUE(ReloadWeekPlans(session()).empty());
    EXPECT_EQ(Lines("dvmawoch.vld"), sevenDays);
    // The second call took the lock for its own write and must have given it back.
    EXPECT_FALSE(Exists("~dvmawoch.vld"));
}

}  // namespace
