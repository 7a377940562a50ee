/*
 * Turns the window layout into pixel positions for the painters and turns mouse points back into
 * rows, columns and days. The grid's right edge, bevel top and name columns are copied into the
 * session's geometry, so that copy must be taken again when the layout changes; the other
 * positions are computed from the layout at each call. The paging functions map a row of the
 * current page to an index in the shown employees, and the hit test for rows relies on them to
 * ignore rows the page does not fill.
 */
#include "planner/plannerstate.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/plannersession.h"

QRect LayoutRectOf(PlannerLayer& session, const char* name) {
    // Only controls without a parent count; a control of the same name inside another is passed
    // over.
    for (const ControlPlacement& p : MainControlPlacements(session))
        if (p.parent.isEmpty() && p.name == QLatin1String(name)) return p.rect;
    return {};
}

void TakeGridFromLayout(PlannerLayer& session) {
    PlannerGeometry& g = session.planner.geometry;
    const QRect bevel = LayoutRectOf(session, "Bevel1");
    // left + width, because QRect::right() would be one pixel less.
    g.GridRight = bevel.left() + bevel.width();
    g.GridBevelTop = bevel.top();
    g.NameTextLeft = session.windowLayout.gridLeft + 4;
    g.NameTextRight = session.windowLayout.gridLeft + NameColumnWidth - 20;
}

int DayAreaLeft(PlannerLayer& session) {
    return session.windowLayout.gridLeft + NameColumnWidth;
}

// Row 0 already lies one row height below gridRowsTop, hence r + 1.
int RowBaseLine(PlannerLayer& session, int r) {
    return session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * (r + 1);
}

Box NameTextRectOf(PlannerLayer& session, int r) {
    const int top = RowBaseLine(session, r) - 3;
    return {session.planner.geometry.NameTextLeft, top, session.planner.geometry.NameTextRight, top + 16};
}

int MonthColumnLeft(PlannerLayer& session, int c) {
    return DayAreaLeft(session) + c * session.planner.geometry.MonthCellWidth;
}

QPoint MiniCalendarCellOrigin(PlannerLayer& session, int q, int i) {
    return QPoint(session.windowLayout.miniCalendarLeft + MiniCalendarCellWidth * i,
                  session.windowLayout.miniCalendarTop + MiniCalendarCellHeight * q);
}

QPoint LegendGroupOrigin(PlannerLayer& session, int g) {
    // Group g stands in column g - 1 and row 4 - g; the steps put the columns
    // side by side (layout 0) or the rows one below the other (layout 1).
    const auto& o = session.main.drawingOffsets;  // offset x, offset y, column step, row step
    return QPoint(session.windowLayout.legendLeft + o[0] + (g - 1) * o[2],
                  session.windowLayout.legendTop + o[1] + (4 - g) * o[3]);
}

int PageRowAt(PlannerLayer& session, int y) {
    for (int r = 0; r < RowsOnPage(session); ++r) {
        const int yr = RowBaseLine(session, r);
        // The band is 20 pixels high whatever the row height: in taller rows the gap between bands
        // gives -1, in lower ones the upper row wins the overlap.
        if (y >= yr - 4 && y < yr + 16) return r;
    }
    return -1;
}

int MonthColumnAt(PlannerLayer& session, int x) {
    const PlannerGeometry& g = session.planner.geometry;
    const int dx = x - DayAreaLeft(session);
    // Tested before dividing: integer division rounds towards zero, so dx = -5 would otherwise
    // count as column 0. A width of 0 would divide by zero.
    if (dx < 0 || g.MonthCellWidth <= 0) return -1;
    const int c = dx / g.MonthCellWidth;
    return c < g.MonthColumnCount ? c : -1;
}

int MiniCalendarDayAt(PlannerLayer& session, int x, int y) {
    const int dx = x - session.windowLayout.miniCalendarLeft, dy = y - session.windowLayout.miniCalendarTop;
    if (dx < 0 || dy < 0) return -1;
    const int i = dx / MiniCalendarCellWidth, q = dy / MiniCalendarCellHeight;
    if (i > 6 || q > 5) return -1;
    // With FirstWeekday 3 the cell q = 0, i = 2 gives 0 + 2 + 1 - 3 + 1 = 1, the first of the
    // month; cells before it give 0 or less.
    const int d = 7 * q + i + 1 - session.shownMonth.grid.FirstWeekday + 1;
    return d >= 1 && d <= session.shownMonth.grid.DayCount ? d : -1;
}

void SortedItemList::Add(const QString& item) {
    // upper_bound finds the place behind all equal items, which keeps them in the order they were
    // added.
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), item,
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    items_.insert(at, item);
}

int RowsOnPage(PlannerLayer& session) {
    const int count = session.employeeLists.shownEmployees.Count();
    // 23 employees at 10 rows: page 3 has 23 - 20 = 3 rows, page 4 would have -7 and gets 0.
    return std::clamp(count - (session.view.currentPage - 1) * session.view.rowsPerPage, 0,
                      session.view.rowsPerPage);
}

int EmployeeIndexOfRow(PlannerLayer& session, int r) {
    const int i = (session.view.currentPage - 1) * session.view.rowsPerPage + r;
    // Without the test against rowsPerPage, a row below the page would reach an employee of the
    // next one.
    return r >= 0 && r < session.view.rowsPerPage && i >= 0 &&
                   i < session.employeeLists.shownEmployees.Count()
               ? i
               : -1;
}

QString EmployeeKeyOfRow(PlannerLayer& session, int r) {
    return session.employeeLists.shownEmployees[EmployeeIndexOfRow(session, r)];
}

bool RowHasEmployee(PlannerLayer& session, int r) {
    const int i = EmployeeIndexOfRow(session, r);
    return i >= 0 && session.employeeLists.shownEmployees[i] != QStringLiteral(" ");
}

QString PageCaption(PlannerLayer& session) {
    const int count = session.employeeLists.shownEmployees.Count();
    // Rounds up: 23 employees at 10 rows give 32 / 10 = 3 pages, an empty list gives 0. Stored
    // before the caption reads it.
    session.planner.view.PageCount =
        session.view.rowsPerPage > 0 ? (count + session.view.rowsPerPage - 1) / session.view.rowsPerPage : 1;
    return QString::asprintf(" %i von %i ", session.view.currentPage, session.planner.view.PageCount);
}

QString PageRangeText(PlannerLayer& session) {
    const int count = session.employeeLists.shownEmployees.Count();
    // The last page ends at the count: page 3 of 23 employees at 10 rows reads "21-23".
    return QString::asprintf("%i-%i", (session.view.currentPage - 1) * session.view.rowsPerPage + 1,
                             std::min(session.view.currentPage * session.view.rowsPerPage, count));
}
