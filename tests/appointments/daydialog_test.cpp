/*
 * Checks the day dialog's list as session state, without a window. LoadDay supplies the one-time
 * line of Friday 15 March 2024, and BuildDayList merges it with the recurring rules into
 * fixed-column item strings in dayEditGates. Caption, page rows, hit test, overlap count and
 * header notes are then read from that state. A test that changes rules, employee or settings
 * after loading has to call BuildDayList again before it reads the result, while passwords take
 * effect at the next DayListPageRows.
 */
#include <gtest/gtest.h>

#include "appointments/daystore.h"
#include "core/colours.h"
#include "core/publicholidays.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "editorfixture.h"
#include "recurring/daydialogeditors.h"

namespace {

// Friday 15 March 2024 lies in the odd calendar week 11.
const QString kRecurringLine = QStringLiteral(
    "AB="
    "W500101202431122024E08000900Wochenrunde#"  // 0 every Friday
    "M550101202431122024I14001500Monatsende#"   // 1 last Friday of the month: not the 15th
    "J001503202031122030S12001300Geburtstag#"   // 2 yearly on 15 March
    "W500101202431122024O16001700Ausnahme#"     // 3 every Friday, but not on the 15th
    "W521501202415032024F07000730Ungerade#");   // 4 odd weeks, its period ends today

// Each test starts with the five rules of employee AB and drops or replaces them where they would
// disturb its numbers.
class DayDialog : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The fields of the "_AB" line stand in rule order between the # signs: three empty ones,
        // then 15032024 in field 3, which takes that date out of rule 3. The "AB_erw" name goes on
        // with time, rule and kind of an item, 12001300 J00 S, and so gives the birthday an
        // extended text.
        session().recurring.store.RecurringList = StringList{
            kRecurringLine, QStringLiteral("_AB=###15032024#"), QStringLiteral("AB_erw12001300J00S=Saal$§")};
    }
    QStringList Items() { return session().appointments.dayEditGates.dayItems; }
    QString Caption() {
        return DayListPageCaption(int(Items().size()), session().appointments.dayEditGates.DayListFirstIndex);
    }
};

// Ten one-time items of a day, one every hour from 07:00.
QString TenItems() {
    QString value;
    // Hour 7 gives "E07000730Termin 7#" and hour 16 the last one, "E16001630Termin 16#".
    for (int h = 7; h < 17; ++h) value += QString::asprintf("E%2.2i00%2.2i30Termin %i#", h, h, h);
    return value;
}

}  // namespace

