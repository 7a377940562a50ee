// The two statistics windows as the administrator opens them from the settings window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/forms/modal.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "staff/adminpages.h"
#include "staff/contacts.h"
#include "staff/forms/settingsform.h"
#include "staff/passwords.h"
#include "statistics/forms/weekstatisticsform.h"
#include "statistics/forms/yearstatisticsform.h"
#include "statistics/statisticssession.h"
#include "support/testenv.h"

namespace {

// Fills the session with three employees in two departments and no kind ticked, then lets a test
// look at a statistics window while it is open. A modal window blocks its caller until it closes,
// so the checks cannot follow the opening call: WithWindow passes them to a hook that runs while
// the window shows.
class StatisticsWindows : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        // This order differs from EmployeeDepartments, where EF stands first, so a test can tell
        // which list a selection took its order from.
        session().employeeLists.allEmployees = StringList{"AB", "CD", "EF"};
        session().staff.contacts.EmployeeDepartments = StringList{"EF=Lager", "AB=Verkauf", "CD=Lager"};
        session().staff.contacts.DepartmentColours = StringList{"Verkauf=x", "Lager=x"};
        // One character per flag, '0' for unticked; the tests read them by position from 0.
        session().statistics.kindFlags = QString(20, u'0');
    }
    // Opens the window at a shown date and runs check while it shows.
    template <typename Form>
    void WithWindow(Form* form, const QDate& shown, const std::function<void(Form&)>& check) {
        // Set before the opening, because the window takes its month and selected week from the
        // shown date.
        session().view.shownYear = shown.year();
        session().view.shownMonth = shown.month();
        session().view.shownDay = shown.day();
        // The hook gets whichever dialog opens, so the address is compared before the check runs.
        // It lives to the end of this function and so covers the opening below.
        const ScopedModalHook hook([&](QDialog& d) {
            if (&d == form) check(*form);
        });
        // Form may be either window class, and pointers to two unrelated classes do not compare;
        // the cast to their common base QDialog lets this line compile for both. The week window
        // gets 920, the year window 1080.
        form->OpenFromSettings(form == static_cast<QDialog*>(mainWindow->wocheFO1Form()) ? 920 : 1080);
    }
};

}  // namespace

TEST_F(StatisticsWindows, TheSettingsButtonsOpenBothWindowsAtTheirWidths) {
    TSteuerForm* settings = mainWindow->steuerForm();
    BuildCatalogue(session());
    WriteDataFile("dvadpass.vld", {InvertWideChars("chef")});
    session().view.shownYear = 2024;
    session().view.shownMonth = 3;
    session().view.shownDay = 15;
    int seen = 0;
    // The hook is entered again from within itself: each click in the settings window opens a
    // statistics window, which is handled in one of the other branches before click() returns.
    const ScopedModalHook hook([&](QDialog& d) {
        if (&d == settings) {
            settings->AdminPassMEdit2->setFocus();
            QTest::keyClicks(settings->AdminPassMEdit2, "chef");
            QTest::keyClick(settings->AdminPassMEdit2, Qt::Key_Return);
            settings->Button(AdminButton::DayWeekStatistics)->click();
            settings->Button(AdminButton::MonthYearStatistics)->click();
        } else if (&d == mainWindow->wocheFO1Form()) {
            // Their widths, unless the screen is narrower: they stay on it.
            EXPECT_EQ(d.width(), std::min(920, d.screen()->availableGeometry().width()));
            EXPECT_EQ(d.windowTitle(), "  Auswertung - Tage und Wochen in Monat  03/2024");
            ++seen;
        } else if (&d == mainWindow->monatFO2Form()) {
            EXPECT_EQ(d.width(), std::min(1080, d.screen()->availableGeometry().width()));
            EXPECT_EQ(d.windowTitle(), "  Auswertung - Monate und Jahr  2024");
            ++seen;
        }
    });
    ShowModal(*settings);
    // The checks above sit in branches that are skipped when a window does not open; the count
    // shows that both ran.
    EXPECT_EQ(seen, 2);
}

