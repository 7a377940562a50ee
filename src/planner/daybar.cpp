/*
 * Paints the strip that shows one employee's day, either as bars on an hour scale or as a short
 * text list, and builds the item list behind it. PaintDayBar paints the frame, then the scale or
 * the list lines, which also settle DayIsHoliday and DayIsFree for the day. It then lets
 * CollectDayItems merge recurring and month entries into fixed-position strings, and PaintEntries
 * cuts these up again by position. While painting, PaintEntries fills the hit tables from the same
 * item indexes, so list and tables belong together. ToggleTickerStrip switches the strip's height
 * between collapsed and open.
 */
#include "planner/daybar.h"

#include <QDate>

#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "planner/dayview.h"
#include "planner/fonts.h"
#include "planner/navigation.h"
#include "planner/neighbourmonths.h"
#include "planner/plannersession.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "staff/employees.h"
#include "staff/workstationsettings.h"

// Fills the list with items laid out as four characters from, four to, one type (W recurring, T
// month entry), one kind, then the description. PaintEntries reads these positions, so both must
// change together. A null monthList leaves just the recurring items; an invalid date leaves those
// out but still reads the month list.
void CollectDayItems(PlannerLayer& session, SortedItemList& list, const QString& key, int year, int month,
                     int day, const StringList* monthList, bool onlyDailyAndYearly) {
    list.Clear();
    const QDate date(year, month, day);
    if (date.isValid()) {
        LoadRecurringSlots(session, key);
        QStringList recurring;
        MatchRecurringOnDay(session, key, date, recurring);
        for (const QString& item : recurring) {
            const QChar rule = item.size() > 8 ? item[8] : QChar();
            // The rule character sits at position 8 of the recurring item; an item too short to
            // have one is dropped by this filter.
            if (onlyDailyAndYearly && rule != u'T' && rule != u'J') continue;
            // Positions 9 and 10 of the recurring item are left out and its kind moves from 11 to
            // 9, behind the W. So "08000930T", two more characters, "G" and "Text" become
            // "08000930WGText".
            list.Add(item.left(8) + u'W' + item.mid(11, 1) + item.mid(12));
        }
    }
    int count = 0;
    if (monthList) {
        const QString value = monthList->Value(DayKey(year, month, day, key));
        for (const DayItem& entry : DayItemsRead(value)) {
            ++count;
            list.Add(entry.from + entry.to + u'T' + entry.kind +
                     LeftCharacters(entry.description, MaxDescriptionLength));
        }
    }
    // Counts the month entries alone, so it can be smaller than list.Count() when recurring items
    // match. It is also set to 0 when there is no month list.
    session.planner.view.DayItemCount = count;
}

