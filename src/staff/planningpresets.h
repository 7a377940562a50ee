#pragma once
// The planning presets (dvvorgabe.vld): a free text of planning rules that
// every user reads and an administrator edits under ~dvvorgabe.vld.
#include <QString>

#include "core/stringlist.h"

struct StaffLayer;

enum class PresetsMode { Viewing, Editing };

struct PlanningPresetsState {
    PresetsMode mode = PresetsMode::Viewing;
    bool lockHeld = false;
};

// What a data folder without presets gets.
StringList DefaultPresetLines();

// Editing: takes ~dvvorgabe.vld; 1 when held (else the lock routine told the user).
[[nodiscard]] int BeginPresetEditing(StaffLayer& session, PlanningPresetsState& s);
// The text to show: the file, created with the default lines when it is missing.
[[nodiscard]] QString LoadPresetText(StaffLayer& session);
// The whole file replaced by text; 1 when written (the file store told a failure).
[[nodiscard]] int SavePresetText(StaffLayer& session, const QString& text);
// Back to viewing; gives back the lock editing took.
void EndPresetEditing(StaffLayer& session, PlanningPresetsState& s);
