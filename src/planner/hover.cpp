/*
 * Works out which employee row and day lie under the mouse pointer and updates the ticker, the
 * marker and the hand cursor accordingly. TrackMouseOverView separates the mini calendar from the
 * grid and calls the hit test of the current view mode. Month and week view end in Fill for a day
 * or Clear outside the day area; day view also handles a narrow strip for the following day.
 * LastHoveredDay and LastHoveredRow are shared by them to avoid repainting for every mouse move,
 * with row 99 meaning none. Separately, ShowEmployeeContact gathers an employee's contact lines
 * and shows them in a modal card.
 */
#include "planner/hover.h"

#include <QRect>
#include <cmath>

#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/modaldialog.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/daybar.h"
#include "planner/navigation.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "staff/contacts.h"
#include "staff/workstationsettings.h"

namespace {

int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}
int RowY(PlannerLayer& session, int r) {
    return RowBaseLine(session, r);
}

// Takes the colour under the pointer unless Ctrl is held.
void FollowColour(PlannerLayer& session, bool ctrl, TColor pixel) {
    if (ctrl) return;
    HoverState& h = session.planner.hover;
    h.MarkerColour = pixel;
    // A weighted brightness decides between black and white text: pure green gives 0.6 * 255 = 153
    // and black, pure red gives 76 and white.
    const int luma = static_cast<int>(0.3 * RedOf(pixel) + 0.6 * GreenOf(pixel) + 0.1 * BlueOf(pixel));
    h.MarkerFontColour = luma >= 150 ? clBlack : clWhite;
}

// Procedure F: the hovered day of row r goes to the ticker.
void Fill(PlannerLayer& session, int r, int day, int month, int year, int weekday, int mode, bool ctrl,
          TColor pixel) {
    FollowColour(session, ctrl, pixel);
    TickerState& t = session.planner.ticker;
    // The mouse reports many moves within one cell, and only the first may repaint. The colour was
    // followed before this test, as it can change inside a cell.
    if (day == t.LastHoveredDay && r == t.LastHoveredRow) return;
    t.TickerDay = day;
    t.TickerMonth = month;
    t.TickerYear = year;
    SetHolidayName(session, day, month);
    if (session.windowLayout.tickerHeight > 0) {
        const QString key = EmployeeKeyOfRow(session, r);
        // The weekday number must be in place before SetDayMonthNames, whose weekdayName goes into
        // the caption.
        session.shownMonth.grid.DayWeekday = weekday;
        SetDayMonthNames(session);
        session.view.currentEmployeeKey = key;
        // Day and month are padded to two digits and the year to four: day 5, month 3 of 2025 ends
        // in 05.03.2025.
        t.tickerDateCaption = QString::asprintf("%s, %2.2i.%2.2i.%4.4i",
                                                qPrintable(session.shownMonth.weekdayName), day, month, year);
        if (session.view.viewMode == ViewMode::Day) t.tickerEmployeeName = key;
        t.tickerEmployeeKey = key;
        // mode tells which month the day belongs to: 0 the previous, 1 the shown, 2 the next. The
        // clearing functions pass 99 instead.
        PaintDayBar(session, mode, session.view.viewMode == ViewMode::Day ? 1 : 0);
    }
    t.LastHoveredDay = day;
    t.LastHoveredRow = r;
}

// Runs on every move outside the day area, so TickerDay is tested first and the bar is repainted
// once only. Resetting the remembered day and row lets Fill paint again even when the pointer
// returns to the same cell.
void Clear(PlannerLayer& session) {
    TickerState& t = session.planner.ticker;
    if (t.TickerDay != 0) {
        t.TickerDay = 0;
        if (session.windowLayout.tickerHeight > 0) {
            t.tickerDateCaption.clear();
            t.tickerEmployeeKey.clear();
            PaintDayBar(session, 99, 0);
        }
        t.LastHoveredDay = 0;
        t.LastHoveredRow = 99;
    }
    if (!session.publicHolidays.caption.isEmpty()) ClearHolidayName(session);
}

