#include "core/openinghooks.h"

void EnterWorkstationPresence() {}
void LoadAppointmentHintsAtFirstOpening() {}
void WriteEventLog(const QString&) {}
void DropFolderStateOfLaterUnits() {}
void ShowHelpTopic(int) {}
void ClearTickerStrip() {}
