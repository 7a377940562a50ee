/*
 * Redraws the day area of the current page on top of the last full paint, either for every row or
 * for one employee-day. A refresh switches the display list's recording off, paints backgrounds
 * first and appointments over them, and closes with SurfaceChanged. Place comes from shared state:
 * the row refreshes count rows from 0, while the single-cell painters rely on currentEmployeeKey,
 * shownDay and ClickedRowOffset, which must be set before the call. With EdgeDayContext at 1 or 2
 * the shown month is taken as the neighbour month, so the same grid data is mapped to the columns
 * left or right of the main month.
 */
#include "planner/quickrefresh.h"

#include <algorithm>
#include <cmath>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/dayview.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/monthview.h"
#include "planner/nextdaymarks.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "planner/weekview.h"
#include "staff/workstationsettings.h"

namespace {

// A repaint is no view paint: the display list keeps the last view's steps.
class NoRecording {
  public:
    // The former value is kept rather than assumed to be on, so a guard inside another one
    // restores 0 and recording stays off until the outer one ends.
    explicit NoRecording(DisplayListState& list) : list_(list), saved_(list.recording) { list.recording = 0; }
    ~NoRecording() { list_.recording = saved_; }
    NoRecording(const NoRecording&) = delete;
    NoRecording& operator=(const NoRecording&) = delete;

  private:
    // Held by reference, so the list must outlive the guard; the guards here are locals over
    // session state.
    DisplayListState& list_;
    int saved_;
};

int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}

// 1 or 2 while a day of the month before or after is handled, else 0.
int EdgeContext(PlannerLayer& session) {
    // Any other stored value counts as 0, so the painters need to tell only three cases apart.
    const int c = session.planner.view.EdgeDayContext;
    return c == 1 || c == 2 ? c : 0;
}

// The neighbour month is the shown month now: its last calendar row holds the
// days left of the week, its first row those right of it.
void TakeEdgeWeekRow(PlannerLayer& session, int context) {
    // Overwrites the shared geometry.WeekRow, which the callers read right afterwards; with
    // context 0 it is left as the last full paint set it.
    PlannerGeometry& g = session.planner.geometry;
    if (context == 2) g.WeekRow = 0;
    if (context != 1) return;
    // Searches upwards from the sixth row and passes over rows whose second entry is 99, so the
    // lowest row that holds days wins. If all six hold 99, WeekRow keeps its value.
    for (int row = 5; row >= 0; --row) {
        if (session.shownMonth.grid.Rows[row][1] != 99) {
            g.WeekRow = row;
            return;
        }
    }
}

// The Monday that begins the last calendar week of the shown month.
int LastMondayOfShownMonth(PlannerLayer& session) {
    // Walks the month with weekdays 1 to 7, Monday being 1, and keeps the latest Monday met. With
    // FirstWeekday 3 and 31 days the Mondays are 6, 13, 20 and 27, so the result is 27.
    int weekday = session.shownMonth.grid.FirstWeekday;
    int monday = 1;
    for (int d = 1; d <= session.shownMonth.grid.DayCount; ++d) {
        if (weekday == 1) monday = d;
        weekday = weekday == 7 ? 1 : weekday + 1;
    }
    return monday;
}

// A half day's cell leaves its free half silver over whatever was drawn before.
void EraseFreeHalf(PlannerLayer& session, int column, int y, const MonthCellLook& look) {
    const double x = MonthColumnLeft(session, column);
    const int cw = session.planner.geometry.MonthCellWidth;
    Canvas& c = session.planner.canvas;
    c.SetColour(clSilver);
    // The coloured part runs from look.from to look.to as fractions of the cell, so to == 0.5
    // frees the right half and from == 0.5 the left. For a cell 20 pixels wide at 100 the erased
    // spans are 109 to 119 and 100 to 110. Cells with neither value stay untouched. Comparing
    // exactly is sound because 0.5 has an exact binary form.
    if (look.to == 0.5)
        c.Rectangle(static_cast<int>(std::lround(x + cw * 0.5 - 1)), y - 4,
                    static_cast<int>(std::lround(x + cw - 1)), y + 16);
    else if (look.from == 0.5)
        c.Rectangle(static_cast<int>(std::lround(x)), y - 4, static_cast<int>(std::lround(x + cw * 0.5)),
                    y + 16);
}

