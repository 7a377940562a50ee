/*
 * Finds out what a mouse press in the planner hits and carries out the matching action.
 * FormMouseDown packs the press into a Click and offers it to the area tests in turn until one
 * returns true. The view tests turn a hit on an employee's day into a DayCell, and CellActions
 * picks the gestures by button and modifier keys. The actions take their day and employee from the
 * session, so the shown day and the current employee key must be set before an action runs.
 * Refusals met on the way are gathered in one list, in the order they arise, and returned to the
 * window.
 */
#include "planner/clickdispatch.h"

#include <QFileInfo>
#include <cmath>

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/eventlog.h"
#include "appointments/monthfile.h"
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/changemerge.h"
#include "core/employeelists.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/lockfiles.h"
#include "core/mainlayout.h"
#include "core/modaldialog.h"
#include "core/noticewindow.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "planner/daybar.h"
#include "planner/hover.h"
#include "planner/minicalendar.h"
#include "planner/navigation.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "recurring/daydialoglist.h"
#include "staff/passwords.h"
#include "staff/workstationsettings.h"

// The leading :: is needed, because inside the class the method's own name hides the free
// function. The session's quickEntryTalk is passed along, so callers of these methods need not
// supply it.
std::vector<Refusal> PlannerClickActions::QuickFullDayEntry(PlannerLayer& session) {
    return ::QuickFullDayEntry(session, &session.planner.quickEntryTalk);
}
std::vector<Refusal> PlannerClickActions::ToggleSickDay(PlannerLayer& session) {
    return ::ToggleSickDay(session, &session.planner.quickEntryTalk);
}
std::vector<Refusal> PlannerClickActions::PasteClipboardAppointment(PlannerLayer& session, PasteMode mode) {
    return PasteIntoDay(session, mode, &session.planner.quickEntryTalk);
}
// Serves copying as well as cutting: CopyOrCut calls it for both and removes the appointment in a
// separate step afterwards.
Refusal PlannerClickActions::CutSelectedAppointment(PlannerLayer& session) {
    return ::CutSelectedAppointment(session);
}

