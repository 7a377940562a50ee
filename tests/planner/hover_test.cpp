/*
 * Checks what pointer moves and modifier keys leave in the session: the ticker's caption, employee
 * and items, the remembered row and day, and the marker for Ctrl and Shift. The pointer tests load
 * data, choose a month and view, and paint that view before they move, because positions are
 * worked out from the session's geometry. Results are read from session state, not from pixels.
 * Contact captions and the switch of the ticker strip are covered as well.
 */
#include "planner/hover.h"

#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/daybar.h"
#include "planner/dayview.h"
#include "planner/navigation.h"
#include "planner/weekview.h"
#include "plannerfixture.h"
#include "staff/contacts.h"

namespace {

// Starts each test with a fresh hover state and a visible ticker strip; a height of 0 means that
// the strip is hidden.
class Hovering : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        session().planner.hover = HoverState{};
        session().windowLayout.tickerHeight = 76;
    }
    // Hides the strip again before the base class takes its own state down.
    void TearDown() override {
        session().windowLayout.tickerHeight = 0;
        PlannerTest::TearDown();
    }
    // Takes canvas pixels, the same units in which DayAreaLeft and RowBaseLine give the plan's
    // positions.
    void Move(int x, int y, bool ctrl = false) { TrackMouseOverView(session(), x, y, false, ctrl, 0x00FFFF); }
};

}  // namespace

// The day, week and month views hand the day under the pointer to the ticker
// with its caption, employee and items; leaving the area clears it.
TEST_F(Hovering, TickerTextOfTheHoveredItem) {
    LoadFixture();
    ShowMonth(2024, 3, 5);
    session().view.viewMode = ViewMode::Day;
    PaintDayViewOnCanvas(session());
    Move(DayAreaLeft(session()) + 100, RowBaseLine(session(), 0) + 5);
    EXPECT_EQ(session().planner.ticker.tickerDateCaption, QStringLiteral("Dienstag, 05.03.2024"));
    EXPECT_EQ(session().planner.ticker.tickerEmployeeKey, QStringLiteral("MAYER"));
    EXPECT_EQ(session().view.currentEmployeeKey, QStringLiteral("MAYER"));
    EXPECT_EQ(session().planner.ticker.tickerEmployeeName,
              QStringLiteral("Anna Mayer"));  // the strip writes the long name
    EXPECT_EQ(session().planner.ticker.PaintDayBarMode, 1);
    // An item is start and end time, a T, the kind letter and the text: 09:00 to 11:00, kind E,
    // "Kundentermin".
    EXPECT_EQ(session().planner.tickerItems.Items(),
              (QStringList{"09001100TEKundentermin", "13001600TI~Arzt"}));
    EXPECT_EQ(session().planner.ticker.LastHoveredRow, 0);
    // A move inside the same row does not paint again.
    session().planner.ticker.PaintDayBarMode = -1;
    // The -1 set above is a value the test plants; it survives as long as the move triggers no new
    // paint.
    Move(DayAreaLeft(session()) + 120, RowBaseLine(session(), 0) + 5);
    EXPECT_EQ(session().planner.ticker.PaintDayBarMode, -1);
    // 40 pixels left of the day area is outside the days, so the caption is emptied and 99 stands
    // for no row.
    Move(DayAreaLeft(session()) - 40, RowBaseLine(session(), 0) + 5);
    EXPECT_TRUE(session().planner.ticker.tickerDateCaption.isEmpty());
    EXPECT_EQ(session().planner.ticker.PaintDayBarMode, 99);
    EXPECT_EQ(session().planner.ticker.LastHoveredRow, 99);

    session().view.viewMode = ViewMode::Week;
    PaintWeekViewOnCanvas(session());
    // Three full columns past Monday, plus 10 pixels to land inside the fourth.
    const int column =
        DayAreaLeft(session()) + 3 * session().planner.geometry.WeekDayColumnWidth + 10;  // Thursday
    Move(column, RowBaseLine(session(), 2) + 5);
    EXPECT_EQ(session().planner.ticker.tickerDateCaption, QStringLiteral("Donnerstag, 07.03.2024"));
    EXPECT_EQ(session().planner.ticker.tickerEmployeeKey, QStringLiteral("KOCH"));
    EXPECT_EQ(session().planner.tickerItems.Items(), QStringList{"08001200TSSchulung"});
    // Below the plan's frame counts as leaving it, just like the left side.
    Move(column, session().planner.geometry.MonthFrameBottom + 5);
    EXPECT_TRUE(session().planner.ticker.tickerDateCaption.isEmpty());

    session().view.viewMode = ViewMode::Month;
    PaintMonthViewOnCanvas(session());
    const PlannerGeometry& g = session().planner.geometry;
    // Day and first-day position both count from 1, hence the - 2 for a column counted from 0:
    // with the first at position 5, the 18th is in column 5 + 18 - 2 = 21.
    Move(DayAreaLeft(session()) + (g.MonthFirstDayPosition + 18 - 2) * g.MonthCellWidth + 3,
         RowBaseLine(session(), 1) + 5);
    EXPECT_EQ(session().planner.ticker.tickerDateCaption, QStringLiteral("Montag, 18.03.2024"));
    EXPECT_EQ(session().planner.tickerItems.Items(), QStringList{"01150130TU"});
}

