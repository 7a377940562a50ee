/*
 * Lays out, draws and hit-tests a whole year on one fixed canvas. LayOutYearCalendar fills the
 * twelve month grids; the holiday, school holiday and today marks stay empty until they are set
 * from outside, and only the painting reads them. PaintYearCalendar and CalendarHitAt walk the
 * same grids with the same origins and cell pitch, so a change of geometry in one has to be made
 * in the other. DayInCell and CalendarRowInUse decide for both which cells and rows count.
 */
#include "vacation/yearcalendar.h"

#include <QPainter>

#include "core/textcut.h"

namespace {
const QColor kTitleGrey(0x9A, 0x9A, 0x9A), kMonthGrey(0xD8, 0xD8, 0xD8), kSilver(0xC0, 0xC0, 0xC0),
    kYellow(0xFF, 0xFF, 0x00), kBlue(0x00, 0x00, 0xFF), kYearGrey(0x80, 0x80, 0x80);
const char* const kMonthNames[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char* const kWeekdays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
constexpr int kColumn = 21, kRow = 18;

// The point is the text's top left, not its baseline; the box is only an anchor, since the text is
// not clipped to it.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 1000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// The day in cell (column i, row j), 0 when the cell holds none.
int DayInCell(const MonthGrid& g, int i, int j) {
    // Cells count from 1 across the rows, and FirstWeekday is the number of the cell that holds
    // the 1st. With FirstWeekday 3 and 31 days, cell 3 is day 1 and cell 33 is day 31; cells 2 and
    // 34 give 0.
    const int n = 7 * j + i + 1;
    return n >= g.FirstWeekday && n < g.FirstWeekday + g.DayCount ? n - g.FirstWeekday + 1 : 0;
}
}  // namespace

YearCalendar LayOutYearCalendar(int year) {
    YearCalendar c;
    c.year = year;
    // MarkUnused is what lets CalendarRowInUse recognise a February row without days.
    for (int m = 1; m <= 12; ++m) c.months[m - 1] = LayOutMonth(year, m, 1, ShortFebruaryRow::MarkUnused);
    return c;
}

QPoint CalendarMonthOrigin(int month0) {
    // Months stand 191 px apart across and 164 px down: June, index 5, falls in column 1 of row 1
    // and starts at (231, 268).
    return {40 + 191 * (month0 % 4), 104 + 164 * (month0 / 4)};
}

bool CalendarRowInUse(const MonthGrid& g, int row) {
    // Must come first: the row indexes g.Rows below.
    if (row < 0 || row > 5) return false;
    // A row the layout marks unused holds no day: the fifth of a 28-day
    // February that starts on a Monday.
    if (g.Rows[row][1] == kUnusedRow) return false;
    // The sixth row is needed once leading blanks and days pass five weeks: 31 days from a
    // Saturday give 31 + 6 - 1 = 36, while 30 days give 35 and fit in five.
    return row < 5 || g.DayCount + g.FirstWeekday - 1 > 35;
}

CalendarHit CalendarHitAt(const YearCalendar& c, QPoint pt, CalendarPointer pointer) {
    const int X = pt.x(), Y = pt.y();
    for (int m0 = 0; m0 < 12; ++m0) {
        const MonthGrid& g = c.months[m0];
        const QPoint o = CalendarMonthOrigin(m0);
        const int x0 = o.x(), y0 = o.y();
        if (x0 - 4 < X && X < x0 + 151 && y0 - 46 < Y && Y < y0 - 26) return {CalendarView::Month, m0 + 1, 1};
        for (int j = 0; j < 6; ++j) {
            if (!CalendarRowInUse(g, j)) continue;
            // Hovering has tighter bounds than clicking, 13 by 15 px against 21 by 17, so a click
            // just beside the number still counts.
            const bool onNumber =
                pointer == CalendarPointer::Hover
                    ? x0 - 26 < X && X < x0 - 12 && y0 + kRow * j < Y && Y < y0 + kRow * (j + 1) - 2
                    : x0 - 30 < X && X < x0 - 8 && y0 + kRow * j - 1 < Y && Y < y0 + kRow * j + 17;
            // Row 0 can open with blank cells, so its first day is given as 1 outright.
            if (onNumber) return {CalendarView::Week, m0 + 1, j == 0 ? 1 : g.Rows[j][1]};
        }
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 7; ++i) {
                const int d = DayInCell(g, i, j);
                if (d == 0) continue;
                const int x = x0 + kColumn * i, y = y0 + kRow * j;
                // The strict bounds take x + 2 to x + 22, exactly one column pitch, so
                // neighbouring days meet without overlap. Downwards they take 17 of the 18 px, and
                // the line between two rows hits nothing.
                if (x + 1 < X && X < x + 23 && y - 1 < Y && Y < y + 17) return {CalendarView::Day, m0 + 1, d};
            }
    }
    return {};
}