namespace {

// The text tells where the count failed: the day view, the week view, or a day of the next month
// in the week view. Month cells carry no such text.
const QString kDayViewCountError = QStringLiteral("Fehler TÜ 11900: Anzahl vorhandene Termine stimmt nicht");
const QString kWeekCountError = QStringLiteral("Fehler WÜ 12844: Anzahl vorhandene Termine stimmt nicht");
const QString kWeekNextCountError = QStringLiteral("Fehler WÜ 13628: Anzahl vorhandene Termine stimmt nicht");

// Lives for one press. The session and the refusal list are references, so helpers taking a const
// Click can still change both.
struct Click {
    PlannerLayer& session;
    int x, y;
    MouseFlags flags;
    std::vector<Refusal>& refused;  // what the window tells after the press
};

// Bounds are strict unless a test says otherwise.
bool Inside(int low, int v, int high) {
    return low < v && v < high;
}
// Includes both bounds, unlike Inside: for 0 and 5, Inside accepts 1 to 4 and Within 0 to 5. Two
// Inside ranges that share a border leave the border pixel to neither.
bool Within(int low, int v, int high) {
    return low <= v && v <= high;
}

int x0(PlannerLayer& session) {
    return DayAreaLeft(session);
}
int Yr(PlannerLayer& session, int r) {
    return RowBaseLine(session, r);
}
// Covers 19 pixels, from 3 above the row's base line to 15 below it.
bool InRowBand(PlannerLayer& session, const Click& c, int r) {
    return Inside(Yr(session, r) - 4, c.y, Yr(session, r) + 16);
}
int BevelTop(PlannerLayer& session) {
    return session.planner.geometry.GridBevelTop;
}

// Keeps the weekday in step with the day. The grid must already belong to the shown month, since
// the weekday is computed from that month's terms.
void ShowDay(PlannerLayer& session, int day) {
    session.view.shownDay = day;
    MonthGrid& month = session.shownMonth.grid;
    month.DayWeekday = WeekdayFromTerms(month.JanuaryWeekday, month.MonthShift, day);
}
// January steps back to December of the year before; other months stay within the shown year.
int PreviousMonthDayCount(PlannerLayer& session) {
    return session.view.shownMonth == 1 ? DaysInMonth(session.view.shownYear - 1, 12)
                                        : DaysInMonth(session.view.shownYear, session.view.shownMonth - 1);
}

void Modal(const Click& c, void (ClickWindows::*show)()) {
    PlannerLayer& session = c.session;
    // Until the main window is there, its windows cannot open.
    if (!session.planner.clickWindows.HasOwner())
        c.refused.push_back(Refusal::Stated(QString::fromUtf8(kNotYetAvailable)));
    {
        // Exists while the window's call runs and is destroyed when that call returns, hence the
        // block of its own.
        const ModalDialogShown shown;
        ((*session.planner.clickWindows).*show)();
    }
}

// ---- The cell actions ---------------------------------------------------------

enum class DialogCaption { DayView, Plain };
// Says how the pointer finds a ticker item: by its x in the window, by its x counted from the
// cell's left edge, or by the band and half of a month cell.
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
void OpenDayDialog(const Click& c, const DayCell& cell) {
    PlannerLayer& session = c.session;
    TickerState& t = session.planner.ticker;
    if (!t.tickerDateCaption.isEmpty()) {
        // Caption and key are emptied before the repaint, so the bar is painted from the cleared
        // state. The hovered day goes to 0, which is no day of a month, so the cell hovered last
        // is no longer remembered.
        t.tickerDateCaption.clear();
        t.tickerEmployeeKey.clear();
        PaintDayBar(session, 99, cell.dayViewFlag);
        t.LastHoveredDay = 0;
        t.LastHoveredRow = 99;
    }
    // One caption from every view, so the dialog reads the same however it was opened.
    session.appointments.dayEditGates.shownDayCaption =
        QString::asprintf("%s, %2.2i.%2.2i.%4.4i", qUtf8Printable(session.shownMonth.weekdayName),
                          session.view.shownDay, session.view.shownMonth, session.view.shownYear);
    Modal(c, &ClickWindows::ShowDayDialog);
    // Runs after the dialog has closed, so the list takes in what was changed there.
    // EdgeDayActions sets the caption to Plain, which skips this step.
    if (cell.caption == DialogCaption::DayView) BuildDayAppointmentList(session);
}

// An empty date caption means that the ticker shows no day, and then there is nothing to repaint.
void RefreshTicker(PlannerLayer& session, const DayCell& cell) {
    if (!session.planner.ticker.tickerDateCaption.isEmpty()) PaintDayBar(session, 1, cell.dayViewFlag);
}

// A quick entry on the clicked employee-day.
void QuickEntry(const Click& c, const DayCell& cell,
                const std::function<std::vector<Refusal>(PlannerLayer&)>& entry) {
    PlannerLayer& session = c.session;
    // Counts rows from 1: row 2 at a row height of 24 gives 72, the lower end of the row. It is
    // set before the entry runs, because the entry receives just the session.
    session.planner.view.ClickedRowOffset = (cell.row + 1) * session.windowLayout.rowHeight;
    for (Refusal& refused : entry(session)) c.refused.push_back(std::move(refused));
    // From the day view the ticker day follows the shown day, before the repaint below. For other
    // cells it stays as it is; EdgeDayActions has set it already for a neighbour month's day.
    if (cell.caption == DialogCaption::DayView) session.planner.ticker.TickerDay = session.view.shownDay;
    RefreshTicker(session, cell);
}

// The ticker item whose span holds x: the nearest start wins, the first on a tie.
int SpanItemAt(PlannerLayer& session, int x) {
    const auto& spans = session.planner.tickerHits.ItemSpans;
    int best = -1;
    // A start of 9999 ends the used part of the table.
    for (int i = 0; i < static_cast<int>(spans.size()) && spans[i].first != 9999; ++i) {
        // With spans 10 to 50 and 30 to 40, x 35 lies in both; the distances to the starts are 25
        // and 5, so the second wins. The strict comparison keeps the earlier one when the starts
        // are equal.
        if (spans[i].first <= x && x <= spans[i].second &&
            (best < 0 || x - spans[i].first < x - spans[best].first))
            best = i;
    }
    return best;
}

// A month cell holds five bands of a morning and an afternoon half.
int SlotItemAt(PlannerLayer& session, const Box& cell, int x, int y) {
    const int width = cell.right - cell.left, half = width / 2, band = (cell.bottom - cell.top) / 5;
    const int dx = x - cell.left, dy = y - cell.top;
    // Keeps the band index between 0 and 4 and prevents a division by zero in a very low cell. In
    // a cell 20 high a band is 4, so dy 13 is band 3 and dy 20 is already outside.
    if (band <= 0 || dy < 0 || dy >= 5 * band) return -1;
    const auto& pair = session.planner.tickerHits.HalfDayItems[dy / band];
    // The halves meet one pixel before the middle: at a width of 24, dx 0 to 10 is the morning and
    // 11 to 24 the afternoon.
    if (0 <= dx && dx < half - 1) return pair.first;
    if (half - 1 <= dx && dx <= width) return pair.second;
    return -1;
}

// Copy (and for a cut, removal) of the ticker item under the pointer.
void CopyOrCut(const DayCell& cell, const Click& c, bool cut) {
    PlannerLayer& session = c.session;
    // A press in a column gap or beside the box ends here without a message. Day view cells have
    // no box; there the x position alone decides.
    if (cell.lookup != ItemLookup::AbsoluteSpans &&
        !(cell.hasBox && Within(cell.box.left, c.x, cell.box.right) &&
          Within(cell.box.top, c.y, cell.box.bottom)))
        return;
    int item = -1;
    switch (cell.lookup) {
        case ItemLookup::AbsoluteSpans:
            item = SpanItemAt(session, c.x);
            break;
        case ItemLookup::CellSpans:
            item = SpanItemAt(session, c.x - cell.box.left);
            break;
        case ItemLookup::HalfDaySlots:
            item = SlotItemAt(session, cell.box, c.x, c.y);
            break;
    }
    // The hit tables are the ticker's record of one employee-day; with the strip
    // hidden they may belong to another one, and then they name nothing here.
    const TickerHitTables& hits = session.planner.tickerHits;
    const bool recordFits = hits.Key == session.view.currentEmployeeKey &&
                            hits.Year == session.view.shownYear && hits.Month == session.view.shownMonth &&
                            hits.Day == session.view.shownDay;
    // No item under the pointer and a record of another employee-day get the same notice, as in
    // both cases nothing here can be copied.
    if (item < 0 || !recordFits) {
        c.refused.push_back(Refusal::Stated(kNoAppointmentHere, ShownAs::Notice));
        return;
    }
    // The hit tables and the item list are separate, so an index from one may lie beyond the end
    // of the other. Reading tickerItems further down relies on this check.
    if (item >= session.planner.tickerItems.Count()) {
        c.refused.push_back(cell.countError.isEmpty() ? Refusal::Stated(kNoAppointmentHere, ShownAs::Notice)
                                                      : Refusal::Stated(cell.countError));
        return;
    }
    // The copy receives nothing but the session, so the chosen item and the key of its day must be
    // stored there first.
    session.appointments.dayEditGates.DayDescriptionKeys = StringList{session.planner.tickerItems[item]};
    session.appointments.dayStore.dayEntryKey =
        DayKey(session.view.shownYear, session.view.shownMonth, session.view.shownDay,
               session.view.currentEmployeeKey);

    // A reference into the session: the question window can set the flag there, and the test after
    // it sees the answer. The earlier value is kept for a copy that is refused.
    bool& overwriteAllowed = session.appointments.clipboardOverwriteAllowed;
    const bool allowedBefore = overwriteAllowed;
    if (!overwriteAllowed) {
        if (session.workstation.noCopyCutQuestion) {
            overwriteAllowed = true;
        } else {
            session.planner.clickWindows->AskOverwriteQuestion();  // its OK allows overwriting
        }
    }
    // Without permission the press ends with the clipboard and the appointment unchanged, and no
    // refusal is added.
    if (!overwriteAllowed) return;
    // The copy comes first for a cut too. If it is refused, the function returns before the
    // removal, so the appointment is not lost.
    if (Refusal refused = session.planner.clickActions->CutSelectedAppointment(session)) {
        c.refused.push_back(std::move(refused));
        // A refused copy leaves the clipboard as it was.
        overwriteAllowed =
            session.appointments.clipboard.AppointmentClipboardEntry.isEmpty() || allowedBefore;
        return;
    }
    // The removal goes through the paste action in its Remove mode, with the row offset prepared
    // as QuickEntry does it.
    if (cut) {
        session.planner.view.ClickedRowOffset = (cell.row + 1) * session.windowLayout.rowHeight;
        for (Refusal& refused :
             session.planner.clickActions->PasteClipboardAppointment(session, PasteMode::Remove))
            c.refused.push_back(std::move(refused));
        RefreshTicker(session, cell);
    }
    // The clipboard now holds a fresh copy, so the next copy asks before replacing it. A paste
    // gives the permission again.
    overwriteAllowed = false;
}

// The five tests of a cell, made one after the other: several button flags
// run every matching action.
enum class Gesture { DayDialog, FullDay, SickDay, Paste, CopyCut };
struct GestureRule {
    Gesture gesture;
    bool (*matches)(const MouseFlags&);
};
// Left and right pressed together without modifiers match the first two rules, so the day dialog
// comes first and the full-day entry after it. Ctrl with Shift and the left button matches CopyCut
// alone, because Paste requires Shift to be up.
const GestureRule kGestures[] = {
    {Gesture::DayDialog, [](const MouseFlags& f) { return f.left && !f.ctrl && !f.shift; }},
    {Gesture::FullDay, [](const MouseFlags& f) { return f.right && !f.ctrl && !f.shift; }},
    {Gesture::SickDay, [](const MouseFlags& f) { return f.middle && !f.ctrl && !f.shift; }},
    {Gesture::Paste, [](const MouseFlags& f) { return f.ctrl && f.left && !f.shift; }},
    {Gesture::CopyCut, [](const MouseFlags& f) { return f.shift && (f.left || f.right); }},
};

void RunGesture(Gesture g, const DayCell& cell, const Click& c) {
    PlannerLayer& session = c.session;
    switch (g) {
        case Gesture::DayDialog:
            OpenDayDialog(c, cell);
            break;
        case Gesture::FullDay:
            QuickEntry(c, cell, [](PlannerLayer& session) {
                return session.planner.clickActions->QuickFullDayEntry(session);
            });
            break;
        case Gesture::SickDay:
            QuickEntry(c, cell, [](PlannerLayer& session) {
                return session.planner.clickActions->ToggleSickDay(session);
            });
            break;
        case Gesture::Paste:
            QuickEntry(c, cell, [](PlannerLayer& session) {
                return session.planner.clickActions->PasteClipboardAppointment(session, PasteMode::Insert);
            });
            // The copied appointment has been used, so the next copy may replace it without the
            // question. This holds even when the paste was refused.
            session.appointments.clipboardOverwriteAllowed = true;
            break;
        case Gesture::CopyCut:
            // Shift with the left button cuts. Shift with the right button, or with Ctrl added,
            // copies and leaves the appointment in place.
            CopyOrCut(cell, c, c.flags.left && !c.flags.ctrl);
            break;
    }
}

// Expects the caller to have set the shown day and the current employee key. The loop does not
// stop at the first match, because one press may carry several gestures.
void CellActions(const DayCell& cell, const Click& c) {
    for (const GestureRule& rule : kGestures)
        if (rule.matches(c.flags)) RunGesture(rule.gesture, cell, c);
}

// ---- Days of the neighbour months --------------------------------------------

struct EdgeDay {
    int context;  // 1 previous, 2 next month
    bool weekView;
    // The day's number within the neighbour month, not within the shown one.
    int tickerDay;
    DayCell cell;
};

// Each action on a neighbour month's day goes there and back; the shown day,
// week row and pointer are as before.
void EdgeDayActions(const EdgeDay& e, const Click& c) {
    PlannerLayer& session = c.session;
    PlannerState& s = session.planner.view;
    // Marks for the length of the action which neighbour month is meant; it goes back to 0 at the
    // end.
    s.EdgeDayContext = e.context;
    // Pointer, day and week row are read before the first step, because the steps and the dialog
    // may change them.
    const QPoint pointer = session.planner.clickWindows->CursorPosition();
    const int day = session.view.shownDay, weekRow = session.planner.geometry.WeekRow;
    session.planner.ticker.TickerDay = e.tickerDay;
    session.view.currentEmployeeKey = EmployeeKeyOfRow(session, e.cell.row);
    const bool previous = e.context == 1;
    // The four pointers form two pairs of opposites. The dialog uses the Show pair, so the
    // neighbour month is shown behind it; the other gestures use the Step pair. For the previous
    // month in the month view these are ShowPreviousMonth with ShowNextMonth, and
    // StepMonthBackToFirst with StepMonthForwardToFirst.
    void (*show)(PlannerLayer&) = e.weekView ? (previous ? ShowPreviousWeek : ShowNextWeek)
                                             : (previous ? ShowPreviousMonth : ShowNextMonth);
    void (*showBack)(PlannerLayer&) = e.weekView ? (previous ? ShowNextWeek : ShowPreviousWeek)
                                                 : (previous ? ShowNextMonth : ShowPreviousMonth);
    void (*step)(PlannerLayer&) = e.weekView ? (previous ? StepMonthBack : StepMonthForward)
                                             : (previous ? StepMonthBackToFirst : StepMonthForwardToFirst);
    void (*stepBack)(PlannerLayer&) = e.weekView
                                          ? (previous ? StepMonthForward : StepMonthBack)
                                          : (previous ? StepMonthForwardToFirst : StepMonthBackToFirst);
    for (const GestureRule& rule : kGestures) {
        if (!rule.matches(c.flags)) continue;
        if (rule.gesture == Gesture::DayDialog) {
            show(session);
            // Set after the step, so that the clicked day replaces whatever day the step left
            // behind.
            session.view.shownDay = e.tickerDay;
            if (!e.weekView) session.view.viewMode = ViewMode::Month;
            PaintMiniCalendar(session);
            DayCell cell = e.cell;
            cell.caption = DialogCaption::Plain;
            OpenDayDialog(c, cell);
            showBack(session);
        } else {
            step(session);
            // Needs the stepped month's grid, so it follows the step; the entry then finds the
            // right day and weekday in the session.
            ShowDay(session, e.tickerDay);
            RunGesture(rule.gesture, e.cell, c);
            stepBack(session);
        }
    }
    s.EdgeDayContext = 0;
    // Day and week row go back to the values saved above. The employee key is not put back: the
    // clicked row's employee stays the current one.
    session.view.shownDay = day;
    if (e.weekView) session.planner.geometry.WeekRow = weekRow;
    session.planner.clickWindows->SetCursorPosition(pointer);
}

// The days of one neighbour month at the edge of the month or week view.
struct EdgeColumns {
    bool shown;
    int from, to;                 // x bounds (exclusive)
    int firstColumn, lastColumn;  // columns examined
    int context;                  // 1 previous, 2 next month
    void (*show)(PlannerLayer&);  // the step that shows that month
};

// A header click on a neighbour month's day: that day in the day view.
void ShowNeighbourDay(PlannerLayer& session, int tickerDay, void (*step)(PlannerLayer&)) {
    // Day and view mode are set after the step, so they replace what the step chose. The painting
    // comes last, when month, day and mode fit together.
    session.planner.ticker.TickerDay = tickerDay;
    step(session);
    session.view.shownDay = tickerDay;
    session.view.viewMode = ViewMode::Day;
    PaintMiniCalendar(session);
    PaintDayView(session);
    ResetTickerLine(session);
}

// The "+" / "-" beside the header shows or hides a neighbour month's days.
void EdgeToggles(const Click& c, bool previousFixed, bool nextFixed, int& previous, int& next,
                 void (*repaint)(CoreSession&)) {
    PlannerLayer& session = c.session;
    if (!Inside(session.windowLayout.gridRowsTop - 21, c.y, session.windowLayout.gridRowsTop - 3)) return;
    // Works on the caller's own field, so month and week view each keep their own switches. The
    // field changes before the repaint, which learns of it through the session.
    auto flip = [&](int& shown) {
        shown = shown == 1 ? 0 : 1;
        if (shown == 1) session.poll.lastMonthCheckSecond = 0;
        repaint(session);
    };
    // A side that the workstation settings fix does not react to its toggle.
    if (!previousFixed && Inside(x0(session) - 28, c.x, x0(session) - 14)) flip(previous);
    const int right = session.planner.geometry.GridRight;
    if (!nextFixed && Inside(right - 8, c.x, right + 6)) flip(next);
}

// ---- Presence lamp and name field ---------------------------------------------

void PaintPresenceLamp(PlannerLayer& session, int r, TColor colour) {
    Canvas& cv = session.planner.canvas;
    // Pen and brush get the same colour, so the ellipse becomes a solid disc, 8 pixels wide and
    // high.
    cv.SetColour(colour);
    cv.Ellipse(session.windowLayout.gridLeft - 10, Yr(session, r) + 1, session.windowLayout.gridLeft - 2,
               Yr(session, r) + 9);
    SurfaceChanged(session);
}

// The presence list with the employee switched in or out, saved; true when
// he was in. Under the presence lock.
Outcome<bool> SwitchPresence(PlannerLayer& session, const QString& key) {
    const DataFolderCatalogue& cat = session.catalogue;
    StringList list;
    // Reads the file anew instead of using the list in memory, so that changes made by other
    // workstations are kept when the list is saved.
    if (Refusal refused = LoadData(session, cat.PresenceFilePath, list)) return refused;
    const int i = list.IndexOfName(key);
    if (i >= 0)
        list.Delete(i);
    else
        list.Add(key + QStringLiteral("=in"));
    if (Refusal refused = SaveList(cat.PresenceFilePath, list)) return refused;
    // Memory follows after a successful save; a refused save leaves the known list unchanged.
    session.employeeLists.presenceList = list;
    // The index was found before the change, so it tells the state before the switch.
    return i >= 0;
}

// Switches the row's employee in or out of the presence list. true: the handler ends.
bool TogglePresence(const Click& c, int r) {
    PlannerLayer& session = c.session;
    const QString key = EmployeeKeyOfRow(session, r);
    // Set before the right is tested, because that test finds the employee through the session.
    session.view.currentEmployeeKey = key;
    if (const EditGate right = TestAppointmentEditRight(session, EditRightFor::ShownEmployee); !right.open) {
        // The gate can be closed without a refusal; then the press ends without a message.
        if (right.refusal) c.refused.push_back(right.refusal);
        return false;
    }
    const DataFolderCatalogue& cat = session.catalogue;
    // Without a presence file nothing is switched and nothing is reported.
    if (!QFileInfo::exists(cat.PresenceFilePath)) return false;
    // In cloud mode the press switches nobody: it reloads the list, merges the change files and
    // shows a notice. The merge runs even if the reload was refused.
    if (session.folderSettings.cloudMode) {
        StringList list;
        if (Refusal refused = LoadData(session, cat.PresenceFilePath, list))
            c.refused.push_back(std::move(refused));
        else
            session.employeeLists.presenceList = list;
        MergePresenceChangeFiles(session);
        c.refused.push_back(Refusal::Stated(NoSyncNotice().text, ShownAs::Notice));
        return true;
    }
    {
        HeldLock lock(session, cat.PresenceLockName);
        if (!lock.Held()) {
            c.refused.push_back(lock.Refused());
            return false;
        }
        const Outcome<bool> wasIn = SwitchPresence(session, key);
        if (wasIn.Refused()) c.refused.push_back(wasIn.refusal);
        // Released by hand and not left to the destructor, so that a failure can be reported. It
        // happens before the result is judged, so a refused switch gives the lock back too.
        if (Refusal released = lock.Release()) c.refused.push_back(std::move(released));
        if (wasIn.Refused()) return false;
        // The lamp shows the new state: an employee who was in is now out and turns silver, one
        // who was out turns lime.
        PaintPresenceLamp(session, r, wasIn.value ? clSilver : clLime);
    }
    // The lock has been released by now, so a lock file that still exists was not deleted; this is
    // logged if the event log switch is on.
    if (session.eventLogSwitches.CBoxTermProto && QFileInfo::exists(cat.PresenceLockPath))
        WriteEventLog(session, QStringLiteral("Löschfehl.~dvanwe %1").arg(CutEmployeeKey(key)));
    return false;
}

// The row is unused; the parameter is there so that the function fits the action pointer of the
// name field's parts.
void OpenMonthOverview(const Click& c, int) {
    Modal(c, &ClickWindows::ShowMonthOverview);
}

void OpenVacationAccount(const Click& c, int) {
    PlannerLayer& session = c.session;
    // Asks for the right in the prompt mode for the employee or a vacation admin. A closed gate
    // ends here, before the account window opens.
    if (const EditGate right = TestAppointmentEditRight(session, EditRightFor::ShownEmployee,
                                                        PasswordPromptMode::EmployeeOrVacationAdmin);
        !right.open) {
        if (right.refusal) c.refused.push_back(right.refusal);
        return;
    }
    session.views.vacationAccount->ShowVacationAccount(session.view.currentEmployeeKey);
}

void OpenWeekOverview(const Click& c, int) {
    PlannerLayer& session = c.session;
    WeekOverviewRequest& w = session.planner.weekOverview;
    w.WeekOverviewWeekIndex = 0;
    w.EmployeeKey = session.view.currentEmployeeKey;
    const ViewMode mode = session.view.viewMode;
    // UpdateDateCaptions builds its text from the view mode. The mode is switched to Month just
    // long enough to take the month's caption for the overview, then put back.
    session.view.viewMode = ViewMode::Month;
    UpdateDateCaptions(session);
    w.MonthCaption = session.planner.view.dateCaption;
    session.view.viewMode = mode;
    if (mode != ViewMode::Month) UpdateDateCaptions(session);  // the window's own caption again
    Modal(c, &ClickWindows::ShowWeekOverview);
}

void OpenContact(const Click& c, int r) {
    if (Refusal refused = ShowEmployeeContact(c.session, r)) c.refused.push_back(std::move(refused));
}

bool AnyButton(const MouseFlags&) {
    return true;
}

// The three parts of the name field (172 wide: borders at 52, 104 and 156).
void NameField(const Click& c, int r) {
    PlannerLayer& session = c.session;
    const int third = (NameColumnWidth - 16) / 3, twoThirds = (2 * NameColumnWidth - 32) / 3;
    struct Part {
        int from, to;
        bool (*buttons)(const MouseFlags&);
        void (*action)(const Click& c, int row);
    };
    // The first third appears twice, once for each button, so left and right pressed together open
    // the month overview and then the vacation account. Ctrl blocks both.
    const Part parts[] = {
        {session.windowLayout.gridLeft, session.windowLayout.gridLeft + third,
         [](const MouseFlags& f) { return f.left && !f.ctrl; }, OpenMonthOverview},
        {session.windowLayout.gridLeft, session.windowLayout.gridLeft + third,
         [](const MouseFlags& f) { return f.right && !f.ctrl; }, OpenVacationAccount},
        {session.windowLayout.gridLeft + third, session.windowLayout.gridLeft + twoThirds, AnyButton,
         OpenWeekOverview},
        {session.windowLayout.gridLeft + twoThirds, session.windowLayout.gridLeft + NameColumnWidth - 16,
         AnyButton, OpenContact},
    };
    for (const Part& p : parts) {
        // The bounds are strict, so the pixel on a border between two parts starts nothing.
        if (!Inside(p.from, c.x, p.to) || !p.buttons(c.flags) || !RowHasEmployee(session, r)) continue;
        // The actions read the employee from the session, so the key must be there before they
        // start.
        session.view.currentEmployeeKey = EmployeeKeyOfRow(session, r);
        p.action(c, r);
    }
}

// Presence lamp and name field of row r; true when the handler ends.
bool RowTail(const Click& c, int r) {
    PlannerLayer& session = c.session;
    // The order of the conditions matters: TogglePresence runs only for a press on the lamp of a
    // row with an employee. If it returns false, the name field is tested too.
    if (RowHasEmployee(session, r) &&
        Inside(session.windowLayout.gridLeft - 11, c.x, session.windowLayout.gridLeft - 1) &&
        TogglePresence(c, r))
        return true;
    NameField(c, r);
    return false;
}

// ---- The areas, in the order they are tested -----------------------------------

bool MiniCalendarWeekNumbers(const Click& c) {
    PlannerLayer& session = c.session;
    const int L0 = session.windowLayout.miniCalendarLeft, T0 = session.windowLayout.miniCalendarTop,
              CH = MiniCalendarCellHeight;
    if (!(Inside(L0 - 30, c.x, L0 - 8) && Inside(T0 - 2, c.y, T0 + 6 * CH - 2))) return false;
    // Counts the cells from the start of the first row: 31 days from weekday 6 need 36 cells and
    // so six rows, while 30 days need 35 and fit into five.
    const int rows = session.shownMonth.grid.DayCount + session.shownMonth.grid.FirstWeekday - 1 > 35 ? 6 : 5;
    for (int a = 0; a < rows; ++a) {
        if (!Inside(a * CH + T0, c.y, (a + 1) * CH + T0)) continue;
        const int first = session.shownMonth.grid.Rows[a][1];
        if (first == kUnusedRow) break;  // a February of four weeks
        // The week to show is found through the shown day, so the first day of the clicked row is
        // set before the view changes.
        session.view.shownDay = first;
        session.planner.view.MiniCalendarDaysOnly = 1;
        PaintMiniCalendar(session);
        ShowWeekViewMode(session);
        break;
    }
    return false;
}

bool MiniCalendarDays(const Click& c) {
    PlannerLayer& session = c.session;
    const int L0 = session.windowLayout.miniCalendarLeft, T0 = session.windowLayout.miniCalendarTop,
              CW = MiniCalendarCellWidth, CH = MiniCalendarCellHeight;
    if (!(Inside(L0, c.x, L0 + 7 * CW) && Inside(T0 - 2, c.y, T0 + 6 * CH - 2))) return false;
    const int start = session.shownMonth.grid.FirstWeekday;
    for (int q = 0; q < 6; ++q) {
        for (int i = 0; i < 7; ++i) {
            // Numbers the cells from 1. If the month starts on weekday 3, the first cell of the
            // second row is number 8 and holds day 6; cells before the 1st and after the last day
            // are skipped.
            const int n = 7 * q + i + 1;
            if (!(start <= n && n < session.shownMonth.grid.FirstWeekday + session.shownMonth.grid.DayCount))
                continue;
            if (!(Inside(L0 + i * CW, c.x, L0 + (i + 1) * CW) &&
                  Inside(T0 + q * CH - 2, c.y, T0 + (q + 1) * CH - 2)))
                continue;
            session.view.viewMode = ViewMode::Day;
            // The new day goes in before names, calendar, view and captions are redone, since
            // these take everything from the session.
            ShowDay(session, n - start + 1);
            SetDayMonthNames(session);
            // A holiday name still on display belongs to the day shown before.
            if (!session.publicHolidays.caption.isEmpty()) ClearHolidayName(session);
            session.planner.view.MiniCalendarDaysOnly = 1;
            PaintMiniCalendar(session);
            PaintDayView(session);
            UpdateDateCaptions(session);
            return false;
        }
    }
    return false;
}

bool LegendQuickKinds(const Click& c) {
    PlannerLayer& session = c.session;
    const QPoint o = LegendGroupOrigin(session, 4);
    const int lx = o.x(), ly = o.y();
    if (!(Inside(lx, c.x, lx + 120) && Inside(ly, c.y, ly + 52))) return false;
    PlannerState& s = session.planner.view;
    struct Band {
        int top;
        const char* kind;
        int offset;
    };
    // Three bands of 16 pixels: a press 20 below the top falls into the second, which sets kind U
    // and puts the marker at 24. On a border pixel or below the last band the earlier choice
    // stays.
    for (const Band& b : {Band{0, "G", 8}, Band{16, "U", 24}, Band{32, "K", 40}}) {
        if (!Inside(ly + b.top, c.y, ly + b.top + 16)) continue;
        s.QuickEntryKind = QString::fromLatin1(b.kind);
        s.QuickKindMarkerOffset = b.offset;
    }
    Canvas& cv = session.planner.canvas;
    const int m = s.QuickKindMarkerOffset;
    // The bitmap is drawn first to cover the old marker; the ring then goes on top at the current
    // offset.
    cv.Draw(lx + 26, ly, session.planner.tiles.LegendMarkerBitmap);
    cv.PenColor = clBlack;
    // A clear brush leaves just the outline of the ring. It is switched back afterwards so that
    // later shapes are filled.
    cv.BrushClear = true;
    cv.Ellipse(lx + 28, ly + m, lx + 32, ly + m + 4);
    cv.BrushClear = false;
    SurfaceChanged(session);
    return false;
}

bool DayViewRows(const Click& c) {
    PlannerLayer& session = c.session;
    if (c.y < BevelTop(session) || session.view.viewMode != ViewMode::Day) return false;
    // A copy, not a reference: the actions may repaint and change the geometry, while the loop
    // must go on with the borders that were valid at the press.
    const PlannerGeometry g = session.planner.geometry;
    for (int r = 0; r < session.view.rowsPerPage; ++r) {
        if (!RowHasEmployee(session, r) ||
            !Inside(session.windowLayout.gridLeft - 11, c.x, x0(session) + g.DayAreaWidth) ||
            !Inside(Yr(session, r) - 6, c.y, Yr(session, r) + 16))
            continue;
        // Right of the name column lies the day area. RowTail below runs in either case and tests
        // its own x ranges.
        if (c.x > x0(session)) {
            session.view.currentEmployeeKey = EmployeeKeyOfRow(session, r);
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

// The box has the same upper and lower limit as InRowBand. The count error stays empty, so an
// index beyond the items ends in the ordinary notice.
DayCell MonthCell(PlannerLayer& session, int r, int left, int width) {
    DayCell cell;
    cell.row = r;
    cell.hasBox = true;
    cell.box = Box{left, Yr(session, r) - 4, left + width, Yr(session, r) + 16};
    return cell;
}

bool MonthView(const Click& c) {
    PlannerLayer& session = c.session;
    if (c.y < BevelTop(session) || session.view.viewMode != ViewMode::Month) return false;
    const PlannerGeometry g = session.planner.geometry;
    const int p = g.MonthFirstDayPosition, cw = g.MonthCellWidth, days = session.shownMonth.grid.DayCount;
    // The column is found further down by dividing by this width.
    if (cw <= 0) return false;
    auto columnLeft = [&](int j) { return x0(session) + (j - 1) * cw; };  // j 1-based
    // Includes the left edge and excludes the right one, so an x on a border belongs to exactly
    // one column.
    auto inColumn = [&](int j) { return columnLeft(j) <= c.x && c.x < columnLeft(j) + cw; };
    const bool header = Within(g.MonthFrameTop, c.y, g.MonthFrameTop + 15);

    if (header && c.x >= columnLeft(p)) {
        for (int j = 1; j <= g.MonthColumnCount; ++j) {
            // The 1st lies in column p: with p 3, column 5 is day 3. Columns outside the month
            // give numbers below 1 or above its length and are skipped.
            const int d = j - p + 1;
            if (d < 1 || d > days || !inColumn(j)) continue;
            session.view.viewMode = ViewMode::Day;
            ShowDay(session, d);
            SetDayMonthNames(session);
            PaintMiniCalendar(session);
            PaintDayView(session);
            UpdateDateCaptions(session);
        }
    }

    const bool edgeCellBand = Within(g.MonthFrameTop + 16, c.y, g.MonthFrameBottom + 1);
    for (int r = 0; r < session.view.rowsPerPage; ++r) {
        if (!RowHasEmployee(session, r)) continue;
        const bool band = InRowBand(session, c, r);
        if (band && Inside(session.windowLayout.gridLeft - 11, c.x, columnLeft(p + days))) {
            if (c.x >= columnLeft(p) - 1) {
                // Column 0 stands for a pixel left of the first column. The division alone would
                // not show it, as it rounds towards zero and would give column 1 for an x just
                // left of the edge.
                const int j = c.x >= x0(session) ? (c.x - x0(session)) / cw + 1 : 0;
                if (Within(1, j - p + 1, days))
                    session.view.shownDay = j - p + 1;  // the pixel left of the 1st keeps the day
                // Calendar and day names are redone for the new day before the gestures run,
                // because the day dialog builds its caption from them.
                session.planner.view.MiniCalendarDaysOnly = 1;
                PaintMiniCalendar(session);
                SetDayMonthNames(session);
                session.view.currentEmployeeKey = EmployeeKeyOfRow(session, r);
                CellActions(MonthCell(session, r, columnLeft(j), cw), c);
            }
            if (RowTail(c, r)) return true;
        }
        const EdgeColumns edges[] = {
            {session.view.showPreviousMonthDays == 1, x0(session), g.MonthFirstDayLeft, 1, p, 1,
             ShowPreviousMonth},
            {session.view.showNextMonthDays == 1, g.MonthLastDayRight + 1, g.MonthColumnsRight - 1,
             g.MonthNextDayPosition, g.MonthColumnCount, 2, ShowNextMonth}};
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                // The column before the 1st holds the previous month's last day: with 31 days and
                // p 4, column 3 gives 31 - 4 + 3 + 1 = 31. The next month starts with 1 in its
                // first column.
                const int tickerDay = e.context == 1 ? PreviousMonthDayCount(session) - p + j + 1
                                                     : j - g.MonthNextDayPosition + 1;
                if (header) {
                    ShowNeighbourDay(session, tickerDay, e.show);
                    // Ends the press, because month and view have changed and the borders copied
                    // above no longer fit the picture.
                    return true;
                }
                if (edgeCellBand && band) {
                    EdgeDayActions({e.context, false, tickerDay, MonthCell(session, r, columnLeft(j), cw)},
                                   c);
                    return true;
                }
            }
        }
    }

    // The week numbers under the rows.
    if (Within(g.MonthFrameBottom, c.y, g.MonthFrameBottom + 15) && c.x > x0(session)) {
        // A label stands at every seventh column and reacts on 15 pixels. The limit of 6 keeps k
        // within the rows of the month grid.
        for (int k = 0; k < g.MonthWeekLabelCount && k < 6; ++k) {
            const int left = x0(session) + 7 * k * cw;
            if (!Inside(left, c.x, left + 16) || session.shownMonth.grid.Rows[k][1] == kUnusedRow) continue;
            session.view.shownDay = session.shownMonth.grid.Rows[k][1];
            PaintMiniCalendar(session);
            ShowWeekViewMode(session);
        }
        if (session.view.showNextMonthDays == 1) {
            // Only columns that exist, so the day is one of the next month.
            for (int j = g.MonthNextDayPosition - 1; j < g.MonthColumnCount; ++j) {
                if (j % 7 != 0 || !Within(x0(session) + j * cw, c.x, x0(session) + (j + 1) * cw)) continue;
                StepMonthForwardToFirst(session);
                // Here j counts from 0 and the position from 1, hence the 2: with the next month
                // starting in column 34, j 35 is its day 3. The multiple of 7 picks the first
                // column of a week.
                session.view.shownDay = j - g.MonthNextDayPosition + 2;
                PaintMiniCalendar(session);
                ShowWeekViewMode(session);
            }
        }
    }
    EdgeToggles(c, session.workstation.monthShowsPreviousMonthDays,
                session.workstation.monthShowsNextMonthDays, session.view.showPreviousMonthDays,
                session.view.showNextMonthDays, PaintMonthView);
    return false;
}

bool WeekView(const Click& c) {
    PlannerLayer& session = c.session;
    if (c.y < BevelTop(session) || session.view.viewMode != ViewMode::Week) return false;
    const PlannerGeometry g = session.planner.geometry;
    const int wcw = g.WeekDayColumnWidth, days = session.shownMonth.grid.DayCount;
    // A is the weekday, counted from 1, on which the shown row begins in this month, and B is the
    // day standing there.
    const int A = session.shownMonth.grid.Rows[g.WeekRow][0], B = session.shownMonth.grid.Rows[g.WeekRow][1];
    // Day of the shown month in column j (0-based), 0 for none.
    auto dayOfColumn = [&](int j) {
        // For a row that begins with day 1 on weekday 3, column 2 gives 1 + 2 + 1 - 3 = 1 and
        // column 6 gives 5. Columns 0 and 1 come before A and return 0.
        const int d = B + j + 1 - A;
        return j >= A - 1 && j < 7 && d <= days ? d : 0;
    };
    auto inColumn = [&](int j) {
        return Inside(x0(session) + j * wcw - 1, c.x, x0(session) + (j + 1) * wcw - 4);
    };
    // Columns count from 0 here, unlike in the month view. The x bounds limit the hit further, so
    // a column in the list counts only where the pointer lies in the neighbour month's area.
    const EdgeColumns edges[] = {{session.view.weekShowsPreviousMonth == 1, x0(session) + 1,
                                  g.MonthFirstDayLeft + 1, 0, g.WeekFirstColumn - 1, 1, ShowPreviousWeek},
                                 {session.view.weekShowsNextMonth == 1, g.MonthLastDayRight + 4,
                                  g.MonthColumnsRight - 2, g.WeekEndColumn, 6, 2, ShowNextWeek}};
    // The neighbour day in column j of edge e.
    auto edgeDay = [&](const EdgeColumns& e, int j) {
        // With 31 days in the previous month and WeekFirstColumn 3, column 1 gives 31 - 3 + 1 + 2
        // = 31, its last day. The next month's first column gives 1.
        return e.context == 1 ? PreviousMonthDayCount(session) - g.WeekFirstColumn + j + 2
                              : j - g.WeekEndColumn + 1;
    };

    if (Within(g.MonthFrameTop + 17, c.y, g.MonthFrameTop + 34)) {
        if (c.x > g.MonthFirstDayLeft) {
            for (int j = 0; j < 7; ++j) {
                if (!dayOfColumn(j) || !Inside(x0(session) + j * wcw, c.x, x0(session) + (j + 1) * wcw - 8))
                    continue;
                session.view.viewMode = ViewMode::Day;
                ShowDay(session, dayOfColumn(j));
                SetDayMonthNames(session);
                PaintMiniCalendar(session);
                PaintDayView(session);
                UpdateDateCaptions(session);
            }
        }
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                ShowNeighbourDay(session, edgeDay(e, j), e.show);
                // Leaves the press here, since the view is now the day view of another month.
                return true;
            }
        }
    }

