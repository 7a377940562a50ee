#include "planner/viewcanvas.h"

#include "planner/plannersession.h"

void SurfaceChanged(PlannerLayer& session) {
    session.planner.canvas.Flush();
    if (session.planner.surfaceUpdater) session.planner.surfaceUpdater();
}

void InstallSurfaceUpdater(PlannerLayer& session, std::function<void()> updater) {
    session.planner.surfaceUpdater = std::move(updater);
}
