#pragma once
// The main window's two image tool bars: which of their buttons lies under a
// point of the image, its hint and the command it runs.
#include <QString>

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
