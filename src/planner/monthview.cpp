#include "planner/monthview.h"
#include "session/session.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"
#include "core/shownmonth.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <vector>

#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/neighbourmonths.h"
#include "planner/plannerstate.h"
#include "planner/rowframe.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "planner/weekview.h"
#include "recurring/recurringslots.h"
#include "staff/employees.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kMaxHolidayDays = 29;
constexpr int kMaxBarsPerHalf = 5;
const QString kWeekdayLetters = QStringLiteral("MDMDFSS");

int x0() {
    return DayAreaLeft(ActiveSession());
}
int CellWidth() {
    return Geometry().MonthCellWidth;
}
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Whether the key part of a month-file line (from character 8 up to "=", at
// most 10 characters) is key.
bool LineHasKey(const QString& line, const QString& key) {
    if (line.size() < 8 + key.size() || QStringView(line).mid(8, key.size()) != key) return false;
    const int eq = line.indexOf(u'=', 8);
    return eq >= 8 && QStringView(line).mid(8, std::min(eq - 8, 10)) == key;
}

int DayOfLine(const QString& line) {
    return line.mid(6, 2).toInt();
}

// The one-time and recurring items of one employee-day into TermineListBox.
void FillDay(const QString& key, int day, const QStringList& oneTime) {
    SortedItemList& list = Planner().appointmentItems;
    list.Clear();
    QStringList items;
    const QDate date(View().shownYear, View().shownMonth, day);
    if (date.isValid()) MatchRecurringOnDay(ActiveSession(), key, date, items);
    for (const QString& item : items) list.Add(item);
    for (const QString& item : oneTime) list.Add(item);
}

// The day lines of one employee in a month list, painted at position base b;
// then the days without a line that a recurring appointment falls on.
void PaintDaysOfList(const StringList& monthList, const QString& key, int firstDay, int lastDay, int o,
                     int b) {
    PaintDaysOfMonthList(monthList, key, firstDay, lastDay, [&](int d) { PaintMonthRow(o, b, d); });
}

}  // namespace

MonthCellLook LookOfMonthCell(TColor workColour, QChar planChar, int weekday, bool holiday,
                              TColor holidayColour) {
    PlannerState& s = Planner();
    MonthCellLook look;
    look.pen = look.brush = holiday ? holidayColour : workColour;
    s.DayIsHoliday = holiday ? 1 : 0;
    if (planChar == u'2') {
        look.to = 0.5;
    } else if (planChar == u'3') {
        look.from = 0.5;
    } else if (planChar == u'4') {
        look.brush = clSilver;
        look.pen = holiday ? holidayColour : clSilver;
    }
    s.DayIsFree = WeekPlanApplies(ActiveSession(), weekday, s.DayIsHoliday);
    if (s.DayIsFree == 0) {
        look.from = 0.0;
        look.to = 1.0;
        look.pen = look.brush = holiday ? holidayColour : clSilver;
    }
    return look;
}

void DrawMonthCell(int column, int yr, const MonthCellLook& look, TColor recordedColour) {
    Canvas& c = ViewCanvas();
    const double x = MonthColumnLeft(ActiveSession(), column);
    const int cw = CellWidth();
    c.PenColor = look.pen;
    c.SetBrush(look.brush);
    const int left = Round(x + cw * look.from), right = Round(x + cw * look.to - 1);
    c.RoundRect(left, yr - 4, right, yr + 16, 3);
    RecordStep(ActiveSession(), 'g', left, yr - 4, right, yr + 16, recordedColour, kUnusedField, kNoText);
}

bool IsPlanFreeWorkday(int weekday, const MonthCellLook& look, bool holiday) {
    return WorkstationSettingsState().monthDayGrid && weekday < 5 && look.from == 0.0 && look.to == 1.0 &&
           look.brush == clSilver && !holiday;
}

void PaintPlanFreeMark(int column, int yr) {
    Canvas& c = ViewCanvas();
    const int x = MonthColumnLeft(ActiveSession(), column);
    c.PenColor = clWhite;
    c.Polyline({{x + 1, yr + 15}, {x + CellWidth() - 2, yr + 16}});
}

