#pragma once
// The planning presets (dvvorgabe.vld): a free text of planning rules that
// every user reads and an administrator edits under ~dvvorgabe.vld.
#include <QString>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

enum class PresetsMode { Viewing, Editing };

struct PlanningPresetsState {
    PresetsMode mode = PresetsMode::Viewing;
    bool lockHeld = false;
};

// What a data folder without presets gets.
StringList DefaultPresetLines();

// Editing: takes ~dvvorgabe.vld; the lock's refusal when it is held elsewhere.
[[nodiscard]] Refusal BeginPresetEditing(StaffLayer& session, PlanningPresetsState& s);
// The text to show: the file, created with the default lines when it is missing;
// the store's refusal (and no text) when it cannot be read.
[[nodiscard]] Outcome<QString> LoadPresetText(StaffLayer& session);
// The whole file replaced by text; the store's refusal when not written.
[[nodiscard]] Refusal SavePresetText(StaffLayer& session, const QString& text);
// Back to viewing; gives back the lock editing took (the refusal when it stays).
[[nodiscard]] Refusal EndPresetEditing(StaffLayer& session, PlanningPresetsState& s);
