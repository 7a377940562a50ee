// The quick picker of a department or a named filter.
#include <QListWidget>
#include <QPushButton>

#include "core/employeelists.h"
#include "core/forms/modal.h"
#include "planner/forms/quickchoiceform.h"
#include "planner/legend.h"
#include "plannerfixture.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"

namespace {

// Four employees, three departments and four filters whose names collide on purpose: lager and
// Lager differ only in case, Früh exists as a shared and as a personal filter. OTTO's department
// has no colour line, so no entry offers it.
class QuickChoice : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        session().employeeLists.allEmployees = session().employeeLists.shownEmployees =
            StringList{"MAYER", "BRAUN", "KOCH", "OTTO"};
        session().staff.contacts.DepartmentColours = StringList{"lager=x", "Büro=x", "Lager=x"};
        session().staff.contacts.EmployeeDepartments =
            StringList{"MAYER=Lager", "BRAUN=Büro", "KOCH=lager", "OTTO=keine"};
        session().staff.namedFilters.SharedFilterLines = StringList{"Früh=MAYER#", "team=BRAUN#"};
        session().staff.namedFilters.PersonalFilterLines = StringList{"Team=KOCH#", "Früh=OTTO#"};
        // Has to follow both assignments, as it joins the shared and personal lines set just
        // above.
        JoinFilterLines(session());
    }
    QStringList Selected() { return session().staff.employeeSelection.selectedKeys.Lines(); }
};

TEST_F(QuickChoice, TheListAndThePickerGrowUpTo400) {
    const QRect main(100, 50, 1200, 900);
    // The frame is 94 pixels higher than the list: 378 gives 472, and the list capped at 400 gives
    // 494. With 20 lines the top is 50 + 900 - 472 - 80 = 398.
    for (auto [lines, list, height] : {std::tuple{20, 378, 472}, {30, 400, 494}}) {
        const QuickChoiceLayout l = QuickChoiceGeometry(lines, 24, 200, main, QRect());
        EXPECT_EQ(l.listHeight, list);
        EXPECT_EQ(l.frame.height(), height);
        EXPECT_EQ(l.frame.left(), 600);
        EXPECT_EQ(l.frame.top(), 50 + 900 - height - 80);
    }
    // Near the right edge of the screen the picker is moved back onto it.
    const QRect screen(0, 0, 1600, 1000);
    // By the rule above the top would be -300 + 600 - 472 - 80 = -252, so the picker has to be
    // moved down as well as to the left.
    const QuickChoiceLayout l = QuickChoiceGeometry(20, 24, 200, QRect(1300, -300, 800, 600), screen);
    EXPECT_TRUE(screen.contains(l.frame));
}

TEST_F(QuickChoice, EveryEntryPicksItsOwnDepartmentOrFilter) {
    const QStringList departments = QuickChoiceNames(session(), QuickChoiceKind::Departments);
    EXPECT_EQ(departments, (QStringList{"Büro", "lager", "Lager"}));
    const QList<QStringList> byDepartment{{"BRAUN"}, {"KOCH"}, {"MAYER"}};
    for (int row = 0; row < departments.size(); ++row) {
        ApplyQuickChoice(session(), QuickChoiceKind::Departments, row);
        EXPECT_EQ(Selected(), byDepartment[row]) << row;
        // Row -1 clears the selection, so the next row cannot pass on what the last one left.
        ApplyQuickChoice(session(), QuickChoiceKind::Departments, -1);
        EXPECT_TRUE(Selected().isEmpty());
    }
    const QStringList filters = QuickChoiceNames(session(), QuickChoiceKind::NamedFilters);
    // Of two filters with the same name the shared one comes first, so row 0 picks MAYER and row 1
    // OTTO. A lookup by name instead of by row would confuse them.
    EXPECT_EQ(filters, (QStringList{"Früh", "Früh", "team", "Team"}));
    const QList<QStringList> byFilter{{"MAYER"}, {"OTTO"}, {"BRAUN"}, {"KOCH"}};
    for (int row = 0; row < filters.size(); ++row) {
        ApplyQuickChoice(session(), QuickChoiceKind::NamedFilters, row);
        EXPECT_EQ(Selected(), byFilter[row]) << row;
    }
}

TEST_F(QuickChoice, AnEmptyAreaOrCancelChangesNothing) {
    ApplyQuickChoice(session(), QuickChoiceKind::Departments, 0);
    const QStringList before = Selected();
    // Unlike ApplyQuickChoice with -1, which clears the selection, a click on row -1 in the picker
    // has to keep BRAUN selected.
    TFilterWahlForm picker(session());
    for (int way = 0; way < 2; ++way) {
        // The hook acts while ShowFor has the dialog open, so the list is already filled with the
        // three departments when it is counted.
        ScopedModalHook hook([&](QDialog&) {
            EXPECT_EQ(picker.FilterWahlLBox->count(), 3);
            if (way == 0)
                picker.FilterWahlLBoxClick(-1);
            else
                picker.CancelBtn->click();
        });
        picker.ShowFor(QuickChoiceKind::Departments, QRect(0, 0, 1200, 900));
        EXPECT_EQ(Selected(), before);
    }
}

}  // namespace