// Gives 1 to 7. With JanuaryWeekday 3 and MonthShift 0, day 1 gives 9 % 7 + 1 = 3, day 5 gives 7
// and day 6 starts again at 1.
int WeekdayOfShownMonthDay(PlannerLayer& session, int day) {
    const MonthGrid& month = session.shownMonth.grid;
    return (month.JanuaryWeekday + month.MonthShift + day + 5) % 7 + 1;
}
// Unlike % 7 this keeps 7 itself: 14 becomes 7 and 15 becomes 1. Values below 1 come back
// unchanged, which is why some callers apply max(1, ...) first.
int Reduce7(int v) {
    while (v > 7) v -= 7;
    return v;
}
// Month and year before / after the shown one for the ticker; at the range ends the shown month.
void Neighbour(PlannerLayer& session, int direction, int& month, int& year) {
    // The shown month is the preset result, replaced only while the neighbour lies in range:
    // January 1981 leads back to December 1980, December 2029 on to January 2030.
    month = session.view.shownMonth;
    year = session.view.shownYear;
    if (direction < 0 && session.view.shownYear >= 1981) {
        month = session.view.shownMonth == 1 ? 12 : session.view.shownMonth - 1;
        year = session.view.shownMonth == 1 ? session.view.shownYear - 1 : session.view.shownYear;
    }
    if (direction > 0 && session.view.shownYear <= 2029) {
        month = session.view.shownMonth == 12 ? 1 : session.view.shownMonth + 1;
        year = session.view.shownMonth == 12 ? session.view.shownYear + 1 : session.view.shownYear;
    }
}

int DaysBefore(PlannerLayer& session) {
    int month = 0, year = 0;
    Neighbour(session, -1, month, year);
    return DaysInMonth(year, month);
}
// The day after the shown month's last day: a month ending on weekday 7 gives 8, reduced to 1.
int NextMonthStartWeekday(PlannerLayer& session) {
    return Reduce7(WeekdayOfShownMonthDay(session, session.shownMonth.grid.DayCount) + 1);
}

