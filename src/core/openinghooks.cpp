#include "core/openinghooks.h"

void LoadAppointmentHintsAtFirstOpening() {}
void BuildPlannerBitmaps() {}
void WriteEventLog(const QString&) {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
