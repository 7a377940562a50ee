#include "core/toolbars.h"

#include <QStringList>

int ImageToolbarButton(int x, int buttons) {
    // Buttons 25 pixels wide at a pitch of 35, the first 6 pixels in.
    for (int b = 1; b <= buttons; ++b) {
        const int left = 6 + (b - 1) * 35;
        if (x >= left && x <= left + 24) return b;
    }
    return 0;
}

namespace {
QString Pick(const QStringList& list, int button) {
    return button >= 1 && button <= list.size() ? list.at(button - 1) : QString();
}
}  // namespace

QString FirstToolbarHint(int button) {
    static const QStringList hints = {QStringLiteral(" Monatsübersicht "),
                                      QStringLiteral(" Wochenübersicht "), QStringLiteral(" Tagesübersicht "),
                                      QStringLiteral(" Suche Termin oder Mitarbeiter "),
                                      QStringLiteral(" Mitarbeiterliste filtern ")};
    return Pick(hints, button);
}

QString SecondToolbarHint(int button) {
    static const QStringList hints = {
        QStringLiteral(" Interne Vorgaben "), QStringLiteral(" VELORIN-Ordner wechseln "),
        QStringLiteral(" Programm-Einstellungen "), QStringLiteral(" Programm beenden ")};
    return Pick(hints, button);
}

QString ToolbarCommand(int bar, int button) {
    static const QStringList first = {QStringLiteral("MenuMonat"), QStringLiteral("MenuWoche"),
                                      QStringLiteral("MenuTag"), QStringLiteral("MenuSuchen"),
                                      QStringLiteral("MenuFilter")};
    static const QStringList second = {QStringLiteral("MenuVorgabe"), QStringLiteral("MenuOpen"),
                                       QStringLiteral("MenuEinstell"), QStringLiteral("MenuClose")};
    return Pick(bar == 1 ? first : second, button);
}
