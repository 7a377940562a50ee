/*
 * Feeds stored window settings and screen sizes into StartMainState and compares the returned
 * window geometry, the values left in the session and the control rectangles with hand-calculated
 * numbers. The path is the same in most tests: settings go into StartMainState, which fills
 * session() and returns the geometry, and LimitWindowSize or MainControlPlacements then work from
 * that session. StartMainState therefore has to run before either of them. Tests that start a
 * second layout call StartOver first. Reading the stored settings and formatting the build caption
 * are checked on their own, without a started session.
 */
#include "core/mainlayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "core/about.h"
#include "core/changefiles.h"
#include "core/mainstate.h"
#include "core/modaldialog.h"
#include "core/publicholidays.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "platform/registry.h"
#include "statistics/statisticssession.h"
#include "support/testenv.h"

namespace {
// One table row: the stored settings and screen go in, the numbers after them are expected
// results. Initialisation is positional, so a new field has to be added at the same place in each
// row. The expected deltaPixel is the value after limiting, which may differ from the stored one.
struct StartCase {
    const char* what;
    WindowSettings stored;
    ScreenMetrics screen;
    int rows, rowsIndex, layout, deltaPixel, left, width, height, minHeight, maxHeight;
};

// Builds settings from four plain ints that are easy to swap: Stored(3, 1, 20, 9) means rows index
// 3, layout 1, left 20, deltapixel 9. The top is not set and keeps its default, which is why the
// table test can expect 8 in each case.
WindowSettings Stored(int anzmaps, int anordnung, int left, int deltapixel) {
    WindowSettings s;
    s.rowsPerPageIndex = anzmaps;
    s.layout = anordnung;
    s.left = left;
    s.deltaPixel = deltapixel;
    return s;
}

// Looks a control up by name and returns the first match. A missing name records a non-fatal
// failure and yields an empty rectangle, so the calling test carries on. ADD_FAILURE is needed
// here because gtest's fatal assertions only compile in functions returning void.
QRect PlacementOf(const QList<ControlPlacement>& list, const QString& name) {
    for (const auto& p : list)
        if (p.name == name) return p.rect;
    ADD_FAILURE() << "no placement for " << name.toStdString();
    return {};
}
}  // namespace

// Adds nothing to the base fixture; it only groups these tests under one suite name.
class MainLayoutTest : public VelorinTest {};

