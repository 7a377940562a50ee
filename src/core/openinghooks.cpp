#include "core/openinghooks.h"

void EnterWorkstationPresence() {}
void LoadAppointmentHintsAtFirstOpening() {}
void BuildPlannerBitmaps() {}
void DropFolderStateOfLaterUnits() {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
