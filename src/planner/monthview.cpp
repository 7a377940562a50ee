/*
 * Draws the month overview: one row per employee, one column per day, with bars for appointments
 * and, when switched on, days of the neighbouring months. PaintMonthViewOnCanvas first stores
 * column count and cell width in session.planner.geometry; the header then adds the frame values
 * and the holiday list the rows need. For each row PaintDaysOfMonthList finds the employee's lines
 * through an index, fills the shared appointmentItems with one day's items and calls back to paint
 * that cell, so filling and painting must alternate. The neighbour parts come last, under a
 * ShownMonthScope, and draw over cells the rows have painted.
 */
#include "planner/monthview.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <vector>

#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/neighbourmonths.h"
#include "planner/plannersession.h"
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

// Cap on the holidays PaintMonthHeader collects; a holiday beyond it is missing from the list and
// its cells are painted like ordinary days.
constexpr int kMaxHolidayDays = 29;
// Matches the offsets in PaintMonthRow: steps of 4 from 0 to 16 give five levels. Further items
// are counted but not drawn.
constexpr int kMaxBarsPerHalf = 5;
// Indexed by column modulo 7, so it needs one letter per weekday, Monday first.
const QString kWeekdayLetters = QStringLiteral("MDMDFSS");

int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}
int CellWidth(PlannerLayer& session) {
    return session.planner.geometry.MonthCellWidth;
}
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Characters 6 and 7 hold the day. A short line or one without a number there gives 0, which lies
// before day 1 and so drops out of the range tests.
int DayOfLine(const QString& line) {
    return line.mid(6, 2).toInt();
}

// The day of a month-file line, read directly when it is two digits.
inline int QuickDayOfLine(const QString& line) {
    // Must agree with DayOfLine, since the index is built with this function and the painting loop
    // reads the day with the other. Anything but two plain digits therefore goes the slow way.
    if (line.size() >= 8) {
        const char16_t a = line[6].unicode(), b = line[7].unicode();
        if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9') return (a - u'0') * 10 + (b - u'0');
    }
    return DayOfLine(line);
}

// The key part of a month-file line: from character 8 up to "=", at most 10
// whole characters as CutEmployeeKey counts them; false when the line has no
// "=" there.
inline bool KeyOfLine(const QString& line, QStringView& key) {
    const char16_t* text = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype size = line.size();
    for (qsizetype i = 8; i < size; ++i)
        if (text[i] == u'=') {
            // The view points into the line's own buffer and is valid only as long as that string
            // lives unchanged.
            key = QStringView(text + 8, i - 8);
            key = key.left(UnitsOfLeadingCharacters(key, kEmployeeKeyLength));
            return true;
        }
    return false;
}

// FNV-1a style hash, taken over whole UTF-16 units instead of bytes. Equal hashes do not prove
// equal keys, so SlotOf compares the keys as well.
inline quint32 KeyHash(QStringView key) {
    quint32 h = 2166136261u;
    for (const QChar c : key) h = (h ^ c.unicode()) * 16777619u;
    return h;
}

// The lines of each key of a month list in list order, built once per list
// and kept while the list is unchanged: a page asks the same large list for
// every row it shows.
class KeyLines {
  public:
    // The lines of key whose day is firstDay to lastDay.
    std::vector<int> Of(const QStringList& lines, const QString& key, int firstDay, int lastDay) {
        Entry& entry = EntryFor(lines, firstDay, lastDay);
        std::vector<int> found;
        // Slots hold keys cut to kEmployeeKeyLength, while this key is compared as given, so a
        // longer one finds nothing. An unknown key yields a free slot with first -1, and the
        // result stays empty.
        const Slot& slot = SlotOf(entry, key, KeyHash(key));
        for (int i = slot.first; i >= 0; i = entry.next[i]) found.push_back(i);
        return found;
    }

  private:
    // One key with its first and last line index. A negative first marks the slot as free; last
    // lets a new line be appended without walking the chain.
    struct Slot {
        QStringView key;
        quint32 hash = 0;
        int first = -1, last = -1;
    };
    struct Entry {
        // A shallow copy: a change of the list detaches it from this one, so
        // an entry never answers for lines it was not made from; the keys of
        // the slots point into it.
        QStringList source;
        // Part of the entry's identity: lines of days outside this range are not indexed, so
        // another range of the same list needs its own entry.
        int firstDay = 0, lastDay = 0;
        std::vector<Slot> table;
        // Table size minus one; the size has to stay a power of two for the masking in SlotOf to
        // reach every slot.
        quint32 mask = 0;
        // The following line of the same key, -1 after the last.
        std::vector<int> next;
    };
    // Number of indexed lists kept at once; a new one beyond that pushes out the one unused for
    // longest.
    static constexpr size_t kLists = 6;

    // The slot of key, or the free slot where it belongs.
    static Slot& SlotOf(Entry& entry, QStringView key, quint32 hash) {
        // Linear probing, wrapping round at the end of the table. It terminates because EntryFor
        // keeps at least half of the slots free. Keys are not removed, so the first free slot
        // proves that the key is absent.
        for (quint32 s = hash & entry.mask;; s = (s + 1) & entry.mask) {
            Slot& slot = entry.table[s];
            if (slot.first < 0 || (slot.hash == hash && slot.key == key)) return slot;
        }
    }

    // Doubles the table and places each used slot anew, since its position depends on the mask.
    // The line chains in next hold line indexes and need no change.
    static void Grow(Entry& entry) {
        std::vector<Slot> old(entry.table.size() * 2);
        old.swap(entry.table);
        entry.mask = quint32(entry.table.size() - 1);
        for (const Slot& slot : old)
            if (slot.first >= 0) SlotOf(entry, slot.key, slot.hash) = slot;
    }

