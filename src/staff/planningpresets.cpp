/*
 * Carries the planning presets between their data file and whoever shows or edits them, as one
 * text joined and split at line feeds. Editing runs as begin, save, end: the caller's state
 * remembers whether the lock is held, while SavePresetText gets no state and leaves holding the
 * lock to its caller.
 */
#include "staff/planningpresets.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "staff/staffsession.h"

StringList DefaultPresetLines() {
    return StringList{QString(), QStringLiteral("        Es gibt keine internen Vorgaben "), QString()};
}

Refusal BeginPresetEditing(StaffLayer& session, PlanningPresetsState& s) {
    // A repeated call keeps the lock it has; a refusal returns before mode or lockHeld change.
    if (!s.lockHeld)
        if (Refusal r = TakeLock(session, session.catalogue.PresetLockName)) return r;
    s.lockHeld = true;
    s.mode = PresetsMode::Editing;
    return {};
}

Outcome<QString> LoadPresetText(StaffLayer& session) {
    const QString& path = session.catalogue.PresetFilePath;
    // Exclusive creation: a viewer never overwrites what an editor saved meanwhile.
    CreateDataFile(path, DefaultPresetLines());
    StringList lines;
    if (Refusal r = LoadData(session, path, lines)) return r;
    return lines.Lines().join(u'\n');
}

Refusal SavePresetText(StaffLayer& session, const QString& text) {
    return SaveList(session.catalogue.PresetFilePath, StringList(text.split(u'\n')));
}

Refusal EndPresetEditing(StaffLayer& session, PlanningPresetsState& s) {
    // Without a held lock there is nothing to release, and the call just resets the mode.
    Refusal r = s.lockHeld ? ReleaseLock(session, session.catalogue.PresetLockName) : Refusal{};
    s.lockHeld = false;
    s.mode = PresetsMode::Viewing;
    return r;
}
