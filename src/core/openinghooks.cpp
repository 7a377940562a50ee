#include "core/openinghooks.h"

void LoadAppointmentHintsAtFirstOpening() {}
void BuildPlannerBitmaps() {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
