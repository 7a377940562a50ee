/*
 * Checks the date picker in two layers. The first tests call the plain functions that parse a
 * date, step the month, lay out a page and map a click to a day. The window tests then open the
 * real modal form: a hook works the dialog while Pick waits, and the outcome, the target field and
 * the session's shown date are compared afterwards. The last test comes in from outside, clicking
 * the date fields of the two holiday dialogs so that they open the picker themselves.
 */
#include "appointments/datepicker.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../core/calendarfixture.h"
#include "app/mainform.h"
#include "appointments/forms/datepickerform.h"
#include "core/forms/datepickertargets.h"
#include "core/forms/extrafreedaysform.h"
#include "core/forms/modal.h"
#include "core/forms/schoolholidaysform.h"
#include "core/shownmonth.h"

namespace {

// Both bounds are inclusive in years, and the text must be zero-padded with dots: "1.8.2024" fails
// on its form, while "31.02.2024" has the right form but names no real day.
TEST(DatePickerLogic, InitialDatesOutsideRealDatesOf1980To2030OpenUnmarked) {
    EXPECT_EQ(ParsePickerDate(QStringLiteral("15.08.2024")), QDate(2024, 8, 15));
    EXPECT_EQ(ParsePickerDate(QStringLiteral("01.01.1980")), QDate(1980, 1, 1));
    for (const char* broken :
         {"", "31.02.2024", "15.08.1979", "01.01.2031", "1.8.2024", "aa.bb.cccc", "15-08-2024"})
        EXPECT_FALSE(ParsePickerDate(QString::fromLatin1(broken))) << broken;
}

// A step that would leave the allowed range returns the month it started from instead of moving to
// the nearest allowed one: a year back from 5/1980 stays at 5/1980, not 1/1980. With the year
// fixed, December does not run on into January.
TEST(DatePickerLogic, StepsStopAtTheBoundsAndTheFixedYear) {
    struct Case {
        PickerMonth from;
        PickerStep step;
        bool yearFixed;
        PickerMonth to;
    } cases[] = {
        {{2024, 1}, PickerStep::MonthBack, false, {2023, 12}},
        {{2024, 12}, PickerStep::MonthForward, false, {2025, 1}},
        {{1980, 1}, PickerStep::MonthBack, false, {1980, 1}},
        {{2030, 12}, PickerStep::MonthForward, false, {2030, 12}},
        {{1980, 5}, PickerStep::YearBack, false, {1980, 5}},
        {{2030, 5}, PickerStep::YearForward, false, {2030, 5}},
        {{2024, 5}, PickerStep::YearForward, false, {2025, 5}},
        {{2024, 1}, PickerStep::MonthBack, true, {2024, 1}},
        {{2024, 12}, PickerStep::MonthForward, true, {2024, 12}},
        {{2024, 6}, PickerStep::YearBack, true, {2024, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepPickerMonth(c.from, c.step, c.yearFixed), c.to) << c.from.year << "/" << c.from.month;
}

TEST(DatePickerLogic, RowsWeekNumbersMarksAndClicks) {
    const QDate today(2024, 12, 3);
    // December 2024 starts on a Sunday: six rows and a sixth week number.
    const PickerPage december = LayOutPickerPage({2024, 12}, QDate(2024, 12, 31), today, {}, StringList());
    // Rows start on Monday, so the 1st sits in column 6 of row 0. The 31st is 30 cells further on,
    // at index 36, which is row 5, column 1.
    EXPECT_EQ(december.rowCount, 6);
    EXPECT_TRUE(december.sixthRow);
    EXPECT_EQ(december.cells[0][6].day, 1);
    EXPECT_EQ(december.cells[5][1].day, 31);
    EXPECT_TRUE(december.cells[5][1].marked);
    // Cells before the 1st carry day 0. Today, the 3rd, is at index 6 + 2 = 8, so row 1, column 1.
    EXPECT_TRUE(december.cells[0][1].day == 0 && december.cells[1][1].today);
    EXPECT_EQ(december.weekNumbers[0], QStringLiteral("48"));
    // The last row begins on Monday 30 December 2024, which ISO numbering already counts as week 1
    // of 2025, so the number falls back from 52 to 01.
    EXPECT_EQ(december.weekNumbers[5], QStringLiteral("01"));
    EXPECT_EQ(december.monthName, QStringLiteral("Dezember"));

    // February 2021: 28 days from a Monday fill exactly four rows.
    const PickerPage february = LayOutPickerPage({2021, 2}, std::nullopt, today, {}, StringList());
    EXPECT_EQ(february.rowCount, 4);
    EXPECT_FALSE(february.sixthRow);
    // 1 February 2021 is not today, which stays 3 December 2024 here; today is matched on the full
    // date.
    EXPECT_FALSE(february.cells[0][0].today);

    // A click lands on the cell's box only, and never on an empty cell.
    using G = PickerGeometry;
    // Columns are 28 pixels apart and rows 21. Across a column, offsets 1 and 26 still hit the box
    // while 0 and 27 miss it; downwards, 0 and 18 hit. The second click is in row 1, column 1,
    // hence day 7 + 1 + 1 = 9.
    EXPECT_EQ(PickerDayAt(february, G::X0 + 1, G::Y0), 1);
    EXPECT_EQ(PickerDayAt(february, G::X0 + 28 + 26, G::Y0 + 21 + 18), 9);
    EXPECT_EQ(PickerDayAt(february, G::X0 + 28 + 27, G::Y0 + 21), 0);    // the gap between columns
    EXPECT_EQ(PickerDayAt(february, G::X0 + 1, G::Y0 + 4 * 21 + 5), 0);  // fifth row is empty
    EXPECT_EQ(PickerDayAt(february, G::X0, G::Y0), 0);
    // A month number outside 1 to 12 yields a placeholder text, not an out-of-range access.
    EXPECT_EQ(PickerMonthName(13), QStringLiteral("Monat???"));
}

// The period is read from a line whose text after the two dates is a remark. 6 July lies inside it
// but is a Saturday; 16 July is a working day but falls one day after the end.
TEST(DatePickerLogic, SchoolHolidaysAreMarkedOnWorkingDaysOnly) {
    StringList periods;
    periods.Add(QStringLiteral("01.07.2024-15.07.2024   // Sommer"));
    const PickerPage july = LayOutPickerPage({2024, 7}, std::nullopt, QDate(2000, 1, 1), {}, periods);
    EXPECT_TRUE(july.cells[0][0].schoolHoliday);   // Monday 1 July
    EXPECT_FALSE(july.cells[0][5].schoolHoliday);  // Saturday 6 July
    EXPECT_FALSE(july.cells[2][1].schoolHoliday);  // Tuesday 16 July
}

class DatePickerWindow : public CalendarDataTest {
  protected:
    // The base set-up comes first because the session is changed on top of it. The month layout is
    // computed for March 2024 so that its 31 days can serve as the reference in
    // ExpectShownDateUntouched.
    void SetUp() override {
        CalendarDataTest::SetUp();
        ShowYear(2024);
        session().view.shownMonth = 3;
        session().view.shownDay = 12;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        targets.Register(u'D', &field);
        targets.Register(u's', &extraFreeDay);
        picker = std::make_unique<TAuswTagForm>(session());
    }

    // Opens the picker on the field of code and lets act work it.
    DatePickOutcome Open(QChar code, const std::function<void(TAuswTagForm&)>& act) {
        // Pick blocks until the form closes, so act has to close it by a day, a button or reject.
        // The field handed over is the same for every code, which lets the test with u's' show
        // that the code decides where the date is written.
        ScopedModalHook hook([&](QDialog& dialog) { act(static_cast<TAuswTagForm&>(dialog)); });
        return picker->Pick(targets, code, &field);
    }

    // The day count reveals a picker that lays out its pages in the session's own grid: after
    // paging to September 2025 it would be 30 instead of 31.
    void ExpectShownDateUntouched() {
        EXPECT_EQ(session().view.shownYear, 2024);
        EXPECT_EQ(session().view.shownMonth, 3);
        EXPECT_EQ(session().view.shownDay, 12);
        EXPECT_EQ(session().shownMonth.grid.DayCount, 31);
    }

    // The default point suits buttons. Days are not widgets of their own, so they are clicked on
    // the form at DayCentre.
    static void Click(QWidget* widget, QPoint at = QPoint(5, 5)) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    std::unique_ptr<TAuswTagForm> picker;
    // Initialised when the fixture is constructed, before SetUp runs, so the session must already
    // exist by then.
    DatePickerTargets targets{session().views.datePicker};
    QLineEdit field, extraFreeDay;
};

TEST_F(DatePickerWindow, OpensOnTheFieldsDateMarkedAndPagesWithoutTouchingTheShownDate) {
    field.setText(QStringLiteral("15.08.2024"));
    const DatePickOutcome outcome = Open(u'D', [&](TAuswTagForm& form) {
        EXPECT_EQ(form.ShownMonth(), (PickerMonth{2024, 8}));
        EXPECT_EQ(form.MonatLabel->text(), QStringLiteral("August"));
        EXPECT_EQ(form.JahrLabel->text(), QStringLiteral("2024"));
        // Adds up the day numbers of the marked cells, so a second marked day would push the sum
        // past 15 and a missing mark would leave it at 0.
        int marked = 0;
        for (const auto& row : form.Page().cells)
            for (const PickerCell& cell : row) marked += cell.marked ? cell.day : 0;
        EXPECT_EQ(marked, 15);
        // The field is grey while its picker is open and must be white again afterwards, even when
        // the choice was cancelled.
        EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0xD8, 0xD8, 0xD8));
        Click(form.MonPlusSBtn);
        Click(form.JahrPlusSBtn);
        EXPECT_EQ(form.ShownMonth(), (PickerMonth{2025, 9}));
        EXPECT_TRUE(form.JahrPlusSBtn->isVisibleTo(&form));
        Click(form.CancelBtn);
    });
    EXPECT_EQ(outcome, DatePickOutcome::Cancelled);
    EXPECT_EQ(field.text(), QStringLiteral("15.08.2024"));
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(Qt::white));
    ExpectShownDateUntouched();
}

