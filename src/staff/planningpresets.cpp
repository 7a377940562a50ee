#include "staff/planningpresets.h"
#include "core/coresession.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/lockfiles.h"
#include "staff/staffsession.h"


StringList DefaultPresetLines() {
    return StringList{QString(), QStringLiteral("        Es gibt keine internen Vorgaben "), QString()};
}

int BeginPresetEditing(PlanningPresetsState& s) {
    if (!s.lockHeld && AcquireLockFile(ActiveCoreSession(), Catalogue().PresetLockName) != 1) return 0;
    s.lockHeld = true;
    s.mode = PresetsMode::Editing;
    return 1;
}

QString LoadPresetText() {
    const QString& path = Catalogue().PresetFilePath;
    // Exclusive creation: a viewer never overwrites what an editor saved meanwhile.
    CreateDataFile(path, DefaultPresetLines());
    StringList lines;
    if (!LoadDataFile(ActiveCoreSession(), path, lines)) return QString();
    return lines.Lines().join(u'\n');
}

int SavePresetText(const QString& text) {
    return SaveListToFile(Catalogue().PresetFilePath, StringList(text.split(u'\n')));
}

void EndPresetEditing(PlanningPresetsState& s) {
    if (s.lockHeld) ReleaseLockFile(ActiveCoreSession(), Catalogue().PresetLockName);
    s.lockHeld = false;
    s.mode = PresetsMode::Viewing;
}
