#include "planner/weekview.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"
#include "core/shownmonth.h"

#include <QDate>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "core/calendar.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/neighbourmonths.h"
#include "planner/monthview.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "planner/rowframe.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "recurring/recurringslots.h"
#include "staff/workstationsettings.h"
#include "session/session.h"

ShownMonthScope::ShownMonthScope(int direction) : year_(View().shownYear), month_(View().shownMonth), day_(View().shownDay) {
    StepShownMonthBy(direction);
    ComputeMonthLayout(ActiveSession(), DateCaptions::Keep);
    LoadYearCalendar(ActiveSession());
}

ShownMonthScope::~ShownMonthScope() {
    View().shownYear = year_;
    View().shownMonth = month_;
    View().shownDay = day_;
    ComputeMonthLayout(ActiveSession(), DateCaptions::Keep);
    LoadYearCalendar(ActiveSession());
    Geometry().WeekRow = WeekRowOfDay(View().shownDay);
}

namespace {

int x0() {
    return DayAreaLeft();
}
int ColumnWidth() {
    return Geometry().WeekDayColumnWidth;
}
int BarWidth() {
    return Geometry().WeekBarWidth;
}
int FirstDayOfWeekRow() {
    return DisplayedMonth().grid.Rows[Geometry().WeekRow][1];
}
// Day of column k of the shown week (below 1 or past the month's end outside it).
int DayOfColumn(int k) {
    return k + FirstDayOfWeekRow() - Geometry().WeekFirstColumn + 1;
}
bool Inside(int k) {
    const PlannerGeometry& g = Geometry();
    return k >= g.WeekFirstColumn - 1 && k < g.WeekEndColumn;
}
int NoonOffset() {
    return BarWidth() * (1200 - SystemSettings().viewHoursFrom) /
           std::max(1, SystemSettings().viewHoursTo - SystemSettings().viewHoursFrom);
}

int TextWidthOf(const CanvasFont& font, const QString& text) {
    return QFontMetrics(QtFontOf(font)).horizontalAdvance(text);
}


// Cells of key's days firstDay..lastDay from a month list.
void PaintDaysFromList(const StringList& monthList, const QString& key, int firstDay, int lastDay, int rowOffset) {
    PaintDaysOfMonthList(monthList, key, std::max(1, firstDay), std::min(lastDay, 31),
                         [&](int d) { PaintWeekRow(rowOffset, d, key); });
}

void PaintWeekHeader() {
    Canvas& c = ViewCanvas();
    PlannerGeometry& g = Geometry();
    const int cw = ColumnWidth(), T = WindowLayout().gridRowsTop;
    static const char* const kNames[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag",
                                         "Freitag", "Samstag", "Sonntag"};
    for (int k = 0; k < 7; ++k) {
        const QString name = QString::fromLatin1(kNames[k]);
        c.BrushClear = true;
        c.Font = CanvasFont{SmallFont().Name, 8, false, kCaptionColour};
        c.TextOut(x0() + k * cw + 2, T - 15, name);
        RecordStep('a', x0() + k * cw + 2, T - 15, kUnusedField, kUnusedField, kUnusedField, kUnusedField, name);
    }
    g.WeekRow = WeekRowOfDay(View().shownDay);
    Planner().ShownWeekNumber = DisplayedMonth().grid.WeekNumbers[g.WeekRow];
    g.WeekFirstColumn = std::max(1, DisplayedMonth().grid.Rows[g.WeekRow][0]);
    const bool todaysMonth = View().shownMonth == View().todayMonth && View().shownYear == View().todayYear;
    for (int k = 0; k < 7; ++k) {
        const bool today = todaysMonth && DayOfColumn(k) == View().todayDay;
        c.Draw(x0() + k * cw, T, today ? Tiles().WeekTodayHeaderBitmap : Tiles().WeekDayHeaderBitmap);
    }
    int j = g.WeekFirstColumn - 1;
    for (; j <= 6 && DayOfColumn(j) <= DisplayedMonth().grid.DayCount; ++j) {
        const int d = DayOfColumn(j);
        const bool today = todaysMonth && d == View().todayDay;
        RecordStep('b', x0() + j * cw, T, x0() + (j + 1) * cw - 7, T + 17, kUnusedField, kUnusedField, kNoText);
        const QString text = QString::asprintf("%i.%2i.", d, View().shownMonth);
        c.BrushClear = true;
        c.Font = CanvasFont{SmallFont().Name, 8, false, today ? clWhite : FrameColour()};
        c.TextOut(x0() + j * cw + 4, T + 2, text);
        RecordStep('c', x0() + j * cw + 4, T + 2, kUnusedField, kUnusedField, kUnusedField, kUnusedField, text);
        if (IsInSchoolHolidays(ActiveSession(), d) == 1 && j < 5) {
            c.SetColour(clBlue);
            c.FillRect(x0() + j * cw, T - 1, x0() + (j + 1) * cw - 7, T + 1);
            RecordStep('d', x0() + j * cw, T - 1, x0() + (j + 1) * cw - 7, T + 1, kUnusedField, kUnusedField,
                       kNoText);
        }
    }
    g.WeekEndColumn = j;
}

}  // namespace