namespace {

struct BarGeometry {
    int L = 0, T = 0, W = 0, O = 0, G = 0, P = 0, M = 0, H = 1, K = 12, I = 0, S = 0, WS = 0, WE = 0;
};

// Computed afresh by each painter from the layout and the settings, so no stale copy is kept.
// Example: a bevel 800 wide with a view from 700 to 1900 gives H = 12, K = 144, I = 606 / 144 = 4
// and S = 576.
BarGeometry ComputeBarGeometry(PlannerLayer& session) {
    BarGeometry b;
    const QRect bevel = LayoutRectOf(session, "TickerBevel");
    b.L = bevel.left();
    b.T = bevel.top();
    b.W = bevel.width();
    b.O = b.L + 184;
    b.G = b.T + 4;
    b.P = b.L + b.W - 10;
    b.M = b.O + (b.P - b.O) / 2;
    // At least one hour, since K divides the width below. Part hours are cut off: 730 to 1900
    // gives 11.
    b.H = std::max(1, (session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom) / 100);
    b.K = 12 * b.H;
    b.I = std::max(0, (b.W - 194) / b.K);
    b.S = b.I * b.K;
    b.WS = SlotOf(session.systemSettings.workHoursFrom) - SlotOf(session.systemSettings.viewHoursFrom);
    b.WE = SlotOf(session.systemSettings.workHoursTo) - SlotOf(session.systemSettings.viewHoursFrom);
    return b;
}

// The weekday is clamped to 1 to 7, so the index into the week plan stays between 0 and 6 even
// before a valid day is set.
QChar PlanCharOfTickerDay(PlannerLayer& session) {
    const int wd = std::clamp(session.shownMonth.grid.DayWeekday, 1, 7);
    return WeekPlanOf(session, session.view.currentEmployeeKey).at(wd - 1);
}

void PaintFrameAndCaptions(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    TickerState& t = session.planner.ticker;
    const BarGeometry b = ComputeBarGeometry(session);
    const QString key = t.tickerEmployeeKey;
    t.tickerEmployeeName = key.isEmpty() ? QString() : DisplayNameOf(session, key);
    c.Draw(b.L + 2, b.T + 2, session.planner.tiles.TickerBackgroundBitmap);
    const QRect day = LayoutRectOf(session, "ZeigTag2SText"), name = LayoutRectOf(session, "NameSText");
    // The name is stored above even with the strip collapsed; only the two caption fields depend
    // on the height.
    if (session.windowLayout.tickerHeight > 0) {
        c.Draw(day.left(), day.top() - 1, session.planner.tiles.TickerMarkBitmap);
        c.Draw(name.left(), name.top() + 1, session.planner.tiles.TickerMarkBitmap);
        c.BrushClear = true;
        c.Font = CanvasFont{kSansSerifFace, 8, false, clBlack};
        c.TextOut(day.left() + 4, day.top() + 2, t.tickerDateCaption);
        c.TextOut(name.left() + 4, name.top() + 3, t.tickerEmployeeName);
        c.BrushClear = false;
    }
}

// Draws the hour axis and, unless mode is 99, the holiday mark and the free part of the day. It
// leaves DayIsFree set for PaintEntries, which needs it for the working time lines.
void PaintScale(PlannerLayer& session, int mode) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    const BarGeometry b = ComputeBarGeometry(session);
    const int hour = 12 * b.I;
    c.BrushClear = true;
    c.Font = NormalFont(FrameColour(session));
    c.PenColor = FrameColour(session);
    for (int i = 0; i <= b.H; ++i) {
        c.TextOut(b.O + hour * i - 6, b.G + 4,
                  QString::asprintf("%2i", session.systemSettings.viewHoursFrom / 100 + i));
        c.Polyline({{b.O + hour * i, b.G + 22}, {b.O + hour * i, b.G + 26}});
        // The last label marks the end of the axis, so no half-hour tick follows it.
        if (i < b.H) c.Polyline({{b.O + hour * i + 6 * b.I, b.G + 22}, {b.O + hour * i + 6 * b.I, b.G + 26}});
    }
    c.BrushClear = false;
    c.PenColor = clGray;
    c.Polyline({{b.O, b.G + 52}, {b.O + b.S + 1, b.G + 52}});

