#pragma once

#include "core/upwardcalls.h"
#include "core/usertalk.h"
#include "planner/canvas.h"
#include "planner/clickdispatch.h"
#include "planner/daybar.h"
#include "planner/displaylist.h"
#include "planner/hover.h"
#include "planner/maintimer.h"
#include "planner/navigation.h"
#include "planner/neighbourmonths.h"
#include "planner/nextdaymarks.h"
#include "planner/plannerstate.h"
#include "planner/quickentry.h"
#include "planner/tiles.h"
#include "planner/timer.h"
#include "planner/viewcanvas.h"
#include "recurring/recurringsession.h"

// The planner folder's state for one open data folder, a member of Session.
struct PlannerSession {
    PlannerState view;
    HoverState hover;
    MainTimerState mainTimer;
    TickerState ticker;
    NeighbourMonthsState neighbourMonths;
    TimerState reminders;
    DisplayListState displayList;
    StringList displayListLines;
    WeekOverviewRequest weekOverview;
    NextMonthReload nextMonthReload;
    SortedItemList dayMarkItems;  // the day marks being painted
    // What the painters share and how the main window takes their pictures:
    // made once when the window is built, so kept when another folder opens.
    PlannerGeometry geometry;
    PlannerTiles tiles;
    Canvas canvas;
    UpwardSlot<PlannerSurfaceWindow, IdlePlannerSurfaceWindow> surface{"session.planner.surface"};
    UpwardSlot<QuickEntryRepaints, PlannerQuickEntryRepaints> quickRepaints{"session.planner.quickRepaints"};
    SortedItemList tickerItems;  // the ticker's list of the day last painted ("%s%sT%s%s" / "%s%sW%s%s")
    TickerHitTables tickerHits;
    UpwardSlot<ClickActions, PlannerClickActions> clickActions{"session.planner.clickActions"};
    // Connected by the windows at start-up; they belong to the run, not the folder.
    UpwardSlot<ClickWindows, IdleClickWindows> clickWindows{"session.planner.clickWindows"};
    // What a quick entry asks the user, as the main window's message box
    // answers it; nothing asked (and nothing kept) while none is set.
    UserTalk quickEntryTalk;
    MainTimerCalls timerCalls;
    UpwardSlot<ContactCardWindow, IdleContactCardWindow> contactCard{"session.planner.contactCard"};
};

// The session as far as planner reaches: the layers below and the planner state.
// Its operations take this type, so they cannot reach the folders above it.
struct PlannerLayer : RecurringLayer {
    PlannerSession planner;
};
