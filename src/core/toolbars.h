#pragma once
// The main window's two image tool bars: which of their buttons lies under a
// point of the image, its hint, the command it runs and the picture it shows.
#include <QImage>
#include <QString>

// The buttons' pictures are this many pixels square.
constexpr int kImageToolbarButtonSize = 24;
// Where button 1, 2, ... of a bar begins within its image: 6, 41, 76, ...
int ImageToolbarButtonLeft(int button);
// The button under x (within the image) of a bar with that many buttons:
// 1 at 6-30, 2 at 41-65, 3 at 76-100, 4 at 111-135, 5 at 146-170; 0 elsewhere.
int ImageToolbarButton(int x, int buttons);

// The first bar: " Monatsübersicht ", " Wochenübersicht ", " Tagesübersicht ",
// " Suche Termin oder Mitarbeiter ", " Mitarbeiterliste filtern "; empty for 0.
QString FirstToolbarHint(int button);
constexpr int kFirstToolbarButtons = 5;

// The second bar: " Interne Vorgaben ", " VELORIN-Ordner wechseln ",
// " Programm-Einstellungen ", " Programm beenden "; empty for 0.
QString SecondToolbarHint(int button);
constexpr int kSecondToolbarButtons = 4;

// The main-window command (MainCommands()) a button of bar 1 or 2 runs; empty for none.
QString ToolbarCommand(int bar, int button);

// The picture that shows what a command of the first bar does, on a clear
// ground: a month grid, a week of seven days, one day's hours, a magnifier for
// the search and a funnel for the filter. A null image for other commands.
QImage FirstToolbarPicture(const QString& command);
