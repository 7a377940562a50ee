#include "staff/planningpresets.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "staff/staffsession.h"

StringList DefaultPresetLines() {
    return StringList{QString(), QStringLiteral("        Es gibt keine internen Vorgaben "), QString()};
}

int BeginPresetEditing(StaffLayer& session, PlanningPresetsState& s) {
    if (!s.lockHeld && !AcquireLockFile(session, session.catalogue.PresetLockName)) return 0;
    s.lockHeld = true;
    s.mode = PresetsMode::Editing;
    return 1;
}

QString LoadPresetText(StaffLayer& session) {
    const QString& path = session.catalogue.PresetFilePath;
    // Exclusive creation: a viewer never overwrites what an editor saved meanwhile.
    CreateDataFile(path, DefaultPresetLines());
    StringList lines;
    if (!LoadDataFile(session, path, lines)) return QString();
    return lines.Lines().join(u'\n');
}

int SavePresetText(StaffLayer& session, const QString& text) {
    return SaveListToFile(session.catalogue.PresetFilePath, StringList(text.split(u'\n')));
}

void EndPresetEditing(StaffLayer& session, PlanningPresetsState& s) {
    if (s.lockHeld) ReleaseLockFile(session, session.catalogue.PresetLockName);
    s.lockHeld = false;
    s.mode = PresetsMode::Viewing;
}
