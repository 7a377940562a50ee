#pragma once
// Colours as the planner keeps them: Windows colour values 0x00BBGGRR (red in
// the lowest byte), the form the settings files and the display list store.
// ToQColor (core/colours.h) is the one place where they become Qt colours.
#include "core/colours.h"

using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clLime = 0x00FF00;

// The planner's own shades.
constexpr TColor kLightGrey = 0xD8D8D8;      // light tiles, days outside the shown month
constexpr TColor kCaptionColour = 0x4F4F51;  // titles, weekday captions, neighbour month names
constexpr TColor kShadowColour = 0xA19D9D;   // lower edges of raised tiles, shadows
constexpr TColor kNameEdgeColour = 0x9D9D9D;
constexpr TColor kPanelBandColour = 0xB4B4B4;
constexpr TColor kTileEndColour = 0xEDEFEE;
constexpr TColor kNeighbourHolidayColour = 0xC6FFFF;
constexpr TColor kNeighbourSchoolHolidayColour = 0xF5997E;

inline constexpr int RedOf(TColor c) {
    return c & 0xFF;
}
inline constexpr int GreenOf(TColor c) {
    return (c >> 8) & 0xFF;
}
inline constexpr int BlueOf(TColor c) {
    return (c >> 16) & 0xFF;
}
inline constexpr TColor WinRgb(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
