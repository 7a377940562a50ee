// The week overview through its window: the week's days across the month's
// edges, paging inside a day, and its week list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "planner/clickdispatch.h"
#include "printing/forms/weekoverviewform.h"
#include "recurring/recurringstore.h"
#include "support/testenv.h"

namespace {

// Opens the week overview for chosen dates and reads back the week it has built: seven days,
// Monday first, with their items, the row of week labels and the printable list. Entries of the
// shown month come from the session, those of a neighbouring month from that month's own file.
// Show sets the date, computes the month layout and opens a fresh window, so test data has to be
// in place before it is called. The last test needs no window and checks which rows reach into
// another month.
class WeekOverviewWindow : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().planner.weekOverview.EmployeeKey = QStringLiteral("LN");
        session().planner.weekOverview.MonthCaption = QStringLiteral("März 2024");
    }
    // The layout is computed from the date just set and must be ready before the window opens.
    // Assigning form destroys the previous window, so references into its Week end here.
    void Show(int year, int month, int day) {
        session().view.shownYear = year;
        session().view.shownMonth = month;
        session().view.shownDay = day;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        form = std::make_unique<TMaWocheForm>(session(), nullptr);
        form->FormShow();
    }
    QStringList Dates() const {
        QStringList out;
        for (const WeekDay& d : form->Week.days)
            out << QString::asprintf("%02i.%02i.%04i", d.record.day, d.record.month, d.record.year);
        return out;
    }
    // Empty until the first Show, which Dates and the tests rely on having run.
    std::unique_ptr<TMaWocheForm> form;
};

TEST_F(WeekOverviewWindow, TheFirstRowShowsTheEndOfFebruaryFromItsOwnFile) {
    // February is not the shown month, so its entry lies in a file of its own, while March's is
    // set in the session.
    WriteDataFile(QStringLiteral("dv202402.vld"), {QStringLiteral("20240227LN=E08000900Februar#")});
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240301LN=E10001100März#")};
    // 1 March 2024 is a Friday, so the first row starts on Monday 26 February. Index 1 is then the
    // 27th and index 4 the 1st.
    Show(2024, 3, 1);
    EXPECT_EQ(form->WeekOverviewWeekIndex, 0);
    EXPECT_EQ(Dates().first(), QStringLiteral("26.02.2024"));
    // An origin of -1 marks a day that belongs to the month before the shown one.
    EXPECT_EQ(form->Week.days[1].record.origin, -1);
    ASSERT_EQ(form->Week.days[1].items.size(), 1);
    EXPECT_EQ(form->Week.days[1].items[0].description, QStringLiteral("Februar"));
    EXPECT_EQ(form->Week.days[4].items[0].description, QStringLiteral("März"));
    // Two days of this week have entries, one from each source.
    EXPECT_EQ(form->Week.dayLines.size(), 2);
}

TEST_F(WeekOverviewWindow, TheYearsEdgesAreCrossed) {
    WriteDataFile(QStringLiteral("dv202501.vld"), {QStringLiteral("20250102LN=E08000900Januar#")});
    // 31 December 2024 is a Tuesday; the last row therefore runs from the 30th to 5 January, and
    // index 3 is Thursday the 2nd.
    Show(2024, 12, 31);
    EXPECT_EQ(Dates(), QStringList({"30.12.2024", "31.12.2024", "01.01.2025", "02.01.2025", "03.01.2025",
                                    "04.01.2025", "05.01.2025"}));
    // The holiday must be worked out for 2025 although 2024 is the shown year.
    EXPECT_TRUE(form->Week.days[2].record.holiday);
    EXPECT_EQ(form->Week.days[2].record.holidayName.trimmed(), QStringLiteral("Neujahr"));
    ASSERT_EQ(form->Week.days[3].items.size(), 1);
    EXPECT_EQ(form->Week.days[3].items[0].description, QStringLiteral("Januar"));

    WriteDataFile(QStringLiteral("dv198012.vld"), {QStringLiteral("19801230LN=E08000900Dezember#")});
    // 1 January 1981 is a Thursday, so Monday is 29 December 1980 and the entry of the 30th sits
    // at index 1.
    Show(1981, 1, 1);
    EXPECT_EQ(Dates().first(), QStringLiteral("29.12.1980"));
    ASSERT_EQ(form->Week.days[1].items.size(), 1);
    EXPECT_EQ(form->Week.days[1].items[0].description, QStringLiteral("Dezember"));

    Show(1980, 1, 1);  // before the calendar: empty grey boxes
    // The day keeps its correct date even though it lies outside the calendar and gets no items.
    EXPECT_EQ(Dates().first(), QStringLiteral("31.12.1979"));
    EXPECT_FALSE(form->Week.days[0].record.inCalendar);
    EXPECT_TRUE(form->Week.days[0].items.isEmpty());
}

