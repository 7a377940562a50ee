#pragma once
// The canvas every painter of the main window draws on (session.planner.canvas).
// The window binds it to its backing image and copies that image when Qt asks
// it to paint; tests bind a recording backend or an image of their own.
#include <functional>

#include "planner/canvas.h"

struct PlannerLayer;

// A painter is done: the window shows the image anew.
void SurfaceChanged(PlannerLayer& session);
void InstallSurfaceUpdater(PlannerLayer& session, std::function<void()> updater);
