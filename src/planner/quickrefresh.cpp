#include "planner/quickrefresh.h"
#include "core/coresession.h"
#include "core/workstationstate.h"
#include "core/shownmonth.h"

#include <algorithm>
#include <cmath>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/dayview.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/monthview.h"
#include "planner/nextdaymarks.h"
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
    NoRecording() : saved_(DisplayList().recording) { DisplayList().recording = 0; }
    ~NoRecording() { DisplayList().recording = saved_; }
    NoRecording(const NoRecording&) = delete;
    NoRecording& operator=(const NoRecording&) = delete;

  private:
    int saved_;
};

int x0() {
    return DayAreaLeft();
}

// 1 or 2 while a day of the month before or after is handled, else 0.
int EdgeContext() {
    const int c = Planner().EdgeDayContext;
    return c == 1 || c == 2 ? c : 0;
}

// The neighbour month is the shown month now: its last calendar row holds the
// days left of the week, its first row those right of it.
void TakeEdgeWeekRow(int context) {
    PlannerGeometry& g = Geometry();
    if (context == 2) g.WeekRow = 0;
    if (context != 1) return;
    for (int row = 5; row >= 0; --row) {
        if (DisplayedMonth().grid.Rows[row][1] != 99) {
            g.WeekRow = row;
            return;
        }
    }
}

// The Monday that begins the last calendar week of the shown month.
int LastMondayOfShownMonth() {
    int weekday = DisplayedMonth().grid.FirstWeekday;
    int monday = 1;
    for (int d = 1; d <= DisplayedMonth().grid.DayCount; ++d) {
        if (weekday == 1) monday = d;
        weekday = weekday == 7 ? 1 : weekday + 1;
    }
    return monday;
}

