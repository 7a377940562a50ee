#include "planner/clickdispatch.h"
#include "session/session.h"
#include "core/workstationstate.h"
#include "core/employeelists.h"
#include "core/shownmonth.h"

#include <QFileInfo>
#include <cmath>

#include "appointments/eventlog.h"
#include "appointments/dayeditgates.h"
#include "appointments/daydialoglist.h"
#include "appointments/monthfile.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/daystore.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "core/noticewindow.h"
#include "planner/daybar.h"
#include "planner/hover.h"
#include "planner/minicalendar.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "core/eventlogswitches.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"
#include "core/foldersettings.h"
#include "vacation/vacationaccounts.h"
#include "planner/plannersession.h"
#include "session/session.h"

ClickWindowHooks& ClickWindows() {
    static ClickWindowHooks h;
    return h;
}

namespace {
ClickActionTable RealActions() {
    return {[] { ::QuickFullDayEntry(ActiveSession()); }, [] { ::ToggleSickDay(ActiveSession()); },
            [](PasteMode mode) { ::PasteClipboardAppointment(ActiveSession(), mode); }, [] { return ::CutSelectedAppointment(ActiveSession()); }};
}
}  // namespace

ClickActionTable& ClickActions() {
    static ClickActionTable table = RealActions();
    return table;
}
void ResetClickActions() {
    ClickActions() = RealActions();
}


