#pragma once

#include <functional>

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
    std::function<void()> surfaceUpdater;  // the window shows the image anew
    std::function<void(QuickRepaint)> quickRepaintObserver;
    SortedItemList tickerItems;  // the ticker's list of the day last painted ("%s%sT%s%s" / "%s%sW%s%s")
    TickerHitTables tickerHits;
    ClickActionTable clickActions = RealClickActions();
    // Installed by the windows at start-up; they belong to the run, not the folder.
    ClickWindowHooks clickWindows;
    MainTimerCalls timerCalls;
    ContactCardShower contactCardShower;
};

// The session as far as planner reaches: the layers below and the planner state.
// Its operations take this type, so they cannot reach the folders above it.
struct PlannerLayer : RecurringLayer {
    PlannerSession planner;
};
