#pragma once
// The hints form's state that other units read.
#include <QString>

struct HintsState {
    QString LaMaNameSText;  // key of the employee whose appointment hints are shown
};

HintsState& Hints();
