#pragma once
// Stand-ins for state that other units own and that has not reached this
// branch yet. Each goes as soon as its owner lands.
#include "core/stringlist.h"

struct InterimInputs {
    StringList EmployeeColours;  // key=colour
    StringList PasswordLines;    // key=stored password
};
InterimInputs& Interim();
void ResetInterim();
