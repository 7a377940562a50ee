#include "core/openinghooks.h"

void EnterWorkstationPresence() {}
void LoadAppointmentHintsAtFirstOpening() {}
void BuildPlannerBitmaps() {}
void WriteEventLog(const QString&) {}
void DropFolderStateOfLaterUnits() {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