void PaintWeekSeparatorAfter(int column, int yr) {
    Canvas& c = ViewCanvas();
    const int xs = x0() + (column + 1) * CellWidth() - 1;
    c.PenColor = WorkstationSettingsState().weekSeparatorColour;
    c.Polyline({{xs, yr - 8}, {xs, yr + 20}});
}

std::pair<int, int> MonthFrameSides() {
    const PlannerGeometry& g = Geometry();
    const int a = View().showPreviousMonthDays == 1 ? 2 : 0;
    const int b = View().showNextMonthDays == 1 ? 2 : 0;
    return {g.MonthFirstDayLeft - 2 + a, g.MonthLastDayRight - b + 2};
}

void PaintTodayFrame(int yr, int rightLineEnd) {
    const PlannerGeometry& g = Geometry();
    if (View().shownMonth != View().todayMonth || View().shownYear != View().todayYear) return;
    const int col = View().todayDay + g.MonthFirstDayPosition - 2;
    if (col >= g.MonthColumnCount) return;
    Canvas& c = ViewCanvas();
    const int x = MonthColumnLeft(ActiveSession(), col), cw = CellWidth();
    c.PenColor = FrameColour(ActiveSession());
    c.BrushClear = true;
    c.RoundRect(x - 1, yr - 6, x + cw, yr + 18, 3);
    c.PenColor = clSilver;
    c.Polyline({{x - 2, yr - 5}, {x - 2, yr + 16}});
    c.Polyline({{x + cw, yr - 5}, {x + cw, rightLineEnd}});
}

