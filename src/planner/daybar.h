#pragma once
// The ticker strip's painter (the never-shown ticker form's day bar): the
// entries of one employee-day, collected like every day painter collects
// them, drawn under the grid.
#include <QString>
#include <array>
#include <utility>

#include "planner/plannerstate.h"

struct PlannerLayer;

class StringList;

// mode 99: clear the strip; 0, 1, 2: the ticker date lies in the month
// before, the shown month or the month after; any other: no month list.
// dayViewFlag 1 lists the entries, 0 draws them as bars over an hour scale.
void PaintDayBar(PlannerLayer& session, int mode, int dayViewFlag);
// The one-time and recurring items of key on year-month-day in the day layout,
// one-time ones from monthList (may be null: none).
// Without a month list no one-time items; onlyDailyAndYearly keeps just the
// recurring rules that need no month calendar ("T" and "J").
void CollectDayItems(PlannerLayer& session, SortedItemList& list, const QString& key, int year, int month,
                     int day, const StringList* monthList, bool onlyDailyAndYearly = false);

// What the last day-bar paint left for the click dispatch: per band (0..4) the
// index of a morning and an afternoon item (-1 none); per item the x span of its bar.
struct TickerHitTables {
    std::array<std::pair<int, int>, 5> HalfDayItems;
    std::array<std::pair<int, int>, 20> ItemSpans;
    // The employee-day the tables were made for (empty key: none yet).
    QString Key;
    int Year = 0, Month = 0, Day = 0;
    TickerHitTables() {
        HalfDayItems.fill({-1, -1});
        ItemSpans.fill({9999, -9999});
    }
};

// The ticker button: switches the strip off (clearing its inside) or on; the
// window follows session.windowLayout.tickerHeight when it shows the main status.
void ToggleTickerStrip(PlannerLayer& session);