    const bool edgeBand = Within(g.MonthFrameTop + 33, c.y, g.MonthFrameBottom);
    // Items are looked up by their distance from the left edge of this box, so the edge decides
    // which item is found as well as whether the cell is hit.
    auto weekCell = [&](int r, int left, int right, const QString& countError) {
        DayCell cell;
        cell.row = r;
        cell.lookup = ItemLookup::CellSpans;
        cell.hasBox = true;
        cell.box = Box{left, Yr(session, r) - 4, right, Yr(session, r) + 16};
        cell.countError = countError;
        return cell;
    };
    for (int r = 0; r < session.view.rowsPerPage; ++r) {
        if (!RowHasEmployee(session, r) || !InRowBand(session, c, r)) continue;
        if (Inside(g.MonthFirstDayLeft, c.x, g.MonthLastDayRight)) {
            DayCell cell = weekCell(r, 0, 0, kWeekCountError);
            cell.hasBox = false;  // in the gap at a column's end the day stays and no cell is hit
            for (int j = 0; j < 7; ++j) {
                if (!dayOfColumn(j) || !Inside(x0(session) + j * wcw, c.x, x0(session) + (j + 1) * wcw - 4))
                    continue;
                session.view.shownDay = dayOfColumn(j);
                // The box ends earlier than the range that picks the day: 7 to 5 pixels before the
                // next column the day changes, but a copy or cut finds no cell.
                cell =
                    weekCell(r, x0(session) + j * wcw - 1, x0(session) + (j + 1) * wcw - 8, kWeekCountError);
            }
            session.planner.view.MiniCalendarDaysOnly = 1;
            PaintMiniCalendar(session);
            SetDayMonthNames(session);
            session.view.currentEmployeeKey = EmployeeKeyOfRow(session, r);
            CellActions(cell, c);
        }
        // Comes before the neighbour days, so a press on lamp or name field that ends the handler
        // does not reach them.
        if (RowTail(c, r)) return true;
        // Neighbour days act only on a column that holds one.
        for (const EdgeColumns& e : edges) {
            if (!e.shown || !edgeBand || !Inside(e.from, c.x, e.to)) continue;
            for (int j = e.firstColumn; j <= e.lastColumn; ++j) {
                if (!inColumn(j)) continue;
                // The previous month's days share the count error of the shown week; the next
                // month's days have their own text.
                EdgeDayActions({e.context, true, edgeDay(e, j),
                                weekCell(r, x0(session) + j * wcw - 4, x0(session) + (j + 1) * wcw - 12,
                                         e.context == 1 ? kWeekCountError : kWeekNextCountError)},
                               c);
                return true;
            }
        }
    }
    // Passes the week view's own switches and repaint, so the days shown in the month view are not
    // affected.
    EdgeToggles(c, session.workstation.weekShowsPreviousMonthDays, session.workstation.weekShowsNextMonthDays,
                session.view.weekShowsPreviousMonth, session.view.weekShowsNextMonth, PaintWeekView);
    return false;
}

// The hit test: each area in turn; one that ends the handler returns true.
// A view's block runs while the view mode has its value, also when an earlier
// area just switched to it.
using AreaTest = bool (*)(const Click&);
// The day view is tested before month and week. A header press that switches from one of those to
// the day view is therefore not taken a second time as a press on a day view row.
const AreaTest kAreas[] = {
    MiniCalendarWeekNumbers, MiniCalendarDays, LegendQuickKinds, DayViewRows, MonthView, WeekView};

}  // namespace

std::vector<Refusal> FormMouseDown(PlannerLayer& session, int x, int y, MouseFlags flags) {
    std::vector<Refusal> refused;
    // Holds a reference to the local list, so what the areas report is in the list when it is
    // returned, even if one of them ends the loop early.
    const Click c{session, x, y, flags, refused};
    for (AreaTest area : kAreas)
        if (area(c)) break;
    return refused;
}
