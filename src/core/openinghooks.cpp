#include "core/openinghooks.h"

#include "planner/navigation.h"

void ShowHelpTopic(int) {}
void ClearTickerStrip() {
    ResetTickerLine();
}
