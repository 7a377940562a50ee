/*
 * Checks the day list built for one found entry, whose text is an eight-digit date followed by the
 * employee key. BuildFoundDayList gets the session, that entry and the month's day lines; the
 * tests compare its caption, names, items, holiday fields and week plan note. The last test takes
 * a day through TMasuTermForm instead, turns its page with a click and closes it with Escape. Each
 * test calls LoadFixture itself before it changes the session's recurring entries or week plans.
 */
#include "recurring/foundday.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "../planner/plannerfixture.h"
#include "core/employeelists.h"
#include "core/forms/modal.h"
#include "recurring/daydialoglist.h"
#include "recurring/forms/founddayform.h"
#include "staff/weekplans.h"

namespace {

class FoundDayTest : public PlannerTest {
  protected:
    // The base fixture loads first and the long names are then set over its result. BRAUN is left
    // out on purpose of neither list by accident: the tests use that key only for entries that
    // must not match.
    void LoadFixture() {
        PlannerTest::LoadFixture();
        session().employeeLists.longNames = StringList{"MAYER=Anna Mayer", "KOCH=Jan Koch"};
    }
};

TEST_F(FoundDayTest, ADayInAnotherYearListsItsItemsAndTheRulesOfThatMonth) {
    LoadFixture();  // the planner shows March 2024
    // The rule reads as M55, a span from 01.01.2024 to 31.12.2026, kind E, 07:00 to 07:30 and the
    // description. It falls on 30.05.2025, the last Friday of that May, but not on the 23rd.
    session().recurring.store.RecurringList = StringList{"KOCH=M550101202431122026E07000730Wochenabschluss#"};
    const StringList may2025{"20250530KOCH=E09001000Kunde#U01150130#", "20250530BRAUN=E09001000Fremd#"};
    const FoundDayList day = BuildFoundDayList(session(), "20250530KOCH", may2025);
    EXPECT_EQ(day.dateCaption, QStringLiteral("Freitag, 30.05.2025"));
    EXPECT_EQ(day.longName, QStringLiteral("Jan Koch"));
    // Items come out ordered by start time, not as stored: U at 01:15, the rule at 07:00, then
    // Kunde at 09:00. Stored items carry "---" where the rule carries "M55", and BRAUN's line of
    // the same date is left out.
    EXPECT_EQ(day.items, (QStringList{"01150130---U", "07000730M55EWochenabschluss", "09001000---EKunde"}));
    EXPECT_TRUE(
        BuildFoundDayList(session(), "20250523KOCH", may2025).items.isEmpty());  // not the last Friday
    // Building a day of another year must leave the planner's own month alone.
    EXPECT_EQ(session().view.shownYear, 2024);
    EXPECT_EQ(session().view.shownMonth, 3);
}

TEST_F(FoundDayTest, HolidayAndSchoolHolidaysAreThoseOfTheFoundDateItself) {
    LoadFixture();  // school holidays 25.03.-05.04.2024 are known, the planner shows March 2024
    EXPECT_EQ(BuildFoundDayList(session(), "20251003KOCH", {}).holidayName,
              QStringLiteral(" Tag der deut.Einheit "));
    EXPECT_TRUE(
        BuildFoundDayList(session(), "20241003KOCH", {}).holidayName.startsWith(QStringLiteral(" Tag der")));
    EXPECT_TRUE(BuildFoundDayList(session(), "20251002KOCH", {}).holidayName.isEmpty());
    EXPECT_TRUE(
        BuildFoundDayList(session(), "20240402KOCH", {}).schoolHolidayBar);  // April, not the shown month
    EXPECT_FALSE(
        BuildFoundDayList(session(), "20250402KOCH", {}).schoolHolidayBar);  // same day, another year
    // The 6th is also the day after the holidays end on 05.04., so it lies outside their range as
    // well.
    EXPECT_FALSE(BuildFoundDayList(session(), "20240406KOCH", {}).schoolHolidayBar);  // a Saturday
}

TEST_F(FoundDayTest, AStoredWeekPlanNotesTheFreeHalfOnlyWithoutAHoliday) {
    LoadFixture();
    // One digit stands for each weekday, Monday first. In "1111244" Thursday is 1 (no note),
    // Friday 2 (afternoon free) and Saturday 4 (whole day free); MAYER's Sunday is 3 (morning
    // free).
    session().staff.weekPlans.WeekPlanList =
        StringList{"KOCH=1111244", "MAYER=13"};  // "13": two days, right-aligned
    struct Case {
        const char* entry;
        const char* note;
    } cases[] = {
        {"20251010KOCH", "nachmittags frei"},  // a Friday
        {"20251003KOCH", ""},                  // a Friday, but a holiday: only its name
        {"20251011KOCH", "ganztags frei"},     // a Saturday
        {"20251009KOCH", ""},                  // a Thursday: "1"
        {"20251012MAYER", "vormittags frei"},  // a Sunday: the last of "     13"
        {"20251010BRAUN", ""},                 // no stored plan: no note
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildFoundDayList(session(), c.entry, {}).weekPlanNote, QString::fromLatin1(c.note))
            << c.entry;
}

TEST_F(FoundDayTest, TwelveItemsPageAndAnUnknownKindIsUnnamedOnLime) {
    LoadFixture();
    QString items;
    // Ten items from 08:00 to 17:30; only the last, "Punkt 10", gets the letter Q.
    for (int i = 0; i < 10; ++i)
        items += QString::asprintf("%c%02d00%02d30Punkt %d#", i == 9 ? 'Q' : 'E', 8 + i, 8 + i, i + 1);
    // Two recurring entries of that day make twelve.
    session().recurring.store.RecurringList =
        StringList{"KOCH=T010101202431122024E06000630Früh#T010101202431122024E07000730Punkt 0#"};
    const StringList lines{"20240305KOCH=" + items};
    TMasuTermForm form(session());
    std::vector<int> pages;
    // The hook must be in place before ShowFoundDay is called, because the clicks and the closing
    // Escape happen while the form is open.
    ScopedModalHook hook([&](QDialog&) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("  GefundeneTermine für Suchbegriff > punkt <"));
        EXPECT_EQ(form.sZeigTag1SText->text(), QStringLiteral("Dienstag, 05.03.2024"));
        pages.push_back(form.FirstShownIndex());
        QTest::mouseClick(&form, Qt::LeftButton, {}, TMasuTermForm::PageButtonCentre());
        QApplication::processEvents();  // the click's repaint keeps the second page
        pages.push_back(form.FirstShownIndex());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.ShowFoundDay(QStringLiteral("  GefundeneTermine für Suchbegriff > punkt <"), "20240305KOCH", lines);
    // A page takes ten rows, so the second one starts at index 10 and shows the remaining two.
    EXPECT_EQ(pages, (std::vector<int>{0, 10}));
    ASSERT_EQ(form.Day().items.size(), 12);
    // The recurring entries at 06:00 and 07:00 sort before the ten stored items, which puts the Q
    // item at index 11.
    const DayListRowView unknown =
        DayListRowViewOf(session(), form.Day().items[11], 2, kFoundDayDescriptionAt, "KOCH");
    EXPECT_EQ(form.Day().items[0], QStringLiteral("06000630T01EFrüh"));
    EXPECT_EQ(unknown.kindName, QStringLiteral("???"));
    EXPECT_EQ(unknown.chipColour, clLime);
    EXPECT_EQ(unknown.description, QStringLiteral("Punkt 10"));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
