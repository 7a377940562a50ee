/*
 * Paints the small month calendar with its week numbers and day marks, and writes the date
 * captions and the holiday name. PaintMiniCalendar computes the month layout first, since the
 * grid, the week numbers and the day positions come from it, and loads the year's calendar before
 * any day is asked whether it is a holiday. It then lays the ground, either the whole frame with
 * the legend or just the day field, and paints the days over it. All drawing goes to the shared
 * session.planner.canvas, so each step sets the brush and font it needs, and SurfaceChanged
 * follows at the end.
 */
#include "planner/minicalendar.h"

#include <QDate>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/fonts.h"
#include "planner/legend.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"

namespace {

// A week row whose second entry is this value holds no days of the month.
constexpr int kUnusedRowDay = 99;

// Covers seven columns of 25 pixels and six rows of 20 with a small margin. It is separate from
// the frame so that a days-only paint can wipe the old numbers without redrawing the rest.
void PaintDayBackground(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    const int L = session.windowLayout.miniCalendarLeft, T = session.windowLayout.miniCalendarTop;
    c.SetColour(kLightGrey);
    c.Rectangle(L - 4, T - 4, L + 179, T + 121);
}

// Lays four panels, the corner, the week column, the weekday row and the day field, and repaints
// the legend with them.
void PaintFrame(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    const int L = session.windowLayout.miniCalendarLeft, T = session.windowLayout.miniCalendarTop;
    c.SetColour(kPanelBandColour);
    c.Rectangle(L - 32, T - 23, L - 6, T - 4);
    c.SetColour(kLightGrey);
    c.Rectangle(L - 32, T - 4, L - 6, T + 121);
    c.SetColour(kPanelBandColour);
    c.Rectangle(L - 4, T - 23, L + 179, T - 4);
    PaintDayBackground(session);

    PaintLegend(session);

    // Set again after PaintLegend, which changes the brush and font of the same canvas.
    c.BrushClear = true;
    c.Font = SmallFont(FrameColour(session));
    c.TextOut(L - 28, T - 21, QStringLiteral("KW"));
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    c.Font.Color = kCaptionColour;
    for (int i = 0; i < 7; ++i) c.TextOut(L + 25 * i + 6, T - 21, QString::fromLatin1(kDays[i]));

    for (int q = 0; q < 6; ++q) {
        // The number of an unused row is written in the colour of the column's ground and so stays
        // invisible.
        c.Font = NormalFont(session.shownMonth.grid.Rows[q][1] == kUnusedRowDay ? kLightGrey
                                                                                : FrameColour(session));
        c.TextOut(L - 26, T + 20 * q, session.shownMonth.grid.WeekNumbers[q]);
    }
}

// The marks are layered: holiday outline, selection, frame for today, number, school holiday line.
// The selection fills its box, so the number has to come after it.
void PaintDay(PlannerLayer& session, int q, int i, int d) {
    Canvas& c = session.planner.canvas;
    const QPoint o = MiniCalendarCellOrigin(session, q, i);
    const int x = o.x(), y = o.y();
    const bool holiday = IsHoliday(session, d, session.view.shownMonth) == 1;
    if (holiday) {
        c.PenColor = clYellow;
        c.BrushClear = true;
        c.RoundRect(x + 3, y, x + 21, y + 16, 3);
    }
    if (d == session.view.shownDay) {
        // The fill hides the holiday outline, so a selected holiday is filled yellow instead of
        // white to stay recognisable.
        c.SetColour(holiday ? clYellow : clWhite);
        c.RoundRect(x + 1, y, x + 23, y + 16, 3);
        // The name is set only in day view, where the one shown day is meant.
        if (holiday && session.view.viewMode == ViewMode::Day)
            SetHolidayName(session, d, session.view.shownMonth);
        session.planner.geometry.MiniCalendarSelectedLeft = x;
    }
    // All three parts of the date must match, or the same day number would be framed in other
    // months. The frame lies one pixel outside the selection box, so both can be seen on the same
    // day.
    if (d == session.view.todayDay && session.view.shownMonth == session.view.todayMonth &&
        session.view.shownYear == session.view.todayYear) {
        c.PenColor = clGray;
        c.BrushClear = true;
        c.RoundRect(x, y - 1, x + 24, y + 17, 3);
    }
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    // One digit starts 4 pixels further right than two, which keeps both roughly in the middle of
    // the cell.
    c.TextOut(x + (d > 9 ? 5 : 9), y, QString::number(d));
    // Columns 0 to 4 are Monday to Friday; weekends get no line. Six grey pixels, at x + 7 to x +
    // 17 in steps of 2, break the blue line into seven dots.
    if (i < 5 && IsInSchoolHolidays(session, d) == 1) {
        c.SetColour(clBlue);
        c.FillRect(x + 6, y + 15, x + 19, y + 16);
        for (int k = 0; k < 6; ++k) c.SetPixel(x + 7 + 2 * k, y + 15, kLightGrey);
    }
}

}  // namespace

