/*
 * Draws a month as a time chart on a Canvas and answers which kind a legend box stands for.
 * MonthGraphicGeometryOf fixes the pixel widths first, and the scale and the chart must use the
 * same geometry so that their hour lines meet. PaintMonthGraphic works in passes over one surface:
 * the day rows with their free times, then the appointment bars, then the optional working time
 * lines, so later passes lie on top. The Mondays collected in the first pass shift the rows of the
 * second. LegendBoxAt and PaintGraphicLegend share LegendX, which keeps the hit areas on the
 * painted boxes.
 */
#include "printing/monthgraphic.h"

#include <QDate>
#include <algorithm>

#include "core/calendar.h"
#include "core/coresession.h"
#include "core/publicholidays.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "planner/viewinputs.h"
#include "printing/employeemonthlist.h"
#include "printing/printingsession.h"

namespace {

// Turns a time into five-minute steps since midnight: 1330 gives 13 * 12 + 30 / 5 = 162.
// Differences between HHMM values are no distances, so positions are computed from these steps.
int Unit(int hhmm) {
    return (hhmm / 100) * 12 + (hhmm % 100) / 5;
}

// The calendar row that begins on day d.
int WeekRowsIndex(const MonthGrid& grid, int d) {
    for (int r = 0; r < 6; ++r)
        if (grid.Rows[r][1] == d) return r;
    return -1;
}

const char* const kDayLabels[7] = {"Mo,", "Di,", "Mi,", "Do,", "Fr,", "Sa,", "So,"};

}  // namespace

// For a display from 800 to 1600 with 8 pixels per step, 1000 lies at 66 + (120 - 96) * 8 = 258.
int MonthGraphicGeometry::X(int hhmm) const {
    return kGraphicAxisLeft + (Unit(hhmm) - Unit(viewFrom)) * fiveMinuteWidth;
}

// The step width is rounded down to whole pixels and the axis is then measured from it, so the
// hour lines fall on exact pixels. For 800 to 1600 that is 834 / 96 = 8 pixels a step, 24 a
// quarter, an axis of 768 and a client width of 894.
MonthGraphicGeometry MonthGraphicGeometryOf(int from, int to) {
    MonthGraphicGeometry g;
    g.viewFrom = from;
    g.viewTo = to;
    g.axisHours = std::max(1, (to - from) / 100);
    g.fiveMinuteWidth = std::max(1, (960 - 126) / (g.axisHours * 12));
    g.quarterWidth = 3 * g.fiveMinuteWidth;
    g.axisWidth = g.fiveMinuteWidth * g.axisHours * 12;
    g.clientWidth = g.axisWidth + 126;
    return g;
}

void PaintGraphicScale(Canvas& c, const MonthGraphicGeometry& g, int width, int fontSize) {
    c.SetColour(kPanelBandColour);
    c.FillRect(0, 0, width, 48);
    c.Font = CanvasFont{QStringLiteral("Arial"), fontSize, false, clBlack};
    c.BrushClear = true;
    c.PenColor = clBlack;
    // The loop includes axisHours itself, because the end of the last hour needs a label and a
    // tick too.
    for (int h = 0; h <= g.axisHours; ++h) {
        const int x = kGraphicAxisLeft + h * 4 * g.quarterWidth;
        c.TextOut(x - 7, 8, QString::asprintf("%2i", g.viewFrom / 100 + h));
        c.MoveTo(x, 32);
        c.LineTo(x, 24);
    }
    c.BrushClear = false;
}

