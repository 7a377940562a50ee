/*
 * Paints the week view: a header over seven day columns, then a row per employee with cell
 * backgrounds and appointment bars. PaintWeekViewOnCanvas leads: it fixes the column widths, lets
 * the header work out which columns belong to the shown month, paints the rows and last adds the
 * days of the neighbour months. Geometry, grid and shown month are shared through the session, so
 * these steps depend on their order. ShownMonthScope switches that state to a neighbour month and
 * back, and WeekViewBars supplies the drawing for PaintRowBars.
 */
#include "planner/weekview.h"

#include <QDate>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/monthview.h"
#include "planner/navigation.h"
#include "planner/neighbourmonths.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/rowbars.h"
#include "planner/rowframe.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "recurring/recurringslots.h"
#include "staff/workstationsettings.h"

// Moves the session to a month next to the shown one for the life of the object, so that the
// painting functions read that month's grid and holidays. The old date is saved in the member
// list, before the step changes it.
ShownMonthScope::ShownMonthScope(PlannerLayer& session, int direction)
    : session_(session),
      year_(session.view.shownYear),
      month_(session.view.shownMonth),
      day_(session.view.shownDay) {
    StepShownMonthBy(session, direction);
    ComputeMonthLayout(session, DateCaptions::Keep);
    LoadYearCalendar(session);
}

ShownMonthScope::~ShownMonthScope() {
    // The date has to be back before the layout and the calendar are computed anew, and the layout
    // before WeekRowOfDay looks up the week. WeekRow is looked up rather than saved, since the
    // neighbour parts overwrite it.
    PlannerLayer& session = session_;
    session.view.shownYear = year_;
    session.view.shownMonth = month_;
    session.view.shownDay = day_;
    ComputeMonthLayout(session, DateCaptions::Keep);
    LoadYearCalendar(session);
    session.planner.geometry.WeekRow = WeekRowOfDay(session, session.view.shownDay);
}

namespace {

// Columns count from 0 for Monday; column k begins at x0 + k * ColumnWidth.
int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}
int ColumnWidth(PlannerLayer& session) {
    return session.planner.geometry.WeekDayColumnWidth;
}
int BarWidth(PlannerLayer& session) {
    return session.planner.geometry.WeekBarWidth;
}
int FirstDayOfWeekRow(PlannerLayer& session) {
    return session.shownMonth.grid.Rows[session.planner.geometry.WeekRow][1];
}
// Day of column k of the shown week (below 1 or past the month's end outside it).
int DayOfColumn(PlannerLayer& session, int k) {
    // WeekFirstColumn counts from 1, k from 0. If the month starts on a Wednesday, WeekFirstColumn
    // is 3 and the row's first day 1, so column 2 gives 2 + 1 - 3 + 1 = 1 and column 0 gives -1.
    return k + FirstDayOfWeekRow(session) - session.planner.geometry.WeekFirstColumn + 1;
}
bool Inside(PlannerLayer& session, int k) {
    const PlannerGeometry& g = session.planner.geometry;
    // WeekEndColumn is the first column past the month, counted from 0, so it is excluded.
    // PaintWeekHeader must have set both limits.
    return k >= g.WeekFirstColumn - 1 && k < g.WeekEndColumn;
}
int NoonOffset(PlannerLayer& session) {
    // Times are plain HHMM numbers: with hours 700 to 1900 and a bar width of 120, noon lies at
    // 120 * 500 / 1200 = 50 pixels. The 1 keeps equal hours from dividing by zero.
    return BarWidth(session) * (1200 - session.systemSettings.viewHoursFrom) /
           std::max(1, session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom);
}

int TextWidthOf(const CanvasFont& font, const QString& text) {
    return QFontMetrics(QtFontOf(font)).horizontalAdvance(text);
}

// Cells of key's days firstDay..lastDay from a month list.
void PaintDaysFromList(PlannerLayer& session, const StringList& monthList, const QString& key, int firstDay,
                       int lastDay, int rowOffset) {
    PaintDaysOfMonthList(session, monthList, key, std::max(1, firstDay), std::min(lastDay, 31),
                         [&](int d) { PaintWeekRow(session, rowOffset, d, key); });
}

