#include "core/toolbars.h"

int ImageToolbarButton(int x, int buttons) {
    // Buttons 25 pixels wide at a pitch of 35, the first 6 pixels in.
    for (int b = 1; b <= buttons; ++b) {
        const int left = 6 + (b - 1) * 35;
        if (x >= left && x <= left + 24) return b;
    }
    return 0;
}

QString SecondToolbarHint(int button) {
    switch (button) {
    case 1: return QStringLiteral(" Interne Vorgaben ");
    case 2: return QStringLiteral(" VELORIN-Ordner wechseln ");
    case 3: return QStringLiteral(" Programm-Einstellungen ");
    case 4: return QStringLiteral(" Programm beenden ");
    default: return QString();
    }
}