    Entry& EntryFor(const QStringList& lines, int firstDay, int lastDay) {
        // The same buffer address, size and day range mean the same content, so no line has to be
        // compared.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].source.constData() == lines.constData() &&
                entries_[i].source.size() == lines.size() && entries_[i].firstDay == firstDay &&
                entries_[i].lastDay == lastDay) {
                // Moves the hit to the front and shifts the ones before it back by one, which
                // keeps the entries ordered by last use.
                std::rotate(entries_.begin(), entries_.begin() + i, entries_.begin() + i + 1);
                return entries_.front();
            }
        // The back holds the longest unused entry, because hits and new entries both go to the
        // front.
        if (entries_.size() == kLists) entries_.pop_back();
        Entry entry;
        // Taken before any key is read: the slot keys must point into the buffer that this entry
        // keeps alive.
        entry.source = lines;
        entry.firstDay = firstDay;
        entry.lastDay = lastDay;
        // Sized by the keys, not the lines: a month holds a line per employee and day.
        entry.table.resize(64);
        entry.mask = 63;
        entry.next.assign(size_t(lines.size()), -1);
        size_t keys = 0;
        // Const access keeps the shared list from detaching. A detached copy would have another
        // address, and the lookup above would no longer recognise the caller's list.
        const QStringList& source = std::as_const(entry.source);
        QStringView key;
        for (int i = 0; i < source.size(); ++i) {
            // A neighbour month shows a few of its days: only their lines count.
            const int day = QuickDayOfLine(source[i]);
            if (day < firstDay || day > lastDay || !KeyOfLine(source[i], key)) continue;
            const quint32 hash = KeyHash(key);
            Slot& slot = SlotOf(entry, key, hash);
            if (slot.first < 0) {
                slot = Slot{key, hash, i, i};
                // Growing comes after the slot is filled, because it replaces the table and leaves
                // the slot reference dangling. With 64 slots the 33rd key triggers it (66 > 64)
                // and the table becomes 128.
                if (++keys * 2 > entry.table.size()) Grow(entry);
            } else {
                // Links the line behind the previous one of its key, which keeps the chain in list
                // order.
                entry.next[slot.last] = i;
                slot.last = i;
            }
        }
        // Moving the entry hands over the list's buffer without copying the strings, so the key
        // views in the slots stay valid.
        entries_.insert(entries_.begin(), std::move(entry));
        return entries_.front();
    }

    std::vector<Entry> entries_;
};

// The one-time and recurring items of one employee-day into TermineListBox.
void FillDay(PlannerLayer& session, const QString& key, int day, const QStringList& oneTime) {
    // Shared with PaintMonthRow, which reads whatever is in it: each call replaces the items of
    // the day before.
    SortedItemList& list = session.planner.view.appointmentItems;
    list.Clear();
    QStringList items;
    const QDate date(session.view.shownYear, session.view.shownMonth, day);
    // A day that does not exist in the month gets no recurring items; its one-time items are still
    // added.
    if (date.isValid()) MatchRecurringOnDay(session, key, date, items);
    for (const QString& item : items) list.Add(item);
    for (const QString& item : oneTime) list.Add(item);
}

// The day lines of one employee in a month list, painted at position base b;
// then the days without a line that a recurring appointment falls on.
void PaintDaysOfList(PlannerLayer& session, const StringList& monthList, const QString& key, int firstDay,
                     int lastDay, int o, int b) {
    // PaintMonthRow places day d in column d + b - 2, counted from 0. With b = 3, day 1 lands in
    // column 2.
    PaintDaysOfMonthList(session, monthList, key, firstDay, lastDay,
                         [&](int d) { PaintMonthRow(session, o, b, d); });
}

}  // namespace

// Chooses colours and width of a cell from the employee's plan character for that weekday. It also
// leaves DayIsHoliday and DayIsFree in session.shownMonth set for this cell, so those two values
// change with each call.
MonthCellLook LookOfMonthCell(PlannerLayer& session, TColor workColour, QChar planChar, int weekday,
                              bool holiday, TColor holidayColour) {
    PlannerState& s = session.planner.view;
    MonthCellLook look;
    look.pen = look.brush = holiday ? holidayColour : workColour;
    session.shownMonth.DayIsHoliday = holiday ? 1 : 0;
    // '2' ends the cell at its middle, '3' starts it there, '4' keeps the width but fills it
    // silver; a holiday on a '4' day shows in the outline alone. Other characters leave the
    // working colour as set above.
    if (planChar == u'2') {
        look.to = 0.5;
    } else if (planChar == u'3') {
        look.from = 0.5;
    } else if (planChar == u'4') {
        look.brush = clSilver;
        look.pen = holiday ? holidayColour : clSilver;
    }
    session.shownMonth.DayIsFree = WeekPlanApplies(session, weekday, session.shownMonth.DayIsHoliday);
    // When the week plan does not apply, a half cell is widened to full again and the plan's
    // colours are replaced: silver, or the holiday colour on a holiday.
    if (session.shownMonth.DayIsFree == 0) {
        look.from = 0.0;
        look.to = 1.0;
        look.pen = look.brush = holiday ? holidayColour : clSilver;
    }
    return look;
}

