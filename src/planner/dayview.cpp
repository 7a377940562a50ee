/*
 * Paints the day view: one row per employee on an hour axis, with item bars, free periods, an
 * optional column for the next day and a marker at the current time. PaintDayViewOnCanvas drives
 * it: ComputeDayGeometry first turns the window width into a five-minute step, then frame,
 * captions and rows are drawn from it, and the time marker comes last. Within a row the axis
 * precedes the next-day column, and the item bars go on top. The painters share state through the
 * session, above all the geometry fields and the flags DayIsHoliday and DayIsFree, which are
 * rewritten for each row. Axis positions are pixel offsets from x0, built from five-minute slots.
 */
#include "planner/dayview.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/daybar.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/navigation.h"
#include "planner/nextdaymarks.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/rowbars.h"
#include "planner/rowframe.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"

namespace {

int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}

}  // namespace

// Besides returning the steps, this stores the slot width, axis width and next-day column position
// in the session, where the row painters and TimeMarkerX read them, so it must run before any of
// them. The step is a whole number of pixels and the remainder stays unused: a view from 700 to
// 1900 has 12 hours or 144 slots, so 800 pixels give a step of 5 and an axis of 720.
DayGeometry ComputeDayGeometry(PlannerLayer& session) {
    PlannerGeometry& g = session.planner.geometry;
    DayGeometry d;
    // At least one hour, because the hour count is a divisor below.
    d.hours = std::max(1, (session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom) / 100);
    int width = g.GridRight - session.windowLayout.gridLeft - NameColumnWidth -
                (session.workstation.nextDayInTicker ? 18 : 8);
    // In a window too narrow for the names the width goes negative; the axis then collapses to
    // zero instead of running leftwards.
    d.w5 = std::max(0, width / (12 * d.hours));
    d.wQ = 3 * d.w5;
    d.wH = 12 * d.w5;
    g.DaySlotWidth = d.w5;
    g.DayAreaWidth = d.w5 * 12 * d.hours;
    g.NextDayColumnLeft = x0(session) + g.DayAreaWidth + 12;
    // Work hours counted in slots from the start of the view, not in pixels; PaintCoreTimeLines
    // multiplies them by the step.
    d.ws = SlotOf(session.systemSettings.workHoursFrom) - SlotOf(session.systemSettings.viewHoursFrom);
    d.we = SlotOf(session.systemSettings.workHoursTo) - SlotOf(session.systemSettings.viewHoursFrom);
    return d;
}

namespace {

void PaintHourCaptions(PlannerLayer& session, const DayGeometry& d) {
    Canvas& c = session.planner.canvas;
    // Runs one past the last hour so that the closing edge of the axis gets a caption too.
    for (int h = 0; h <= d.hours; ++h) {
        const int x = x0(session) + h * d.wH;
        const QString text = QString::asprintf("%2i", session.systemSettings.viewHoursFrom / 100 + h);
        c.BrushClear = true;
        c.Font = NormalFont(FrameColour(session));
        c.TextOut(x - 6, session.windowLayout.gridRowsTop - 16, text);
        RecordStep(session, 'b', x - 6, session.windowLayout.gridRowsTop - 16, kUnusedField, kUnusedField,
                   kUnusedField, kUnusedField, text);
        c.PenColor = FrameColour(session);
        c.Polyline({{x, session.windowLayout.gridRowsTop + 2}, {x, session.windowLayout.gridRowsTop + 8}});
        RecordStep(session, 'c', x, session.windowLayout.gridRowsTop + 2, x,
                   session.windowLayout.gridRowsTop + 8, kUnusedField, kUnusedField, kNoText);
    }
}

void PaintNextWeekdayCaption(PlannerLayer& session) {
    // Indexed by the shown day's weekday, 1 for Monday, and already shifted by one: Monday yields
    // "Di" and Sunday wraps to "Mo".
    static const char* const kNext[] = {"Di", "Mi", "Do", "Fr", "Sa", "So", "Mo"};
    const int wd = session.shownMonth.grid.DayWeekday;
    const QString text = wd >= 1 && wd <= 7 ? QString::fromLatin1(kNext[wd - 1]) : QStringLiteral("??");
    Canvas& c = session.planner.canvas;
    c.BrushClear = true;
    c.Font = CanvasFont{kSansSerifFace, Screen().PixelsPerInch < 97 ? 8 : 7, false, FrameColour(session)};
    c.TextOut(session.planner.geometry.NextDayColumnLeft, session.windowLayout.gridRowsTop - 4, text);
}

}  // namespace

