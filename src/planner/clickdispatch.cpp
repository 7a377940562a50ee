#include "planner/clickdispatch.h"

ClickWindowHooks& ClickWindows() {
    static ClickWindowHooks h;
    return h;
}

void FormMouseDown(int, int, MouseFlags) {}