// recordedColour is separate from the look because a neighbour month's holiday is painted in one
// colour and recorded in another.
void DrawMonthCell(PlannerLayer& session, int column, int yr, const MonthCellLook& look,
                   TColor recordedColour) {
    Canvas& c = session.planner.canvas;
    const double x = MonthColumnLeft(session, column);
    const int cw = CellWidth(session);
    c.PenColor = look.pen;
    c.SetBrush(look.brush);
    // The right edge is drawn in by one pixel so that halves do not overlap: at a width of 14 the
    // left half ends at x + 6 and the right half begins at x + 7.
    const int left = Round(x + cw * look.from), right = Round(x + cw * look.to - 1);
    c.RoundRect(left, yr - 4, right, yr + 16, 3);
    RecordStep(session, 'g', left, yr - 4, right, yr + 16, recordedColour, kUnusedField, kNoText);
}

// True for a full-width silver cell from Monday to Friday that is no holiday, provided the day
// grid is switched on. Comparing the doubles exactly works because LookOfMonthCell assigns 0.0,
// 0.5 and 1.0 directly.
bool IsPlanFreeWorkday(PlannerLayer& session, int weekday, const MonthCellLook& look, bool holiday) {
    return session.workstation.monthDayGrid && weekday < 5 && look.from == 0.0 && look.to == 1.0 &&
           look.brush == clSilver && !holiday;
}

// The line lies within the height DrawMonthCell fills (yr - 4 to yr + 16), so it must be drawn
// after the cell.
void PaintPlanFreeMark(PlannerLayer& session, int column, int yr) {
    Canvas& c = session.planner.canvas;
    const int x = MonthColumnLeft(session, column);
    c.PenColor = clWhite;
    c.Polyline({{x + 1, yr + 15}, {x + CellWidth(session) - 2, yr + 16}});
}

void PaintWeekSeparatorAfter(PlannerLayer& session, int column, int yr) {
    Canvas& c = session.planner.canvas;
    const int xs = x0(session) + (column + 1) * CellWidth(session) - 1;
    c.PenColor = session.workstation.weekSeparatorColour;
    c.Polyline({{xs, yr - 8}, {xs, yr + 20}});
}

// Left and right edge of the frame around the shown month. On a side where neighbour days are
// shown the edge moves two pixels inward, which leaves room for the grey frame of the neighbour
// part beside it.
std::pair<int, int> MonthFrameSides(PlannerLayer& session) {
    const PlannerGeometry& g = session.planner.geometry;
    const int a = session.view.showPreviousMonthDays == 1 ? 2 : 0;
    const int b = session.view.showNextMonthDays == 1 ? 2 : 0;
    return {g.MonthFirstDayLeft - 2 + a, g.MonthLastDayRight - b + 2};
}

void PaintTodayFrame(PlannerLayer& session, int yr, int rightLineEnd) {
    const PlannerGeometry& g = session.planner.geometry;
    if (session.view.shownMonth != session.view.todayMonth ||
        session.view.shownYear != session.view.todayYear)
        return;
    // Column counted from 0: with the first day at position 3, day 10 gives 10 + 3 - 2 = 11. In a
    // narrow window that column may lie beyond the last one, and then no frame is drawn.
    const int col = session.view.todayDay + g.MonthFirstDayPosition - 2;
    if (col >= g.MonthColumnCount) return;
    Canvas& c = session.planner.canvas;
    const int x = MonthColumnLeft(session, col), cw = CellWidth(session);
    c.PenColor = FrameColour(session);
    c.BrushClear = true;
    c.RoundRect(x - 1, yr - 6, x + cw, yr + 18, 3);
    c.PenColor = clSilver;
    c.Polyline({{x - 2, yr - 5}, {x - 2, yr + 16}});
    c.Polyline({{x + cw, yr - 5}, {x + cw, rightLineEnd}});
}

