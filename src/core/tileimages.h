#pragma once
// The shaded images the planner's tiles and the dialogs' buttons are made of,
// in the colours the screen's depth allows.
#include <QImage>

#include "core/wincolor.h"

// A screen of 24 bits and more shows the gradients; a shallower one plain colours.
bool DeepScreen();
QRgb Rgb(TColor c);
void HLine(QImage& img, int y, int x1, int x2, TColor c);
void VLine(QImage& img, int x, int y1, int y2, TColor c);
// White on the left and top, the shadow colour on the right and bottom.
void RaiseEdges(QImage& img, TColor shadow = kShadowColour);

// Line i of h lines gets, per channel, top + i * (bottom - top) / h.
QImage GradientImage(int width, int height, TColor top, TColor bottom);
// The usual top colour: light grey on screens of 24 bits and more, else silver.
TColor TileTopColour();

// The raised 25 x 24 button of a value to choose, and the grey one of a chosen value.
QImage ButtonLightImage();
QImage ButtonGreyImage();
// The band above the day dialog's list, 820 x 32.
QImage HeaderGradientImage();
