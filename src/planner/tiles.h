#pragma once
// The gradient tiles of the planner, built when a data folder is opened and
// drawn by the views, the legend, the captions and the ticker. Each is filled
// line by line from its top colour to its bottom colour.
#include "core/tileimages.h"
#include "planner/canvas.h"

struct PlannerLayer;

struct PlannerTiles {
    Tile GridHeaderBitmap;
    Tile MonthDayHeaderBitmap;
    Tile WeekDayHeaderBitmap;
    Tile WeekTodayHeaderBitmap;
    Tile DayViewHeaderBitmap;
    Tile NameTileBitmap;
    Tile LegendTileBitmap;
    Tile LegendMarkerBitmap;
    Tile DateCaptionBitmap;
    Tile QuickEntryBandBitmap;
    Tile HeaderGradientBitmap;
    Tile TickerBackgroundBitmap;
    Tile TickerEdgeBitmap;
    Tile TickerMarkBitmap;
    Tile DayBarBitmap;
    Tile ButtonLightBitmap;
    Tile ButtonGreyBitmap;
};
// First opening of a run: build the planner's gradient and button bitmaps.
void BuildPlannerBitmaps(PlannerLayer& session);

// Every tile but the two button tiles and the month's day header; sets WeekDayColumnWidth.
void BuildGradientBitmaps(PlannerLayer& session);
void BuildButtonBitmaps(PlannerLayer& session);
// WeekDayColumnWidth and today's week header in the current frame colour.
void BuildWeekHeaderBitmap(PlannerLayer& session);
// The month's day header, width x 17.
void BuildHeaderBitmap(PlannerLayer& session, int width);
