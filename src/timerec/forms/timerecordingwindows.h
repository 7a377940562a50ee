#pragma once
// The time-recording windows joined to the main window: the employee card on
// a name field, the menu on the settings window's button, the go-to-page
// dialog on the page caption.
class TMainForm;

void InstallTimeRecordingWindows(TMainForm& mainWindow);
void UninstallTimeRecordingWindows(TMainForm& mainWindow);
