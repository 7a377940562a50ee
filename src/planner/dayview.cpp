#include "planner/dayview.h"
#include "session/session.h"
#include "core/workstationstate.h"
#include "core/shownmonth.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/daybar.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/navigation.h"
#include "planner/nextdaymarks.h"
#include "planner/plannerstate.h"
#include "planner/rowframe.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"

namespace {

int x0() {
    return DayAreaLeft(ActiveSession());
}

}  // namespace

DayGeometry ComputeDayGeometry() {
    PlannerGeometry& g = Geometry();
    DayGeometry d;
    d.hours = std::max(1, (SystemSettings().viewHoursTo - SystemSettings().viewHoursFrom) / 100);
    int width = g.GridRight - WindowLayout().gridLeft - NameColumnWidth -
                (WorkstationSettingsState().nextDayInTicker ? 18 : 8);
    d.w5 = std::max(0, width / (12 * d.hours));
    d.wQ = 3 * d.w5;
    d.wH = 12 * d.w5;
    g.DaySlotWidth = d.w5;
    g.DayAreaWidth = d.w5 * 12 * d.hours;
    g.NextDayColumnLeft = x0() + g.DayAreaWidth + 12;
    d.ws = SlotOf(SystemSettings().workHoursFrom) - SlotOf(SystemSettings().viewHoursFrom);
    d.we = SlotOf(SystemSettings().workHoursTo) - SlotOf(SystemSettings().viewHoursFrom);
    return d;
}

namespace {

void PaintHourCaptions(const DayGeometry& d) {
    Canvas& c = ViewCanvas();
    for (int h = 0; h <= d.hours; ++h) {
        const int x = x0() + h * d.wH;
        const QString text = QString::asprintf("%2i", SystemSettings().viewHoursFrom / 100 + h);
        c.BrushClear = true;
        c.Font = NormalFont(FrameColour(ActiveSession()));
        c.TextOut(x - 6, WindowLayout().gridRowsTop - 16, text);
        RecordStep(ActiveSession(), 'b', x - 6, WindowLayout().gridRowsTop - 16, kUnusedField, kUnusedField, kUnusedField, kUnusedField, text);
        c.PenColor = FrameColour(ActiveSession());
        c.Polyline({{x, WindowLayout().gridRowsTop + 2}, {x, WindowLayout().gridRowsTop + 8}});
        RecordStep(ActiveSession(), 'c', x, WindowLayout().gridRowsTop + 2, x, WindowLayout().gridRowsTop + 8, kUnusedField, kUnusedField, kNoText);
    }
}

void PaintNextWeekdayCaption() {
    static const char* const kNext[] = {"Di", "Mi", "Do", "Fr", "Sa", "So", "Mo"};
    const int wd = DisplayedMonth().grid.DayWeekday;
    const QString text = wd >= 1 && wd <= 7 ? QString::fromLatin1(kNext[wd - 1]) : QStringLiteral("??");
    Canvas& c = ViewCanvas();
    c.BrushClear = true;
    c.Font = CanvasFont{kSansSerifFace, Screen().PixelsPerInch < 97 ? 8 : 7, false, FrameColour(ActiveSession())};
    c.TextOut(Geometry().NextDayColumnLeft, WindowLayout().gridRowsTop - 4, text);
}

}  // namespace

