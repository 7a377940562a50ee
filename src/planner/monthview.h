#pragma once
// The month view: the employees of the page as rows against the days of the
// shown month, framed by the last days of the month before and the first days
// of the month after. Every appointment is a thin bar in its kind's colour in
// the morning half, the afternoon half or across a day cell.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/stringlist.h"
#include "core/wincolor.h"

struct PlannerLayer;

// The whole view, on the view canvas (planner/viewcanvas.h).
void PaintMonthViewOnCanvas(PlannerLayer& session);
// The bars of the items in the planner's TermineListBox (month layout) in the
// cell of day d of the row whose base line is the layout's gridRowsTop + o; the cell is
// column d + b - 2.
void PaintMonthRow(PlannerLayer& session, int o, int b, int d);
// The bars of one row's days of the month before (from day firstDay to its
// last day) and of the month after (days 1 .. limit - 1). The shown date is
// that neighbour month's while they run.
void PaintPreviousMonthDays(PlannerLayer& session, const QString& key, int firstDay, int rowOffset);
void PaintNextMonthDays(PlannerLayer& session, const QString& key, int limit, int rowOffset);

// Walks key's lines of a month list for the days firstDay..lastDay in list
// order, then the days without a line; for each day TermineListBox gets its
// one-time and recurring items (month layout) and paintCell paints them.
void PaintDaysOfMonthList(PlannerLayer& session, const StringList& monthList, const QString& key,
                          int firstDay, int lastDay, const std::function<void(int day)>& paintCell);
// The one-time entries of a day line's value as month-layout items
// ("HHMMHHMM---<kind><description>"), at most ten, descriptions cut to 60.
QStringList MonthItemsOfDayEntries(const QString& value);
// Length of the month after the shown one, by the shown year's leap rule.
int FollowingMonthLength(PlannerLayer& session);

// A day cell's colours and filled part of its width.
struct MonthCellLook {
    TColor pen = clWhite, brush = clWhite;
    double from = 0.0, to = 1.0;
};
// The look of a day cell by its working-day colour, the employee's week plan
// character, the weekday (0 Monday) and the holiday; sets DayIsHoliday and DayIsFree.
MonthCellLook LookOfMonthCell(PlannerLayer& session, TColor workColour, QChar planChar, int weekday,
                              bool holiday, TColor holidayColour);
// The cell's rounded rectangle in column c of the row with base line yr.
void DrawMonthCell(PlannerLayer& session, int column, int yr, const MonthCellLook& look,
                   TColor recordedColour);
// A working weekday that the week plan flags make free gets a white mark
// (only with the raster option); the mark as a line at the cell's foot.
bool IsPlanFreeWorkday(PlannerLayer& session, int weekday, const MonthCellLook& look, bool holiday);
void PaintPlanFreeMark(PlannerLayer& session, int column, int yr);
// The week separator right of column c.
void PaintWeekSeparatorAfter(PlannerLayer& session, int column, int yr);
// The frame around today's cell of the row (today's month only); its silver
// right line ends at rightLineEnd.
void PaintTodayFrame(PlannerLayer& session, int yr, int rightLineEnd);
// x of the month frame's left and right side.
std::pair<int, int> MonthFrameSides(PlannerLayer& session);