void PaintMiniCalendar(PlannerLayer& session) {
    PlannerState& s = session.planner.view;
    ComputeMonthLayout(session, DateCaptions::Update);
    // Loading is done once per shown year; moving between months of one year reuses the result.
    if (session.publicHolidays.computedYear != session.view.shownYear) {
        LoadYearCalendar(session);
        session.publicHolidays.computedYear = session.view.shownYear;
    }
    if (s.MiniCalendarDaysOnly == 0) {
        PaintFrame(session);
    } else {
        // The numbers are written with smoothed edges over what lies beneath;
        // written again onto themselves they thicken and smear. So the days
        // always go onto their clean background, not only in the column of
        // the old selection.
        PaintDayBackground(session);
    }
    // FirstWeekday counts from 1 for Monday.
    const int start = session.shownMonth.grid.FirstWeekday, days = session.shownMonth.grid.DayCount;
    for (int q = 0; q < 6; ++q) {
        for (int i = 0; i < 7; ++i) {
            // With a month starting on Wednesday, start is 3 and row 0, column 2 gives 0 + 2 + 1 -
            // 3 + 1 = 1. A month of 31 days starting on Sunday ends in row 5, column 1, which is
            // why six rows are needed. Cells outside 1 to days stay empty.
            const int d = 7 * q + i + 1 - start + 1;
            if (d >= 1 && d <= days) PaintDay(session, q, i, d);
        }
    }
    // The days-only request holds for one paint; the next is a full one unless it is set again.
    s.MiniCalendarDaysOnly = 0;
    SurfaceChanged(session);
}

QString DateCaptionText(PlannerLayer& session) {
    switch (session.view.viewMode) {
        case ViewMode::Day:
            return QString::asprintf(" %s%s %2.2i.%2.2i.%4.4i",
                                     qUtf8Printable(session.shownMonth.weekdayName), " ",
                                     session.view.shownDay, session.view.shownMonth, session.view.shownYear);
        case ViewMode::Month:
            return QString::asprintf(" %s %4.4i", qUtf8Printable(session.shownMonth.monthName),
                                     session.view.shownYear);
        case ViewMode::Week: {
            // The year the shown week's number belongs to: 30.12.2024 lies in 2025's week 1.
            int weekYear = session.view.shownYear;
            // Also works at the start of a year: 1.1.2027 lies in week 53 of 2026, so weekYear
            // becomes 2026.
            QDate(session.view.shownYear, session.view.shownMonth, session.view.shownDay)
                .weekNumber(&weekYear);
            return QString::asprintf(" KW %s / %4.4i", qUtf8Printable(session.planner.view.ShownWeekNumber),
                                     weekYear);
        }
        default:
            return QStringLiteral("???");
    }
}

void UpdateDateCaptions(PlannerLayer& session) {
    PlannerState& s = session.planner.view;
    s.dateCaption = DateCaptionText(session);
    const QRect holder = LayoutRectOf(session, "ZeigTagSText");
    Canvas& c = session.planner.canvas;
    // The bitmap goes down first to cover the old caption, as the new one is written with a clear
    // brush and would otherwise mix with it.
    c.Draw(holder.left() + 2, holder.top(), session.planner.tiles.DateCaptionBitmap);
    c.BrushClear = true;
    // The size is 14 below 97 pixels per inch and 12 from there on.
    c.Font = CanvasFont{kRoundedBoldFace, Screen().PixelsPerInch < 97 ? 14 : 12, false, kCaptionColour};
    c.TextOut(holder.left() + 4, holder.top() + 2, s.dateCaption);
    c.Font = CanvasFont{kSansSerifFace, 10, false, clBlack};
    c.SetBrush(clSilver);
    // The day is padded to two places, so 5 and 15 give captions of equal length.
    s.dayCaption = QString::asprintf("  %2i.", session.view.shownDay);
    s.monthCaption = session.shownMonth.monthName;
    s.yearCaption = QString::asprintf("%4i", session.view.shownYear);
    SurfaceChanged(session);
}

// The strip is wiped up to the mini calendar's right edge before writing, so a shorter name leaves
// nothing of a longer one. An empty caption therefore just removes the name.
void WriteHolidayName(PlannerLayer& session, const QString& caption) {
    Canvas& c = session.planner.canvas;
    const int x = session.main.holidayNameLeft, y = session.main.holidayNameTop;
    c.SetColour(clSilver);
    c.FillRect(x, y, session.windowLayout.miniCalendarLeft + 179, y + 16);
    if (!caption.isEmpty()) {
        c.SetBrush(clYellow);
        c.Font = NormalFont(clBlack);
        c.TextOut(x, y, caption);
    }
    SurfaceChanged(session);
}

void PlannerMiniCalendar::UpdateDateCaptions() {
    ::UpdateDateCaptions(session_);
}

void PlannerMiniCalendar::WriteHolidayName(const QString& caption) {
    ::WriteHolidayName(session_, caption);
}