void PaintDayRowAxis(int y, bool firstRow, const QString& key, TColor rowColour, const DayGeometry& d,
                     DayRowPass pass) {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();
    const PlannerGeometry& g = Geometry();
    const int x = x0(), w = g.DayAreaWidth;

    if (RowsInDepartmentColours(ActiveSession())) {
        c.SetColour(rowColour);
        c.FillRect(x, y - 5, x + w + 1, y + 16);
    }
    c.PenColor = clGray;
    c.Polyline({{x, y + 16}, {x + w + 1, y + 16}});
    RecordStep(ActiveSession(), 'e', x, y + 16, x + w + 1, y + 16, kUnusedField, kUnusedField, kNoText);

    const FreeSpan span =
        FreeSpanOf(WeekPlanOf(ActiveSession(), key).at(std::clamp(DisplayedMonth().grid.DayWeekday, 1, 7) - 1), d.w5);
    const int a = span.from, b = span.to;
    const bool wholeDay = span.wholeDay;

    if (!PublicHolidays().caption.isEmpty()) {
        c.PenColor = clYellow;
        c.Polyline({{x - 2, y - 4}, {x - 2, y + 18}, {x + 4, y + 18}});
        s.DayIsHoliday = 1;
    } else {
        s.DayIsHoliday = 0;
    }

    c.PenColor = clGray;
    for (int h = 0; h < d.hours; ++h) {
        const int xh = x + h * d.wH;
        c.Polyline({{xh, y - 4}, {xh, y + 16}});
        c.Polyline({{xh + 2 * d.wQ, y}, {xh + 2 * d.wQ, y + 16}});
        c.Polyline({{xh + d.wQ, y + 8}, {xh + d.wQ, y + 16}});
        c.Polyline({{xh + 3 * d.wQ, y + 8}, {xh + 3 * d.wQ, y + 16}});
        if (WorkstationSettingsState().fiveMinuteTimeAxes) {
            for (int i = 1; i <= 11; ++i) {
                if (i % 3 == 0) continue;
                c.Polyline({{xh + i * d.w5, y + 14}, {xh + i * d.w5, y + 16}});
            }
        }
        RecordStep(ActiveSession(), 'g', xh, y, d.wQ, kUnusedField, d.w5, kUnusedField, kNoText);
    }
    c.Polyline({{x + w, y - 4}, {x + w, y + 16}});
    RecordStep(ActiveSession(), 'h', x + w, y - 4, x + w, y + 16, kUnusedField, kUnusedField, kNoText);

    const int pa = WeekPlanApplies(ActiveSession(), DisplayedMonth().grid.DayWeekday - 1, s.DayIsHoliday);
    s.DayIsFree = pa;
    if (a + b > 0 && pa == 1) {
        // The repaints after a quick entry place the block and its label a
        // pixel lower; the one-row repaint also erases the ticks over its ends.
        const bool view = pass == DayRowPass::View;
        const int inset = pass == DayRowPass::OneRow ? 0 : 1;
        c.SetColour(RowsInDepartmentColours(ActiveSession()) ? rowColour : clSilver);
        c.FillRect(x + a + inset, y - 5, x + b - inset, y);
        c.SetColour(kLightGrey);
        c.FillRect(x + a, y, x + b, y + (pass == DayRowPass::AllRows ? 17 : 16));
        RecordStep(ActiveSession(), 'f', x + a, y, x + b, y + 16, clWhite, kUnusedField, QString());
        c.BrushClear = true;
        c.Font = SmallFont(clGray);
        c.TextOut(x + a + 10, y + (view ? 1 : 2), QStringLiteral("frei"));
        RecordStep(ActiveSession(), 'f', x + a, y, x + b, y + 16, 0, kUnusedField, QStringLiteral("frei"));
        if (!view) {
            c.Font = NormalFont(clBlack);
            c.PenColor = clGray;
            c.SetBrush(clSilver);
        }
    }
    if (pass == DayRowPass::View) PaintCoreTimeLines(firstRow ? y - 8 : y - 18, y + 24, d);
    if (pass == DayRowPass::AllRows) PaintCoreTimeLines(y - 8, y + 24, d);
    if (!(wholeDay && pa == 1)) {
        for (int h = 0; h <= d.hours; ++h) {
            if (SystemSettings().viewHoursFrom / 100 + h != 12) continue;
            const int xh = x + h * d.wH;
            c.PenColor = clGray;
            c.Polyline({{xh, y - 4}, {xh, y + 16}});
            c.PenColor = clWhite;
            c.Polyline({{xh + 1, y - 3}, {xh + 1, y + 16}});
            RecordStep(ActiveSession(), 'i', xh, y - 3, xh, y + 16, kUnusedField, kUnusedField, kNoText);
        }
    }
}

