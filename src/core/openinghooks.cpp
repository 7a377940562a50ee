#include "core/openinghooks.h"

void LoadAppointmentHintsAtFirstOpening() {}
void ShowHelpTopic(int) {}
void ClearTickerStrip() {}
