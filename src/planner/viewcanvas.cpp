#include "planner/viewcanvas.h"

#include "session/session.h"

void SurfaceChanged(Session& session) {
    session.planner.canvas.Flush();
    if (session.planner.surfaceUpdater) session.planner.surfaceUpdater();
}

void InstallSurfaceUpdater(Session& session, std::function<void()> updater) {
    session.planner.surfaceUpdater = std::move(updater);
}
