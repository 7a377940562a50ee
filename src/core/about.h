#pragma once
// What the info box shows about the running program.
#include <QString>

// The program's version, at most 10 characters (empty until read).
extern QString AboutVersionText;
// Fills AboutVersionText with the version built into the program.
void ReadFileVersion();
// "Programm " + the application title + " " + the build caption.
QString AboutProgramLine(const QString& buildText);
// The version text and the program's bitness: "%s %.2iBit".
QString AboutVersionLine();