void PaintCoreTimeLines(int top, int bottom, const DayGeometry& d) {
    if (!WorkstationSettingsState().coreWorkingTimeLines || Planner().DayIsFree != 1) return;
    Canvas& c = ViewCanvas();
    const int x = x0();
    c.PenColor = kCaptionColour;
    c.Polyline({{x + d.ws * d.w5, top}, {x + d.ws * d.w5, bottom}});
    c.Polyline({{x + d.we * d.w5, top}, {x + d.we * d.w5, bottom}});
    RecordStep(ActiveSession(), 'o', x + d.ws * d.w5, top, x + d.we * d.w5, bottom, kUnusedField, kUnusedField, kNoText);
}

void PaintNextDayColumn(int y, const QString& key, bool roundedWorkingPart) {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();
    TickerState& t = Ticker();
    const int nx = Geometry().NextDayColumnLeft;
    const bool lastOfMonth = View().shownDay >= DisplayedMonth().grid.DayCount;
    t.TickerDay = lastOfMonth ? 1 : View().shownDay + 1;
    t.TickerMonth = lastOfMonth ? (View().shownMonth == 12 ? 1 : View().shownMonth + 1) : View().shownMonth;
    t.TickerYear = lastOfMonth && View().shownMonth == 12 ? View().shownYear + 1 : View().shownYear;
    const int nextWeekday = DisplayedMonth().grid.DayWeekday % 7 + 1;

    c.PenColor = clGray;
    c.Polyline({{nx, y - 4}, {nx, y + 16}, {nx + 14, y + 16}});
    if ((View().shownDay == 31 && View().shownMonth == 12) || IsHoliday(t.TickerDay, t.TickerMonth) == 1) {
        c.PenColor = clYellow;
        c.Polyline({{nx - 2, y - 4}, {nx - 2, y + 18}, {nx + 4, y + 18}});
        s.DayIsHoliday = 1;
    } else {
        s.DayIsHoliday = 0;
    }
    const int pa = WeekPlanApplies(ActiveSession(), nextWeekday - 1, s.DayIsHoliday);
    s.DayIsFree = pa;
    if (pa == 1) {
        const QChar plan = WeekPlanOf(ActiveSession(), key).at(nextWeekday - 1);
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
    const bool later = t.TickerMonth != View().shownMonth || t.TickerYear != View().shownYear;
    PaintDayMarks(ActiveSession(), later ? 2 : 1, nx + 1, key, y - 4);
}

void PaintDayRowItems(const QString& key, int rowOffset, int w5) {
    PlannerState& s = Planner();
    s.RowEmployeeKey = key;
    CollectDayItems(ActiveSession(), s.appointmentItems, key, View().shownYear, View().shownMonth, View().shownDay, &DisplayedMonth().monthEntries);
    PaintDayRow(rowOffset, w5, key);
}

int TimeMarkerX() {
    return static_cast<int>(static_cast<double>(Planner().NowHundredths - SystemSettings().viewHoursFrom) /
                                (SystemSettings().viewHoursTo - SystemSettings().viewHoursFrom) *
                                Geometry().DayAreaWidth +
                            x0());
}

void PaintTimeMarker(int rows, DayRowPass pass) {
    if (!(View().shownYear == View().todayYear && View().shownMonth == View().todayMonth && View().shownDay == View().todayDay)) return;
    const QTime now = Clock::Now().time();
    PlannerState& s = Planner();
    s.NowHundredths = now.hour() * 100 + now.minute() * 100 / 60;
    if (s.NowHundredths < SystemSettings().viewHoursFrom || s.NowHundredths > SystemSettings().viewHoursTo)
        return;
    const int xn = TimeMarkerX();
    const int yb = WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows;
    // The row repaint starts below the header and erases 4 pixels further down.
    const int top = WindowLayout().gridRowsTop + (pass == DayRowPass::View ? 16 : 20);
    Canvas& c = ViewCanvas();
    c.SetColour(clSilver);
    c.FillRect(xn - 2, top, xn + 2, yb + (pass == DayRowPass::View ? 20 : 24));
    c.SetColour(clBlack);
    c.FillRect(xn, top, xn + 2, yb + 20);
    c.SetColour(clGray);
    c.FillRect(xn - 15, yb + 23, xn + 20, yb + 38);
    c.SetColour(kLightGrey);
    c.FillRect(xn - 17, yb + 21, xn + 18, yb + 36);
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    c.TextOut(xn - 15, yb + 20, QString::asprintf("%2.2d:%2.2d", now.hour(), now.minute()));
}

FreeSpan FreeSpanOf(QChar plan, int w) {
    const int noon = (12 - SystemSettings().viewHoursFrom / 100) * 12 * w;
    const int ws = (SlotOf(SystemSettings().workHoursFrom) - SlotOf(SystemSettings().viewHoursFrom)) * w;
    const int we = (SlotOf(SystemSettings().workHoursTo) - SlotOf(SystemSettings().viewHoursFrom)) * w;
    if (plan == u'2') return {noon + 3, we + 1, false};
    if (plan == u'3') return {ws, noon, false};
    if (plan == u'4') return {ws, we + 1, true};
    return {};
}

int SlotOf(int hhmm) {
    return (hhmm / 100) * 12 + (hhmm % 100) / 5;
}

void PaintDayRow(int rowOffset, int w5, const QString& key) {
    Canvas& c = ViewCanvas();
    const PlannerGeometry& g = Geometry();
    const int y = WindowLayout().gridRowsTop + rowOffset;
    const int base = SlotOf(SystemSettings().viewHoursFrom);
    auto xOf = [&](int t) { return x0() + (SlotOf(t) - base) * w5; };
    const bool descriptions = WorkstationSettingsState().descriptionsInDayView;
    int s = 0;
    const SortedItemList& items = Planner().appointmentItems;
    for (int i = 0; i < items.Count(); ++i) {
        const QString& item = items[i];
        int v = item.left(4).toInt();
        int e = item.mid(4, 4).toInt();
        const QChar type = item.size() > 8 ? item[8] : QChar();
        const QChar kind = item.size() > 9 ? item[9] : QChar();
        const QString description = item.mid(10, 70);
        if (kind == u'G' || kind == u'U' || kind == u'K') {
            if (v == 115) v = SystemSettings().workHoursFrom;
            if (e == 130) e = SystemSettings().workHoursTo;
        }
        c.SetBrush(clSilver);
        c.Font = NormalFont(clBlack);
        if (e <= SystemSettings().viewHoursFrom ||
            (v < SystemSettings().viewHoursFrom && SystemSettings().viewHoursFrom < e)) {
            c.TextOut(x0() - 8, y + 3, QStringLiteral("<"));
            RecordStep(ActiveSession(), 'j', x0() - 8, y + 3, kUnusedField, kUnusedField, kUnusedField, kUnusedField,
                       QStringLiteral("<"));
        }
        if (v >= SystemSettings().viewHoursTo || e > SystemSettings().viewHoursTo) {
            c.TextOut(x0() + g.DayAreaWidth + 2, y + 3, QStringLiteral(">"));
            RecordStep(ActiveSession(), 'j', x0() + g.DayAreaWidth + 2, y + 3, kUnusedField, kUnusedField, kUnusedField,
                       kUnusedField, QStringLiteral(">"));
        }
        if (v < SystemSettings().viewHoursFrom && SystemSettings().viewHoursFrom < e)
            v = SystemSettings().viewHoursFrom;
        if (v < SystemSettings().viewHoursTo && SystemSettings().viewHoursTo < e)
            e = SystemSettings().viewHoursTo;
        const KindColours colours = KindColoursOf(ActiveSession(), kind);
        const int t = descriptions && !description.isEmpty() ? 2 : 8;
        if (!(v >= SystemSettings().viewHoursFrom && e <= SystemSettings().viewHoursTo)) continue;

        const int xs = xOf(v), xe = xOf(e);
        c.SetColour(colours.fill);
        c.RoundRect(xs, y + t - s, xe + 1, y + 16 - s, 3);
        RecordStep(ActiveSession(), 'k', xs, y + t - s, xe + 1, y + 16 - s, colours.fill, kUnusedField, kNoText);
        if (descriptions) {
            const QString shown = ShownDescription(ActiveSession(), key, description);
            const int tx = type == u'W' ? xs + 8 : xs + 2;
            c.SetBrush(colours.fill);
            c.Font = BarFont(colours.text);
            c.TextRect(Box{xs + 3, y + t - s, xe - 2, y + 16 - s}, tx, y + t - s, shown);
            RecordStep(ActiveSession(), type == u'W' ? 'm' : 'l', tx, y + t - s, xe - 2, y + 16 - s, colours.fill, colours.text,
                       shown);
        }
        if (type == u'W') {
            const int m = descriptions ? 4 : 2;
            c.SetColour(colours.text);
            c.FillRect(xs + 2, y + t - s + m, xs + 6, y + 16 - s - m);
            RecordStep(ActiveSession(), 'n', xs + 2, y + t - s + m, xs + 6, y + 16 - s - m, colours.text, kUnusedField, kNoText);
            c.SetColour(clSilver);
        }
        c.SetBrush(clSilver);
        c.Font = NormalFont(clBlack);
        s += 2;
        if (s == 10) s = 1;
    }
}

void PaintDayViewOnCanvas() {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();

    s.Panel4Visible = false;
    const QRect caption = LayoutRectOf("ZeigTagSText");
    const int weekday = DisplayedMonth().grid.DayWeekday;
    const bool blue = IsInSchoolHolidays(View().shownDay) == 1 && weekday >= 1 && weekday <= 5;
    c.SetColour(blue ? clBlue : clSilver);
    c.FillRect(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    if (blue)
        RecordStep(ActiveSession(), 'a', caption.left() - 2, caption.top(), caption.left(), caption.top() + caption.height(),
                   kUnusedField, kUnusedField, kNoText);
    PollSharedFiles(ActiveSession());

    const DayGeometry d = ComputeDayGeometry();
    PaintViewFrame(ActiveSession(), Tiles().DayViewHeaderBitmap);
    if (!WorkstationSettingsState().monthShowsPreviousMonthDays) View().showPreviousMonthDays = 0;
    if (!WorkstationSettingsState().monthShowsNextMonthDays) View().showNextMonthDays = 0;
    if (!WorkstationSettingsState().weekShowsPreviousMonthDays) View().weekShowsPreviousMonth = 0;
    if (!WorkstationSettingsState().weekShowsNextMonthDays) View().weekShowsNextMonth = 0;
    EraseNeighbourNames(ActiveSession(), 12);
    PaintViewTitle(ActiveSession(), QStringLiteral("Tagesübersicht"));
    UpdatePageState(ActiveSession());
    PaintHourCaptions(d);
    if (WorkstationSettingsState().nextDayInTicker) PaintNextWeekdayCaption();

    const int rows = RowsOnPage(ActiveSession());
    PlannerGeometry& g = Geometry();
    g.MonthFirstDayLeft = x0();
    g.MonthLastDayRight = x0() + g.DayAreaWidth;
    g.MonthFrameTop = WindowLayout().gridRowsTop + 19;
    g.MonthFrameBottom = WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows + 16;
    PaintPageRange(ActiveSession(), rows);

    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(ActiveSession(), r);
        const TColor rowColour = RowColourOf(ActiveSession(), key);
        const QString name = PaintNameField(ActiveSession(), r, key, rowColour, 'd');
        PaintDayRowAxis(RowBaseLine(ActiveSession(), r), r == 0, key, rowColour, d, DayRowPass::View);
        RecordRowEnd(ActiveSession(), r, name);
        if (WorkstationSettingsState().nextDayInTicker) PaintNextDayColumn(RowBaseLine(ActiveSession(), r), key, true);
        PaintDayRowItems(key, WindowLayout().rowHeight * (r + 1), d.w5);
    }
    PaintTimeMarker(rows, DayRowPass::View);
    SurfaceChanged(ActiveSession());
}
