/*
 * Prepares the local web folder with its button pictures, lets the user choose that folder, and
 * carries the design tab's colours into the settings. PrepareChosenFolder and ChooseLocalWebFolder
 * call each other: a folder that cannot be made leads to a new choice, and a new choice is
 * prepared before it counts. Both work on s.localWebFolder, which therefore holds the candidate
 * while it is being tried. Changes stay in memory with the changed mark set, for SaveWebSettings
 * to write.
 */
#include "webpublish/webwindow.h"

#include <QDir>
#include <QFileInfo>

#include "core/folderpicker.h"
#include "core/textcut.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/navbuttons.h"
#include "website/sitelayout.h"

namespace {

int PrepareChosenFolder(WebPublishLayer& session, WebSettingsState& s, const QImage& icon,
                        const WebFolderTeller& tell);

// False for a cancelled picker and also for an empty selection, so the caller treats both as
// cancelled.
bool PickFolder(WebPublishLayer& session, QString& chosen) {
    TSelectDir picker;
    picker.SetRootDir(QStringLiteral("Desktop"));
    picker.SetTitel(
        QStringLiteral("Ordner auswählen, in dem der Unterordner 'velorinweb' erstellt werden soll"));
    if (!picker.Execute(session)) return false;
    chosen = picker.SelectedFolder;
    return !chosen.isEmpty();
}

// Expects s.localWebFolder to be set, which both callers see to. Returns 1 when the folders exist,
// even if some pictures could not be drawn; that is only told to the user.
int PrepareChosenFolder(WebPublishLayer& session, WebSettingsState& s, const QImage& icon,
                        const WebFolderTeller& tell) {
    const QString root = LocalWebRoot(s);
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root)) {
        tell(QStringLiteral("Ordner '%1' konnte nicht erstellt werden\n\nWählen Sie im folgenden Fenster "
                            "einen vorhandenen Ordner aus!")
                 .arg(root));
        // Asks again for as long as newly picked folders cannot be made; cancelling or too long a
        // path ends it. On success the inner call has already prepared the folder and its buttons,
        // so the button steps below are skipped.
        const FolderChoice choice = ChooseLocalWebFolder(session, s, icon, tell);
        if (choice != FolderChoice::Chosen || !QFileInfo(LocalWebRoot(s)).isDir()) {
            tell(QStringLiteral("Ordner '%1' konnte nicht erstellt werden").arg(LocalWebRoot(s)));
            return 0;
        }
        return 1;
    }
    const QString buttons = QDir(root).filePath(kButtonFolderName);
    if (!QFileInfo(buttons).isDir() && !QDir().mkpath(buttons)) {
        tell(QStringLiteral("Ordner '%1' konnte nicht erstellt werden").arg(buttons));
        return 0;
    }
    // A complete set is left as it is, whatever its colour; only a missing picture causes drawing.
    // After a colour change RedrawNavButtons is needed.
    if (CountNavButtons(buttons) < NavButtonFiles().size() &&
        WriteNavButtons(buttons, s.buttonColour, icon) < NavButtonFiles().size())
        tell(QStringLiteral("WEB-Schalter konnten nicht vollständig erstellt werden !"));
    return 1;
}

}  // namespace

int PrepareLocalWebFolder(WebPublishLayer& session, WebSettingsState& s, const QImage& icon,
                          const WebFolderTeller& tell) {
    // Never a folder relative to the working directory: without one, the user chooses.
    if (s.localWebFolder.isEmpty())
        return ChooseLocalWebFolder(session, s, icon, tell) == FolderChoice::Chosen ? 1 : 0;
    return PrepareChosenFolder(session, s, icon, tell);
}

FolderChoice ChooseLocalWebFolder(WebPublishLayer& session, WebSettingsState& s, const QImage& icon,
                                  const WebFolderTeller& tell) {
    tell(
        QStringLiteral("Im lokalen VELORIN WEB - Ordner und den Unterordnern \nmuss der ausgewählte "
                       "Computer/Benutzer Schreib- und Leserechte haben !\n( siehe Registerkarte "
                       "'Durchführung der Aktualisierung' )"));
    QString chosen;
    if (!PickFolder(session, chosen)) return FolderChoice::Cancelled;
    // Measures the path as picked, before the slash and the web root's name are added; exactly 140
    // characters still pass.
    if (CharacterCount(chosen) > 140) {
        tell(QStringLiteral("Ordnerpfad zu lang, max. 140 Zeichen möglich!"));
        return FolderChoice::TooLong;
    }
    // The preparation reads the folder from s, so the candidate goes in first and the old one is
    // kept to be put back on failure.
    const QString old = s.localWebFolder;
    s.localWebFolder = chosen.endsWith(u'/') ? chosen : chosen + u'/';
    if (PrepareChosenFolder(session, s, icon, tell) == 0) {
        s.localWebFolder = old;
        return FolderChoice::NotPrepared;
    }
    // If the preparation led to a further choice, s already holds that later folder here and not
    // the one picked above.
    s.changed = true;
    return FolderChoice::Chosen;
}

// Draws without counting what exists, since present pictures may have the old colour. Gives 0 when
// no folder is chosen or the button folder cannot be made, else the result of WriteNavButtons.
int RedrawNavButtons(const WebSettingsState& s, const QImage& icon) {
    const QString root = LocalWebRoot(s);
    if (root.isEmpty()) return 0;
    const QString buttons = QDir(root).filePath(kButtonFolderName);
    if (!QDir().mkpath(buttons)) return 0;
    return WriteNavButtons(buttons, s.buttonColour, icon);
}

// Flags are only ever set here: if both colours are already standard, an earlier unsaved or
// undoable mark stays as it was.
void ChooseStandardColours(DesignChoice& c) {
    if (c.background != kStandardBackground) {
        c.background = kStandardBackground;
        c.unsaved = c.undoable = true;
    }
    if (c.button != kStandardButton) {
        c.button = kStandardButton;
        c.unsaved = c.undoable = true;
    }
}

void UndoColourChoice(DesignChoice& c, const WebSettingsState& s) {
    c.background = s.backgroundColour;
    c.button = s.buttonColour;
    c.undoable = false;
    c.unsaved = true;
}

// Does not redraw the pictures. RedrawNavButtons takes its colour from s, so it must run after
// this.
void ApplyColourChoice(DesignChoice& c, WebSettingsState& s) {
    s.backgroundColour = c.background;
    s.buttonColour = c.button;
    s.changed = true;
    c.unsaved = false;
}

// An exact comparison, upper and lower case included, so the text must be built in the same way as
// the stored one.
bool IsUpdateWorkstation(const WebSettingsState& s, const QString& workstationText) {
    return s.updateWorkstation == workstationText;
}

QString AutoUpdateCaption(const WebSettingsState& s) {
    if (!s.automaticUpdate || s.updateWorkstation.isEmpty()) return {};
    // Nothing schedules the automatic update, so its countdown stays at 0.
    return s.localOnly ? QStringLiteral("auto web* 0") : QStringLiteral("auto web 0");
}