TEST_F(MainLayoutTest, StoredValuesAndScreenGiveRowsLayoutAndWindow) {
    const ScreenMetrics wide{1920, 1040}, small{1280, 984};
    // The expected rows are the index plus 5, so index 3 gives 8 rows. A row is 25 px high: layout
    // 0 needs 386 + 8 * 25 = 586, layout 1 needs 166 + 30 * 25 = 916.
    const StartCase cases[] = {
        {"nothing stored", WindowSettings{}, wide, 8, 3, 0, 0, 100, 852, 586, 386, 586},
        {"anzmaps -1 is index 5", Stored(-1, 0, 100, 0), wide, 10, 5, 0, 0, 100, 852, 636, 386, 636},
        {"largest index", Stored(25, 0, 100, 0), wide, 30, 25, 0, 0, 100, 852, 1136, 386, 1136},
        {"index past the table keeps 3", Stored(26, 0, 100, 0), wide, 8, 3, 0, 0, 100, 852, 586, 386, 586},
        {"index below -1 keeps 3", Stored(-2, 0, 100, 0), wide, 8, 3, 0, 0, 100, 852, 586, 386, 586},
        // The vertical panel needs 840 px; the 25 rows alone would give 791.
        {"layout 1 raises rows to 25", Stored(3, 1, 100, 0), wide, 25, 20, 1, 0, 100, 1100, 840, 840, 840},
        {"layout 1 keeps more rows", Stored(25, 1, 100, 0), wide, 30, 25, 1, 0, 100, 1100, 916, 840, 916},
        {"other layout values are layout 1", Stored(3, 7, 100, 0), wide, 25, 20, 1, 0, 100, 1100, 840, 840,
         840},
        {"deltapixel fits", Stored(3, 0, 100, 2), wide, 8, 3, 0, 2, 100, 1052, 586, 386, 586},
        {"deltapixel too large is lowered", Stored(3, 0, 8, 9), small, 8, 3, 0, 4, 8, 1252, 586, 386, 586},
        {"negative deltapixel is none", Stored(3, 0, 100, -3), wide, 8, 3, 0, 0, 100, 852, 586, 386, 586},
        {"narrow screen allows no extra width",
         Stored(3, 0, 100, 2),
         {1000, 700},
         8,
         3,
         0,
         0,
         100,
         852,
         586,
         386,
         586},
        {"layout 1 extra width", Stored(3, 1, 20, 9), small, 25, 20, 1, 1, 20, 1200, 840, 840, 840},
        {"layout 1 narrow screen", Stored(3, 1, 0, 9), {1250, 984}, 25, 20, 1, 0, 0, 1100, 840, 840, 840},
        {"left past the screen edge becomes 40", Stored(3, 0, 1075, 0), wide, 8, 3, 0, 0, 40, 852, 586, 386,
         586},
        {"left just inside stays", Stored(3, 0, 1074, 0), wide, 8, 3, 0, 0, 1074, 852, 586, 386, 586},
        {"extra width counts at the edge", Stored(3, 0, 975, 1), wide, 8, 3, 0, 1, 40, 952, 586, 386, 586},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case afresh, so that values from the previous row cannot satisfy the
        // expectations.
        StartOver();
        const MainWindowGeometry g = StartMainState(session(), c.stored, c.screen);
        EXPECT_EQ(session().view.rowsPerPage, c.rows);
        EXPECT_EQ(session().view.rowsPerPageIndex, c.rowsIndex);
        EXPECT_EQ(static_cast<int>(session().main.layout), c.layout);
        // On the small screen (1280 - 846) / 100 gives 4, so a stored 9 becomes 4 and the width
        // 852 + 400 = 1252. At a screen width of 1000 the same division would still give 1, yet
        // the case expects 0, so narrow screens follow a stricter rule.
        EXPECT_EQ(session().windowLayout.deltaPixel, c.deltaPixel);
        EXPECT_EQ(session().windowLayout.extraWidth, c.deltaPixel * 100);
        // The edge test counts 846 px plus the extra width: 1074 + 846 = 1920 just fits, 1075
        // gives 1921 and falls back to 40. With one unit of extra width the limit moves down by
        // 100, so 975 + 946 = 1921 falls back too.
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.top, 8);
        EXPECT_EQ(g.width, c.width);
        // Equal minimum and maximum mean that the user cannot change the width, only the height.
        EXPECT_EQ(g.limits.minWidth, c.width);
        EXPECT_EQ(g.limits.maxWidth, c.width);
        EXPECT_EQ(g.height, c.height);
        // In layout 0 the window may shrink to 386, the height without any rows. In layout 1 the
        // vertical panel keeps the minimum at 840 however many rows are shown.
        EXPECT_EQ(g.limits.minHeight, c.minHeight);
        EXPECT_EQ(g.limits.maxHeight, c.maxHeight);
    }
}

// With a second monitor the stored place is kept where it lies on one of the
// screens; the right edge counts of the screen it lies on.
TEST_F(MainLayoutTest, StoredPlaceOnAnyScreen) {
    // The second screen covers x from 1920 to 3199 and y from -200 to 823, so negative tops are
    // valid there but not on the primary.
    ScreenMetrics twoScreens{1920, 1040, {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)}};
    const struct {
        int left, top, wantLeft, wantTop;
    } cases[] = {
        {2000, -100, 2000, -100},  // on the second screen, above the primary's top
        {2500, 300, 1960, 300},    // past the second screen's right edge
        {3300, 300, 100, 8},       // right of both screens
        {500, 1100, 100, 8},       // below the primary screen
        {99, -12, 100, 8},         // title bar above the screen
    };
    // A place past the right edge of its screen keeps its top and moves to 40 px from that
    // screen's left edge: 2500 + 846 exceeds 3200, giving 1920 + 40 = 1960. A place on neither
    // screen loses both coordinates and returns to the defaults 100 and 8.
    for (const auto& c : cases) {
        WindowSettings s;
        s.left = c.left;
        s.top = c.top;
        const MainWindowGeometry g = StartMainState(session(), s, twoScreens);
        EXPECT_EQ(QPoint(g.left, g.top), QPoint(c.wantLeft, c.wantTop)) << c.left << "," << c.top;
    }
}

