/*
 * Tests choosing an employee from a list on behalf of different callers. FillEmployeeChoice turns
 * the employee keys into display names, and TakeEmployeeChoice maps a row back to its key and
 * passes it on by the purpose set beforehand. Some purposes have a registered receiver; another
 * sets the employee of this workstation and may ask for a password on the way.
 */
#include "staff/employeechoice.h"

#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

class ChooserTest : public StaffTest {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        StaffTest::SetUp();
        session().employeeLists.allEmployees = StringList{"Udo", "Bert", "anna"};
        // The second line marks Bert as read-only, which is where the hint in the last test comes
        // from.
        session().employeeLists.longNames = StringList{"Bert=Bert Brandt", "Bert_lbez=1"};
        session().staff.passwords.passwordLines =
            StringList{"Udo=mivo", "Bert=" + InvertWideChars("bert"), "anna=mivo"};
        EXPECT_FALSE(FillEmployeeChoice(session()).refusal);
    }
    void ExtendedRights() { session().folderSettings.employeeReadOnlyInForce = true; }
};

TEST_F(ChooserTest, ListsDisplayNamesInListOrder) {
    EXPECT_EQ(session().staff.employeeChoice.choiceNames, QStringList({"Udo", "Bert Brandt", "anna"}));
    const EmployeeChoiceTaken none = TakeEmployeeChoice(session(), -1);
    EXPECT_FALSE(none.taken);
    EXPECT_EQ(RefusalText(none.refusal),
              " Sie müssen den Mitarbeiter, den Sie übernehmen wollen, markieren !");

    session().employeeLists.allEmployees.Clear();
    EXPECT_EQ(RefusalText(FillEmployeeChoice(session()).refusal), "Keine Mitarbeiter in Liste !");
}

TEST_F(ChooserTest, ChoicesGoToTheCallersLabelsByPurpose) {
    using enum EmployeeChoiceFor;
    QStringList received;
    // The receivers refer to the local list, so they may only be called while this test runs.
    for (EmployeeChoiceFor purpose : {OwnPasswordChange, EmployeeSearch, EnteringPerson})
        SetEmployeeChoiceReceiver(session(), purpose, [&, purpose](const QString& key, const QString& name) {
            received << QStringLiteral("%1:%2:%3").arg(static_cast<int>(purpose)).arg(key, name);
        });
    for (EmployeeChoiceFor purpose : {OwnPasswordChange, EmployeeSearch, EnteringPerson, CalendarTransfer}) {
        session().staff.employeeChoice.purpose = purpose;
        EXPECT_TRUE(TakeEmployeeChoice(session(), 1).taken);
    }
    // Each purpose gets its own form: the search name has two leading spaces, and the entering
    // person comes without a key. CalendarTransfer has no receiver, so it counts as taken yet adds
    // nothing.
    EXPECT_EQ(received, QStringList({"1:Bert:Bert Brandt", "3:Bert:  Bert Brandt", "4::Bert Brandt"}));
    EXPECT_TRUE(session().workstation.workstationEmployee.isEmpty());
}

TEST_F(ChooserTest, EmployeeOfThisPc) {
    session().staff.employeeChoice.purpose = EmployeeChoiceFor::WorkstationEmployee;
    // Without the read-only rule in force, Bert is taken over with no password and no hint.
    EXPECT_TRUE(TakeEmployeeChoice(session(), 1).hint.isEmpty());
    EXPECT_EQ(session().workstation.workstationEmployee, "Bert");
    EXPECT_EQ(session().workstation.workstationEmployeeName, "Bert Brandt");

    ExtendedRights();
    // The answer has to be prepared first because the prompt runs inside the call below.
    // Cancelling still counts as taken, but it clears the employee set before instead of keeping
    // Bert.
    passwordPrompt.Answer(session(), [this] { PromptCancel(session()); });
    EXPECT_TRUE(TakeEmployeeChoice(session(), 1).taken);
    EXPECT_EQ(session().workstation.workstationEmployee, "");
    EXPECT_EQ(session().workstation.workstationEmployeeName, "");

    passwordPrompt.Answer(session(), [this] { PromptCheck(session(), "bert"); });
    const EmployeeChoiceTaken chosen = TakeEmployeeChoice(session(), 1);
    EXPECT_TRUE(chosen.taken);
    EXPECT_EQ(session().workstation.workstationEmployee, "Bert");
    EXPECT_EQ(chosen.hint, "Hinweis:\nMitarbeiter(in) Bert Brandt hat nur Leserechte im Programm");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