namespace {

// Redraws a neighbour month's holiday in every row of the page.
void RedrawNeighbourHoliday(PlannerLayer& session, int column, int weekday) {
    // Covers whatever the row loop painted in this column, so the neighbour month's bars have to
    // be drawn after it.
    for (int r = 0; r < RowsOnPage(session); ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const MonthCellLook look =
            LookOfMonthCell(session, WorkingDayColourOf(session, RowColourOf(session, key)),
                            WeekPlanOf(session, key).at(weekday), weekday, true, kNeighbourHolidayColour);
        DrawMonthCell(session, column, RowBaseLine(session, r), look, clYellow);
    }
}

// Grey frames around a neighbour month's today: in the header and in every row.
void FrameNeighbourToday(PlannerLayer& session, int column, bool rounded) {
    // Runs through all rows of the page itself, so one call per header day is enough.
    Canvas& c = session.planner.canvas;
    const int x = MonthColumnLeft(session, column), cw = CellWidth(session);
    c.PenColor = clGray;
    c.BrushClear = true;
    c.Rectangle(x - 1, session.windowLayout.gridRowsTop, x + cw, session.windowLayout.gridRowsTop + 17);
    for (int r = 0; r < RowsOnPage(session); ++r) {
        const int yr = RowBaseLine(session, r);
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
void PaintNeighbourDayHeader(PlannerLayer& session, int column, int n, int weekday, int numberShift,
                             bool roundedToday) {
    Canvas& c = session.planner.canvas;
    const int x = MonthColumnLeft(session, column), cw = CellWidth(session);
    // The bar is limited to Monday to Friday, as in the header of the shown month.
    if (weekday < 5 && IsInSchoolHolidays(session, n) == 1) {
        c.SetColour(kNeighbourSchoolHolidayColour);
        c.FillRect(x - 1, session.windowLayout.gridRowsTop - 2, x + cw, session.windowLayout.gridRowsTop);
        RecordStep(session, 'd', x - 1, session.windowLayout.gridRowsTop - 2, x + cw,
                   session.windowLayout.gridRowsTop, kUnusedField, kUnusedField, kNoText);
    }
    // Both callers hold a ShownMonthScope while this runs, so the comparison is made under that
    // scope and not in the plain state of the row loop.
    const bool today = n == session.view.todayDay && session.view.shownMonth == session.view.todayMonth &&
                       session.view.shownYear == session.view.todayYear;
    if (today) FrameNeighbourToday(session, column, roundedToday);
    c.BrushClear = true;
    c.Font = SmallFont(today ? clBlack : clGray);
    c.TextOut(x + numberShift, session.windowLayout.gridRowsTop + 2, QString::number(n));
    RecordStep(session, 'c', x + numberShift, session.windowLayout.gridRowsTop + 2, n, kUnusedField,
               kUnusedField, kUnusedField, kNoText);
    c.SetBrush(clSilver);
    // Has to precede the neighbour days' bars, since it repaints the cells of this column in each
    // row.
    if (IsHoliday(session, n, session.view.shownMonth) == 1) RedrawNeighbourHoliday(session, column, weekday);
}

void WriteNeighbourName(PlannerLayer& session, int x, const QString& name) {
    Canvas& c = session.planner.canvas;
    c.SetBrush(clSilver);
    c.Font = NormalFont(kCaptionColour);
    c.TextOut(x, session.windowLayout.gridRowsTop - 44, name);
}

void PaintPreviousMonthPart(PlannerLayer& session, int shownStart) {
    const PlannerGeometry& g = session.planner.geometry;
    Canvas& c = session.planner.canvas;
    // Needs a name so that it lives until the function ends; an unnamed object would be gone after
    // this line. The day count and month name below are read under it.
    const ShownMonthScope previous(session, -1);
    const int previousDays = session.shownMonth.grid.DayCount;
    session.planner.view.previousMonthHint = session.shownMonth.monthName;
    WriteNeighbourName(session, x0(session) - 8, session.shownMonth.monthName);

    c.PenColor = clGray;
    c.Polyline({{g.MonthFirstDayLeft - 1, g.MonthFrameTop - 18},
                {x0(session) - 3, g.MonthFrameTop - 18},
                {x0(session) - 3, g.MonthFrameBottom + 1},
                {g.MonthFirstDayLeft - 1, g.MonthFrameBottom + 1}});
    RecordStep(session, 'p', x0(session) - 2, g.MonthFrameTop, g.MonthFirstDayLeft - 1,
               g.MonthFrameBottom + 1, kUnusedField, kUnusedField, kNoText);

    // The day in column 0: with 30 days and the shown month starting at position 3 this is 30 - 3
    // + 2 = 29, so columns 0 and 1 show 29 and 30. As column 0 is a Monday, the column also serves
    // as the weekday.
    const int firstShown = previousDays - shownStart + 2;
    for (int col = 0; col <= shownStart - 2; ++col)
        PaintNeighbourDayHeader(session, col, firstShown + col, col, 0, false);
    // Starts after the header loop has finished, because that loop may repaint holiday cells and
    // would cover the bars.
    for (int r = 0; r < RowsOnPage(session); ++r)
        PaintPreviousMonthDays(session, EmployeeKeyOfRow(session, r), firstShown,
                               session.windowLayout.rowHeight * (r + 1));
}

void PaintFollowingMonthPart(PlannerLayer& session) {
    PlannerGeometry& g = session.planner.geometry;
    Canvas& c = session.planner.canvas;
    // Stays alive until the end of the function; the headers and the day painting below depend on
    // it.
    const ShownMonthScope next(session, 1);
    session.planner.view.nextMonthHint = session.shownMonth.monthName;
    WriteNeighbourName(session, x0(session) + g.MonthNextDayPosition * CellWidth(session),
                       session.shownMonth.monthName);

    g.MonthColumnsRight = x0(session) + g.MonthColumnCount * CellWidth(session);
    c.PenColor = clGray;
    c.Polyline({{g.MonthLastDayRight + 1, g.MonthFrameTop - 18},
                {g.MonthColumnsRight + 1, g.MonthFrameTop - 18},
                {g.MonthColumnsRight + 1, g.MonthFrameBottom + 1},
                {g.MonthLastDayRight + 1, g.MonthFrameBottom + 1}});
    RecordStep(session, 'q', g.MonthLastDayRight + 1, g.MonthFrameTop, g.MonthColumnsRight,
               g.MonthFrameBottom + 1, kUnusedField, kUnusedField, kNoText);

    // Counts the days that fit. The column limit set in PaintMonthViewOnCanvas stops at the end of
    // the following month, so n does not exceed its length.
    int n = 0;
    for (int col = g.MonthNextDayPosition - 1; col < g.MonthColumnCount; ++col) {
        ++n;
        PaintNeighbourDayHeader(session, col, n, col % 7, n < 10 ? 3 : 0, true);
    }
    // The limit is exclusive, hence n + 1. If no day fitted, the range is 1 to 0 and no bars are
    // painted.
    for (int r = 0; r < RowsOnPage(session); ++r)
        PaintNextMonthDays(session, EmployeeKeyOfRow(session, r), n + 1,
                           session.windowLayout.rowHeight * (r + 1));
}

// The header row: weekday letters, day numbers, school-holiday bars; the
// frame values of the month and its holidays.
std::vector<int> PaintMonthHeader(PlannerLayer& session, int start, int monthDays, int rows) {
    Canvas& c = session.planner.canvas;
    PlannerGeometry& g = session.planner.geometry;
    const int cw = CellWidth(session);

    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    for (int col = 0; col < g.MonthColumnCount; ++col) {
        const QString letter = kWeekdayLetters.mid(col % 7, 1);
        c.TextOut(x0(session) + col * cw + 2, session.windowLayout.gridRowsTop - 15, letter);
        RecordStep(session, 'b', x0(session) + col * cw + 2, session.windowLayout.gridRowsTop - 15,
                   kUnusedField, kUnusedField, kUnusedField, kUnusedField, letter);
    }

    // p is the position counted from 1, d the day and t the weekday from 0 for Monday: with start
    // 3, p = 3 gives day 1 and weekday 2. The loop also passes days that no longer fit the window,
    // because frame values and holidays are needed for the whole month.
    std::vector<int> holidays;
    for (int p = start; p < start + monthDays; ++p) {
        const int d = p - start + 1;
        const int t = (p - 1) % 7;
        const int left = x0(session) + (p - 1) * cw;
        if (p <= g.MonthColumnCount) {
            const bool today = d == session.view.todayDay &&
                               session.view.shownMonth == session.view.todayMonth &&
                               session.view.shownYear == session.view.todayYear;
            if (today) {
                c.SetColour(FrameColour(session));
                c.FillRect(left - 1, session.windowLayout.gridRowsTop, x0(session) + p * cw,
                           session.windowLayout.gridRowsTop + 17);
            }
            const int x = left + (d < 10 ? 3 : 0);
            c.BrushClear = true;
            c.Font = SmallFont(today ? clWhite : FrameColour(session));
            c.TextOut(x, session.windowLayout.gridRowsTop + 2, QString::number(d));
            RecordStep(session, 'c', x, session.windowLayout.gridRowsTop + 2, d, kUnusedField, kUnusedField,
                       kUnusedField, kNoText);
            if (t < 5 && IsInSchoolHolidays(session, d) == 1) {
                c.SetColour(clBlue);
                c.FillRect(left, session.windowLayout.gridRowsTop - 2, x0(session) + p * cw + 1,
                           session.windowLayout.gridRowsTop);
                RecordStep(session, 'd', left, session.windowLayout.gridRowsTop - 2, x0(session) + p * cw + 1,
                           session.windowLayout.gridRowsTop, kUnusedField, kUnusedField, kNoText);
                // Uses the result left by the school-holiday test above, so no other such test may
                // come between. A silver gap closes the bar on the last holiday and on Fridays,
                // where the weekend interrupts it.
                if (session.lastSchoolHolidayTest.testedDay == session.lastSchoolHolidayTest.testedEnd ||
                    t == 4) {
                    c.SetColour(clSilver);
                    c.FillRect(x0(session) + p * cw - 1, session.windowLayout.gridRowsTop - 2,
                               x0(session) + p * cw + 1, session.windowLayout.gridRowsTop);
                    RecordStep(session, 'l', x0(session) + p * cw - 1, session.windowLayout.gridRowsTop - 2,
                               x0(session) + p * cw + 1, session.windowLayout.gridRowsTop, kUnusedField,
                               kUnusedField, kNoText);
                }
            }
        }
        // These frame values must be in place before the rows and neighbour parts are painted, as
        // they decide which cells belong to the shown month.
        if (d == 1) {
            g.MonthFirstDayLeft = x0(session) + (start - 1) * cw - 1;
            g.MonthFrameTop = session.windowLayout.gridRowsTop + 1;
            g.MonthFrameBottom =
                session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows + 18;
        }
        if (d == monthDays) g.MonthLastDayRight = x0(session) + p * cw - 1;
        // Days are collected in ascending order, which PaintRowCells relies on.
        if (IsHoliday(session, d, session.view.shownMonth) == 1 &&
            static_cast<int>(holidays.size()) < kMaxHolidayDays)
            holidays.push_back(d);
    }
    return holidays;
}

void PaintWeekNumbers(PlannerLayer& session, int start, int monthDays, int rows) {
    Canvas& c = session.planner.canvas;
    PlannerGeometry& g = session.planner.geometry;
    const int cw = CellWidth(session);
    const int y = session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows + 20;
    // A month reaches a sixth week when its days plus the leading columns exceed 35: 31 days from
    // position 6 make 36, while 30 days make exactly 35 and need five.
    const bool sixthRow = monthDays + start - 1 > 35;
    c.BrushClear = true;
    auto write = [&](int column, const QString& number, bool visible) {
        c.Font = CanvasFont{kSansSerifFace, 8, false, visible ? FrameColour(session) : clSilver};
        c.TextOut(x0(session) + column * cw, y, number);
        if (visible)
            RecordStep(session, 'e', x0(session) + column * cw, y, kUnusedField, kUnusedField, kUnusedField,
                       kUnusedField, number);
    };
    // A sixth number outside the month is still written, but in silver and without a recorded
    // step, unless the following month's days are shown.
    for (int k = 0; k < 6; ++k)
        write(7 * k, session.shownMonth.grid.WeekNumbers[k],
              k < 5 || sixthRow || session.view.showNextMonthDays == 1);
    g.MonthWeekLabelCount = sixthRow ? 6 : 5;
    if (session.view.showNextMonthDays == 1) {
        const int row5 = session.shownMonth.grid.WeekNumbers[5].toInt();
        for (int column = 42; column < g.MonthColumnCount; column += 7)
            write(column, QString::asprintf("%2.2i", row5 + (column - 35) / 7), true);
    }
}

// Paints the background of one row; the appointment bars go on top later. It needs the frame
// values and the holidays from PaintMonthHeader.
void PaintRowCells(PlannerLayer& session, int r, const QString& key, TColor rowColour,
                   const std::vector<int>& holidays) {
    const PlannerGeometry& g = session.planner.geometry;
    const int yr = RowBaseLine(session, r), cw = CellWidth(session);
    const QString plan = WeekPlanOf(session, key);
    const TColor work = WorkingDayColourOf(session, rowColour);
    // Walks the holiday list alongside the columns instead of searching it, which works only
    // because the list is ascending and without repeats.
    size_t nextHoliday = 0;
    for (int col = 0; col < g.MonthColumnCount; ++col) {
        const int w = col % 7;
        // Before the month the result is 0 or less and after it above the last day, so neighbour
        // columns match no holiday here; with position 3, column 2 gives day 1.
        const int d = col - g.MonthFirstDayPosition + 2;
        const bool holiday = nextHoliday < holidays.size() && d == holidays[nextHoliday];
        if (holiday) ++nextHoliday;
        MonthCellLook look = LookOfMonthCell(session, work, plan.at(w), w, holiday, clYellow);
        const int x = MonthColumnLeft(session, col);
        // Cells outside the shown month turn light grey, while silver ones keep their colour and
        // can still get the mark for plan-free workdays.
        if ((x < g.MonthFirstDayLeft || x + cw - 1 > g.MonthLastDayRight) && look.pen != clSilver)
            look.pen = look.brush = kLightGrey;
        DrawMonthCell(session, col, yr, look, look.pen);

        if (IsPlanFreeWorkday(session, w, look, holiday)) PaintPlanFreeMark(session, col, yr);
        if (w == 6 && session.workstation.weekSeparatorLines) {
            const int xs = x0(session) + (col + 1) * cw - 1;
            // No line after the last column. When the month ends on a Sunday, xs equals
            // MonthLastDayRight, so the line there is drawn only if the following month's days are
            // shown.
            if (col != g.MonthColumnCount - 1 &&
                (xs < g.MonthLastDayRight || session.view.showNextMonthDays == 1)) {
                PaintWeekSeparatorAfter(session, col, yr);
                RecordStep(session, 'r', xs, yr - 8, xs, yr + 18, kUnusedField, kUnusedField, kNoText);
            }
        }
    }
}

// Called after the bars of the row so that today's frame and the month frame lie above them. The
// month frame spans the full height of the page and is drawn again with each row, so cells of
// later rows cannot cover it for good.
void PaintRowClosing(PlannerLayer& session, int r) {
    Canvas& c = session.planner.canvas;
    const PlannerGeometry& g = session.planner.geometry;
    const int yr = RowBaseLine(session, r);
    PaintTodayFrame(session, yr, yr + 17);
    const auto [left, right] = MonthFrameSides(session);
    c.PenColor = FrameColour(session);
    c.Polyline({{left, g.MonthFrameTop - 18},
                {right, g.MonthFrameTop - 18},
                {right, g.MonthFrameBottom + 1},
                {left, g.MonthFrameBottom + 1},
                {left, g.MonthFrameTop - 18}});
    RecordStep(session, 'h', g.MonthFirstDayLeft - 2, g.MonthFrameTop, g.MonthLastDayRight + 2,
               g.MonthFrameBottom + 1, kUnusedField, kUnusedField, kNoText);
}

}  // namespace

void PaintDaysOfMonthList(PlannerLayer& session, const StringList& monthList, const QString& key,
                          int firstDay, int lastDay, const std::function<void(int day)>& paintCell) {
    PlannerState& s = session.planner.view;
    s.RowEmployeeKey = key;
    // Loaded once per employee, before the first FillDay, which matches recurring appointments day
    // by day.
    LoadRecurringSlots(session, key);
    // Indexed by the day itself, so lastDay must not exceed 32.
    std::vector<bool> marked(33, false);
    // Painting is the GUI thread's; a list read elsewhere gets its own index.
    thread_local KeyLines keyLines;
    const QStringList lines = monthList.Lines();
    // The index is reused as long as this list shares its buffer with the one from the row before;
    // otherwise it is built anew with the same result.
    const std::vector<int> ofKey = keyLines.Of(lines, key, firstDay, lastDay);
    // First the days with a line of their own, in list order and not by date. A second line for
    // the same day refills the list and calls paintCell again.
    for (const int i : ofKey) {
        const QString& line = lines[i];
        const int d = DayOfLine(line);
        // A line outside the days shown has no cell of its own.
        if (d < firstDay || d > lastDay) continue;
        marked[d] = true;
        FillDay(session, key, d, MonthItemsOfDayEntries(line.mid(line.indexOf(u'=') + 1)));
        paintCell(d);
    }
    // These days may still hold a recurring appointment. The callback also runs for days without
    // any item, so it has to cope with an empty list.
    for (int d = firstDay; d <= lastDay; ++d) {
        if (marked[d]) continue;
        FillDay(session, key, d, {});
        paintCell(d);
    }
}

// Length of the month after the shown one. For January it is February, where LeapFlag of the shown
// year adds the extra day; December falls among the 31s because January follows.
int FollowingMonthLength(PlannerLayer& session) {
    switch (session.view.shownMonth) {
        case 1:
            return 28 + session.shownMonth.grid.LeapFlag;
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

// Builds items in the layout PaintMonthRow reads: start in characters 0 to 3, end in 4 to 7, three
// dashes, the kind at 11, then the shortened description. The positions hold as long as both times
// have four characters.
QStringList MonthItemsOfDayEntries(const QString& value) {
    QStringList items;
    for (const DayItem& entry : DayItemsRead(value)) {
        QString item;
        item.reserve(12 + MaxDescriptionLength);
        item.append(entry.from)
            .append(entry.to)
            .append(u"---")
            .append(entry.kind)
            .append(LeftCharacters(entry.description, MaxDescriptionLength));
        items.append(item);
    }
    return items;
}

// Paints the items in appointmentItems as stacked bars, the first at the bottom, so FillDay must
// have run for this day. The parameter o is the row's offset below gridRowsTop and b the position
// of day 1.
void PaintMonthRow(PlannerLayer& session, int o, int b, int d) {
    Canvas& c = session.planner.canvas;
    const int cw = CellWidth(session);
    const int x = x0(session) + (d + b - 2) * cw;
    const int y = session.windowLayout.gridRowsTop + o;
    // Left and right half have their own count and height. The offsets start at -4 so that the
    // first bar, after adding 4, sits at 0.
    int morning = 0, afternoon = 0;
    int morningOffset = -4, afternoonOffset = -4;
    const SortedItemList& items = session.planner.view.appointmentItems;
    for (int i = 0; i < items.Count(); ++i) {
        const QString& item = items[i];
        int start = item.left(4).toInt();
        int end = item.mid(4, 4).toInt();
        const QChar marker = item.size() > 8 ? item[8] : QChar();
        const QChar kind = item.size() > 11 ? item[11] : QChar();
        // The two values are replaced before the item is assigned to a half. Left as they are, 115
        // to 130 would count as a left-half bar, since 130 - 1200 is not greater than 1200 - 115.
        if (kind == u'G' || kind == u'K' || kind == u'U') {
            if (start == 115) start = session.systemSettings.viewHoursFrom;
            if (end == 130) end = session.systemSettings.viewHoursTo;
        }
        int dx = 0, width = cw / 2 - 1, offset = 0;
        bool full = false;
        // An item covering 1000 to 1500 takes the whole width, such as 0800 to 1600. It uses a
        // level in both halves: after a first full bar both counts are 1 and both offsets 0, so
        // the next bar on either side goes to offset 4.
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
            // Reached when the item extends further past 1200 than before it: 1100 to 1400 gives
            // 200 > 100 and goes right. A tie, as with 1000 to 1400, goes to the left half.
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
        // Tested after the counting, so an item that is not shown still takes up its level.
        if (session.workstation.monthShowsOnlyVacation && kind != u'U') continue;
        const KindColours colours = KindColoursOf(session, kind);
        // Each bar is 4 high and the offsets move it upward: the first has its top at y + 12, the
        // fifth at y - 4.
        const int left = x + dx, top = y + 12 - offset, bottom = y + 16 - offset;
        c.SetColour(colours.fill);
        c.Rectangle(left, top, left + width, bottom);
        RecordStep(session, 'i', left, top, left + width, bottom, colours.fill, kUnusedField, kNoText);
        // One-time items carry a dash here and stay plain; another marker, or an item too short to
        // have one, adds an inner stripe in the text colour.
        if (marker != u'-') {
            const int inset = full ? 4 : 2;
            c.SetColour(colours.text);
            c.Rectangle(left + inset, y + 13 - offset, left + width - inset, y + 15 - offset);
            RecordStep(session, 'j', left + inset, y + 13 - offset, left + width - inset, y + 15 - offset,
                       colours.text, kUnusedField, kNoText);
        }
    }
    c.PenColor = clBlack;
    // A tick above the topmost bar shows that more items exist than were drawn. At a width of 14
    // the left tick stands at x + 2 and the right one at x + 10.
    if (morning > kMaxBarsPerHalf) {
        const int tx = x + cw / 2 - 5;
        c.Polyline({{tx, y - 5}, {tx, y - 8}});
        RecordStep(session, 'k', tx, y - 5, kUnusedField, y - 8, kUnusedField, kUnusedField, kNoText);
    }
    if (afternoon > kMaxBarsPerHalf) {
        const int tx = x + cw / 2 + 3;
        c.Polyline({{tx, y - 5}, {tx, y - 8}});
        RecordStep(session, 'k', tx, y - 5, kUnusedField, y - 8, kUnusedField, kUnusedField, kNoText);
    }
}

// Takes the last day from session.shownMonth, so it must run while that holds the previous month.
// The base 2 - firstDay puts firstDay into column 0.
void PaintPreviousMonthDays(PlannerLayer& session, const QString& key, int firstDay, int rowOffset) {
    PaintDaysOfList(session, session.planner.neighbourMonths.PreviousMonthList, key, firstDay,
                    session.shownMonth.grid.DayCount, rowOffset, 2 - firstDay);
}

// limit is the first day no longer painted; day 1 goes to column MonthNextDayPosition - 1.
void PaintNextMonthDays(PlannerLayer& session, const QString& key, int limit, int rowOffset) {
    PaintDaysOfList(session, session.planner.neighbourMonths.NextMonthList, key, 1, limit - 1, rowOffset,
                    session.planner.geometry.MonthNextDayPosition);
}

// The order matters: page state, then geometry, header, rows and finally the neighbour parts, each
// step using values the earlier ones stored.
void PaintMonthViewOnCanvas(PlannerLayer& session) {
    Canvas& c = session.planner.canvas;
    PlannerState& s = session.planner.view;
    PlannerGeometry& g = session.planner.geometry;

    s.weekStepsVisible = false;
    const QRect caption = LayoutRectOf(session, "ZeigTagSText");
    c.SetColour(clSilver);
    c.Rectangle(caption.left(), caption.top(), caption.left() + 2, caption.top() + caption.height());
    PollSharedFiles(session);

    // Gives an empty selection one blank entry so that the list is not empty for the steps below;
    // the entry stays in the list after the paint.
    if (session.employeeLists.shownEmployees.IsEmpty())
        session.employeeLists.shownEmployees.Add(QStringLiteral(" "));

    UpdatePageState(session);

    const int start = session.shownMonth.grid.FirstWeekday;
    const int monthDays = session.shownMonth.grid.DayCount;
    g.MonthFreeWidth = g.GridRight - session.windowLayout.gridLeft - NameColumnWidth;
    // Cells are 14 wide unless the window has room beyond the end of the following month; then the
    // columns stop there and the cells widen. With 1100 pixels and 63 days, 77 columns are cut to
    // 63 and the width is 1100 / 64 = 17.
    int cw = 14;
    int columns = g.MonthFreeWidth / 14 - 1;
    const int wholeNextMonth = start + monthDays + FollowingMonthLength(session) - 1;
    if (columns > wholeNextMonth) {
        columns = wholeNextMonth;
        cw = g.MonthFreeWidth / (wholeNextMonth + 1);
        // An even width lets cells and bars split into two equal halves; 17 becomes 16. The result
        // does not fall below 14.
        if (cw % 2 == 1) --cw;
    }
    // Must be stored before anything is drawn, as CellWidth and the helpers read their measures
    // from here.
    g.MonthColumnCount = columns;
    g.MonthCellWidth = cw;
    g.MonthFirstDayPosition = start;
    g.MonthNextDayPosition = start + monthDays;
    g.MonthColumnsRight = x0(session) + columns * cw;

    PaintViewFrame(session, session.planner.tiles.GridHeaderBitmap);
    BuildHeaderBitmap(session, columns * cw);
    c.Draw(x0(session), session.windowLayout.gridRowsTop, session.planner.tiles.MonthDayHeaderBitmap);

    if (!session.workstation.weekShowsPreviousMonthDays) session.view.weekShowsPreviousMonth = 0;
    if (!session.workstation.weekShowsNextMonthDays) session.view.weekShowsNextMonth = 0;
    // Blanks the places of the neighbour month names, so that no old name remains when a part is
    // not painted this time.
    c.SetColour(clSilver);
    c.Rectangle(x0(session) - 14, session.windowLayout.gridRowsTop - 42, x0(session) + 72,
                session.windowLayout.gridRowsTop - 28);
    // The following month's name starts at column MonthNextDayPosition, which ranges from 1 + 28 =
    // 29 to 7 + 31 = 38, hence the wide strip.
    c.Rectangle(x0(session) + 28 * cw, session.windowLayout.gridRowsTop - 44, x0(session) + 44 * cw,
                session.windowLayout.gridRowsTop - 28);

    c.BrushClear = true;
    c.Font = SmallFont(kCaptionColour);
    c.TextOut(session.windowLayout.gridLeft + 2, session.windowLayout.gridRowsTop - 14,
              QStringLiteral("Monatsübersicht"));

    if (session.workstation.monthShowsOnlyVacation) {
        const QString text = QStringLiteral("nur %1").arg(KindNameAt(session, 4));
        c.Font = SmallFont(clBlack);
        c.Font.Bold = true;
        c.TextOut(session.windowLayout.gridLeft + 2, session.windowLayout.gridRowsTop + 3, text);
        // The caption's place is the frame top of the paint before.
        RecordStep(session, 'a', 32, g.MonthFrameTop - 28, kUnusedField, kUnusedField, kUnusedField,
                   kUnusedField, text);
    }

    const int rows = RowsOnPage(session);
    const std::vector<int> holidays = PaintMonthHeader(session, start, monthDays, rows);

    PaintPageRange(session, rows);
    RecordStep(session, 'm', 162,
               session.windowLayout.gridRowsTop + session.windowLayout.rowHeight * rows + 20, kUnusedField,
               kUnusedField, kUnusedField, kUnusedField, QStringLiteral("KW"));
    PaintWeekNumbers(session, start, monthDays, rows);

    // Within a row the layers build up: cell backgrounds, then bars, then the frames. Any other
    // order would let the cells cover the bars or the bars cover the frames.
    for (int r = 0; r < rows; ++r) {
        const QString key = EmployeeKeyOfRow(session, r);
        const TColor rowColour = RowColourOf(session, key);
        const QString name = PaintNameField(session, r, key, rowColour, 'f');
        PaintRowCells(session, r, key, rowColour, holidays);
        PaintDaysOfList(session, session.shownMonth.monthEntries, key, 1, monthDays,
                        session.windowLayout.rowHeight * (r + 1), start);
        PaintRowClosing(session, r);
        RecordRowEnd(session, r, name);
    }

    // The switch for neighbour days is painted only while the workstation setting for them is off.
    if (!session.workstation.monthShowsPreviousMonthDays)
        PaintNeighbourToggle(session, x0(session) - 24, session.view.showPreviousMonthDays == 1);
    // With start 1 the month begins in the first column and leaves no room for earlier days. The
    // part comes after the row loop because it repaints cells the loop has drawn.
    if (session.view.showPreviousMonthDays == 1 && start > 1) PaintPreviousMonthPart(session, start);
    if (!session.workstation.monthShowsNextMonthDays)
        PaintNeighbourToggle(session, g.GridRight - 4, session.view.showNextMonthDays == 1);
    if (session.view.showNextMonthDays == 1) PaintFollowingMonthPart(session);
    SurfaceChanged(session);
}
