#pragma once
// The settings window's values that other units read: the employee working
// at this PC and the presence lamp.
#include <QString>

struct SteuerState {
    QString MaNameSText;      // key of the employee at this PC, empty when none
    QString ViewMaNameSText;  // its display name
    bool CBoxALampe = false;  // presence lamp: this PC shows in the presence list
};

SteuerState& Steuer();
void ResetSteuerState();