// Returns the days plus one extra row for each Monday, which is the height of the chart in rows.
int PaintMonthGraphic(PrintingLayer& session, Canvas& c, const MonthGraphicGeometry& g,
                      const MonthGraphicInput& in) {
    const int days = DaysInMonth(in.year, in.month);
    const MonthGrid grid = LayOutMonth(in.year, in.month, 1, ShortFebruaryRow::MarkUnused);
    const YearHolidays holidays = HolidaysOfYear(session, in.year);
    const int f = g.fiveMinuteWidth, q = g.quarterWidth, A = kGraphicAxisLeft;
    const int r = Unit(in.workHoursFrom) - Unit(g.viewFrom), s = Unit(in.workHoursTo) - Unit(g.viewFrom);
    c.Font = CanvasFont{QStringLiteral("Arial"), in.fontSize, false, clBlack};
    QVector<int> mondays, bandYs;
    // Counts the Mondays so far, and with them the week rows inserted above the current day.
    int C = 0;
    for (int d = 1; d <= days; ++d) {
        const bool holiday = IsHolidayOn(holidays, d, in.month);
        const int w = QDate(in.year, in.month, d).dayOfWeek();
        // A Monday first takes a row for its week band and then moves down by one. If the first
        // Monday is the 6th, its band is at row 5 (y = 137) and the day itself at row 6 (y = 162).
        // A month that starts on a Monday keeps the row but gets no band, so it is still counted.
        if (w == 1) {
            const int y = kGraphicTop + ((d - 1) + C) * kGraphicRowHeight;
            if (d > 1) {
                c.SetColour(clGray);
                c.Rectangle(8, y - 3, 56, y + 17);
                c.Font.Color = clWhite;
                c.TextOut(11, y,
                          QStringLiteral("KW %1").arg(grid.WeekNumbers[std::max(0, WeekRowsIndex(grid, d))]));
                bandYs << y;
            }
            c.PenColor = clGray;
            c.MoveTo(A, y + 20);
            c.LineTo(A + g.axisWidth, y + 20);
            mondays << d;
            ++C;
        }
        const int y = kGraphicTop + ((d - 1) + C) * kGraphicRowHeight;
        const bool today = d == in.todayDay && in.month == in.todayMonth && in.year == in.todayYear;
        // The order decides when several apply: today wins over a holiday, and a holiday over a
        // weekend.
        c.SetColour(today ? FrameColour(session) : holiday ? clYellow : w >= 6 ? kLightGrey : clWhite);
        c.Rectangle(8, y - 3, 56, y + 17);
        c.Font.Color = today ? clWhite : clBlack;
        c.TextOut(11, y, QString::fromLatin1(kDayLabels[w - 1]));
        c.TextOut(33, y, QStringLiteral("%1.").arg(d));
        c.PenColor = clGray;
        // Rows draw just their lower line, so the first day has to add the upper one.
        if (d == 1) {
            c.MoveTo(A, y - 5);
            c.LineTo(A + g.axisWidth, y - 5);
        }
        c.MoveTo(A, y + 20);
        c.LineTo(A + g.axisWidth, y + 20);
        for (int h = 0; h < g.axisHours; ++h) {
            const int X = A + h * 4 * q;
            c.PenColor = g.viewFrom / 100 + h == 12 ? clBlack : clGray;
            c.MoveTo(X, y - 4);
            c.LineTo(X, y + 20);
            c.PenColor = clGray;
            c.MoveTo(X + 2 * q, y - 4);
            c.LineTo(X + 2 * q, y + 20);
            for (int k : {1, 3}) {
                c.MoveTo(X + k * q, y + 12);
                c.LineTo(X + k * q, y + 20);
            }
            if (in.fiveMinuteTicks)
                for (int j = 1; j <= 11; ++j) {
                    // Every third step is a quarter of an hour, which already has its longer tick
                    // or line.
                    if (j % 3 == 0) continue;
                    c.MoveTo(X + j * f, y + 18);
                    c.LineTo(X + j * f, y + 20);
                }
        }
        c.MoveTo(A + g.axisHours * 4 * q, y - 4);
        c.LineTo(A + g.axisHours * 4 * q, y + 20);
        // A plan shorter than the week counts as '1' for the missing days, and '1' leaves no free
        // time to draw.
        const QChar code = (w - 1 < in.weekPlan.size() ? in.weekPlan[w - 1] : QChar(u'1'));
        const int noon = (1200 - g.viewFrom) / 100 * 12 * f;
        int from = 0, to = 0;
        // '2' is free from noon to the end of work, '3' from the start of work to noon, and '4'
        // for the whole working time. With display and work both from 800 to 1600 and 8 pixels a
        // step, noon lies 384 pixels into the axis, so '3' spans 0 to 384.
        if (code == u'2') {
            from = noon + 3;
            to = s * f + 1;
        } else if (code == u'3') {
            from = r * f;
            to = (1200 - g.viewFrom) / 100 * 4 * q;
        } else if (code == u'4') {
            from = r * f;
            to = s * f + 1;
        }
        if (from + to > 0 && WeekPlanApplies(session, w - 1, holiday ? 1 : 0) == 1) {
            c.SetColour(kLightGrey);
            c.Rectangle(A + from, y + 4, A + to, y + 20);
            c.Font.Color = clGray;
            c.TextOut(A + from + 10, y + 5, QStringLiteral("frei"));
        }
    }
    const int rows = days + C;

    using namespace MonthListColumn;
    int lastDay = -1, offset = -4;
    for (const QString& raw : in.monthList) {
        // Padding keeps the fixed-column reads below inside the line.
        const QString line = raw.leftJustified(88, u' ');
        if (line.mid(WeekMark, 2) == QLatin1String("KW") || line[ExtendedMark] == u'e') continue;
        const int day = DigitsValue(line.left(2));
        // Repeats the row count of the first pass: Mondays up to and including the day each push
        // it down by one. The 6th, if it is the first Monday, gets 5 + 1 = 6.
        const int k = (day - 1) + static_cast<int>(std::count_if(mondays.begin(), mondays.end(),
                                                                 [day](int m) { return m <= day; }));
        if (day != lastDay) {
            lastDay = day;
            offset = -4;
        }
        const bool allDay = line.mid(11, 4) == QLatin1String("ganz");
        // An all-day entry gets 115 and 130 as marks, which the kinds G, U and K replace by the
        // working hours. Other kinds keep them, so a display starting at 800 shows "<" and no bar.
        int start = allDay ? 115 : DigitsValue(line.mid(11, 2)) * 100 + DigitsValue(line.mid(14, 2));
        int end = allDay ? 130 : DigitsValue(line.mid(19, 2)) * 100 + DigitsValue(line.mid(22, 2));
        const QChar kind = line[Kind];
        const bool recurring = line[RecurringMark] == u'W';
        QString description = MidCharacters(line, Text, 61).trimmed();
        QString kindName;
        if (kind == u'G' || kind == u'U' || kind == u'K') {
            if (start == 115) start = in.workHoursFrom;
            if (end == 130) end = in.workHoursTo;
            kindName = KindNameAt(session, kKindLetters.indexOf(kind));
        }
        const int y = kGraphicTop + k * kGraphicRowHeight;
        c.Font = CanvasFont{QStringLiteral("MS SANS SERIF"), in.fontSize, false, clBlack};
        c.BrushClear = true;
        // The arrows must be decided before the times are cut to the display. For 800 to 1600, an
        // entry from 700 to 900 gets "<" and a bar from 800 on, while one from 1700 to 1800 gets
        // ">" and no bar.
        if (g.viewFrom >= end || (start < g.viewFrom && g.viewFrom < end))
            c.TextOut(58, y + 3, QStringLiteral("<"));
        if (start >= g.viewTo || (end > g.viewTo && start <= g.viewTo))
            c.TextOut(A + g.axisWidth + 2, y + 3, QStringLiteral(">"));
        c.BrushClear = false;
        if (start < g.viewFrom && g.viewFrom < end) start = g.viewFrom;
        if (start < g.viewTo && g.viewTo < end) end = g.viewTo;
        const KindColours colours = KindColoursOf(session, kind);
        if (description.isEmpty() && !kindName.isEmpty()) description = u' ' + kindName;
        // Entries wholly outside the display end here, before they use up a step of the stagger.
        if (!(g.viewFrom <= start && end <= g.viewTo)) continue;
        const int xs = g.X(start), xe = g.X(end);
        c.SetColour(colours.fill);
        c.RoundRect(xs, y + 2 - offset, xe + 1, y + 16 - offset, 3);
        c.Font = CanvasFont{QStringLiteral("Arial"), in.fontSize, false, colours.text};
        if (in.descriptionsInBars) {
            const int tx = recurring ? xs + 8 : xs + 4;
            c.TextRect(Box{xs + 3, y + 2 - offset, xe - 2, y + 16 - offset}, tx, y + 1 - offset,
                       ShownDescription(session, in.employee, description));
        }
        if (recurring) {
            const int m = in.descriptionsInBars ? 4 : 2;
            c.SetColour(colours.text);
            c.Rectangle(xs + 2, y + 2 + m - offset, xs + 6, y + 16 - offset - m);
        }
        // Later bars of a day are drawn two pixels higher so that overlapping ones stay visible.
        // The offset runs -4, -2, 0, 2, 4, 6 and then restarts at -1, so the second round falls
        // between the positions of the first.
        offset += 2;
        if (offset > 7) offset = -1;
    }
    if (in.workingTimeLines) {
        // When the month begins on a Monday, the lines start below the row left empty for that
        // week.
        const int top = mondays.value(0) == 1 ? kGraphicTop + 20 : kGraphicTop - 4;
        const int bottom = (rows - 1) * kGraphicRowHeight + kGraphicTop + 20;
        for (int x : {A + r * f, A + s * f}) {
            c.PenColor = clWhite;
            c.MoveTo(x, top);
            c.LineTo(x, bottom);
            c.PenColor = clSilver;
            for (int by : bandYs) {
                c.MoveTo(x, by - 5);
                c.LineTo(x, by + 21);
            }
        }
    }
    return rows;
}

