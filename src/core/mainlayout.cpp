/*
 * Works out the main window's start state, size limits and control positions for two arrangements,
 * index 0 with panels above and below the grid and index 1 with a panel column at its left. Stored
 * settings come in through ReadWindowSettings, and StartMainState turns them into values in the
 * shared session. The placement functions then read rows per page, row height, extra width and the
 * grid, legend and mini calendar origins from that session, so StartMainState has to run before
 * them. LimitWindowSize runs the left arrangement's placement as well, because its lowest panel
 * decides the minimum height.
 */
#include "core/mainlayout.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/about.h"
#include "core/coresession.h"
#include "core/mainstate.h"
#include "core/modaldialog.h"
#include "core/publicholidays.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/registry.h"

namespace {
// Rows per page run from 5 to 30: index 0..25.
constexpr int kMaxRowsIndex = 25;
// Window widths the two layouts ask for; the size limits then hold BaseWidth.
constexpr int kRequestedWidth[2] = {846, 1096};
// Indexed by layout, 0 or 1. Here it enters only the height sums; the top of the first grid row is
// windowLayout.gridRowsTop, which is 214 or 64.
constexpr double kGridTop[2] = {386.0, 166.0};
constexpr double kBaseWidth[2] = {852.0, 1100.0};

// The y just below the last grid row. What stands under the grid is placed from here, so it moves
// with the number of rows per page.
int RowsBottom(const CoreSession& session) {
    return session.windowLayout.gridRowsTop + session.view.rowsPerPage * session.windowLayout.rowHeight;
}
// Base width plus the user's extra steps of 100 pixels: layout 0 with deltaPixel 2 gives 852 + 200
// = 1052.
int WindowWidth(const CoreSession& session) {
    return session.windowLayout.extraWidth + static_cast<int>(session.main.baseWidth);
}

// Sizes not fixed by the layout tables, shared by both layouts.
constexpr int kPanel1ButtonWidth[] = {62, 52, 48, 86, 26, 40};
// Same order as kPanel1ButtonWidth and as the lefts and tops handed to AddPanel1; a button moved
// in one list must move in all of them.
const char* const kPanel1Buttons[] = {"HeuteSBtn",     "JahrKalSBtn", "LaTeChSBtn",
                                      "ZwiAblageSBtn", "IcalSBtn",    "AnsichtSBtn"};
constexpr int kPanel3Width = 200, kPanel3Height = 28;
constexpr int kPanel6Width = 40, kPanel6Height = 64;
constexpr int kHintImageWidth = 50, kHintImageHeight = 28;
constexpr int kPanel5Width = 170, kPanel5Height = 21;
constexpr int kBuildTextWidth = 150;
// The status texts and their labels: firm, department or filter, employees, last update.
const char* const kStatusLabels[] = {"B1Label", "B6Label", "B2Label", "B3Label"};
// Paired by index with kStatusLabels: both layouts place label i and text i in one loop.
const char* const kStatusTexts[] = {"FirmaSText", "AbtSText", "AnzMaSText", "ZeitSText"};

// Collects the placements in the order they are added. Positions count from the named parent's
// corner, or from the window's when the parent is empty.
class Placer {
  public:
    void Add(const char* name, const char* parent, int left, int top, int width, int height) {
        list.append(
            {QString::fromLatin1(name), QString::fromLatin1(parent), QRect(left, top, width, height)});
    }
    // Linear search for a control already added. An unknown name gives a null rectangle of width 0
    // rather than an error, so whatever measures by another control must come after it.
    QRect Of(const char* name) const {
        for (const auto& p : list)
            if (p.name == QLatin1String(name)) return p.rect;
        return {};
    }
    QList<ControlPlacement> list;
};

// Both layouts: the paging controls inside Panel5 and the hint pictures side by side.
void AddPagingControls(Placer& p) {
    p.Add("AnfangSBtn", "Panel5", 4, 1, 22, 19);
    p.Add("LastSBtn", "Panel5", 28, 1, 22, 19);
    p.Add("SeiteSText", "Panel5", 52, 3, 65, 15);
    p.Add("NextSBtn", "Panel5", 118, 1, 22, 19);
    p.Add("EndeSBtn", "Panel5", 144, 1, 22, 19);
}

// Both layouts: minus, caption and plus of the day, the month and the year,
// one after the other in Panel3, so that they read as a date.
void AddDateSteps(Placer& p) {
    struct Step {
        const char* minus;
        const char* caption;
        const char* plus;
        int captionWidth;
    };
    // Starting at 2, the day takes 14 + 22 + 14 and a gap of 3, so the month starts at 55 and the
    // year at 142. The last plus button ends at 198 of the panel's 200 pixels; a wider caption
    // would push it out.
    const Step steps[] = {{"TagM_SBtn", "TagPlusMinusSText", "TagP_SBtn", 22},
                          {"MonatM_SBtn", "ZeigMonatSText", "MonatP_SBtn", 56},
                          {"JahrM_SBtn", "ZeigJahrSText", "JahrP_SBtn", 28}};
    constexpr int kButtonWidth = 14, kButtonHeight = 20, kGap = 3;
    const int top = (kPanel3Height - kButtonHeight) / 2;
    int left = 2;
    for (const Step& s : steps) {
        p.Add(s.minus, "Panel3", left, top, kButtonWidth, kButtonHeight);
        left += kButtonWidth;
        p.Add(s.caption, "Panel3", left, top, s.captionWidth, kButtonHeight);
        left += s.captionWidth;
        p.Add(s.plus, "Panel3", left, top, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kGap;
    }
}

// The week steps sit left and right of the date caption that Panel4 frames.
void AddWeekSteps(Placer& p) {
    // Panel4 must have been added before, since its width places the right button: 308 - 22 = 286,
    // which leaves 2 pixels at the right as at the left.
    const QRect panel = p.Of("Panel4");
    p.Add("WocM_SBtn", "Panel4", 2, 4, 20, 20);
    p.Add("WocP_SBtn", "Panel4", panel.width() - 22, 4, 20, 20);
}

// Each picture starts 51 pixels after the one before: from 28 they stand at 28, 79 and 130.
void AddHintImages(Placer& p, int left, int top) {
    const char* names[] = {"Hin_linImage", "Hin_mitImage", "Hin_recImage"};
    for (const char* n : names) {
        p.Add(n, "", left, top, kHintImageWidth, kHintImageHeight);
        left += kHintImageWidth + 1;
    }
}

// The ticker frame and the two texts 8 px in, 19 and 38 px down.
void AddTicker(Placer& p, int left, int top, int width) {
    p.Add("TickerBevel", "", left, top, width, 68);
    p.Add("ZeigTag2SText", "", left + 8, top + 19, 300, 16);
    p.Add("NameSText", "", left + 8, top + 38, 300, 16);
}

void AddClipboardCaption(Placer& p, int left, int top, int width) {
    // The modifier marker: 13 px wide, 3 px left of the caption, as high as it.
    p.Add("FarbeDnDLabel", "", left - 16, top, 13, 15);
    p.Add("ZwAblSText", "", left, top, width, 15);
}

// The last two parameters are the second picture's top and then its left, the reverse of the order
// in Add.
void AddPanel1(Placer& p, const int (&lefts)[6], const int (&tops)[6], int imageTop2, int imageLeft2) {
    for (int i = 0; i < 6; ++i)
        p.Add(kPanel1Buttons[i], "Panel1", lefts[i], tops[i], kPanel1ButtonWidth[i], 20);
    p.Add("SchalterleisteG12_1Image", "Panel1", 8, 8, 170, 30);
    p.Add("SchalterleisteG12_2Image", "Panel1", imageLeft2, imageTop2, 140, 30);
}

// Layout 0: the controls above the grid have fixed heights, while the hint pictures, Panel7,
// Panel2 and the ticker hang below the last row and follow rowsPerPage.
void PlaceLayout0(const CoreSession& session, Placer& p) {
    const int width = WindowWidth(session);
    const int rows = RowsBottom(session);
    p.Add("Bevel1", "", 28, 186, width - 56, 0);
    p.Add("SchluesselImage", "", 28 - 12, 186 - 16, 16, 16);
    p.Add("FirmaImage", "", 240, 10, 228, 20);
    p.Add("Panel3", "", 272, 30, kPanel3Width, kPanel3Height);
    AddDateSteps(p);
    p.Add("Panel1", "", 474, 6, 332, 64);
    AddPanel1(p, {4, 68, 122, 172, 260, 288}, {42, 42, 42, 42, 42, 42}, 8, 183);
    p.Add("Panel6", "", 474 + 332 + 1, 6, kPanel6Width, kPanel6Height);
    p.Add("Panel4", "", session.windowLayout.gridLeft + 260 - 24, session.windowLayout.gridRowsTop - 58 - 4,
          308, 28);
    AddWeekSteps(p);
    // A child of the window, not of Panel4, though it lies over it: with gridLeft 28 it covers 288
    // to 548, between the week buttons that end at 286 and start at 550. Its offsets must change
    // together with those of Panel4.
    p.Add("ZeigTagSText", "", session.windowLayout.gridLeft + 260, session.windowLayout.gridRowsTop - 58, 260,
          20);
    p.Add("BkpHinweisLabel", "", 278, 72, 210, 32);
    // Ends left of where the legend writes "Schnelleingabe" above its quick kinds.
    p.Add("BuildSText", "", session.windowLayout.legendLeft - 4 - kBuildTextWidth, 72, kBuildTextWidth, 14);
    AddClipboardCaption(p, session.windowLayout.legendLeft - 123, session.windowLayout.legendTop + 56, 245);
    // The third picture ends at 180, just left of Panel7 at 184.
    AddHintImages(p, 28, rows + 58);

    p.Add("Panel7", "", 184, rows + 50, 640, 36);
    p.Add("Panel5", "Panel7", 2, 15, kPanel5Width, kPanel5Height);
    AddPagingControls(p);
    p.Add("B7Label", "Panel7", 58, 2, 40, 13);
    // Columns to the right of Panel5, which ends at 172. Each ends before the next begins (188 +
    // 150 = 338, next 344), and the last ends at 636 of Panel7's 640 pixels.
    const int lefts[] = {188, 344, 482, 576};
    const int widths[] = {150, 130, 88, 60};
    for (int i = 0; i < 4; ++i) {
        p.Add(kStatusLabels[i], "Panel7", lefts[i], 2, widths[i], 14);
        p.Add(kStatusTexts[i], "Panel7", lefts[i], 18, widths[i], 15);
    }

    // Panel7 ends at rows + 86, so 4 pixels stay free between the two panels.
    const int panel2Top = rows + 90;
    p.Add("Panel2", "", 25, panel2Top, 802, 26);
    p.Add("AlarmImage", "Panel2", 4, 5, 16, 16);
    p.Add("SaferStatusLabel", "Panel2", 24, 5, 34, 15);
    p.Add("SyncroImage", "Panel2", 60, 5, 16, 16);
    p.Add("WEBLabel", "Panel2", 76, 5, 68, 15);
    struct Item {
        const char* name;
        int left, width;
    };
    // Buttons stand 2 pixels apart, except that the minus and plus pairs touch. The row ends at
    // 625 + 92 = 717, and the colour field and last button placed after it fill the panel up to
    // 798 of 802.
    const Item row[] = {
        {"TickerSBtn", 148, 88},     {"PWortSBtn", 238, 54},       {"AbtFarbenSBtn", 294, 68},
        {"SAbteilungSBtn", 364, 61}, {"AbtMinusSBtn", 427, 16},    {"AbtPlusSBtn", 443, 16},
        {"SFilterSBtn", 459, 48},    {"FilterMinusSBtn", 509, 16}, {"FilterPlusSBtn", 525, 16},
        {"JahrTermSBtn", 541, 82},   {"UeJahrSBtn", 625, 92}};
    for (const Item& it : row) p.Add(it.name, "Panel2", it.left, 4, it.width, 18);
    p.Add("UeFarbeSText", "Panel2", 719, 7, 11, 11);
    p.Add("OlDirectSBtn", "Panel2", 732, 4, 66, 18);

    // The ticker takes its extent from Bevel1, which must already be placed. At base width the
    // bevel runs from 28 to 824 and the ticker from 16 to 836, leaving 16 pixels at either side of
    // the window.
    const QRect bevel = p.Of("Bevel1");
    AddTicker(p, bevel.left() - 12, panel2Top + 32, bevel.left() + bevel.width() - 4);
}

// Layout 1: the panel column at the left hangs from the mini calendar and does not depend on the
// rows; only the ticker follows the grid's last row.
void PlaceLayout1(const CoreSession& session, Placer& p) {
    const int width = WindowWidth(session);
    const int rows = RowsBottom(session);
    p.Add("Bevel1", "", 278, 56, width - 306, 0);
    p.Add("SchluesselImage", "", 278 - 12, 56 - 16, 16, 16);
    p.Add("FirmaImage", "", 16, 10, 228, 20);
    AddHintImages(p, 278, 56 - 46);
    p.Add("Panel1", "", 16, 32, 192, 140);
    AddPanel1(p, {3, 67, 121, 14, 102, 130}, {84, 84, 84, 106, 106, 106}, 42, 8);
    // Panel1's top and height plus a gap of 16, giving 188. StartMainState repeats this sum for
    // miniCalendarTop, so a change here is needed there too, or the calendar no longer stands 36
    // pixels below Panel3.
    const int panel3Top = 32 + 140 + 16;
    p.Add("Panel3", "", 16, panel3Top, kPanel3Width, kPanel3Height);
    AddDateSteps(p);
    p.Add("Panel4", "", session.windowLayout.gridLeft + 280 - 24, session.windowLayout.gridRowsTop - 58 - 5,
          308, 28);
    AddWeekSteps(p);
    p.Add("ZeigTagSText", "", session.windowLayout.gridLeft + 280, session.windowLayout.gridRowsTop - 58, 260,
          20);
    p.Add("Panel6", "", 16 + 192 + 1, 32, kPanel6Width, kPanel6Height);
    // Aligned to the right edge, 8 pixels from it: 882 to 1092 in a window 1100 wide.
    p.Add("BkpHinweisLabel", "", width - 8 - 210, 6, 210, 32);

    // With miniCalendarTop at 252 this is 400. Everything further down the column is counted from
    // it, and so is the window's minimum height.
    const int panel2Top = session.windowLayout.miniCalendarTop + 148;
    p.Add("Panel2", "", 16 + 126, panel2Top, 110, 234);
    p.Add("SaferStatusLabel", "Panel2", 12, 6, 34, 15);
    p.Add("AlarmImage", "Panel2", 55, 6, 16, 16);
    p.Add("SyncroImage", "Panel2", 78, 6, 16, 16);
    struct Item {
        const char* name;
        int left, top, width;
    };
    // Rows are 20 pixels apart for buttons 18 high; a minus and plus pair shares the row of the
    // button it belongs to.
    const Item column[] = {
        {"TickerSBtn", 4, 28, 102},    {"PWortSBtn", 4, 48, 102},        {"AbtFarbenSBtn", 4, 68, 102},
        {"SAbteilungSBtn", 4, 88, 64}, {"AbtMinusSBtn", 72, 88, 16},     {"AbtPlusSBtn", 88, 88, 16},
        {"SFilterSBtn", 4, 108, 64},   {"FilterMinusSBtn", 72, 108, 16}, {"FilterPlusSBtn", 88, 108, 16},
        {"JahrTermSBtn", 4, 128, 102}, {"UeJahrSBtn", 4, 148, 88},       {"OlDirectSBtn", 4, 168, 102}};
    for (const Item& it : column) p.Add(it.name, "Panel2", it.left, it.top, it.width, 18);
    p.Add("UeFarbeSText", "Panel2", 96, 151, 11, 11);
    p.Add("WEBLabel", "Panel2", 12, 212, 90, 15);

    const int panel2Bottom = panel2Top + 234;
    AddClipboardCaption(p, 16 + 14, panel2Bottom + 8, 220);
    p.Add("Panel7", "", 16, panel2Bottom + 32, 236, 114);
    // Under the status block: above the grid it would cover the month header.
    p.Add("BuildSText", "", 16, panel2Bottom + 32 + 114 + 4, 236, 14);
    p.Add("Panel5", "Panel7", 54, 5, kPanel5Width, kPanel5Height);
    AddPagingControls(p);
    p.Add("B7Label", "Panel7", 8, 8, 40, 13);
    // Four rows of 20 pixels below Panel5: the last starts at 92 and its text ends at 107 of
    // Panel7's 114 pixels.
    for (int i = 0; i < 4; ++i) {
        p.Add(kStatusLabels[i], "Panel7", 8, 32 + 20 * i, 56, 14);
        p.Add(kStatusTexts[i], "Panel7", 66, 32 + 20 * i, 160, 15);
    }

    const QRect bevel = p.Of("Bevel1");
    // At base width the ticker runs from 264 to 264 + 818 = 1082. It widens with the bevel and so
    // with the window.
    AddTicker(p, bevel.left() - 14, rows + 50, bevel.left() + bevel.width() - 254);
}

// Compares the first three characters, case included; 0 for anything that is not an English month
// abbreviation.
int MonthOf(const char* abbreviation) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(months[i], abbreviation, 3) == 0) return i + 1;
    return 0;
}
}  // namespace