// The rows are whole weeks from Monday to Sunday, so the first and last may reach into the
// neighbouring months. March 2024 starts on a Friday: row 0 is 26.02. - 03.03. (week 09), and the
// 15th falls in row 2. December 2024 starts on a Sunday and needs six rows, the last being week 01
// of the next year.
TEST_F(StatisticsWindows, WeekButtonsOfferTheMonthsRowsWithTheirNumbers) {
    struct Case {
        QDate shown;
        int selected;
        QString range;
        QStringList numbers;  // of the visible week buttons
    };
    const Case cases[] = {
        {QDate(2024, 3, 15), 2, "11.03. - 17.03.", {"09", "10", "11", "12", "13"}},
        {QDate(2024, 6, 1), 0, "27.05. - 02.06.", {"22", "23", "24", "25", "26"}},
        {QDate(2021, 1, 1), 0, "28.12. - 03.01.", {"53", "01", "02", "03", "04"}},
        {QDate(2024, 12, 31), 5, "30.12. - 05.01.", {"48", "49", "50", "51", "52", "01"}},
    };
    for (const Case& c : cases) {
        WithWindow<TWocheFO1Form>(mainWindow->wocheFO1Form(), c.shown, [&](TWocheFO1Form& f) {
            EXPECT_EQ(f.StatisticsWeekIndex(), c.selected);
            EXPECT_EQ(f.TvonbisSText->text(), c.range);
            QStringList numbers;
            // A month with fewer rows leaves some labels hidden. isVisible() is true only while
            // the window itself shows, so this has to run inside the hook.
            for (QLabel* b : f.KaW_SText)
                if (b->isVisible()) numbers << b->text();
            EXPECT_EQ(numbers, c.numbers);
            // Stepping forward ends at the last visible row: for 31.12.2024 row 5 of six is
            // selected, 5 < 5 fails and the button is off.
            EXPECT_EQ(f.KWplusSBtn->isEnabled(), c.selected < numbers.size() - 1);
        });
    }
}

TEST_F(StatisticsWindows, StepsThroughTheWeeksOfAMonthAndCountsBackFromLeapDay) {
    WithWindow<TWocheFO1Form>(mainWindow->wocheFO1Form(), QDate(2024, 3, 1), [](TWocheFO1Form& f) {
        EXPECT_FALSE(f.KWminusSBtn->isEnabled());
        // The row of 1 March starts on Monday 26.02., so index 3 is Thursday, the leap day.
        EXPECT_EQ(f.SelectedWeek().DayCaptions()[3], "29.02.");
        f.KWplusSBtn->click();
        EXPECT_EQ(f.TvonbisSText->text(), "04.03. - 10.03.");
        f.KWminusSBtn->click();
        f.KWminusSBtn->click();  // nothing before the first row
        EXPECT_EQ(f.StatisticsWeekIndex(), 0);
        // Index 4 is the fifth row. March 2024 ends on its Sunday, so no row follows and the step
        // forward is off.
        f.KaW_STextClick(4);
        EXPECT_EQ(f.TvonbisSText->text(), "25.03. - 31.03.");
        EXPECT_FALSE(f.KWplusSBtn->isEnabled());
    });
    // Row 0 of January 2021 is still week 53; the 5th lies in the second row, which is week 1.
    WithWindow<TWocheFO1Form>(mainWindow->wocheFO1Form(), QDate(2021, 1, 5),
                              [](TWocheFO1Form& f) { EXPECT_EQ(f.SelectedWeek().number, 1); });
}

