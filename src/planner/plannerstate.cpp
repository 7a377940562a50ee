#include "planner/plannerstate.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/shownmonth.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/plannersession.h"

PlannerGeometry& Geometry() {
    static PlannerGeometry g;
    return g;
}

PlannerState& Planner() {
    return ActivePlannerSession().view;
}

QRect LayoutRectOf(const char* name) {
    for (const ControlPlacement& p : MainControlPlacements(ActiveCoreSession()))
        if (p.parent.isEmpty() && p.name == QLatin1String(name)) return p.rect;
    return {};
}

void TakeGridFromLayout() {
    PlannerGeometry& g = Geometry();
    const QRect bevel = LayoutRectOf("Bevel1");
    g.GridRight = bevel.left() + bevel.width();
    g.GridBevelTop = bevel.top();
    g.NameTextLeft = WindowLayout().gridLeft + 4;
    g.NameTextRight = WindowLayout().gridLeft + NameColumnWidth - 20;
}

int DayAreaLeft() {
    return WindowLayout().gridLeft + NameColumnWidth;
}

int RowBaseLine(int r) {
    return WindowLayout().gridRowsTop + WindowLayout().rowHeight * (r + 1);
}

Box NameTextRectOf(int r) {
    const int top = RowBaseLine(r) - 3;
    return {Geometry().NameTextLeft, top, Geometry().NameTextRight, top + 16};
}

int MonthColumnLeft(int c) {
    return DayAreaLeft() + c * Geometry().MonthCellWidth;
}

QPoint MiniCalendarCellOrigin(int q, int i) {
    return QPoint(WindowLayout().miniCalendarLeft + MiniCalendarCellWidth * i, WindowLayout().miniCalendarTop + MiniCalendarCellHeight * q);
}

QPoint LegendGroupOrigin(int g) {
    // Group g stands in column g - 1 and row 4 - g; the steps put the columns
    // side by side (layout 0) or the rows one below the other (layout 1).
    const auto& o = Main().drawingOffsets;  // offset x, offset y, column step, row step
    return QPoint(WindowLayout().legendLeft + o[0] + (g - 1) * o[2], WindowLayout().legendTop + o[1] + (4 - g) * o[3]);
}

int PageRowAt(int y) {
    for (int r = 0; r < RowsOnPage(); ++r) {
        const int yr = RowBaseLine(r);
        if (y >= yr - 4 && y < yr + 16) return r;
    }
    return -1;
}

int MonthColumnAt(int x) {
    const PlannerGeometry& g = Geometry();
    const int dx = x - DayAreaLeft();
    if (dx < 0 || g.MonthCellWidth <= 0) return -1;
    const int c = dx / g.MonthCellWidth;
    return c < g.MonthColumnCount ? c : -1;
}

int MiniCalendarDayAt(int x, int y) {
    const int dx = x - WindowLayout().miniCalendarLeft, dy = y - WindowLayout().miniCalendarTop;
    if (dx < 0 || dy < 0) return -1;
    const int i = dx / MiniCalendarCellWidth, q = dy / MiniCalendarCellHeight;
    if (i > 6 || q > 5) return -1;
    const int d = 7 * q + i + 1 - DisplayedMonth().grid.FirstWeekday + 1;
    return d >= 1 && d <= DisplayedMonth().grid.DayCount ? d : -1;
}

void SortedItemList::Add(const QString& item) {
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), item,
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    items_.insert(at, item);
}

int RowsOnPage() {
    const int count = EmployeeLists().shownEmployees.Count();
    return std::clamp(count - (View().currentPage - 1) * View().rowsPerPage, 0, View().rowsPerPage);
}

int EmployeeIndexOfRow(int r) {
    const int i = (View().currentPage - 1) * View().rowsPerPage + r;
    return r >= 0 && r < View().rowsPerPage && i >= 0 && i < EmployeeLists().shownEmployees.Count() ? i : -1;
}

QString EmployeeKeyOfRow(int r) {
    return EmployeeLists().shownEmployees[EmployeeIndexOfRow(r)];
}

bool RowHasEmployee(int r) {
    const int i = EmployeeIndexOfRow(r);
    return i >= 0 && EmployeeLists().shownEmployees[i] != QStringLiteral(" ");
}

QString PageCaption() {
    const int count = EmployeeLists().shownEmployees.Count();
    Planner().PageCount = View().rowsPerPage > 0 ? (count + View().rowsPerPage - 1) / View().rowsPerPage : 1;
    return QString::asprintf(" %i von %i ", View().currentPage, Planner().PageCount);
}

QString PageRangeText() {
    const int count = EmployeeLists().shownEmployees.Count();
    return QString::asprintf("%i-%i", (View().currentPage - 1) * View().rowsPerPage + 1,
                             std::min(View().currentPage * View().rowsPerPage, count));
}
