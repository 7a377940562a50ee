#include "vacation/yearappointmentsimages.h"

#include <QPainter>
#include <cmath>

#include "core/colours.h"
#include "vacation/yearappointmentschart.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0), kGray(0x80, 0x80, 0x80), kWhite(Qt::white), kBlack(Qt::black),
    kYellow(0xFF, 0xFF, 0x00), kBlue(0x00, 0x00, 0xFF);

QImage NewImage(int width, int height, const OverviewLook& look, const QColor& background) {
    QImage image(width, height, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(look.pixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(background);
    return image;
}

// "MS SANS SERIF" 8 on screens above 96 pixels per inch, else 10.
QFont ScreenFont(const OverviewLook& look) { return OverviewFont(look.pixelsPerInch > 96 ? 8 : 10); }

void TextAt(QPainter& p, int x, int y, const QString& text, const QColor& colour,
            const QColor& background = Qt::transparent) {
    const QRect box = p.fontMetrics().boundingRect(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    if (background.alpha() != 0) p.fillRect(box, background);
    p.setPen(colour);
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Right and bottom edges excluded, as the records give them; a record whose
// y2 lies above y1 covers y2 .. y1 - 1.
void Fill(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (y2 < y1) std::swap(y1, y2);
    if (x2 > x1 && y2 > y1) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

bool IsTodayYear(const YearAppointmentsOverview& o, const OverviewLook& look) {
    return o.tables.year == look.todayYear;
}

}  // namespace

QImage DrawChartImage(const YearAppointmentsOverview& o, const OverviewLook& look) {
    const int n = o.RowCount();
    QImage image = NewImage(kScreenDayColumnWidth * kYearDayColumns, kScreenRowHeight * n + 16, look, kSilver);
    QPainter p(&image);
    const YearTables& t = o.tables;
    for (int r = 1; r <= n; ++r) {
        const int e = r - 1;
        if (e > 0 && e % 5 == 0) {
            p.setPen(kGray);
            p.drawLine(0, 28 * e + 4, image.width(), 28 * e + 4);
        }
        const QString& code = o.weekPlanCodes[e];
        for (int c = 0; c < kYearDayColumns; ++c) {
            const int w = c % 7;
            const DayCell cell = CellOf(code[w], w, t.IsHolidayColumn(c), o.weekPlanApplies);
            const QColor colour = cell.kind == CellKind::Holiday ? kYellow
                                  : cell.kind == CellKind::Free  ? kSilver
                                                                 : kWhite;
            Fill(p, 12 * c + 8 + cell.start, 28 * r - 20, 12 * c + 8 + cell.end, 28 * r, colour);
        }
    }
    const int B = 28 * n + 4;
    p.setPen(ToQColor(look.frameColour));
    for (int m = 1; m <= 12; ++m) {
        const int left = t.monthLeft[m - 1], right = t.monthLeft[m];
        p.drawPolyline(QPolygon({QPoint(right, 0), QPoint(right, B), QPoint(left, B)}));
        if (m == 1) p.drawLine(left, B, left, -1);
    }
    if (look.weekSeparators) {
        p.setPen(ToQColor(look.weekSeparatorColour));
        for (int k = 1; k <= 53; ++k) p.drawLine(84 * k + 6, 0, 84 * k + 6, B);
    }
    for (const ScreenBar& bar : o.screenBars) Fill(p, bar.x1, bar.y1, bar.x2, bar.y2, ToQColor(bar.colour));
    return image;
}

QImage DrawStripImage(const YearAppointmentsOverview& o, const OverviewLook& look) {
    QImage image = NewImage(kScreenDayColumnWidth * kYearDayColumns, kStripHeight, look, kSilver);
    QPainter p(&image);
    p.setFont(ScreenFont(look));
    const YearTables& t = o.tables;
    const QColor frame = ToQColor(look.frameColour);
    const QPen pen1(frame, 1), pen2(frame, 2, Qt::SolidLine, Qt::FlatCap);
    const bool thisYear = IsTodayYear(o, look);
    for (int m = 1; m <= 12; ++m) {
        const int left = t.monthLeft[m - 1], right = t.monthLeft[m];
        const bool today = thisYear && m == look.todayMonth;
        TextAt(p, left + 80, 21, MonthCaption(m), today ? kWhite : frame,
               today ? frame : QColor(Qt::transparent));
        p.setPen(pen1);
        p.drawLine(right, 20, right, 39);
        p.drawLine(right, 82, right, 100);
        if (m == 1) {
            p.drawLine(left, 18, left, 39);
            p.drawLine(left, 82, left, 100);
        }
        p.setPen(pen2);
        p.drawLine(left, 19, right, 19);
        p.drawLine(left, 39, right, 39);
    }
    for (const WeekRangeLabel& label : o.weekRanges) TextAt(p, label.x, 60, label.Text(), frame);
    for (const DaySpan& span : o.schoolHolidays)
        Fill(p, t.monthLeft[span.startMonth - 1] + 12 * (span.startDay - 1) + 2, 78,
             t.monthLeft[span.endMonth - 1] + 12 * span.endDay, 82, kBlue);
    for (int k = 1; k <= 53; ++k) Fill(p, 84 * k - 18, 78, 84 * k + 6, 82, kSilver);
    p.setPen(pen1);
    p.drawLine(6, 39, 140, 39);
    p.drawLine(6, 40, 6, 82);

    const WeekNumberStrip strip = StripWeekNumbers(t, WeekNumberUse::Window);
    for (const WeekNumberLabel& label : strip.labels) {
        const bool today = label.slot > 0 && thisYear && label.number == look.todayWeekNumber;
        if (label.slot > 0) {
            p.setPen(pen1);
            p.drawLine(84 * label.slot + 6, 40, 84 * label.slot + 6, 82);
        }
        TextAt(p, 84 * label.slot + 22, 42, QString::asprintf(" %2.2i ", label.number), today ? kWhite : frame,
               today ? frame : QColor(Qt::transparent));
    }
    const int k = strip.endSlot;
    p.setPen(pen1);
    p.drawLine(84 * k + 6, 40, 84 * k + 6, 82);
    p.drawLine(84 * k - 125, 39, 84 * k + 7, 39);
    p.drawLine(6, 82, 84 * k + 7, 82);

    static const QString initials = QStringLiteral("MDMDFSS");
    const int first = t.Column(1, 1), last = t.Column(12, 31);
    for (int c = first; c <= last; ++c)
        if (c % 7 < 5) TextAt(p, 12 * c + 8, 84, initials.mid(c % 7, 1), kGray);
    if (thisYear && look.todayMonth >= 1 && look.todayMonth <= 12) {
        const int c = t.Column(look.todayMonth, look.todayDay);
        TextAt(p, 12 * c + 8, 84, initials.mid(c % 7, 1), kWhite, frame);
    }
    return image;
}

QImage DrawNameImage(const YearAppointmentsOverview& o, const OverviewLook& look) {
    const int n = o.RowCount();
    QImage image = NewImage(kScreenNameColumnWidth, kScreenRowHeight * n + 16, look, kGray);
    QPainter p(&image);
    p.setFont(ScreenFont(look));
    for (int r = 1; r <= n; ++r) {
        const int e = r - 1;
        if (e > 0 && e % 5 == 0) {
            p.setPen(kSilver);
            p.drawLine(0, 28 * e + 4, 194, 28 * e + 4);
        }
        Fill(p, 7, 28 * r - 20, 189, 28 * r, kSilver);
        TextAt(p, 10, 28 * r - 18, QString::number(r), kGray);
        p.save();
        p.setClipRect(QRect(QPoint(10, 28 * r - 18), QPoint(175, 28 * r - 3)));
        TextAt(p, 42, 28 * r - 18, o.names.value(e), kBlack);
        p.restore();
    }
    return image;
}

QImage DrawCornerImage(const YearAppointmentsOverview& o, const OverviewLook& look) {
    QImage image = NewImage(kScreenNameColumnWidth, kStripHeight, look, kGray);
    QPainter p(&image);
    p.setFont(ScreenFont(look));
    TextAt(p, 151, 19, QStringLiteral("Monat"), kWhite);
    TextAt(p, 167, 40, QStringLiteral("KW"), kWhite);
    TextAt(p, 144, 58, QStringLiteral("Mo - Fr"), kWhite);
    // The rounded face is not on this system: its size in the sans face, bold.
    p.setFont(OverviewFont(look.pixelsPerInch > 96 ? 16 : 22, true));
    TextAt(p, 10, 64, QString::asprintf(" %i ", o.tables.year), kWhite);
    return image;
}