namespace {
// Boxes are 19 pixels apart with 4 more after each group of three: box 0 starts from 451 and box 3
// from 451 + 4 + 57 = 512.
int LegendX(int i) {
    const int gap = (i / 3) * 4;
    return kLegendLeft + gap + 19 * i;
}
}  // namespace

void PaintGraphicLegend(PrintingLayer& session, Canvas& c) {
    for (int i = 0; i < 12; ++i) {
        const int X = LegendX(i);
        // The order table counts kinds from 1, so box 0 with its 10 takes letter index 9.
        c.BrushColor = KindColoursOf(session, kKindLetters[kLegendKindOrder[i] - 1]).fill;
        c.BrushClear = false;
        c.PenColor = kLightGrey;
        c.Rectangle(X + 53, kLegendTop + 4, X + 69, kLegendTop + 17);
    }
    // The frame is drawn over the finished boxes, so its brush must be clear or it would cover
    // them.
    c.BrushClear = true;
    c.PenColor = clWhite;
    c.Rectangle(kLegendLeft + 47, kLegendTop, kLegendLeft + 299, kLegendTop + 36);
    c.BrushClear = false;
    c.PenColor = clGray;
    c.Polyline({{kLegendLeft + 48, kLegendTop + 36},
                {kLegendLeft + 299, kLegendTop + 36},
                {kLegendLeft + 299, kLegendTop}});
}

// The bounds are exclusive: box 0 answers for x from 505 to 520 and y from 38 to 49, and the gaps
// between boxes give -1.
int LegendBoxAt(int x, int y) {
    if (!(kLegendTop + 4 < y && y < kLegendTop + 17)) return -1;
    for (int i = 0; i < 12; ++i)
        if (LegendX(i) + 53 < x && x < LegendX(i) + 70) return i;
    return -1;
}

// An index outside the twelve boxes gives an empty name, so the -1 of LegendBoxAt can be passed
// straight in.
QString LegendKindName(PrintingLayer& session, int box) {
    return box < 0 || box > 11 ? QString() : KindNameAt(session, kLegendKindOrder[box] - 1);
}