// Draws from back to front: row background, base line, holiday corner, ticks, free block, core
// time lines, noon line. It also sets DayIsHoliday and then DayIsFree for this row; the week plan
// check needs the first and PaintCoreTimeLines the second, so these steps can't be swapped.
void PaintDayRowAxis(PlannerLayer& session, int y, bool firstRow, const QString& key, TColor rowColour,
                     const DayGeometry& d, DayRowPass pass) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    const PlannerGeometry& g = session.planner.geometry;
    const int x = x0(session), w = g.DayAreaWidth;

    if (RowsInDepartmentColours(session)) {
        c.SetColour(rowColour);
        c.FillRect(x, y - 5, x + w + 1, y + 16);
    }
    c.PenColor = clGray;
    c.Polyline({{x, y + 16}, {x + w + 1, y + 16}});
    RecordStep(session, 'e', x, y + 16, x + w + 1, y + 16, kUnusedField, kUnusedField, kNoText);

    // The week plan has one character per weekday, Monday first. The clamp keeps the index within
    // 0 to 6 even if the weekday is out of range.
    const FreeSpan span = FreeSpanOf(
        session, WeekPlanOf(session, key).at(std::clamp(session.shownMonth.grid.DayWeekday, 1, 7) - 1), d.w5);
    const int a = span.from, b = span.to;
    const bool wholeDay = span.wholeDay;

    if (!session.publicHolidays.caption.isEmpty()) {
        c.PenColor = clYellow;
        c.Polyline({{x - 2, y - 4}, {x - 2, y + 18}, {x + 4, y + 18}});
        session.shownMonth.DayIsHoliday = 1;
    } else {
        session.shownMonth.DayIsHoliday = 0;
    }

    c.PenColor = clGray;
    // Tick length shows the unit: 20 pixels for the hour, 16 for the half hour, 8 for the quarters
    // and 2 for the optional five-minute marks.
    for (int h = 0; h < d.hours; ++h) {
        const int xh = x + h * d.wH;
        c.Polyline({{xh, y - 4}, {xh, y + 16}});
        c.Polyline({{xh + 2 * d.wQ, y}, {xh + 2 * d.wQ, y + 16}});
        c.Polyline({{xh + d.wQ, y + 8}, {xh + d.wQ, y + 16}});
        c.Polyline({{xh + 3 * d.wQ, y + 8}, {xh + 3 * d.wQ, y + 16}});
        if (session.workstation.fiveMinuteTimeAxes) {
            for (int i = 1; i <= 11; ++i) {
                // Every third slot is a quarter hour and already has its longer tick.
                if (i % 3 == 0) continue;
                c.Polyline({{xh + i * d.w5, y + 14}, {xh + i * d.w5, y + 16}});
            }
        }
        RecordStep(session, 'g', xh, y, d.wQ, kUnusedField, d.w5, kUnusedField, kNoText);
    }
    // The loop draws the start of each hour, so the end of the last one needs its own line.
    c.Polyline({{x + w, y - 4}, {x + w, y + 16}});
    RecordStep(session, 'h', x + w, y - 4, x + w, y + 16, kUnusedField, kUnusedField, kNoText);

    const int pa =
        WeekPlanApplies(session, session.shownMonth.grid.DayWeekday - 1, session.shownMonth.DayIsHoliday);
    session.shownMonth.DayIsFree = pa;
    // A plan character without a free part gives an empty span and therefore no block, even when
    // the week plan applies.
    if (a + b > 0 && pa == 1) {
        // The repaints after a quick entry place the block and its label a
        // pixel lower; the one-row repaint also erases the ticks over its ends.
        const bool view = pass == DayRowPass::View;
        const int inset = pass == DayRowPass::OneRow ? 0 : 1;
        c.SetColour(RowsInDepartmentColours(session) ? rowColour : clSilver);
        // Repaints the strip above the axis in the background colour, which removes the upper ends
        // of the hour ticks over the free block.
        c.FillRect(x + a + inset, y - 5, x + b - inset, y);
        c.SetColour(kLightGrey);
        c.FillRect(x + a, y, x + b, y + (pass == DayRowPass::AllRows ? 17 : 16));
        RecordStep(session, 'f', x + a, y, x + b, y + 16, clWhite, kUnusedField, QString());
        c.BrushClear = true;
        c.Font = SmallFont(clGray);
        c.TextOut(x + a + 10, y + (view ? 1 : 2), QStringLiteral("frei"));
        RecordStep(session, 'f', x + a, y, x + b, y + 16, 0, kUnusedField, QStringLiteral("frei"));
        if (!view) {
            c.Font = NormalFont(clBlack);
            c.PenColor = clGray;
            c.SetBrush(clSilver);
        }
    }
    if (pass == DayRowPass::View) PaintCoreTimeLines(session, firstRow ? y - 8 : y - 18, y + 24, d);
    if (pass == DayRowPass::AllRows) PaintCoreTimeLines(session, y - 8, y + 24, d);
    // Noon is drawn after the free block so that it stays visible at the edge of a half free day.
    // A block covering the whole day leaves it out, as does a view that does not include 12
    // o'clock: from 700 it is found at h = 5.
    if (!(wholeDay && pa == 1)) {
        for (int h = 0; h <= d.hours; ++h) {
            if (session.systemSettings.viewHoursFrom / 100 + h != 12) continue;
            const int xh = x + h * d.wH;
            c.PenColor = clGray;
            c.Polyline({{xh, y - 4}, {xh, y + 16}});
            c.PenColor = clWhite;
            c.Polyline({{xh + 1, y - 3}, {xh + 1, y + 16}});
            RecordStep(session, 'i', xh, y - 3, xh, y + 16, kUnusedField, kUnusedField, kNoText);
        }
    }
}

