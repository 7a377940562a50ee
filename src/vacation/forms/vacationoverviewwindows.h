#pragma once
class TMainForm;

// Creates the year overview windows of absences, the year calendar and their
// text window, and wires them to the main window's commands and the settings window.
void InstallVacationOverviewWindows(TMainForm& w);
