/*
 * Paints a month of bookings and appointments as a chart with one row per day and returns the sums
 * gathered on the way. MakeTimeAxis and StepOf map times to five-minute steps, LayOutMonthRows
 * maps days to rows, and DrawTimeGraphic uses both to paint the hour strip and the month. Times
 * travel as numbers such as 830 for 8:30, which compare directly but must be split before minutes
 * are counted. Later layers cover earlier ones, and the closing loop needs the minutes and spans
 * of all entries.
 */
#include "timerec/timegraphic.h"

#include <QPainter>

#include "core/textcut.h"
#include "timerec/bookingdisplay.h"

namespace {

const QColor kLightGrey(216, 216, 216), kStripGrey(180, 180, 180), kPaleYellow(255, 255, 198),
    kSilver(192, 192, 192), kGrey(128, 128, 128), kMaroon(128, 0, 0);

// Lets the fixed-column lookups run on short lines: outside the text the answer is a null
// character, which matches none of the letters tested for.
QChar At(const QString& s, int i) {
    return i >= 0 && i < s.size() ? s[i] : QChar();
}
int Number(const QString& line, int at, int n) {
    return line.mid(at, n).trimmed().toInt();
}
// "08:30" gives 8 * 100 + 30 = 830. Blank or missing columns count as 0.
int Hhmm(const QString& line, int at) {
    return Number(line, at, 2) * 100 + Number(line, at + 3, 2);
}
int LimitHhmm(const QString& text) {
    if (text.size() < 5 || text.startsWith(u'-')) return 0;
    return Hhmm(text, 0);
}

// A rectangle in the (left, top)-(right, bottom) convention, right and bottom outside.
QRect Box(int l, int t, int r, int b) {
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// An invalid bg, as QColor() makes, leaves the ground visible. The pen stays at fg afterwards, so
// lines drawn next have to set their own colour.
void TextOn(QPainter& p, int x, int y, const QString& text, const QColor& fg, const QColor& bg) {
    const QFontMetrics fm(p.font());
    const QRect r(x, y, fm.horizontalAdvance(text), fm.height());
    if (bg.isValid()) p.fillRect(r, bg);
    p.setPen(fg);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

// On an axis from 600, 830 gives 8 * 12 + 6 - 72 = 30. Minutes round down, so 832 gives 30 too,
// and a time before the axis gives a negative step.
int TimeAxis::StepOf(int hhmm) const {
    auto step = [](int t) { return (t / 100) * 12 + (t % 100) / 5; };
    return step(hhmm) - step(fromHhmm);
}

TimeAxis MakeTimeAxis(int from, int to) {
    TimeAxis a;
    a.fromHhmm = from;
    // Fewer than one hour leaves no step to draw on; one hour is the least shown.
    if (to - from < 100) to = from + 100;
    a.toHhmm = to;
    a.hours = (to - from) / 100;
    a.steps = a.hours * 12;
    // Whole pixels per step keep bars and ticks in line; the width follows from the rounded value
    // and may fall short of kGraphicAxisRoom.
    a.pixelsPerStep = kGraphicAxisRoom / a.steps;
    a.width = a.pixelsPerStep * a.steps;
    a.clientWidth = a.width + 194;
    return a;
}

// rowTop is indexed by the day, from 1. Each Monday, the 1st included, moves itself and the days
// after it down one row to make room for a heading: if the 6th is the first Monday, it sits 5 + 1
// rows below the top.
MonthRows LayOutMonthRows(int year, int month) {
    MonthRows r;
    const QDate first(year, month, 1);
    if (!first.isValid()) return r;
    r.days = first.daysInMonth();
    r.firstIsMonday = first.dayOfWeek() == 1;
    int mondaysSoFar = 0;
    for (int d = 1; d <= r.days; ++d) {
        if (QDate(year, month, d).dayOfWeek() == 1) {
            r.mondays.push_back(d);
            ++mondaysSoFar;
        }
        r.rowTop[d] = 12 + kGraphicRowHeight * (d - 1 + mondaysSoFar);
    }
    return r;
}

QString DayTotalText(int m) {
    return QString::asprintf(" %.2i:%.2i ", m / 60, m % 60);
}

// From 100 hours on the third digit replaces the leading blank, which keeps the length: 5999 gives
// " 99:59 " and 6000 gives "100:00 ".
QString MonthTotalText(int m) {
    return m / 60 < 100 ? QString::asprintf(" %.2i:%.2i ", m / 60, m % 60)
                        : QString::asprintf("%.3i:%.2i ", m / 60, m % 60);
}

// Spans that only touch do not overlap: 800 to 1200 goes with 1200 to 1300, but not with 1155 to
// 1300. A span with an end at 0 is left out.
bool SpansOverlap(const std::vector<std::pair<int, int>>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = i + 1; j < s.size(); ++j) {
            const auto [fi, ti] = s[i];
            const auto [fj, tj] = s[j];
            if (fi > 0 && ti > 0 && fj > 0 && tj > 0 && fj < ti && tj > fi) return true;
        }
    return false;
}

// A leading "~" marks a private entry, whose text is replaced unless showPrivate is set.
QString AppointmentBarText(const QString& description, const QString& kindName, bool showPrivate) {
    if (description.isEmpty()) return u' ' + kindName;
    if (description.startsWith(u'~') && !showPrivate) return QStringLiteral("ausgeblendet");
    return description;
}

QRect LegendBox(int i, QPoint o) {
    const int g = (i / 3) * 4;
    const int l = o.x() + g + 19 * i + 53;
    return Box(l, o.y() + 4, l + 16, o.y() + 17);
}

// Repeats LegendBox's formula for the left edge, so a change to the spacing has to be made in
// both. A point on no box gives -1.
int LegendBoxAt(QPoint p, QPoint o) {
    for (int i = 0; i < 12; ++i) {
        const int g = (i / 3) * 4;
        const int l = o.x() + g + 19 * i + 53;
        if (p.x() > l && p.x() < l + 17 && p.y() > o.y() + 4 && p.y() < o.y() + 17) return i;
    }
    return -1;
}

TimeGraphicResult DrawTimeGraphic(const TimeGraphicInput& in, const TimeAxis& ax, QImage& strip,
                                  QImage& month) {
    TimeGraphicResult res;
    const int x0 = kGraphicAxisLeft, P = ax.pixelsPerStep, W = ax.width, H = ax.hours;
    const int vf = ax.fromHhmm, vt = ax.toHhmm;
    QFont small(QStringLiteral("Arial"), 9), large(QStringLiteral("Arial"), 10);

    // The hour strip with the break windows.
    {
        QPainter p(&strip);
        p.fillRect(strip.rect(), kStripGrey);
        for (int w = 0; w < 3; ++w) {
            const QString& b = in.breakWindows[w];
            if (b.size() < 13 || b[1] != u'1') continue;
            // Characters 2 to 4 hold a length in minutes, 5 to 8 the start, 9 to 12 the end. With
            // 030, 1200 and 1400 the white band runs from 12:00 to 14:00 and its first 30 / 5 = 6
            // steps turn grey.
            const int from = b.mid(5, 4).toInt(), to = b.mid(9, 4).toInt(), n = b.mid(2, 3).toInt() / 5;
            if (from <= 0) continue;
            const int a = ax.StepOf(from), bb = ax.StepOf(to);
            p.fillRect(Box(x0 + a * P + 1, 40, x0 + bb * P, 48), Qt::white);
            p.fillRect(Box(x0 + a * P + 1, 40, x0 + (a + n) * P, 48), kGrey);
            if (w == 0) {
                p.setFont(small);
                TextOn(p, x0 + a * P - 40, 37, QStringLiteral("Pause"), Qt::black, kStripGrey);
            }
        }
        p.setFont(large);
        p.setPen(Qt::black);
        for (int h = 0; h <= H; ++h) {
            const int x = x0 + h * 12 * P;
            TextOn(p, x - 7, 8, QString::asprintf("%2i", vf / 100 + h), Qt::black, QColor());
            p.drawLine(x, 24, x, 32);
        }
    }

    const MonthRows rows = LayOutMonthRows(in.year, in.month);
    QPainter p(&month);
    p.fillRect(month.rect(), kSilver);
    p.setFont(small);
    std::array<std::vector<std::pair<int, int>>, 32> spans;

    // Booking bars.
    for (const QString& line : in.bookingLines) {
        const int d = Number(line, 0, 2);
        if (d < 1 || d > rows.days) continue;
        const int y = rows.rowTop[d];
        // Takes the minutes printed in the line, not the length of the bar, so the clipping below
        // does not change them.
        if (line.size() >= 56) res.dayMinutes[d] += Number(line, 53, 2) * 60 + Number(line, 56, 2);
        int come = Hhmm(line, 10);
        const bool cancelled = At(line, 7) == u'S';
        const bool open = At(line, 30) == u'*';
        if (cancelled || IsDamagedDisplayLine(line)) continue;
        int go = open ? in.nowHhmm : Hhmm(line, 18);
        if (go < come) go = 2400;  // a night shift: its day ends at midnight
        // Recorded before the clipping, so overlaps outside the visible hours are found too.
        spans[d].push_back({come, go});
        if (go <= vf || (come < vf && vf < go))
            TextOn(p, 58, y + 3, QStringLiteral("< "), Qt::black, kSilver);
        if (come >= vt || (go > vt && vt >= come))
            TextOn(p, x0 + W + 2, y + 3, QStringLiteral(" >"), Qt::black, kSilver);
        // On an axis from 600, a booking 530 to 1400 is drawn from 600; one from 400 to 530 stays
        // unclipped, fails the test for a bar and leaves just its mark at the edge.
        if (come < vf && vf < go) come = vf;
        if (come < vt && vt < go) go = vt;
        if (open) TextOn(p, x0 + W + 2, y + 3, QStringLiteral("***"), Qt::black, kSilver);
        if (come < vt && go > vf)
            p.fillRect(Box(x0 + ax.StepOf(come) * P + 1, y + 2, x0 + ax.StepOf(go) * P - 1, y + 20),
                       kPaleYellow);
    }

    // Day rows over the bars.
    std::vector<int> headerTops;
    for (int d = 1; d <= rows.days; ++d) {
        const int y = rows.rowTop[d];
        const QDate date(in.year, in.month, d);
        const int wd = date.dayOfWeek();
        const bool holiday = in.isHoliday && in.isHoliday(d);
        if (wd == 1) {
            if (d > 1) {
                p.fillRect(Box(8, y - 28, 56, y - 8), kGrey);
                TextOn(p, 11, y - 25, QStringLiteral("KW %1").arg(date.weekNumber()), Qt::white, QColor());
                headerTops.push_back(y - 25);
            }
            p.setPen(kGrey);
            p.drawLine(x0, y - 5, x0 + W, y - 5);
        }
        const bool today = date == in.today;
        // The first match wins: today covers a holiday, and a holiday covers a weekend.
        const QColor box = today     ? in.frameColour
                           : holiday ? QColor(Qt::yellow)
                           : wd >= 6 ? kLightGrey
                                     : QColor(Qt::white);
        p.fillRect(Box(8, y - 3, 56, y + 17), box);
        static const char* const names[] = {"Mo,", "Di,", "Mi,", "Do,", "Fr,", "Sa,", "So,"};
        const QColor ink = today ? QColor(Qt::white) : QColor(Qt::black);
        TextOn(p, 11, y, QString::fromLatin1(names[wd - 1]), ink, QColor());
        TextOn(p, 33, y, QStringLiteral("%1.").arg(d), ink, QColor());
        p.setPen(kGrey);
        if (d == 1) p.drawLine(x0, y - 5, x0 + W, y - 5);
        p.drawLine(x0, y + 20, x0 + W, y + 20);
        // Half hours get a full-height line and quarters a short one; the optional five-minute
        // ticks leave out every third step, where those lines already stand.
        for (int h = 0; h < H; ++h) {
            const int xh = x0 + h * 12 * P;
            p.setPen(vf / 100 + h == 12 ? QColor(Qt::black) : kGrey);
            p.drawLine(xh, y - 4, xh, y + 20);
            p.setPen(kGrey);
            p.drawLine(xh + 6 * P, y - 4, xh + 6 * P, y + 20);
            p.drawLine(xh + 3 * P, y + 12, xh + 3 * P, y + 20);
            p.drawLine(xh + 9 * P, y + 12, xh + 9 * P, y + 20);
            if (in.fiveMinuteTicks)
                for (int k = 1; k <= 11; ++k)
                    if (k % 3 != 0) p.drawLine(xh + k * P, y + 18, xh + k * P, y + 20);
        }
        p.drawLine(x0 + H * 12 * P, y - 4, x0 + H * 12 * P, y + 20);
        const QChar c = At(in.weekPlan, wd - 1);
        // All offsets count from x0; with an axis from 600, noon is 6 * 12 * P. Plan character 2
        // shades from noon to the end of working hours, 3 from their start to noon, 4 all of them.
        const int noon = ((1200 - vf) / 100) * 12 * P, a = ax.StepOf(in.workHoursFrom),
                  b = ax.StepOf(in.workHoursTo);
        int left = 0, right = 0;
        if (c == u'2')
            left = noon + 3, right = b * P + 1;
        else if (c == u'3')
            left = a * P, right = noon;
        else if (c == u'4')
            left = a * P, right = b * P + 1;
        if (left + right > 0 && in.weekPlanApplies && in.weekPlanApplies(wd - 1, holiday)) {
            p.fillRect(Box(x0 + left, y + 4, x0 + right, y + 20), kLightGrey);
            TextOn(p, x0 + left + 10, y + 5, QStringLiteral("frei"), kGrey, QColor());
        }
    }

    // Appointments that count as working time.
    static const QString letters = QStringLiteral("EISGUKOFTPAR");
    int lastDay = 0, stagger = -2;
    for (const QString& line : in.monthList) {
        const QChar k = At(line, 25);
        // The position in letters, counted from 1, is the kind; a line too short for the column is
        // not found and drops out as 0.
        const int kind = letters.indexOf(k) + 1;
        if (kind <= 0) continue;
        const bool counts = k == u'U' || k == u'K' || At(in.externalFlags, kind - 1) == u'1';
        if (!counts || line.mid(8, 2) == QLatin1String("KW") || At(line, 16) == u'e') continue;
        const int d = Number(line, 0, 2);
        if (d < 1 || d > rows.days) continue;
        const int y = rows.rowTop[d];
        // The offset starts over with each new day, which relies on the list being in day order.
        if (d != lastDay) {
            lastDay = d;
            stagger = -2;
        }
        // 115 to 130 stands for an all-day entry. Kinds G, U and K swap it for the working hours
        // below; others keep it and count 15 minutes.
        int from = 115, to = 130;
        if (!line.mid(11).startsWith(QLatin1String("ganztags"))) {
            from = Hhmm(line, 11);
            to = Hhmm(line, 19);
        }
        const bool recurring = At(line, 24) == u'W';
        const QString text = MidCharacters(line, 27, 61);
        const bool allDay = (k == u'G' || k == u'U' || k == u'K') && from == 115 && to == 130;
        if (allDay) {
            from = in.workHoursFrom;
            to = in.workHoursTo;
            // Drops the first character and joins the digits: " 07:42" becomes 742, which counts
            // as 7 * 60 + 42 = 462 minutes.
            QString n = in.targetPerDay.left(8).mid(1);
            n.remove(u' ');
            n.remove(u':');
            const int v = n.toInt();
            // Like the account: the day's target only on a day the target counts.
            const bool workingDay =
                QDate(in.year, in.month, d).dayOfWeek() <= 5 && !(in.isHoliday && in.isHoliday(d));
            if (workingDay) res.dayMinutes[d] += v / 100 * 60 + v % 100;
        } else {
            // 1245 to 1315 is 795 - 765 = 30 minutes; subtracting the numbers unsplit would give
            // 70.
            res.dayMinutes[d] += (to / 100 * 60 + to % 100) - (from / 100 * 60 + from % 100);
        }
        spans[d].push_back({from, to});
        if (to <= vf || (from < vf && vf < to)) TextOn(p, 58, y + 3, QStringLiteral("<"), Qt::black, kSilver);
        if (from >= vt || (to > vt && vt >= from))
            TextOn(p, x0 + W + 2, y + 3, QStringLiteral(">"), Qt::black, kSilver);
        if (from < vf && vf < to) from = vf;
        if (from < vt && vt < to) to = vt;
        const QColor fill = in.kindFill ? in.kindFill(kind) : QColor(Qt::lightGray);
        const QColor ink = in.kindText ? in.kindText(kind) : QColor(Qt::black);
        if (from >= vf && to <= vt) {
            const int a = ax.StepOf(from), b = ax.StepOf(to);
            const int s = stagger;
            p.setPen(fill);
            p.setBrush(fill);
            p.drawRoundedRect(Box(x0 + a * P, y - s, x0 + b * P + 1, y + 16 - s), 1.5, 1.5);
            p.setBrush(Qt::NoBrush);
            if (in.descriptions) {
                const QString shown = AppointmentBarText(text, in.kindNames.value(kind - 1), in.showPrivate);
                // The clip keeps a long text inside its bar, and restore lifts it for the drawing
                // that follows.
                p.save();
                p.setClipRect(Box(x0 + a * P + 3, y - s, x0 + b * P - 2, y + 16 - s));
                TextOn(p, x0 + a * P + 4 + (recurring ? 8 : 0), y - s, shown, ink, QColor());
                p.restore();
            }
            if (recurring) {
                const int m = in.descriptions ? 4 : 2;
                p.fillRect(Box(x0 + a * P + 2, y - s + m, x0 + a * P + 6, y + 16 - s - m), ink);
            }
        }
        // Shifts the day's next bar upwards so that overlapping ones stay visible: the offsets run
        // -2, 0, 2, 4, 6, then -1, 1, 3 and on.
        stagger += 2;
        if (stagger == 8) stagger = -1;
    }

    // Core time and booking limits.
    const int nRows = rows.days + int(rows.mondays.size());
    // Starts lower when the 1st is a Monday, since a heading row then comes first. The 25 is the
    // row distance, so a change to kGraphicRowHeight has to be made here as well.
    const int top = 12 + (rows.firstIsMonday ? 20 : -4), bottom = 12 + 25 * (nRows - 1) + 20;
    auto vertical = [&](int x, const QColor& colour) {
        p.setPen(colour);
        p.drawLine(x, top, x, bottom);
        // Silver over the heading rows breaks the line there.
        p.setPen(kSilver);
        for (int yk : headerTops) p.drawLine(x, yk - 5, x, yk + 21);
    };
    const int coreFrom = x0 + ax.StepOf(in.workHoursFrom) * P, coreTo = x0 + ax.StepOf(in.workHoursTo) * P;
    if (in.coreTimeLines) {
        vertical(coreFrom, Qt::white);
        vertical(coreTo, Qt::white);
    }
    int limitFrom = x0 + ax.StepOf(LimitHhmm(in.limitFrom)) * P,
        limitTo = x0 + ax.StepOf(LimitHhmm(in.limitTo)) * P;
    // One pixel aside keeps both lines visible when a limit falls on the core time.
    if (in.coreTimeLines && limitFrom == coreFrom) ++limitFrom;
    if (in.coreTimeLines && limitTo == coreTo) ++limitTo;
    vertical(limitFrom, kMaroon);
    vertical(limitTo, kMaroon);

    // Day sums, overlap marks and the total.
    for (int d = 1; d <= rows.days; ++d) {
        const int y = rows.rowTop[d];
        res.dayOverlaps[d] = SpansOverlap(spans[d]);
        if (res.dayOverlaps[d]) {
            res.overlap = true;
            TextOn(p, x0 + W + 62, y + 3, QStringLiteral("?"), Qt::white, Qt::red);
        }
        const int m = res.dayMinutes[d];
        if (m > 0) {
            TextOn(p, x0 + W + 22, y + 3, DayTotalText(m), Qt::black, Qt::white);
            // Each day shows its own sum, but the total stops at periodLastDay, the day the
            // caption names.
            if (d <= in.periodLastDay) res.totalMinutes += m;
        }
    }
    res.totalCaption =
        QStringLiteral(" Summe Ist-Zeit bis einschl. %1.%2. ").arg(in.periodLastDay).arg(in.month);
    res.totalText = MonthTotalText(res.totalMinutes);
    return res;
}