void PaintWeekHeader(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    PlannerGeometry& g = session.planner.geometry;
    const int cw = ColumnWidth(session), T = session.windowLayout.gridRowsTop;
    static const char* const kNames[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                         "Freitag", "Samstag",  "Sonntag"};
    for (int k = 0; k < 7; ++k) {
        const QString name = QString::fromLatin1(kNames[k]);
        c.BrushClear = true;
        c.Font = CanvasFont{SmallFont().Name, 8, false, kCaptionColour};
        c.TextOut(x0(session) + k * cw + 2, T - 15, name);
        RecordStep(session, 'a', x0(session) + k * cw + 2, T - 15, kUnusedField, kUnusedField, kUnusedField,
                   kUnusedField, name);
    }
    // From here the order counts: WeekRow selects the grid row, WeekFirstColumn is read from it,
    // and DayOfColumn needs both for the tiles and dates that follow. A first column of 0 in the
    // grid is taken as 1.
    g.WeekRow = WeekRowOfDay(session, session.view.shownDay);
    session.planner.view.ShownWeekNumber = session.shownMonth.grid.WeekNumbers[g.WeekRow];
    g.WeekFirstColumn = std::max(1, session.shownMonth.grid.Rows[g.WeekRow][0]);
    const bool todaysMonth = session.view.shownMonth == session.view.todayMonth &&
                             session.view.shownYear == session.view.todayYear;
    for (int k = 0; k < 7; ++k) {
        const bool today = todaysMonth && DayOfColumn(session, k) == session.view.todayDay;
        c.Draw(
            x0(session) + k * cw, T,
            today ? session.planner.tiles.WeekTodayHeaderBitmap : session.planner.tiles.WeekDayHeaderBitmap);
    }
    int j = g.WeekFirstColumn - 1;
    // Stops after the month's last day and leaves j on the first column beyond it. With 30 days
    // and Monday the 28th, columns 0 to 2 get dates and j ends at 3; a week that lies wholly
    // before the month's end leaves 7.
    for (; j <= 6 && DayOfColumn(session, j) <= session.shownMonth.grid.DayCount; ++j) {
        const int d = DayOfColumn(session, j);
        const bool today = todaysMonth && d == session.view.todayDay;
        RecordStep(session, 'b', x0(session) + j * cw, T, x0(session) + (j + 1) * cw - 7, T + 17,
                   kUnusedField, kUnusedField, kNoText);
        // The month is padded to two places, so day 5 of month 3 reads "5. 3.".
        const QString text = QString::asprintf("%i.%2i.", d, session.view.shownMonth);
        c.BrushClear = true;
        c.Font = CanvasFont{SmallFont().Name, 8, false, today ? clWhite : FrameColour(session)};
        c.TextOut(x0(session) + j * cw + 4, T + 2, text);
        RecordStep(session, 'c', x0(session) + j * cw + 4, T + 2, kUnusedField, kUnusedField, kUnusedField,
                   kUnusedField, text);
        if (IsInSchoolHolidays(session, d) == 1 && j < 5) {
            c.SetColour(clBlue);
            c.FillRect(x0(session) + j * cw, T - 1, x0(session) + (j + 1) * cw - 7, T + 1);
            RecordStep(session, 'd', x0(session) + j * cw, T - 1, x0(session) + (j + 1) * cw - 7, T + 1,
                       kUnusedField, kUnusedField, kNoText);
        }
    }
    g.WeekEndColumn = j;
}

}  // namespace