// Columns are counted from 1 at x0, and day 1 of the shown month stands in column p. Each row is
// tested for three areas: the shown month, the days before it and the days after it, the last two
// only when the view shows them.
void HoverMonth(PlannerLayer& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = session.planner.geometry;
    const int p = g.MonthFirstDayPosition, cw = g.MonthCellWidth, days = session.shownMonth.grid.DayCount;
    for (int r = 0; r < session.view.rowsPerPage; ++r) {
        // A row reaches from 3 pixels above its base line to 15 below. Rows without an employee
        // are skipped and leave the ticker as it is.
        if (!(RowY(session, r) - 4 < y && y < RowY(session, r) + 16) || !RowHasEmployee(session, r)) continue;
        if (g.MonthFrameTop + 16 <= y && y <= g.MonthFrameBottom && g.MonthFirstDayLeft < x &&
            x < g.MonthLastDayRight && session.windowLayout.gridLeft < x &&
            x < x0(session) + (p + days - 1) * cw && x >= x0(session) + (p - 1) * cw - 1) {
            int day = session.planner.ticker.TickerDay;
            // With p = 3 and cw = 20, day 1 covers x0 + 40 up to x0 + 59 and day 2 begins at x0 +
            // 60.
            for (int d = 1; d <= days; ++d)
                if (x0(session) + (p + d - 2) * cw <= x && x < x0(session) + (p + d - 1) * cw) day = d;
            Fill(session, r, day, session.view.shownMonth, session.view.shownYear,
                 WeekdayOfShownMonthDay(session, day), 1, ctrl, pixel);
        }
        if (session.view.showPreviousMonthDays == 1 && g.MonthFrameTop + 16 <= y &&
            y <= g.MonthFrameBottom + 1 && x0(session) < x && x < g.MonthFirstDayLeft) {
            for (int j = 1; j <= p; ++j) {
                if (!(x0(session) + (j - 1) * cw <= x && x < x0(session) + j * cw)) continue;
                // Counts back from the end of the previous month, whose last day stands in column
                // p - 1: with 31 days and p = 4, column 3 is day 31 and column 1 is day 29.
                const int day = DaysBefore(session) - p + j + 1;
                int month = 0, year = 0;
                Neighbour(session, -1, month, year);
                // With day put in, the sum comes down to j, so the weekday is the column number:
                // column 3 gives weekday 3.
                Fill(session, r, day, month, year, Reduce7(std::max(1, day + p - DaysBefore(session) - 1)), 0,
                     ctrl, pixel);
            }
        }
        if (session.view.showNextMonthDays == 1 && g.MonthFrameTop + 16 <= y && y <= g.MonthFrameBottom + 1 &&
            g.MonthLastDayRight + 1 < x && x < g.MonthColumnsRight - 1) {
            for (int j = g.MonthNextDayPosition; j <= g.MonthColumnCount; ++j) {
                if (!(x0(session) + (j - 1) * cw <= x && x < x0(session) + j * cw)) continue;
                const int day = j - g.MonthNextDayPosition + 1;
                int month = 0, year = 0;
                Neighbour(session, 1, month, year);
                // Counts on from the weekday of the next month's first day: if that is 6, day 3
                // gives 8, reduced to 1.
                Fill(session, r, day, month, year, Reduce7(day + NextMonthStartWeekday(session) - 1), 2, ctrl,
                     pixel);
            }
        }
    }
    // The day area widens by the neighbouring days that are shown. Inside it, a spot between rows
    // neither fills nor clears, so the ticker keeps the last day.
    const int leftBound = session.view.showPreviousMonthDays == 1 ? x0(session) : g.MonthFirstDayLeft;
    const int rightBound =
        session.view.showNextMonthDays == 1 ? g.MonthColumnsRight - 1 : g.MonthLastDayRight;
    if (y < g.MonthFrameTop + 16 || y > g.MonthFrameBottom || x < leftBound || x > rightBound) Clear(session);
}