TEST_F(MainLayoutTest, ConstructionSetsDatesIdentityAndPlaces) {
    StartMainState(session(), WindowSettings{}, {1920, 1040});
    // Used only up to the StartOver below; the second half reads session().main again instead of
    // relying on this reference.
    const MainState& m = session().main;
    EXPECT_EQ(m.startTime, fixedNow);
    EXPECT_EQ(QDate(session().view.todayYear, session().view.todayMonth, session().view.todayDay),
              QDate(2024, 3, 12));
    EXPECT_EQ(QDate(session().view.shownYear, session().view.shownMonth, session().view.shownDay),
              QDate(2024, 3, 12));
    EXPECT_EQ(session().user.userName, QStringLiteral("tester"));
    EXPECT_EQ(session().user.computerName, QStringLiteral("PC-TEST"));
    EXPECT_EQ(NoModalDialogOpen(), 1);
    EXPECT_EQ(m.gridTop, 386.0);
    EXPECT_EQ(m.baseWidth, 852.0);
    EXPECT_EQ(m.rowsThatFit, 23);                         // (1040 - 386) / 25 - 3
    EXPECT_EQ(session().windowLayout.maxDeltaPixel, 10);  // (1920 - 846) div 100
    EXPECT_EQ(session().about.programVersion, QStringLiteral("12.03.24"));
    EXPECT_EQ(session().publicHolidays.computedYear, 1000);
    EXPECT_EQ(session().statistics.kindFlags, QString(20, u'0'));
    EXPECT_EQ(session().changeFiles.changeNotes.Lines(), QStringList{QStringLiteral("change")});
    // The outer parentheses are required: without them the preprocessor would split the macro
    // arguments at the commas inside the template arguments and braces.
    EXPECT_EQ(
        (std::array<int, 6>{session().windowLayout.gridLeft, session().windowLayout.gridRowsTop,
                            session().windowLayout.miniCalendarLeft, session().windowLayout.miniCalendarTop,
                            session().windowLayout.legendLeft, session().windowLayout.legendTop}),
        (std::array<int, 6>{28, 214, 56, 28, 704, 94}));
    // The holiday name is placed relative to the mini calendar: 56 + 8 and 28 + 126 here. Layout 1
    // uses 68 instead of 8 horizontally and the same 126 vertically.
    EXPECT_EQ(m.holidayNameLeft, 64);
    EXPECT_EQ(m.holidayNameTop, 154);
    EXPECT_EQ(m.drawingOffsets, (std::array<int, 4>{-372, 0, 124, 0}));

    // Index 3 would mean 8 rows, but layout 1 raises that to 25; the grid moves right and up to
    // make room for the panel on its left.
    StartOver();
    StartMainState(session(), Stored(3, 1, 100, 0), {1920, 1040});
    EXPECT_EQ(
        (std::array<int, 6>{session().windowLayout.gridLeft, session().windowLayout.gridRowsTop,
                            session().windowLayout.miniCalendarLeft, session().windowLayout.miniCalendarTop,
                            session().windowLayout.legendLeft, session().windowLayout.legendTop}),
        (std::array<int, 6>{278, 64, 47, 252, 704, 94}));
    EXPECT_EQ(session().main.holidayNameLeft, 47 + 68);
    EXPECT_EQ(session().main.holidayNameTop, 252 + 126);
    EXPECT_EQ(session().main.drawingOffsets, (std::array<int, 4>{-690, 320, 0, 60}));
    EXPECT_EQ(session().main.rowsThatFit, 31);  // (1040 - 166) / 25 - 3 = 31.96, truncated
}

// The ticker height is written straight into the session after the start, so this also shows that
// LimitWindowSize recalculates from the current state on each call. The limits without ticker are
// taken first as the baseline.
TEST_F(MainLayoutTest, TickerRaisesOnlyTheMaximumHeight) {
    StartMainState(session(), WindowSettings{}, {1920, 1040});
    const SizeLimits off = LimitWindowSize(session());
    session().windowLayout.tickerHeight = 76.0;
    const SizeLimits on = LimitWindowSize(session());
    EXPECT_EQ(on.maxHeight, off.maxHeight + 76);
    EXPECT_EQ(on.minHeight, off.minHeight);
    EXPECT_EQ(on.maxWidth, 852);
}

