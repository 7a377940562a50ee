/*
 * Lays out a month by plain arithmetic: the weekday of 1 January and the month's shift give the
 * weekday of a date, and from these follow week labels, row table and day codes.
 * ComputeMonthLayout stores the layout of the shown date in the session, and SetDayMonthNames then
 * reads the weekday from that stored grid, so the order of the two matters.
 */
#include "core/calendar.h"

#include "core/coresession.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"

namespace {

int Sgn(int x) {
    return x > 0 ? 1 : 0;
}

struct YearTerms {
    int leap;
    int januaryWeekday;
};

// Leap flag and weekday of 1 January by the century-anchor formula; years are positive.
YearTerms TermsOfYear(int year) {
    const int c = year / 100;
    const int y = year - 100 * c;
    const int anchor = 7 - 2 * (c % 4);
    // 2024 gives 1 - 0 + 1 - 1 = 1, 1900 gives 0 - 0 + 1 - 1 = 0 and 2000 gives 0 - 0 + 1 - 0 = 1.
    const int leap = Sgn(year % 100) - Sgn(y % 4) + 1 - Sgn(year % 400);
    // 2024 has y 24, anchor 7 and leap 1: (24 + 7 + 6 + 6 - 1) % 7 + 1 = 1, a Monday.
    return {leap, ((y + anchor + y / 4 + 6 - leap) % 7) + 1};
}

int DaysOf(int month, int leap) {
    // month / 8 flips the odd-even alternation from August on, so July (7) and August (8 + 1) both
    // get 31 days.
    return 30 + ((month + month / 8) % 2) - (month == 2 ? 2 - leap : 0);
}

// Stands for the days before the month, but only modulo 7: September gives 5 + 14 = 19, which
// leaves 5 just as the real 243 days do.
int MonthShiftOf(int month, int leap) {
    return (month + month / 9) / 2 + 2 * (month - 2) + (month < 3 ? 2 : 0) + (month > 2 ? leap : 0);
}

// Day of the year of the 1st of month.
int DayOfYearOfFirst(int month, int leap) {
    int t = 1;
    for (int n = 1; n < month; ++n) t += DaysOf(n, leap);
    return t;
}

// ISO week of day-of-year t in a year whose 1 January has weekday j; 0 = last week of the year before.
int IsoWeekOf(int januaryWeekday, int dayOfYear) {
    // A 1 January on Thursday gives (6 + 3 + 1) / 7 = 1, one on Friday (0 + 3 + 1) / 7 = 0.
    return (((januaryWeekday + 2) % 7) + 3 + dayOfYear) / 7;
}

QString TwoDigits(int n) {
    return QString::asprintf("%2.2i", n);
}

// The row must start in the Monday column, because the last column is counted from 1: days 30 to
// 31 end in column 2.
void ClipLastRow(std::array<int, 4>& row, int dayCount) {
    row[3] = dayCount;
    row[2] = dayCount - row[1] + 1;
}

}  // namespace

int IsLeapYear(int year) {
    return TermsOfYear(year).leap;
}

int DaysInMonth(int year, int month) {
    return DaysOf(month, TermsOfYear(year).leap);
}

int WeekdayFromTerms(int januaryWeekday, int monthShift, int day) {
    return ((januaryWeekday + monthShift + day + 5) % 7) + 1;
}

