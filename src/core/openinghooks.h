#pragma once
// Steps of a folder's first opening in a run that belong to the units above
// core. Their owners install them into the session at start-up.
#include "core/upwardcalls.h"

struct OpeningHooks {
    // Load dvthinw.vld in one try into the appointment hints (merging the hint
    // change files in cloud mode), and caption the hints button "Termin !" in
    // colour 185 when this workstation's employee has a hint.
    Hook<void()> LoadAppointmentHints{"session.openingHooks.LoadAppointmentHints"};
    // Build the planner's gradient and button bitmaps.
    Hook<void()> BuildPlannerBitmaps{"session.openingHooks.BuildPlannerBitmaps"};
};