namespace {

// Redraws a neighbour month's holiday in every row of the page.
void RedrawNeighbourHoliday(int column, int weekday) {
    for (int r = 0; r < RowsOnPage(ActiveSession()); ++r) {
        const QString key = EmployeeKeyOfRow(ActiveSession(), r);
        const MonthCellLook look =
            LookOfMonthCell(WorkingDayColourOf(ActiveSession(), RowColourOf(ActiveSession(), key)), WeekPlanOf(ActiveSession(), key).at(weekday), weekday, true,
                            kNeighbourHolidayColour);
        DrawMonthCell(column, RowBaseLine(ActiveSession(), r), look, clYellow);
    }
}

// Grey frames around a neighbour month's today: in the header and in every row.
void FrameNeighbourToday(int column, bool rounded) {
    Canvas& c = ViewCanvas();
    const int x = MonthColumnLeft(ActiveSession(), column), cw = CellWidth();
    c.PenColor = clGray;
    c.BrushClear = true;
    c.Rectangle(x - 1, WindowLayout().gridRowsTop, x + cw, WindowLayout().gridRowsTop + 17);
    for (int r = 0; r < RowsOnPage(ActiveSession()); ++r) {
        const int yr = RowBaseLine(ActiveSession(), r);
        c.PenColor = clGray;
        c.BrushClear = true;
        if (rounded)
            c.RoundRect(x - 1, yr - 6, x + cw, yr + 18, 3);
        else
            c.Rectangle(x - 1, yr - 6, x + cw, yr + 18);
        c.PenColor = clSilver;
        c.Polyline({{x - 2, yr - 6}, {x - 2, yr + 18}});
        c.Polyline({{x + cw, yr - 6}, {x + cw, yr + 18}});
    }
}

// Header of one neighbour-month day: school-holiday bar, today's frames, its number.
void PaintNeighbourDayHeader(int column, int n, int weekday, int numberShift, bool roundedToday) {
    Canvas& c = ViewCanvas();
    const int x = MonthColumnLeft(ActiveSession(), column), cw = CellWidth();
    if (weekday < 5 && IsInSchoolHolidays(n) == 1) {
        c.SetColour(kNeighbourSchoolHolidayColour);
        c.FillRect(x - 1, WindowLayout().gridRowsTop - 2, x + cw, WindowLayout().gridRowsTop);
        RecordStep(ActiveSession(), 'd', x - 1, WindowLayout().gridRowsTop - 2, x + cw, WindowLayout().gridRowsTop, kUnusedField, kUnusedField, kNoText);
    }
    const bool today = n == View().todayDay && View().shownMonth == View().todayMonth && View().shownYear == View().todayYear;
    if (today) FrameNeighbourToday(column, roundedToday);
    c.BrushClear = true;
    c.Font = SmallFont(today ? clBlack : clGray);
    c.TextOut(x + numberShift, WindowLayout().gridRowsTop + 2, QString::number(n));
    RecordStep(ActiveSession(), 'c', x + numberShift, WindowLayout().gridRowsTop + 2, n, kUnusedField, kUnusedField, kUnusedField, kNoText);
    c.SetBrush(clSilver);
    if (IsHoliday(n, View().shownMonth) == 1) RedrawNeighbourHoliday(column, weekday);
}

void WriteNeighbourName(int x, const QString& name) {
    Canvas& c = ViewCanvas();
    c.SetBrush(clSilver);
    c.Font = NormalFont(kCaptionColour);
    c.TextOut(x, WindowLayout().gridRowsTop - 44, name);
}

void PaintPreviousMonthPart(int shownStart) {
    const PlannerGeometry& g = Geometry();
    Canvas& c = ViewCanvas();
    const ShownMonthScope previous(ActiveSession(), -1);
    const int previousDays = DisplayedMonth().grid.DayCount;
    Planner().B1LabelHint = DisplayedMonth().monthName;
    WriteNeighbourName(x0() - 8, DisplayedMonth().monthName);

    c.PenColor = clGray;
    c.Polyline({{g.MonthFirstDayLeft - 1, g.MonthFrameTop - 18},
                {x0() - 3, g.MonthFrameTop - 18},
                {x0() - 3, g.MonthFrameBottom + 1},
                {g.MonthFirstDayLeft - 1, g.MonthFrameBottom + 1}});
    RecordStep(ActiveSession(), 'p', x0() - 2, g.MonthFrameTop, g.MonthFirstDayLeft - 1, g.MonthFrameBottom + 1, kUnusedField,
               kUnusedField, kNoText);

    const int firstShown = previousDays - shownStart + 2;
    for (int col = 0; col <= shownStart - 2; ++col)
        PaintNeighbourDayHeader(col, firstShown + col, col, 0, false);
    for (int r = 0; r < RowsOnPage(ActiveSession()); ++r)
        PaintPreviousMonthDays(EmployeeKeyOfRow(ActiveSession(), r), firstShown, WindowLayout().rowHeight * (r + 1));
}

void PaintFollowingMonthPart() {
    PlannerGeometry& g = Geometry();
    Canvas& c = ViewCanvas();
    const ShownMonthScope next(ActiveSession(), 1);
    Planner().B2LabelHint = DisplayedMonth().monthName;
    WriteNeighbourName(x0() + g.MonthNextDayPosition * CellWidth(), DisplayedMonth().monthName);

    g.MonthColumnsRight = x0() + g.MonthColumnCount * CellWidth();
    c.PenColor = clGray;
    c.Polyline({{g.MonthLastDayRight + 1, g.MonthFrameTop - 18},
                {g.MonthColumnsRight + 1, g.MonthFrameTop - 18},
                {g.MonthColumnsRight + 1, g.MonthFrameBottom + 1},
                {g.MonthLastDayRight + 1, g.MonthFrameBottom + 1}});
    RecordStep(ActiveSession(), 'q', g.MonthLastDayRight + 1, g.MonthFrameTop, g.MonthColumnsRight, g.MonthFrameBottom + 1,
               kUnusedField, kUnusedField, kNoText);

    int n = 0;
    for (int col = g.MonthNextDayPosition - 1; col < g.MonthColumnCount; ++col) {
        ++n;
        PaintNeighbourDayHeader(col, n, col % 7, n < 10 ? 3 : 0, true);
    }
    for (int r = 0; r < RowsOnPage(ActiveSession()); ++r)
        PaintNextMonthDays(EmployeeKeyOfRow(ActiveSession(), r), n + 1, WindowLayout().rowHeight * (r + 1));
}

// The header row: weekday letters, day numbers, school-holiday bars; the
// frame values of the month and its holidays.
std::vector<int> PaintMonthHeader(int start, int monthDays, int rows) {
    Canvas& c = ViewCanvas();
    PlannerGeometry& g = Geometry();
    const int cw = CellWidth();

    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    for (int col = 0; col < g.MonthColumnCount; ++col) {
        const QString letter = kWeekdayLetters.mid(col % 7, 1);
        c.TextOut(x0() + col * cw + 2, WindowLayout().gridRowsTop - 15, letter);
        RecordStep(ActiveSession(), 'b', x0() + col * cw + 2, WindowLayout().gridRowsTop - 15, kUnusedField, kUnusedField, kUnusedField,
                   kUnusedField, letter);
    }

    std::vector<int> holidays;
    for (int p = start; p < start + monthDays; ++p) {
        const int d = p - start + 1;
        const int t = (p - 1) % 7;
        const int left = x0() + (p - 1) * cw;
        if (p <= g.MonthColumnCount) {
            const bool today = d == View().todayDay && View().shownMonth == View().todayMonth && View().shownYear == View().todayYear;
            if (today) {
                c.SetColour(FrameColour(ActiveSession()));
                c.FillRect(left - 1, WindowLayout().gridRowsTop, x0() + p * cw, WindowLayout().gridRowsTop + 17);
            }
            const int x = left + (d < 10 ? 3 : 0);
            c.BrushClear = true;
            c.Font = SmallFont(today ? clWhite : FrameColour(ActiveSession()));
            c.TextOut(x, WindowLayout().gridRowsTop + 2, QString::number(d));
            RecordStep(ActiveSession(), 'c', x, WindowLayout().gridRowsTop + 2, d, kUnusedField, kUnusedField, kUnusedField, kNoText);
            if (t < 5 && IsInSchoolHolidays(d) == 1) {
                c.SetColour(clBlue);
                c.FillRect(left, WindowLayout().gridRowsTop - 2, x0() + p * cw + 1, WindowLayout().gridRowsTop);
                RecordStep(ActiveSession(), 'd', left, WindowLayout().gridRowsTop - 2, x0() + p * cw + 1, WindowLayout().gridRowsTop, kUnusedField,
                           kUnusedField, kNoText);
                if (LastSchoolHolidayTest().testedDay == LastSchoolHolidayTest().testedEnd || t == 4) {
                    c.SetColour(clSilver);
                    c.FillRect(x0() + p * cw - 1, WindowLayout().gridRowsTop - 2, x0() + p * cw + 1, WindowLayout().gridRowsTop);
                    RecordStep(ActiveSession(), 'l', x0() + p * cw - 1, WindowLayout().gridRowsTop - 2, x0() + p * cw + 1, WindowLayout().gridRowsTop,
                               kUnusedField, kUnusedField, kNoText);
                }
            }
        }
        if (d == 1) {
            g.MonthFirstDayLeft = x0() + (start - 1) * cw - 1;
            g.MonthFrameTop = WindowLayout().gridRowsTop + 1;
            g.MonthFrameBottom = WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows + 18;
        }
        if (d == monthDays) g.MonthLastDayRight = x0() + p * cw - 1;
        if (IsHoliday(d, View().shownMonth) == 1 && static_cast<int>(holidays.size()) < kMaxHolidayDays)
            holidays.push_back(d);
    }
    return holidays;
}

void PaintWeekNumbers(int start, int monthDays, int rows) {
    Canvas& c = ViewCanvas();
    PlannerGeometry& g = Geometry();
    const int cw = CellWidth();
    const int y = WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows + 20;
    const bool sixthRow = monthDays + start - 1 > 35;
    c.BrushClear = true;
    auto write = [&](int column, const QString& number, bool visible) {
        c.Font = CanvasFont{kSansSerifFace, 8, false, visible ? FrameColour(ActiveSession()) : clSilver};
        c.TextOut(x0() + column * cw, y, number);
        if (visible)
            RecordStep(ActiveSession(), 'e', x0() + column * cw, y, kUnusedField, kUnusedField, kUnusedField, kUnusedField,
                       number);
    };
    for (int k = 0; k < 6; ++k)
        write(7 * k, DisplayedMonth().grid.WeekNumbers[k], k < 5 || sixthRow || View().showNextMonthDays == 1);
    g.MonthWeekLabelCount = sixthRow ? 6 : 5;
    if (View().showNextMonthDays == 1) {
        const int row5 = DisplayedMonth().grid.WeekNumbers[5].toInt();
        for (int column = 42; column < g.MonthColumnCount; column += 7)
            write(column, QString::asprintf("%2.2i", row5 + (column - 35) / 7), true);
    }
}

void PaintRowCells(int r, const QString& key, TColor rowColour, const std::vector<int>& holidays) {
    const PlannerGeometry& g = Geometry();
    const int yr = RowBaseLine(ActiveSession(), r), cw = CellWidth();
    const QString plan = WeekPlanOf(ActiveSession(), key);
    const TColor work = WorkingDayColourOf(ActiveSession(), rowColour);
    size_t nextHoliday = 0;
    for (int col = 0; col < g.MonthColumnCount; ++col) {
        const int w = col % 7;
        const int d = col - g.MonthFirstDayPosition + 2;
        const bool holiday = nextHoliday < holidays.size() && d == holidays[nextHoliday];
        if (holiday) ++nextHoliday;
        MonthCellLook look = LookOfMonthCell(work, plan.at(w), w, holiday, clYellow);
        const int x = MonthColumnLeft(ActiveSession(), col);
        if ((x < g.MonthFirstDayLeft || x + cw - 1 > g.MonthLastDayRight) && look.pen != clSilver)
            look.pen = look.brush = kLightGrey;
        DrawMonthCell(col, yr, look, look.pen);

        if (IsPlanFreeWorkday(w, look, holiday)) PaintPlanFreeMark(col, yr);
        if (w == 6 && WorkstationSettingsState().weekSeparatorLines) {
            const int xs = x0() + (col + 1) * cw - 1;
            if (col != g.MonthColumnCount - 1 && (xs < g.MonthLastDayRight || View().showNextMonthDays == 1)) {
                PaintWeekSeparatorAfter(col, yr);
                RecordStep(ActiveSession(), 'r', xs, yr - 8, xs, yr + 18, kUnusedField, kUnusedField, kNoText);
            }
        }
    }
}

void PaintRowClosing(int r) {
    Canvas& c = ViewCanvas();
    const PlannerGeometry& g = Geometry();
    const int yr = RowBaseLine(ActiveSession(), r);
    PaintTodayFrame(yr, yr + 17);
    const auto [left, right] = MonthFrameSides();
    c.PenColor = FrameColour(ActiveSession());
    c.Polyline({{left, g.MonthFrameTop - 18},
                {right, g.MonthFrameTop - 18},
                {right, g.MonthFrameBottom + 1},
                {left, g.MonthFrameBottom + 1},
                {left, g.MonthFrameTop - 18}});
    RecordStep(ActiveSession(), 'h', g.MonthFirstDayLeft - 2, g.MonthFrameTop, g.MonthLastDayRight + 2, g.MonthFrameBottom + 1,
               kUnusedField, kUnusedField, kNoText);
}

}  // namespace