TEST_F(DatePickerWindow, AClickOnADayWritesItAndXEmptiesTheField) {
    EXPECT_EQ(Open(u'D',
                   [&](TAuswTagForm& form) {
                       EXPECT_EQ(form.ShownMonth(), (PickerMonth{2024, 3}));  // empty field: the shown month
                       Click(&form, QPoint(10, 10));                          // beside the days: nothing
                       EXPECT_TRUE(form.isVisible());
                       Click(&form, form.DayCentre(5));
                   }),
              DatePickOutcome::Picked);
    EXPECT_EQ(field.text(), QStringLiteral("05.03.2024"));
    ExpectShownDateUntouched();

    // The second opening reuses the same form and finds the date just written, so an empty field
    // afterwards can only come from the X button.
    EXPECT_EQ(Open(u'D', [&](TAuswTagForm& form) { Click(form.DelSBtn); }), DatePickOutcome::Emptied);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(extraFreeDay.text(), QString());
}

// An unreadable date is treated like an empty field when the picker opens, but leaving without a
// choice must keep the user's text as it was.
TEST_F(DatePickerWindow, ABrokenInitialDateOpensTheShownMonthUnmarked) {
    field.setText(QStringLiteral("31.02.2024"));
    Open(u'D', [&](TAuswTagForm& form) {
        EXPECT_EQ(form.ShownMonth(), (PickerMonth{2024, 3}));
        for (const auto& row : form.Page().cells)
            for (const PickerCell& cell : row) EXPECT_FALSE(cell.marked);
        form.reject();  // Escape
    });
    EXPECT_EQ(field.text(), QStringLiteral("31.02.2024"));
    ExpectShownDateUntouched();
}

