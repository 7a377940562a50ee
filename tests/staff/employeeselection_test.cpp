/*
 * Checks which employees the month view shows after a department, a named filter or single
 * employees have been chosen. The fixture fills the session with employees, departments and
 * filters, and its helpers walk the dialog's path: rebuild the boxes, set an index, choose the
 * members, apply. The rows come from the repaint hook, which copies the selected keys, or all
 * employees when none is selected. An index counts within the sorted boxes, so it holds only for
 * the lists of the last rebuild.
 */
#include "staff/employeeselection.h"

#include "core/employeelists.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/namedfilters.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

class SelectionTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        session().employeeLists.allEmployees = StringList{"Anna", "Bert", "Carl", "Dora", "Emil"};
        // Only Bert has a long name, so the name lists show "Bert Brandt" beside plain keys such
        // as "Anna".
        session().employeeLists.longNames = StringList{"Bert=Bert Brandt", "Bert_lbez=1"};
        session().staff.contacts.DepartmentColours =
            StringList{"Verkauf=clRed", "keine=clWhite", "Lager=x", "Leer=x"};
        // Not in the order of the employee list.
        session().staff.contacts.EmployeeDepartments =
            StringList{"Dora=Verkauf", "Anna=keine", "Bert=Verkauf", "Carl=Lager", "Emil=keine"};
        // Xaver is not in the employee list, so Team yields two of its three members, Emil and
        // Bert.
        session().staff.namedFilters.SharedFilterLines =
            StringList{"Team=Emil#Bert#Xaver#", "Rest=Carl#Dora"};
        session().staff.namedFilters.PersonalFilterLines = StringList{"team=Anna#"};
        // The poll copies the selection into the rows at every repaint.
        views.ConnectTo(session());
        views.onMonthPaint = [this] {
            const StringList& selected = session().staff.employeeSelection.selectedKeys;
            session().employeeLists.shownEmployees =
                selected.IsEmpty() ? session().employeeLists.allEmployees : selected;
        };
        RebuildEmployeeSelection(session());
    }
    RecordingViews views;
    int Index(const QStringList& items, const QString& name) { return int(items.indexOf(name)); }
    // Each gives the text of the choice's refusal.
    QString ChooseDepartment(const QString& name) {
        RebuildEmployeeSelection(session());
        // Looked up after the rebuild, since the index must fit the current items; an absent name
        // gives -1.
        session().staff.employeeSelection.departmentIndex =
            Index(session().staff.employeeSelection.departmentItems, name);
        // The refusal is held back until the filter is applied, so that a refused choice updates
        // rows and captions too.
        const Refusal refused = ChooseDepartmentMembers(session());
        ApplyEmployeeFilter(session());
        return RefusalText(refused);
    }
    QString ChooseFilter(int index) {
        RebuildEmployeeSelection(session());
        session().staff.employeeSelection.filterIndex = index;
        const Refusal refused = ChooseFilterMembers(session());
        ApplyEmployeeFilter(session());
        return RefusalText(refused);
    }
    QStringList Rows() { return session().employeeLists.shownEmployees.Lines(); }
};

TEST_F(SelectionTest, RebuildFillsListsAndSortedBoxes) {
    const EmployeeFilterState& s = session().staff.employeeSelection;
    EXPECT_EQ(s.unselectedNames.Lines(), QStringList({"Anna", "Bert Brandt", "Carl", "Dora", "Emil"}));
    // The order ignores case: "keine" comes before "Lager", though a plain comparison puts
    // capitals first.
    EXPECT_EQ(s.departmentItems, QStringList({"keine", "Lager", "Leer", "Verkauf"}));
    EXPECT_EQ(s.filterItems, QStringList({"Rest", "Team", "team"}));
    EXPECT_EQ(s.unselectedCountCaption, "5");
    EXPECT_EQ(s.selectionCaption, "Alle Mitarbeiter anzeigen");
}