void PaintDaysOfMonthList(const StringList& monthList, const QString& key, int firstDay, int lastDay,
                          const std::function<void(int day)>& paintCell) {
    PlannerState& s = Planner();
    s.RowEmployeeKey = key;
    LoadRecurringSlots(ActiveSession(), key);
    std::vector<bool> marked(33, false);
    for (const QString& line : monthList.Lines()) {
        if (!LineHasKey(line, key)) continue;
        const int d = DayOfLine(line);
        // A line outside the days shown has no cell of its own.
        if (d < firstDay || d > lastDay) continue;
        marked[d] = true;
        FillDay(key, d, MonthItemsOfDayEntries(line.mid(line.indexOf(u'=') + 1)));
        paintCell(d);
    }
    for (int d = firstDay; d <= lastDay; ++d) {
        if (marked[d]) continue;
        FillDay(key, d, {});
        paintCell(d);
    }
}

int FollowingMonthLength() {
    switch (View().shownMonth) {
        case 1:
            return 28 + DisplayedMonth().grid.LeapFlag;
        case 2:
        case 4:
        case 6:
        case 7:
        case 9:
        case 11:
        case 12:
            return 31;
        default:
            return 30;
    }
}

QStringList MonthItemsOfDayEntries(const QString& value) {
    QStringList items;
    for (const DayItem& entry : SplitDayValue(value)) {
        if (items.size() == MaxItemsPerDay) break;
        QString item;
        item.reserve(12 + MaxDescriptionLength);
        item.append(entry.from)
            .append(entry.to)
            .append(u"---")
            .append(entry.kind)
            .append(QStringView(entry.description).left(MaxDescriptionLength));
        items.append(item);
    }
    return items;
}