    // Pixel offsets of the free span from O; both stay 0 in mode 99 and then no free block is
    // drawn.
    int R = 0, U = 0;
    bool wholeDay = false;
    if (mode != 99) {
        const FreeSpan span = FreeSpanOf(session, PlanCharOfTickerDay(session), b.I);
        R = span.from;
        U = span.to;
        wholeDay = span.wholeDay;
        if (!session.publicHolidays.caption.isEmpty()) {
            c.PenColor = clYellow;
            c.Polyline({{b.O - 2, b.G + 32}, {b.O - 2, b.G + 54}, {b.O + 4, b.G + 54}});
            c.PenColor = clGray;
            c.SetBrush(clSilver);
            session.shownMonth.DayIsHoliday = 1;
        } else {
            session.shownMonth.DayIsHoliday = 0;
        }
    }
    c.PenColor = clGray;
    for (int i = 0; i < b.H; ++i) {
        const int x = b.O + hour * i;
        c.Polyline({{x, b.G + 32}, {x, b.G + 52}});
        c.Polyline({{x + 6 * b.I, b.G + 36}, {x + 6 * b.I, b.G + 52}});
        c.Polyline({{x + 3 * b.I, b.G + 44}, {x + 3 * b.I, b.G + 52}});
        c.Polyline({{x + 9 * b.I, b.G + 42}, {x + 9 * b.I, b.G + 52}});
        if (session.workstation.fiveMinuteTimeAxes)
            for (int j : {1, 2, 4, 5, 7, 8, 10, 11})
                c.Polyline({{x + j * b.I, b.G + 50}, {x + j * b.I, b.G + 52}});
    }
    // The loop draws the left edge of each hour, so the right end of the axis needs its own line.
    c.Polyline({{b.O + hour * b.H, b.G + 32}, {b.O + hour * b.H, b.G + 52}});
    // Takes the weekday counted from 0 and the holiday flag, so it has to come after the holiday
    // test above.
    session.shownMonth.DayIsFree =
        WeekPlanApplies(session, session.shownMonth.grid.DayWeekday - 1, session.shownMonth.DayIsHoliday);
    if (mode != 99 && R + U > 0 && session.shownMonth.DayIsFree == 1) {
        c.PenColor = clSilver;
        c.SetBrush(kLightGrey);
        c.Rectangle(b.O + R, b.G + 34, b.O + U, b.G + 52);
        c.BrushClear = true;
        c.Font = SmallFont(clGray);
        c.TextOut(b.O + R + 10, b.G + 38, QStringLiteral("frei"));
        c.BrushClear = false;
    }
    // The free block may have covered the noon line, so it is drawn again with a white edge,
    // except when the whole day is free. With a view from 700, i = 5 is noon; a view without 12
    // draws nothing.
    if (!(wholeDay && session.shownMonth.DayIsFree == 1)) {
        for (int i = 0; i <= b.H; ++i) {
            if (session.systemSettings.viewHoursFrom / 100 + i != 12) continue;
            const int x = b.O + hour * i;
            c.PenColor = clGray;
            c.Polyline({{x, b.G + 32}, {x, b.G + 52}});
            c.PenColor = clWhite;
            c.Polyline({{x + 1, b.G + 33}, {x + 1, b.G + 52}});
        }
    }
}

void PaintListLines(PlannerLayer& session, int mode) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    const BarGeometry b = ComputeBarGeometry(session);
    c.PenColor = kLightGrey;
    for (int dy : {18, 36, 54}) c.Polyline({{b.O, b.G + dy}, {b.P, b.G + dy}});
    if (!session.publicHolidays.caption.isEmpty() && mode != 99) {
        c.PenColor = clYellow;
        c.Polyline({{b.O - 4, b.G + 4}, {b.O - 4, b.G + 58}, {b.O + 2, b.G + 58}});
        c.SetBrush(clSilver);
        session.shownMonth.DayIsHoliday = 1;
    } else {
        session.shownMonth.DayIsHoliday = 0;
    }
    if (mode == 99) return;
    const QChar plan = PlanCharOfTickerDay(session);
    session.shownMonth.DayIsFree =
        WeekPlanApplies(session, session.shownMonth.grid.DayWeekday - 1, session.shownMonth.DayIsHoliday);
    const QRect day = LayoutRectOf(session, "ZeigTag2SText");
    // Plan characters other than 2, 3 and 4 leave the remark empty, and nothing is written.
    QString remark;
    if (plan == u'2') remark = QStringLiteral("nachmittags frei");
    if (plan == u'3') remark = QStringLiteral("vormittags frei");
    if (plan == u'4') remark = QStringLiteral("ganztags frei");
    if (session.shownMonth.DayIsFree == 1 && !remark.isEmpty()) {
        c.BrushClear = true;
        c.Font = SmallFont(kCaptionColour);
        c.TextOut(day.left() + 2, day.top() - 16, remark);
        c.BrushClear = false;
    }
    c.PenColor = kLightGrey;
}

