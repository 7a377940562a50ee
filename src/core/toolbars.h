#pragma once
// The main window's two image tool bars: which of their buttons lies under a
// point of the image, and the second bar's hints.
#include <QString>

// The button under x (within the image) of a bar with that many buttons:
// 1 at 6-30, 2 at 41-65, 3 at 76-100, 4 at 111-135, 5 at 146-170; 0 elsewhere.
int ImageToolbarButton(int x, int buttons);

// The second bar: " Interne Vorgaben ", " VELORIN-Ordner wechseln ",
// " Programm-Einstellungen ", " Programm beenden "; empty for 0.
QString SecondToolbarHint(int button);
constexpr int kSecondToolbarButtons = 4;