void PaintMonthRow(int o, int b, int d) {
    Canvas& c = ViewCanvas();
    const int cw = CellWidth();
    const int x = x0() + (d + b - 2) * cw;
    const int y = WindowLayout().gridRowsTop + o;
    int morning = 0, afternoon = 0;
    int morningOffset = -4, afternoonOffset = -4;
    const SortedItemList& items = Planner().appointmentItems;
    for (int i = 0; i < items.Count(); ++i) {
        const QString& item = items[i];
        int start = item.left(4).toInt();
        int end = item.mid(4, 4).toInt();
        const QChar marker = item.size() > 8 ? item[8] : QChar();
        const QChar kind = item.size() > 11 ? item[11] : QChar();
        if (kind == u'G' || kind == u'K' || kind == u'U') {
            if (start == 115) start = SystemSettings().viewHoursFrom;
            if (end == 130) end = SystemSettings().viewHoursTo;
        }
        int dx = 0, width = cw / 2 - 1, offset = 0;
        bool full = false;
        if (start <= 1000 && end >= 1500) {
            full = true;
            width = cw - 1;
            morningOffset = std::min(morningOffset + 4, 16);
            ++morning;
            afternoon = morning;
            afternoonOffset = std::max(afternoonOffset, morningOffset);
            offset = morningOffset;
            if (morning > kMaxBarsPerHalf) continue;
        } else if (end - 1200 > 1200 - start) {
            dx = cw / 2;
            ++afternoon;
            afternoonOffset = std::min(afternoonOffset + 4, 16);
            offset = afternoonOffset;
            if (afternoon > kMaxBarsPerHalf) continue;
        } else {
            ++morning;
            morningOffset = std::min(morningOffset + 4, 16);
            offset = morningOffset;
            if (morning > kMaxBarsPerHalf) continue;
        }
        if (WorkstationSettingsState().monthShowsOnlyVacation && kind != u'U') continue;
        const KindColours colours = KindColoursOf(ActiveSession(), kind);
        const int left = x + dx, top = y + 12 - offset, bottom = y + 16 - offset;
        c.SetColour(colours.fill);
        c.Rectangle(left, top, left + width, bottom);
        RecordStep(ActiveSession(), 'i', left, top, left + width, bottom, colours.fill, kUnusedField, kNoText);
        if (marker != u'-') {
            const int inset = full ? 4 : 2;
            c.SetColour(colours.text);
            c.Rectangle(left + inset, y + 13 - offset, left + width - inset, y + 15 - offset);
            RecordStep(ActiveSession(), 'j', left + inset, y + 13 - offset, left + width - inset, y + 15 - offset,
                       colours.text, kUnusedField, kNoText);
        }
    }
    c.PenColor = clBlack;
    if (morning > kMaxBarsPerHalf) {
        const int tx = x + cw / 2 - 5;
        c.Polyline({{tx, y - 5}, {tx, y - 8}});
        RecordStep(ActiveSession(), 'k', tx, y - 5, kUnusedField, y - 8, kUnusedField, kUnusedField, kNoText);
    }
    if (afternoon > kMaxBarsPerHalf) {
        const int tx = x + cw / 2 + 3;
        c.Polyline({{tx, y - 5}, {tx, y - 8}});
        RecordStep(ActiveSession(), 'k', tx, y - 5, kUnusedField, y - 8, kUnusedField, kUnusedField, kNoText);
    }
}