void HoverWeek(PlannerLayer& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = session.planner.geometry;
    const int wcw = g.WeekDayColumnWidth;
    // The day in column WeekFirstColumn, the week's first column that belongs to the shown month.
    const int first = session.shownMonth.grid.Rows[g.WeekRow][1];
    // Here j counts from 0. The last four pixels of a column belong to no day, so the ticker keeps
    // its content there.
    auto columnAt = [&](int j) {
        return x0(session) + j * wcw - 1 < x && x < x0(session) + (j + 1) * wcw - 4;
    };
    const bool rowsBand = g.MonthFrameTop + 33 <= y && y <= g.MonthFrameBottom;
    for (int r = 0; r < session.view.rowsPerPage; ++r) {
        if (!rowsBand || !(RowY(session, r) - 4 < y && y < RowY(session, r) + 16) ||
            !RowHasEmployee(session, r))
            continue;
        if (g.MonthFirstDayLeft + 1 < x && x < g.MonthLastDayRight + 3) {
            for (int j = g.WeekFirstColumn - 1; j < g.WeekEndColumn; ++j) {
                if (!columnAt(j)) continue;
                // WeekFirstColumn counts from 1 but j from 0, hence the + 1: with WeekFirstColumn
                // 3 and first = 1, j = 2 is day 1 and j = 4 is day 3.
                const int day = j + first - g.WeekFirstColumn + 1;
                Fill(session, r, day, session.view.shownMonth, session.view.shownYear,
                     WeekdayOfShownMonthDay(session, day), 1, ctrl, pixel);
            }
        }
        if (session.view.weekShowsPreviousMonth == 1 && x0(session) + 1 < x && x < g.MonthFirstDayLeft + 1) {
            for (int j = 0; j < g.WeekFirstColumn - 1; ++j) {
                if (!columnAt(j)) continue;
                // The column just before the shown month gets the previous month's last day: with
                // 30 days and WeekFirstColumn 4, j = 0 is day 28 and j = 2 is day 30.
                const int day = DaysBefore(session) - g.WeekFirstColumn + j + 2;
                int month = 0, year = 0;
                Neighbour(session, -1, month, year);
                Fill(session, r, day, month, year,
                     Reduce7(std::max(1, day + g.WeekFirstColumn - DaysBefore(session) - 1)), 0, ctrl, pixel);
            }
        }
        if (session.view.weekShowsNextMonth == 1 && g.MonthLastDayRight + 4 < x &&
            x < g.MonthColumnsRight - 2) {
            for (int j = g.WeekEndColumn; j <= 6; ++j) {
                if (!columnAt(j)) continue;
                // WeekEndColumn is the first index, counted from 0, after the shown month's days:
                // at 5, j = 5 is day 1 and j = 6 is day 2.
                const int day = j - g.WeekEndColumn + 1;
                int month = 0, year = 0;
                Neighbour(session, 1, month, year);
                Fill(session, r, day, month, year, Reduce7(day + NextMonthStartWeekday(session) - 1), 2, ctrl,
                     pixel);
            }
        }
    }
    // Neighbouring days widen the area only if the option is on and this week really crosses the
    // month's start or end.
    const bool previousShown = g.WeekFirstColumn > 1 && session.view.weekShowsPreviousMonth == 1;
    const bool nextShown = g.WeekEndColumn < 7 && session.view.weekShowsNextMonth == 1;
    const int leftBound = previousShown ? x0(session) - 1 : g.MonthFirstDayLeft + 1;
    const int rightBound = nextShown ? g.MonthColumnsRight - 1 : g.MonthLastDayRight + 3;
    if (y < g.MonthFrameTop + 33 || y > g.MonthFrameBottom || x < leftBound || x > rightBound) Clear(session);
}

// Does not itself touch TickerDay or the holiday name, unlike Clear, but also empties
// tickerEmployeeName, which Fill sets in day view only. With resetDay the bar is repainted even
// when the ticker has no height.
void ClearDayStrip(PlannerLayer& session, bool resetDay) {
    TickerState& t = session.planner.ticker;
    t.tickerDateCaption.clear();
    t.tickerEmployeeName.clear();
    t.tickerEmployeeKey.clear();
    if (session.windowLayout.tickerHeight > 0 || resetDay) PaintDayBar(session, 99, 1);
    if (resetDay) t.LastHoveredDay = 0;
    t.LastHoveredRow = 99;
}