// A half day's cell leaves its free half silver over whatever was drawn before.
void EraseFreeHalf(int column, int y, const MonthCellLook& look) {
    const double x = MonthColumnLeft(column);
    const int cw = Geometry().MonthCellWidth;
    Canvas& c = ViewCanvas();
    c.SetColour(clSilver);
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
void PaintMonthFrameSidesOfRow(int r, int rows) {
    const PlannerGeometry& g = Geometry();
    const int y = RowBaseLine(r);
    const bool lastRow = r == rows - 1;
    const auto [left, right] = MonthFrameSides();
    Canvas& c = ViewCanvas();
    c.PenColor = FrameColour();
    c.Polyline(
        {{right, std::max(g.MonthFrameTop, y - 8)}, {right, lastRow ? g.MonthFrameBottom + 1 : y + 17}});
    c.Polyline({{left, lastRow ? g.MonthFrameBottom + 1 : y + 16}, {left, std::max(g.MonthFrameTop, y - 9)}});
}

void PaintDayCell() {
    const PlannerState& s = Planner();
    const QString key = View().currentEmployeeKey;
    const int y = WindowLayout().gridRowsTop + s.ClickedRowOffset;
    const DayGeometry d = ComputeDayGeometry();
    const int w = Geometry().DayAreaWidth;
    Canvas& c = ViewCanvas();
    c.SetColour(clSilver);
    c.Rectangle(x0() - 10, y - 8, x0() + w + 10, y + 17);
    const bool firstRow = s.ClickedRowOffset == WindowLayout().rowHeight;
    if (firstRow) c.Draw(x0() - 10, y - 7, Tiles().DayBarBitmap);
    PaintDayRowAxis(y, firstRow, key, RowColourOf(key), d, DayRowPass::OneRow);
    PaintDayRow(s.ClickedRowOffset, d.w5, key);
    PaintCoreTimeLines(y - 9, y + 18, d);

    const bool today = View().shownYear == View().todayYear && View().shownMonth == View().todayMonth && View().shownDay == View().todayDay;
    if (today && SystemSettings().viewHoursFrom <= s.NowHundredths &&
        s.NowHundredths <= SystemSettings().viewHoursTo) {
        const int xn = TimeMarkerX();
        c.SetColour(clSilver);
        c.Rectangle(xn - 2, y - 9, xn + 2, y + 18);
        c.SetColour(clBlack);
        c.FillRect(xn, y - 9, xn + 2, y + 18);
    }
}

void PaintMonthCell() {
    const PlannerState& s = Planner();
    const PlannerGeometry& g = Geometry();
    const int context = EdgeContext();
    const QString key = View().currentEmployeeKey;
    const int y = WindowLayout().gridRowsTop + s.ClickedRowOffset, cw = g.MonthCellWidth;

    int w = View().shownDay + DisplayedMonth().grid.FirstWeekday - 1;
    while (w > 7) w -= 7;
    w = std::max(w, 1);
    const TColor base = context == 0 ? WorkingDayColourOf(RowColourOf(key)) : kLightGrey;
    const bool holiday = IsHoliday(ActiveCoreSession(), View().shownDay, View().shownMonth) == 1;
    const MonthCellLook look = LookOfMonthCell(base, WeekPlanOf(key).at(w - 1), w - 1, holiday,
                                               context == 0 ? clYellow : kNeighbourHolidayColour);
    const int positionBase = context == 1   ? g.MonthFirstDayPosition - DisplayedMonth().grid.DayCount
                             : context == 2 ? g.MonthNextDayPosition
                                            : g.MonthFirstDayPosition;
    const int column = View().shownDay + positionBase - 2;
    const int cx = MonthColumnLeft(column);

    DrawMonthCell(column, y, look, look.pen);
    EraseFreeHalf(column, y, look);
    Canvas& c = ViewCanvas();
    if (IsPlanFreeWorkday(w - 1, look, holiday)) {
        const TColor pen = c.PenColor;
        c.SetColour(clWhite);
        c.Rectangle(cx + 1, y + 15, cx + cw - 2, y + 16);
        c.PenColor = pen;
    }
    // Ticks and the corners of bars drawn before lie outside the rounded cell.
    c.SetColour(clSilver);
    c.Rectangle(cx, y - 7, cx + cw - 1, y - 4);
    const int left = static_cast<int>(cx + cw * look.from), right = static_cast<int>(cx + cw * look.to - 2);
    for (const int x : {left, right}) {
        c.SetPixel(x, y - 4, clSilver);
        c.SetPixel(x, y + 15, clSilver);
    }
    PaintMonthRow(s.ClickedRowOffset, positionBase, View().shownDay);
}

void PaintWeekCell() {
    const PlannerState& s = Planner();
    PlannerGeometry& g = Geometry();
    const int context = EdgeContext();
    const QString key = View().currentEmployeeKey;
    const int y = WindowLayout().gridRowsTop + s.ClickedRowOffset;

    TakeEdgeWeekRow(context);
    const int k = View().shownDay - DisplayedMonth().grid.Rows[g.WeekRow][1] +
                  std::max(1, DisplayedMonth().grid.Rows[g.WeekRow][0]) - 1;
    if (k < 0 || k > 6) return;
    WeekCellStyle style;
    style.afterQuickEntry = true;
    style.neighbour = context != 0;
    style.fill =
        context == 0 && RowsInDepartmentColours() ? DepartmentColourOf(key).value_or(clSilver) : clSilver;
    style.holidayColour = context == 0 ? clYellow : kNeighbourHolidayColour;
    PaintWeekCellBackground(k, View().shownDay, y, WeekPlanOf(key).at(k), style);
    PaintWeekRow(s.ClickedRowOffset, View().shownDay, key);
}

}  // namespace

void RefreshDayViewRows() {
    const NoRecording quiet;
    const DayGeometry d = ComputeDayGeometry();
    const int w = Geometry().DayAreaWidth;
    Canvas& c = ViewCanvas();
    c.Font = NormalFont(clBlack);
    const int rows = RowsOnPage();
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(r);
        const int y = RowBaseLine(r);
        c.SetColour(clSilver);
        c.Rectangle(x0() - 10, y - 6, x0() + w + 10, y + 17);
        if (r == 0) c.Draw(x0() - 10, y - 7, Tiles().DayBarBitmap);
        PaintDayRowAxis(y, r == 0, key, RowColourOf(key), d, DayRowPass::AllRows);
        if (WorkstationSettingsState().nextDayInTicker) PaintNextDayColumn(y, key, false);
        PaintDayRowItems(key, WindowLayout().rowHeight * (r + 1), d.w5);
    }
    PaintTimeMarker(rows, DayRowPass::AllRows);
    SurfaceChanged();
}

