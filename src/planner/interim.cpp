#include "planner/interim.h"

int ViewHoursFrom = 700, ViewHoursTo = 1900;

InterimInputs& Interim() {
    static InterimInputs s;
    return s;
}

void ResetInterim() {
    Interim() = InterimInputs{};
    ViewHoursFrom = 700;
    ViewHoursTo = 1900;
}

QColor ToQColor(int c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

int StringToColor(const QString& text, int fallback) {
    if (text == QLatin1String("clWhite")) return clWhite;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : fallback;
}
