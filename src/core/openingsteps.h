#pragma once
// Steps of a folder's first opening in a run that belong to the units above
// core. Their implementer is connected at start-up (app/wiring.h).
#include "core/upwardcalls.h"

class FirstOpeningSteps {
  public:
    virtual ~FirstOpeningSteps() = default;
    // Load dvthinw.vld in one try into the appointment hints (merging the hint
    // change files in cloud mode), and caption the hints button "Termin !" in
    // colour 185 when this workstation's employee has a hint.
    virtual void LoadAppointmentHints() = 0;
    // Build the planner's gradient and button bitmaps.
    virtual void BuildPlannerBitmaps() = 0;
};

class IdleFirstOpeningSteps : public FirstOpeningSteps {
  public:
    void LoadAppointmentHints() override {}
    void BuildPlannerBitmaps() override {}
};

using FirstOpeningStepsSlot = UpwardSlot<FirstOpeningSteps, IdleFirstOpeningSteps>;
