#include "planner/viewcanvas.h"

namespace {
std::function<void()>& Updater() {
    static std::function<void()> updater;
    return updater;
}
}  // namespace

Canvas& ViewCanvas() {
    static Canvas canvas;
    return canvas;
}

void SurfaceChanged() {
    ViewCanvas().Flush();
    if (Updater()) Updater()();
}

void InstallSurfaceUpdater(std::function<void()> updater) {
    Updater() = std::move(updater);
}
