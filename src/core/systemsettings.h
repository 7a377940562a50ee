#pragma once
// The system-wide settings applied at every opening of a data folder: each key
// of dvconfig.vld put where the program uses it, with its default when missing.
#include <QString>
#include <functional>

class SettingsReader;

// Globals set at every opening from dvconfig.vld.
extern int ViewHoursFrom, ViewHoursTo;  // display period, hour × 100
extern int WorkHoursFrom, WorkHoursTo;  // working time, HHMM
extern double FullDayHours;             // hours counted for a full-day entry
extern QString ExternalTimeTypeFlags;   // 12 × "0"/"1": kind n counts as external working time
extern QString BreakWindow1, BreakWindow2, BreakWindow3;  // 16 characters each
extern QString WeekPlanFlags;                             // 3 × "0"/"1": Saturday, Sunday, holidays
extern QString BackupBaseFolder;                          // ends with "/"

// Applies every key to the shared state, in the fixed order of the keys.
void ApplySystemSettings();

// Back to the values of a freshly started program (used by tests).
void ResetSystemSettingsState();

// Settings kept by the units above core: each owner installs, once at
// start-up, the step that applies its keys at its place in the fixed order
// (contact captions, mail connection, PDF upload with the workstation's PDF
// choices, then the web settings' reset) and the reset to a fresh program.
void InstallAppliedContactCaptions(std::function<void(const SettingsReader&)> apply, std::function<void()> reset);
void InstallAppliedMailConnection(std::function<void(const SettingsReader&)> apply, std::function<void()> reset);
void InstallAppliedPdfUpload(std::function<void(const SettingsReader&)> apply, std::function<void()> reset);
// The opening resets the web settings' controls (it does not load them).
void InstallResetWebSettings(std::function<void()> reset);
