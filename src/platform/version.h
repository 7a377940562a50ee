#pragma once
#include <QString>

// The version compiled in from the build ("12.3.24").
inline QString BuildVersion() {
    return QStringLiteral(VELORIN_VERSION);
}

// The program's own bitness.
constexpr int ProgramBitness = QT_POINTER_SIZE * 8;
