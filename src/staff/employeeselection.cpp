/*
 * Splits the employees into two pairs of parallel lists, unselected and selected, and moves
 * entries between them by hand, by department or by named filter. The choosing functions expect
 * departmentIndex or filterIndex to be set beforehand; they put everyone back, pick the matching
 * keys and refuse a choice that found nobody. All of them work on the one state in
 * session.staff.employeeSelection, where an empty selection stands for all employees. The planner
 * is repainted only by ApplyEmployeeFilter, while the restoring functions just set the poll's
 * captions.
 */
#include "staff/employeeselection.h"

#include "core/employeelists.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/waysout.h"
#include "staff/contacts.h"
#include "staff/employees.h"
#include "staff/namedfilters.h"
#include "staff/staffsession.h"

namespace {

const QString kAllShown = QStringLiteral("Alle Mitarbeiter anzeigen");
const QString kSelectionShown = QStringLiteral("Ausgewählte Mitarbeiter anzeigen");

// Key and name of an employee share one row number, so both lists of a pair must change together.
// The entry is appended to the target before it is deleted, as row is only valid in the source
// until then. Callers check row.
void Move(StringList& fromKeys, StringList& fromNames, StringList& toKeys, StringList& toNames, int row) {
    toNames.Add(fromNames[row]);
    toKeys.Add(fromKeys[row]);
    fromNames.Delete(row);
    fromKeys.Delete(row);
}

void WriteCounters(EmployeeFilterState& s) {
    s.unselectedCountCaption = QString::number(s.unselectedKeys.Count());
    s.selectedCountCaption = QString::number(s.selectedKeys.Count());
}

// Every selected employee goes back to the end of the unselected lists.
void ReturnSelection(EmployeeFilterState& s) {
    // Taking row 0 each time keeps the order of the selection. The entries land behind those never
    // selected, so the original order comes back only with a rebuild.
    while (!s.selectedNames.IsEmpty())
        Move(s.selectedKeys, s.selectedNames, s.unselectedKeys, s.unselectedNames, 0);
}

// Selects key when it stands unselected (exact comparison).
void SelectKey(EmployeeFilterState& s, const QString& key) {
    // A key that is unknown or already selected is not found here and is passed over.
    const int row = int(s.unselectedKeys.Lines().indexOf(key));
    if (row >= 0) Move(s.unselectedKeys, s.unselectedNames, s.selectedKeys, s.selectedNames, row);
}

QString ItemAt(const QStringList& items, int index) {
    return index >= 0 && index < items.size() ? items[index] : QString();
}

// The chosen department's name, else the chosen filter's, else empty.
QString ChosenName(const EmployeeFilterState& s) {
    return s.departmentIndex >= 0 ? ItemAt(s.departmentItems, s.departmentIndex)
                                  : ItemAt(s.filterItems, s.filterIndex);
}

// After a department or filter was chosen: a choice that selected nobody is
// dropped and refused (emptyText with its name).
Refusal FinishChoice(EmployeeFilterState& s, const QStringList& items, int& index, const QString& emptyText) {
    WriteCounters(s);
    if (s.selectedKeys.IsEmpty() && index >= 0) {
        // The text needs the name at index, so it is built before index is reset. index refers to
        // the field in the state, so the reset drops the choice itself.
        Refusal r = Refusal::Stated(emptyText.arg(ItemAt(items, index)));
        index = -1;
        return r;
    }
    s.selectionCaption = kSelectionShown;
    return {};
}

}  // namespace

void RebuildEmployeeSelection(StaffLayer& session) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    // An active selection keeps its lists, items and indexes as they are; only the caption is
    // renewed. Callers that need fresh lists must empty the selection first.
    if (!s.selectedKeys.IsEmpty()) {
        s.selectionCaption = kSelectionShown;
        return;
    }
    s.unselectedKeys.Clear();
    s.unselectedNames.Clear();
    s.selectedNames.Clear();
    for (const QString& key : session.employeeLists.allEmployees.Lines()) {
        s.unselectedKeys.Add(key);
        s.unselectedNames.Add(DisplayNameOf(session, key));
    }
    s.departmentItems = SortedAlphabetically(NamesOf(session.staff.contacts.DepartmentColours));
    s.departmentIndex = -1;
    // ChooseDepartmentMembers reads this copy, so it works with the departments as they were at
    // the last rebuild.
    s.EmployeeDepartmentLines = session.staff.contacts.EmployeeDepartments;
    WriteCounters(s);
    JoinFilterLines(session);
    s.filterItems = SortedAlphabetically(NamesOf(session.staff.namedFilters.filterLines));
    s.filterIndex = -1;
    s.selectionCaption = kAllShown;
}

void SelectEmployeeAt(StaffLayer& session, int row) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    if (row < 0 || row >= s.unselectedNames.Count()) return;
    Move(s.unselectedKeys, s.unselectedNames, s.selectedKeys, s.selectedNames, row);
    WriteCounters(s);
    // A selection changed by adding someone by hand no longer matches a department or filter, so
    // neither may stay chosen and lend its name to the caption.
    s.filterIndex = -1;
    s.departmentIndex = -1;
    s.selectionCaption = kSelectionShown;
}

void DeselectEmployeeAt(StaffLayer& session, int row) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    if (row < 0 || row >= s.selectedNames.Count()) return;
    Move(s.selectedKeys, s.selectedNames, s.unselectedKeys, s.unselectedNames, row);
    WriteCounters(s);
    if (s.selectedKeys.IsEmpty()) s.selectionCaption = kAllShown;
}