namespace {
// The screen on which the window's top left corner stands. A position stored
// under another monitor set-up may lie on no screen at all: the window then
// starts at its default place on the primary screen.
QRect ScreenOfPosition(const ScreenMetrics& screen, MainWindowGeometry& g) {
    // Without a list of screens, one at the origin is made from the overall measures, so that
    // first() below has an entry to return.
    const QList<QRect> screens = screen.screens.isEmpty()
                                     ? QList<QRect>{QRect(0, 0, screen.width, screen.workAreaHeight)}
                                     : screen.screens;
    for (const QRect& r : screens)
        if (r.contains(g.left, g.top)) return r;
    // The defaults are offsets from the first screen's corner, which need not be 0,0. g is changed
    // only here; a position found on a screen stays as stored.
    const WindowSettings defaults;
    g.left = screens.first().x() + defaults.left;
    g.top = screens.first().y() + defaults.top;
    return screens.first();
}
}  // namespace

QString ApplicationTitle() {
    return QStringLiteral("VELORIN");
}

// Reads the stored values as they are; StartMainState brings them into range. A value that is
// absent keeps the default of WindowSettings, and readFailed tells the caller that all of them are
// defaults because the key could not be read.
WindowSettings ReadWindowSettings() {
    WindowSettings s;
    Registry reg(Registry::Key::Velorin);
    if (!reg.IsReadable()) {
        s.readFailed = true;
        return s;
    }
    auto read = [&reg](const char* name, int& target) {
        const QString n = QString::fromLatin1(name);
        if (reg.ValueExists(n)) target = CAtoi(reg.ReadString(n));
    };
    read("anzmaps", s.rowsPerPageIndex);
    read("anordnung", s.layout);
    read("main_top", s.top);
    read("main_left", s.left);
    read("deltapixel", s.deltaPixel);
    return s;
}

