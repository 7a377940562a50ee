#pragma once
// The planner's shared state: the page of rows, the geometry that every view
// paints with and every mouse handler resolves clicks against, the view
// switches of the settings window, the captions the view writes, and the
// sorted list through which one employee-day's appointments reach a row
// painter. The date and view mode themselves are session.view's (core/viewdate.h);
// the month's calendar values are core/calendar.h's.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "planner/canvas.h"

struct PlannerLayer;

// What the quick picker offers: the departments or the named filters.
enum class QuickChoiceKind { Departments, NamedFilters };

constexpr int NameColumnWidth = 172;
constexpr int MiniCalendarCellWidth = 25;
constexpr int MiniCalendarCellHeight = 20;

// The one geometry table. Fixed values come from the window's layout; the
// view values are left by the last paint of their view and read by the input
// handlers, the ticker and the refreshes until the next paint.
struct PlannerGeometry {
    int GridRight = 824;
    // Top of the grid's bevel: the mouse handlers leave what lies above it to the mini calendar.
    int GridBevelTop = 186;
    int NameTextLeft = 32, NameTextRight = 180;  // columns of NameTextRect
    int WeekDayColumnWidth = 0;

    // Month view.
    int MonthFreeWidth = 0;
    int MonthColumnCount = 0;
    int MonthCellWidth = 14;
    int MonthFirstDayLeft = 0;
    int MonthLastDayRight = 0;
    int MonthColumnsRight = 0;
    int MonthFrameTop = 0;
    int MonthFrameBottom = 0;
    int MonthFirstDayPosition = 1;
    int MonthNextDayPosition = 1;
    int MonthWeekLabelCount = 5;

    // Day view: width of the time axis, its five-minute slot, the next-day column.
    int DayAreaWidth = 0;
    int DaySlotWidth = 0;
    int NextDayColumnLeft = 0;

    // Week view: the calendar row shown, its first column (1-based), the first
    // column after the month's end (7: none) and the width of a cell's scale.
    int WeekRow = 0;
    int WeekFirstColumn = 1;
    int WeekEndColumn = 7;
    int WeekBarWidth = 0;

    // Mini calendar: x of the cell of the shown day at the last paint.
    int MiniCalendarSelectedLeft = -999;
};

// x where the day area of every view begins.
int DayAreaLeft(PlannerLayer& session);
// Base line of row r (0-based) of the page.
int RowBaseLine(PlannerLayer& session, int r);
// The name text rectangle of row r.
Box NameTextRectOf(PlannerLayer& session, int r);
// Left edge of month column c.
int MonthColumnLeft(PlannerLayer& session, int c);
// Top left corner of mini calendar cell (row q, column i; column 0 is Monday).
QPoint MiniCalendarCellOrigin(PlannerLayer& session, int q, int i);
// Origin of legend group g (1..4).
QPoint LegendGroupOrigin(PlannerLayer& session, int g);

// The same geometry read backwards, for the mouse handlers. -1 when outside.
int PageRowAt(PlannerLayer& session, int y);                 // row whose day cells (yr - 4 .. yr + 16) hold y
int MonthColumnAt(PlannerLayer& session, int x);             // month column under x
int MiniCalendarDayAt(PlannerLayer& session, int x, int y);  // day of the shown month under the point

// The main window's sorted list appointmentItems: items stay in ascending order of
// their text, compared ordinally ignoring case; equal items keep the order
// they were added in.
class SortedItemList {
  public:
    void Clear() { items_.clear(); }
    void Add(const QString& item);
    int Count() const { return static_cast<int>(items_.size()); }
    const QString& operator[](int i) const { return items_[i]; }
    const QStringList& Items() const { return items_; }

  private:
    QStringList items_;
};

struct PlannerState {
    int PageCount = 1;
    QString RowEmployeeKey;  // employee of the row being painted
    int DayItemCount = 0;    // one-time entries of the last collected day
    int NowHundredths = 0;   // time of the day view's marker, hour × 100
    SortedItemList appointmentItems;

    // Quick kind of the legend (G, U or K) and the row its dot marks.
    QString QuickEntryKind = QStringLiteral("U");
    int QuickKindMarkerOffset = 24;
    QuickChoiceKind quickChoice = QuickChoiceKind::Departments;

    int MiniCalendarDaysOnly = 0;
    // Set by the click dispatch before a quick entry: (row on the page + 1)
    // x session.windowLayout.rowHeight of the changed row, and 1/2 while the day is one of the
    // previous/next month shown at the edge of the month or week view.
    int ClickedRowOffset = 0;
    int EdgeDayContext = 0;
    QString ShownWeekNumber;  // set by the week view

    // Captions and control states the view writes; the window shows them.
    QString pageCaption;                            // " %i von %i "
    QString dateCaption;                            // the shown day, week or month above the grid
    QString dayCaption, monthCaption, yearCaption;  // the date steps' captions
    QString previousMonthHint, nextMonthHint;       // names of the neighbour months shown
    bool weekStepsVisible = false;                  // the week steps beside the date caption (week view)
};

// Takes GridRight, GridBevelTop and the name text columns from the window's layout.
void TakeGridFromLayout(PlannerLayer& session);
// Where a control of the client area sits in the current layout (empty when it has none).
QRect LayoutRectOf(PlannerLayer& session, const char* name);

// Rows of the current page and the page numbers (Part of every view's paint).
int RowsOnPage(PlannerLayer& session);
// Employee index of row r of the page, or -1 when the page has no such row.
int EmployeeIndexOfRow(PlannerLayer& session, int r);
// Key of row r's employee; r must be a row of the page.
QString EmployeeKeyOfRow(PlannerLayer& session, int r);
// Row r holds an employee (not the blank placeholder of an empty list).
bool RowHasEmployee(PlannerLayer& session, int r);
// " %i von %i " for the current page; recomputes PageCount.
QString PageCaption(PlannerLayer& session);
// "%i-%i": the numbers of the first and last employee on the page.
QString PageRangeText(PlannerLayer& session);
