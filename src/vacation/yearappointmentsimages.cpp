/*
 * Describes the parts of the on-screen year view as pictures that are painted on request. Each
 * builder passes NewPicture a size, a background and a drawing routine, and Region later has that
 * routine paint the area asked for. The chart and both name columns share a grid of 28 units per
 * row, so they line up side by side, and they skip rows outside the painted area. The chart, strip
 * and name pictures refer to the overview they were built from, which must outlive them; the other
 * pictures hold copies of their data.
 */
#include "vacation/yearappointmentsimages.h"

#include <QPainter>
#include <cmath>

#include "core/colours.h"
#include "vacation/yearappointmentschart.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0), kGray(0x80, 0x80, 0x80), kWhite(Qt::white), kBlack(Qt::black),
    kYellow(0xFF, 0xFF, 0x00), kBlue(0x00, 0x00, 0xFF);

// Nothing is painted here; draw is stored for later. The resolution becomes dots per metre, with
// 0.0254 metres to the inch: 96 pixels per inch gives 3780.
OverviewPicture NewPicture(int width, int height, const OverviewLook& look, const QColor& background,
                           PictureDrawing draw) {
    return {QSize(width, height), background, static_cast<int>(std::lround(look.pixelsPerInch / 0.0254)),
            std::move(draw)};
}

// The part of the drawing the painter's device holds.
QRect PaintedArea(const QPainter& p) {
    // Inverting the transform maps the device back to drawing coordinates. A device 100 high whose
    // painter is shifted up by 280 yields rows 280 to 379.
    return p.transform().inverted().mapRect(QRect(0, 0, p.device()->width(), p.device()->height()));
}

// Row r (from 1) with its separator line above and what its texts may reach below.
bool RowInside(const QRect& area, int r) {
    // The row's box covers 28 * r - 20 to 28 * r - 1. The wider range, 24 to 64 for row 2, also
    // takes in the separator at 28 * r - 24, which is drawn along with the row below it.
    return 28 * r - 32 <= area.bottom() && 28 * r + 8 >= area.top();
}

// "MS SANS SERIF" 8 on screens above 96 pixels per inch, else 10.
QFont ScreenFont(const OverviewLook& look) {
    return OverviewFont(look.pixelsPerInch > 96 ? 8 : 10);
}

