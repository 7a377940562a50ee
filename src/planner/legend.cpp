/*
 * Paints the legend of the kinds and switches the employee selection by department or named
 * filter. Stepping and quick picking take the same path: rebuild the selection, store an index in
 * session.staff.employeeSelection, run ChooseDepartmentMembers or ChooseFilterMembers, then
 * ApplyEmployeeFilter. An index of -1 means nothing is chosen. Refusals met while choosing members
 * are collected in session.refusalsMet, while an empty list is reported through the return value
 * of the stepping and offering functions.
 */
#include "planner/legend.h"

#include "core/mainstate.h"
#include "planner/fonts.h"
#include "planner/plannersession.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "staff/contacts.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"

namespace {
// Kind numbers count from 1, so they need 1 taken off before they index kKindLetters or
// KindNameAt. The last row is the group that PaintLegend marks as quick entry.
constexpr int kGroups[4][3] = {{10, 11, 12}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
}

// g must be 1 to 4, as it is not checked; the result points at three numbers in a constant table
// and stays valid for the whole run.
const int* LegendGroupKinds(int g) {
    return kGroups[g - 1];
}

// The silver ground is laid first, as everything else is drawn on top of it. Each group takes
// three rows 16 pixels apart: row 1 has its swatch from y + 20 to y + 32 and its text from y + 20
// to y + 34.
void PaintLegend(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    const QPoint first = LegendGroupOrigin(session, 1);
    const int columnStep = session.main.drawingOffsets[2];
    c.Font = SmallFont(clBlack);
    c.SetColour(clSilver);
    c.Rectangle(first.x() - 2, first.y() - 2, first.x() + 4 * columnStep, first.y() + 56);

    for (int g = 1; g <= 4; ++g) {
        const QPoint o = LegendGroupOrigin(session, g);
        const int x = o.x(), y = o.y();
        c.Draw(x + 1, y, session.planner.tiles.LegendTileBitmap);
        for (int k = 0; k < 3; ++k) {
            c.SetColour(KindColoursOf(session, kKindLetters[LegendGroupKinds(g)[k] - 1]).fill);
            c.Rectangle(x + 10, y + 4 + 16 * k, x + 26, y + 16 + 16 * k);
        }
        // The names are written with a clear brush so that they put no box of their own over the
        // tile; the brush is switched back before the next group's swatches.
        c.BrushClear = true;
        for (int k = 0; k < 3; ++k) {
            const Box text{x + 34, y + 4 + 16 * k, x + 118, y + 18 + 16 * k};
            c.TextRect(text, text.left, text.top, KindNameAt(session, LegendGroupKinds(g)[k] - 1));
        }
        c.BrushClear = false;
    }

    const QPoint quick = LegendGroupOrigin(session, 4);
    c.SetBrush(clSilver);
    c.Font.Color = clGray;
    c.TextOut(quick.x() + 2, quick.y() - 15, QStringLiteral("Schnelleingabe"));
    // The marker is a dot 4 pixels wide in the gap between the swatches, which end at x + 26, and
    // the names, which begin at x + 34. Only its height varies, with the view's offset.
    const int m = session.planner.view.QuickKindMarkerOffset;
    c.PenColor = clBlack;
    c.Ellipse(quick.x() + 28, quick.y() + m, quick.x() + 32, quick.y() + m + 4);
    SurfaceChanged(session);
}

// With three items, forward runs 0, 1, 2, -1, 0 and backward runs 2, 1, 0, -1, 2. Without items
// the result is -1 in both directions.
int StepSelection(int index, int count, bool forward) {
    if (count <= 0) return -1;
    if (forward) return index + 1 < count ? index + 1 : -1;
    return index < 0 ? count - 1 : index - 1;
}

namespace {

const QString kNoDepartments = QStringLiteral("Es sind keine Abteilungen eingerichtet !");

// One step through a combo box's items; refused with noneText when it has none.
int StepIndex(int index, int count, bool forward, const QString& noneText, Refusal& refused) {
    // refused is written only here, so the caller's fresh Refusal stays as it was whenever there
    // is something to step through.
    if (count <= 0) {
        refused = Refusal::Stated(noneText);
        return -1;
    }
    return StepSelection(index, count, forward);
}

}  // namespace

// The step is taken on the rebuilt list, so the rebuild has to come before the count is read. If
// "keine" is to be passed over, a second step in the same direction is made; with "keine" as the
// only item that gives -1.
Refusal StepDepartment(PlannerLayer& session, bool forward) {
    session.main.paintSuppressed = 1;
    RebuildEmployeeSelection(session);
    EmployeeFilterState& f = session.staff.employeeSelection;
    const int n = static_cast<int>(f.departmentItems.size());
    Refusal refused;
    int i = StepIndex(f.departmentIndex, n, forward, kNoDepartments, refused);
    // "keine" is offered only while somebody has no department.
    if (i >= 0 && f.departmentItems[i] == kNoDepartment && session.staff.contacts.departmentsExist == 0)
        i = StepSelection(i, n, forward);
    // Also stored when the step was refused: the index is then -1, and the steps below still run,
    // so the view follows the empty choice.
    f.departmentIndex = i;
    session.refusalsMet.Add(ChooseDepartmentMembers(session));
    ApplyEmployeeFilter(session);
    session.main.paintSuppressed = 0;
    return refused;
}

// Works as StepDepartment does, but counts the stored filter lines and has no entry to pass over.
// paintSuppressed must be back at 0 on every way out, which holds because there is no early
// return.
Refusal StepFilter(PlannerLayer& session, bool forward) {
    session.main.paintSuppressed = 1;
    RebuildEmployeeSelection(session);
    EmployeeFilterState& f = session.staff.employeeSelection;
    Refusal refused;
    f.filterIndex = StepIndex(f.filterIndex, session.staff.namedFilters.filterLines.Count(), forward,
                              QStringLiteral("Es sind keine Filter eingerichtet !"), refused);
    session.refusalsMet.Add(ChooseFilterMembers(session));
    ApplyEmployeeFilter(session);
    session.main.paintSuppressed = 0;
    return refused;
}

Refusal OfferDepartmentColours(PlannerLayer& session) {
    EmployeeContactsState& t = session.staff.contacts;
    // This refusal carries the shared message with a leading space, unlike the one from stepping.
    if (t.DepartmentColours.IsEmpty()) return Refusal::Stated(u' ' + kNoDepartments);
    t.departmentItems = SortedAlphabetically(NamesOf(t.DepartmentColours));
    return {};
}

namespace {
// Returns a reference into the session, so the lines must not be changed while a caller still
// reads them.
const StringList& QuickChoiceLines(PlannerLayer& session, QuickChoiceKind choice) {
    return choice == QuickChoiceKind::Departments ? session.staff.contacts.DepartmentColours
                                                  : session.staff.namedFilters.filterLines;
}
}  // namespace

Refusal OfferQuickChoice(PlannerLayer& session, QuickChoiceKind choice) {
    if (QuickChoiceLines(session, choice).IsEmpty())
        return Refusal::Stated(choice == QuickChoiceKind::Departments
                                   ? kNoDepartments
                                   : QStringLiteral("Es sind keine zusätzlichen Filter eingerichtet !!"));
    // Stored only once there are lines to offer; after a refusal the earlier choice stays.
    session.planner.view.quickChoice = choice;
    return {};
}

QStringList QuickChoiceNames(PlannerLayer& session, QuickChoiceKind choice) {
    return SortedAlphabetically(NamesOf(QuickChoiceLines(session, choice)));
}

// The row counts in the sorted names, not in the stored lines, so the items are replaced by that
// same sorted list before the index is set.
void ApplyQuickChoice(PlannerLayer& session, QuickChoiceKind choice, int row) {
    RebuildEmployeeSelection(session);
    EmployeeFilterState& f = session.staff.employeeSelection;
    // The combo box holds the same sorted names, also while a selection keeps it from being rebuilt.
    if (choice == QuickChoiceKind::Departments) {
        f.departmentItems = QuickChoiceNames(session, QuickChoiceKind::Departments);
        // A row of -1 passes the comparison and stays -1; a row past the end, such as 5 of 5
        // names, becomes -1 too.
        f.departmentIndex = row < f.departmentItems.size() ? row : -1;
        session.refusalsMet.Add(ChooseDepartmentMembers(session));
    } else {
        f.filterItems = QuickChoiceNames(session, QuickChoiceKind::NamedFilters);
        f.filterIndex = row < f.filterItems.size() ? row : -1;
        session.refusalsMet.Add(ChooseFilterMembers(session));
    }
    ApplyEmployeeFilter(session);
}

// Ten lines give a list of 198 pixels; 22 lines would need 414 and are held at 400. With listTop
// 40, the ten-line picker is 40 + 198 + 70 = 308 high.
QuickChoiceLayout QuickChoiceGeometry(int lineCount, int listTop, int width, const QRect& mainWindow,
                                      const QRect& screen) {
    QuickChoiceLayout l;
    l.listHeight = qMin(18 * lineCount + 18, 400);
    const int height = listTop + l.listHeight + 70;
    l.frame =
        QRect(mainWindow.left() + 500, mainWindow.top() + mainWindow.height() - height - 80, width, height);
    // An empty screen rectangle leaves the place as computed. Right and bottom are corrected
    // before left and top, so a picker larger than the screen keeps its upper left corner visible.
    if (!screen.isEmpty()) {
        l.frame.moveRight(qMin(l.frame.right(), screen.right()));
        l.frame.moveBottom(qMin(l.frame.bottom(), screen.bottom()));
        l.frame.moveLeft(qMax(l.frame.left(), screen.left()));
        l.frame.moveTop(qMax(l.frame.top(), screen.top()));
    }
    return l;
}