TEST_F(DayDialog, OneTimeAndRecurringItemsStandInTimeOrder) {
    // U at 01:15-01:30 is how an all-day absence is stored, and Z is a kind the program does not
    // know.
    LoadDay(QStringLiteral("E10001100Kunde#U01150130Ferien#G11151130kurz#Z09000930fremd#"));
    // Columns of an item: 0-7 times, 8-10 rule, 11 kind, 12 the rule's index in the recurring
    // line, 13-32 the rule's period, text from 33. One-time items carry dashes instead. Sorting by
    // the stored times puts the all-day Ferien (0115) before the entry at 07:00.
    EXPECT_EQ(Items(), (QStringList{
                           "01150130---U---------------------Ferien",
                           "07000730W52F415.01.202415.03.2024Ungerade",
                           "08000900W50E001.01.202431.12.2024Wochenrunde",
                           "09000930---Z---------------------fremd",
                           "10001100---E---------------------Kunde",
                           "11151130---G---------------------kurz",
                           "12001300J00S215.03.202031.12.2030Geburtstag",
                       }));
    const DayEditGatesState& d = session().appointments.dayEditGates;
    EXPECT_EQ(session().appointments.dayStore.dayEntryKey, QStringLiteral("20240315AB"));
    EXPECT_EQ(d.shownEmployeeName, QStringLiteral("Anna Berg"));
    EXPECT_EQ(d.DayOneTimeCount, 4);
    // OneTimeRows keep the order of the day's line, not of the list: Ferien is row 1 here but item
    // 0 above. Its stored 01:15-01:30 is replaced by the working day, 08 to 16.
    EXPECT_EQ(d.OneTimeRows[1].allDay, 1);
    EXPECT_EQ(d.OneTimeRows[1].fromHour + d.OneTimeRows[1].toHour, QStringLiteral("0816"));
    EXPECT_EQ(d.OneTimeRows[3].kindIndex, 99);
    // Counts every rule of the employee, including the two that do not fall on this day; the list
    // itself shows three.
    EXPECT_EQ(d.RecurringRowCount, 5);
    EXPECT_EQ(d.DayRecurringRules[4], QStringLiteral("W521501202415032024"));
    // The slot behind the last rule holds -1.
    EXPECT_EQ((std::vector<int>(d.RecurringTypeIndexes.begin(), d.RecurringTypeIndexes.begin() + 6)),
              (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_TRUE(d.printAllowed);

    const QVector<DayListRowView> rows = DayListPageRows(session());
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[0].allDay);
    EXPECT_EQ(rows[0].kindName, QStringLiteral("Urlaub"));
    EXPECT_EQ(rows[1].ruleMarks.size(), 1);
    // Text and x position are joined to check both at once: mark "U" at x 25.
    EXPECT_EQ(rows[1].ruleMarks[0].text + QString::number(rows[1].ruleMarks[0].x), QStringLiteral("U25"));
    EXPECT_EQ(rows[1].fromText + u'-' + rows[1].toText, QStringLiteral(" 7:00- 7:30"));
    EXPECT_FALSE(rows[3].knownKind);
    EXPECT_EQ(rows[3].chipColour, Colour::Lime);
    EXPECT_EQ(rows[3].kindName, QStringLiteral("???"));
    EXPECT_FALSE(rows[5].allDay);  // G at 11:15-11:30 is an ordinary entry
    // Row 6 is the birthday, the one item the "AB_erw" line matches.
    EXPECT_EQ(rows[6].extBox, DayListRowView::ExtBox::PlusT);
    EXPECT_EQ(rows[4].extBox, DayListRowView::ExtBox::Empty);
    EXPECT_EQ(d.DayRowHasExtText[6], 1);

    // The all-day absence overlaps what lies in the working day.
    EXPECT_EQ(d.overlapCountText, QStringLiteral("5 Terminüberschneidungen !"));
    // The five pairs are Ferien, taken as 08:00-16:00, with Wochenrunde, fremd, Kunde, kurz and
    // Geburtstag. Ungerade ends at 07:30, before that span begins, and Wochenrunde and fremd only
    // touch at 09:00.
    EXPECT_TRUE(d.overlapCountHighlighted);
}

TEST_F(DayDialog, ElevenItemsMakeTwoPages) {
    LoadDay(TenItems());
    ASSERT_EQ(Items().size(), 13);  // ten one-time, three recurring
    EXPECT_EQ(Caption(), QStringLiteral("1-10 / 13  "));
    EXPECT_EQ(DayListPageRows(session()).size(), 10);
    // The paging strip lies directly below the ten rows of a full page.
    const int pageTop = DayListLayout::kTop + 10 * DayListLayout::kRowHeight;
    EXPECT_EQ(DayListHitTest(session(), DayListLayout::kLeft + 520, pageTop + 34).area,
              DayListArea::PageButton);
    EXPECT_EQ(DayListHitTest(session(), DayListLayout::kLeft + 504, pageTop + 34).area,
              DayListArea::None);  // its outline

    // Selection and extended text are set by hand so that the page switch has something to clear;
    // both belong to a row that is no longer shown.
    session().appointments.dayEditGates.DayListSelectedIndex = 3;
    session().appointments.dayEditGates.extendedDescriptionText = QStringLiteral("Saal");
    SwitchDayListPage(session());
    EXPECT_EQ(Caption(), QStringLiteral("11-13 / 13  "));
    EXPECT_EQ(session().appointments.dayEditGates.DayListSelectedIndex, -1);
    EXPECT_EQ(session().appointments.dayEditGates.extendedDescriptionText, QString());
    const QVector<DayListRowView> second = DayListPageRows(session());
    // In time order the second page holds Termin 14, 15 and 16, because the three recurring items
    // fall on the first page.
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[2].item.mid(33), QStringLiteral("Termin 16"));
    EXPECT_EQ(DayListHitTest(session(), DayListLayout::kLeft + 20, DayListLayout::TextLine(4) + 5).area,
              DayListArea::None);
    EXPECT_EQ(DayListHitTest(session(), DayListLayout::kLeft + 20, DayListLayout::TextLine(3) + 5).row, 3);

    // Only the eleventh: "11 / 11"; an edit that empties the second page goes back to the first.
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("AB=W500101202431122024E06000700Früh#")};
    // Rebuilding keeps the page. Ten one-time items and this rule make eleven, so first index 10
    // still points at an item.
    BuildDayList(session());
    EXPECT_EQ(Caption(), QStringLiteral("11 / 11  "));
    ASSERT_EQ(DayListPageRows(session()).size(), 1);
    session().recurring.store.RecurringList.Clear();
    // Ten items remain and index 10 would lie past the end, hence the return to 0.
    BuildDayList(session());
    EXPECT_EQ(session().appointments.dayEditGates.DayListFirstIndex, 0);
    EXPECT_EQ(Caption(), QStringLiteral("1-10 / 10  "));

    // One entry on the page shows its number alone, two are joined by "+", more by "-". With 12
    // items from index 10, two remain: "11+12". The trailing blanks belong to the compared text.
    struct Case {
        int count, first;
        QString caption;
    };
    for (const Case& c : QVector<Case>{{1, 0, "1 / 1  "},
                                       {2, 0, "1+2 / 2  "},
                                       {5, 0, "1-5 / 5  "},
                                       {12, 10, "11+12 / 12 "},
                                       {20, 10, "11-20 / 20  "}})
        EXPECT_EQ(DayListPageCaption(c.count, c.first), c.caption);
}

