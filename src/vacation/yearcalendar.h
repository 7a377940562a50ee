#pragma once
// The year calendar: twelve months in three rows of four, each a grid of six
// week rows with week numbers, holidays, school holidays and today, and the
// places a click chooses a view by. Geometry and hits are computed from the
// month layouts alone; the main window's shown month is never stepped.
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>

#include "core/calendar.h"

class QPainter;

constexpr int kYearCalendarWidth = 800;
constexpr int kYearCalendarHeight = 624;
constexpr int kYearCalendarButtonsTop = 564;
constexpr int kYearCalendarLegendLeft = 48, kYearCalendarLegendTop = kYearCalendarButtonsTop - 8 - 24;
constexpr int kYearCalendarLegendWidth = 160;

struct YearCalendar {
    int year = 0;
    std::array<MonthGrid, 12> months;  // January .. December
    // Marks by month (0..11) and day (1..31).
    std::array<std::array<bool, 32>, 12> holiday{};
    std::array<std::array<bool, 32>, 12> schoolHoliday{};
    int todayYear = 0, todayMonth = 0, todayDay = 0;
};

// The months of year laid out; no marks.
YearCalendar LayOutYearCalendar(int year);

// Top left of month m's grid (0..11).
QPoint CalendarMonthOrigin(int month0);
// Whether week row j (0..5) of a month holds days and so shows a day or a week.
bool CalendarRowInUse(const MonthGrid& month, int row);

// The view a click chooses, as the main window numbers its views.
enum class CalendarView { None = -1, Day = 0, Month = 1, Week = 2 };
struct CalendarHit {
    CalendarView view = CalendarView::None;
    int month = 0;  // 1..12
    int day = 0;    // the day the main window then shows
};
enum class CalendarPointer { Hover, Click };
// What lies under the point: a month's title (month view, day 1), a week
// number of a row in use (week view, the row's first day) or a day (day view).
CalendarHit CalendarHitAt(const YearCalendar& calendar, QPoint point, CalendarPointer pointer);

enum class CalendarOutput { Window, Printout };
// Draws the whole calendar in window coordinates: on silver with the
// instruction line in the window, on white without it on paper.
void PaintYearCalendar(QPainter& painter, const YearCalendar& calendar, CalendarOutput output,
                       const QFont& font);

// "  Jahreskalender 2024", the window's caption.
QString YearCalendarCaption(int year);
// "DDMM=name" hint lines of the year's holidays, names cut to 25 characters.
QString HolidayHintLine(int day, int month, const QString& name);