TEST_F(DatePickerWindow, TheExtraFreeDayPickerKeepsToItsYear) {
    extraFreeDay.setText(QStringLiteral("10.01.2024"));
    Open(u's', [&](TAuswTagForm& form) {
        EXPECT_FALSE(form.JahrMinusSBtn->isVisibleTo(&form));
        EXPECT_FALSE(form.JahrPlusSBtn->isVisibleTo(&form));
        // January is the first month of the fixed year, so the step back has no effect and the
        // click below still lands in January 2024.
        Click(form.MonMinusSBtn);
        EXPECT_EQ(form.ShownMonth(), (PickerMonth{2024, 1}));
        Click(&form, form.DayCentre(1));
    });
    EXPECT_EQ(extraFreeDay.text(), QStringLiteral("01.01.2024"));
    EXPECT_TRUE(field.text().isEmpty());
}

TEST_F(DatePickerWindow, AnUnknownCodeWritesNothing) {
    field.setText(QStringLiteral("15.08.2024"));
    EXPECT_FALSE(targets.Write(u'Z', QStringLiteral("01.01.2024")));
    // Day 1 exists in whatever month the picker opens on, so the click does hit a day and the
    // unchanged field shows that the write was refused.
    Open(u'Z', [&](TAuswTagForm& form) { Click(&form, form.DayCentre(1)); });
    EXPECT_EQ(field.text(), QStringLiteral("15.08.2024"));
}

