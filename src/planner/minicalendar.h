#pragma once
// The small calendar of the shown month beside the grid (with the legend),
// and the captions that name the shown day, month or week.
#include <QString>

struct PlannerLayer;

// The calendar; a full paint also paints the legend.
void PaintMiniCalendar(PlannerLayer& session);
// The large caption of the view and the three date texts of the navigation panel.
void UpdateDateCaptions(PlannerLayer& session);
// The caption text for the current view mode.
QString DateCaptionText(PlannerLayer& session);
// The holiday name under the calendar: black on yellow, or the place blanked
// when the name is empty.
void WriteHolidayName(PlannerLayer& session, const QString& caption);
// Lets the calendar arithmetic and the holidays call back into the view:
// the date captions after a new month layout, the holiday name.
void ConnectPlannerCallbacks(PlannerLayer& session);
void DisconnectPlannerCallbacks(PlannerLayer& session);