// Depends on DayIsFree as left by the row axis; called after PaintNextDayColumn it would judge the
// wrong day.
void PaintCoreTimeLines(PlannerLayer& session, int top, int bottom, const DayGeometry& d) {
    if (!session.workstation.coreWorkingTimeLines || session.shownMonth.DayIsFree != 1) return;
    Canvas& c = session.planner.canvas;
    const int x = x0(session);
    c.PenColor = kCaptionColour;
    c.Polyline({{x + d.ws * d.w5, top}, {x + d.ws * d.w5, bottom}});
    c.Polyline({{x + d.we * d.w5, top}, {x + d.we * d.w5, bottom}});
    RecordStep(session, 'o', x + d.ws * d.w5, top, x + d.we * d.w5, bottom, kUnusedField, kUnusedField,
               kNoText);
}

// Works out the day after the shown one, leaves it in the ticker date and draws its small box. It
// overwrites DayIsHoliday and DayIsFree with the next day's values, so it has to follow
// PaintDayRowAxis of the same row; the next row's axis sets them afresh.
void PaintNextDayColumn(PlannerLayer& session, int y, const QString& key, bool roundedWorkingPart) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    TickerState& t = session.planner.ticker;
    const int nx = session.planner.geometry.NextDayColumnLeft;
    const bool lastOfMonth = session.view.shownDay >= session.shownMonth.grid.DayCount;
    // Past the end of the month the date rolls over: 31 December 2023 becomes day 1, month 1, year
    // 2024.
    t.TickerDay = lastOfMonth ? 1 : session.view.shownDay + 1;
    t.TickerMonth = lastOfMonth ? (session.view.shownMonth == 12 ? 1 : session.view.shownMonth + 1)
                                : session.view.shownMonth;
    t.TickerYear =
        lastOfMonth && session.view.shownMonth == 12 ? session.view.shownYear + 1 : session.view.shownYear;
    const int nextWeekday = session.shownMonth.grid.DayWeekday % 7 + 1;

    c.PenColor = clGray;
    c.Polyline({{nx, y - 4}, {nx, y + 16}, {nx + 14, y + 16}});
    // The day after 31 December is New Year's Day, so it counts as a holiday without asking
    // IsHoliday.
    if ((session.view.shownDay == 31 && session.view.shownMonth == 12) ||
        IsHoliday(session, t.TickerDay, t.TickerMonth) == 1) {
        c.PenColor = clYellow;
        c.Polyline({{nx - 2, y - 4}, {nx - 2, y + 18}, {nx + 4, y + 18}});
        session.shownMonth.DayIsHoliday = 1;
    } else {
        session.shownMonth.DayIsHoliday = 0;
    }
    const int pa = WeekPlanApplies(session, nextWeekday - 1, session.shownMonth.DayIsHoliday);
    session.shownMonth.DayIsFree = pa;
    if (pa == 1) {
        const QChar plan = WeekPlanOf(session, key).at(nextWeekday - 1);
        // The white box is the part still worked, the reverse of FreeSpanOf: plan 2 is free after
        // noon and keeps the left half, plan 3 keeps the right half, plan 4 gets no box, and other
        // plans fill the full width.
        int from = nx + 1, to = nx + 14;
        if (plan == u'2') to = nx + 7;
        if (plan == u'3') from = nx + 8;
        if (plan != u'4') {
            c.SetColour(clWhite);
            if (roundedWorkingPart)
                c.RoundRect(from, y - 4, to, y + 16, 3);
            else
                c.Rectangle(from, y - 4, to, y + 16);
        }
    }
    // Comparing the year as well as the month tells the marks whether the next day lies beyond the
    // shown month.
    const bool later = t.TickerMonth != session.view.shownMonth || t.TickerYear != session.view.shownYear;
    PaintDayMarks(session, later ? 2 : 1, nx + 1, key, y - 4);
}