namespace {

const QString kDayViewCountError = QStringLiteral("Fehler TÜ 11900: Anzahl vorhandene Termine stimmt nicht");
const QString kWeekCountError = QStringLiteral("Fehler WÜ 12844: Anzahl vorhandene Termine stimmt nicht");
const QString kWeekNextCountError = QStringLiteral("Fehler WÜ 13628: Anzahl vorhandene Termine stimmt nicht");

struct Click {
    Session& session;
    int x, y;
    MouseFlags flags;
};

// Bounds are strict unless a test says otherwise.
bool Inside(int low, int v, int high) {
    return low < v && v < high;
}
bool Within(int low, int v, int high) {
    return low <= v && v <= high;
}

int x0() {
    return DayAreaLeft(ActiveSession());
}
int Yr(int r) {
    return RowBaseLine(ActiveSession(), r);
}
bool InRowBand(const Click& c, int r) {
    return Inside(Yr(r) - 4, c.y, Yr(r) + 16);
}
int BevelTop() {
    return Geometry().GridBevelTop;
}

void ShowDay(int day) {
    View().shownDay = day;
    MonthGrid& month = DisplayedMonth().grid;
    month.DayWeekday = WeekdayFromTerms(month.JanuaryWeekday, month.MonthShift, day);
}
int PreviousMonthDayCount() {
    return View().shownMonth == 1 ? DaysInMonth(View().shownYear - 1, 12) : DaysInMonth(View().shownYear, View().shownMonth - 1);
}

void Modal(const std::function<void()>& show) {
    MainState& m = Main();
    m.noModalDialogOpen = 0;
    if (show)
        show();
    else
        ShowNotYetAvailable();
    m.noModalDialogOpen = 1;
}

// ---- The cell actions ---------------------------------------------------------

enum class DialogCaption { DayView, Plain, Leading };
enum class ItemLookup { AbsoluteSpans, CellSpans, HalfDaySlots };

// One employee-day cell under the pointer and how its actions behave.
struct DayCell {
    int row = 0;
    int dayViewFlag = 0;  // handed to the day bar: 1 day view, 0 month and week
    DialogCaption caption = DialogCaption::Plain;
    ItemLookup lookup = ItemLookup::HalfDaySlots;
    bool hasBox = false;  // false: the pointer lies in no cell (a column gap)
    Box box;              // left, top, right, bottom, all inclusive
    QString countError;   // empty: the index is not checked against the item count
};

// The day dialog.
void OpenDayDialog(const DayCell& cell) {
    TickerState& t = Ticker();
    if (!t.ZeigTag2SText.isEmpty()) {
        t.ZeigTag2SText.clear();
        t.StaticText1.clear();
        PaintDayBar(ActiveSession(), 99, cell.dayViewFlag);
        t.LastHoveredDay = 0;
        t.LastHoveredRow = 99;
    }
    ActiveSession().appointments.dayEditGates.ZeigTag1SText =
        cell.caption == DialogCaption::DayView
            ? Planner().ZeigTagSText
            : QString::asprintf(
                  cell.caption == DialogCaption::Leading ? " %s, %2.2i.%2.2i.%4.4i" : "%s, %2.2i.%2.2i.%4.4i",
                  qUtf8Printable(DisplayedMonth().weekdayName), View().shownDay, View().shownMonth, View().shownYear);
    Modal(ClickWindows().ShowDayDialog);
    if (cell.caption == DialogCaption::DayView) BuildDayAppointmentList(ActiveSession());
}

void RefreshTicker(const DayCell& cell) {
    if (!Ticker().ZeigTag2SText.isEmpty()) PaintDayBar(ActiveSession(), 1, cell.dayViewFlag);
}

// A quick entry on the clicked employee-day.
void QuickEntry(const DayCell& cell, const std::function<void()>& entry) {
    Planner().ClickedRowOffset = (cell.row + 1) * WindowLayout().rowHeight;
    if (entry) entry();
    if (cell.caption == DialogCaption::DayView) Ticker().TickerDay = View().shownDay;
    RefreshTicker(cell);
}

// The ticker item whose span holds x: the nearest start wins, the first on a tie.
int SpanItemAt(int x) {
    const auto& spans = TickerHits().ItemSpans;
    int best = -1;
    for (int i = 0; i < static_cast<int>(spans.size()) && spans[i].first != 9999; ++i) {
        if (spans[i].first <= x && x <= spans[i].second && (best < 0 || x - spans[i].first < x - spans[best].first))
            best = i;
    }
    return best;
}

// A month cell holds five bands of a morning and an afternoon half.
int SlotItemAt(const Box& cell, int x, int y) {
    const int width = cell.right - cell.left, half = width / 2, band = (cell.bottom - cell.top) / 5;
    const int dx = x - cell.left, dy = y - cell.top;
    if (band <= 0 || dy < 0 || dy >= 5 * band) return -1;
    const auto& pair = TickerHits().HalfDayItems[dy / band];
    if (0 <= dx && dx < half - 1) return pair.first;
    if (half - 1 <= dx && dx <= width) return pair.second;
    return -1;
}

// Copy (and for a cut, removal) of the ticker item under the pointer.
void CopyOrCut(const DayCell& cell, const Click& c, bool cut) {
    if (cell.lookup != ItemLookup::AbsoluteSpans &&
        !(cell.hasBox && Within(cell.box.left, c.x, cell.box.right) && Within(cell.box.top, c.y, cell.box.bottom)))
        return;
    int item = -1;
    switch (cell.lookup) {
        case ItemLookup::AbsoluteSpans: item = SpanItemAt(c.x); break;
        case ItemLookup::CellSpans: item = SpanItemAt(c.x - cell.box.left); break;
        case ItemLookup::HalfDaySlots: item = SlotItemAt(cell.box, c.x, c.y); break;
    }
    // The hit tables are the ticker's record of one employee-day; with the strip
    // hidden they may belong to another one, and then they name nothing here.
    const TickerHitTables& hits = TickerHits();
    const bool recordFits = hits.Key == View().currentEmployeeKey && hits.Year == View().shownYear && hits.Month == View().shownMonth &&
                            hits.Day == View().shownDay;
    if (item < 0 || !recordFits) {
        ShowNotice(kNoAppointmentHere);
        return;
    }
    if (item >= TickerItems().Count()) {
        if (cell.countError.isEmpty())
            ShowNotice(kNoAppointmentHere);
        else
            ShowMessageDialog(cell.countError);
        return;
    }
    ActiveSession().appointments.dayEditGates.DayDescriptionKeys = StringList{TickerItems()[item]};
    ActiveSession().appointments.dayStore.dayEntryKey = DayKey(View().shownYear, View().shownMonth, View().shownDay, View().currentEmployeeKey);

    bool& overwriteAllowed = ActiveSession().appointments.clipboardOverwriteAllowed;
    const bool allowedBefore = overwriteAllowed;
    if (!overwriteAllowed) {
        if (WorkstationSettingsState().noCopyCutQuestion) {
            overwriteAllowed = true;
        } else {
            if (ClickWindows().PrepareOverwriteQuestion) ClickWindows().PrepareOverwriteQuestion();
            ShowNotice(kOverwriteClipboardQuestion);  // its OK allows overwriting
        }
    }
    if (!overwriteAllowed) return;
    if (ClickActions().CutSelectedAppointment() != 1) {
        // A refused copy leaves the clipboard as it was.
        overwriteAllowed = ActiveSession().appointments.clipboard.AppointmentClipboardEntry.isEmpty() || allowedBefore;
        return;
    }
    if (cut) {
        Planner().ClickedRowOffset = (cell.row + 1) * WindowLayout().rowHeight;
        ClickActions().PasteClipboardAppointment(PasteMode::Remove);
        RefreshTicker(cell);
    }
    overwriteAllowed = false;
}

// The five tests of a cell, made one after the other: several button flags
// run every matching action.
enum class Gesture { DayDialog, FullDay, SickDay, Paste, CopyCut };
struct GestureRule {
    Gesture gesture;
    bool (*matches)(const MouseFlags&);
};
const GestureRule kGestures[] = {
    {Gesture::DayDialog, [](const MouseFlags& f) { return f.left && !f.ctrl && !f.shift; }},
    {Gesture::FullDay, [](const MouseFlags& f) { return f.right && !f.ctrl && !f.shift; }},
    {Gesture::SickDay, [](const MouseFlags& f) { return f.middle && !f.ctrl && !f.shift; }},
    {Gesture::Paste, [](const MouseFlags& f) { return f.ctrl && f.left && !f.shift; }},
    {Gesture::CopyCut, [](const MouseFlags& f) { return f.shift && (f.left || f.right); }},
};

void RunGesture(Gesture g, const DayCell& cell, const Click& c) {
    switch (g) {
        case Gesture::DayDialog: OpenDayDialog(cell); break;
        case Gesture::FullDay: QuickEntry(cell, ClickActions().QuickFullDayEntry); break;
        case Gesture::SickDay: QuickEntry(cell, ClickActions().ToggleSickDay); break;
        case Gesture::Paste:
            QuickEntry(cell, [] { ClickActions().PasteClipboardAppointment(PasteMode::Insert); });
            ActiveSession().appointments.clipboardOverwriteAllowed = true;
            break;
        case Gesture::CopyCut: CopyOrCut(cell, c, c.flags.left && !c.flags.ctrl); break;
    }
}

void CellActions(const DayCell& cell, const Click& c) {
    for (const GestureRule& rule : kGestures)
        if (rule.matches(c.flags)) RunGesture(rule.gesture, cell, c);
}

// ---- Days of the neighbour months --------------------------------------------

struct EdgeDay {
    int context;  // 1 previous, 2 next month
    bool weekView;
    int tickerDay;
    DayCell cell;
};

// Each action on a neighbour month's day goes there and back; the shown day,
// week row and pointer are as before.
void EdgeDayActions(const EdgeDay& e, const Click& c) {
    ClickWindowHooks& hooks = ClickWindows();
    PlannerState& s = Planner();
    s.EdgeDayContext = e.context;
    const QPoint pointer = hooks.CursorPosition ? hooks.CursorPosition() : QPoint();
    const int day = View().shownDay, weekRow = Geometry().WeekRow;
    Ticker().TickerDay = e.tickerDay;
    View().currentEmployeeKey = EmployeeKeyOfRow(ActiveSession(), e.cell.row);
    const bool previous = e.context == 1;
    void (*show)() = e.weekView ? (previous ? WocM_SBtnClick : WocP_SBtnClick)
                                : (previous ? MonatM_SBtnClick : MonatP_SBtnClick);
    void (*showBack)() = e.weekView ? (previous ? WocP_SBtnClick : WocM_SBtnClick)
                                    : (previous ? MonatP_SBtnClick : MonatM_SBtnClick);
    void (*step)() = e.weekView ? (previous ? StepMonthBack : StepMonthForward)
                                : (previous ? StepMonthBackToFirst : StepMonthForwardToFirst);
    void (*stepBack)() = e.weekView ? (previous ? StepMonthForward : StepMonthBack)
                                    : (previous ? StepMonthForwardToFirst : StepMonthBackToFirst);
    for (const GestureRule& rule : kGestures) {
        if (!rule.matches(c.flags)) continue;
        if (rule.gesture == Gesture::DayDialog) {
            show();
            View().shownDay = e.tickerDay;
            if (!e.weekView) View().viewMode = 1;
            PaintMiniCalendar(ActiveSession());
            DayCell cell = e.cell;
            cell.caption = e.weekView ? DialogCaption::Plain : DialogCaption::Leading;
            OpenDayDialog(cell);
            showBack();
        } else {
            step();
            ShowDay(e.tickerDay);
            RunGesture(rule.gesture, e.cell, c);
            stepBack();
        }
    }
    s.EdgeDayContext = 0;
    View().shownDay = day;
    if (e.weekView) Geometry().WeekRow = weekRow;
    if (hooks.CursorPosition && hooks.SetCursorPosition) hooks.SetCursorPosition(pointer);
}

// The days of one neighbour month at the edge of the month or week view.
struct EdgeColumns {
    bool shown;
    int from, to;                    // x bounds (exclusive)
    int firstColumn, lastColumn;     // columns examined
    int context;                     // 1 previous, 2 next month
    void (*show)();                  // the step that shows that month
};

// A header click on a neighbour month's day: that day in the day view.
void ShowNeighbourDay(int tickerDay, void (*step)()) {
    Ticker().TickerDay = tickerDay;
    step();
    View().shownDay = tickerDay;
    View().viewMode = 0;
    PaintMiniCalendar(ActiveSession());
    PaintDayView();
    ResetTickerLine();
}

// The "+" / "-" beside the header shows or hides a neighbour month's days.
void EdgeToggles(const Click& c, bool previousFixed, bool nextFixed, int& previous, int& next, void (*repaint)()) {
    if (!Inside(WindowLayout().gridRowsTop - 21, c.y, WindowLayout().gridRowsTop - 3)) return;
    auto flip = [&](int& shown) {
        shown = shown == 1 ? 0 : 1;
        if (shown == 1) Poll().lastMonthCheckSecond = 0;
        repaint();
    };
    if (!previousFixed && Inside(x0() - 28, c.x, x0() - 14)) flip(previous);
    const int right = Geometry().GridRight;
    if (!nextFixed && Inside(right - 8, c.x, right + 6)) flip(next);
}

// ---- Presence lamp and name field ---------------------------------------------

void PaintPresenceLamp(int r, TColor colour) {
    Canvas& cv = ViewCanvas();
    cv.SetColour(colour);
    cv.Ellipse(WindowLayout().gridLeft - 10, Yr(r) + 1, WindowLayout().gridLeft - 2, Yr(r) + 9);
    SurfaceChanged(ActiveSession());
}

// Switches the row's employee in or out of the presence list. true: the handler ends.
bool TogglePresence(int r) {
    const QString key = EmployeeKeyOfRow(ActiveSession(), r);
    View().currentEmployeeKey = key;
    PasswordPrompt().promptMode = 0;
    if (CheckAppointmentEditRight(ActiveSession(), 0) != 1) return false;
    const DataFolderCatalogue& cat = Catalogue();
    if (!QFileInfo::exists(cat.PresenceFilePath)) return false;
    if (FolderSettingsState().cloudMode) {
        StringList list;
        if (LoadDataFile(cat.PresenceFilePath, list) == 1) EmployeeLists().presenceList = list;
        MergePresenceChangeFiles();
        ShowNotice(NoSyncNotice().text);
        return true;
    }
    {
        LockFileGuard lock(cat.PresenceLockName);
        if (!lock.Held()) return false;
        StringList list;
        if (LoadDataFile(cat.PresenceFilePath, list) != 1) return false;
        const int i = list.IndexOfName(key);
        if (i >= 0)
            list.Delete(i);
        else
            list.Add(key + QStringLiteral("=in"));
        if (SaveListToFile(cat.PresenceFilePath, list) != 1) return false;
        EmployeeLists().presenceList = list;
        PaintPresenceLamp(r, i >= 0 ? clSilver : clLime);
    }
    if (EventLogSwitches().CBoxTermProto && QFileInfo::exists(cat.PresenceLockPath))
        WriteEventLog(QStringLiteral("Löschfehl.~dvanwe %1").arg(key.left(10)));
    return false;
}

void OpenMonthOverview(Session&, int) {
    Modal(ClickWindows().ShowMonthOverview);
}

void OpenVacationAccount(Session& session, int) {
    session.staff.passwords.promptMode = 3;
    if (CheckAppointmentEditRight(session, 0) != 1) return;
    ShowVacationAccount(session, session.view.currentEmployeeKey, VacationAccountShow::Notice);
}

void OpenWeekOverview(Session& session, int) {
    WeekOverviewRequest& w = session.planner.weekOverview;
    w.WeekOverviewWeekIndex = 0;
    w.EmployeeKey = session.view.currentEmployeeKey;
    const int mode = session.view.viewMode;
    session.view.viewMode = 1;
    UpdateDateCaptions(session);
    w.MonthCaption = session.planner.view.ZeigTagSText;
    session.view.viewMode = mode;
    if (mode != 1) UpdateDateCaptions(session);  // the window's own caption again
    Modal(ClickWindows().ShowWeekOverview);
}

void OpenContact(Session&, int r) {
    ShowEmployeeContact(r);
}

bool AnyButton(const MouseFlags&) {
    return true;
}

// The three parts of the name field (172 wide: borders at 52, 104 and 156).
void NameField(const Click& c, int r) {
    const int third = (NameColumnWidth - 16) / 3, twoThirds = (2 * NameColumnWidth - 32) / 3;
    struct Part {
        int from, to;
        bool (*buttons)(const MouseFlags&);
        void (*action)(Session& session, int row);
    };
    const Part parts[] = {
        {WindowLayout().gridLeft, WindowLayout().gridLeft + third, [](const MouseFlags& f) { return f.left && !f.ctrl; }, OpenMonthOverview},
        {WindowLayout().gridLeft, WindowLayout().gridLeft + third, [](const MouseFlags& f) { return f.right && !f.ctrl; }, OpenVacationAccount},
        {WindowLayout().gridLeft + third, WindowLayout().gridLeft + twoThirds, AnyButton, OpenWeekOverview},
        {WindowLayout().gridLeft + twoThirds, WindowLayout().gridLeft + NameColumnWidth - 16, AnyButton, OpenContact},
    };
    for (const Part& p : parts) {
        if (!Inside(p.from, c.x, p.to) || !p.buttons(c.flags) || !RowHasEmployee(ActiveSession(), r)) continue;
        View().currentEmployeeKey = EmployeeKeyOfRow(ActiveSession(), r);
        p.action(c.session, r);
    }
}

// Presence lamp and name field of row r; true when the handler ends.
bool RowTail(const Click& c, int r) {
    if (RowHasEmployee(ActiveSession(), r) && Inside(WindowLayout().gridLeft - 11, c.x, WindowLayout().gridLeft - 1) && TogglePresence(r)) return true;
    NameField(c, r);
    return false;
}

// ---- The areas, in the order they are tested -----------------------------------

bool MiniCalendarWeekNumbers(const Click& c) {
    const int L0 = WindowLayout().miniCalendarLeft, T0 = WindowLayout().miniCalendarTop, CH = MiniCalendarCellHeight;
    if (!(Inside(L0 - 30, c.x, L0 - 8) && Inside(T0 - 2, c.y, T0 + 6 * CH - 2))) return false;
    const int rows = DisplayedMonth().grid.DayCount + DisplayedMonth().grid.FirstWeekday - 1 > 35 ? 6 : 5;
    for (int a = 0; a < rows; ++a) {
        if (!Inside(a * CH + T0, c.y, (a + 1) * CH + T0)) continue;
        const int first = DisplayedMonth().grid.Rows[a][1];
        if (first == kUnusedRow) break;  // a February of four weeks
        View().shownDay = first;
        Planner().MiniCalendarDaysOnly = 1;
        PaintMiniCalendar(ActiveSession());
        ShowWeekViewMode();
        break;
    }
    return false;
}

bool MiniCalendarDays(const Click& c) {
    const int L0 = WindowLayout().miniCalendarLeft, T0 = WindowLayout().miniCalendarTop, CW = MiniCalendarCellWidth, CH = MiniCalendarCellHeight;
    if (!(Inside(L0, c.x, L0 + 7 * CW) && Inside(T0 - 2, c.y, T0 + 6 * CH - 2))) return false;
    const int start = DisplayedMonth().grid.FirstWeekday;
    for (int q = 0; q < 6; ++q) {
        for (int i = 0; i < 7; ++i) {
            const int n = 7 * q + i + 1;
            if (!(start <= n && n < DisplayedMonth().grid.FirstWeekday + DisplayedMonth().grid.DayCount)) continue;
            if (!(Inside(L0 + i * CW, c.x, L0 + (i + 1) * CW) && Inside(T0 + q * CH - 2, c.y, T0 + (q + 1) * CH - 2)))
                continue;
            View().viewMode = 0;
            ShowDay(n - start + 1);
            SetDayMonthNames(ActiveSession());
            if (!PublicHolidays().caption.isEmpty()) ClearHolidayName();
            Planner().MiniCalendarDaysOnly = 1;
            PaintMiniCalendar(ActiveSession());
            PaintDayView();
            UpdateDateCaptions(ActiveSession());
            return false;
        }
    }
    return false;
}

bool LegendQuickKinds(const Click& c) {
    const QPoint o = LegendGroupOrigin(ActiveSession(), 4);
    const int lx = o.x(), ly = o.y();
    if (!(Inside(lx, c.x, lx + 120) && Inside(ly, c.y, ly + 52))) return false;
    PlannerState& s = Planner();
    struct Band {
        int top;
        const char* kind;
        int offset;
    };
    for (const Band& b : {Band{0, "G", 8}, Band{16, "U", 24}, Band{32, "K", 40}}) {
        if (!Inside(ly + b.top, c.y, ly + b.top + 16)) continue;
        s.QuickEntryKind = QString::fromLatin1(b.kind);
        s.QuickKindMarkerOffset = b.offset;
    }
    Canvas& cv = ViewCanvas();
    const int m = s.QuickKindMarkerOffset;
    cv.Draw(lx + 26, ly, Tiles().LegendMarkerBitmap);
    cv.PenColor = clBlack;
    cv.BrushClear = true;
    cv.Ellipse(lx + 28, ly + m, lx + 32, ly + m + 4);
    cv.BrushClear = false;
    SurfaceChanged(ActiveSession());
    return false;
}

bool DayViewRows(const Click& c) {
    if (c.y < BevelTop() || View().viewMode != 0) return false;
    const PlannerGeometry g = Geometry();
    for (int r = 0; r < View().rowsPerPage; ++r) {
        if (!RowHasEmployee(ActiveSession(), r) || !Inside(WindowLayout().gridLeft - 11, c.x, x0() + g.DayAreaWidth) || !Inside(Yr(r) - 6, c.y, Yr(r) + 16))
            continue;
        if (c.x > x0()) {
            View().currentEmployeeKey = EmployeeKeyOfRow(ActiveSession(), r);
            DayCell cell;
            cell.row = r;
            cell.dayViewFlag = 1;
            cell.caption = DialogCaption::DayView;
            cell.lookup = ItemLookup::AbsoluteSpans;
            cell.countError = kDayViewCountError;
            CellActions(cell, c);
        }
        if (RowTail(c, r)) return true;
    }
    return false;
}

DayCell MonthCell(int r, int left, int width) {
    DayCell cell;
    cell.row = r;
    cell.hasBox = true;
    cell.box = Box{left, Yr(r) - 4, left + width, Yr(r) + 16};
    return cell;
}

bool MonthView(const Click& c) {
    if (c.y < BevelTop() || View().viewMode != 1) return false;
    const PlannerGeometry g = Geometry();
    const int p = g.MonthFirstDayPosition, cw = g.MonthCellWidth, days = DisplayedMonth().grid.DayCount;
    if (cw <= 0) return false;
    auto columnLeft = [&](int j) { return x0() + (j - 1) * cw; };  // j 1-based
    auto inColumn = [&](int j) { return columnLeft(j) <= c.x && c.x < columnLeft(j) + cw; };
    const bool header = Within(g.MonthFrameTop, c.y, g.MonthFrameTop + 15);

    if (header && c.x >= columnLeft(p)) {
        for (int j = 1; j <= g.MonthColumnCount; ++j) {
            const int d = j - p + 1;
            if (d < 1 || d > days || !inColumn(j)) continue;
            View().viewMode = 0;
            ShowDay(d);
            SetDayMonthNames(ActiveSession());
            PaintMiniCalendar(ActiveSession());
            PaintDayView();
            UpdateDateCaptions(ActiveSession());
        }
    }

    const bool edgeCellBand = Within(g.MonthFrameTop + 16, c.y, g.MonthFrameBottom + 1);
    for (int r = 0; r < View().rowsPerPage; ++r) {
        if (!RowHasEmployee(ActiveSession(), r)) continue;
        const bool band = InRowBand(c, r);
        if (band && Inside(WindowLayout().gridLeft - 11, c.x, columnLeft(p + days))) {
            if (c.x >= columnLeft(p) - 1) {
                const int j = c.x >= x0() ? (c.x - x0()) / cw + 1 : 0;
                if (Within(1, j - p + 1, days)) View().shownDay = j - p + 1;  // the pixel left of the 1st keeps the day
                Planner().MiniCalendarDaysOnly = 1;
                PaintMiniCalendar(ActiveSession());
                SetDayMonthNames(ActiveSession());
                View().currentEmployeeKey = EmployeeKeyOfRow(ActiveSession(), r);
                CellActions(MonthCell(r, columnLeft(j), cw), c);
            }
            if (RowTail(c, r)) return true;
        }
        const EdgeColumns edges[] = {
            {View().showPreviousMonthDays == 1, x0(), g.MonthFirstDayLeft, 1, p, 1, MonatM_SBtnClick},
            {View().showNextMonthDays == 1, g.MonthLastDayRight + 1, g.MonthColumnsRight - 1, g.MonthNextDayPosition,
             g.MonthColumnCount, 2, MonatP_SBtnClick}};
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                const int tickerDay =
                    e.context == 1 ? PreviousMonthDayCount() - p + j + 1 : j - g.MonthNextDayPosition + 1;
                if (header) {
                    ShowNeighbourDay(tickerDay, e.show);
                    return true;
                }
                if (edgeCellBand && band) {
                    EdgeDayActions({e.context, false, tickerDay, MonthCell(r, columnLeft(j), cw)}, c);
                    return true;
                }
            }
        }
    }

    // The week numbers under the rows.
    if (Within(g.MonthFrameBottom, c.y, g.MonthFrameBottom + 15) && c.x > x0()) {
        for (int k = 0; k < g.MonthWeekLabelCount && k < 6; ++k) {
            const int left = x0() + 7 * k * cw;
            if (!Inside(left, c.x, left + 16) || DisplayedMonth().grid.Rows[k][1] == kUnusedRow) continue;
            View().shownDay = DisplayedMonth().grid.Rows[k][1];
            PaintMiniCalendar(ActiveSession());
            ShowWeekViewMode();
        }
        if (View().showNextMonthDays == 1) {
            // Only columns that exist, so the day is one of the next month.
            for (int j = g.MonthNextDayPosition - 1; j < g.MonthColumnCount; ++j) {
                if (j % 7 != 0 || !Within(x0() + j * cw, c.x, x0() + (j + 1) * cw)) continue;
                StepMonthForwardToFirst();
                View().shownDay = j - g.MonthNextDayPosition + 2;
                PaintMiniCalendar(ActiveSession());
                ShowWeekViewMode();
            }
        }
    }
    EdgeToggles(c, WorkstationSettingsState().monthShowsPreviousMonthDays,
                WorkstationSettingsState().monthShowsNextMonthDays, View().showPreviousMonthDays,
                View().showNextMonthDays, PaintMonthView);
    return false;
}