// Paints one day cell in layers: fill, holiday corner, grid lines, free time, noon line and last
// the silver cover for days outside the month. Later layers lie over earlier ones, so their order
// is part of the result. It also leaves DayIsHoliday and DayIsFree of this cell in
// session.shownMonth.
void PaintWeekCellBackground(PlannerLayer& session, int k, int day, int y, QChar planChar,
                             const WeekCellStyle& style) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    const int cw = ColumnWidth(session), cb = BarWidth(session), cx = x0(session) + k * cw,
              nx = NoonOffset(session);
    const int d = day;
    const bool quick = style.afterQuickEntry;
    if (style.fill) {
        c.SetColour(*style.fill);
        c.FillRect(cx - 1, y - 4, cx + cb, y + 16);
    }
    if (IsHoliday(session, d, session.view.shownMonth) == 1) {
        c.PenColor = style.holidayColour;
        c.Polyline({{cx - 2, quick ? y - 4 : y - 3}, {cx - 2, y + 18}, {cx + 4, y + 18}});
        RecordStep(session, 'h', cx - 2, y - 3, cx + cb, y + 18, clYellow, kUnusedField, kNoText);
        session.shownMonth.DayIsHoliday = 1;
    } else {
        session.shownMonth.DayIsHoliday = 0;
    }
    const TColor line = style.neighbour ? kLightGrey : clGray;
    c.PenColor = line;
    c.Polyline({{cx - 1, y - 4}, {cx - 1, y + 16}, {cx + cb, y + 16}});
    RecordStep(session, 'h', cx - 1, y - 4, cx + cb, y + 16, line, kUnusedField, kNoText);

    // DayIsHoliday must already belong to this cell, because WeekPlanApplies is given it to decide
    // whether the week plan counts here.
    const int pa = WeekPlanApplies(session, k, session.shownMonth.DayIsHoliday);
    session.shownMonth.DayIsFree = pa;
    bool wholeDay = false;
    if (pa == 1) {
        const int labelY = quick ? y + 3 : y + 2;
        c.Font = CanvasFont{SmallFont().Name, 8, false, clGray};
        auto block = [&](int left, int right, int tx, const QString& label) {
            c.SetColour(kLightGrey);
            c.FillRect(left, y + 2, right, y + 16);
            c.BrushClear = true;
            c.TextOut(tx, labelY, label);
            RecordStep(session, 'i', left, y + 2, right, y + 17, kUnusedField, kUnusedField, label);
        };
        const int range =
            std::max(1, session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom);
        // The plan character picks the free part: 2 greys from noon to the end, 3 from the start
        // to noon, 4 the whole bar. Any other character leaves the cell as it is.
        if (planChar == u'2') {
            const bool wide = TextWidthOf(c.Font, QStringLiteral("frei")) <
                              (9 - (1200 - session.systemSettings.viewHoursFrom) / range) * cb;
            block(cx + nx + 3, cx + cb, cx + nx + 6, wide ? QStringLiteral("frei") : QStringLiteral("fr"));
        } else if (planChar == u'3') {
            // The block before noon is nx pixels wide; the short label is used where the long one
            // would not fit.
            const bool wide = TextWidthOf(c.Font, QStringLiteral("frei")) < nx - 1;
            block(cx, cx + nx, cx + 2, wide ? QStringLiteral("frei") : QStringLiteral("fr"));
        } else if (planChar == u'4') {
            block(cx, cx + cb, cx + 8, QStringLiteral("frei"));
            wholeDay = true;
        }
    }
    // A day that is free as a whole has no halves to divide, so it gets no noon line.
    if (!(wholeDay && pa == 1)) {
        const bool weekday = k < 5;
        const bool before = d<1, after = d> session.shownMonth.grid.DayCount;
        // Cells of a neighbour month get a single light grey line instead of the grey and white
        // pair. In a full paint that holds only from Monday to Friday and while that month is
        // shown.
        if (quick && style.neighbour) {
            c.PenColor = kLightGrey;
            c.Polyline({{cx + nx, y}, {cx + nx, y + 16}});
        } else if (!quick && weekday &&
                   ((before && session.view.weekShowsPreviousMonth == 1) ||
                    (after && session.view.weekShowsNextMonth == 1))) {
            c.PenColor = kLightGrey;
            c.Polyline({{cx + nx + 1, y + 1}, {cx + nx + 1, y + 16}});
        } else {
            c.PenColor = clGray;
            c.Polyline({{cx + nx, y}, {cx + nx, y + 16}});
            c.PenColor = clWhite;
            c.Polyline({{cx + nx + 1, y + 1}, {cx + nx + 1, y + 16}});
        }
        RecordStep(session, 'k', cx + nx, y, cx + nx, y + 16, kUnusedField, kUnusedField, kNoText);
    }
    // Covers the inside of a cell outside the month while that neighbour month is not shown,
    // hiding the free block and noon line painted above. A repaint after a quick entry leaves this
    // out.
    if (!quick && ((d < 1 && session.view.weekShowsPreviousMonth == 0) ||
                   (d > session.shownMonth.grid.DayCount && session.view.weekShowsNextMonth == 0))) {
        c.SetColour(clSilver);
        c.FillRect(cx, y - 4, cx + cb, y + 16);
        RecordStep(session, 'p', cx, y + 2, cx + cb, y + 16, kUnusedField, kUnusedField, kNoText);
    }
}