void RefreshMonthViewRows() {
    const NoRecording quiet;
    const PlannerGeometry& g = Geometry();
    const int context = EdgeContext();
    Canvas& c = ViewCanvas();
    c.Font = NormalFont(clBlack);
    c.PenColor = clBlack;

    // Positions first..last hold the days from firstDay on.
    int first = g.MonthFirstDayPosition, last = std::min(g.MonthNextDayPosition - 1, g.MonthColumnCount);
    int firstDay = 1, lastDay = DisplayedMonth().grid.DayCount;
    if (context == 1) {
        first = 1;
        last = g.MonthFirstDayPosition - 1;
        firstDay = LastMondayOfShownMonth();
    } else if (context == 2) {
        first = g.MonthNextDayPosition;
        last = g.MonthColumnCount;
        lastDay = g.MonthColumnCount - g.MonthNextDayPosition + 1;
    }
    // Never a day the month does not have, nor one without a column of the segment.
    lastDay = std::min({lastDay, DisplayedMonth().grid.DayCount, firstDay + last - first});
    const TColor holidayColour = context == 0 ? clYellow : kNeighbourHolidayColour;

    const int rows = RowsOnPage();
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(r);
        const int y = RowBaseLine(r);
        Planner().RowEmployeeKey = key;
        const TColor base = context == 0 ? WorkingDayColourOf(RowColourOf(key)) : kLightGrey;
        const QString plan = WeekPlanOf(key);
        for (int p = first; p <= last; ++p) {
            const int d = firstDay + p - first;
            if (d > lastDay) break;
            int w = context == 1 ? p : p - first + DisplayedMonth().grid.FirstWeekday;
            while (w > 7) w -= 7;
            w = std::max(w, 1);
            const bool holiday = IsHoliday(ActiveCoreSession(), d, View().shownMonth) == 1;
            const MonthCellLook look = LookOfMonthCell(base, plan.at(w - 1), w - 1, holiday, holidayColour);
            DrawMonthCell(p - 1, y, look, look.pen);
            EraseFreeHalf(p - 1, y, look);
            if (IsPlanFreeWorkday(w - 1, look, holiday)) PaintPlanFreeMark(p - 1, y);
            if (w == 7 && WorkstationSettingsState().weekSeparatorLines) PaintWeekSeparatorAfter(p - 1, y);
        }
        PaintDaysOfMonthList(DisplayedMonth().monthEntries, key, firstDay, lastDay,
                             [&](int d) { PaintMonthRow(WindowLayout().rowHeight * (r + 1), first, d - firstDay + 1); });
        if (context == 0) PaintTodayFrame(y, y + 16);
        PaintMonthFrameSidesOfRow(r, rows);
    }
    SurfaceChanged();
}

void RefreshWeekViewRows() {
    const NoRecording quiet;
    PlannerGeometry& g = Geometry();
    const int context = EdgeContext();
    Canvas& c = ViewCanvas();
    c.Font = NormalFont(clBlack);
    c.SetBrush(clSilver);

    const int columns = context == 1   ? g.WeekFirstColumn - 1
                        : context == 2 ? 7 - g.WeekEndColumn
                                       : g.WeekEndColumn - g.WeekFirstColumn + 1;
    TakeEdgeWeekRow(context);
    const int firstColumn = std::max(1, DisplayedMonth().grid.Rows[g.WeekRow][0]) - 1;
    const int firstDay = DisplayedMonth().grid.Rows[g.WeekRow][1];

    const int rows = RowsOnPage();
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(r);
        const int y = RowBaseLine(r);
        Planner().RowEmployeeKey = key;
        const TColor rowColour = RowColourOf(key);
        const QString plan = WeekPlanOf(key);
        for (int o = 0; o < columns; ++o) {
            const int k = firstColumn + o, d = firstDay + o;
            if (k > 6 || d > DisplayedMonth().grid.DayCount) break;
            WeekCellStyle style;
            style.afterQuickEntry = true;
            style.neighbour = context != 0;
            style.fill = context == 0 && RowsInDepartmentColours() ? rowColour : clSilver;
            PaintWeekCellBackground(k, d, y, plan.at(k), style);
        }
        PaintWeekRowDays(key, WindowLayout().rowHeight * (r + 1));
    }
    SurfaceChanged();
}

void RefreshCurrentViewRows() {
    if (View().viewMode == 0)
        RefreshDayViewRows();
    else if (View().viewMode == 1)
        RefreshMonthViewRows();
    else if (View().viewMode == 2)
        RefreshWeekViewRows();
}

void PaintAppointmentCells() {
    const NoRecording quiet;
    FillDayList(View().viewMode == 0 ? 0 : 1, View().shownDay);
    if (View().viewMode == 0)
        PaintDayCell();
    else if (View().viewMode == 1)
        PaintMonthCell();
    else if (View().viewMode == 2)
        PaintWeekCell();
    SurfaceChanged();
}
