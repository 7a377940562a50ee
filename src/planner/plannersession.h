#pragma once

#include "planner/clickdispatch.h"
#include "planner/displaylist.h"
#include "planner/hover.h"
#include "planner/maintimer.h"
#include "planner/navigation.h"
#include "planner/neighbourmonths.h"
#include "planner/nextdaymarks.h"
#include "planner/plannerstate.h"
#include "planner/timer.h"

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
    ClickActionTable clickActions = RealClickActions();
    // Installed by the windows at start-up; they belong to the run, not the folder.
    ClickWindowHooks clickWindows;
    ContactCardShower contactCardShower;
};

// The part of the active session (see core/coresession.h for the bridge).
PlannerSession& ActivePlannerSession();
void ActivatePlannerSession(PlannerSession& session);
