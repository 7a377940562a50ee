#pragma once
// Colours as the data files store them: a 32-bit number with red in the lowest
// byte, then green, then blue (pure red is 255). Settings may also name a
// colour ("clGray") or give it in hexadecimal ("$4080FF").
#include <QColor>
#include <QString>

namespace Colour {
constexpr int Black = 0x000000;
constexpr int Maroon = 0x000080;
constexpr int Green = 0x008000;
constexpr int Olive = 0x008080;
constexpr int Navy = 0x800000;
constexpr int Purple = 0x800080;
constexpr int Teal = 0x808000;
constexpr int Gray = 0x808080;
constexpr int Silver = 0xC0C0C0;
constexpr int Red = 0x0000FF;
constexpr int Lime = 0x00FF00;
constexpr int Yellow = 0x00FFFF;
constexpr int Blue = 0xFF0000;
constexpr int Fuchsia = 0xFF00FF;
constexpr int Aqua = 0xFFFF00;
constexpr int White = 0xFFFFFF;
}  // namespace Colour

// A colour name (case ignored), a decimal number or "$"/"0x" hexadecimal;
// fallback for any other text.
int StringToColor(const QString& text, int fallback);
QColor ToQColor(int colour);
int FromQColor(const QColor& colour);
