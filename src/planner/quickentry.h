#pragma once
// The quick entries of the planner: each changes one employee-day
// (CurrentEmployeeKey on the shown date) directly under the day lock,
// compared first with the month file on disk, and repaints what changed.

// Right click: an all-day entry of the legend's quick kind on an empty day,
// or removal of a day's single all-day G, U or K entry.
void QuickFullDayEntry();
// Middle click: adds the all-day sick entry "K01150130#" or removes an identical one.
void ToggleSickDay();

// Insert puts the clipboard's appointment into the day; Remove takes the
// identical entry out of it (the cut, online deletions).
enum class PasteMode { Insert, Remove };
// Ctrl + left click, the cut and the online intake.
void PasteClipboardAppointment(PasteMode mode);
