#pragma once
// Pieces every view paints the same way.
#include <QString>

#include "core/wincolor.h"

struct PlannerLayer;

// The name field of row r: presence lamp, the mark of this workstation's
// employee, the row colour (tile or raised box) and the name in its rectangle,
// recorded as a display-list step with the view's letter. Returns the name drawn.
QString PaintNameField(PlannerLayer& session, int r, const QString& key, TColor rowColour, char stepLetter);
// The display-list step that closes row r.
void RecordRowEnd(PlannerLayer& session, int r, const QString& name);
// The silver frame with its shadows and a header tile, as the day and week views draw it.
void PaintViewFrame(PlannerLayer& session, const struct Tile& header);
// Erases where the month view writes the neighbour months' names.
void EraseNeighbourNames(PlannerLayer& session, int leftFrom);
// A title in the small caption font above the name column ("Tagesübersicht" …).
void PaintViewTitle(PlannerLayer& session, const QString& title);
// The page caption, page count, preview caption and the next/last buttons.
void UpdatePageState(PlannerLayer& session);
// "first-last" of the page's employees below the rows.
void PaintPageRange(PlannerLayer& session, int rows);
// The "+" (neighbour days hidden) at x or the "-" (shown) a pixel right of it
// that switches the neighbour month's days.
void PaintNeighbourToggle(PlannerLayer& session, int x, bool shown);