TEST_F(StatisticsWindows, KindsDepartmentsSearchAndTheMessagesOfTheComputation) {
    // After the date and the employee come the kind E and the start and end times: AB has 08:00 to
    // 09:00, one hour, and CD has 08:00 to 08:30, half an hour.
    session().shownMonth.monthEntries =
        StringList{"20240312AB=E08000900Kunde#", "20240313CD=E08000830Lager#"};
    WithWindow<TWocheFO1Form>(mainWindow->wocheFO1Form(), QDate(2024, 3, 12), [&](TWocheFO1Form& f) {
        // No kind ticked: the message, and the table all "---".
        f.AnzeigeBtn->click();
        EXPECT_EQ(f.Label2->text(), kNoKindsMessage);
        EXPECT_TRUE(f.SaveBtn->isEnabled());
        EXPECT_EQ(f.ListView->item(0, 10)->text(), "---");
        // A right click ticks all and forgets the result; a second unticks all.
        QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(20, 300));
        // Ticking all sets the first twelve flags; the last eight of the twenty stay '0'.
        EXPECT_EQ(session().statistics.kindFlags, "11111111111100000000");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(20, 300));
        EXPECT_EQ(session().statistics.kindFlags, QString(20, u'0'));
        // A left click on the box of E (position 6).
        QTest::mouseClick(&f, Qt::LeftButton, {}, f.KindBoxCentre(6));
        EXPECT_EQ(session().statistics.kindFlags, "00000010000000000000");
        f.AnzeigeBtn->click();
        // Three employees, then a separating row and the row of sums.
        ASSERT_EQ(f.ListView->rowCount(), 3 + 2);
        EXPECT_EQ(f.ListView->item(0, 1)->text(), "AB");
        EXPECT_EQ(f.ListView->item(0, 10)->text(), "    1.00");
        EXPECT_EQ(f.ListView->item(1, 10)->text(), "    0.50");
        EXPECT_TRUE(f.Label1->text().startsWith(
            "  KW 11  11.03.-17.03.2024       Stand: 12.03.2024      3 Mitarbeiter"));
        // A department lists its employees in the order of the department list.
        f.AbtCBox->setCurrentText("Lager");
        f.AbtCBoxChange();
        // EF comes before CD as in EmployeeDepartments; allEmployees would give CD first.
        EXPECT_EQ(session().statistics.week.selection, (QStringList{"EF", "CD"}));
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        // One character of search text is refused.
        QTest::keyClicks(f.SuchFo2Edit, "K");
        f.AnzeigeBtn->click();
        EXPECT_EQ(f.Label2->text(), kShortSearchMessage);
        // Unlike a computation without kinds, which leaves a table of "---" that can be saved, a
        // refused search leaves no rows and nothing to save.
        EXPECT_EQ(f.ListView->rowCount(), 0);
        EXPECT_FALSE(f.SaveBtn->isEnabled());
    });
    EXPECT_EQ(session().view.shownMonth, 3);
}

TEST_F(StatisticsWindows, TheYearWindowRefusesWithoutKindsAndLeavesTheShownMonthAsItWas) {
    RowTable before{};
    WithWindow<TMonatFO2Form>(mainWindow->monatFO2Form(), QDate(2024, 3, 12), [&](TMonatFO2Form& f) {
        // Taken before the first computation, so the comparison after the window has closed covers
        // both computations.
        before = session().shownMonth.grid.Rows;
        f.AnzeigeBtn->click();
        EXPECT_EQ(f.Label2->text(), kNoKindsMessage);
        // The week window allows saving after the same message; this one does not.
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(20, 300));
        f.AnzahlRBtn->click();
        f.AnzeigeBtn->click();
        EXPECT_TRUE(f.SaveBtn->isEnabled());
        EXPECT_EQ(f.ListView->rowCount(), 3 + 2);
        // Rows 0 to 2 are the employees and row 3 the separator, so the sums stand in row 4.
        EXPECT_EQ(f.ListView->item(4, 1)->text(), "Summen");
        EXPECT_TRUE(f.Label1->text().startsWith("  Jahr 2024   Stand: 12.03.2024      3 Mitarbeiter"));
    });
    // Year and month in one number: 2024 * 100 + 3 = 202403.
    EXPECT_EQ(session().view.shownYear * 100 + session().view.shownMonth, 202403);
    EXPECT_EQ(session().shownMonth.grid.Rows, before);
}
