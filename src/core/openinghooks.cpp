#include "core/openinghooks.h"

void BuildPlannerBitmaps() {}
void ShowHelpTopic(int) {}
void PaintMiniCalendar() {}
void ClearTickerStrip() {}