// Splits a time held as a number hhmm: 805 becomes "8:05".
QString HourText(int hhmm) {
    return QString::asprintf("%d:%02d", hhmm / 100, hhmm % 100);
}

// Paints tickerItems as bars (dayViewFlag 0) or as text rows, and records for the current view
// mode where each item can be hit. The tables store the index n, so they hold only as long as
// tickerItems is unchanged.
void PaintEntries(PlannerLayer& session, int dayViewFlag) {
    Canvas& c = session.planner.canvas;
    const BarGeometry b = ComputeBarGeometry(session);
    TickerHitTables& hits = session.planner.tickerHits;
    hits = TickerHitTables{};
    const SortedItemList& items = session.planner.tickerItems;
    const int base = SlotOf(session.systemSettings.viewHoursFrom);
    // With a view from 700 and I = 4, 930 lies 30 slots in, at O + 120.
    auto xOf = [&](int t) { return b.O + (SlotOf(t) - base) * b.I; };
    // p lifts successive bars; morning and afternoon are the next free rows of the month cell's
    // halves, filled from 4 down to 0.
    int p = 0, morning = 4, afternoon = 4;
    for (int n = 0; n < items.Count(); ++n) {
        const QString& item = items[n];
        int s = item.left(4).toInt(), e = item.mid(4, 4).toInt();
        const QChar type = item.size() > 8 ? item[8] : QChar();
        const QChar kind = item.size() > 9 ? item[9] : QChar();
        const QString description =
            ShownDescription(session, session.view.currentEmployeeKey, MidCharacters(item, 10, 70));
        bool allDay = false;
        if (kind == u'G' || kind == u'U' || kind == u'K') {
            // For these kinds 115 and 130 are placeholders for the start and end of working hours.
            // allDay must be taken before they are replaced: with hours 800 to 1700, 115 to 130
            // becomes 800 to 1700 and all day, while 115 to 1200 becomes 800 to 1200 and is not.
            allDay = s == 115 && e == 130;
            if (s == 115) s = session.systemSettings.workHoursFrom;
            if (e == 130) e = session.systemSettings.workHoursTo;
        }
        const KindColours colours = KindColoursOf(session, kind);
        // Kept at 1 or more because the week spans divide by it.
        const int range =
            std::max(1, session.systemSettings.viewHoursTo - session.systemSettings.viewHoursFrom);
        if (dayViewFlag == 0) {
            if (session.view.viewMode == ViewMode::Month) {
                // An item covering 1000 to 1500 takes one row in both halves. Otherwise the side
                // of noon it reaches further into decides: 1300 to 1400 gives 200 > -100,
                // afternoon; 1100 to 1300 gives 100 > 100, which fails, so a tie counts as
                // morning. When the rows are used up the item gets no entry in the table.
                if (s <= 1000 && e >= 1500) {
                    if (morning >= 0) {
                        afternoon = morning;
                        hits.HalfDayItems[morning] = {n, n};
                        --morning;
                        --afternoon;
                    }
                } else if (e - 1200 > 1200 - s) {
                    if (afternoon >= 0) hits.HalfDayItems[afternoon--].second = n;
                } else if (morning >= 0) {
                    hits.HalfDayItems[morning--].first = n;
                }
            } else if (session.view.viewMode == ViewMode::Week && n < 20) {
                const int cb = session.planner.geometry.WeekBarWidth;
                // Scales the hhmm numbers directly, not slots. With a view from 700 to 1900 and a
                // bar 120 wide, 900 to 1030 gives 21 and 35. This happens before the clipping
                // below, so a span can reach beyond the bar.
                hits.ItemSpans[n] = {(s - session.systemSettings.viewHoursFrom) * cb / range + 1,
                                     (e - session.systemSettings.viewHoursFrom) * cb / range + 2};
            }
            c.BrushClear = true;
            c.Font = NormalFont(clBlack);
            if (s < session.systemSettings.viewHoursFrom || e <= session.systemSettings.viewHoursFrom)
                c.TextOut(b.O - 8, b.G + 36, QStringLiteral("<"));
            if (s >= session.systemSettings.viewHoursTo || e > session.systemSettings.viewHoursTo)
                c.TextOut(b.O + b.S + 2, b.G + 36, QStringLiteral(">"));
            c.BrushClear = false;
            // Only items crossing an edge of the view are cut to it. With a view from 700, 600 to
            // 800 is painted as 700 to 800, while 500 to 600 stays as it is, fails the next test
            // and leaves just the "<".
            if (s < session.systemSettings.viewHoursFrom && session.systemSettings.viewHoursFrom < e)
                s = session.systemSettings.viewHoursFrom;
            if (s < session.systemSettings.viewHoursTo && session.systemSettings.viewHoursTo < e)
                e = session.systemSettings.viewHoursTo;
            if (!(s >= session.systemSettings.viewHoursFrom && e <= session.systemSettings.viewHoursTo))
                continue;
            const int h = description.isEmpty() ? 8 : 14;
            const int x1 = xOf(s), x2 = xOf(e), y2 = b.G + 52 - p, y1 = y2 - h;
            c.SetColour(colours.fill);
            c.RoundRect(x1, y1, x2 + 1, y2, 3);
            c.Font = SmallFont(colours.text);
            c.TextRect(Box{x1 + 3, y1, x2 - 2, y2}, type == u'W' ? x1 + 8 : x1 + 2, y1, description);
            if (type == u'W') {
                c.SetColour(colours.text);
                c.Rectangle(x1 + 2, y1 + 4, x1 + 6, y2 - 4);
            }
            c.SetColour(clSilver);
            // Shifts the next bar up so overlapping ones stay visible: 0, 2, 4, 6, 8, then 1, 3,
            // 5, 7, 9 and again from 1. Items skipped above do not use up a step.
            p += 2;
            if (p >= 10) p = 1;
        } else {
            if (session.view.viewMode == ViewMode::Day && n < 20) {
                const PlannerGeometry& g = session.planner.geometry;
                const int slotCount = std::max(1, SlotOf(session.systemSettings.viewHoursTo) - base);
                // Multiplied before dividing to keep the precision: 144 slots over 720 pixels put
                // 900 to 1000 in a view from 700 at O + 120 to O + 180.
                hits.ItemSpans[n] = {(SlotOf(s) - base) * g.DayAreaWidth / slotCount + b.O,
                                     (SlotOf(e) - base) * g.DayAreaWidth / slotCount + b.O};
            }
            // Two columns of three rows are full after index 5. Later items show only as dots, but
            // their span for the day view is already recorded.
            if (n > 5) {
                c.BrushClear = true;
                c.Font = SmallFont(clBlack);
                c.TextOut(b.M + 4, b.G + 49, QStringLiteral("..."));
                c.BrushClear = false;
                continue;
            }
            // Fills the left column first: n = 4 lands in the right column, second row, at G + 18.
            const int x = n < 3 ? b.O : b.M + 4, y = b.G + 18 * (n % 3);
            c.SetColour(colours.fill);
            c.Rectangle(x, y + 5, x + 6, y + 13);
            if (type == u'W') {
                c.PenColor = colours.text;
                c.BrushClear = true;
                c.Rectangle(x + 1, y + 8, x + 5, y + 10);
            }
            c.BrushClear = true;
            c.Font = SmallFont(clBlack);
            if (allDay) {
                c.TextOut(x + 10, y + 2, QStringLiteral("ganztags"));
            } else {
                c.TextOut(x + 10, y + 2, HourText(s));
                c.TextOut(x + 40, y + 2, QStringLiteral("-"));
                c.TextOut(x + 44, y + 2, HourText(e));
            }
            c.SetBrush(clSilver);
            c.PenColor = clSilver;
            const bool twoColumns = items.Count() > 3;
            if (twoColumns) c.Draw(b.M - 8, b.T + 2, session.planner.tiles.TickerEdgeBitmap);
            // The left column's text must end before the divider once there is a second column;
            // otherwise it may run to P.
            const int right = twoColumns && n < 3 ? b.M - 8 : b.P;
            c.BrushClear = true;
            c.TextRect(Box{x + 80, y + 2, right, y + 17}, x + 80, y + 2, description);
            c.BrushClear = false;
            c.PenColor = clBlack;
        }
    }
    // Drawn after the loop so that the bars do not cover the lines.
    if (dayViewFlag == 0 && session.workstation.coreWorkingTimeLines && session.shownMonth.DayIsFree == 1) {
        c.PenColor = kCaptionColour;
        c.Polyline({{b.O + b.WS * b.I, b.G + 30}, {b.O + b.WS * b.I, b.G + 56}});
        c.Polyline({{b.O + b.WE * b.I, b.G + 30}, {b.O + b.WE * b.I, b.G + 56}});
    }
}

}  // namespace

