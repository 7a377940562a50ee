#pragma once
// The day view: the employees of the page as rows against the hours of the
// shown day, each appointment a bar with its description, the following day
// in a narrow column at the right and the current time as a vertical line.
#include <QString>

#include "core/wincolor.h"

struct PlannerLayer;

// The whole view, on the view canvas.
void PaintDayViewOnCanvas(PlannerLayer& session);
// The bars of the day-layout items in the planner's TermineListBox in the row
// whose base line is the window layout's gridRowsTop + rowOffset; w5 is the five-minute slot width.
void PaintDayRow(PlannerLayer& session, int rowOffset, int w5, const QString& key);
// The free part of a day by its week plan character ('2' afternoon, '3'
// morning, '4' the whole working time), in pixels from the start of an hour
// axis with w pixels per five minutes; from = to = 0 when none.
struct FreeSpan {
    int from = 0, to = 0;
    bool wholeDay = false;
};
FreeSpan FreeSpanOf(PlannerLayer& session, QChar plan, int w);
// Five-minute slot of an HHMM time.
int SlotOf(int hhmm);

// The time axis of the shown range: hours, the five-minute slot w5, quarter
// and hour widths, and the core working time in slots from the axis start.
struct DayGeometry {
    int hours = 0, w5 = 0, wQ = 0, wH = 0, ws = 0, we = 0;
};
// Recomputes the axis from the grid and the settings and leaves DayAreaWidth,
// DaySlotWidth and NextDayColumnLeft in the geometry table.
DayGeometry ComputeDayGeometry(PlannerLayer& session);

// Who paints a row: the full view, the repaint of every row of the page after
// a quick entry, or the repaint of the one changed row.
enum class DayRowPass { View, AllRows, OneRow };
// The time axis of the row with base line y: department colour, row line,
// holiday corner, hour grid, the week plan's free block, core time (not in the
// OneRow pass, which draws it after the bars) and noon. Sets DayIsHoliday and DayIsFree.
void PaintDayRowAxis(PlannerLayer& session, int y, bool firstRow, const QString& key, TColor rowColour,
                     const DayGeometry& d, DayRowPass pass);
// The core working time's two lines while the week plan applies (DayIsFree).
void PaintCoreTimeLines(PlannerLayer& session, int top, int bottom, const DayGeometry& d);
// The narrow column of the following day; sets the ticker date to that day.
void PaintNextDayColumn(PlannerLayer& session, int y, const QString& key, bool roundedWorkingPart);
// Collects key's items of the shown day and paints their bars.
void PaintDayRowItems(PlannerLayer& session, const QString& key, int rowOffset, int w5);
// The current-time line over the rows and its time box, on today's date only;
// sets NowHundredths.
void PaintTimeMarker(PlannerLayer& session, int rows, DayRowPass pass);
// x of NowHundredths on the time axis.
int TimeMarkerX(PlannerLayer& session);