void PaintWeekCellBackground(int k, int day, int y, QChar planChar, const WeekCellStyle& style) {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();
    const int cw = ColumnWidth(), cb = BarWidth(), cx = x0() + k * cw, nx = NoonOffset();
    const int d = day;
    const bool quick = style.afterQuickEntry;
    if (style.fill) {
        c.SetColour(*style.fill);
        c.FillRect(cx - 1, y - 4, cx + cb, y + 16);
    }
    if (IsHoliday(ActiveSession(), d, View().shownMonth) == 1) {
        c.PenColor = style.holidayColour;
        c.Polyline({{cx - 2, quick ? y - 4 : y - 3}, {cx - 2, y + 18}, {cx + 4, y + 18}});
        RecordStep('h', cx - 2, y - 3, cx + cb, y + 18, clYellow, kUnusedField, kNoText);
        s.DayIsHoliday = 1;
    } else {
        s.DayIsHoliday = 0;
    }
    const TColor line = style.neighbour ? kLightGrey : clGray;
    c.PenColor = line;
    c.Polyline({{cx - 1, y - 4}, {cx - 1, y + 16}, {cx + cb, y + 16}});
    RecordStep('h', cx - 1, y - 4, cx + cb, y + 16, line, kUnusedField, kNoText);

    const int pa = WeekPlanApplies(k, s.DayIsHoliday);
    s.DayIsFree = pa;
    bool wholeDay = false;
    if (pa == 1) {
        const int labelY = quick ? y + 3 : y + 2;
        c.Font = CanvasFont{SmallFont().Name, 8, false, clGray};
        auto block = [&](int left, int right, int tx, const QString& label) {
            c.SetColour(kLightGrey);
            c.FillRect(left, y + 2, right, y + 16);
            c.BrushClear = true;
            c.TextOut(tx, labelY, label);
            RecordStep('i', left, y + 2, right, y + 17, kUnusedField, kUnusedField, label);
        };
        const int range = std::max(1, SystemSettings().viewHoursTo - SystemSettings().viewHoursFrom);
        if (planChar == u'2') {
            const bool wide = TextWidthOf(c.Font, QStringLiteral("frei")) <
                              (9 - (1200 - SystemSettings().viewHoursFrom) / range) * cb;
            block(cx + nx + 3, cx + cb, cx + nx + 6, wide ? QStringLiteral("frei") : QStringLiteral("fr"));
        } else if (planChar == u'3') {
            const bool wide = TextWidthOf(c.Font, QStringLiteral("frei")) < nx - 1;
            block(cx, cx + nx, cx + 2, wide ? QStringLiteral("frei") : QStringLiteral("fr"));
        } else if (planChar == u'4') {
            block(cx, cx + cb, cx + 8, QStringLiteral("frei"));
            wholeDay = true;
        }
    }
    if (!(wholeDay && pa == 1)) {
        const bool weekday = k < 5;
        const bool before = d<1, after = d> DisplayedMonth().grid.DayCount;
        if (quick && style.neighbour) {
            c.PenColor = kLightGrey;
            c.Polyline({{cx + nx, y}, {cx + nx, y + 16}});
        } else if (!quick && weekday &&
                   ((before && View().weekShowsPreviousMonth == 1) || (after && View().weekShowsNextMonth == 1))) {
            c.PenColor = kLightGrey;
            c.Polyline({{cx + nx + 1, y + 1}, {cx + nx + 1, y + 16}});
        } else {
            c.PenColor = clGray;
            c.Polyline({{cx + nx, y}, {cx + nx, y + 16}});
            c.PenColor = clWhite;
            c.Polyline({{cx + nx + 1, y + 1}, {cx + nx + 1, y + 16}});
        }
        RecordStep('k', cx + nx, y, cx + nx, y + 16, kUnusedField, kUnusedField, kNoText);
    }
    if (!quick && ((d < 1 && View().weekShowsPreviousMonth == 0) ||
                   (d > DisplayedMonth().grid.DayCount && View().weekShowsNextMonth == 0))) {
        c.SetColour(clSilver);
        c.FillRect(cx, y - 4, cx + cb, y + 16);
        RecordStep('p', cx, y + 2, cx + cb, y + 16, kUnusedField, kUnusedField, kNoText);
    }
}