// Puts the row's key and items into the shared view state before painting the bars. The list
// belongs to one row at a time, so collecting and painting must stay paired.
void PaintDayRowItems(PlannerLayer& session, const QString& key, int rowOffset, int w5) {
    PlannerState& s = session.planner.view;
    s.RowEmployeeKey = key;
    CollectDayItems(session, s.appointmentItems, key, session.view.shownYear, session.view.shownMonth,
                    session.view.shownDay, &session.shownMonth.monthEntries);
    PaintDayRow(session, rowOffset, w5, key);
}

// NowHundredths counts minutes as hundredths of an hour, which makes the scale linear: 14:30 is
// 1450, and in a view from 700 to 1900 it lies at 750 / 1200 of the axis, 450 of 720 pixels. The
// cast to double keeps that fraction from being cut to zero.
int TimeMarkerX(PlannerLayer& session) {
    return static_cast<int>(
        static_cast<double>(session.planner.view.NowHundredths - session.systemSettings.viewHoursFrom) /
            (session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom) *
            session.planner.geometry.DayAreaWidth +
        x0(session));
}

// Draws nothing unless the shown day is today and the time lies within the view hours. The time is
// stored before TimeMarkerX is called, since that reads it from the view state.
void PaintTimeMarker(PlannerLayer& session, int rows, DayRowPass pass) {
    if (!(session.view.shownYear == session.view.todayYear &&
          session.view.shownMonth == session.view.todayMonth &&
          session.view.shownDay == session.view.todayDay))
        return;
    const QTime now = Clock::Now().time();
    PlannerState& s = session.planner.view;
    // Whole-number conversion to hundredths, rounded down: 14:50 becomes 1483.
    s.NowHundredths = now.hour() * 100 + now.minute() * 100 / 60;
    if (s.NowHundredths < session.systemSettings.viewHoursFrom ||
        s.NowHundredths > session.systemSettings.viewHoursTo)
        return;
    const int xn = TimeMarkerX(session);
    const int yb = session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows;
    // The row repaint starts below the header and erases 4 pixels further down.
    const int top = session.windowLayout.gridRowsTop + (pass == DayRowPass::View ? 16 : 20);
    Canvas& c = session.planner.canvas;
    c.SetColour(clSilver);
    c.FillRect(xn - 2, top, xn + 2, yb + (pass == DayRowPass::View ? 20 : 24));
    c.SetColour(clBlack);
    c.FillRect(xn, top, xn + 2, yb + 20);
    // The grey box lies 2 pixels right of and below the light one painted next, and shows as its
    // shadow.
    c.SetColour(clGray);
    c.FillRect(xn - 15, yb + 23, xn + 20, yb + 38);
    c.SetColour(kLightGrey);
    c.FillRect(xn - 17, yb + 21, xn + 18, yb + 36);
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    c.TextOut(xn - 15, yb + 20, QString::asprintf("%2.2d:%2.2d", now.hour(), now.minute()));
}

