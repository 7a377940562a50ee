#include "planner/quickentry.h"

void QuickFullDayEntry() {}
void ToggleSickDay() {}
void PasteClipboardAppointment(PasteMode) {}
