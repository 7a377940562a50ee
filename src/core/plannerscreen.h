#pragma once
// The screen the planner paints for: its fonts and shades follow from it.

struct PlannerScreen {
    int PixelsPerInch = 96;
    int BitsPerPixel = 32;
};
// Set by the main window from its screen; tests set it directly.
PlannerScreen& Screen();