void PaintPreviousMonthDays(const QString& key, int firstDay, int rowOffset) {
    PaintDaysOfList(NeighbourMonths().PreviousMonthList, key, firstDay, DisplayedMonth().grid.DayCount, rowOffset,
                    2 - firstDay);
}

void PaintNextMonthDays(const QString& key, int limit, int rowOffset) {
    PaintDaysOfList(NeighbourMonths().NextMonthList, key, 1, limit - 1, rowOffset, Geometry().MonthNextDayPosition);
}

void PaintMonthViewOnCanvas() {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();
    PlannerGeometry& g = Geometry();

    s.Panel4Visible = false;
    const QRect caption = LayoutRectOf("ZeigTagSText");
    c.SetColour(clSilver);
    c.Rectangle(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    PollSharedFiles(ActiveSession());

    if (EmployeeLists().shownEmployees.IsEmpty()) EmployeeLists().shownEmployees.Add(QStringLiteral(" "));

    UpdatePageState(ActiveSession());

    const int start = DisplayedMonth().grid.FirstWeekday;
    const int monthDays = DisplayedMonth().grid.DayCount;
    g.MonthFreeWidth = g.GridRight - WindowLayout().gridLeft - NameColumnWidth;
    int cw = 14;
    int columns = g.MonthFreeWidth / 14 - 1;
    const int wholeNextMonth = start + monthDays + FollowingMonthLength() - 1;
    if (columns > wholeNextMonth) {
        columns = wholeNextMonth;
        cw = g.MonthFreeWidth / (wholeNextMonth + 1);
        if (cw % 2 == 1) --cw;
    }
    g.MonthColumnCount = columns;
    g.MonthCellWidth = cw;
    g.MonthFirstDayPosition = start;
    g.MonthNextDayPosition = start + monthDays;
    g.MonthColumnsRight = x0() + columns * cw;

    PaintViewFrame(ActiveSession(), Tiles().GridHeaderBitmap);
    BuildHeaderBitmap(ActiveSession(), columns * cw);
    c.Draw(x0(), WindowLayout().gridRowsTop, Tiles().MonthDayHeaderBitmap);

    if (!WorkstationSettingsState().weekShowsPreviousMonthDays) View().weekShowsPreviousMonth = 0;
    if (!WorkstationSettingsState().weekShowsNextMonthDays) View().weekShowsNextMonth = 0;
    c.SetColour(clSilver);
    c.Rectangle(x0() - 14, WindowLayout().gridRowsTop - 42, x0() + 72, WindowLayout().gridRowsTop - 28);
    c.Rectangle(x0() + 28 * cw, WindowLayout().gridRowsTop - 44, x0() + 44 * cw, WindowLayout().gridRowsTop - 28);

    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    c.TextOut(WindowLayout().gridLeft + 2, WindowLayout().gridRowsTop - 14, QStringLiteral("Monatsübersicht"));

    if (WorkstationSettingsState().monthShowsOnlyVacation) {
        const QString text = QStringLiteral("nur %1").arg(KindNameAt(4));
        c.Font = SmallFont(clBlack);
        c.Font.Bold = true;
        c.TextOut(WindowLayout().gridLeft + 2, WindowLayout().gridRowsTop + 3, text);
        // The caption's place is the frame top of the paint before.
        RecordStep(ActiveSession(), 'a', 32, g.MonthFrameTop - 28, kUnusedField, kUnusedField, kUnusedField, kUnusedField,
                   text);
    }

    const int rows = RowsOnPage(ActiveSession());
    const std::vector<int> holidays = PaintMonthHeader(start, monthDays, rows);

    PaintPageRange(ActiveSession(), rows);
    RecordStep(ActiveSession(), 'm', 162, WindowLayout().gridRowsTop + WindowLayout().rowHeight * rows + 20, kUnusedField, kUnusedField, kUnusedField,
               kUnusedField, QStringLiteral("KW"));
    PaintWeekNumbers(start, monthDays, rows);

    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(ActiveSession(), r);
        const TColor rowColour = RowColourOf(ActiveSession(), key);
        const QString name = PaintNameField(ActiveSession(), r, key, rowColour, 'f');
        PaintRowCells(r, key, rowColour, holidays);
        PaintDaysOfList(DisplayedMonth().monthEntries, key, 1, monthDays, WindowLayout().rowHeight * (r + 1), start);
        PaintRowClosing(r);
        RecordRowEnd(ActiveSession(), r, name);
    }

    if (!WorkstationSettingsState().monthShowsPreviousMonthDays)
        PaintNeighbourToggle(ActiveSession(), x0() - 24, View().showPreviousMonthDays == 1);
    if (View().showPreviousMonthDays == 1 && start > 1) PaintPreviousMonthPart(start);
    if (!WorkstationSettingsState().monthShowsNextMonthDays)
        PaintNeighbourToggle(ActiveSession(), g.GridRight - 4, View().showNextMonthDays == 1);
    if (View().showNextMonthDays == 1) PaintFollowingMonthPart();
    SurfaceChanged(ActiveSession());
}