void PaintYearCalendar(QPainter& p, const YearCalendar& c, CalendarOutput output, const QFont& font) {
    const bool window = output == CalendarOutput::Window;
    p.fillRect(QRect(0, 0, kYearCalendarWidth, kYearCalendarHeight), window ? kSilver : QColor(Qt::white));
    p.setFont(font);
    for (int m0 = 0; m0 < 12; ++m0) {
        const MonthGrid& g = c.months[m0];
        const QPoint o = CalendarMonthOrigin(m0);
        const int x0 = o.x(), y0 = o.y();
        p.fillRect(QRect(QPoint(x0 - 4, y0 - 46), QPoint(x0 + 151, y0 - 26)), kTitleGrey);
        p.setPen(Qt::white);
        TextAt(p, x0 + 8, y0 - 44, QString::fromUtf8(kMonthNames[m0]));
        p.fillRect(QRect(QPoint(x0 - 4, y0 - 4), QPoint(x0 + 151, y0 + 109)), kMonthGrey);
        p.setPen(Qt::black);
        TextAt(p, x0 - 28, y0 - 23, QStringLiteral("KW"));
        for (int j = 0; j < 6; ++j) {
            // A row without days keeps its number, in silver.
            p.setPen(CalendarRowInUse(g, j) ? QColor(Qt::black) : kSilver);
            // In the window silver is the background too, so the number of an unused row shows
            // only on paper.
            TextAt(p, x0 - 26, y0 + kRow * j, g.WeekNumbers[j]);
        }
        p.setPen(Qt::black);
        for (int i = 0; i < 7; ++i)
            TextAt(p, x0 + kColumn * i + 4, y0 - 23, QString::fromLatin1(kWeekdays[i]));
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 7; ++i) {
                const int d = DayInCell(g, i, j);
                if (d == 0) continue;
                const int x = x0 + kColumn * i, y = y0 + kRow * j;
                if (c.holiday[m0][d]) {
                    p.setPen(kYellow);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRect(QPoint(x + 4, y + 1), QPoint(x + 19, y + 14)));
                }
                if (c.year == c.todayYear && m0 + 1 == c.todayMonth && d == c.todayDay) {
                    p.setPen(Qt::black);
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(QRect(QPoint(x + 1, y - 1), QPoint(x + 22, y + 16)), 1.5, 1.5);
                }
                // Drawn after both frames, so that neither covers the digits.
                p.setPen(Qt::black);
                TextAt(p, d < 10 ? x + 9 : x + 5, y, QString::number(d));
                if (c.schoolHoliday[m0][d] && i < 5) {
                    p.setPen(kBlue);
                    p.drawLine(x + 5, y + 15, x + 18, y + 15);
                    // Dots in the grid's own grey on every second pixel break the blue line into a
                    // dotted one: blue remains at x + 6, x + 8 and so on to x + 18.
                    p.setPen(kMonthGrey);
                    for (int dot = x + 5; dot <= x + 17; dot += 2) p.drawPoint(dot, y + 15);
                }
            }
    }
    // Legend, year and (in the window) the instruction line.
    const int legendTop = kYearCalendarLegendTop, legendLeft = kYearCalendarLegendLeft;
    p.setPen(Qt::gray);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(legendLeft, legendTop, 160, 24));
    p.fillRect(QRect(legendLeft + 8, legendTop + 10, 10, 6), kYellow);
    // The face here is wider than the legend was laid out for: the second box stands further right.
    p.fillRect(QRect(legendLeft + 88, legendTop + 10, 10, 6), kBlue);
    p.setPen(Qt::black);
    TextAt(p, legendLeft + 24, legendTop + 6, QStringLiteral("Feiertag"));
    TextAt(p, legendLeft + 104, legendTop + 6, QStringLiteral("Ferien"));
    QFont large = font;
    large.setPixelSize(37);
    large.setBold(true);
    p.setFont(large);
    p.setPen(kYearGrey);
    TextAt(p, 680, 16, QString::number(c.year));
    p.setFont(font);
    if (window) {
        p.setPen(Qt::black);
        TextAt(
            p, 40, 24,
            QStringLiteral(
                "Klick auf Monatsbezeichnung, KW-Nummer oder Tagesdatum zeigt entsprechende Übersicht an"));
    }
}

QString YearCalendarCaption(int year) {
    return QStringLiteral("  Jahreskalender ") + QString::number(year);
}

QString HolidayHintLine(int day, int month, const QString& name) {
    // Day 3 of month 10 gives "0310=". The name is joined on outside the format, so a percent sign
    // in it stays plain text.
    return QString::asprintf("%2.2i%2.2i=", day, month) + LeftCharacters(name, 25);
}
