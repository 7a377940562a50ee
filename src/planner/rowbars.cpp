/*
 * Takes the planner's items in list order, cuts each to the shown hours and hands the view's
 * painter a finished bar, so that the painter decides only place and look.
 */
#include "planner/rowbars.h"

#include "core/systemsettings.h"
#include "planner/canvas.h"
#include "planner/plannersession.h"
#include "planner/plannerstate.h"

void PaintRowBars(PlannerLayer& session, int y, bool descriptions, RowBarPainter& painter) {
    Canvas& c = session.planner.canvas;
    const SystemSettingsState& hours = session.systemSettings;
    int s = 0;
    const SortedItemList& items = session.planner.view.appointmentItems;
    for (int i = 0; i < items.Count(); ++i) {
        const RowItem item = painter.ItemOf(items[i]);
        int v = item.from, e = item.to;
        if (item.kind == u'G' || item.kind == u'U' || item.kind == u'K') {
            // Each end is replaced on its own, so an absence with just one of the two values keeps
            // its other time.
            if (v == 115) v = hours.workHoursFrom;
            if (e == 130) e = hours.workHoursTo;
        }
        c.SetBrush(clSilver);
        painter.BeginItem(c);
        if (e <= hours.viewHoursFrom || (v < hours.viewHoursFrom && hours.viewHoursFrom < e))
            painter.MarkOutside(true);
        if (v >= hours.viewHoursTo || e > hours.viewHoursTo) painter.MarkOutside(false);
        if (v < hours.viewHoursFrom && hours.viewHoursFrom < e) v = hours.viewHoursFrom;
        if (v < hours.viewHoursTo && hours.viewHoursTo < e) e = hours.viewHoursTo;
        const KindColours colours = KindColoursOf(session, item.kind);
        const int t = descriptions && !item.description.isEmpty() ? 2 : 8;
        // With hours from 700, an item 600-800 arrives as 700-800 and is painted. One at 500-600
        // stays uncut and ends here, with its mark but without bar or EndItem.
        if (!(v >= hours.viewHoursFrom && e <= hours.viewHoursTo)) continue;

        painter.PaintBar(item, RowBar{v, e, colours, y + t - s, y + 16 - s});
        c.SetBrush(clSilver);
        painter.EndItem(c);
        s += 2;
        if (s == 10) s = 1;
    }
}
