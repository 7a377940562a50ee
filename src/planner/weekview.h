#pragma once
// The week view: the employees of the page against the seven days of the
// calendar week that holds the shown day, each day a cell with a small time
// scale; days of the neighbour months blank or filled from their files.
#include <QString>
#include <optional>

#include "core/wincolor.h"

struct PlannerLayer;

void PaintWeekViewOnCanvas(PlannerLayer& session);
// The items of the planner's TermineListBox (month and week layout) in the
// cell of day of the current calendar layout, row base line session.windowLayout.gridRowsTop + rowOffset.
void PaintWeekRow(PlannerLayer& session, int rowOffset, int day, const QString& key);
// Cells of one row for the days of the calendar row WeekRow from the month's list.
void PaintWeekRowDays(PlannerLayer& session, const QString& key, int rowOffset);
// Cells of one row for days of the month before (from firstDay to its end) or
// after (1 .. lastDay); the neighbour month is the shown month while they run.
void PaintPreviousMonthWeekDays(PlannerLayer& session, const QString& key, int firstDay, int rowOffset);
void PaintNextMonthWeekDays(PlannerLayer& session, const QString& key, int lastDay, int rowOffset);

// How a day cell's background is painted: by the full view or by a repaint
// after a quick entry (which erases the cell first, places the holiday corner
// and the free labels a pixel lower and draws a neighbour day's noon in light grey).
struct WeekCellStyle {
    bool afterQuickEntry = false;
    bool neighbour = false;      // a day of the month before or after: light grey lines
    std::optional<TColor> fill;  // the cell is filled in this colour first
    TColor holidayColour = clYellow;
};
// Holiday corner, cell lines, the week plan's free parts and noon of column k
// (0 Monday) holding day of the shown month; sets DayIsHoliday and DayIsFree.
void PaintWeekCellBackground(PlannerLayer& session, int k, int day, int y, QChar planChar,
                             const WeekCellStyle& style);

// Makes the month before (-1) or after (+1) the shown month for its lifetime;
// the shown date, calendar layout and holidays come back on every path out.
// Outside 1980..2030 the month stays.
class ShownMonthScope {
  public:
    ShownMonthScope(PlannerLayer& session, int direction);
    ~ShownMonthScope();
    ShownMonthScope(const ShownMonthScope&) = delete;
    ShownMonthScope& operator=(const ShownMonthScope&) = delete;

  private:
    PlannerLayer& session_;
    int year_, month_, day_;
};