namespace {

// Captions, school-holiday bars and holiday corners of one neighbour-month day in column k.
void PaintNeighbourDay(PlannerLayer& session, int k, int d) {
    // Needs a ShownMonthScope in force: d is a real day number of the neighbour month, and the
    // caption and IsHoliday take the month from session.view.
    Canvas& c = session.planner.canvas;
    const int cw = ColumnWidth(session), T = session.windowLayout.gridRowsTop;
    if (IsInSchoolHolidays(session, d) == 1 && k < 5) {
        c.SetColour(kNeighbourSchoolHolidayColour);
        c.FillRect(x0(session) + k * cw, T - 1, x0(session) + (k + 1) * cw - 7, T + 1);
        RecordStep(session, 'd', x0(session) + k * cw, T - 1, x0(session) + (k + 1) * cw - 7, T + 1,
                   kUnusedField, kUnusedField, kNoText);
    }
    const QString text = QString::asprintf("%i.%2i.", d, session.view.shownMonth);
    c.BrushClear = true;
    c.Font = CanvasFont{SmallFont().Name, 8, false, kCaptionColour};
    c.TextOut(x0(session) + k * cw + 4, T + 2, text);
    RecordStep(session, 'c', x0(session) + k * cw + 4, T + 2, kUnusedField, kUnusedField, kUnusedField,
               kUnusedField, text);
    if (IsHoliday(session, d, session.view.shownMonth) == 1) {
        // The corners run down all rows of the page here, because PaintWeekCellBackground was
        // given these days as numbers outside the shown month, such as 0 or -1.
        for (int r = 0; r < RowsOnPage(session); ++r) {
            const int y = RowBaseLine(session, r);
            c.PenColor = kNeighbourHolidayColour;
            c.Polyline({{x0(session) + k * cw - 2, y - 4},
                        {x0(session) + k * cw - 2, y + 17},
                        {x0(session) + k * cw + 4, y + 17}});
            RecordStep(session, 'h', x0(session) + k * cw - 2, y - 4, x0(session) + k * cw + 4, y + 17,
                       kNeighbourHolidayColour, kUnusedField, kNoText);
        }
    }
}

void PaintPreviousMonthPart(PlannerLayer& session) {
    const PlannerGeometry& g = session.planner.geometry;
    const int firstColumn = g.WeekFirstColumn;
    Canvas& c = session.planner.canvas;
    ShownMonthScope previous(session, -1);
    const int left = g.MonthFirstDayLeft, top = g.MonthFrameTop, bottom = g.MonthFrameBottom;
    c.PenColor = clGray;
    // Three sides only: this frame stays open to the right, towards the frame of the shown month.
    c.Polyline(
        {{left - 4, top}, {x0(session) - 4, top}, {x0(session) - 4, bottom + 1}, {left - 4, bottom + 1}});
    RecordStep(session, 'o', x0(session) - 4, top, left - 4, bottom + 1, kUnusedField, kUnusedField, kNoText);
    // Counts back from the month's end so that its last day falls just left of the shown month.
    // With 31 days and firstColumn 3, d0 is 30, and columns 0 and 1 get days 30 and 31.
    const int d0 = session.shownMonth.grid.DayCount - firstColumn + 2;
    for (int k = 0; k <= firstColumn - 2; ++k) PaintNeighbourDay(session, k, d0 + k);
    // PaintWeekRow works out its column from the grid row in WeekRow, so this must point into the
    // neighbour month's grid before any bar is painted. The end of the scope sets it back.
    session.planner.geometry.WeekRow = WeekRowOfDay(session, d0);
    for (int r = 0; r < RowsOnPage(session); ++r)
        PaintPreviousMonthWeekDays(session, EmployeeKeyOfRow(session, r), d0,
                                   session.windowLayout.rowHeight * (r + 1));
}

void PaintNextMonthPart(PlannerLayer& session) {
    PlannerGeometry& g = session.planner.geometry;
    const int endColumn = g.WeekEndColumn;
    Canvas& c = session.planner.canvas;
    ShownMonthScope next(session, 1);
    const int right = g.MonthLastDayRight, top = g.MonthFrameTop, bottom = g.MonthFrameBottom;
    g.MonthColumnsRight = x0(session) + 7 * ColumnWidth(session) - 5;
    c.PenColor = clGray;
    c.Polyline({{right + 4, top},
                {g.MonthColumnsRight, top},
                {g.MonthColumnsRight, bottom + 1},
                {right + 4, bottom + 1}});
    RecordStep(session, 'o', g.MonthColumnsRight, top, right + 4, bottom + 1, kUnusedField, kUnusedField,
               kNoText);
    // Day 1 falls into endColumn: with endColumn 3, columns 3 to 6 get days 1 to 4, and last below
    // is 4.
    for (int k = endColumn; k <= 6; ++k) PaintNeighbourDay(session, k, k - endColumn + 1);
    const int last = 7 - endColumn;
    g.WeekRow = WeekRowOfDay(session, last);
    for (int r = 0; r < RowsOnPage(session); ++r)
        PaintNextMonthWeekDays(session, EmployeeKeyOfRow(session, r), last,
                               session.windowLayout.rowHeight * (r + 1));
}

}  // namespace