// A background is painted just as large as the measured text, so spaces around a label become its
// margin; the transparent default paints none. The pen is left in the text colour, and callers
// that draw lines afterwards must set theirs again.
void TextAt(QPainter& p, int x, int y, const QString& text, const QColor& colour,
            const QColor& background = Qt::transparent) {
    const QRect box =
        p.fontMetrics().boundingRect(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    if (background.alpha() != 0) p.fillRect(box, background);
    p.setPen(colour);
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Right and bottom edges excluded, as the records give them; a record whose
// y2 lies above y1 covers y2 .. y1 - 1.
void Fill(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
    // Swapped y values are put in order, but a span whose x2 is not beyond x1 draws nothing.
    if (y2 < y1) std::swap(y1, y2);
    if (x2 > x1 && y2 > y1) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

// The boundary line left of the first day of month (13: after 31 December).
int MonthLeftOf(const YearTables& t, int month, int columnWidth) {
    // The 6 is the left margin, and cells start 2 units further right, so the line falls in the
    // gap before the day. With firstWeekday 3 and columns of 20, February's line is at 20 * 33 + 6
    // = 666 and its first cell at 668.
    const int days = month > 12 ? t.daysInYear : t.daysBefore[month - 1];
    return columnWidth * (t.firstWeekday - 1 + days) + 6;
}

bool IsTodayYear(const YearAppointmentsOverview& o, const OverviewLook& look) {
    return o.tables.year == look.todayYear;
}

}  // namespace

// Format_RGB32 has no alpha channel, so the result is opaque.
QImage OverviewPicture::Region(const QRect& region) const {
    return DrawPictureRegion(region, QImage::Format_RGB32, dotsPerMeter, background, draw);
}

// The size is fixed now, but the routine reads rows, cells and bars from the overview when it
// runs. The row count must therefore not change while the picture is in use.
OverviewPicture ChartPicture(const YearAppointmentsOverview& o, const OverviewLook& look) {
    const int n = o.RowCount();
    const int width = look.dayColumnWidth * kYearDayColumns;
    return NewPicture(width, kScreenRowHeight * n + 16, look, kSilver, [&o, look, width](QPainter& p) {
        const int n = o.RowCount();
        // The 2 units left out of each column hold the month and week lines. With columns of 20,
        // the first cell covers 8 to 25, a line can stand at 26, and the next cell starts at 28.
        const int cw = look.dayColumnWidth, cell = cw - 2;
        const QRect area = PaintedArea(p);
        const YearTables& t = o.tables;
        for (int r = 1; r <= n; ++r) {
            if (!RowInside(area, r)) continue;
            const int e = r - 1;
            // Separates groups of five rows: the first line, at y = 144, lies between row 5, which
            // ends at 139, and row 6, which starts at 148.
            if (e > 0 && e % 5 == 0) {
                p.setPen(kGray);
                p.drawLine(0, 28 * e + 4, width, 28 * e + 4);
            }
            const QString& code = o.weekPlanCodes[e];
            for (int c = 0; c < kYearDayColumns; ++c) {
                const int w = c % 7;
                const DayCell dayCell = CellOf(code[w], w, t.IsHolidayColumn(c), o.weekPlanApplies);
                // Free time gets the picture's background colour, so it looks like a gap between
                // the cells.
                const QColor colour = dayCell.kind == CellKind::Holiday ? kYellow
                                      : dayCell.kind == CellKind::Free  ? kSilver
                                                                        : kWhite;
                Fill(p, cw * c + 8 + cell * dayCell.start / 10, 28 * r - 20,
                     cw * c + 8 + cell * dayCell.end / 10, 28 * r, colour);
            }
        }
        const int B = 28 * n + 4;
        p.setPen(ToQColor(look.frameColour));
        // Each month draws its right and bottom sides, and January adds the left one. Month 13 in
        // the last round stands for the end of the year.
        for (int m = 1; m <= 12; ++m) {
            const int left = MonthLeftOf(t, m, cw), right = MonthLeftOf(t, m + 1, cw);
            p.drawPolyline(QPolygon({QPoint(right, 0), QPoint(right, B), QPoint(left, B)}));
            // The corner again: a part whose device clips the line above leaves it out.
            p.drawPoint(right, B);
            if (m == 1) p.drawLine(left, B, left, -1);
        }
        if (look.weekSeparators) {
            p.setPen(ToQColor(look.weekSeparatorColour));
            for (int k = 1; k <= 53; ++k) p.drawLine(7 * cw * k + 6, 0, 7 * cw * k + 6, B);
        }
        // Bars come last so that they cover cells and lines. The visibility test uses min and max
        // because a record may have its y values reversed, as Fill allows.
        for (const ScreenBar& bar : o.screenBars)
            if (std::max(bar.y1, bar.y2) >= area.top() && std::min(bar.y1, bar.y2) <= area.bottom())
                Fill(p, bar.x1, bar.y1, bar.x2, bar.y2, ToQColor(bar.colour));
    });
}

// From top to bottom the strip holds month names, week numbers, week ranges, the school holiday
// bar and weekday letters. It is low enough to have no visibility test: the routine goes through
// the whole strip for any region.
OverviewPicture StripPicture(const YearAppointmentsOverview& o, const OverviewLook& look) {
    return NewPicture(
        look.dayColumnWidth * kYearDayColumns, kStripHeight, look, kSilver, [&o, look](QPainter& p) {
            const int cw = look.dayColumnWidth, week = 7 * cw;
            p.setFont(ScreenFont(look));
            const YearTables& t = o.tables;
            const QColor frame = ToQColor(look.frameColour);
            const QPen pen1(frame, 1), pen2(frame, 2, Qt::SolidLine, Qt::FlatCap);
            const bool thisYear = IsTodayYear(o, look);
            for (int m = 1; m <= 12; ++m) {
                const int left = MonthLeftOf(t, m, cw), right = MonthLeftOf(t, m + 1, cw);
                const bool today = thisYear && m == look.todayMonth;
                TextAt(p, left + 80, 21, MonthCaption(m), today ? kWhite : frame,
                       today ? frame : QColor(Qt::transparent));
                // TextAt has just changed the pen, so it is set again before the lines.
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
            // A negative column marks a label without a day column to stand on; it goes to the x
            // position given in look.
            for (const WeekRangeLabel& label : o.weekRanges)
                TextAt(p, label.column < 0 ? look.decemberLabelX : cw * label.column + 14, 60, label.Text(),
                       frame);
            for (const DaySpan& span : o.schoolHolidays)
                Fill(p, MonthLeftOf(t, span.startMonth, cw) + cw * (span.startDay - 1) + 2, 78,
                     MonthLeftOf(t, span.endMonth, cw) + cw * span.endDay, 82, kBlue);
            // Holiday bars run across weekends, and this cuts them by painting the last two
            // columns of a week in the background colour. With columns of 20, k = 1 covers 106 to
            // 145, so it has to follow the bars.
            for (int k = 1; k <= 53; ++k) Fill(p, week * k - 2 * cw + 6, 78, week * k + 6, 82, kSilver);
            p.setPen(pen1);
            p.drawLine(6, 39, 140, 39);
            p.drawLine(6, 40, 6, 82);

            const WeekNumberStrip strip = StripWeekNumbers(t, WeekNumberUse::Window);
            for (const WeekNumberLabel& label : strip.labels) {
                // The highlight needs the displayed year to be today's, since a week number alone
                // would match in other years too. Slot 0 is left out of it, and its left line has
                // already been drawn at x = 6.
                const bool today = label.slot > 0 && thisYear && label.number == look.todayWeekNumber;
                if (label.slot > 0) {
                    p.setPen(pen1);
                    p.drawLine(week * label.slot + 6, 40, week * label.slot + 6, 82);
                }
                TextAt(p, week * label.slot + 22, 42, QString::asprintf(" %2.2i ", label.number),
                       today ? kWhite : frame, today ? frame : QColor(Qt::transparent));
            }
            // endSlot gives the boundary where the numbered weeks stop; the strip is closed there
            // with a right edge and the ends of its upper and lower lines.
            const int k = strip.endSlot;
            p.setPen(pen1);
            p.drawLine(week * k + 6, 40, week * k + 6, 82);
            p.drawLine(week * k - 125, 39, week * k + 7, 39);
            p.drawLine(6, 82, week * k + 7, 82);

            static const QString initials = QStringLiteral("MDMDFSS");
            // Letters run from 1 January to 31 December, without weekends.
            const int first = t.Column(1, 1), last = t.Column(12, 31);
            for (int c = first; c <= last; ++c)
                if (c % 7 < 5) TextAt(p, cw * c + 8, 84, initials.mid(c % 7, 1), kGray);
            // The range check keeps an unset month away from Column. Today's letter is painted
            // over the grey one, and on a Saturday or Sunday it is the one letter shown, which is
            // why initials holds all seven.
            if (thisYear && look.todayMonth >= 1 && look.todayMonth <= 12) {
                const int c = t.Column(look.todayMonth, look.todayDay);
                TextAt(p, cw * c + 8, 84, initials.mid(c % 7, 1), kWhite, frame);
            }
        });
}

OverviewPicture NamePicture(const YearAppointmentsOverview& o, const OverviewLook& look) {
    return NewPicture(kScreenNameColumnWidth, kScreenRowHeight * o.RowCount() + 16, look, kGray,
                      [&o, look](QPainter& p) {
                          const QRect area = PaintedArea(p);
                          p.setFont(ScreenFont(look));
                          for (int r = 1; r <= o.RowCount(); ++r) {
                              if (!RowInside(area, r)) continue;
                              const int e = r - 1;
                              if (e > 0 && e % 5 == 0) {
                                  p.setPen(kSilver);
                                  p.drawLine(0, 28 * e + 4, 194, 28 * e + 4);
                              }
                              Fill(p, 7, 28 * r - 20, 189, 28 * r, kSilver);
                              TextAt(p, 10, 28 * r - 18, QString::number(r), kGray);
                              p.save();
                              // The corners are inclusive, so a name starting at 42 is cut after
                              // 175. The clip must be lifted by restore, or the next row's box
                              // would be clipped away.
                              p.setClipRect(QRect(QPoint(10, 28 * r - 18), QPoint(175, 28 * r - 3)));
                              TextAt(p, 42, 28 * r - 18, o.names.value(e), kBlack);
                              p.restore();
                          }
                      });
}

// The year is copied, so this picture does not depend on the overview afterwards. The captions sit
// 2 units above the strip rows they name: 19, 40 and 58 against 21, 42 and 60.
OverviewPicture CornerPicture(const YearAppointmentsOverview& o, const OverviewLook& look) {
    return NewPicture(kScreenNameColumnWidth, kStripHeight, look, kGray,
                      [year = o.tables.year, look](QPainter& p) {
                          p.setFont(ScreenFont(look));
                          TextAt(p, 151, 19, QStringLiteral("Monat"), kWhite);
                          TextAt(p, 167, 40, QStringLiteral("KW"), kWhite);
                          TextAt(p, 144, 58, QStringLiteral("Mo - Fr"), kWhite);
                          // The rounded face is not on this system: its size in the sans face, bold.
                          p.setFont(OverviewFont(look.pixelsPerInch > 96 ? 16 : 22, true));
                          TextAt(p, 10, 64, QString::asprintf(" %i ", year), kWhite);
                      });
}

namespace {
constexpr int kAbsenceNameWidth = 274;
const QColor kLightGray(0xD8, 0xD8, 0xD8), kPaleGray(229, 229, 229);

// The figures' face: the screen face at 8 points up to 96 pixels per inch, else at 7.
QFont FigureFont(const OverviewLook& look) {
    return OverviewFont(look.pixelsPerInch > 96 ? 7 : 8);
}

// A figure in its box: from x, or ending at the box's right edge when it is longer.
void FigureAt(QPainter& p, int x, int boxRight, int y, const QString& text, const QColor& colour,
              const QColor& background) {
    const int width = p.fontMetrics().horizontalAdvance(text);
    // Text that fits starts at x; longer text moves left to end before the box's edge. With x 184
    // and edge 210, a width of 20 stays at 184, while 28 moves to 181.
    TextAt(p, std::min(x, boxRight - 1 - width), y, text, colour, background);
}
}  // namespace

// The rows are captured by value, so the caller's list may change or go away. The three boxes hold
// haben, ist and rest from left to right.
OverviewPicture AbsenceNamePicture(const QVector<AbsenceNameRow>& rows, bool sickOnly,
                                   const OverviewLook& look) {
    return NewPicture(kAbsenceNameWidth, kScreenRowHeight * rows.size() + 16, look, kGray,
                      [rows, sickOnly, look](QPainter& p) {
                          const QRect area = PaintedArea(p);
                          const QColor frame = ToQColor(look.frameColour);
                          for (int r = 1; r <= rows.size(); ++r) {
                              if (!RowInside(area, r)) continue;
                              const AbsenceNameRow& row = rows[r - 1];
                              if (r - 1 > 0 && (r - 1) % 5 == 0) {
                                  p.setPen(kSilver);
                                  p.drawLine(0, 28 * r - 24, 272, 28 * r - 24);
                              }
                              Fill(p, 7, 28 * r - 20, 267, 28 * r, kSilver);
                              Fill(p, 180, 28 * r - 19, 210, 28 * r - 1, kLightGray);
                              Fill(p, 210, 28 * r - 19, 238, 28 * r - 1, kPaleGray);
                              Fill(p, 238, 28 * r - 19, 266, 28 * r - 1, kLightGray);
                              // Set again for each row, because the figures below switch to a
                              // smaller face.
                              p.setFont(ScreenFont(look));
                              TextAt(p, 10, 28 * r - 18, QString::number(r), kGray);
                              p.save();
                              p.setClipRect(QRect(QPoint(10, 28 * r - 18), QPoint(175, 28 * r - 3)));
                              TextAt(p, 42, 28 * r - 18, row.name, kBlack);
                              p.restore();
                              p.setFont(FigureFont(look));
                              // With sickOnly the outer two boxes stay empty, matching the single
                              // caption in AbsenceCornerPicture.
                              if (!sickOnly) {
                                  FigureAt(p, 184, 210, 28 * r - 16, row.haben, frame, kLightGray);
                                  FigureAt(p, 242, 266, 28 * r - 16, row.rest, frame, kLightGray);
                              }
                              FigureAt(p, 214, 238, 28 * r - 16, row.ist, frame, kPaleGray);
                          }
                      });
}

OverviewPicture AbsenceCornerPicture(int year, bool sickOnly, const OverviewLook& look) {
    return NewPicture(kAbsenceNameWidth, kStripHeight, look, kGray, [year, sickOnly, look](QPainter& p) {
        p.setFont(ScreenFont(look));
        TextAt(p, 224, 19, QStringLiteral("Monat"), kWhite);
        TextAt(p, 240, 40, QStringLiteral("KW"), kWhite);
        TextAt(p, 221, 58, QStringLiteral("Mo - Fr"), kWhite);
        p.setFont(FigureFont(look));
        // The long caption is one string whose spaces place the words over the three boxes, so its
        // wording and the box positions depend on each other.
        if (sickOnly)
            TextAt(p, 210, 84, QStringLiteral("Ist"), kWhite);
        else
            TextAt(p, 182, 86, QStringLiteral("Haben  Ist   Rest"), kWhite);
        p.setFont(OverviewFont(look.pixelsPerInch > 96 ? 16 : 22, true));
        TextAt(p, 10, 60, QString::asprintf(" %i ", year), kWhite);
    });
}