// Without the strip the hover memory still follows the pointer; the caption does not.
TEST_F(Hovering, HiddenStripKeepsOnlyTheMemory) {
    LoadFixture();
    ShowMonth(2024, 3, 5);
    session().view.viewMode = ViewMode::Day;
    PaintDayViewOnCanvas(session());
    // Hidden after the painting, so the row and day positions are already known when the pointer
    // moves.
    session().windowLayout.tickerHeight = 0;
    // A planted key: it has to survive the move, since the current employee follows the pointer
    // only while the strip is shown.
    session().view.currentEmployeeKey = QStringLiteral("X");
    Move(DayAreaLeft(session()) + 100, RowBaseLine(session(), 1) + 5);
    EXPECT_EQ(session().planner.ticker.LastHoveredRow, 1);
    EXPECT_EQ(session().planner.ticker.LastHoveredDay, 5);
    EXPECT_TRUE(session().planner.ticker.tickerDateCaption.isEmpty());
    EXPECT_EQ(session().view.currentEmployeeKey, QStringLiteral("X"));
}

TEST_F(Hovering, ModifierMarkerFollowsKeysAndColour) {
    TrackKeyDown(session(), kCtrlKey);
    EXPECT_TRUE(session().planner.hover.MarkerVisible);
    EXPECT_EQ(session().planner.hover.MarkerCaption, QStringLiteral("<"));
    TrackKeyDown(session(), kShiftKey);  // already visible: unchanged
    EXPECT_EQ(session().planner.hover.MarkerCaption, QStringLiteral("<"));
    TrackKeyUp(session(), kCtrlKey);
    EXPECT_FALSE(session().planner.hover.MarkerVisible);
    // The marker is hidden again by now, so Shift can set its own sign, which it could not while
    // Ctrl's was showing.
    TrackKeyDown(session(), kShiftKey);
    EXPECT_EQ(session().planner.hover.MarkerCaption, QStringLiteral(">"));
    EXPECT_EQ(session().planner.hover.MarkerColour, kLightGrey);
    // A move without modifiers hides it.
    TrackMouseOverView(session(), 0, 0, false, false, clBlack);
    EXPECT_FALSE(session().planner.hover.MarkerVisible);
}

TEST_F(Hovering, ContactCardCaptions) {
    // The prefix tells the kind of a line: none for the phone, m_ for the mobile, e_ for the mail
    // address, whose caption gets a leading blank.
    session().staff.contacts.ContactLines =
        StringList{"MAYER=0711 123", "m_MAYER=0170 9", "e_MAYER=anna@firma.de"};
    session().staff.contacts.EmployeeDepartments = StringList{"MAYER=Vertrieb"};
    const ContactCard card = ContactCardOf(session(), QStringLiteral("MAYER"));
    EXPECT_EQ(card.phoneCaption, QStringLiteral("0711 123"));
    EXPECT_EQ(card.mobileCaption, QStringLiteral("0170 9"));
    EXPECT_EQ(card.mailCaption, QStringLiteral(" anna@firma.de"));
    EXPECT_EQ(card.departmentCaption, QStringLiteral("Vertrieb"));
    // An employee without contact lines gets an empty caption.
    EXPECT_EQ(ContactCardOf(session(), QStringLiteral("KOCH")).phoneCaption, QString());
}

TEST_F(Hovering, TickerButtonSwitchesTheStrip) {
    // SetUp left the strip at 76, so the first call hides it and the second restores that height.
    // The caption names what the next press will do: "an" while the strip is off, "aus" while it
    // is on.
    ToggleTickerStrip(session());
    EXPECT_EQ(session().windowLayout.tickerHeight, 0);
    EXPECT_EQ(session().main.status.tickerButtonCaption, QStringLiteral("Terminticker an"));
    ToggleTickerStrip(session());
    EXPECT_EQ(session().windowLayout.tickerHeight, 76);
    EXPECT_EQ(session().main.status.tickerButtonCaption, QStringLiteral("Terminticker aus"));
}