namespace {

// The week view's list items: from, to, the rule ('-' for a one-time item),
// two characters, the kind and the description.
class WeekViewBars : public RowBarPainter {
  public:
    WeekViewBars(PlannerLayer& session, int cx, int cb, int y, const QString& key)
        : session_(session), cx_(cx), cb_(cb), y_(y), key_(key) {}

    RowItem ItemOf(const QString& item) const override {
        // Short items are accepted: without a ninth character the rule is '-', without a twelfth
        // the kind is null. Times become plain numbers, 0930 turning into 930, and text that is
        // not numeric into 0.
        return {item.left(4).toInt(), item.mid(4, 4).toInt(), item.size() > 8 ? item[8] : QChar(u'-'),
                item.size() > 11 ? item[11] : QChar(), MidCharacters(item, 12, 68)};
    }
    void BeginItem(Canvas& c) override { c.PenColor = clBlack; }
    void MarkOutside(bool earlier) override {
        // The dot sits at the bar area's left edge for an item before the shown hours, else at its
        // right edge.
        const int x = earlier ? cx_ - 2 : cx_ + cb_ - 2;
        session_.planner.canvas.Ellipse(x, y_ + 15, x + 3, y_ + 18);
        RecordStep(session_, 'l', x, y_ + 15, kUnusedField, kUnusedField, kUnusedField, kUnusedField,
                   kNoText);
    }
    void PaintBar(const RowItem& item, const RowBar& bar) override {
        Canvas& c = session_.planner.canvas;
        const KindColours& colours = bar.colours;
        const int v = bar.from;
        int e = bar.to;
        if (v - e <= 5) e += 10;
        const int xs = XOf(v), xe = XOf(e);
        c.SetColour(colours.fill);
        c.RoundRect(xs, bar.top, xe, bar.bottom, 3);
        RecordStep(session_, 'm', xs, bar.top, xe, bar.bottom, colours.fill, kUnusedField, kNoText);
        const bool descriptions = session_.workstation.descriptionsInWeekView;
        if (descriptions) {
            // The stored text is not drawn directly: ShownDescription gets the row's key and
            // settles what is shown, and the recorded step carries that same text.
            const QString shown = ShownDescription(session_, key_, item.description);
            // Recurring items have their mark at the bar's left edge, so the text starts six
            // pixels further in.
            const int tx = item.recurrence == u'-' ? xs + 2 : xs + 8;
            c.SetBrush(colours.fill);
            c.Font = BarFont(colours.text);
            c.TextRect(Box{xs + 3, bar.top, xe - 3, bar.bottom}, tx, bar.top, shown);
            RecordStep(session_, item.recurrence == u'-' ? 'q' : 'r', tx, bar.top, xe - 3, bar.bottom,
                       colours.fill, colours.text, shown);
            c.Font = NormalFont(clBlack);
        }
        if (item.recurrence != u'-' && v != e) {
            const int m = descriptions ? 4 : 2;
            c.SetColour(colours.text);
            // The row's base line less the stagger lies 16 pixels above the bar's bottom.
            const int rowTop = bar.bottom - 16;
            Box mark = e - v < 100 ? Box{xs + 1, rowTop + m + 10, xs + 3, bar.bottom - m}
                                   : Box{xs + 2, bar.top + m, xs + 5, bar.bottom - m};
            c.Rectangle(mark.left, mark.top, mark.right, mark.bottom);
            RecordStep(session_, 'n', mark.left, mark.top, mark.right, mark.bottom, colours.text,
                       kUnusedField, kNoText);
            c.SetColour(clSilver);
        }
    }
    void EndItem(Canvas&) override {}

