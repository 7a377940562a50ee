/*
 * Holds the one PlannerScreen shared by all callers of Screen.
 */
#include "core/plannerscreen.h"

PlannerScreen& Screen() {
    static PlannerScreen screen;
    return screen;
}
