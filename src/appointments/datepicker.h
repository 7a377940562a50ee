#pragma once
// The month calendar of the date picker: which month it shows, how it steps,
// what each of its cells holds and which day a click lands on. It works on its
// own year and month, so the main window's shown date is never borrowed.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/stringlist.h"

constexpr int kPickerFirstYear = 1980;
constexpr int kPickerLastYear = 2030;

struct PickerMonth {
    int year = 0, month = 0;
    bool operator==(const PickerMonth&) const = default;
};

// A day the picker opens on and marks: "DD.MM.YYYY" naming a real date of
// 1980..2030; anything else gives no date (the picker then opens unmarked).
std::optional<QDate> ParsePickerDate(const QString& text);
// How a picked day goes into a date field: "DD.MM.YYYY".
QString PickedDateText(const QDate& date);
// "Januar" .. "Dezember"; "Monat???" for any other number.
QString PickerMonthName(int month);

enum class PickerStep { MonthBack, MonthForward, YearBack, YearForward };
// One step of the month and year buttons within 1980..2030. With the year
// fixed (the extra free days of one year) the month stops at January and December.
[[nodiscard]] PickerMonth StepPickerMonth(PickerMonth shown, PickerStep step, bool yearFixed);

struct PickerCell {
    int day = 0;  // 0 for a cell outside the month
    bool holiday = false, marked = false, today = false, schoolHoliday = false;
};

struct PickerPage {
    QString monthName, yearText;
    std::array<QString, 6> weekNumbers;
    bool sixthRow = false;  // the month needs a sixth row (its week number is shown)
    int rowCount = 0;       // rows that hold a day of the month
    std::array<std::array<PickerCell, 7>, 6> cells{};  // rows of Monday .. Sunday
};

// Lays out one month. holidayOf answers for a day of that month; schoolHolidays
// are the period lines of dvferien.vld (marked Monday to Friday only).
PickerPage LayOutPickerPage(PickerMonth shown, std::optional<QDate> marked, const QDate& today,
                            const std::function<bool(int day)>& holidayOf, const StringList& schoolHolidays);

// Geometry of the day grid on the picker (pixels).
struct PickerGeometry {
    static constexpr int X0 = 48, Y0 = 72;
    static constexpr int cellWidth = 25, cellHeight = 18;
    static constexpr int columnPitch = 28, rowPitch = 21;
};
// The day under a click at (x, y); 0 when the click is not on a day of the month.
int PickerDayAt(const PickerPage& page, int x, int y);
// Whether (x, y) lies over the day grid (the hand cursor shows there).
bool PickerOverGrid(int x, int y);