TEST_F(DayDialog, OverlapsArePairsOfEntriesThatReallyOverlap) {
    struct Case {
        const char* name;
        QVector<QPair<int, int>> spans;
        QString text;
    };
    // Times are hhmm numbers, and an end equal to the next start is no overlap. Each pair counts
    // once, so three mutually overlapping entries give 3 and twenty equal ones 20 * 19 / 2 = 190.
    // Zero pairs give an empty text, and one pair the singular.
    const QVector<Case> cases = {
        {"touching", {{800, 900}, {900, 1000}}, ""},
        {"inside", {{800, 900}, {830, 845}}, "1 Terminüberschneidung !"},
        {"three at once", {{800, 1000}, {830, 930}, {900, 1100}}, "3 Terminüberschneidungen !"},
        {"twenty entries are all counted", QVector<QPair<int, int>>(20, {800, 900}),
         "190 Terminüberschneidungen !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlapText(CountOverlaps(c.spans)), c.text);
    }
    // Wochenrunde at 08:00-09:00 would overlap entry a, so the rules have to go.
    session().recurring.store.RecurringList.Clear();
    LoadDay(QStringLiteral("E08000900a#E09001000b#"));
    EXPECT_EQ(session().appointments.dayEditGates.overlapCountText, QString());
    EXPECT_FALSE(session().appointments.dayEditGates.overlapCountHighlighted);
}

TEST_F(DayDialog, PrivateDescriptionsShowOnlyWithoutAPassword) {
    // The name is the day key 20240315AB followed by the first twelve columns of the item,
    // 10001100---E.
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240315AB10001100---E=Praxis$§")});
    LoadDay(QStringLiteral("E10001100~Arzt#"));
    QVector<DayListRowView> rows = DayListPageRows(session());
    // Row 2, because Ungerade at 07:00 and Wochenrunde at 08:00 come first.
    EXPECT_EQ(rows[2].description, QStringLiteral("~Arzt"));
    EXPECT_EQ(rows[2].extBox, DayListRowView::ExtBox::PlusT);

    WriteStoredPassword(session().staff.passwords.passwordLines, QStringLiteral("AB"),
                        QStringLiteral("geheim"));
    // The list is not rebuilt here: DayListPageRows itself applies the password rule at each call,
    // to the description as well as to the extended text.
    rows = DayListPageRows(session());
    EXPECT_EQ(rows[2].description, QStringLiteral("ausgeblendet"));
    EXPECT_EQ(rows[2].extBox, DayListRowView::ExtBox::None);
    EXPECT_EQ(session().appointments.dayEditGates.DayRowHasExtText[2], 0);
    session().staff.passwords.enteredPassword = QStringLiteral("geheim");
    EXPECT_EQ(DayListPageRows(session())[2].description, QStringLiteral("~Arzt"));
}

TEST_F(DayDialog, HeaderNotesOfTheDay) {
    session().recurring.store.RecurringList.Clear();
    // One digit per weekday from Monday: in 1111244 Friday has the 2, which reads "nachmittags
    // frei".
    session().staff.weekPlans.WeekPlanList =
        StringList{QStringLiteral("AB=1111244"), QStringLiteral("CD=44")};
    session().schoolHolidays.periods = StringList{QStringLiteral("11.03.2024-22.03.2024   // Osterferien")};
    LoadDay(QString());
    // A reference into the session, so it shows the result of each later BuildDayList.
    const DayEditGatesState& d = session().appointments.dayEditGates;
    EXPECT_EQ(d.WeekPlanText, QStringLiteral("nachmittags frei"));
    EXPECT_TRUE(d.SchoolHolidayBar);
    EXPECT_EQ(d.HolidayText, QString());
    // Without one-time and recurring items there is nothing to print.
    EXPECT_FALSE(d.printAllowed);

    // A short plan is right-aligned: "44" are Saturday and Sunday.
    session().view.currentEmployeeKey = QStringLiteral("CD");
    BuildDayList(session());
    EXPECT_EQ(d.WeekPlanText, QString());

    // Good Friday: a holiday; with holidays free of the plan no note.
    session().view.currentEmployeeKey = QStringLiteral("AB");
    // 29 March is a Friday too, so the plan's 2 would apply again; what differs below is the third
    // flag alone. With 0 the holiday suppresses the plan note, with 1 both stand side by side.
    ShowDay(29);
    session().systemSettings.weekPlanFlags = QStringLiteral("110");
    BuildDayList(session());
    EXPECT_EQ(d.HolidayText, QStringLiteral(" Karfreitag "));
    EXPECT_EQ(d.WeekPlanText, QString());
    session().systemSettings.weekPlanFlags = QStringLiteral("111");
    BuildDayList(session());
    EXPECT_EQ(d.WeekPlanText, QStringLiteral("nachmittags frei"));
    // The holiday's name goes into the day's own HolidayText and leaves this shared caption empty.
    EXPECT_EQ(session().publicHolidays.caption, QString());
}