MonthGrid LayOutMonth(int year, int month, int day, ShortFebruaryRow shortFebruary) {
    MonthGrid g;
    const YearTerms terms = TermsOfYear(year);
    const int L = terms.leap;
    const int J = terms.januaryWeekday;
    g.LeapFlag = L;
    g.JanuaryWeekday = J;
    g.DayCount = DaysOf(month, L);
    g.MonthShift = MonthShiftOf(month, L);
    g.DayWeekday = WeekdayFromTerms(J, g.MonthShift, day);
    const int F = WeekdayFromTerms(J, g.MonthShift, 1);
    g.FirstWeekday = F;
    g.ChristmasWeekday = WeekdayFromTerms(J, MonthShiftOf(12, L), 25);

    // Week labels.
    const int W = IsoWeekOf(J, DayOfYearOfFirst(month, L));
    if (W != 0) {
        for (int r = 0; r < 6; ++r) g.WeekNumbers[r] = TwoDigits(W + r);
    } else {
        // The 1st belongs to the last week of the year before: week of its 31 December.
        const YearTerms prev = TermsOfYear(year - 1);
        const int lastDay = DayOfYearOfFirst(12, prev.leap) + 30;
        g.WeekNumbers[0] = TwoDigits(IsoWeekOf(prev.januaryWeekday, lastDay));
        for (int r = 1; r < 6; ++r) g.WeekNumbers[r] = TwoDigits(r);
    }
    // The labels counted on from W would pass the year's end. When 1 January falls in week 1, the
    // row holding 31 December is already week 01: row 4 if December starts on a Monday (29 to 31),
    // row 5 if it starts on a Saturday or Sunday.
    if (month == 12) {
        const int G = IsoWeekOf(TermsOfYear(year + 1).januaryWeekday, 1);
        if (G == 0) {
            g.WeekNumbers[5] = QStringLiteral("01");
        } else if (F < 5) {
            g.WeekNumbers[4] = QStringLiteral("01");
            g.WeekNumbers[5] = QStringLiteral("02");
        } else {
            g.WeekNumbers[5] = QStringLiteral("01");
        }
    }

    // Row table.
    const int N = g.DayCount;
    g.Rows[0] = {F, 1, 7, 8 - F};
    // Full weeks are laid out first, even past the month's end; clipping comes afterwards because
    // each row starts from the unclipped end of the one before.
    for (int r = 1; r < 6; ++r) {
        const int first = g.Rows[r - 1][3] + 1;
        g.Rows[r] = {1, first, 7, first + 6};
    }
    const std::array<int, 4> unused{kUnusedRow, kUnusedRow, kUnusedRow, kUnusedRow};
    if (g.Rows[3][3] > N) ClipLastRow(g.Rows[3], N);
    if (g.Rows[4][3] > N) {
        // Row 4 starts at day 30 - F, so only a 28-day month with F = 1 gets here.
        if (g.Rows[4][1] > N && shortFebruary == ShortFebruaryRow::MarkUnused) {
            g.Rows[4] = unused;
            g.Rows[5] = unused;
        } else {
            ClipLastRow(g.Rows[4], N);
        }
    }
    if (g.Rows[5][3] > N) {
        if (g.Rows[5][1] > N)
            g.Rows[5] = unused;
        else
            ClipLastRow(g.Rows[5], N);
    }

    // Day codes: weekday and occurrence in the month.
    int w = F, b = 1, k = 1;
    for (int d = 1; d <= N; ++d) {
        if (w > 7) w = 1;
        if (k > 7) {
            ++b;
            k = 1;
        }
        // The occurrence counts blocks of seven days, not rows: in a month starting on Wednesday
        // the 15th is "33", its third Wednesday.
        g.Codes[d] = QString::asprintf("%i%i", w, b);
        ++w;
        ++k;
    }
    return g;
}

// ---- The shown month ------------------------------------------------------------
int WeekNumberOfDay(const MonthGrid& grid, int day) {
    int week = 99;
    // Unused rows hold 99 throughout and an empty February row ends before it starts, so neither
    // matches a day of the month.
    for (int row = 0; row < 6; ++row)
        if (grid.Rows[row][1] <= day && day <= grid.Rows[row][3]) week = grid.WeekNumbers[row].toInt();
    return week;
}

const MonthGrid& ComputeMonthLayout(CoreSession& session, DateCaptions captions) {
    session.shownMonth.grid = LayOutMonth(session.view.shownYear, session.view.shownMonth,
                                          session.view.shownDay, ShortFebruaryRow::MarkUnused);
    SetDayMonthNames(session);
    if (captions == DateCaptions::Update) session.miniCalendar->UpdateDateCaptions();
    return session.shownMonth.grid;
}

void SetDayMonthNames(CoreSession& session) {
    static const char16_t* const weekdays[] = {u"Montag",  u"Dienstag", u"Mittwoch", u"Donnerstag",
                                               u"Freitag", u"Samstag",  u"Sonntag"};
    static const char16_t* const months[] = {u"Januar",    u"Februar", u"März",     u"April",
                                             u"Mai",       u"Juni",    u"Juli",     u"August",
                                             u"September", u"Oktober", u"November", u"Dezember"};
    // A grid that was never laid out still has weekday 0 and gets the placeholder name.
    const int wd = session.shownMonth.grid.DayWeekday;
    session.shownMonth.weekdayName =
        (wd >= 1 && wd <= 7) ? QString::fromUtf16(weekdays[wd - 1]) : QStringLiteral("Tag???");
    session.shownMonth.monthName = (session.view.shownMonth >= 1 && session.view.shownMonth <= 12)
                                       ? QString::fromUtf16(months[session.view.shownMonth - 1])
                                       : QStringLiteral("Monat???");
}
