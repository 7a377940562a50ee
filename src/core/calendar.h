#pragma once
// Calendar arithmetic of one month as every view lays it out: rows from Monday
// to Sunday (at most six), each with its ISO 8601 week, and for every day its
// weekday and its occurrence in the month. Weekdays run 1 Monday .. 7 Sunday.
//
// One routine (LayOutMonth) does the arithmetic and returns the layout; the shown
// month of the main window (ComputeMonthLayout) keeps its layout in the main
// state (session.shownMonth.grid), every other month is laid out where it is needed.
#include <QString>
#include <array>

#include "core/upwardcalls.h"

struct CoreSession;

using WeekLabels = std::array<QString, 6>;
// Per row: first column (weekday), first day, last column, last day.
using RowTable = std::array<std::array<int, 4>, 6>;
// Indexed by day 1..31; index 0 and days past the month's end are empty.
using CellCodes = std::array<QString, 32>;

constexpr int kUnusedRow = 99;  // all four values of a row the month does not need

// How a February of 28 days that starts on a Monday ends its row table: the main
// window marks row 4 as not used; other months keep it as an empty row
// (first day 29, last column 0, last day 28), which its callers read as no days.
enum class ShortFebruaryRow { MarkUnused, KeepEmpty };

struct MonthGrid {
    int LeapFlag = 0;
    int JanuaryWeekday = 0;  // also the year's term of the weekday formula
    int MonthShift = 0;      // the month's term of the weekday formula
    int DayCount = 0;
    int DayWeekday = 0;  // weekday of the day asked for (even past the month's end)
    int FirstWeekday = 0;
    int ChristmasWeekday = 0;
    WeekLabels WeekNumbers;
    RowTable Rows{};
    CellCodes Codes;
};

MonthGrid LayOutMonth(int year, int month, int day, ShortFebruaryRow shortFebruary);
// Weekday of day d of a month from its two terms: ((J + S + d + 5) mod 7) + 1.
// The week number of the row that holds day; 99 when no row of the grid does.
int WeekNumberOfDay(const MonthGrid& grid, int day);
int WeekdayFromTerms(int januaryWeekday, int monthShift, int day);
int IsLeapYear(int year);
int DaysInMonth(int year, int month);

// ---- The shown month of the main window ----------------------------------------
// Lays out session.view.shownYear/session.view.shownMonth/session.view.shownDay into session.shownMonth.grid,
// sets the day and month names and, when keepCaptions is 0, lets the main window rewrite its date captions.
// Returns the layout it keeps.
// Whether the main window's date captions are rewritten after the layout.
enum class DateCaptions { Keep, Update };
const MonthGrid& ComputeMonthLayout(CoreSession& session, DateCaptions captions);
// Names session.shownMonth.grid.DayWeekday and session.view.shownMonth in session.shownMonth.weekdayName
// and session.shownMonth.monthName.
void SetDayMonthNames(CoreSession& session);

// The captions beside the planner's mini calendar.
class MiniCalendarCaptions {
  public:
    virtual ~MiniCalendarCaptions() = default;
    // Rewrites the date captions after a new layout of the shown month.
    virtual void UpdateDateCaptions() = 0;
    // Writes the holiday name under the calendar (black on yellow) or, for an
    // empty caption, blanks its place.
    virtual void WriteHolidayName(const QString& caption) = 0;
};

class IdleMiniCalendarCaptions : public MiniCalendarCaptions {
  public:
    void UpdateDateCaptions() override {}
    void WriteHolidayName(const QString&) override {}
};

using MiniCalendarSlot = UpwardSlot<MiniCalendarCaptions, IdleMiniCalendarCaptions>;