namespace {

// Captions, school-holiday bars and holiday corners of one neighbour-month day in column k.
void PaintNeighbourDay(int k, int d) {
    Canvas& c = ViewCanvas();
    const int cw = ColumnWidth(), T = WindowLayout().gridRowsTop;
    if (IsInSchoolHolidays(ActiveSession(), d) == 1 && k < 5) {
        c.SetColour(kNeighbourSchoolHolidayColour);
        c.FillRect(x0() + k * cw, T - 1, x0() + (k + 1) * cw - 7, T + 1);
        RecordStep('d', x0() + k * cw, T - 1, x0() + (k + 1) * cw - 7, T + 1, kUnusedField, kUnusedField, kNoText);
    }
    const QString text = QString::asprintf("%i.%2i.", d, View().shownMonth);
    c.BrushClear = true;
    c.Font = CanvasFont{SmallFont().Name, 8, false, kCaptionColour};
    c.TextOut(x0() + k * cw + 4, T + 2, text);
    RecordStep('c', x0() + k * cw + 4, T + 2, kUnusedField, kUnusedField, kUnusedField, kUnusedField, text);
    if (IsHoliday(ActiveSession(), d, View().shownMonth) == 1) {
        for (int r = 0; r < RowsOnPage(); ++r) {
            const int y = RowBaseLine(r);
            c.PenColor = kNeighbourHolidayColour;
            c.Polyline({{x0() + k * cw - 2, y - 4}, {x0() + k * cw - 2, y + 17}, {x0() + k * cw + 4, y + 17}});
            RecordStep('h', x0() + k * cw - 2, y - 4, x0() + k * cw + 4, y + 17, kNeighbourHolidayColour,
                       kUnusedField, kNoText);
        }
    }
}

void PaintPreviousMonthPart() {
    const PlannerGeometry& g = Geometry();
    const int firstColumn = g.WeekFirstColumn;
    Canvas& c = ViewCanvas();
    ShownMonthScope previous(-1);
    const int left = g.MonthFirstDayLeft, top = g.MonthFrameTop, bottom = g.MonthFrameBottom;
    c.PenColor = clGray;
    c.Polyline({{left - 4, top}, {x0() - 4, top}, {x0() - 4, bottom + 1}, {left - 4, bottom + 1}});
    RecordStep('o', x0() - 4, top, left - 4, bottom + 1, kUnusedField, kUnusedField, kNoText);
    const int d0 = DisplayedMonth().grid.DayCount - firstColumn + 2;
    for (int k = 0; k <= firstColumn - 2; ++k) PaintNeighbourDay(k, d0 + k);
    Geometry().WeekRow = WeekRowOfDay(d0);
    for (int r = 0; r < RowsOnPage(); ++r)
        PaintPreviousMonthWeekDays(EmployeeKeyOfRow(r), d0, WindowLayout().rowHeight * (r + 1));
}

void PaintNextMonthPart() {
    PlannerGeometry& g = Geometry();
    const int endColumn = g.WeekEndColumn;
    Canvas& c = ViewCanvas();
    ShownMonthScope next(1);
    const int right = g.MonthLastDayRight, top = g.MonthFrameTop, bottom = g.MonthFrameBottom;
    g.MonthColumnsRight = x0() + 7 * ColumnWidth() - 5;
    c.PenColor = clGray;
    c.Polyline({{right + 4, top}, {g.MonthColumnsRight, top}, {g.MonthColumnsRight, bottom + 1}, {right + 4, bottom + 1}});
    RecordStep('o', g.MonthColumnsRight, top, right + 4, bottom + 1, kUnusedField, kUnusedField, kNoText);
    for (int k = endColumn; k <= 6; ++k) PaintNeighbourDay(k, k - endColumn + 1);
    const int last = 7 - endColumn;
    g.WeekRow = WeekRowOfDay(last);
    for (int r = 0; r < RowsOnPage(); ++r)
        PaintNextMonthWeekDays(EmployeeKeyOfRow(r), last, WindowLayout().rowHeight * (r + 1));
}

}  // namespace

