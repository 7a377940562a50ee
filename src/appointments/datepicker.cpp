/*
 * Holds the date picker's logic without drawing anything: parsing and writing dates, stepping
 * months, laying out a page and hit-testing the mouse. StepPickerMonth gives the month that
 * LayOutPickerPage turns into a grid of 6 by 7 cells, and PickerDayAt reads the day under a click
 * back from that same page. The functions keep no state, so a caller holds the month and the page
 * and must lay out a new page after each step.
 */
#include "appointments/datepicker.h"

#include "appointments/appointmentssession.h"
#include "core/calendar.h"
#include "core/schoolholidays.h"

std::optional<QDate> ParsePickerDate(const QString& text) {
    // The length and dot test comes first so that the fixed cuts below hit day, month and year;
    // "1.5.2020" is refused here.
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.') return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = text.mid(0, 2).toInt(&okDay);
    const int month = text.mid(3, 2).toInt(&okMonth);
    const int year = text.mid(6, 4).toInt(&okYear);
    if (!okDay || !okMonth || !okYear) return std::nullopt;
    const QDate date(year, month, day);
    // isValid refuses days the calendar lacks, such as 31.02.2020.
    if (!date.isValid() || year < kPickerFirstYear || year > kPickerLastYear) return std::nullopt;
    return date;
}

QString PickedDateText(const QDate& date) {
    return QString::asprintf("%02i.%02i.%4i", date.day(), date.month(), date.year());
}

QString PickerMonthName(int month) {
    static const char* const kNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    if (month < 1 || month > 12) return QStringLiteral("Monat???");
    return QString::fromUtf8(kNames[month - 1]);
}

PickerMonth StepPickerMonth(PickerMonth shown, PickerStep step, bool yearFixed) {
    switch (step) {
        case PickerStep::MonthBack:
            // Going back from January moves to December of the year before. At January of
            // kPickerFirstYear, or with the year fixed, the month stays as it is.
            if (shown.month > 1)
                --shown.month;
            else if (!yearFixed && shown.year > kPickerFirstYear)
                shown = {shown.year - 1, 12};
            break;
        case PickerStep::MonthForward:
            if (shown.month < 12)
                ++shown.month;
            else if (!yearFixed && shown.year < kPickerLastYear)
                shown = {shown.year + 1, 1};
            break;
        case PickerStep::YearBack:
            if (!yearFixed && shown.year > kPickerFirstYear) --shown.year;
            break;
        case PickerStep::YearForward:
            if (!yearFixed && shown.year < kPickerLastYear) ++shown.year;
            break;
    }
    return shown;
}

PickerPage LayOutPickerPage(PickerMonth shown, std::optional<QDate> marked, const QDate& today,
                            const std::function<bool(int day)>& holidayOf, const StringList& schoolHolidays) {
    PickerPage page;
    page.monthName = PickerMonthName(shown.month);
    page.yearText = QString::number(shown.year);
    const MonthGrid grid = LayOutMonth(shown.year, shown.month, 1, ShortFebruaryRow::KeepEmpty);
    page.weekNumbers = grid.WeekNumbers;
    const int first = grid.FirstWeekday;  // 1 Monday .. 7 Sunday
    // The blank cells before day 1 count too: 31 days starting on a Saturday need 31 + 6 - 1 = 36
    // cells, one more than five rows hold.
    page.sixthRow = grid.DayCount + first - 1 > 35;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            // With the 1st on a Wednesday (first = 3), row 0 column 2 gives 0 + 2 + 1 - 3 + 1 = 1;
            // the two cells before it give -1 and 0 and are skipped.
            const int day = 7 * r + c + 1 - first + 1;
            if (day < 1 || day > grid.DayCount) continue;
            PickerCell& cell = page.cells[r][c];
            cell.day = day;
            // An empty holidayOf is allowed and marks no holidays.
            cell.holiday = holidayOf && holidayOf(day);
            cell.marked = marked && marked->year() == shown.year && marked->month() == shown.month &&
                          marked->day() == day;
            cell.today = today.year() == shown.year && today.month() == shown.month && today.day() == day;
            cell.schoolHoliday =
                c < 5 && IsInSchoolHolidays(schoolHolidays, shown.year, shown.month, day) == 1;
            page.rowCount = r + 1;
        }
    }
    return page;
}

bool PickerOverGrid(int x, int y) {
    using G = PickerGeometry;
    return x > G::X0 && x < G::X0 + 196 && y > G::Y0 && y < G::Y0 + 126;
}

int PickerDayAt(const PickerPage& page, int x, int y) {
    using G = PickerGeometry;
    if (!(x > G::X0 && x < G::X0 + 195 && y >= G::Y0 && y < G::Y0 + 124)) return 0;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int left = G::X0 + G::columnPitch * c, top = G::Y0 + G::rowPitch * r;
            // Cells are narrower than their pitch, so a click in the gap finds none. In column 0,
            // x runs from 49 to 74, and column 1 starts at 77. A blank cell returns its day 0, the
            // same answer as a miss.
            if (x > left && x <= left + 26 && y >= top && y <= top + 18) return page.cells[r][c].day;
        }
    }
    return 0;
}
