/*
 * Draws the small appointment marks of a day and fills the planner's item list for a day.
 * PaintDayMarks works on the ticker's date, collects that day's items through CollectDayItems and
 * stacks them as bars in a morning and an afternoon column. FillDayList works on the shown month
 * and the current employee instead, and for the month and week layouts rewrites the items into
 * another text form. Both clear or refill lists held in the session, so their contents last until
 * the next call.
 */
#include "planner/nextdaymarks.h"

#include <algorithm>

#include "core/foldersettings.h"
#include "core/refresh.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "planner/daybar.h"
#include "planner/navigation.h"
#include "planner/neighbourmonths.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "recurring/recurringslots.h"

namespace {

// The marks colour all twenty kinds; any other letter is black on lime.
KindColours MarkColoursOf(PlannerLayer& session, QChar letter) {
    // The position of the letter is the index into both colour tables, so their order has to match
    // kKindLetters.
    const int n = kKindLetters.indexOf(letter);
    if (letter.isNull() || n < 0) return {clLime, clBlack};
    return {session.folderSettings.KindColour[n], session.folderSettings.KindTextColour[n]};
}

void ReloadFollowingMonthOnce(PlannerLayer& session) {
    const TickerState& t = session.planner.ticker;
    NextMonthReload& memory = session.planner.nextMonthReload;
    const QString clock = session.poll.clockCaption.left(8);
    // Calls with the same first eight characters of the clock text and the same ticker month and
    // year share one load, so painting several employees does not check the file each time.
    if (clock == memory.Clock && t.TickerMonth == memory.Month && t.TickerYear == memory.Year) return;
    memory.Clock = clock;
    memory.Month = t.TickerMonth;
    memory.Year = t.TickerYear;
    LoadNextMonthFile(session);
}

}  // namespace

void PaintDayMarks(PlannerLayer& session, int mode, int x, const QString& key, int y) {
    const TickerState& t = session.planner.ticker;
    // In the day view a ticker day of 1 can lie in the following month, whose list must be up to
    // date before the items are collected.
    if (session.view.viewMode == ViewMode::Day && t.TickerDay == 1) ReloadFollowingMonthOnce(session);
    const StringList* list = mode == 1   ? &session.shownMonth.monthEntries
                             : mode == 2 ? &session.planner.neighbourMonths.NextMonthList
                                         : nullptr;
    SortedItemList& items = session.planner.dayMarkItems;
    CollectDayItems(session, items, key, t.TickerYear, t.TickerMonth, t.TickerDay, list,
                    mode != 1 && mode != 2);

    Canvas& c = session.planner.canvas;
    // fm and fa are the heights of the latest morning and afternoon mark, i and j their counts.
    // Starting at -4 and rising by 4 up to 16 gives five levels: 0, 4, 8, 12 and 16.
    int fm = -4, fa = -4, i = 0, j = 0;
    for (int n = 0; n < items.Count(); ++n) {
        const QString& item = items[n];
        // An item starts with start and end as HHMM, followed by one type and one kind character;
        // the size tests let shorter items pass with null characters.
        int s = item.left(4).toInt(), e = item.mid(4, 4).toInt();
        const QChar type = item.size() > 8 ? item[8] : QChar();
        const QChar kind = item.size() > 9 ? item[9] : QChar();
        // For these kinds the two values give way to the view hours before the shape is chosen:
        // with hours 800 and 1800 the mark spans both columns, whereas 115 and 130 would make it a
        // morning mark.
        if (kind == u'G' || kind == u'U' || kind == u'K') {
            if (s == 115) s = session.systemSettings.viewHoursFrom;
            if (e == 130) e = session.systemSettings.viewHoursTo;
        }
        c.SetBrush(clSilver);
        int offset = 0, width = 6, f = 0;
        bool morningSide = true;
        // 0800 to 1700 spans both columns. Otherwise the longer side of noon decides: 1100 to 1400
        // gives 200 > 100 and goes to the afternoon, 0900 to 1300 gives 100 against 300 and stays
        // in the morning.
        if (s <= 1000 && e >= 1500) {
            width = 13;
            if (fm != 16) fm += 4;
            ++i;
            j = i;
            // A wide mark also fills the afternoon column, so fa is raised to its level and the
            // next afternoon mark is stacked above it.
            fa = std::max(fa, fm);
            f = fm;
        } else if (e - 1200 > 1200 - s) {
            offset = 7;
            ++j;
            if (fa != 16) fa += 4;
            f = fa;
            morningSide = false;
        } else {
            ++i;
            if (fm != 16) fm += 4;
            f = fm;
        }
        // A sixth mark would cover the fifth, as the height stops at 16. It is still counted,
        // which the strokes after the loop rely on.
        if ((morningSide && i > 5) || (!morningSide && j > 5)) continue;
        const KindColours colours = MarkColoursOf(session, kind);
        c.SetColour(colours.fill);
        c.FillRect(x + offset, y + 16 - f, x + offset + width, y + 20 - f);
        if (type == u'W') {
            c.SetColour(colours.text);
            c.Rectangle(x + offset + 4, y + 17 - f, x + offset + width - 4, y + 19 - f);
        }
        c.SetBrush(clSilver);
    }
    // A short stroke above a column tells that it holds more than five items.
    c.PenColor = clBlack;
    if (i > 5) c.Polyline({{x + 1, y - 1}, {x + 1, y - 4}});
    if (j > 5) c.Polyline({{x + 9, y - 1}, {x + 9, y - 4}});
}

void FillDayList(PlannerLayer& session, int layout, int day) {
    SortedItemList& list = session.planner.view.appointmentItems;
    CollectDayItems(session, list, session.view.currentEmployeeKey, session.view.shownYear,
                    session.view.shownMonth, day, &session.shownMonth.monthEntries);
    // Layout 0 keeps the items as CollectDayItems delivered them.
    if (layout == 0) return;
    // The month and week layout: the one-time marker "---" and the rule of a recurring item.
    QStringList items;
    QStringList recurring;
    const QDate date(session.view.shownYear, session.view.shownMonth, day);
    // A day the month does not have, such as 31 in April, makes the date invalid and gets no
    // recurring items.
    if (date.isValid()) {
        LoadRecurringSlots(session, session.view.currentEmployeeKey);
        MatchRecurringOnDay(session, session.view.currentEmployeeKey, date, recurring);
    }
    // "08001000TGText" becomes "08001000---GText". Other types are dropped here, since the
    // recurring items were matched separately above, and the copy must be complete before the list
    // is cleared.
    for (const QString& item : list.Items())
        if (item.size() > 8 && item[8] == u'T') items << item.left(8) + QStringLiteral("---") + item.mid(9);
    list.Clear();
    for (const QString& item : recurring) list.Add(item);
    for (const QString& item : items) list.Add(item);
}