void ClearEmployeeSelection(StaffLayer& session) {
    // This must come first: the rebuild returns early while anything is selected.
    ReturnSelection(session.staff.employeeSelection);
    RebuildEmployeeSelection(session);
}

Refusal ChooseDepartmentMembers(StaffLayer& session) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    s.filterIndex = -1;
    ReturnSelection(s);
    // Without a chosen department nobody is selected, also not an employee
    // whose department is empty.
    if (s.departmentIndex >= 0) {
        const QString department = ItemAt(s.departmentItems, s.departmentIndex);
        const StringList& lines = s.EmployeeDepartmentLines;
        for (int i = 0; i < lines.Count(); ++i) {
            if (!lines[i].contains(u'=')) continue;
            const QString key = lines.Name(i);
            // The comparison is exact, including case. With "K1=Lager" and the item "Lager"
            // chosen, K1 is selected.
            if (lines.Value(key) == department) SelectKey(s, key);
        }
    }
    return FinishChoice(s, s.departmentItems, s.departmentIndex,
                        QStringLiteral("Der Abteilung '%1' ist kein Mitarbeiter zugeordnet !"));
}

Refusal ChooseFilterMembers(StaffLayer& session) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    s.departmentIndex = -1;
    ReturnSelection(s);
    if (s.filterIndex >= 0) {
        // By position, so that names differing only in case, or a name both
        // shared and personal, each give their own line.
        const StringList& filters = session.staff.namedFilters.filterLines;
        // Maps a place in the sorted items to a line. With the lines "Nord=..." and "Lager=..."
        // the items read Lager, Nord, so filterIndex 0 gives order[0] = 1, the second line.
        const QList<int> order = SortedOrder(NamesOf(filters));
        // The items may stem from an earlier state of the lines. The position counts only if it
        // still leads to the name shown; otherwise the line is looked up by name.
        const bool current = s.filterIndex < order.size() &&
                             filters.Name(order[s.filterIndex]) == ItemAt(s.filterItems, s.filterIndex);
        const QString members = current ? filters.ValueFromIndex(order[s.filterIndex])
                                        : filters.Value(ItemAt(s.filterItems, s.filterIndex));
        // A member counts only once its "#" is reached: "K1#K2#K3" selects K1 and K2, and K3 is
        // left out.
        QString member;
        for (QChar c : members) {
            if (c != u'#') {
                member += c;
                continue;
            }
            SelectKey(s, member);
            member.clear();
        }
    }
    return FinishChoice(s, s.filterItems, s.filterIndex,
                        QStringLiteral("Dem zusätzlichen Filter   %1   ist kein Mitarbeiter zugeordnet !"));
}

void ApplyEmployeeFilter(StaffLayer& session) {
    EmployeeFilterState& s = session.staff.employeeSelection;
    MainState& m = session.main;
    session.view.currentPage = 1;
    RepaintByViewMode(session);
    m.status.firstPageEnabled = m.status.previousPageEnabled = false;
    if (session.employeeLists.shownEmployees.Count() < session.view.rowsPerPage)
        m.status.nextPageEnabled = m.status.lastPageEnabled = false;
    const int selected = s.selectedKeys.Count();
    const int unselected = s.unselectedKeys.Count();
    PollState& p = session.poll;
    if (selected > 0) {
        // With 3 of 12 employees selected this reads "3 von 12"; with none selected the other
        // branch gives "12 von 12", since an empty selection shows everyone.
        p.employeeCountCaption = QString::asprintf("%i von %i", selected, selected + unselected);
        p.departmentCaption = u' ' + ChosenName(s);
    } else {
        p.employeeCountCaption = QString::asprintf("%i von %i", unselected, unselected);
        p.departmentCaption.clear();
    }
    ShowMainStatus(session);
}

void ShowAllEmployees(StaffLayer& session) {
    RebuildEmployeeSelection(session);
    // The rebuild leaves an active selection alone. Choosing with no department then puts everyone
    // back and selects nobody, which raises no refusal.
    session.staff.employeeSelection.departmentIndex = -1;
    session.refusalsMet.Add(ChooseDepartmentMembers(session));
    ApplyEmployeeFilter(session);
}

QStringList EmployeeSelectionKeys(StaffLayer& session) {
    return session.staff.employeeSelection.selectedKeys.Lines();
}

namespace {
// index refers to departmentIndex or filterIndex in the state, which the rebuild may set to -1. So
// position is assigned after the rebuild and before choose, which reads it from the state.
void RestoreChoice(StaffLayer& session, int& index, int position, Refusal (*choose)(StaffLayer&)) {
    RebuildEmployeeSelection(session);
    index = position;
    session.refusalsMet.Add(choose(session));
    const EmployeeFilterState& s = session.staff.employeeSelection;
    PollState& p = session.poll;
    const int selected = s.selectedKeys.Count();
    p.employeeCountCaption = QString::asprintf("%i von %i", selected, selected + s.unselectedKeys.Count());
    p.departmentCaption = u' ' + ChosenName(s);
}
}  // namespace

void RestoreDepartment(StaffLayer& session, int index) {
    RestoreChoice(session, session.staff.employeeSelection.departmentIndex, index, ChooseDepartmentMembers);
}
void RestoreFilter(StaffLayer& session, int index) {
    RestoreChoice(session, session.staff.employeeSelection.filterIndex, index, ChooseFilterMembers);
}

ChosenSelection EmployeeSelectionChoice::Chosen() {
    const EmployeeFilterState& s = session_.staff.employeeSelection;
    // These are positions in the sorted items, not names, so they mean the same choice only while
    // those items stay unchanged.
    return ChosenSelection{s.departmentIndex, s.filterIndex};
}