// Fills the session for the start and returns the window's place, size and limits. The order
// matters: the layout decides the permitted extra width, that width the left position, and
// LimitWindowSize at the end needs the rows, the extra width and the mini calendar's top.
MainWindowGeometry StartMainState(CoreSession& session, const WindowSettings& settings,
                                  const ScreenMetrics& screen) {
    MainState& m = session.main;
    m.styleChanged = false;
    session.publicHolidays.country = u'D';
    session.about.programVersion = QStringLiteral("12.03.24");

    // The clock is read once, so that year, month and day belong to the same moment even around
    // midnight.
    m.startTime = Clock::Now();
    const QDate today = m.startTime.date();
    session.view.todayYear = session.view.shownYear = today.year();
    session.view.todayMonth = session.view.shownMonth = today.month();
    session.view.todayDay = session.view.shownDay = today.day();
    session.publicHolidays.computedYear = 1000;

    // The rows table has 26 entries; a stored index outside it keeps the default.
    session.view.rowsPerPageIndex = 3;
    // A stored -1 means index 5, that is 10 rows; 0 to 25 are taken as they are, and anything else
    // keeps index 3 with 8 rows.
    if (settings.rowsPerPageIndex == -1)
        session.view.rowsPerPageIndex = 5;
    else if (settings.rowsPerPageIndex >= 0 && settings.rowsPerPageIndex <= kMaxRowsIndex)
        session.view.rowsPerPageIndex = settings.rowsPerPageIndex;
    session.view.rowsPerPage = session.view.rowsPerPageIndex + 5;

    // Any value other than 0 is the vertical layout, for the controls and the
    // size limits alike.
    const int layout = settings.layout != 0 ? 1 : 0;
    // Relies on ControlArrangement::Left having the value 1: the functions below compare with Left
    // to get the layout back.
    m.layout = static_cast<ControlArrangement>(layout);

    // How many steps of 100 pixels the screen has room for: at a width of 1920, layout 1 allows
    // (1920 - 1096) / 100 = 8 and layout 0 allows 10. The limits for narrow screens keep the
    // result from going below 0, which the clamp after it needs as its upper bound.
    session.windowLayout.maxDeltaPixel = layout == 1 ? (screen.width < 1251 ? 0 : (screen.width - 1096) / 100)
                                                     : (screen.width < 1001 ? 0 : (screen.width - 846) / 100);
    session.windowLayout.deltaPixel = std::clamp(settings.deltaPixel, 0, session.windowLayout.maxDeltaPixel);
    MainWindowGeometry g;
    g.top = settings.top;
    g.left = settings.left;
    const QRect on = ScreenOfPosition(screen, g);
    // Moves a window that would stick out at the right to 40 pixels from its screen's left edge.
    // On a screen 1920 wide at x 0, layout 0 without extra width keeps a left of up to 1074.
    // deltaPixel must already be clamped here.
    if (on.x() + on.width() < g.left + kRequestedWidth[layout] + session.windowLayout.deltaPixel * 100)
        g.left = on.x() + 40;

    m.gridTop = kGridTop[layout];
    m.baseWidth = kBaseWidth[layout];
    session.windowLayout.extraWidth = session.windowLayout.deltaPixel * 100;
    // The left column needs the height of at least 25 rows. Index and count are set together,
    // since the count is the index plus 5.
    if (layout == 1 && session.view.rowsPerPage < 25) {
        session.view.rowsPerPage = 25;
        session.view.rowsPerPageIndex = 20;
    }
    // Three rows are held back from what the work area has room for, and the fraction is dropped:
    // 500 pixels left with rows of 22 give 22 - 3 = 19. A very low screen can bring this below
    // zero.
    m.rowsThatFit =
        static_cast<int>((screen.workAreaHeight - m.gridTop - session.windowLayout.windowHeightReserve -
                          session.windowLayout.tickerHeight) /
                             session.windowLayout.rowHeight -
                         3);

    // Grid and calendar origins for the placement functions. 278 and 56, or 28 and 186, are also
    // Bevel1's left and top there, so both places must change together.
    if (layout == 1) {
        session.windowLayout.gridLeft = 278;
        session.windowLayout.gridRowsTop = 56 + 8;
        session.windowLayout.miniCalendarLeft = 16 + 31;
        session.windowLayout.miniCalendarTop = 32 + 140 + 16 + kPanel3Height + 36;
        m.drawingOffsets = {-690, 320, 0, 60};
        m.holidayNameLeft = session.windowLayout.miniCalendarLeft + 68;
    } else {
        session.windowLayout.gridLeft = 28;
        session.windowLayout.gridRowsTop = 186 + 28;
        session.windowLayout.miniCalendarLeft = 56;
        session.windowLayout.miniCalendarTop = 28;
        m.drawingOffsets = {-372, 0, 124, 0};
        m.holidayNameLeft = session.windowLayout.miniCalendarLeft + 8;
    }
    m.holidayNameTop = session.windowLayout.miniCalendarTop + 126;
    session.windowLayout.legendLeft = 704;
    session.windowLayout.legendTop = 94;

    session.user.userName = Identity::UserName();
    session.user.computerName = Identity::ComputerName();
    session.user.userPrivilege = Identity::UserPrivilege();
    ResetModalDialogMark();

    // Comes after all the values above: with the left layout it places every control to find the
    // minimum height.
    g.limits = LimitWindowSize(session);
    g.width = g.limits.maxWidth;
    const int height = static_cast<int>(m.gridTop + session.windowLayout.windowHeightReserve +
                                        session.windowLayout.tickerHeight +
                                        session.view.rowsPerPage * session.windowLayout.rowHeight);
    // The height comes from the same sum as maxHeight, but maxHeight may have been raised to the
    // minimum; the clamp then lifts the height as well.
    g.height = std::clamp(height, g.limits.minHeight, g.limits.maxHeight);
    return g;
}