// The first half runs with nothing stored and expects the defaults; the second stores text that is
// only partly numeric, or not at all.
TEST_F(MainLayoutTest, ReadsStoredValuesLikeAtoi) {
    WindowSettings s = ReadWindowSettings();
    EXPECT_EQ(s.rowsPerPageIndex, 3);
    EXPECT_EQ(s.layout, 0);
    EXPECT_EQ(s.top, 8);
    EXPECT_EQ(s.left, 100);
    EXPECT_EQ(s.deltaPixel, 0);
    EXPECT_FALSE(s.readFailed);

    {
        // The inner block destroys the Registry object before the values are read back.
        Registry reg(Registry::Key::Velorin);
        reg.WriteString(QStringLiteral("anzmaps"), QStringLiteral("-1"));
        // Leading blanks are skipped and parsing stops at the first non-digit, so this reads as 1.
        reg.WriteString(QStringLiteral("anordnung"), QStringLiteral(" 1x"));
        reg.WriteString(QStringLiteral("main_top"), QStringLiteral("abc"));
        reg.WriteString(QStringLiteral("main_left"), QStringLiteral("+250"));
        reg.WriteString(QStringLiteral("deltapixel"), QStringLiteral("3"));
    }
    s = ReadWindowSettings();
    EXPECT_EQ(s.rowsPerPageIndex, -1);
    EXPECT_EQ(s.layout, 1);
    // Text without a number gives 0, not the default 8; the default applies only where no value is
    // stored.
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.left, 250);
    EXPECT_EQ(s.deltaPixel, 3);
}

// A failed read must be distinguishable from an empty store: the values are the same defaults, and
// only readFailed tells the two apart.
TEST_F(MainLayoutTest, UnreadableSettingsFileIsReportedAndDefaultsKept) {
    QDir().mkpath(configFolder + QStringLiteral("/orvu/velorin.ini"));  // a folder cannot be read as settings
    const WindowSettings s = ReadWindowSettings();
    EXPECT_TRUE(s.readFailed);
    EXPECT_EQ(s.rowsPerPageIndex, 3);
    EXPECT_EQ(s.left, 100);
}

TEST_F(MainLayoutTest, PlacementsFollowTheLayoutTables) {
    StartMainState(session(), WindowSettings{}, {1920, 1040});
    auto list = MainControlPlacements(session());
    // Lower edge of the eight grid rows, 414. Controls below the grid are expected relative to it,
    // so they move when the row count changes.
    const int rows = 214 + 8 * 25;
    EXPECT_EQ(PlacementOf(list, "Bevel1"), QRect(28, 186, 796, 0));
    EXPECT_EQ(PlacementOf(list, "Panel1"), QRect(474, 6, 332, 64));
    EXPECT_EQ(PlacementOf(list, "ZwiAblageSBtn").topLeft(), QPoint(172, 42));
    EXPECT_EQ(PlacementOf(list, "ZwAblSText"), QRect(581, 150, 245, 15));
    EXPECT_EQ(PlacementOf(list, "FarbeDnDLabel"), QRect(565, 150, 13, 15));
    EXPECT_EQ(PlacementOf(list, "ZeigTagSText").topLeft(), QPoint(288, 156));
    EXPECT_EQ(PlacementOf(list, "Panel4").topLeft(), QPoint(264, 152));
    EXPECT_EQ(PlacementOf(list, "Panel7"), QRect(184, rows + 50, 640, 36));
    EXPECT_EQ(PlacementOf(list, "Panel2"), QRect(25, rows + 90, 802, 26));
    EXPECT_EQ(PlacementOf(list, "OlDirectSBtn").topLeft(), QPoint(732, 4));
    EXPECT_EQ(PlacementOf(list, "TickerBevel"), QRect(16, rows + 122, 820, 68));
    EXPECT_EQ(PlacementOf(list, "Hin_recImage").topLeft(), QPoint(28 + 2 * 51, rows + 58));
    EXPECT_EQ(PlacementOf(list, "ZeitSText").topLeft(), QPoint(576, 18));
    EXPECT_EQ(PlacementOf(list, "EndeSBtn").topLeft(), QPoint(144, 1));

    StartOver();
    // One unit of deltapixel widens layout 1 from 1100 to 1200, which the expectations below use
    // to show which controls follow the right edge.
    StartMainState(session(), Stored(3, 1, 100, 1), {1920, 1040});
    list = MainControlPlacements(session());
    EXPECT_EQ(PlacementOf(list, "Bevel1"), QRect(278, 56, 1200 - 306, 0));
    EXPECT_EQ(PlacementOf(list, "Panel3").topLeft(), QPoint(16, 188));
    EXPECT_EQ(PlacementOf(list, "Panel2"), QRect(142, 252 + 148, 110, 234));
    EXPECT_EQ(PlacementOf(list, "ZwAblSText"), QRect(30, 642, 220, 15));
    EXPECT_EQ(PlacementOf(list, "Panel7"), QRect(16, 666, 236, 114));
    EXPECT_EQ(PlacementOf(list, "BkpHinweisLabel"), QRect(1200 - 218, 6, 210, 32));
    // 64 is the top of the grid rows and 625 the height of the 25 rows that layout 1 enforces.
    EXPECT_EQ(PlacementOf(list, "TickerBevel"), QRect(264, 64 + 625 + 50, 1172 - 254, 68));
    EXPECT_EQ(PlacementOf(list, "Hin_linImage").topLeft(), QPoint(278, 10));
    EXPECT_EQ(PlacementOf(list, "FilterPlusSBtn").topLeft(), QPoint(88, 108));
    EXPECT_EQ(PlacementOf(list, "AnzMaSText").topLeft(), QPoint(66, 72));
}