// The sides of the month frame, only where they cross row r's band (8 pixels
// above its base line down to 8 above the next one's; the last row down to the
// frame's foot), so that the header keeps the last full paint.
void PaintMonthFrameSidesOfRow(PlannerLayer& session, int r, int rows) {
    const PlannerGeometry& g = session.planner.geometry;
    const int y = RowBaseLine(session, r);
    const bool lastRow = r == rows - 1;
    const auto [left, right] = MonthFrameSides(session);
    Canvas& c = session.planner.canvas;
    c.PenColor = FrameColour(session);
    // The clamp to MonthFrameTop keeps the first row's piece from reaching above the frame, and
    // the last row's piece runs on to the foot because no further row would draw it.
    c.Polyline(
        {{right, std::max(g.MonthFrameTop, y - 8)}, {right, lastRow ? g.MonthFrameBottom + 1 : y + 17}});
    c.Polyline({{left, lastRow ? g.MonthFrameBottom + 1 : y + 16}, {left, std::max(g.MonthFrameTop, y - 9)}});
}

// Repaints the whole row, because in the day view an appointment can lie anywhere along it. The
// erasing rectangle takes axis, bars, core time lines and time marker with it, so each of them is
// drawn again in that order.
void PaintDayCell(PlannerLayer& session) {
    const PlannerState& s = session.planner.view;
    const QString key = session.view.currentEmployeeKey;
    const int y = session.windowLayout.gridRowsTop + s.ClickedRowOffset;
    const DayGeometry d = ComputeDayGeometry(session);
    const int w = session.planner.geometry.DayAreaWidth;
    Canvas& c = session.planner.canvas;
    c.SetColour(clSilver);
    c.Rectangle(x0(session) - 10, y - 8, x0(session) + w + 10, y + 17);
    // Row offsets count from gridRowsTop and start at one rowHeight, so this value marks the top
    // row, the one that carries the day bar.
    const bool firstRow = s.ClickedRowOffset == session.windowLayout.rowHeight;
    if (firstRow) c.Draw(x0(session) - 10, y - 7, session.planner.tiles.DayBarBitmap);
    PaintDayRowAxis(session, y, firstRow, key, RowColourOf(session, key), d, DayRowPass::OneRow);
    PaintDayRow(session, s.ClickedRowOffset, d.w5, key);
    PaintCoreTimeLines(session, y - 9, y + 18, d);

    const bool today = session.view.shownYear == session.view.todayYear &&
                       session.view.shownMonth == session.view.todayMonth &&
                       session.view.shownDay == session.view.todayDay;
    // Both ends of the shown hours count as inside. The marker was erased with the row and is
    // restored for this row's band only.
    if (today && session.systemSettings.viewHoursFrom <= s.NowHundredths &&
        s.NowHundredths <= session.systemSettings.viewHoursTo) {
        const int xn = TimeMarkerX(session);
        // The silver strip starts two pixels further left than the black one, which leaves a gap
        // between the marker and whatever lies to its left.
        c.SetColour(clSilver);
        c.Rectangle(xn - 2, y - 9, xn + 2, y + 18);
        c.SetColour(clBlack);
        c.FillRect(xn, y - 9, xn + 2, y + 18);
    }
}

