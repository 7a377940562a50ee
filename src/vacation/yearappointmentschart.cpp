/*
 * Paints the year chart, with a row per employee and a column per day, for two outputs that share
 * one drawing routine. GeometryOf supplies the fixed positions for the chosen output, MonthLeftOf
 * turns a month into an x position, and DrawYearChart builds title, strip, cells and frames from
 * them. OutputBarRect works from the same positions, so bars land in the cells of their days.
 * Later steps paint over earlier ones: month frames follow the cells, weekend masks follow the
 * holiday bars, and appointment bars come last.
 */
#include "vacation/yearappointmentschart.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "core/colours.h"

namespace {

// Positions are in drawing units, font sizes in points. GeometryOf fills the members by position
// and nearly all are plain ints, so a member added or moved here needs the same change in both
// lists; two swapped ints still compile. The strip spans 54 weeks, or 378 columns: 1560 + 48 * 378
// = 19704 in the printout and 360 + 24 * 378 = 9432 in the picture, each output's stripRight.
struct ChartGeometry {
    int column, cell, rowPitch, cellTop, cellHeight, chartLeft, rowsTop;
    QRect titleBox;  // corners inclusive
    int titleX, titleY, titlePt, yearY, yearPt, timeY, timePt;
    int stripLeft, stripRight, stripTop, weeksTop, rangesBottom, stripBottom, firstWeekLineX;
    int lettersY;
    int nameLeft, nameRight, namePt, nameClipInsetY, nameTextX, nameTextDy;
    int monthNamePt, monthNameY;
    int weekNumberX, weekNumberY, rangeY;
    const char* weekNumberFormat;
    int holidayTop, holidayBottom, holidayStartShift;
    QColor holidayOutline;
};

const ChartGeometry& GeometryOf(YearChartOutput output) {
    static const ChartGeometry printout{48,
                                        40,
                                        164,
                                        8,
                                        140,
                                        1560,
                                        744,
                                        QRect(QPoint(240, 240), QPoint(1476, 720)),
                                        264,
                                        256,
                                        12,
                                        375,
                                        24,
                                        616,
                                        8,
                                        1552,
                                        19704,
                                        240,
                                        360,
                                        600,
                                        720,
                                        1552,
                                        616,
                                        240,
                                        1476,
                                        10,
                                        8,
                                        272,
                                        24,
                                        10,
                                        256,
                                        1568,
                                        368,
                                        488,
                                        " %2.2i ",
                                        702,
                                        718,
                                        2,
                                        QColor(Qt::black)};
    static const ChartGeometry picture{24,
                                       16,
                                       60,
                                       8,
                                       40,
                                       360,
                                       224,
                                       QRect(QPoint(40, 40), QPoint(336, 201)),
                                       64,
                                       56,
                                       12,
                                       84,
                                       36,
                                       176,
                                       12,
                                       353,
                                       9432,
                                       40,
                                       80,
                                       160,
                                       200,
                                       354,
                                       176,
                                       40,
                                       336,
                                       18,
                                       7,
                                       48,
                                       7,
                                       12,
                                       48,
                                       368,
                                       88,
                                       120,
                                       "%2.2i",
                                       146,
                                       158,
                                       0,
                                       QColor(0xC0, 0xC0, 0xC0)};
    return output == YearChartOutput::Printout ? printout : picture;
}

// Column 0 is a Monday, so 1 January sits in column firstWeekday - 1. With firstWeekday 3,
// February starts in column 2 + 31 = 33, which is x = 1560 + 48 * 33 = 3144 in the printout. Month
// 13 gives the end of December, so callers can ask for month + 1 as a right edge.
int MonthLeftOf(const ChartGeometry& g, const YearTables& t, int month) {
    if (month > 12) return g.chartLeft + g.column * (t.firstWeekday - 1 + t.daysInYear);
    return g.chartLeft + g.column * (t.firstWeekday - 1 + t.daysBefore[month - 1]);
}

// x and y are the top left corner of the text, not its baseline. The huge rectangle leaves text
// uncut, so a caller that needs a limit sets a clip.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// A filled rectangle x1..x2-1, y1..y2-1 with an outline in its own colour or another.
void Box(QPainter& p, int x1, int y1, int x2, int y2, const QColor& fill, const QColor& outline) {
    // Empty or reversed spans draw nothing, so callers need not test for a cell whose start equals
    // its end.
    if (x2 <= x1 || y2 <= y1) return;
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), fill);
    if (outline != fill) {
        p.setPen(QPen(outline, 1));
        p.setBrush(Qt::NoBrush);
        // A one unit pen makes drawRect cover one unit more than the given width and height; the -
        // 1 keeps the outline on the edge of the fill.
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawLine(x1, y1, x2, y2);
}

}  // namespace