bool WeekView(const Click& c) {
    if (c.y < BevelTop() || View().viewMode != 2) return false;
    const PlannerGeometry g = Geometry();
    const int wcw = g.WeekDayColumnWidth, days = DisplayedMonth().grid.DayCount;
    const int A = DisplayedMonth().grid.Rows[g.WeekRow][0], B = DisplayedMonth().grid.Rows[g.WeekRow][1];
    // Day of the shown month in column j (0-based), 0 for none.
    auto dayOfColumn = [&](int j) {
        const int d = B + j + 1 - A;
        return j >= A - 1 && j < 7 && d <= days ? d : 0;
    };
    auto inColumn = [&](int j) { return Inside(x0() + j * wcw - 1, c.x, x0() + (j + 1) * wcw - 4); };
    const EdgeColumns edges[] = {
        {View().weekShowsPreviousMonth == 1, x0() + 1, g.MonthFirstDayLeft + 1, 0, g.WeekFirstColumn - 1, 1, WocM_SBtnClick},
        {View().weekShowsNextMonth == 1, g.MonthLastDayRight + 4, g.MonthColumnsRight - 2, g.WeekEndColumn, 6, 2,
         WocP_SBtnClick}};
    // The neighbour day in column j of edge e.
    auto edgeDay = [&](const EdgeColumns& e, int j) {
        return e.context == 1 ? PreviousMonthDayCount() - g.WeekFirstColumn + j + 2 : j - g.WeekEndColumn + 1;
    };

    if (Within(g.MonthFrameTop + 17, c.y, g.MonthFrameTop + 34)) {
        if (c.x > g.MonthFirstDayLeft) {
            for (int j = 0; j < 7; ++j) {
                if (!dayOfColumn(j) || !Inside(x0() + j * wcw, c.x, x0() + (j + 1) * wcw - 8)) continue;
                View().viewMode = 0;
                ShowDay(dayOfColumn(j));
                SetDayMonthNames(ActiveSession());
                PaintMiniCalendar(ActiveSession());
                PaintDayView();
                UpdateDateCaptions(ActiveSession());
            }
        }
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                ShowNeighbourDay(edgeDay(e, j), e.show);
                return true;
            }
        }
    }

    const bool edgeBand = Within(g.MonthFrameTop + 33, c.y, g.MonthFrameBottom);
    auto weekCell = [&](int r, int left, int right, const QString& countError) {
        DayCell cell;
        cell.row = r;
        cell.lookup = ItemLookup::CellSpans;
        cell.hasBox = true;
        cell.box = Box{left, Yr(r) - 4, right, Yr(r) + 16};
        cell.countError = countError;
        return cell;
    };
    for (int r = 0; r < View().rowsPerPage; ++r) {
        if (!RowHasEmployee(ActiveSession(), r) || !InRowBand(c, r)) continue;
        if (Inside(g.MonthFirstDayLeft, c.x, g.MonthLastDayRight)) {
            DayCell cell = weekCell(r, 0, 0, kWeekCountError);
            cell.hasBox = false;  // in the gap at a column's end the day stays and no cell is hit
            for (int j = 0; j < 7; ++j) {
                if (!dayOfColumn(j) || !Inside(x0() + j * wcw, c.x, x0() + (j + 1) * wcw - 4)) continue;
                View().shownDay = dayOfColumn(j);
                cell = weekCell(r, x0() + j * wcw - 1, x0() + (j + 1) * wcw - 8, kWeekCountError);
            }
            Planner().MiniCalendarDaysOnly = 1;
            PaintMiniCalendar(ActiveSession());
            SetDayMonthNames(ActiveSession());
            View().currentEmployeeKey = EmployeeKeyOfRow(ActiveSession(), r);
            CellActions(cell, c);
        }
        if (RowTail(c, r)) return true;
        // Neighbour days act only on a column that holds one.
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !edgeBand || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                EdgeDayActions({e.context, true, edgeDay(e, j),
                                weekCell(r, x0() + j * wcw - 4, x0() + (j + 1) * wcw - 12,
                                         e.context == 1 ? kWeekCountError : kWeekNextCountError)},
                               c);
                return true;
            }
        }
    }
    EdgeToggles(c, WorkstationSettingsState().weekShowsPreviousMonthDays,
                WorkstationSettingsState().weekShowsNextMonthDays, View().weekShowsPreviousMonth,
                View().weekShowsNextMonth, PaintWeekView);
    return false;
}

// The hit test: each area in turn; one that ends the handler returns true.
// A view's block runs while View().viewMode has its value, also when an earlier
// area just switched to it.
using AreaTest = bool (*)(const Click&);
const AreaTest kAreas[] = {MiniCalendarWeekNumbers, MiniCalendarDays, LegendQuickKinds,
                           DayViewRows,             MonthView,        WeekView};

}  // namespace

void FormMouseDown(Session& session, int x, int y, MouseFlags flags) {
    const Click c{session, x, y, flags};
    for (AreaTest area : kAreas)
        if (area(c)) return;
}