// Works out weekday, colours and column for the one day, then paints the cell from the ground up:
// shape, free half, plan-free strip, cleaned corners and last the appointments.
void PaintMonthCell(PlannerLayer& session) {
    const PlannerState& s = session.planner.view;
    const PlannerGeometry& g = session.planner.geometry;
    const int context = EdgeContext(session);
    const QString key = session.view.currentEmployeeKey;
    const int y = session.windowLayout.gridRowsTop + s.ClickedRowOffset, cw = g.MonthCellWidth;

    // Brings the day to its weekday 1 to 7. With FirstWeekday 3, day 15 gives 17, then 10, then 3,
    // the same weekday as day 1.
    int w = session.view.shownDay + session.shownMonth.grid.FirstWeekday - 1;
    while (w > 7) w -= 7;
    // Keeps w - 1, the index into the week plan, from going below 0.
    w = std::max(w, 1);
    // Neighbour days are light grey whatever the row's colour, just as RefreshMonthViewRows paints
    // them; the two must agree or a single repainted cell would stand out.
    const TColor base = context == 0 ? WorkingDayColourOf(session, RowColourOf(session, key)) : kLightGrey;
    const bool holiday = IsHoliday(session, session.view.shownDay, session.view.shownMonth) == 1;
    const MonthCellLook look = LookOfMonthCell(session, base, WeekPlanOf(session, key).at(w - 1), w - 1,
                                               holiday, context == 0 ? clYellow : kNeighbourHolidayColour);
    // The position that day 1 has, or would have, in the columns counted from 1. For the month
    // before it may be negative: with the main month starting at position 4 and 30 days before it,
    // the base is -26 and day 30 lands on position 3.
    const int positionBase = context == 1   ? g.MonthFirstDayPosition - session.shownMonth.grid.DayCount
                             : context == 2 ? g.MonthNextDayPosition
                                            : g.MonthFirstDayPosition;
    // One less than the position, because the cell functions count columns from 0; day 30 with
    // base -26 gives column 2.
    const int column = session.view.shownDay + positionBase - 2;
    const int cx = MonthColumnLeft(session, column);

    DrawMonthCell(session, column, y, look, look.pen);
    EraseFreeHalf(session, column, y, look);
    Canvas& c = session.planner.canvas;
    if (IsPlanFreeWorkday(session, w - 1, look, holiday)) {
        // The white strip changes the canvas colours, so the pen found here is put back for the
        // drawing that follows.
        const TColor pen = c.PenColor;
        c.SetColour(clWhite);
        c.Rectangle(cx + 1, y + 15, cx + cw - 2, y + 16);
        c.PenColor = pen;
    }
    // Ticks and the corners of bars drawn before lie outside the rounded cell.
    c.SetColour(clSilver);
    c.Rectangle(cx, y - 7, cx + cw - 1, y - 4);
    // The left and right pixel columns of the coloured part. A full cell 20 pixels wide at 100
    // gives 100 and 118; with look.to at 0.5 the right one moves to 108.
    const int left = static_cast<int>(cx + cw * look.from), right = static_cast<int>(cx + cw * look.to - 2);
    for (const int x : {left, right}) {
        c.SetPixel(x, y - 4, clSilver);
        c.SetPixel(x, y + 15, clSilver);
    }
    // Comes last, since the erasing above would wipe the appointments. The base and the day number
    // lead to the same column as the one computed here.
    PaintMonthRow(session, s.ClickedRowOffset, positionBase, session.view.shownDay);
}

void PaintWeekCell(PlannerLayer& session) {
    const PlannerState& s = session.planner.view;
    PlannerGeometry& g = session.planner.geometry;
    const int context = EdgeContext(session);
    const QString key = session.view.currentEmployeeKey;
    const int y = session.windowLayout.gridRowsTop + s.ClickedRowOffset;

    // Must run before the grid row is read, because for a neighbour month it chooses that row.
    TakeEdgeWeekRow(session, context);
    // Column 0 to 6 of the day: the row's second entry is its first day and the first entry that
    // day's weekday. A row that starts with day 1 on weekday 3 puts day 4 at 4 - 1 + 3 - 1 = 5.
    const int k = session.view.shownDay - session.shownMonth.grid.Rows[g.WeekRow][1] +
                  std::max(1, session.shownMonth.grid.Rows[g.WeekRow][0]) - 1;
    // A day outside the chosen week has no column here; leaving now also keeps the week plan from
    // being read out of range.
    if (k < 0 || k > 6) return;
    WeekCellStyle style;
    style.afterQuickEntry = true;
    style.neighbour = context != 0;
    // Only the main month's days take the department's colour, and a department without one falls
    // back to silver.
    style.fill = context == 0 && RowsInDepartmentColours(session)
                     ? DepartmentColourOf(session, key).value_or(clSilver)
                     : clSilver;
    style.holidayColour = context == 0 ? clYellow : kNeighbourHolidayColour;
    PaintWeekCellBackground(session, k, session.view.shownDay, y, WeekPlanOf(session, key).at(k), style);
    PaintWeekRow(session, s.ClickedRowOffset, session.view.shownDay, key);
}

}  // namespace

