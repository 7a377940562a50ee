#pragma once
// Stand-ins for state that other units own and that has not reached this
// branch yet. Each goes as soon as its owner lands.
#include <QString>
#include <array>

#include "core/stringlist.h"
#include "planner/wincolor.h"

struct InterimInputs {
    std::array<TColor, 12> KindColour{};
    std::array<TColor, 12> KindTextColour{};
    QStringList KindNames;
    TColor RahmenFarbe = 6569020;
    StringList EmployeeColours;  // key=colour
    StringList PasswordLines;    // key=stored password
    QString MaNameSText;
    QString WeekPlanFlags = QStringLiteral("000");
};
InterimInputs& Interim();
void ResetInterim();

extern int ViewHoursFrom, ViewHoursTo;
int StringToColor(const QString& text, int fallback);
