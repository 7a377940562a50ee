#include "core/openinghooks.h"

#include "planner/navigation.h"

void LoadAppointmentHintsAtFirstOpening() {}
void ShowHelpTopic(int) {}
void ClearTickerStrip() {
    ResetTickerLine();
}