// Besides returning the limits it sets gridTop and baseWidth in the session again from m.layout,
// so both agree with the layout in force at the call.
SizeLimits LimitWindowSize(CoreSession& session) {
    MainState& m = session.main;
    const int layout = m.layout == ControlArrangement::Left ? 1 : 0;
    m.gridTop = kGridTop[layout];
    m.baseWidth = kBaseWidth[layout];
    SizeLimits l;
    // Equal minimum and maximum fix the width; it changes only through extraWidth or the layout.
    l.minWidth = l.maxWidth = session.windowLayout.extraWidth + static_cast<int>(m.baseWidth);
    l.maxHeight = static_cast<int>(m.gridTop + session.windowLayout.windowHeightReserve +
                                   session.windowLayout.tickerHeight +
                                   session.view.rowsPerPage * session.windowLayout.rowHeight);
    if (layout == 1) {
        Placer p;
        PlaceLayout1(session, p);
        const QRect panel7 = p.Of("Panel7");
        // With the mini calendar at 252, Panel7 starts at 666 and ends at 780, which makes 840.
        // The 60 pixels below it also hold BuildSText, which ends at 798.
        l.minHeight = panel7.top() + panel7.height() + 60;
    } else {
        l.minHeight = static_cast<int>(m.gridTop);
    }
    // The vertical panel column can be taller than the rows; the window must
    // still show it whole.
    l.maxHeight = std::max(l.maxHeight, l.minHeight);
    return l;
}

// Every control follows its parent in the list, so it can be worked through from front to back.
// Nothing in the session is changed.
QList<ControlPlacement> MainControlPlacements(const CoreSession& session) {
    Placer p;
    if (session.main.layout == ControlArrangement::Left)
        PlaceLayout1(session, p);
    else
        PlaceLayout0(session, p);
    return p.list;
}

// Expects the form of __DATE__ and __TIME__: "Mar  5 2024" and "14:07:09" with the code "X" give
// "X 240305 14:07:09 ", ending in a blank.
QString BuildCaptionText(const char* date, const char* time, const QString& moduleCode) {
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Skips the month's three letters; the length test keeps the read inside a shorter string. %d
    // passes over blanks, so a day padded with a space is read like one of two digits.
    if (std::strlen(date) > 3) std::sscanf(date + 3, "%d %d", &day, &year);
    std::sscanf(time, "%d:%d:%d", &hour, &minute, &second);
    return QString::asprintf("%s %02d%02d%02d %02d:%02d:%02d ", moduleCode.toUtf8().constData(), year - 2000,
                             MonthOf(date), day, hour, minute, second);
}