// A control listed in only one layout would have no new position when the other is chosen, so the
// two name sets must match. Order may differ between the layouts, but within a list a parent has
// to come before its children.
TEST_F(MainLayoutTest, BothLayoutsPlaceTheSameControlsEachOnceInsideItsParent) {
    QSet<QString> names[2];
    for (int layout : {0, 1}) {
        StartOver();
        StartMainState(session(), Stored(3, layout, 100, 0), {1920, 1040});
        const QList<ControlPlacement> list = MainControlPlacements(session());
        for (const ControlPlacement& p : list) {
            EXPECT_FALSE(names[layout].contains(p.name)) << p.name.toStdString();
            // Names are inserted after this check, so a parent that appears later in the list
            // fails here even though it exists.
            EXPECT_TRUE(p.parent.isEmpty() || names[layout].contains(p.parent)) << p.name.toStdString();
            names[layout].insert(p.name);
            // Child rectangles are relative to their parent, hence the comparison with the
            // parent's size placed at the origin rather than with its own position.
            if (!p.parent.isEmpty())
                EXPECT_TRUE(QRect(QPoint(0, 0), PlacementOf(list, p.parent).size()).contains(p.rect))
                    << p.name.toStdString() << " in layout " << layout;
        }
    }
    EXPECT_EQ(names[0], names[1]);
}

// The step buttons and the date between them, side by side in Panel3 (the
// week steps in Panel4) without covering one another, in both layouts.
TEST_F(MainLayoutTest, DateStepControlsSitSideBySide) {
    const char* const row[] = {"TagM_SBtn",   "TagPlusMinusSText", "TagP_SBtn",
                               "MonatM_SBtn", "ZeigMonatSText",    "MonatP_SBtn",
                               "JahrM_SBtn",  "ZeigJahrSText",     "JahrP_SBtn"};
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        StartOver();
        StartMainState(session(), Stored(3, layout, 100, 0), {1920, 1040});
        const QList<ControlPlacement> list = MainControlPlacements(session());
        // First free x after the previous control. Starting at 0 also rejects a negative position
        // for the first button.
        int right = 0;
        for (const char* name : row) {
            const QRect r = PlacementOf(list, name);
            EXPECT_GE(r.left(), right) << name;
            // Also catches a missing control, whose empty rectangle has width 0.
            EXPECT_GE(r.width(), 14) << name;
            // QRect::right() would be one less than this, because Qt counts the last pixel as
            // inside. With the sum, controls may touch but not overlap.
            right = r.left() + r.width();
        }
        const QRect back = PlacementOf(list, "WocM_SBtn"), forward = PlacementOf(list, "WocP_SBtn");
        // The caption is not a child of Panel4, so its position is converted to the panel's
        // coordinates before it is compared with the buttons. In layout 0, (288, 156) minus (264,
        // 152) gives (24, 4).
        const QRect caption =
            PlacementOf(list, "ZeigTagSText").translated(-PlacementOf(list, "Panel4").topLeft());
        EXPECT_LE(back.right(), caption.left());
        EXPECT_GE(forward.left(), caption.right());
    }
}

// The date has the form of the compiler's __DATE__ and comes out as year, month and day with two
// digits each. A blank is added after the prefix, so a prefix ending in one yields two.
TEST(BuildCaption, FormatsCompileDateAndTime) {
    EXPECT_EQ(BuildCaptionText("Mar 12 2024", "10:30:05", QStringLiteral("VMF ")),
              QStringLiteral("VMF  240312 10:30:05 "));
    // __DATE__ pads a one-digit day with a blank, which has to become a leading zero: day 1 gives
    // 01.
    EXPECT_EQ(BuildCaptionText("Dec  1 2031", "23:59:59", QStringLiteral("X ")),
              QStringLiteral("X  311201 23:59:59 "));
    // A month name that is not one of the English abbreviations yields 00, while day, year and
    // time are still formatted.
    EXPECT_EQ(BuildCaptionText("Mrz  1 2024", "01:02:03", QStringLiteral("X ")),
              QStringLiteral("X  240001 01:02:03 "));
}