  private:
    int XOf(int hhmm) const {
        const SystemSettingsState& hours = session_.systemSettings;
        const int range = std::max(1, hours.viewHoursTo - hours.viewHoursFrom);
        // Maps an HHMM number linearly onto the bar: with hours 700 to 1900 and a width of 120,
        // 0930 lies 230 * 120 / 1200 = 23 pixels from cx_. Multiplying first matters, as 230 /
        // 1200 alone would be 0 in integers.
        return cx_ + (hhmm - hours.viewHoursFrom) * cb_ / range;
    }

    PlannerLayer& session_;
    const int cx_, cb_, y_;
    // Held by reference, so the key must outlive the painter; PaintWeekRow keeps the painter
    // within its own call.
    const QString& key_;
};

}  // namespace

void PaintWeekRow(PlannerLayer& session, int rowOffset, int day, const QString& key) {
    const PlannerGeometry& g = session.planner.geometry;
    const int y = session.windowLayout.gridRowsTop + rowOffset;
    // The reverse of DayOfColumn, worked from the grid row because WeekFirstColumn still describes
    // the shown month while a neighbour month is painted. Day 1 in a row that starts at column 3
    // gives 1 - 1 + 3 - 1 = 2.
    const int column = day - session.shownMonth.grid.Rows[g.WeekRow][1] +
                       std::max(1, session.shownMonth.grid.Rows[g.WeekRow][0]) - 1;
    WeekViewBars bars(session, x0(session) + column * ColumnWidth(session), BarWidth(session), y, key);
    PaintRowBars(session, y, session.workstation.descriptionsInWeekView, bars);
}

void PaintWeekRowDays(PlannerLayer& session, const QString& key, int rowOffset) {
    const int lastDay = session.shownMonth.grid.Rows[session.planner.geometry.WeekRow][3];
    PaintDaysFromList(session, session.shownMonth.monthEntries, key, FirstDayOfWeekRow(session),
                      std::min(lastDay, session.shownMonth.grid.DayCount), rowOffset);
}

void PaintPreviousMonthWeekDays(PlannerLayer& session, const QString& key, int firstDay, int rowOffset) {
    // Has to run inside the previous month's scope: DayCount is then that month's length, and the
    // days from firstDay to its end are painted.
    PaintDaysFromList(session, session.planner.neighbourMonths.PreviousMonthList, key, firstDay,
                      session.shownMonth.grid.DayCount, rowOffset);
}

void PaintNextMonthWeekDays(PlannerLayer& session, const QString& key, int lastDay, int rowOffset) {
    PaintDaysFromList(session, session.planner.neighbourMonths.NextMonthList, key, 1, lastDay, rowOffset);
}