// Day view shows a single day, so only the row has to be found. When nextDayInTicker is set, the
// 14 pixels right of NextDayColumnLeft stand for the following day.
void HoverDay(PlannerLayer& session, int x, int y, bool ctrl, TColor pixel) {
    const PlannerGeometry& g = session.planner.geometry;
    const bool inside =
        x0(session) < x && x < x0(session) + g.DayAreaWidth && g.MonthFrameTop < y && y < g.MonthFrameBottom;
    if (inside) {
        for (int r = 0; r < session.view.rowsPerPage; ++r)
            if (RowY(session, r) - 10 < y && y < RowY(session, r) + 16 && RowHasEmployee(session, r))
                Fill(session, r, session.view.shownDay, session.view.shownMonth, session.view.shownYear,
                     WeekdayOfShownMonthDay(session, session.view.shownDay), 1, ctrl, pixel);
    } else if (x <= g.NextDayColumnLeft && !session.planner.ticker.tickerDateCaption.isEmpty()) {
        ClearDayStrip(session, true);
    }
    if (!session.workstation.nextDayInTicker) return;
    const int nx = g.NextDayColumnLeft;
    const bool column = g.MonthFrameTop <= y && y <= g.MonthFrameBottom && nx + 1 <= x && x <= nx + 14;
    TickerState& t = session.planner.ticker;
    if (column) {
        for (int r = 0; r < session.view.rowsPerPage; ++r) {
            if (!(RowY(session, r) - 7 < y && y < RowY(session, r) + 15) || !RowHasEmployee(session, r) ||
                r == t.LastHoveredRow)
                continue;
            // Finds the following day: 30 April leads to 1 May and 31 December 2029 to 1 January
            // 2030. 31 December 2030 is the end of the range and stays as it is.
            const bool last = session.view.shownDay >= session.shownMonth.grid.DayCount;
            if (!last) {
                t.TickerDay = session.view.shownDay + 1;
                t.TickerMonth = session.view.shownMonth;
                t.TickerYear = session.view.shownYear;
            } else if (session.view.shownMonth < 12) {
                t.TickerDay = 1;
                t.TickerMonth = session.view.shownMonth + 1;
                t.TickerYear = session.view.shownYear;
            } else if (session.view.shownYear < 2030) {
                t.TickerDay = 1;
                t.TickerMonth = 1;
                t.TickerYear = session.view.shownYear + 1;
            } else {
                t.TickerDay = session.view.shownDay;
                t.TickerMonth = session.view.shownMonth;
                t.TickerYear = session.view.shownYear;
            }
            ClearHolidayName(session);
            // Marks the day as a holiday without looking up its name; the mark has to be set
            // before the bar is painted.
            if (IsHoliday(session, t.TickerDay, t.TickerMonth) == 1)
                session.publicHolidays.caption = QStringLiteral("dummy");
            if (session.windowLayout.tickerHeight > 0) {
                const QString key = EmployeeKeyOfRow(session, r);
                // Moves the shared weekday one day ahead for the caption and the painting, 3 to 4
                // or 7 to 1. It is moved back afterwards and the names are set again, because the
                // grid belongs to the shown day.
                session.shownMonth.grid.DayWeekday = session.shownMonth.grid.DayWeekday % 7 + 1;
                SetDayMonthNames(session);
                session.view.currentEmployeeKey = key;
                t.tickerDateCaption =
                    QString::asprintf("%s, %2.2i.%2.2i.%4.4i", qPrintable(session.shownMonth.weekdayName),
                                      t.TickerDay, t.TickerMonth, t.TickerYear);
                t.tickerEmployeeKey = key;
                // The year is tested as well, because January after December has the smaller month
                // number.
                const bool later =
                    t.TickerMonth > session.view.shownMonth || t.TickerYear > session.view.shownYear;
                PaintDayBar(session, later ? 2 : 1, 0);
                int& weekday = session.shownMonth.grid.DayWeekday;
                weekday = weekday <= 1 ? 7 : weekday - 1;
                SetDayMonthNames(session);
            }
            t.LastHoveredRow = r;
        }
    } else if (x >= nx + 1 && !t.tickerDateCaption.isEmpty()) {
        if (session.windowLayout.tickerHeight > 0) {
            t.tickerDateCaption.clear();
            t.tickerEmployeeKey.clear();
            PaintDayBar(session, 99, 1);
        }
        t.LastHoveredRow = 99;
    }
}

// The hand cursor over the name column and the day area of the grid.
bool OverGridTarget(PlannerLayer& session, int x, int y) {
    const PlannerGeometry& g = session.planner.geometry;
    // The headings above the names do not count as a target: month view leaves out 17 pixels, week
    // view 34 and day view none.
    const int nameTop = session.view.viewMode == ViewMode::Day    ? g.MonthFrameTop
                        : session.view.viewMode == ViewMode::Week ? g.MonthFrameTop + 34
                                                                  : g.MonthFrameTop + 17;
    if (session.windowLayout.gridLeft - 11 < x && x < session.windowLayout.gridLeft + NameColumnWidth - 16 &&
        y < g.MonthFrameBottom && y > nameTop)
        return true;
    const int areaTop = session.view.viewMode == ViewMode::Week ? g.MonthFrameTop + 17 : g.MonthFrameTop;
    return g.MonthFirstDayLeft <= x && x <= g.MonthLastDayRight && y < g.MonthFrameBottom && y > areaTop;
}

}  // namespace