TEST_F(WeekOverviewWindow, AFebruaryOfFourRowsHasFourWeekButtons) {
    // February 2021 has 28 days and begins on a Monday, so it fills exactly four rows, and the
    // 22nd opens the last of them, index 3.
    Show(2021, 2, 22);
    EXPECT_EQ(form->WeekOverviewLastRowIndex, 3);
    EXPECT_EQ(form->WeekOverviewWeekIndex, 3);
    // isVisibleTo asks whether the label would show if the window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_TRUE(form->KWSTexts[3]->isVisibleTo(form.get()));
    EXPECT_FALSE(form->KWSTexts[4]->isVisibleTo(form.get()));
    EXPECT_FALSE(form->KWSTexts[5]->isVisibleTo(form.get()));
    EXPECT_FALSE(form->KWplusSBtn->isEnabled());
    // Calling the handler directly gets past the disabled button; the handler itself must stop at
    // the last row.
    form->KWplusSBtnClick();
    EXPECT_EQ(form->WeekOverviewWeekIndex, 3);
    form->KWminusSBtnClick();
    EXPECT_EQ(form->WeekOverviewWeekIndex, 2);
    EXPECT_TRUE(form->KWplusSBtn->isEnabled());
}

TEST_F(WeekOverviewWindow, PagingWalksTheDaysItemsAndKeepsItsPageOnRepaint) {
    // A page holds five items. Twelve give pages of 5, 5 and 2, then start over; a last page of
    // two is labelled 11+12, one with a single item just 6.
    struct Case {
        int items;
        QStringList labels;  // after opening and after each click
    } cases[] = {
        {12, {"1-5 / 12", "6-10 / 12", "11+12 / 12", "1-5 / 12"}},
        {6, {"1-5 / 6", "6 / 6", "1-5 / 6"}},
    };
    for (const Case& c : cases) {
        QString day;
        // One-time items start at 07:00 and follow hourly, up to 16:00 for the tenth.
        for (int i = 0; i < std::min(c.items, 10); ++i)
            day += QString::asprintf("E%02i00%02i30T%i#", 7 + i, 7 + i, i);
        session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=") + day};
        // Items beyond ten one-time ones come from daily recurring appointments.
        QString recurring;
        // The recurring ones continue at 18:00 and 19:00, so they come after the one-time items
        // and do not overlap them. Their span covers the whole of 2024.
        for (int i = 10; i < c.items; ++i)
            recurring += QString::asprintf("T010101202431122024E%02i00%02i30R%i#", i + 8, i + 8, i);
        // With six items nothing follows LN=, which also clears what the case before had stored.
        session().recurring.store.RecurringList = StringList{QStringLiteral("LN=") + recurring};
        Show(2024, 3, 5);
        // A reference, so pageStart is read afresh after each click; no new window is opened
        // inside this loop.
        const WeekDay& tuesday = form->Week.days[1];
        ASSERT_EQ(tuesday.items.size(), c.items);
        const QPoint o = WeekBoxOrigin(1);
        // The click goes ten pixels below the line six sevenths down the Tuesday box, where paging
        // reacts.
        const int yb = o.y() + 6 * kWeekBoxHeight / 7;
        QStringList labels;
        for (int click = 0; click < c.labels.size(); ++click) {
            // The label is taken before the click, so the first one belongs to the freshly opened
            // window.
            labels << PagingLabel(tuesday.pageStart, c.items).trimmed();
            form->PageAt(o.x() + 90, yb + 10);
        }
        EXPECT_EQ(labels, c.labels) << c.items;
    }
    // The shown date, its layout and the holiday label are as before.
    EXPECT_EQ(session().view.shownMonth, 3);
    EXPECT_EQ(session().view.shownYear, 2024);
    EXPECT_EQ(session().shownMonth.grid.DayCount, 31);
    EXPECT_TRUE(session().publicHolidays.caption.isEmpty());
}