void PaintWeekViewOnCanvas(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    PlannerGeometry& g = session.planner.geometry;

    s.weekStepsVisible = true;
    const QRect caption = LayoutRectOf(session, "ZeigTagSText");
    c.SetColour(clSilver);
    c.FillRect(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    PollSharedFiles(session);
    // A single blank entry keeps the page and row functions below from meeting an empty list.
    if (session.employeeLists.shownEmployees.IsEmpty())
        session.employeeLists.shownEmployees.Add(QStringLiteral(" "));
    UpdatePageState(session);

    // Has to precede the header, which places its columns by this width. 1050 pixels give columns
    // of 150 and bars of 142; the division can leave up to six pixels over.
    g.WeekDayColumnWidth = (g.GridRight - session.windowLayout.gridLeft - NameColumnWidth) / 7;
    g.WeekBarWidth = g.WeekDayColumnWidth - 8;
    PaintViewFrame(session, session.planner.tiles.GridHeaderBitmap);
    // Painting the week switches the month view's neighbour days off again unless the workstation
    // settings keep them on.
    if (!session.workstation.monthShowsPreviousMonthDays) session.view.showPreviousMonthDays = 0;
    if (!session.workstation.monthShowsNextMonthDays) session.view.showNextMonthDays = 0;
    EraseNeighbourNames(session, 14);
    PaintViewTitle(session, QStringLiteral("Wochenübersicht"));
    PaintWeekHeader(session);

    const int rows = RowsOnPage(session), cw = ColumnWidth(session), T = session.windowLayout.gridRowsTop;
    // The frame encloses the month's own columns, which PaintWeekHeader has just determined. With
    // WeekFirstColumn 3 and a width of 150, MonthFirstDayLeft lies 298 pixels right of x0.
    g.MonthFirstDayLeft = x0(session) + (g.WeekFirstColumn - 1) * cw - 2;
    g.MonthLastDayRight = x0(session) + g.WeekEndColumn * cw - 6;
    g.MonthFrameTop = T - 17;
    g.MonthFrameBottom = T + session.windowLayout.rowHeight * rows + 19;
    const int left = g.MonthFirstDayLeft, right = g.MonthLastDayRight, top = g.MonthFrameTop,
              bottom = g.MonthFrameBottom;
    c.PenColor = FrameColour(session);
    c.Polyline({{left - 2, top},
                {right + 2, top},
                {right + 2, bottom + 1},
                {left - 2, bottom + 1},
                {left - 2, top}});
    RecordStep(session, 'e', left - 2, top, right + 2, bottom + 1, kUnusedField, kUnusedField, kNoText);

    const QString period =
        QString::asprintf("Zeitraum : %i - %i Uhr ", session.systemSettings.viewHoursFrom / 100,
                          session.systemSettings.viewHoursTo / 100);
    c.SetBrush(clSilver);
    c.Font = CanvasFont{SmallFont().Name, 8, false, clGray};
    c.TextOut(x0(session) + 8, bottom + 3, period);
    RecordStep(session, 'f', x0(session) + 8, bottom + 3, kUnusedField, kUnusedField, kUnusedField,
               kUnusedField, period);
    PaintPageRange(session, rows);

    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const TColor rowColour = RowColourOf(session, key);
        const QString name = PaintNameField(session, r, key, rowColour, 'g');
        // The loop below reads plan.at(k) for k from 0 to 6, so the plan must have at least seven
        // characters.
        const QString plan = WeekPlanOf(session, key);
        for (int k = 0; k < 7; ++k) {
            WeekCellStyle style;
            style.neighbour = !Inside(session, k);
            if (Inside(session, k) && RowsInDepartmentColours(session)) style.fill = rowColour;
            PaintWeekCellBackground(session, k, DayOfColumn(session, k), RowBaseLine(session, r), plan.at(k),
                                    style);
        }
        // The bars follow the row's seven backgrounds, which would otherwise paint over them.
        PaintWeekRowDays(session, key, session.windowLayout.rowHeight * (r + 1));
        RecordRowEnd(session, r, name);
    }

    // The toggle appears when the week has columns before the month's first day and the settings
    // do not already show those days.
    if (!session.workstation.weekShowsPreviousMonthDays && g.WeekFirstColumn > 1)
        PaintNeighbourToggle(session, x0(session) - 24, session.view.weekShowsPreviousMonth == 1);
    // Comes after the rows, because it draws over their cells and changes the shown month while it
    // works.
    if (session.view.weekShowsPreviousMonth == 1 && g.WeekFirstColumn > 1) PaintPreviousMonthPart(session);
    if (!session.workstation.weekShowsNextMonthDays && g.WeekEndColumn < 7)
        PaintNeighbourToggle(session, g.GridRight - 4, session.view.weekShowsNextMonth == 1);
    if (session.view.weekShowsNextMonth == 1 && g.WeekEndColumn < 7) PaintNextMonthPart(session);
    SurfaceChanged(session);
}
