#pragma once
// The web window's operations that are not drawing: preparing the local web
// folder with its button pictures, choosing that folder, and the design tab's
// colour choice.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include "website/sitelayout.h"
#include "website/webcolours.h"

struct WebPublishLayer;
struct WebSettingsState;
struct WebUploadState;

// How the folder's preparation tells the user on its way (the rights the
// folder needs, a folder that could not be made): the web window shows each
// in the message box, the update run writes it into its log.
using WebFolderTeller = std::function<void(const QString& text)>;

// The root and dir_bilder exist (made when missing) and the 25 button pictures
// are there (drawn when one is missing). Without a chosen local folder the
// folder choice runs first; cancelled, nothing is created and 0 is returned.
[[nodiscard]] int PrepareLocalWebFolder(WebPublishLayer& session, WebSettingsState& settings,
                                        const QImage& icon, const WebFolderTeller& tell);

enum class FolderChoice { Chosen, Cancelled, TooLong, NotPrepared };
// "VELORIN WEB - Ordner wählen": the notice, the picker, the length check,
// and the preparation of the new folder (the old one stays when it fails).
[[nodiscard]] FolderChoice ChooseLocalWebFolder(WebPublishLayer& session, WebSettingsState& settings,
                                                const QImage& icon, const WebFolderTeller& tell);

// The button pictures in the applied button colour, drawn anew after a colour was saved.
[[nodiscard]] int RedrawNavButtons(const WebSettingsState& settings, const QImage& icon);

// The colours on the design tab while the user chooses; they become the
// applied ones only when saved.
struct DesignChoice {
    int background = kWebWhite;
    int button = kWebWhite;
    bool unsaved = false;   // "Änderung speichern" is enabled
    bool undoable = false;  // "Änderung rückgängig" is enabled
};
// The standard colours; each one that differs marks the choice unsaved.
void ChooseStandardColours(DesignChoice& choice);
// "Änderung rückgängig": back to the applied colours.
void UndoColourChoice(DesignChoice& choice, const WebSettingsState& settings);
// "Änderung speichern": the choice becomes the applied colours and the
// settings are marked for the next save.
void ApplyColourChoice(DesignChoice& choice, WebSettingsState& settings);

// The "X" of the update workstation and the automatic update's label.
[[nodiscard]] bool IsUpdateWorkstation(const WebSettingsState& settings, const QString& workstationText);
// "auto web %i" / "auto web* %i"; empty when the label is hidden.
[[nodiscard]] QString AutoUpdateCaption(const WebSettingsState& settings);
