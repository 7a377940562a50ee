/*
 * Checks the month layout and the names derived from it, partly against Qt's QDate and partly
 * against fixed values. A layout is reached in two ways: LayOutMonth returns a MonthGrid straight
 * from its arguments, while ComputeMonthLayout takes the date from session().view and leaves its
 * result in session().shownMonth. Tests of the second way therefore set the shown date first, then
 * compute, then read the session. Where both ways are compared, the direct call uses
 * ShortFebruaryRow::KeepEmpty.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <QDate>

#include "core/coresession.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"

namespace {

using Row = std::array<int, 4>;
// A row holds the weekday of its first day, that day, the weekday of its last day and that day,
// with Monday as 1 and Sunday as 7. Four times 99 marks a row without days, as no real date can
// produce it.
constexpr Row kUnused{99, 99, 99, 99};

class Calendar : public VelorinTest {
  protected:
    // Only the view is written here; session().shownMonth keeps its old content until
    // ComputeMonthLayout runs.
    void ShowDate(int y, int m, int d) {
        session().view.shownYear = y;
        session().view.shownMonth = m;
        session().view.shownDay = d;
    }
};

}  // namespace

// Both callers against Qt's calendar: weekday of every day, day count, row
// spans, and the ISO week of every row that holds a day.
TEST_F(Calendar, EveryMonth1980To2030AgreesWithQDate) {
    for (int y = 1980; y <= 2030; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (auto mode : {ShortFebruaryRow::MarkUnused, ShortFebruaryRow::KeepEmpty}) {
                const MonthGrid g = LayOutMonth(y, m, 1, mode);
                const QDate first(y, m, 1);
                // ASSERT ends the test at the first mismatch, and the trace adds the month it
                // happened in, since the loops cover 612 months in two modes.
                SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
                ASSERT_EQ(g.DayCount, first.daysInMonth());
                ASSERT_EQ(g.FirstWeekday, first.dayOfWeek());
                ASSERT_EQ(g.LeapFlag, QDate::isLeapYear(y) ? 1 : 0);
                ASSERT_EQ(g.ChristmasWeekday, QDate(y, 12, 25).dayOfWeek());
                int nextDay = 1;
                for (int r = 0; r < 6; ++r) {
                    const Row& row = g.Rows[r];
                    // Rows without days come in two forms: all 99, or a first day after the last.
                    // Skipping leaves nextDay alone, so a row skipped wrongly shows up at the next
                    // row or in the check after the loop.
                    if (row == kUnused || row[1] > row[3]) continue;
                    ASSERT_EQ(row[1], nextDay) << "row " << r;
                    const QDate rowFirst(y, m, row[1]);
                    ASSERT_EQ(row[0], rowFirst.dayOfWeek()) << "row " << r;
                    ASSERT_EQ(row[2], QDate(y, m, row[3]).dayOfWeek()) << "row " << r;
                    // Rows end on Sunday like ISO weeks, so the first day gives the number for the
                    // whole row. It is padded to two digits: week 5 becomes 05.
                    ASSERT_EQ(g.WeekNumbers[r], QString::asprintf("%2.2i", rowFirst.weekNumber()))
                        << "row " << r;
                    nextDay = row[3] + 1;
                }
                // Catches missing rows at the end of the month, which the loop alone would let
                // pass.
                ASSERT_EQ(nextDay, g.DayCount + 1);
                for (int d = 1; d <= g.DayCount; ++d) {
                    // A code is the weekday digit followed by the how-manieth such weekday of the
                    // month it is: Friday 29 March 2024 gives 5 and (29 - 1) / 7 + 1 = 5, so 55.
                    const QString want =
                        QString::asprintf("%i%i", QDate(y, m, d).dayOfWeek(), (d - 1) / 7 + 1);
                    ASSERT_EQ(g.Codes[d], want) << "day " << d;
                    ASSERT_EQ(WeekdayFromTerms(g.JanuaryWeekday, g.MonthShift, d),
                              QDate(y, m, d).dayOfWeek());
                }
                // Codes is indexed by the day itself and must reach index 31 even in shorter
                // months.
                for (int d = g.DayCount + 1; d <= 31; ++d) ASSERT_TRUE(g.Codes[d].isEmpty());
            }
        }
    }
}

TEST_F(Calendar, LeapYearsAndFebruaryLengths) {
    // Century years are leap years only when divisible by 400, which separates 1900 and 2100 from
    // 2000.
    EXPECT_EQ(IsLeapYear(1900), 0);
    EXPECT_EQ(IsLeapYear(2100), 0);
    EXPECT_EQ(IsLeapYear(2000), 1);
    EXPECT_EQ(IsLeapYear(2024), 1);
    EXPECT_EQ(IsLeapYear(2023), 0);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 4), 30);
    EXPECT_EQ(DaysInMonth(2024, 8), 31);
}

TEST_F(Calendar, ShownMonthFebruary2024) {
    ShowDate(2024, 2, 12);
    ComputeMonthLayout(session(), DateCaptions::Keep);
    EXPECT_EQ(session().shownMonth.grid.DayCount, 29);
    EXPECT_EQ(session().shownMonth.grid.LeapFlag, 1);
    EXPECT_EQ(session().shownMonth.grid.FirstWeekday, 4);
    // DayWeekday follows the shown day, Monday the 12th, while FirstWeekday follows the 1st, a
    // Thursday.
    EXPECT_EQ(session().shownMonth.grid.DayWeekday, 1);
    EXPECT_EQ(session().shownMonth.grid.JanuaryWeekday, 1);
    // Labels are filled for all six rows, with or without days: 10 belongs to the unused sixth
    // row.
    EXPECT_EQ(session().shownMonth.grid.WeekNumbers, (WeekLabels{"05", "06", "07", "08", "09", "10"}));
    EXPECT_EQ(session().shownMonth.grid.Rows[0], (Row{4, 1, 7, 4}));
    EXPECT_EQ(session().shownMonth.grid.Rows[4], (Row{1, 26, 4, 29}));
    EXPECT_EQ(session().shownMonth.grid.Rows[5], kUnused);
    EXPECT_EQ(session().shownMonth.weekdayName, QStringLiteral("Montag"));
    EXPECT_EQ(session().shownMonth.monthName, QStringLiteral("Februar"));
}

// The one place the two callers differ: a February of 28 days starting Monday.
TEST_F(Calendar, February2021RowsOfBothCallers) {
    ShowDate(2021, 2, 1);
    ComputeMonthLayout(session(), DateCaptions::Keep);
    EXPECT_EQ(session().shownMonth.grid.Rows[0], (Row{1, 1, 7, 7}));
    EXPECT_EQ(session().shownMonth.grid.Rows[3], (Row{1, 22, 7, 28}));
    EXPECT_EQ(session().shownMonth.grid.Rows[4], kUnused);
    EXPECT_EQ(session().shownMonth.grid.Rows[5], kUnused);

    const MonthGrid other = LayOutMonth(2021, 2, session().view.shownDay, ShortFebruaryRow::KeepEmpty);
    EXPECT_EQ(other.Rows[3], (Row{1, 22, 7, 28}));
    // The fifth row would start on Monday the 29th, but the month ends on the 28th, so the first
    // day exceeds the last and the closing weekday is 0. Code reading rows of this mode must test
    // for that as well as for 99.
    EXPECT_EQ(other.Rows[4], (Row{1, 29, 0, 28}));
    EXPECT_EQ(other.Rows[5], kUnused);
}

TEST_F(Calendar, WeekLabelsAtTheTurnOfTheYear) {
    // Edge rows can carry a week of the neighbouring year: 1 January 2021 is a Friday still in
    // week 53 of 2020, and Monday 30 December 2024 opens week 1 of 2025. In December 2025 the
    // final 02 labels a row without days.
    const struct {
        int y, m;
        WeekLabels want;
    } cases[] = {
        {2021, 1, {"53", "01", "02", "03", "04", "05"}},  {2016, 1, {"53", "01", "02", "03", "04", "05"}},
        {2017, 1, {"52", "01", "02", "03", "04", "05"}},  {2024, 12, {"48", "49", "50", "51", "52", "01"}},
        {2025, 12, {"49", "50", "51", "52", "01", "02"}}, {2021, 12, {"48", "49", "50", "51", "52", "01"}},
    };
    for (const auto& c : cases) {
        ShowDate(c.y, c.m, 1);
        ComputeMonthLayout(session(), DateCaptions::Keep);
        EXPECT_EQ(session().shownMonth.grid.WeekNumbers, c.want) << c.y << "-" << c.m;
        EXPECT_EQ(LayOutMonth(c.y, c.m, session().view.shownDay, ShortFebruaryRow::KeepEmpty).WeekNumbers,
                  c.want)
            << c.y << "-" << c.m;
    }
}

TEST_F(Calendar, DayCodesOfMarch2024AndChristmas) {
    ShowDate(2024, 3, 31);
    ComputeMonthLayout(session(), DateCaptions::Keep);
    EXPECT_EQ(session().shownMonth.grid.Codes[1], QStringLiteral("51"));
    EXPECT_EQ(session().shownMonth.grid.Codes[7], QStringLiteral("41"));
    EXPECT_EQ(session().shownMonth.grid.Codes[8], QStringLiteral("52"));
    EXPECT_EQ(session().shownMonth.grid.Codes[29], QStringLiteral("55"));
    EXPECT_EQ(session().shownMonth.grid.Codes[31], QStringLiteral("75"));
    EXPECT_EQ(session().shownMonth.grid.ChristmasWeekday, 3);
    EXPECT_EQ(session().shownMonth.weekdayName, QStringLiteral("Sonntag"));
    EXPECT_EQ(session().shownMonth.monthName, QStringLiteral("März"));

    const MonthGrid other = LayOutMonth(2024, 3, session().view.shownDay, ShortFebruaryRow::KeepEmpty);
    EXPECT_EQ(other.Codes, session().shownMonth.grid.Codes);
    EXPECT_EQ(other.FirstWeekday, 5);
    // 1 March 2024 comes 31 + 29 = 60 days after 1 January, and 60 mod 7 is 4.
    EXPECT_EQ(other.MonthShift, 4);
    EXPECT_EQ(other.DayWeekday, 7);  // the shown day 31 is a Sunday
}

TEST_F(Calendar, NamesOutOfRangeAndCaptionUpdate) {
    RecordingMiniCalendar captions;
    session().miniCalendar.Connect(captions);
    ShowDate(2024, 3, 12);
    ComputeMonthLayout(session(), DateCaptions::Keep);
    EXPECT_EQ(captions.dateCaptionUpdates, 0);
    ComputeMonthLayout(session(), DateCaptions::Update);
    EXPECT_EQ(captions.dateCaptionUpdates, 1);
    EXPECT_EQ(session().shownMonth.weekdayName, QStringLiteral("Dienstag"));
    // The local captions object is destroyed before the fixture, so the session has to let go of
    // it first.
    session().miniCalendar.Disconnect();

    // Both values lie one past their valid range. SetDayMonthNames is called directly because
    // ComputeMonthLayout would overwrite the weekday; the day name comes from the grid, the month
    // name from the view.
    session().shownMonth.grid.DayWeekday = 8;
    session().view.shownMonth = 13;
    SetDayMonthNames(session());
    EXPECT_EQ(session().shownMonth.weekdayName, QStringLiteral("Tag???"));
    EXPECT_EQ(session().shownMonth.monthName, QStringLiteral("Monat???"));
}