// Gives the free part as pixel offsets from the left of the axis. With a view from 700, work from
// 800 to 1700 and a step of 5, noon is 300: plan 2 gives 303 to 601, plan 3 gives 60 to 300, plan
// 4 gives 60 to 601. Other plans yield an empty span.
FreeSpan FreeSpanOf(PlannerLayer& session, QChar plan, int w) {
    const int noon = (12 - session.systemSettings.viewHoursFrom / 100) * 12 * w;
    const int ws =
        (SlotOf(session.systemSettings.workHoursFrom) - SlotOf(session.systemSettings.viewHoursFrom)) * w;
    const int we =
        (SlotOf(session.systemSettings.workHoursTo) - SlotOf(session.systemSettings.viewHoursFrom)) * w;
    // The 3 pixels after noon leave room for the grey and white noon line.
    if (plan == u'2') return {noon + 3, we + 1, false};
    if (plan == u'3') return {ws, noon, false};
    if (plan == u'4') return {ws, we + 1, true};
    return {};
}

// Number of five-minute slots since midnight: 1330 gives 13 * 12 + 6 = 162. Odd minutes round
// down, so 1333 lands in the same slot.
int SlotOf(int hhmm) {
    return (hhmm / 100) * 12 + (hhmm % 100) / 5;
}

namespace {

// The day view's list items: from, to, 'W' for a recurring one, the kind and the description.
class DayViewBars : public RowBarPainter {
  public:
    // The key is kept by reference, so the caller's string must outlive the painter; PaintDayRow
    // uses it within one call.
    DayViewBars(PlannerLayer& session, int y, int w5, const QString& key)
        : session_(session), y_(y), w5_(w5), key_(key) {}

    // Cuts fixed positions: four digits from, four digits to, then one character each for
    // recurrence and kind, and the description. An item starting "08001030W" runs from 800 to 1030
    // and recurs. The size checks give an empty character for an item that ends early.
    RowItem ItemOf(const QString& item) const override {
        return {item.left(4).toInt(), item.mid(4, 4).toInt(), item.size() > 8 ? item[8] : QChar(),
                item.size() > 9 ? item[9] : QChar(), MidCharacters(item, 10, 70)};
    }
    void BeginItem(Canvas& c) override { c.Font = NormalFont(clBlack); }
    void MarkOutside(bool earlier) override {
        // Both marks sit just outside the axis; the right one fits into the 12-pixel gap before
        // the next-day column.
        const int x = earlier ? x0(session_) - 8 : x0(session_) + session_.planner.geometry.DayAreaWidth + 2;
        const QString mark = earlier ? QStringLiteral("<") : QStringLiteral(">");
        session_.planner.canvas.TextOut(x, y_ + 3, mark);
        RecordStep(session_, 'j', x, y_ + 3, kUnusedField, kUnusedField, kUnusedField, kUnusedField, mark);
    }
    void PaintBar(const RowItem& item, const RowBar& bar) override {
        Canvas& c = session_.planner.canvas;
        const KindColours& colours = bar.colours;
        const int xs = XOf(bar.from), xe = XOf(bar.to);
        c.SetColour(colours.fill);
        c.RoundRect(xs, bar.top, xe + 1, bar.bottom, 3);
        RecordStep(session_, 'k', xs, bar.top, xe + 1, bar.bottom, colours.fill, kUnusedField, kNoText);
        const bool descriptions = session_.workstation.descriptionsInDayView;
        if (descriptions) {
            const QString shown = ShownDescription(session_, key_, item.description);
            // A recurring item's text starts further right to clear the upright strip drawn at its
            // left end.
            const int tx = item.recurrence == u'W' ? xs + 8 : xs + 2;
            c.SetBrush(colours.fill);
            c.Font = BarFont(colours.text);
            c.TextRect(Box{xs + 3, bar.top, xe - 2, bar.bottom}, tx, bar.top, shown);
            RecordStep(session_, item.recurrence == u'W' ? 'm' : 'l', tx, bar.top, xe - 2, bar.bottom,
                       colours.fill, colours.text, shown);
        }
        // The strip comes after the text because the text box covers the same pixels. It is
        // shortened more when descriptions are shown.
        if (item.recurrence == u'W') {
            const int m = descriptions ? 4 : 2;
            c.SetColour(colours.text);
            c.FillRect(xs + 2, bar.top + m, xs + 6, bar.bottom - m);
            RecordStep(session_, 'n', xs + 2, bar.top + m, xs + 6, bar.bottom - m, colours.text, kUnusedField,
                       kNoText);
            c.SetColour(clSilver);
        }
    }
    void EndItem(Canvas& c) override { c.Font = NormalFont(clBlack); }