TEST_F(SelectionTest, DepartmentRowsFollowTheDepartmentFile) {
    ChooseDepartment("Verkauf");
    EXPECT_EQ(Rows(), QStringList({"Dora", "Bert"}));
    // Names stand in the same order as the keys, so one index fits both lists.
    EXPECT_EQ(session().staff.employeeSelection.selectedNames.Lines(), QStringList({"Dora", "Bert Brandt"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "2 von 5");
    EXPECT_EQ(session().poll.departmentCaption, " Verkauf");

    // Closing and opening the dialog keeps the selection.
    RebuildEmployeeSelection(session());
    ApplyEmployeeFilter(session());
    EXPECT_EQ(Rows(), QStringList({"Dora", "Bert"}));
    EXPECT_EQ(session().poll.departmentCaption, " Verkauf");

    // The former selection goes back to the end of the unselected lists.
    session().staff.employeeSelection.departmentIndex =
        Index(session().staff.employeeSelection.departmentItems, "Lager");
    // False means no refusal. The new department replaces the old selection instead of adding to
    // it.
    EXPECT_FALSE(ChooseDepartmentMembers(session()));
    ApplyEmployeeFilter(session());
    EXPECT_EQ(Rows(), QStringList{"Carl"});
    // With Verkauf selected, Anna, Carl and Emil were left; Dora and Bert are appended and Carl
    // moves out.
    EXPECT_EQ(session().staff.employeeSelection.unselectedKeys.Lines(),
              QStringList({"Anna", "Emil", "Dora", "Bert"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(SelectionTest, ADepartmentWithoutEmployeesShowsAll) {
    // The text comes back as a refusal for the caller to show; no message box is opened on the
    // way.
    EXPECT_EQ(ChooseDepartment("Leer"), "Der Abteilung 'Leer' ist kein Mitarbeiter zugeordnet !");
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The index is reset as well, so no department stays marked while all employees are shown.
    EXPECT_EQ(session().staff.employeeSelection.departmentIndex, -1);
    EXPECT_EQ(Rows(), session().employeeLists.allEmployees.Lines());
    EXPECT_EQ(session().poll.employeeCountCaption, "5 von 5");
    EXPECT_EQ(session().poll.departmentCaption, "");
}

TEST_F(SelectionTest, NamedFilterSelectsItsMembersInOrder) {
    ChooseFilter(Index(session().staff.employeeSelection.filterItems, "Team"));
    EXPECT_EQ(Rows(), QStringList({"Emil", "Bert"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "2 von 5");
    EXPECT_EQ(session().poll.departmentCaption, " Team");

    // The same name in another case from the personal file is a filter of its own.
    ChooseFilter(2);
    EXPECT_EQ(Rows(), QStringList{"Anna"});

    // The last member lacks its closing "#".
    ChooseFilter(Index(session().staff.employeeSelection.filterItems, "Rest"));
    EXPECT_EQ(Rows(), QStringList{"Carl"});

    session().staff.namedFilters.SharedFilterLines = StringList{"Nobody=Xaver#"};
    ClearEmployeeSelection(session());
    // Index 0 is now "Nobody", because ChooseFilter rebuilds the box from the changed lines before
    // using the index.
    EXPECT_EQ(ChooseFilter(0), "Dem zusätzlichen Filter   Nobody   ist kein Mitarbeiter zugeordnet !");
    EXPECT_EQ(session().staff.employeeSelection.filterIndex, -1);
    EXPECT_EQ(Rows(), session().employeeLists.allEmployees.Lines());
}

TEST_F(SelectionTest, SelectionByHand) {
    ChooseDepartment("Verkauf");
    // Removes Dora from Dora, Bert. Taking someone out keeps the department's caption, while
    // adding someone below drops it.
    DeselectEmployeeAt(session(), 0);
    ApplyEmployeeFilter(session());
    EXPECT_EQ(Rows(), QStringList{"Bert"});
    EXPECT_EQ(session().poll.departmentCaption, " Verkauf");

    // Index 0 of the unselected list is Anna, who does not belong to Verkauf; she is appended
    // after Bert.
    SelectEmployeeAt(session(), 0);
    ApplyEmployeeFilter(session());
    EXPECT_EQ(Rows(), QStringList({"Bert", "Anna"}));
    EXPECT_EQ(session().staff.employeeSelection.departmentIndex, -1);
    // A selection made by hand leaves a single blank, whereas showing all employees gives an empty
    // caption.
    EXPECT_EQ(session().poll.departmentCaption, " ");
    EXPECT_EQ(session().staff.employeeSelection.selectionCaption, "Ausgewählte Mitarbeiter anzeigen");

    // From the back, because removing index 0 first would leave no index 1.
    DeselectEmployeeAt(session(), 1);
    DeselectEmployeeAt(session(), 0);
    EXPECT_EQ(session().staff.employeeSelection.selectionCaption, "Alle Mitarbeiter anzeigen");
    ClearEmployeeSelection(session());
    ApplyEmployeeFilter(session());
    EXPECT_EQ(Rows(), session().employeeLists.allEmployees.Lines());
    EXPECT_EQ(session().staff.employeeSelection.selectedCountCaption, "0");
}

TEST_F(SelectionTest, PagingAfterApplyingStartsAtPageOne) {
    StringList many;
    for (int i = 1; i <= 9; ++i) {
        many.Add(QStringLiteral("M%1").arg(i));
        session().staff.contacts.EmployeeDepartments.Add(
            QStringLiteral("M%1=%2").arg(i).arg(i <= 8 ? "Acht" : "Sieben"));
    }
    session().employeeLists.allEmployees = many;
    session().staff.contacts.DepartmentColours.Add("Acht=x");
    session().staff.contacts.DepartmentColours.Add("Sieben=x");
    // A second line for M1, who already stands under Acht. The first line counts: Acht keeps 8
    // rows and Sieben has only M9.
    session().staff.contacts.EmployeeDepartments.Add("M1=Sieben");
    session().staff.employeeSelection.selectedKeys.Clear();
    session().view.rowsPerPage = 8;

    // At 8 rows per page, 8 rows keep the forward buttons enabled, as 9 do; a single row disables
    // them.
    const struct {
        QString department;  // empty: all employees
        int rows;
        bool nextStays;
    } cases[] = {{"Acht", 8, true}, {"Sieben", 1, false}, {"", 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.department.toStdString());
        MainState& m = session().main;
        // Starts each case on a later page with every button enabled, so the expected values can
        // only come from the code under test.
        session().view.currentPage = 3;
        m.status.firstPageEnabled = m.status.previousPageEnabled = m.status.nextPageEnabled =
            m.status.lastPageEnabled = true;
        // This case runs last, with Sieben still selected, so it also shows that the selection is
        // dropped.
        if (c.department.isEmpty())
            ShowAllEmployees(session());
        else
            ChooseDepartment(c.department);
        EXPECT_EQ(session().employeeLists.shownEmployees.Count(), c.rows);
        EXPECT_EQ(session().view.currentPage, 1);
        EXPECT_FALSE(m.status.firstPageEnabled);
        EXPECT_FALSE(m.status.previousPageEnabled);
        EXPECT_EQ(m.status.nextPageEnabled, c.nextStays);
        EXPECT_EQ(m.status.lastPageEnabled, c.nextStays);
    }
}

}  // namespace
