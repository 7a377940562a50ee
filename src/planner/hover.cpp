#include "planner/hover.h"
#include "core/workstationstate.h"
#include "core/shownmonth.h"

#include <QRect>
#include <cmath>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/viewdate.h"
#include "planner/daybar.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "staff/contacts.h"
#include "staff/workstationsettings.h"
#include "planner/plannersession.h"
#include "session/session.h"

namespace {

ContactCardShower& Shower() {
    static ContactCardShower shower;
    return shower;
}

int x0() {
    return DayAreaLeft(ActiveSession());
}
int RowY(int r) {
    return RowBaseLine(ActiveSession(), r);
}

// Takes the colour under the pointer unless Ctrl is held.
void FollowColour(Session& session, bool ctrl, TColor pixel) {
    if (ctrl) return;
    HoverState& h = session.planner.hover;
    h.MarkerColour = pixel;
    const int luma = static_cast<int>(0.3 * RedOf(pixel) + 0.6 * GreenOf(pixel) + 0.1 * BlueOf(pixel));
    h.MarkerFontColour = luma >= 150 ? clBlack : clWhite;
}

// Procedure F: the hovered day of row r goes to the ticker.
void Fill(Session& session, int r, int day, int month, int year, int weekday, int mode, bool ctrl, TColor pixel) {
    FollowColour(session, ctrl, pixel);
    TickerState& t = Ticker();
    if (day == t.LastHoveredDay && r == t.LastHoveredRow) return;
    t.TickerDay = day;
    t.TickerMonth = month;
    t.TickerYear = year;
    SetHolidayName(day, month);
    if (WindowLayout().tickerHeight > 0) {
        const QString key = EmployeeKeyOfRow(session, r);
        DisplayedMonth().grid.DayWeekday = weekday;
        SetDayMonthNames(ActiveSession());
        View().currentEmployeeKey = key;
        t.ZeigTag2SText =
            QString::asprintf("%s, %2.2i.%2.2i.%4.4i", qPrintable(DisplayedMonth().weekdayName), day, month, year);
        if (View().viewMode == 0) t.NameSText = key;
        t.StaticText1 = key;
        PaintDayBar(session, mode, View().viewMode == 0 ? 1 : 0);
    }
    t.LastHoveredDay = day;
    t.LastHoveredRow = r;
}

void Clear() {
    TickerState& t = Ticker();
    if (t.TickerDay != 0) {
        t.TickerDay = 0;
        if (WindowLayout().tickerHeight > 0) {
            t.ZeigTag2SText.clear();
            t.StaticText1.clear();
            PaintDayBar(ActiveSession(), 99, 0);
        }
        t.LastHoveredDay = 0;
        t.LastHoveredRow = 99;
    }
    if (!PublicHolidays().caption.isEmpty()) ClearHolidayName();
}

int WeekdayOfShownMonthDay(int day) {
    const MonthGrid& month = DisplayedMonth().grid;
    return (month.JanuaryWeekday + month.MonthShift + day + 5) % 7 + 1;
}
int Reduce7(int v) {
    while (v > 7) v -= 7;
    return v;
}
// Month and year before / after the shown one for the ticker; at the range ends the shown month.
void Neighbour(int direction, int& month, int& year) {
    month = View().shownMonth;
    year = View().shownYear;
    if (direction < 0 && View().shownYear >= 1981) {
        month = View().shownMonth == 1 ? 12 : View().shownMonth - 1;
        year = View().shownMonth == 1 ? View().shownYear - 1 : View().shownYear;
    }
    if (direction > 0 && View().shownYear <= 2029) {
        month = View().shownMonth == 12 ? 1 : View().shownMonth + 1;
        year = View().shownMonth == 12 ? View().shownYear + 1 : View().shownYear;
    }
}

int DaysBefore() {
    int month = 0, year = 0;
    Neighbour(-1, month, year);
    return DaysInMonth(year, month);
}
int NextMonthStartWeekday() {
    return Reduce7(WeekdayOfShownMonthDay(DisplayedMonth().grid.DayCount) + 1);
}

void HoverMonth(Session& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = Geometry();
    const int p = g.MonthFirstDayPosition, cw = g.MonthCellWidth, days = DisplayedMonth().grid.DayCount;
    for (int r = 0; r < View().rowsPerPage; ++r) {
        if (!(RowY(r) - 4 < y && y < RowY(r) + 16) || !RowHasEmployee(session, r)) continue;
        if (g.MonthFrameTop + 16 <= y && y <= g.MonthFrameBottom && g.MonthFirstDayLeft < x &&
            x < g.MonthLastDayRight && WindowLayout().gridLeft < x && x < x0() + (p + days - 1) * cw && x >= x0() + (p - 1) * cw - 1) {
            int day = Ticker().TickerDay;
            for (int d = 1; d <= days; ++d)
                if (x0() + (p + d - 2) * cw <= x && x < x0() + (p + d - 1) * cw) day = d;
            Fill(session, r, day, View().shownMonth, View().shownYear, WeekdayOfShownMonthDay(day), 1, ctrl, pixel);
        }
        if (View().showPreviousMonthDays == 1 && g.MonthFrameTop + 16 <= y && y <= g.MonthFrameBottom + 1 && x0() < x &&
            x < g.MonthFirstDayLeft) {
            for (int j = 1; j <= p; ++j) {
                if (!(x0() + (j - 1) * cw <= x && x < x0() + j * cw)) continue;
                const int day = DaysBefore() - p + j + 1;
                int month = 0, year = 0;
                Neighbour(-1, month, year);
                Fill(session, r, day, month, year, Reduce7(std::max(1, day + p - DaysBefore() - 1)), 0, ctrl, pixel);
            }
        }
        if (View().showNextMonthDays == 1 && g.MonthFrameTop + 16 <= y && y <= g.MonthFrameBottom + 1 &&
            g.MonthLastDayRight + 1 < x && x < g.MonthColumnsRight - 1) {
            for (int j = g.MonthNextDayPosition; j <= g.MonthColumnCount; ++j) {
                if (!(x0() + (j - 1) * cw <= x && x < x0() + j * cw)) continue;
                const int day = j - g.MonthNextDayPosition + 1;
                int month = 0, year = 0;
                Neighbour(1, month, year);
                Fill(session, r, day, month, year, Reduce7(day + NextMonthStartWeekday() - 1), 2, ctrl, pixel);
            }
        }
    }
    const int leftBound = View().showPreviousMonthDays == 1 ? x0() : g.MonthFirstDayLeft;
    const int rightBound = View().showNextMonthDays == 1 ? g.MonthColumnsRight - 1 : g.MonthLastDayRight;
    if (y < g.MonthFrameTop + 16 || y > g.MonthFrameBottom || x < leftBound || x > rightBound) Clear();
}

void HoverWeek(Session& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = Geometry();
    const int wcw = g.WeekDayColumnWidth;
    const int first = DisplayedMonth().grid.Rows[g.WeekRow][1];
    auto columnAt = [&](int j) { return x0() + j * wcw - 1 < x && x < x0() + (j + 1) * wcw - 4; };
    const bool rowsBand = g.MonthFrameTop + 33 <= y && y <= g.MonthFrameBottom;
    for (int r = 0; r < View().rowsPerPage; ++r) {
        if (!rowsBand || !(RowY(r) - 4 < y && y < RowY(r) + 16) || !RowHasEmployee(session, r)) continue;
        if (g.MonthFirstDayLeft + 1 < x && x < g.MonthLastDayRight + 3) {
            for (int j = g.WeekFirstColumn - 1; j < g.WeekEndColumn; ++j) {
                if (!columnAt(j)) continue;
                const int day = j + first - g.WeekFirstColumn + 1;
                Fill(session, r, day, View().shownMonth, View().shownYear, WeekdayOfShownMonthDay(day), 1, ctrl, pixel);
            }
        }
        if (View().weekShowsPreviousMonth == 1 && x0() + 1 < x && x < g.MonthFirstDayLeft + 1) {
            for (int j = 0; j < g.WeekFirstColumn - 1; ++j) {
                if (!columnAt(j)) continue;
                const int day = DaysBefore() - g.WeekFirstColumn + j + 2;
                int month = 0, year = 0;
                Neighbour(-1, month, year);
                Fill(session, r, day, month, year, Reduce7(std::max(1, day + g.WeekFirstColumn - DaysBefore() - 1)), 0, ctrl,
                     pixel);
            }
        }
        if (View().weekShowsNextMonth == 1 && g.MonthLastDayRight + 4 < x && x < g.MonthColumnsRight - 2) {
            for (int j = g.WeekEndColumn; j <= 6; ++j) {
                if (!columnAt(j)) continue;
                const int day = j - g.WeekEndColumn + 1;
                int month = 0, year = 0;
                Neighbour(1, month, year);
                Fill(session, r, day, month, year, Reduce7(day + NextMonthStartWeekday() - 1), 2, ctrl, pixel);
            }
        }
    }
    const bool previousShown = g.WeekFirstColumn > 1 && View().weekShowsPreviousMonth == 1;
    const bool nextShown = g.WeekEndColumn < 7 && View().weekShowsNextMonth == 1;
    const int leftBound = previousShown ? x0() - 1 : g.MonthFirstDayLeft + 1;
    const int rightBound = nextShown ? g.MonthColumnsRight - 1 : g.MonthLastDayRight + 3;
    if (y < g.MonthFrameTop + 33 || y > g.MonthFrameBottom || x < leftBound || x > rightBound) Clear();
}

void ClearDayStrip(bool resetDay) {
    TickerState& t = Ticker();
    t.ZeigTag2SText.clear();
    t.NameSText.clear();
    t.StaticText1.clear();
    if (WindowLayout().tickerHeight > 0 || resetDay) PaintDayBar(ActiveSession(), 99, 1);
    if (resetDay) t.LastHoveredDay = 0;
    t.LastHoveredRow = 99;
}

void HoverDay(Session& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = Geometry();
    const bool inside = x0() < x && x < x0() + g.DayAreaWidth && g.MonthFrameTop < y && y < g.MonthFrameBottom;
    if (inside) {
        for (int r = 0; r < View().rowsPerPage; ++r)
            if (RowY(r) - 10 < y && y < RowY(r) + 16 && RowHasEmployee(session, r))
                Fill(session, r, View().shownDay, View().shownMonth, View().shownYear, WeekdayOfShownMonthDay(View().shownDay), 1, ctrl, pixel);
    } else if (x <= g.NextDayColumnLeft && !Ticker().ZeigTag2SText.isEmpty()) {
        ClearDayStrip(true);
    }
    if (!WorkstationSettingsState().nextDayInTicker) return;
    const int nx = g.NextDayColumnLeft;
    const bool column = g.MonthFrameTop <= y && y <= g.MonthFrameBottom && nx + 1 <= x && x <= nx + 14;
    TickerState& t = Ticker();
    if (column) {
        for (int r = 0; r < View().rowsPerPage; ++r) {
            if (!(RowY(r) - 7 < y && y < RowY(r) + 15) || !RowHasEmployee(session, r) || r == t.LastHoveredRow) continue;
            const bool last = View().shownDay >= DisplayedMonth().grid.DayCount;
            if (!last) {
                t.TickerDay = View().shownDay + 1;
                t.TickerMonth = View().shownMonth;
                t.TickerYear = View().shownYear;
            } else if (View().shownMonth < 12) {
                t.TickerDay = 1;
                t.TickerMonth = View().shownMonth + 1;
                t.TickerYear = View().shownYear;
            } else if (View().shownYear < 2030) {
                t.TickerDay = 1;
                t.TickerMonth = 1;
                t.TickerYear = View().shownYear + 1;
            } else {
                t.TickerDay = View().shownDay;
                t.TickerMonth = View().shownMonth;
                t.TickerYear = View().shownYear;
            }
            ClearHolidayName();
            if (IsHoliday(t.TickerDay, t.TickerMonth) == 1)
                PublicHolidays().caption = QStringLiteral("dummy");
            if (WindowLayout().tickerHeight > 0) {
                const QString key = EmployeeKeyOfRow(session, r);
                DisplayedMonth().grid.DayWeekday = DisplayedMonth().grid.DayWeekday % 7 + 1;
                SetDayMonthNames(ActiveSession());
                View().currentEmployeeKey = key;
                t.ZeigTag2SText =
                    QString::asprintf("%s, %2.2i.%2.2i.%4.4i", qPrintable(DisplayedMonth().weekdayName),
                                      t.TickerDay, t.TickerMonth, t.TickerYear);
                t.StaticText1 = key;
                const bool later = t.TickerMonth > View().shownMonth || t.TickerYear > View().shownYear;
                PaintDayBar(session, later ? 2 : 1, 0);
                int& weekday = DisplayedMonth().grid.DayWeekday;
                weekday = weekday <= 1 ? 7 : weekday - 1;
                SetDayMonthNames(ActiveSession());
            }
            t.LastHoveredRow = r;
        }
    } else if (x >= nx + 1 && !t.ZeigTag2SText.isEmpty()) {
        if (WindowLayout().tickerHeight > 0) {
            t.ZeigTag2SText.clear();
            t.StaticText1.clear();
            PaintDayBar(session, 99, 1);
        }
        t.LastHoveredRow = 99;
    }
}

// The hand cursor over the name column and the day area of the grid.
bool OverGridTarget(int x, int y) {
    const PlannerGeometry& g = Geometry();
    const int nameTop = View().viewMode == 0 ? g.MonthFrameTop : View().viewMode == 2 ? g.MonthFrameTop + 34 : g.MonthFrameTop + 17;
    if (WindowLayout().gridLeft - 11 < x && x < WindowLayout().gridLeft + NameColumnWidth - 16 && y < g.MonthFrameBottom && y > nameTop) return true;
    const int areaTop = View().viewMode == 2 ? g.MonthFrameTop + 17 : g.MonthFrameTop;
    return g.MonthFirstDayLeft <= x && x <= g.MonthLastDayRight && y < g.MonthFrameBottom && y > areaTop;
}

}  // namespace

