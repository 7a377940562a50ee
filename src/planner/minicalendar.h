#pragma once
// The small calendar of the shown month beside the grid (with the legend),
// and the captions that name the shown day, month or week.
#include <QString>

#include "core/calendar.h"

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
// The view's share of the calendar arithmetic and the holidays: the date
// captions after a new month layout, the holiday name.
class PlannerMiniCalendar : public MiniCalendarCaptions {
  public:
    explicit PlannerMiniCalendar(PlannerLayer& session) : session_(session) {}
    void UpdateDateCaptions() override;
    void WriteHolidayName(const QString& caption) override;

  private:
    PlannerLayer& session_;
};
