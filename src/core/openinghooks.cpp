#include "core/openinghooks.h"

void LoadAppointmentHintsAtFirstOpening() {}
void WriteEventLog(const QString&) {}
void ShowHelpTopic(int) {}
void ClearTickerStrip() {}