QFont OverviewFont(double points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The height is the bottom frame line of DrawYearChart plus a margin: 164 * n + 752 plus 240 in
// the printout, 60 * n + 232 plus 32 in the picture. The widths add 240 and 64 to stripRight.
// These literals must follow any change to the geometry tables.
QSize YearChartSize(YearChartOutput output, int employeeCount) {
    if (output == YearChartOutput::Printout) return QSize(19704 + 240, 164 * employeeCount + 752 + 240);
    return QSize(9496, 60 * employeeCount + 264);
}

// start and width count tenths of a day, so 5 and 5 mean the second half; month, day and row count
// from 1. A narrow recurring mark can come out with no width: in the printout, start 0 and width 4
// run from L + 8 to L + 7. Callers have to test for an empty rectangle.
QRect OutputBarRect(YearChartOutput output, const YearTables& t, const OutputBar& bar) {
    const ChartGeometry& g = GeometryOf(output);
    const double s = bar.start * 0.1;
    const double w = bar.width * 0.1;
    const int L = MonthLeftOf(g, t, bar.month) + g.column * (bar.day - 1);
    const int top = g.rowPitch * (bar.row - 1) + g.rowsTop;
    // Every 4 units of offset lift a bar by one lane. Offset 8 gives k = 2, which moves a printout
    // bar up by 56, to top + 66. Printout lanes are 28 apart for bars 24 high and leave a gap;
    // picture lanes are 8 apart for bars 8 high and touch.
    const int k = bar.offset / 4;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (bar.type == OutputBarType::Absence) {
        // Whole day across the cell, a half in its own half; the lower part of the row.
        if (output == YearChartOutput::Printout) {
            x1 = L + 2 + 4 * bar.start;
            x2 = x1 + 4 * bar.width - 4;
            y1 = top + 72;
            y2 = top + 146;
        } else {
            // Multiplying first keeps tenths that the integer division would lose: 8 * 3 / 5 is 4,
            // while 3 / 5 alone is 0.
            x1 = L + 1 + 8 * bar.start / 5;
            x2 = x1 + 8 * bar.width / 5 - 1;
            y1 = top + 28;
            y2 = top + 48;
        }
    } else if (output == YearChartOutput::Printout) {
        switch (bar.type) {
            case OutputBarType::Bar:
                x1 = int(std::floor(L + 40 * s + 1));
                x2 = int(std::floor(L + 40 * s + 1 + 40 * w - 3));
                y1 = top + 122 - 28 * k;
                y2 = top + 146 - 28 * k;
                break;
            case OutputBarType::RecurringMark:
                x1 = int(std::floor(L + 40 * s + 8));
                x2 = int(std::floor(L + 40 * s + 40 * w - 9));
                y1 = top + 127 - 28 * k;
                y2 = top + 141 - 28 * k;
                break;
            case OutputBarType::Overflow:
                // The overflow mark ignores lane and width. It reaches 8 units into the row above,
                // which the margin in rowVisible allows for.
                x1 = int(std::floor(L + 40 * s + 7));
                x2 = int(std::floor(L + 40 * s + 11));
                y1 = top - 8;
                y2 = top + 8;
                break;
            case OutputBarType::Absence:
                break;
        }
    } else {
        // startShift keeps a bar that begins with the day off the cell's left outline. x2 is
        // counted from the shifted x1, so wholeShift takes the unit back: a whole day gives L + 1
        // to L + 15 and a second half L + 8 to L + 15, both ending before the right outline.
        const int startShift = bar.start == 0 ? 1 : 0;
        const int wholeShift = bar.width == 10 ? 1 : 0;
        switch (bar.type) {
            case OutputBarType::Bar:
                x1 = int(std::floor(L + 16 * s)) + startShift;
                x2 = int(std::floor(x1 + 16 * w - 1)) - wholeShift;
                y1 = top + 40 - 8 * k;
                y2 = top + 48 - 8 * k;
                break;
            case OutputBarType::RecurringMark:
                // The mark takes the middle half of its bar, skipping a quarter of the width on
                // the left. A whole day gives L + 5 to L + 11.
                x1 = int(std::floor(L + 16 * s + 4 * w)) + startShift;
                x2 = int(std::floor(x1 + 8 * w - 1)) - wholeShift;
                y1 = top + 42 - 8 * k;
                y2 = top + 46 - 8 * k;
                break;
            case OutputBarType::Overflow:
                x1 = int(std::floor(L + 16 * s + 4 * w)) + startShift;
                x2 = x1 + 3;
                y1 = top + 4;
                y2 = top + 8;
                break;
            case OutputBarType::Absence:
                break;
        }
    }
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

void DrawYearChart(QPainter& p, YearChartOutput output, const YearAppointmentsOverview& o,
                   const QDateTime& taken) {
    const ChartGeometry& g = GeometryOf(output);
    const YearTables& t = o.tables;
    const bool printout = output == YearChartOutput::Printout;
    const int n = o.RowCount();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The part of the drawing the device holds: a band of the picture draws only its rows.
    const QRect visible = p.transform()
                              .inverted()
                              .mapRect(QRect(0, 0, p.device()->width(), p.device()->height()))
                              .adjusted(-4, -4, 4, 4);
    // r counts from 1. The 16 units above and below take in what reaches out of a row; without
    // them a band could lose an overflow mark belonging to the row just below its edge.
    auto rowVisible = [&](int r) {
        const int top = g.rowPitch * (r - 1) + g.rowsTop - 16;
        return top < visible.bottom() && top + g.rowPitch + 32 > visible.top();
    };
    const QPen pen2(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QPen pen1(Qt::black, 1);

    // Title box.
    p.setPen(pen2);
    p.setBrush(Qt::white);
    p.drawRect(g.titleBox);
    p.setPen(pen1);
    p.setBrush(Qt::NoBrush);
    p.setFont(OverviewFont(g.titlePt));
    TextAt(p, g.titleX, g.titleY, o.chartTitle);
    p.setFont(OverviewFont(g.yearPt));
    TextAt(p, g.titleX, g.yearY, QString::asprintf("%i", t.year));
    p.setFont(OverviewFont(g.timePt));
    TextAt(p, g.titleX, g.timeY,
           QString::asprintf("%2.2i.%2.2i.%4.4i %2.2i:%2.2i", taken.date().day(), taken.date().month(),
                             taken.date().year(), taken.time().hour(), taken.time().minute()));
    p.setFont(OverviewFont(printout ? 8 : 12));

    // Strip lines and weekday letters.
    p.setPen(pen2);
    const int week = 7 * g.column;
    // The first line has an x of its own, left of chartLeft, and runs down to stripBottom. The
    // others stand on Mondays and stop at rangesBottom.
    Line(p, g.firstWeekLineX, g.weeksTop, g.firstWeekLineX, g.stripBottom);
    for (int w = 1; w <= 53; ++w)
        Line(p, g.chartLeft + week * w, g.weeksTop, g.chartLeft + week * w, g.rangesBottom);
    p.setPen(pen1);
    for (int w = 0; w <= 53; ++w) {
        if (printout) {
            TextAt(p, 1558 + week * w, g.lettersY, QStringLiteral("MDMDF"));
        } else {
            static const char* const letters[5] = {"M", "D", "M", "D", "F"};
            for (int i = 0; i < 5; ++i)
                TextAt(p, g.chartLeft + week * w + g.column * i, g.lettersY, QString::fromLatin1(letters[i]));
        }
    }
    p.setPen(pen2);
    for (int y : {g.weeksTop, g.rangesBottom, g.stripBottom}) Line(p, g.stripLeft, y, g.stripRight, y);
    Line(p, g.stripRight, g.weeksTop, g.stripRight, g.stripBottom);

    // Rows: name boxes and day cells.
    const QColor white(Qt::white), black(Qt::black), yellow(0xFF, 0xFF, 0x00);
    for (int r = 1; r <= n; ++r) {
        if (!rowVisible(r)) continue;
        const int y1 = g.rowPitch * (r - 1) + g.rowsTop + g.cellTop;
        const int y2 = y1 + g.cellHeight;
        if (printout) {
            p.setPen(pen2);
            p.setBrush(white);
            p.drawRect(QRect(QPoint(g.nameLeft, y1), QPoint(g.nameRight, y2)));
        } else {
            Box(p, g.nameLeft, y1, g.nameRight, y2, white, black);
        }
        // Each row needs an entry here with a character for each of the seven weekdays, as both
        // are indexed directly. Column 0 is a Monday, so c % 7 is the weekday.
        const QString& code = o.weekPlanCodes[r - 1];
        for (int c = 0; c < kYearDayColumns; ++c) {
            const int w = c % 7;
            const DayCell cell = CellOf(code[w], w, t.IsHolidayColumn(c), o.weekPlanApplies);
            const int x = g.chartLeft + g.column * c;
            // start and end are tenths of the cell: 5 to 10 covers x + 20 to x + 40 in the
            // printout. In both outputs a cell is 8 units narrower than its column, which leaves
            // the gap between days.
            const int x1 = x + g.cell * cell.start / 10;
            const int x2 = x + g.cell * cell.end / 10;
            switch (cell.kind) {
                case CellKind::Working:
                    Box(p, x1, y1, x2, y2, white, black);
                    break;
                case CellKind::Free:
                    Box(p, x1, y1, x2, y2, white, white);
                    break;
                case CellKind::Holiday:
                    Box(p, x1, y1, x2, y2, yellow, g.holidayOutline);
                    break;
            }
        }
    }

    // Month frames.
    const int B = g.rowPitch * n + g.rowsTop + g.cellTop;
    p.setPen(pen2);
    p.setBrush(Qt::NoBrush);
    // Each month draws its own right side, so January's left edge remains to be drawn. All these
    // lines pause between weeksTop and stripBottom, where the strip is divided by weeks instead.
    const int januaryLeft = MonthLeftOf(g, t, 1);
    Line(p, januaryLeft, g.stripTop, januaryLeft, g.weeksTop);
    Line(p, januaryLeft, g.stripBottom, januaryLeft, B);
    for (int m = 1; m <= 12; ++m) {
        const int xl = MonthLeftOf(g, t, m), xr = MonthLeftOf(g, t, m + 1);
        p.drawPolyline(QPolygon({QPoint(xl, g.stripTop), QPoint(xr, g.stripTop), QPoint(xr, g.weeksTop)}));
        p.drawPolyline(QPolygon({QPoint(xr, g.stripBottom), QPoint(xr, B), QPoint(xl, B)}));
    }

    // Names.
    p.setPen(pen1);
    p.setFont(OverviewFont(g.namePt));
    for (int r = 1; r <= n; ++r) {
        if (!rowVisible(r)) continue;
        const int y1 = g.rowPitch * (r - 1) + g.rowsTop + g.cellTop;
        const QRect clip(QPoint(g.nameLeft + 8, y1 + g.nameClipInsetY),
                         QPoint(g.nameRight - 8, y1 + g.cellHeight - g.nameClipInsetY));
        // This clip is what cuts a long name at its box. IntersectClip respects a clip the painter
        // already has, and restore lifts this one before the next row.
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
        TextAt(p, g.nameTextX, y1 + g.nameTextDy, o.names.value(r - 1));
        p.restore();
    }

    // Month names, week numbers, week ranges.
    p.setFont(OverviewFont(g.monthNamePt));
    for (int m = 1; m <= 12; ++m) TextAt(p, MonthLeftOf(g, t, m) - 2 + 80, g.monthNameY, MonthCaption(m));
    p.setFont(OverviewFont(printout ? 8 : 12));
    for (const WeekNumberLabel& label : StripWeekNumbers(t, WeekNumberUse::Outputs).labels)
        TextAt(p, g.weekNumberX + week * label.slot, g.weekNumberY,
               QString::asprintf(g.weekNumberFormat, label.number));
    for (int j = 0; j < std::min<qsizetype>(53, o.weekRanges.size()); ++j)
        TextAt(p, g.weekNumberX + week * j, g.rangeY, o.weekRanges[j].PaddedText());

    // School holidays and the weekend gaps in their band.
    const QColor blue(0x00, 0x00, 0xFF);
    const bool absences = o.kind == YearChartKind::Absences;
    // The absence printout's bar begins a unit left of the day and its weekend masks
    // reach back over Friday's gap; the week that holds 1 January keeps its weekend.
    const int startShift = absences && printout ? -1 : g.holidayStartShift;
    const int maskLeft = absences ? 1459 : 1472;
    for (const DaySpan& span : o.schoolHolidays) {
        // The span includes its last day: endDay has no - 1, which gives the right edge of that
        // column. With a start shift of 2, a one day span is 46 units wide in the printout.
        const int x1 = MonthLeftOf(g, t, span.startMonth) + g.column * (span.startDay - 1) + startShift;
        const int x2 = MonthLeftOf(g, t, span.endMonth) + g.column * span.endDay;
        Box(p, x1, g.holidayTop, x2, g.holidayBottom, blue, blue);
    }
    for (int k = 1; k <= 53; ++k) {
        if (printout) {
            // 336 is seven columns, so each mask ends on a Monday. For k = 1 that is 1896;
            // Saturday's column starts at 1800, and the mask at 1795 for absences or at 1808
            // otherwise. Holiday bars run straight across weekends, so the masks have to come
            // after them.
            Box(p, maskLeft + 336 * k, g.holidayTop, 1560 + 336 * k, g.holidayBottom, white, white);
        } else {
            // For k = 1 the mask runs from 649 to 695, just before the Monday at 696. The
            // picture's week lines cross this band, so the second box, two units wide and
            // therefore all outline, restores the black line that bar and mask covered.
            Box(p, 481 + 168 * k, g.holidayTop, 527 + 168 * k, g.holidayBottom, white, white);
            Box(p, 527 + 168 * k, g.holidayTop, 529 + 168 * k, g.holidayBottom, white, black);
        }
    }

    // Bars: the recurring mark is white in both outputs, also on a green bar.
    for (const OutputBar& bar : o.outputBars) {
        if (!rowVisible(bar.row)) continue;
        const QColor colour = bar.type == OutputBarType::RecurringMark ? white
                              : bar.type == OutputBarType::Overflow    ? black
                                                                       : ToQColor(bar.colour);
        const QRect rect = OutputBarRect(output, t, bar);
        if (!rect.isEmpty()) p.fillRect(rect, colour);
    }
}