// Each row is erased before it is drawn, so rows can be handled one after the other without a full
// paint.
void RefreshDayViewRows(PlannerLayer& session) {
    const NoRecording quiet(session.planner.displayList);
    const DayGeometry d = ComputeDayGeometry(session);
    const int w = session.planner.geometry.DayAreaWidth;
    Canvas& c = session.planner.canvas;
    c.Font = NormalFont(clBlack);
    const int rows = RowsOnPage(session);
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const int y = RowBaseLine(session, r);
        c.SetColour(clSilver);
        c.Rectangle(x0(session) - 10, y - 6, x0(session) + w + 10, y + 17);
        // The erasing reaches into the day bar above the top row, so the bar is put back before
        // the axis is drawn over it.
        if (r == 0) c.Draw(x0(session) - 10, y - 7, session.planner.tiles.DayBarBitmap);
        PaintDayRowAxis(session, y, r == 0, key, RowColourOf(session, key), d, DayRowPass::AllRows);
        if (session.workstation.nextDayInTicker) PaintNextDayColumn(session, y, key, false);
        PaintDayRowItems(session, key, session.windowLayout.rowHeight * (r + 1), d.w5);
    }
    // Drawn once after the loop, because each row's erasing would cut its own band out of it.
    PaintTimeMarker(session, rows, DayRowPass::AllRows);
    SurfaceChanged(session);
}

// Paints one segment of columns in every row: the main month, or the days before or after it.
// Positions count from 1, and the segment is fixed once before the row loop.
void RefreshMonthViewRows(PlannerLayer& session) {
    const NoRecording quiet(session.planner.displayList);
    const PlannerGeometry& g = session.planner.geometry;
    const int context = EdgeContext(session);
    Canvas& c = session.planner.canvas;
    c.Font = NormalFont(clBlack);
    c.PenColor = clBlack;

    // Positions first..last hold the days from firstDay on.
    int first = g.MonthFirstDayPosition, last = std::min(g.MonthNextDayPosition - 1, g.MonthColumnCount);
    int firstDay = 1, lastDay = session.shownMonth.grid.DayCount;
    // The columns before the main month begin on a Monday, so they start with the last Monday.
    // With three such columns and a last Monday on 28 in a 30-day month, positions 1 to 3 show 28
    // to 30.
    if (context == 1) {
        first = 1;
        last = g.MonthFirstDayPosition - 1;
        firstDay = LastMondayOfShownMonth(session);
    } else if (context == 2) {
        // The columns after the main month start with day 1 and fill what is left: with
        // MonthNextDayPosition 35 and 37 columns they show days 1 to 3.
        first = g.MonthNextDayPosition;
        last = g.MonthColumnCount;
        lastDay = g.MonthColumnCount - g.MonthNextDayPosition + 1;
    }
    // Never a day the month does not have, nor one without a column of the segment.
    lastDay = std::min({lastDay, session.shownMonth.grid.DayCount, firstDay + last - first});
    const TColor holidayColour = context == 0 ? clYellow : kNeighbourHolidayColour;

    const int rows = RowsOnPage(session);
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const int y = RowBaseLine(session, r);
        // Follows the loop through the page and still holds the last row's key when it ends.
        session.planner.view.RowEmployeeKey = key;
        const TColor base =
            context == 0 ? WorkingDayColourOf(session, RowColourOf(session, key)) : kLightGrey;
        const QString plan = WeekPlanOf(session, key);
        // A neighbour segment without columns has last one below first, so no cell is painted.
        for (int p = first; p <= last; ++p) {
            const int d = firstDay + p - first;
            if (d > lastDay) break;
            // In the columns before the month the position is already the weekday, since position
            // 1 is a Monday. Otherwise it counts on from day 1: with FirstWeekday 3, day 6 gives 8
            // and so Monday.
            int w = context == 1 ? p : p - first + session.shownMonth.grid.FirstWeekday;
            while (w > 7) w -= 7;
            w = std::max(w, 1);
            const bool holiday = IsHoliday(session, d, session.view.shownMonth) == 1;
            const MonthCellLook look =
                LookOfMonthCell(session, base, plan.at(w - 1), w - 1, holiday, holidayColour);
            DrawMonthCell(session, p - 1, y, look, look.pen);
            EraseFreeHalf(session, p - 1, y, look);
            if (IsPlanFreeWorkday(session, w - 1, look, holiday)) PaintPlanFreeMark(session, p - 1, y);
            if (w == 7 && session.workstation.weekSeparatorLines) PaintWeekSeparatorAfter(session, p - 1, y);
        }
        // The day is passed relative to the segment, as PaintMonthRow counts from the position
        // first: with firstDay 28 and first 1, day 29 goes in as 2. All cells of the row are done
        // by now, so no background covers a bar.
        PaintDaysOfMonthList(session, session.shownMonth.monthEntries, key, firstDay, lastDay, [&](int d) {
            PaintMonthRow(session, session.windowLayout.rowHeight * (r + 1), first, d - firstDay + 1);
        });
        // Belongs to the main month's columns only, and follows the cells because they would paint
        // over it.
        if (context == 0) PaintTodayFrame(session, y, y + 16);
        PaintMonthFrameSidesOfRow(session, r, rows);
    }
    SurfaceChanged(session);
}

