#include "planner/minicalendar.h"
#include "core/shownmonth.h"

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/mainstate.h"
#include "core/openinghooks.h"
#include "core/viewdate.h"
#include "planner/fonts.h"
#include "planner/legend.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "session/session.h"

namespace {

constexpr int kUnusedRowDay = 99;

void PaintDayBackground() {
    Canvas& c = ViewCanvas();
    const int L = WindowLayout().miniCalendarLeft, T = WindowLayout().miniCalendarTop;
    c.SetColour(kLightGrey);
    c.Rectangle(L - 4, T - 4, L + 179, T + 121);
}

void PaintFrame() {
    Canvas& c = ViewCanvas();
    const int L = WindowLayout().miniCalendarLeft, T = WindowLayout().miniCalendarTop;
    c.SetColour(kPanelBandColour);
    c.Rectangle(L - 32, T - 23, L - 6, T - 4);
    c.SetColour(kLightGrey);
    c.Rectangle(L - 32, T - 4, L - 6, T + 121);
    c.SetColour(kPanelBandColour);
    c.Rectangle(L - 4, T - 23, L + 179, T - 4);
    PaintDayBackground();

    PaintLegend();

    c.BrushClear = true;
    c.Font = SmallFont(FrameColour());
    c.TextOut(L - 28, T - 21, QStringLiteral("KW"));
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    c.Font.Color = kCaptionColour;
    for (int i = 0; i < 7; ++i) c.TextOut(L + 25 * i + 6, T - 21, QString::fromLatin1(kDays[i]));

    for (int q = 0; q < 6; ++q) {
        c.Font = NormalFont(DisplayedMonth().grid.Rows[q][1] == kUnusedRowDay ? kLightGrey : FrameColour());
        c.TextOut(L - 26, T + 20 * q, DisplayedMonth().grid.WeekNumbers[q]);
    }
}

void PaintDay(int q, int i, int d) {
    Canvas& c = ViewCanvas();
    const QPoint o = MiniCalendarCellOrigin(q, i);
    const int x = o.x(), y = o.y();
    const bool holiday = IsHoliday(ActiveSession(), d, View().shownMonth) == 1;
    if (holiday) {
        c.PenColor = clYellow;
        c.BrushClear = true;
        c.RoundRect(x + 3, y, x + 21, y + 16, 3);
    }
    if (d == View().shownDay) {
        c.SetColour(holiday ? clYellow : clWhite);
        c.RoundRect(x + 1, y, x + 23, y + 16, 3);
        if (holiday && View().viewMode == 0) SetHolidayName(ActiveSession(), d, View().shownMonth);
        Geometry().MiniCalendarSelectedLeft = x;
    }
    if (d == View().todayDay && View().shownMonth == View().todayMonth && View().shownYear == View().todayYear) {
        c.PenColor = clGray;
        c.BrushClear = true;
        c.RoundRect(x, y - 1, x + 24, y + 17, 3);
    }
    c.BrushClear = true;
    c.Font = NormalFont(clBlack);
    c.TextOut(x + (d > 9 ? 5 : 9), y, QString::number(d));
    if (i < 5 && IsInSchoolHolidays(ActiveSession(), d) == 1) {
        c.SetColour(clBlue);
        c.FillRect(x + 6, y + 15, x + 19, y + 16);
        for (int k = 0; k < 6; ++k) c.SetPixel(x + 7 + 2 * k, y + 15, kLightGrey);
    }
}

}  // namespace

void PaintMiniCalendar() {
    PlannerState& s = Planner();
    ComputeMonthLayout(ActiveSession(), DateCaptions::Update);
    if (PublicHolidays().computedYear != View().shownYear) {
        LoadYearCalendar(ActiveSession());
        PublicHolidays().computedYear = View().shownYear;
    }
    if (s.MiniCalendarDaysOnly == 0) {
        PaintFrame();
    } else {
        // The numbers are written with smoothed edges over what lies beneath;
        // written again onto themselves they thicken and smear. So the days
        // always go onto their clean background, not only in the column of
        // the old selection.
        PaintDayBackground();
    }
    const int start = DisplayedMonth().grid.FirstWeekday, days = DisplayedMonth().grid.DayCount;
    for (int q = 0; q < 6; ++q) {
        for (int i = 0; i < 7; ++i) {
            const int d = 7 * q + i + 1 - start + 1;
            if (d >= 1 && d <= days) PaintDay(q, i, d);
        }
    }
    s.MiniCalendarDaysOnly = 0;
    SurfaceChanged();
}

QString DateCaptionText() {
    switch (View().viewMode) {
        case 0:
            return QString::asprintf(" %s%s %2.2i.%2.2i.%4.4i", qUtf8Printable(DisplayedMonth().weekdayName), " ",
                                     View().shownDay, View().shownMonth, View().shownYear);
        case 1:
            return QString::asprintf(" %s %4.4i", qUtf8Printable(DisplayedMonth().monthName), View().shownYear);
        case 2:
            return QString::asprintf(" KW %s / %4.4i", qUtf8Printable(Planner().ShownWeekNumber), View().shownYear);
        default:
            return QStringLiteral("???");
    }
}

void UpdateDateCaptions() {
    PlannerState& s = Planner();
    s.ZeigTagSText = DateCaptionText();
    const QRect holder = LayoutRectOf("ZeigTagSText");
    Canvas& c = ViewCanvas();
    c.Draw(holder.left() + 2, holder.top(), Tiles().DateCaptionBitmap);
    c.BrushClear = true;
    c.Font = CanvasFont{kRoundedBoldFace, Screen().PixelsPerInch < 97 ? 14 : 12, false, kCaptionColour};
    c.TextOut(holder.left() + 4, holder.top() + 2, s.ZeigTagSText);
    c.Font = CanvasFont{kSansSerifFace, 10, false, clBlack};
    c.SetBrush(clSilver);
    s.TagPlusMinusSText = QString::asprintf("  %2i.", View().shownDay);
    s.ZeigMonatSText = DisplayedMonth().monthName;
    s.ZeigJahrSText = QString::asprintf("%4i", View().shownYear);
    SurfaceChanged();
}

void WriteHolidayName(const QString& caption) {
    Canvas& c = ViewCanvas();
    const int x = Main().holidayNameLeft, y = Main().holidayNameTop;
    c.SetColour(clSilver);
    c.FillRect(x, y, WindowLayout().miniCalendarLeft + 179, y + 16);
    if (!caption.isEmpty()) {
        c.SetBrush(clYellow);
        c.Font = NormalFont(clBlack);
        c.TextOut(x, y, caption);
    }
    SurfaceChanged();
}

void ConnectPlannerCallbacks() {
    InstallDateCaptionsUpdater(ActiveSession(), UpdateDateCaptions);
    InstallHolidayNameWriter(ActiveSession(), WriteHolidayName);
}

void DisconnectPlannerCallbacks() {
    InstallDateCaptionsUpdater(ActiveSession(), nullptr);
    InstallHolidayNameWriter(ActiveSession(), nullptr);
}