void TrackMouseOverView(PlannerLayer& session, int x, int y, bool shift, bool ctrl, TColor pixel) {
    HoverState& h = session.planner.hover;
    // A move without Shift and Ctrl removes the marker, even if the release of its key was never
    // reported.
    if (!shift && !ctrl && h.MarkerVisible) h.MarkerVisible = false;
    // Above the grid only the mini calendar matters; returning here leaves the ticker as it was.
    if (y < session.planner.geometry.GridBevelTop) {
        h.HandCursor = MiniCalendarDayAt(session, x, y) > 0;
        return;
    }
    h.HandCursor = OverGridTarget(session, x, y);
    if (session.view.viewMode == ViewMode::Month) HoverMonth(session, x, y, ctrl, pixel);
    if (session.view.viewMode == ViewMode::Week) HoverWeek(session, x, y, ctrl, pixel);
    if (session.view.viewMode == ViewMode::Day) HoverDay(session, x, y, ctrl, pixel);
}

void TrackKeyDown(PlannerLayer& session, int key) {
    HoverState& h = session.planner.hover;
    // While the marker shows, further key presses change nothing: key repeat is harmless, and of
    // two keys the first decides the caption.
    if ((key != kShiftKey && key != kCtrlKey) || h.MarkerVisible) return;
    h.MarkerVisible = true;
    h.MarkerColour = kLightGrey;
    // With Ctrl held FollowColour does nothing, so grey and black stay. With Shift the next
    // hovered day sets both colours.
    if (key == kCtrlKey) h.MarkerFontColour = clBlack;
    h.MarkerCaption = key == kShiftKey ? QStringLiteral(">") : QStringLiteral("<");
}

void TrackKeyUp(PlannerLayer& session, int key) {
    // Releasing either key hides the marker, even while the other is still held.
    if (key == kShiftKey || key == kCtrlKey) session.planner.hover.MarkerVisible = false;
}

// Phone, mobile and mail come from one list under three keys: for employee AB they are AB, m_AB
// and e_AB. The mail caption begins with a space and is therefore never empty.
ContactCard ContactCardOf(PlannerLayer& session, const QString& key) {
    const EmployeeContactsState& t = session.staff.contacts;
    ContactCard card;
    card.employeeKey = key;
    constexpr NameMatch match = kEmployeeLineMatch;
    card.phoneCaption = t.ContactLines.Value(key, match);
    card.mobileCaption = t.ContactLines.Value(QStringLiteral("m_") + key, match);
    card.mailCaption = QStringLiteral(" ") + t.ContactLines.Value(QStringLiteral("e_") + key, match);
    card.departmentCaption = t.EmployeeDepartments.Value(key, match);
    return card;
}

void IdleContactCardWindow::ShowContactCard(const ContactCard&) {}

// The employee is taken from view.currentEmployeeKey and not from row, so that key must be right
// before the call; hovering sets it while the ticker has a height.
Refusal ShowEmployeeContact(PlannerLayer& session, int row) {
    (void)row;
    // Until the main window is there, the card cannot open.
    if (!session.planner.contactCard.HasOwner()) return Refusal::Stated(QString::fromUtf8(kNotYetAvailable));
    const ContactCard card = ContactCardOf(session, session.view.currentEmployeeKey);
    {
        // Lives exactly as long as the card is open; the inner block ends it before the function
        // returns.
        const ModalDialogShown shown;
        session.planner.contactCard->ShowContactCard(card);
    }
    return {};
}