void FormMouseMove(Session& session, int x, int y, bool shift, bool ctrl, TColor pixel) {
    HoverState& h = session.planner.hover;
    if (!shift && !ctrl && h.MarkerVisible) h.MarkerVisible = false;
    if (y < Geometry().GridBevelTop) {
        h.HandCursor = MiniCalendarDayAt(session, x, y) > 0;
        return;
    }
    h.HandCursor = OverGridTarget(x, y);
    if (View().viewMode == 1) HoverMonth(session, x, y, ctrl, pixel);
    if (View().viewMode == 2) HoverWeek(session, x, y, ctrl, pixel);
    if (View().viewMode == 0) HoverDay(session, x, y, ctrl, pixel);
}

void FormKeyDown(Session& session, int key) {
    HoverState& h = session.planner.hover;
    if ((key != kShiftKey && key != kCtrlKey) || h.MarkerVisible) return;
    h.MarkerVisible = true;
    h.MarkerColour = kLightGrey;
    if (key == kCtrlKey) h.MarkerFontColour = clBlack;
    h.MarkerCaption = key == kShiftKey ? QStringLiteral(">") : QStringLiteral("<");
}

void FormKeyUp(Session& session, int key) {
    if (key == kShiftKey || key == kCtrlKey) session.planner.hover.MarkerVisible = false;
}

ContactCard ContactCardOf(const QString& key) {
    const EmployeeContactsState& t = EmployeeContacts();
    ContactCard card;
    card.MaSText = key;
    card.phoneCaption = t.ContactLines.Value(key);
    card.mobileCaption = t.ContactLines.Value(QStringLiteral("m_") + key);
    card.mailCaption = QStringLiteral(" ") + t.ContactLines.Value(QStringLiteral("e_") + key);
    card.departmentCaption = t.EmployeeDepartments.Value(key);
    return card;
}

void InstallContactCardShower(ContactCardShower shower) {
    Shower() = std::move(shower);
}

void ShowEmployeeContact(int row) {
    (void)row;
    const ContactCard card = ContactCardOf(View().currentEmployeeKey);
    MainState& m = Main();
    m.noModalDialogOpen = 0;
    if (Shower())
        Shower()(card);
    else
        ShowNotYetAvailable();
    m.noModalDialogOpen = 1;
}