// Mode picks the source of the month entries: 0 the previous month, 1 the shown one, 2 the next.
// 99 paints an empty strip, and other values show only recurring items with rule T or J. The
// ticker's key and date must be set before the call.
void PaintDayBar(PlannerLayer& session, int mode, int dayViewFlag) {
    TickerState& t = session.planner.ticker;
    t.PaintDayBarMode = mode;
    PaintFrameAndCaptions(session);
    if (dayViewFlag == 0)
        PaintScale(session, mode);
    else
        PaintListLines(session, mode);
    // Returns before tickerItems and tickerHits are touched.
    if (mode == 99) {
        SurfaceChanged(session);
        return;
    }
    const StringList* list = nullptr;
    if (mode == 1) list = &session.shownMonth.monthEntries;
    if (mode == 0) list = &session.planner.neighbourMonths.PreviousMonthList;
    if (mode == 2) list = &session.planner.neighbourMonths.NextMonthList;
    CollectDayItems(session, session.planner.tickerItems, t.tickerEmployeeKey, t.TickerYear, t.TickerMonth,
                    t.TickerDay, list, mode != 0 && mode != 1 && mode != 2);
    PaintEntries(session, dayViewFlag);
    TickerHitTables& hits = session.planner.tickerHits;
    // Stamped after PaintEntries, which resets the whole table and would wipe the key and date.
    hits.Key = t.tickerEmployeeKey;
    hits.Year = t.TickerYear;
    hits.Month = t.TickerMonth;
    hits.Day = t.TickerDay;
    SurfaceChanged(session);
}

// The button caption names what the next press does, so it reads "an" while the strip is
// collapsed. Collapsing blanks the area inside the bevel at once; opening only sets the height and
// leaves painting the day to a later PaintDayBar.
void ToggleTickerStrip(PlannerLayer& session) {
    MainState& m = session.main;
    if (session.windowLayout.tickerHeight != 0) {
        session.windowLayout.tickerHeight = 0;
        m.status.tickerButtonCaption = QStringLiteral("Terminticker an");
        const QRect bevel = LayoutRectOf(session, "TickerBevel");
        Canvas& c = session.planner.canvas;
        c.SetColour(clSilver);
        c.Rectangle(bevel.left() + 1, bevel.top() + 1, bevel.left() + bevel.width() - 1,
                    bevel.top() + bevel.height() - 1);
        SurfaceChanged(session);
    } else {
        session.windowLayout.tickerHeight = 76;
        m.status.tickerButtonCaption = QStringLiteral("Terminticker aus");
    }
    ShowMainStatus(session);
}
