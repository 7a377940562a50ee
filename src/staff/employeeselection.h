#pragma once
// The employee selection of the main view: all employees (nothing selected),
// a selection by hand, the employees of a department or the members of a
// named filter. The change poll turns the selected keys into the rows shown.
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "core/waysout.h"

struct StaffLayer;

struct EmployeeFilterState {
    StringList unselectedKeys;    // keys not selected
    StringList unselectedNames;   // their display names
    StringList selectedKeys;      // keys selected, in row order; empty means all
    StringList selectedNames;     // their display names
    QStringList departmentItems;  // department names, sorted
    int departmentIndex = -1;     // chosen department item; -1 none
    QStringList filterItems;      // named filters, sorted
    int filterIndex = -1;         // chosen filter item; -1 none
    QString unselectedCountCaption = QStringLiteral("0");
    QString selectedCountCaption = QStringLiteral("0");
    QString selectionCaption;            // "Alle Mitarbeiter anzeigen" / "Ausgewählte Mitarbeiter anzeigen"
    StringList EmployeeDepartmentLines;  // copy of the departments taken at each rebuild
};

// Rebuilds every list from the current data, unless a selection is active.
void RebuildEmployeeSelection(StaffLayer& session);
// Selects the unselected employee at row / deselects the selected one at row.
void SelectEmployeeAt(StaffLayer& session, int row);
void DeselectEmployeeAt(StaffLayer& session, int row);
// "Keine Auswahl".
void ClearEmployeeSelection(StaffLayer& session);
// Replace the selection by the chosen department's employees / filter's
// members. A choice that selects nobody is dropped and refused, naming it.
[[nodiscard]] Refusal ChooseDepartmentMembers(StaffLayer& session);
[[nodiscard]] Refusal ChooseFilterMembers(StaffLayer& session);
// Shows the selection in the planner view from page 1.
void ApplyEmployeeFilter(StaffLayer& session);
// The units that change employee data end with this: all employees again.
void ShowAllEmployees(StaffLayer& session);
// The change poll's steps: the selected keys, and the department or filter
// position remembered from the last run applied once (with the poll's count
// and department captions, without a repaint).
QStringList EmployeeSelectionKeys(StaffLayer& session);
// The chosen department and filter, as what the main window's close remembers.
class EmployeeSelectionChoice : public ChosenSelectionSource {
  public:
    explicit EmployeeSelectionChoice(StaffLayer& session) : session_(session) {}
    ChosenSelection Chosen() override;

  private:
    StaffLayer& session_;
};
void RestoreDepartment(StaffLayer& session, int index);
void RestoreFilter(StaffLayer& session, int index);
