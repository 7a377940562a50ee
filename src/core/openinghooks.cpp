#include "core/openinghooks.h"

void BuildPlannerBitmaps() {}
void WriteEventLog(const QString&) {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