void PaintWeekRow(int rowOffset, int day, const QString& key) {
    Canvas& c = ViewCanvas();
    const PlannerGeometry& g = Geometry();
    const int y = WindowLayout().gridRowsTop + rowOffset;
    const int cb = BarWidth();
    const int column =
        day - DisplayedMonth().grid.Rows[g.WeekRow][1] + std::max(1, DisplayedMonth().grid.Rows[g.WeekRow][0]) - 1;
    const int cx = x0() + column * ColumnWidth();
    const int range = std::max(1, SystemSettings().viewHoursTo - SystemSettings().viewHoursFrom);
    auto xOf = [&](int t) { return cx + (t - SystemSettings().viewHoursFrom) * cb / range; };
    const bool descriptions = WorkstationSettingsState().descriptionsInWeekView;
    int s = 0;
    const SortedItemList& items = Planner().appointmentItems;
    for (int i = 0; i < items.Count(); ++i) {
        const QString& item = items[i];
        int v = item.left(4).toInt(), e = item.mid(4, 4).toInt();
        const QChar rule = item.size() > 8 ? item[8] : QChar(u'-');
        const QChar kind = item.size() > 11 ? item[11] : QChar();
        const QString description = item.mid(12, 68);
        if (kind == u'G' || kind == u'U' || kind == u'K') {
            if (v == 115) v = SystemSettings().workHoursFrom;
            if (e == 130) e = SystemSettings().workHoursTo;
        }
        c.SetBrush(clSilver);
        c.PenColor = clBlack;
        if (e <= SystemSettings().viewHoursFrom ||
            (v < SystemSettings().viewHoursFrom && SystemSettings().viewHoursFrom < e)) {
            c.Ellipse(cx - 2, y + 15, cx + 1, y + 18);
            RecordStep('l', cx - 2, y + 15, kUnusedField, kUnusedField, kUnusedField, kUnusedField, kNoText);
        }
        if (v >= SystemSettings().viewHoursTo || e > SystemSettings().viewHoursTo) {
            c.Ellipse(cx + cb - 2, y + 15, cx + cb + 1, y + 18);
            RecordStep('l', cx + cb - 2, y + 15, kUnusedField, kUnusedField, kUnusedField, kUnusedField, kNoText);
        }
        if (v < SystemSettings().viewHoursFrom && SystemSettings().viewHoursFrom < e)
            v = SystemSettings().viewHoursFrom;
        if (v < SystemSettings().viewHoursTo && SystemSettings().viewHoursTo < e)
            e = SystemSettings().viewHoursTo;
        const KindColours colours = KindColoursOf(kind);
        const int t = descriptions && !description.isEmpty() ? 2 : 8;
        if (!(v >= SystemSettings().viewHoursFrom && e <= SystemSettings().viewHoursTo)) continue;
        if (v - e <= 5) e += 10;
        const int xs = xOf(v), xe = xOf(e);
        c.SetColour(colours.fill);
        c.RoundRect(xs, y + t - s, xe, y + 16 - s, 3);
        RecordStep('m', xs, y + t - s, xe, y + 16 - s, colours.fill, kUnusedField, kNoText);
        if (descriptions) {
            const QString shown = ShownDescription(key, description);
            const int tx = rule == u'-' ? xs + 2 : xs + 8;
            c.SetBrush(colours.fill);
            c.Font = BarFont(colours.text);
            c.TextRect(Box{xs + 3, y + t - s, xe - 3, y + 16 - s}, tx, y + t - s, shown);
            RecordStep(rule == u'-' ? 'q' : 'r', tx, y + t - s, xe - 3, y + 16 - s, colours.fill, colours.text,
                       shown);
            c.Font = NormalFont(clBlack);
        }
        if (rule != u'-' && v != e) {
            const int m = descriptions ? 4 : 2;
            c.SetColour(colours.text);
            Box mark = e - v < 100 ? Box{xs + 1, y + m - s + 10, xs + 3, y + 16 - s - m}
                                   : Box{xs + 2, y + t + m - s, xs + 5, y + 16 - s - m};
            c.Rectangle(mark.left, mark.top, mark.right, mark.bottom);
            RecordStep('n', mark.left, mark.top, mark.right, mark.bottom, colours.text, kUnusedField, kNoText);
            c.SetColour(clSilver);
        }
        c.SetBrush(clSilver);
        s += 2;
        if (s == 10) s = 1;
    }
}

void PaintWeekRowDays(const QString& key, int rowOffset) {
    const int lastDay = DisplayedMonth().grid.Rows[Geometry().WeekRow][3];
    PaintDaysFromList(DisplayedMonth().monthEntries, key, FirstDayOfWeekRow(),
                      std::min(lastDay, DisplayedMonth().grid.DayCount), rowOffset);
}

