/*
 * Flushes the canvas before the window is told to show it.
 */
#include "planner/viewcanvas.h"

#include "planner/plannersession.h"

void SurfaceChanged(PlannerLayer& session) {
    session.planner.canvas.Flush();
    session.planner.surface->ShowSurfaceAnew();
}
