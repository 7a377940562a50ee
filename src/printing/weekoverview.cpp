/*
 * Builds one calendar week of an employee's entries and paints it as seven day boxes. BuildWeek
 * finds the Monday of a month row, gives each day its holiday data, recurring slots and dated
 * entries, and gathers the same items as sorted text in weekList. PaintWeek then draws each day
 * starting at its pageStart, for which NextPageStart computes the following value. Painting and
 * the hit test of the paging button both take their positions from WeekBoxOrigin. The neighbouring
 * months' entries have to be in the WeekSource beforehand, because BuildWeek only reads the lists
 * it is given.
 */
#include "printing/weekoverview.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/foldersettings.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "planner/viewinputs.h"
#include "printing/printingsession.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"

namespace {

constexpr int kFirstYear = 1980, kLastYear = 2030;

bool AllDayKind(QChar k) {
    return k == u'G' || k == u'U' || k == u'K';
}

QString Prefix(const QDate& d) {
    return QString::asprintf("%04i.%02i.%02i.", d.year(), d.month(), d.day());
}

// All four forms put 16 characters between the weekday and the kind letter, the last being W for a
// recurring item, and five between the kind and the description. The columns therefore line up in
// weekList; a rule longer than three characters is not cut and pushes its description to the
// right.
QString ItemLine(const QDate& date, const WeekItem& it) {
    const QString head = Prefix(date) + u' ' + QLatin1String(kWeekdayShort[date.dayOfWeek() - 1]);
    const QString desc = it.description;
    if (it.recurring) {
        const QString rule = it.rule.leftJustified(3, u' ');
        if (it.allDay) return head + QStringLiteral("  ganztags     W") + it.kind + u' ' + rule + u' ' + desc;
        return head +
               QStringLiteral(" u%1:%2 - %3:%4W").arg(it.fromHour, it.fromMinute, it.toHour, it.toMinute) +
               it.kind + u' ' + rule + u' ' + desc;
    }
    if (it.allDay)
        return head + QStringLiteral("  ganztags      ") + it.kind + QStringLiteral("     ") + desc;
    return head + QStringLiteral(" u%1:%2 - %3:%4 ").arg(it.fromHour, it.fromMinute, it.toHour, it.toMinute) +
           it.kind + QStringLiteral("     ") + desc;
}

}  // namespace

// Both ends of a row count as inside it. A day that no used row contains gives row 0, the same
// answer as a day in the first row.
int WeekRows::rowOf(int day) const {
    for (int r = 0; r <= lastRowIndex; ++r)
        if (table[r][1] <= day && day <= table[r][3]) return r;
    return 0;
}

WeekRows WeekRowsOf(int year, int month) {
    const MonthGrid grid = LayOutMonth(year, month, 1, ShortFebruaryRow::MarkUnused);
    WeekRows rows;
    rows.table = grid.Rows;
    rows.weekNumbers = grid.WeekNumbers;
    // A month fills at least four rows: February 2021 had 28 days and began on a Monday, so it
    // stops at index 3. Row 5 is looked at only when row 4 is in use.
    rows.lastRowIndex = 3;
    if (grid.Rows[4][0] != kUnusedRow) rows.lastRowIndex = 4;
    if (rows.lastRowIndex == 4 && grid.Rows[5][0] != kUnusedRow) rows.lastRowIndex = 5;
    return rows;
}

// The year is taken from Thursday, which decides the year a week number belongs to. The week from
// Monday 30 December 2024 has its Thursday on 2 January 2025 and is titled 2025.
QString WeekTitle(const WeekBuild& week, const QString& weekCaption) {
    return QString::asprintf("%.4i ", week.days[3].record.year) + weekCaption;
}

bool RowNeedsPreviousMonth(int year, int month, int rowIndex) {
    return WeekRowsOf(year, month).table[std::clamp(rowIndex, 0, 5)][0] > 1;
}