void PaintPreviousMonthWeekDays(const QString& key, int firstDay, int rowOffset) {
    PaintDaysFromList(NeighbourMonths().PreviousMonthList, key, firstDay, DisplayedMonth().grid.DayCount, rowOffset);
}

void PaintNextMonthWeekDays(const QString& key, int lastDay, int rowOffset) {
    PaintDaysFromList(NeighbourMonths().NextMonthList, key, 1, lastDay, rowOffset);
}

void PaintWeekViewOnCanvas() {
    Canvas& c = ViewCanvas();
    PlannerState& s = Planner();
    PlannerGeometry& g = Geometry();

    s.Panel4Visible = true;
    const QRect caption = LayoutRectOf("ZeigTagSText");
    c.SetColour(clSilver);
    c.FillRect(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    PollSharedFiles();
    if (EmployeeLists().shownEmployees.IsEmpty()) EmployeeLists().shownEmployees.Add(QStringLiteral(" "));
    UpdatePageState();

    g.WeekDayColumnWidth = (g.GridRight - WindowLayout().gridLeft - NameColumnWidth) / 7;
    g.WeekBarWidth = g.WeekDayColumnWidth - 8;
    PaintViewFrame(Tiles().GridHeaderBitmap);
    if (!WorkstationSettingsState().monthShowsPreviousMonthDays) View().showPreviousMonthDays = 0;
    if (!WorkstationSettingsState().monthShowsNextMonthDays) View().showNextMonthDays = 0;
    EraseNeighbourNames(14);
    PaintViewTitle(QStringLiteral("Wochenübersicht"));
    PaintWeekHeader();

    const int rows = RowsOnPage(), cw = ColumnWidth(), T = WindowLayout().gridRowsTop;
    g.MonthFirstDayLeft = x0() + (g.WeekFirstColumn - 1) * cw - 2;
    g.MonthLastDayRight = x0() + g.WeekEndColumn * cw - 6;
    g.MonthFrameTop = T - 17;
    g.MonthFrameBottom = T + WindowLayout().rowHeight * rows + 19;
    const int left = g.MonthFirstDayLeft, right = g.MonthLastDayRight, top = g.MonthFrameTop,
              bottom = g.MonthFrameBottom;
    c.PenColor = FrameColour();
    c.Polyline({{left - 2, top}, {right + 2, top}, {right + 2, bottom + 1}, {left - 2, bottom + 1}, {left - 2, top}});
    RecordStep('e', left - 2, top, right + 2, bottom + 1, kUnusedField, kUnusedField, kNoText);

    const QString period = QString::asprintf("Zeitraum : %i - %i Uhr ", SystemSettings().viewHoursFrom / 100,
                                             SystemSettings().viewHoursTo / 100);
    c.SetBrush(clSilver);
    c.Font = CanvasFont{SmallFont().Name, 8, false, clGray};
    c.TextOut(x0() + 8, bottom + 3, period);
    RecordStep('f', x0() + 8, bottom + 3, kUnusedField, kUnusedField, kUnusedField, kUnusedField, period);
    PaintPageRange(rows);

    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(r);
        const TColor rowColour = RowColourOf(key);
        const QString name = PaintNameField(r, key, rowColour, 'g');
        const QString plan = WeekPlanOf(key);
        for (int k = 0; k < 7; ++k) {
            WeekCellStyle style;
            style.neighbour = !Inside(k);
            if (Inside(k) && RowsInDepartmentColours()) style.fill = rowColour;
            PaintWeekCellBackground(k, DayOfColumn(k), RowBaseLine(r), plan.at(k), style);
        }
        PaintWeekRowDays(key, WindowLayout().rowHeight * (r + 1));
        RecordRowEnd(r, name);
    }

    if (!WorkstationSettingsState().weekShowsPreviousMonthDays && g.WeekFirstColumn > 1)
        PaintNeighbourToggle(x0() - 24, View().weekShowsPreviousMonth == 1);
    if (View().weekShowsPreviousMonth == 1 && g.WeekFirstColumn > 1) PaintPreviousMonthPart();
    if (!WorkstationSettingsState().weekShowsNextMonthDays && g.WeekEndColumn < 7)
        PaintNeighbourToggle(g.GridRight - 4, View().weekShowsNextMonth == 1);
    if (View().weekShowsNextMonth == 1 && g.WeekEndColumn < 7) PaintNextMonthPart();
    SurfaceChanged();
}