TEST_F(DatePickerWindow, HolidaysOfTheShownPickerYearAreMarked) {
    // The key holds day, then month: 0205 is 2 May. The session still shows 2024, so the mark
    // appears only if the picker loads the extra free days of its own year. 1 May is not in the
    // file and counts as a holiday without it.
    WriteDataFile(QStringLiteral("dvzf2025.vld"), {QStringLiteral("0205=Brückentag")});
    field.setText(QStringLiteral("01.05.2025"));
    Open(u'D', [&](TAuswTagForm& form) {
        const auto& cells = form.Page().cells;
        EXPECT_TRUE(cells[0][3].holiday && cells[0][3].day == 1);  // Maifeiertag, marked too
        EXPECT_TRUE(cells[0][4].holiday && cells[0][4].day == 2);  // the extra free day of 2025
        EXPECT_FALSE(cells[1][0].holiday);
        form.reject();
    });
}

// The holiday dialogs reach the picker by a click into their date fields.
class HolidayDialogPicker : public ProgramWindowsTest {};

TEST_F(HolidayDialogPicker, BothHolidayDialogsAreFilledThroughThePicker) {
    session().view.shownYear = 2024;
    session().view.shownMonth = 3;
    // One hook serves the three openings below, as each mouseClick on a date field returns only
    // after its picker has closed. The empty fields must open on the shown month, March; on
    // another month day 1 would be clicked and the expected 05.03.2024 missed. The reference cast
    // throws if a different dialog appears.
    ScopedModalHook hook([](QDialog& dialog) {
        auto& form = dynamic_cast<TAuswTagForm&>(dialog);
        QTest::mouseClick(&form, Qt::LeftButton, {}, form.DayCentre(form.ShownMonth().month == 3 ? 5 : 1));
    });
    TFerienForm school(session());
    QTest::mouseClick(school.VonDatumEdit, Qt::LeftButton);
    EXPECT_EQ(school.VonDatumEdit->text(), QStringLiteral("05.03.2024"));
    QTest::mouseClick(school.BisDatumEdit, Qt::LeftButton);
    EXPECT_EQ(school.BisDatumEdit->text(), QStringLiteral("05.03.2024"));

    TZFeiertageForm extra(session());
    QTest::mouseClick(extra.DatumEdit, Qt::LeftButton);
    EXPECT_EQ(extra.DatumEdit->text(), QStringLiteral("05.03.2024"));
}

}  // namespace