bool RowNeedsNextMonth(int year, int month, int rowIndex) {
    const WeekRows rows = WeekRowsOf(year, month);
    const auto& row = rows.table[std::clamp(rowIndex, 0, 5)];
    // Column 7 is Sunday, so a used row ending earlier runs on into the next month. An unused row
    // holds no days and needs nothing.
    return row[0] != kUnusedRow && row[2] < 7;
}

WeekBuild BuildWeek(PrintingLayer& session, const WeekSource& s) {
    WeekBuild week;
    const WeekRows rows = WeekRowsOf(s.year, s.month);
    const auto& row = rows.table[std::clamp(s.rowIndex, 0, rows.lastRowIndex)];
    const int leading = row[0] - 1;
    // Goes back from the row's first day by the empty columns before it. May 2024 began on a
    // Wednesday, column 3, so leading is 2 and the Monday is 29 April.
    const QDate monday = QDate(s.year, s.month, row[1]).addDays(-leading);
    week.needsPreviousMonth = leading > 0;
    week.needsNextMonth = row[2] < 7;

    const QString recurringLine = session.recurring.store.RecurringList.Value(s.employee);
    const QVector<RecurringSlot> entries =
        s.employee.isEmpty() ? QVector<RecurringSlot>{} : ParseRecurringEntries(recurringLine);
    // A week can touch two years, so the holidays are kept by year and computed once for each.
    std::map<int, YearHolidays> holidays;
    const StringList none;

    for (int d = 0; d < 7; ++d) {
        const QDate date = monday.addDays(d);
        WeekDay& day = week.days[d];
        WeekDayRecord& r = day.record;
        r.day = date.day();
        r.month = date.month();
        r.year = date.year();
        // Year times 12 plus month makes months comparable across a year change: December 2024
        // gives 24300 and January 2025 gives 24301.
        r.origin = date.year() * 12 + date.month() < s.year * 12 + s.month   ? -1
                   : date.year() * 12 + date.month() > s.year * 12 + s.month ? 1
                                                                             : 0;
        r.inCalendar = date.year() >= kFirstYear && date.year() <= kLastYear;
        // A day outside the calendar years keeps its date and origin but gets no holidays and no
        // items.
        if (!r.inCalendar) continue;
        auto h = holidays.find(r.year);
        if (h == holidays.end()) h = holidays.emplace(r.year, HolidaysOfYear(session, r.year)).first;
        r.holidayName = HolidayNameOn(h->second, r.day, r.month);
        r.holiday = !r.holidayName.isEmpty();
        r.schoolHoliday =
            s.schoolHolidays && IsInSchoolHolidays(*s.schoolHolidays, r.year, r.month, r.day) == 1;

        // The origin picks the list the day is looked up in. A null list is replaced by the empty
        // one, so the day still shows its recurring items.
        const StringList* list = r.origin < 0 ? s.previousMonth : r.origin > 0 ? s.nextMonth : s.monthEntries;
        if (!list) list = &none;
        const int found = list->IndexOfName(DayKey(r.year, r.month, r.day, s.employee));

        const RecurrenceDay recurrenceDay = DescribeRecurrenceDay(date);
        for (int k = 0; k < entries.size(); ++k) {
            const RecurringSlot& slot = entries[k];
            // k is the slot's position in the whole parsed list, so entries must not be filtered
            // or reordered before this call.
            if (!SlotFallsOn(session, slot, k, s.employee, recurrenceDay)) continue;
            WeekItem it;
            it.recurring = true;
            it.kind = slot.TypeLetter.isEmpty() ? QChar(u' ') : slot.TypeLetter[0];
            it.rule = slot.RuleLetter + slot.RuleParams;
            it.fromHour = slot.FromHour;
            it.fromMinute = slot.FromMinute;
            it.toHour = slot.ToHour;
            it.toMinute = slot.ToMinute;
            it.description = slot.Description;
            day.items << it;
        }
        if (found >= 0) {
            week.dayLines << (*list)[found];
            for (const DayItem& item : DayItemsRead(list->ValueFromIndex(found))) {
                WeekItem it;
                it.kind = item.kind;
                it.fromHour = item.from.left(2);
                it.fromMinute = item.from.mid(2, 2);
                it.toHour = item.to.left(2);
                it.toMinute = item.to.mid(2, 2);
                it.description = item.description;
                day.items << it;
            }
        }
        for (WeekItem& it : day.items) {
            // An all-day entry is stored as the quarter hour 01:15 to 01:30 with kind G, U or K.
            // Any other kind at that time stays a timed item.
            if (AllDayKind(it.kind) && it.fromHour + it.fromMinute == QLatin1String("0115") &&
                it.toHour + it.toMinute == QLatin1String("0130"))
                it.allDay = true;
            week.weekList << ItemLine(date, it);
            if (!it.allDay) continue;
            // The view hours are hour times 100 plus minutes and only the hour is kept, so 830
            // becomes 08:00. This also decides where the all-day item lands in the sort below.
            it.fromHour = QString::asprintf("%02i", s.viewHoursFrom / 100);
            it.toHour = QString::asprintf("%02i", s.viewHoursTo / 100);
            it.fromMinute = it.toMinute = QStringLiteral("00");
        }
        // Two-digit hours and minutes compare as text in time order. Being stable, the sort leaves
        // recurring items ahead of dated ones that start at the same time, as they were added
        // first.
        std::stable_sort(day.items.begin(), day.items.end(), [](const WeekItem& a, const WeekItem& b) {
            return a.fromHour + a.fromMinute < b.fromHour + b.fromMinute;
        });
    }
    // A week without items keeps an empty weekList instead of seven bare weekday lines.
    if (!week.weekList.isEmpty()) {
        for (int d = 0; d < 7; ++d) {
            const QDate date = monday.addDays(d);
            week.weekList << Prefix(date) + QString(25, u' ') + QLatin1String(kWeekdayNames[d]);
        }
        // The zero-padded date prefix makes text order date order. The weekday line has a second
        // blank where item lines have the weekday's short name, so it sorts to the top of its day;
        // all-day lines follow, then timed ones.
        std::stable_sort(week.weekList.begin(), week.weekList.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    }
    return week;
}

// Moves on one page and wraps to 0 when nothing lies beyond the current one. With five items a
// page, 12 items give the starts 0, 5, 10 and then 0 again.
int NextPageStart(int pageStart, int itemCount) {
    return itemCount - pageStart < kWeekItemsPerPage + 1 ? 0 : pageStart + kWeekItemsPerPage;
}

// u is the zero-based first item shown and v the item count. For 12 items the pages read 1-5, 6-10
// and 11+12; a single item left over shows just its number. The first branch takes more than one
// page for granted, as PaintBox calls it only then.
QString PagingLabel(int u, int v) {
    if (u == 0) return QString::asprintf("1-5 / %i", v);
    if (v >= u + 5) return QString::asprintf("%i-%i / %i     ", u + 1, u + 5, v);
    if (v - u >= 3) return QString::asprintf("%i-%i / %i  ", u + 1, v, v);
    if (v - u == 2) return QString::asprintf("%i+%i / %i  ", u + 1, v, v);
    return QString::asprintf("%i / %i     ", u + 1, v);
}

// Monday to Thursday stand in the left column, Friday to Sunday in the right one.
QPoint WeekBoxOrigin(int d) {
    if (d <= 3) return {6, (kWeekBoxHeight + 10) * d + 56};
    return {kWeekBoxWidth + 18, (kWeekBoxHeight + 10) * (d - 4) + 56};
}

// The bounds are those of the button rectangle in PaintBox and have to change together with it;
// its edge does not count as a hit. Only the position is tested, not whether the day has enough
// items to show a button.
bool OnPagingButton(int d, int x, int y) {
    const QPoint o = WeekBoxOrigin(d);
    const int yb = o.y() + 6 * kWeekBoxHeight / 7;
    return o.x() + 84 < x && x < o.x() + 104 && yb + 4 < y && y < yb + 17;
}

namespace {

void PaintBox(PrintingLayer& session, Canvas& c, const WeekDay& day, int d, const WeekPaintInput& in) {
    const QPoint o = WeekBoxOrigin(d);
    // The box is divided into seven rows: the header, the item rows and, from yb, the paging row.
    const int x = o.x(), y = o.y(), W = kWeekBoxWidth, H = kWeekBoxHeight, yb = y + 6 * H / 7;
    const WeekDayRecord& r = day.record;
    c.PenColor = clWhite;
    c.SetBrush(clSilver);
    c.RoundRect(x, y, x + W, y + H, 3);
    c.SetBrush(clWhite);
    c.RoundRect(x, y, x + W, y + H / 7, 3);
    c.PenColor = clGray;
    for (int w = 0; w < 3; ++w) c.Polyline({{x + 4, y + H + w}, {x + W + w, y + H + w}, {x + W + w, y + 4}});

    const bool elsewhere = r.origin != 0 || !r.inCalendar;
    c.Font =
        CanvasFont{QStringLiteral("Arial"), in.fontSize, false, elsewhere ? clGray : FrameColour(session)};
    c.SetBrush(clWhite);
    c.TextOut(x + 8, y + 2, QString::asprintf(" %s, %02i.%02i. ", kWeekdayNames[d], r.day, r.month));
    if (r.holiday) {
        c.SetColour(clYellow);
        c.Rectangle(x + 2 * W / 3, y, x + W - 2, y + H / 7);
        c.Font.Color = clBlack;
        c.TextOut(x + 2 * W / 3 + 4, y + 2, r.holidayName);
    }
    // The holiday name was written in black, so the colour is set again for the note.
    c.Font.Color = clGray;
    c.SetBrush(clWhite);
    if (r.inCalendar && WeekPlanApplies(session, d, r.holiday ? 1 : 0) == 1) {
        // A week plan shorter than the week counts as code 1 for the remaining days, and that code
        // writes no note.
        const QChar code = (d < in.weekPlan.size() ? in.weekPlan[d] : QChar(u'1'));
        const QString note = code == u'2'   ? QStringLiteral("nachmittags frei")
                             : code == u'3' ? QStringLiteral("vormittags frei")
                             : code == u'4' ? QStringLiteral("ganztags frei")
                                            : QString();
        if (!note.isEmpty()) c.TextOut(x + 128, y + 2, note);
    }
    if (r.schoolHoliday && d < 5) {
        c.SetColour(clBlue);
        c.Rectangle(x + 4, y + 3, x + 8, y + 16);
    }
    if (r.year == in.todayYear && r.month == in.todayMonth && r.day == in.todayDay) {
        // Without the clear brush the two frame rectangles would fill over the header just drawn.
        // It is switched back afterwards for the drawing that follows.
        c.BrushClear = true;
        c.PenColor = FrameColour(session);
        c.Rectangle(x + 1, y + 1, x + W, y + H);
        c.Rectangle(x + 2, y + 2, x + W - 1, y + H - 1);
        c.MoveTo(x + 1, y + H / 7);
        c.LineTo(x + W - 1, y + H / 7);
        c.MoveTo(x + 1, y + H / 7 + 1);
        c.LineTo(x + W - 1, y + H / 7 + 1);
        c.BrushClear = false;
        c.SetPixel(x, y, clSilver);
        c.SetPixel(x + W - 1, y, clSilver);
        c.SetPixel(x, y + H - 1, clSilver);
        c.SetPixel(x + W - 1, y + H - 1, clGray);
    }
    const int count = static_cast<int>(day.items.size());
    if (count > kWeekItemsPerPage) {
        c.Font.Color = clGray;
        c.SetBrush(clSilver);
        c.TextOut(x + 16, yb + 2, PagingLabel(day.pageStart, count));
        c.PenColor = clGray;
        c.Rectangle(x + 84, yb + 4, x + 104, yb + 17);
        c.PenColor = clBlack;
        c.Polyline({{x + 90, yb + 6}, {x + 98, yb + 10}, {x + 90, yb + 14}, {x + 90, yb + 6}});
        c.PenColor = clGray;
    }
}

void PaintItems(PrintingLayer& session, Canvas& c, const WeekDay& day, int d, const WeekPaintInput& in) {
    const QPoint o = WeekBoxOrigin(d);
    const int x = o.x(), y = o.y(), W = kWeekBoxWidth, H = kWeekBoxHeight;
    const int count = static_cast<int>(day.items.size());
    for (int i = day.pageStart; i < day.pageStart + kWeekItemsPerPage; ++i) {
        // Multiplying before dividing by 7 keeps rounding from adding up down the rows. The first
        // item of a page starts one row below the top, under the header.
        const int r = y + (i + 1 - day.pageStart) * H / 7;
        const bool shown = i < count;
        // Rows past the last item still get a kind square, in silver, so that it blends into the
        // box.
        KindColours colours{clSilver, clSilver};
        QString kindName;
        if (shown) {
            const WeekItem& it = day.items[i];
            colours = KindColoursOf(session, it.kind);
            kindName = KindNameOfLetterInUse(session.folderSettings, it.kind);
        }
        c.SetColour(colours.fill);
        c.Rectangle(x + 6, r + 5, x + 14, r + 15);
        if (!shown) continue;
        const WeekItem& it = day.items[i];
        if (it.recurring) {
            c.SetColour(colours.text);
            c.Rectangle(x + 8, r + 9, x + 12, r + 11);
        }
        c.SetBrush(clSilver);
        c.Font = CanvasFont{QStringLiteral("Arial"), in.fontSize, false, clBlack};
        if (it.allDay) {
            c.TextOut(x + 18, r + 3, QStringLiteral("ganztags"));
        } else {
            c.TextOut(x + 18, r + 3, it.fromHour + u':' + it.fromMinute);
            c.TextOut(x + 52, r + 3, QStringLiteral("-"));
            c.TextOut(x + 60, r + 3, it.toHour + u':' + it.toMinute);
        }
        // Both texts are drawn into a rectangle, which clips a long kind name before the
        // description column and a long description at the box edge.
        c.TextRect(Box{x + 98, r + 3, x + 184, r + 3 + H / 7 - 4}, x + 98, r + 3, kindName);
        c.TextRect(Box{x + 192, r + 3, x + W - 4, r + 3 + H / 7 - 4}, x + 192, r + 3,
                   ShownDescription(session, in.employee, it.description));
    }
}

void PaintGrid(Canvas& c, int d) {
    const QPoint o = WeekBoxOrigin(d);
    c.PenColor = kLightGrey;
    for (int k = 2; k <= 6; ++k) {
        c.MoveTo(o.x() + 4, o.y() + k * kWeekBoxRow);
        c.LineTo(o.x() + kWeekBoxWidth - 4, o.y() + k * kWeekBoxRow);
    }
}

}  // namespace

void PaintWeekDay(PrintingLayer& session, Canvas& canvas, const WeekBuild& week, int d,
                  const WeekPaintInput& input) {
    // The box has to come first because its fill covers the whole area, and the grid lines go on
    // last, over the item rows.
    PaintBox(session, canvas, week.days[d], d, input);
    PaintItems(session, canvas, week.days[d], d, input);
    PaintGrid(canvas, d);
}

void PaintWeek(PrintingLayer& session, Canvas& canvas, const WeekBuild& week, const WeekPaintInput& input) {
    for (int d = 0; d < 7; ++d) PaintWeekDay(session, canvas, week, d, input);
}
