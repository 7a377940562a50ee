#pragma once
// One employee's calendar week of the shown month as the week overview shows
// it: seven days (across the month's edges), their appointments, the sorted
// week list that the printout and the PDF read, and the picture of the boxes.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "core/stringlist.h"
#include "planner/canvas.h"

struct PrintingLayer;

constexpr int kWeekBoxHeight = 140;
constexpr int kWeekBoxWidth = 528;
constexpr int kWeekBoxRow = kWeekBoxHeight / 7;
constexpr int kWeekItemsPerPage = 5;
// The window cannot be resized: 2 boxes wide, 4 high.
constexpr int kWeekOverviewWidth = 2 * kWeekBoxWidth + 44;     // 1100
constexpr int kWeekOverviewHeight = 4 * kWeekBoxHeight + 132;  // 692

struct WeekDayRecord {
    int origin = 0;  // -1 previous month, 0 the shown month, 1 next month
    int day = 0, month = 0, year = 0;
    bool inCalendar = true;  // inside 1980..2030; a day outside shows as an empty grey box
    bool holiday = false, schoolHoliday = false;
    QString holidayName;
};

struct WeekItem {
    bool recurring = false;
    QChar kind;
    QString rule;  // rule letter and its two parameters (recurring items)
    QString fromHour, fromMinute, toHour, toMinute;
    QString description;
    bool allDay = false;
};

struct WeekDay {
    WeekDayRecord record;
    QVector<WeekItem> items;  // recurring first, then one-time, sorted by start
    int pageStart = 0;        // first item shown: 0, 5, 10, 15
};

// The calendar rows of the shown month: week number, first and last column.
struct WeekRows {
    int lastRowIndex = 3;  // 3, 4 or 5
    std::array<QString, 6> weekNumbers;
    int rowOf(int day) const;  // the row holding day of the shown month
    std::array<std::array<int, 4>, 6> table{};
};
[[nodiscard]] WeekRows WeekRowsOf(int year, int month);

// What a week is built from.
struct WeekSource {
    QString employee;
    int year = 0, month = 0;  // the shown month
    int rowIndex = 0;
    const StringList* monthEntries = nullptr;
    const StringList* previousMonth = nullptr;
    const StringList* nextMonth = nullptr;
    const StringList* schoolHolidays = nullptr;
    int viewHoursFrom = 800, viewHoursTo = 1600;
};
struct WeekBuild {
    std::array<WeekDay, 7> days;
    QStringList dayLines;  // the month-file lines of the week's days
    QStringList weekList;  // sorted; empty when the week has no appointment
    bool needsPreviousMonth = false, needsNextMonth = false;
};
// Whether the row shows days before the 1st / after the month's end.
[[nodiscard]] bool RowNeedsPreviousMonth(int year, int month, int rowIndex);
[[nodiscard]] bool RowNeedsNextMonth(int year, int month, int rowIndex);
[[nodiscard]] WeekBuild BuildWeek(PrintingLayer& session, const WeekSource& source);
// "YYYY <caption>" with the year the week's number belongs to (that of its
// Thursday), so that the week of 30.12.2024 is 2025's week 1.
[[nodiscard]] QString WeekTitle(const WeekBuild& week, const QString& weekCaption);

// A day box's paging: the next page position and the label written for it.
[[nodiscard]] int NextPageStart(int pageStart, int itemCount);
[[nodiscard]] QString PagingLabel(int pageStart, int itemCount);

// The box of day index d (0 Monday .. 6 Sunday) and its paging button.
[[nodiscard]] QPoint WeekBoxOrigin(int d);
[[nodiscard]] bool OnPagingButton(int d, int x, int y);

struct WeekPaintInput {
    QString employee;
    QString weekPlan = QStringLiteral("1111144");
    int fontSize = 9;
    int todayYear = 0, todayMonth = 0, todayDay = 0;
};
// The seven boxes with their rows and the grid lines.
void PaintWeek(PrintingLayer& session, Canvas& canvas, const WeekBuild& week, const WeekPaintInput& input);
void PaintWeekDay(PrintingLayer& session, Canvas& canvas, const WeekBuild& week, int d,
                  const WeekPaintInput& input);

inline const char* const kWeekdayNames[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                             "Freitag", "Samstag",  "Sonntag"};
inline const char* const kWeekdayShort[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
