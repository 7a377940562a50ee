#pragma once
// The two design colours of the site and what the pages and buttons derive
// from them. Colours are 0x00BBGGRR values, as the settings carry them.
#include <QString>
#include <array>

#include "core/colours.h"

inline constexpr int kWebWhite = 0xFFFFFF;
inline constexpr int kWebDarkFont = 0x4F4F51;         // #514F4F
inline constexpr int kStandardBackground = 0x804000;  // #004080
inline constexpr int kStandardButton = 0x7DBA5F;      // #5FBA7D
inline constexpr int kPanelGrey = 15132390;           // #e6e6e6

// trunc(0.3 red + 0.6 green + 0.1 blue)
[[nodiscard]] int ColourBrightness(int colour);
// The dark grey when the brightness reaches threshold, else white.
[[nodiscard]] int ReadableFontColour(int colour, int threshold);
// "#RRGGBB" in upper-case hex.
[[nodiscard]] QString HtmlColour(int colour);

// The seven ready-made colour fragments every page writer uses, numbered 1..7
// at indexes 0..6.
using HtmlColourFragments = std::array<QString, 7>;
[[nodiscard]] HtmlColourFragments BuildHtmlColourFragments(int background, int button);