  private:
    // Converts a clock time to canvas pixels by way of slots: with a view from 700 and a step of
    // 5, 930 is 30 slots or 150 pixels from the axis start.
    int XOf(int hhmm) const {
        return x0(session_) + (SlotOf(hhmm) - SlotOf(session_.systemSettings.viewHoursFrom)) * w5_;
    }

    PlannerLayer& session_;
    const int y_, w5_;
    const QString& key_;
};

}  // namespace

// PaintRowBars calls back into DayViewBars for reading items and drawing them, so the day view's
// own layout stays in that class.
void PaintDayRow(PlannerLayer& session, int rowOffset, int w5, const QString& key) {
    const int y = session.windowLayout.gridRowsTop + rowOffset;
    DayViewBars bars(session, y, w5, key);
    PaintRowBars(session, y, session.workstation.descriptionsInDayView, bars);
}

void PaintDayViewOnCanvas(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;

    s.weekStepsVisible = false;
    const QRect caption = LayoutRectOf(session, "ZeigTagSText");
    const int weekday = session.shownMonth.grid.DayWeekday;
    // The strip beside the caption marks school holidays on Monday to Friday; otherwise silver
    // paints over a strip left from another day.
    const bool blue = IsInSchoolHolidays(session, session.view.shownDay) == 1 && weekday >= 1 && weekday <= 5;
    c.SetColour(blue ? clBlue : clSilver);
    c.FillRect(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    if (blue)
        RecordStep(session, 'a', caption.left() - 2, caption.top(), caption.left(),
                   caption.top() + caption.height(), kUnusedField, kUnusedField, kNoText);
    PollSharedFiles(session);

    const DayGeometry d = ComputeDayGeometry(session);
    PaintViewFrame(session, session.planner.tiles.DayViewHeaderBitmap);
    // A setting that is off forces its flag to 0; one that is on leaves the flag as it was.
    if (!session.workstation.monthShowsPreviousMonthDays) session.view.showPreviousMonthDays = 0;
    if (!session.workstation.monthShowsNextMonthDays) session.view.showNextMonthDays = 0;
    if (!session.workstation.weekShowsPreviousMonthDays) session.view.weekShowsPreviousMonth = 0;
    if (!session.workstation.weekShowsNextMonthDays) session.view.weekShowsNextMonth = 0;
    EraseNeighbourNames(session, 12);
    PaintViewTitle(session, QStringLiteral("Tagesübersicht"));
    UpdatePageState(session);
    PaintHourCaptions(session, d);
    if (session.workstation.nextDayInTicker) PaintNextWeekdayCaption(session);

    const int rows = RowsOnPage(session);
    PlannerGeometry& g = session.planner.geometry;
    // The month frame fields take on the bounds of the day axis here, replacing those of whichever
    // view was painted before.
    g.MonthFirstDayLeft = x0(session);
    g.MonthLastDayRight = x0(session) + g.DayAreaWidth;
    g.MonthFrameTop = session.windowLayout.gridRowsTop + 19;
    g.MonthFrameBottom = session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows + 16;
    PaintPageRange(session, rows);

    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const TColor rowColour = RowColourOf(session, key);
        const QString name = PaintNameField(session, r, key, rowColour, 'd');
        PaintDayRowAxis(session, RowBaseLine(session, r), r == 0, key, rowColour, d, DayRowPass::View);
        RecordRowEnd(session, r, name);
        if (session.workstation.nextDayInTicker)
            PaintNextDayColumn(session, RowBaseLine(session, r), key, true);
        PaintDayRowItems(session, key, session.windowLayout.rowHeight * (r + 1), d.w5);
    }
    // Last, because the marker line runs down across all rows and would otherwise be covered by
    // their backgrounds and bars.
    PaintTimeMarker(session, rows, DayRowPass::View);
    SurfaceChanged(session);
}
