#pragma once
// The main window's commands: its speed buttons, pictures and menu entries
// that open the program's other windows, as one table. A command without a
// handler shows disabled (with its hint) until the unit of its window gives one.
#include <QList>
#include <QString>

#include "core/viewdate.h"

struct MainCommand {
    QString name;         // key of the handler: the control's name, else the menu entry's
    QString control;      // control on the window, or empty
    QString caption;      // the control's caption, or empty when it keeps its own
    QString hint;         // the control's hint, or empty
    int menu = -1;        // index of the menu bar's menu (kMenu...), or -1
    QString menuCaption;  // the menu entry, or empty
    bool separatorBefore = false;
};

enum MainMenuIndex { kMenuDatei = 0, kMenuBearbeiten, kMenuAnzeige, kMenuHilfe };

const QList<MainCommand>& MainCommands();
// The entry of the table with that name; nullptr when there is none.
const MainCommand* FindMainCommand(const QString& name);

// Help topic of the "Hilfedatei öffnen" button by session.view.viewMode.
int HelpTopicOfView(ViewMode viewMode);
constexpr int kHelpContentsTopic = 10;

// What a press on the clipboard caption does.
enum class ClipboardCaptionAction { None, OpenClipboard, PickTime, NoEntryNotice };
ClipboardCaptionAction ClipboardCaptionPress(bool leftButton, bool rightButton, const QString& caption);
extern const char* const kEmptyClipboardCaption;
extern const char* const kNoClipboardEntryNotice;

// The messages of the three hint pictures (left, middle, right part of an
// employee field).
QString HintPictureMessage(const QString& control);