TEST_F(WeekOverviewWindow, TheWeekListHasADayHeaderForEveryDay) {
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240305LN=U01150130#E09000930~Privat#")};
    Show(2024, 3, 5);
    const QStringList& list = form->KWListBox();
    // Seven day headers and the two Tuesday lines make nine.
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list[0], QStringLiteral("2024.03.04.                         Montag"));
    // Columns are padded with blanks, so the spacing counts. A whole-day entry shows ganztags in
    // place of its times.
    EXPECT_EQ(list[2], QStringLiteral("2024.03.05. Di  ganztags      U     "));
    EXPECT_EQ(list[3], QStringLiteral("2024.03.05. Di u09:00 - 09:30 E     ~Privat"));
    EXPECT_EQ(list.last(), QStringLiteral("2024.03.10.                         Sonntag"));
    EXPECT_TRUE(form->DruckenBtn->isEnabled());

    // One appointment: seven day headers and its line.
    session().shownMonth.monthEntries = StringList{QStringLiteral("20240306LN=E09000930Eins#")};
    // Row 1 is the week already shown, 4 to 10 March; choosing it again must read the changed
    // entries.
    form->KW_STextClick(1);
    EXPECT_EQ(form->KWListBox().size(), 8);

    session().shownMonth.monthEntries = StringList{};
    form->KW_STextClick(1);  // the same week again is built anew: now empty
    // A week without appointments gives no day headers either: the list is empty, not seven lines
    // long, and printing and export are off.
    EXPECT_TRUE(form->KWListBox().isEmpty());
    EXPECT_FALSE(form->DruckenBtn->isEnabled());
    EXPECT_FALSE(form->ExportPdfBtn->isEnabled());
}

TEST_F(WeekOverviewWindow, AWeeklyAppointmentOnEvenWeeksOnly) {
    // Wednesdays of even calendar weeks; an exception day takes out week 12's.
    const QString entry = QStringLiteral("LN=W310101202431122024E08000900Gerade#");
    const struct {
        StringList recurring;
        // 20 March 2024 is the Wednesday of week 12. Without the exception line weeks 10 and 12
        // remain; with it just week 10.
        QStringList weeks;
    } cases[] = {
        {StringList{entry}, {"10", "12"}},
        {StringList{entry, QStringLiteral("_LN=20032024#")}, {"10"}},
    };
    for (const auto& c : cases) {
        session().recurring.store.RecurringList = c.recurring;
        // Emptied between the cases so that no exceptions from an earlier one carry over.
        session().recurring.store.RecurringExceptionsEmployee.clear();
        QStringList weeks;
        for (int row = 0; row < 5; ++row) {
            // Gives the 1st, 8th, 15th, 22nd and 29th, one Friday in each of the five rows of
            // March.
            Show(2024, 3, 1 + 7 * row);
            if (form->Week.days[2].items.isEmpty()) continue;
            // The week number is read from the label of the chosen row, which ties the item to the
            // week the user sees.
            weeks << form->KWSTexts[form->WeekOverviewWeekIndex]->text();
            EXPECT_EQ(form->Week.days[2].items[0].fromHour + form->Week.days[2].items[0].kind,
                      QStringLiteral("08E"));
        }
        EXPECT_EQ(weeks, c.weeks);
    }
}

// Which rows of a month reach into the months around it, against weeks counted
// with QDate: Monday first, the first row holding the 1st.
TEST(WeekRowEdges, EveryUsedRowOfSixYearsAgreesWithTheCalendar) {
    // These years include the leap year 2024, February 2021 with four rows and months with six,
    // such as August 2021.
    for (int year = 2021; year <= 2026; ++year)
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            const QDate last(year, month, first.daysInMonth());
            // dayOfWeek counts from 1 for Monday. A month starting on a Friday goes back four
            // days: 1 March 2024 gives 26 February.
            const QDate firstMonday = first.addDays(1 - first.dayOfWeek());
            for (int row = 0; row < 6; ++row) {
                const QDate monday = firstMonday.addDays(7 * row);
                const std::string at = QString::asprintf("%04i-%02i row %i", year, month, row).toStdString();
                // A row that starts after the month's end is unused and must not ask for the next
                // month; the previous month is not checked for it.
                if (monday > last) {
                    EXPECT_FALSE(RowNeedsNextMonth(year, month, row)) << at;
                    continue;
                }
                EXPECT_EQ(RowNeedsPreviousMonth(year, month, row), monday < first) << at;
                // The row needs the next month as soon as its Sunday falls past the last day.
                EXPECT_EQ(RowNeedsNextMonth(year, month, row), monday.addDays(6) > last) << at;
            }
        }
}

}  // namespace
