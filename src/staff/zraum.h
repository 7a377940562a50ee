#pragma once
// The system-wide settings of the data folder (dvconfig.vld) as the program
// holds them: the settings list itself and the switches that many units read.
#include "core/stringlist.h"

struct ZRaumState {
    StringList ZRaumREdit;   // lines of dvconfig.vld, looked up by name ignoring case
    bool CacheModus = false; // "Cloud-Modus aktivieren"
    bool CryptModus = false; // "Termindaten verschlüsseln"
};

ZRaumState& ZRaum();
void ResetZRaumState();