void RefreshWeekViewRows(PlannerLayer& session) {
    const NoRecording quiet(session.planner.displayList);
    PlannerGeometry& g = session.planner.geometry;
    const int context = EdgeContext(session);
    Canvas& c = session.planner.canvas;
    c.Font = NormalFont(clBlack);
    c.SetBrush(clSilver);

    // The week's seven columns split into three parts. With WeekFirstColumn 3 and WeekEndColumn 7
    // there are 2 columns before the month, 5 in it and none after it.
    const int columns = context == 1   ? g.WeekFirstColumn - 1
                        : context == 2 ? 7 - g.WeekEndColumn
                                       : g.WeekEndColumn - g.WeekFirstColumn + 1;
    TakeEdgeWeekRow(session, context);
    // Turns the weekday 1 to 7 of the row's first day into a column from 0; an entry below 1
    // counts as Monday.
    const int firstColumn = std::max(1, session.shownMonth.grid.Rows[g.WeekRow][0]) - 1;
    const int firstDay = session.shownMonth.grid.Rows[g.WeekRow][1];

    const int rows = RowsOnPage(session);
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const int y = RowBaseLine(session, r);
        session.planner.view.RowEmployeeKey = key;
        const TColor rowColour = RowColourOf(session, key);
        const QString plan = WeekPlanOf(session, key);
        for (int o = 0; o < columns; ++o) {
            const int k = firstColumn + o, d = firstDay + o;
            // Stops at Sunday and at the month's end, which also keeps the week plan's index
            // within 0 to 6.
            if (k > 6 || d > session.shownMonth.grid.DayCount) break;
            WeekCellStyle style;
            style.afterQuickEntry = true;
            style.neighbour = context != 0;
            style.fill = context == 0 && RowsInDepartmentColours(session) ? rowColour : clSilver;
            PaintWeekCellBackground(session, k, d, y, plan.at(k), style);
        }
        // Follows all backgrounds of the row, which would otherwise cover the entries.
        PaintWeekRowDays(session, key, session.windowLayout.rowHeight * (r + 1));
    }
    SurfaceChanged(session);
}

// In any other view mode nothing is painted.
void RefreshCurrentViewRows(PlannerLayer& session) {
    if (session.view.viewMode == ViewMode::Day)
        RefreshDayViewRows(session);
    else if (session.view.viewMode == ViewMode::Month)
        RefreshMonthViewRows(session);
    else if (session.view.viewMode == ViewMode::Week)
        RefreshWeekViewRows(session);
}

void PaintAppointmentCells(PlannerLayer& session) {
    const NoRecording quiet(session.planner.displayList);
    // The list is filled before any cell is painted, because the cell painters take their
    // appointments from the session and get no list passed. The day view asks with 0, the other
    // views with 1.
    FillDayList(session, session.view.viewMode == ViewMode::Day ? 0 : 1, session.view.shownDay);
    if (session.view.viewMode == ViewMode::Day)
        PaintDayCell(session);
    else if (session.view.viewMode == ViewMode::Month)
        PaintMonthCell(session);
    else if (session.view.viewMode == ViewMode::Week)
        PaintWeekCell(session);
    SurfaceChanged(session);
}
