#pragma once
// The canvas every painter of the main window draws on (session.planner.canvas).
// The window binds it to its backing image and copies that image when Qt asks
// it to paint; tests bind a recording backend or an image of their own.
#include "planner/canvas.h"

struct PlannerLayer;

// The window that shows the image.
class PlannerSurfaceWindow {
  public:
    virtual ~PlannerSurfaceWindow() = default;
    virtual void ShowSurfaceAnew() = 0;
};

class IdlePlannerSurfaceWindow : public PlannerSurfaceWindow {
  public:
    void ShowSurfaceAnew() override {}
};

// A painter is done: the window shows the image anew.
void SurfaceChanged(PlannerLayer& session);
