/*
 * Paints small shaded images pixel by pixel. Colours pass through Rgb into the line helpers;
 * GradientImage fills whole rows instead, and RaiseEdges then draws over the outermost pixels. The
 * screen's depth enters only through the top colour, so on a shallow screen the silver-to-silver
 * gradient comes out plain.
 */
#include "core/tileimages.h"

#include <algorithm>

#include "core/plannerscreen.h"

bool DeepScreen() {
    return Screen().BitsPerPixel > 23;
}

QRgb Rgb(TColor c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

void HLine(QImage& img, int y, int x1, int x2, TColor c) {
    for (int x = x1; x <= x2; ++x) img.setPixel(x, y, Rgb(c));
}

void VLine(QImage& img, int x, int y1, int y2, TColor c) {
    for (int y = y1; y <= y2; ++y) img.setPixel(x, y, Rgb(c));
}

// The order settles the corners: the shadow lines come last and take the top right one, while the
// bottom line starts at x 1 and leaves the bottom left one white.
void RaiseEdges(QImage& img, TColor shadow) {
    const int w = img.width(), h = img.height();
    VLine(img, 0, 0, h - 1, clWhite);
    HLine(img, 0, 0, w - 2, clWhite);
    VLine(img, w - 1, 0, h - 1, shadow);
    HLine(img, h - 1, 1, w - 1, shadow);
}

TColor TileTopColour() {
    return DeepScreen() ? kLightGrey : clSilver;
}

QImage GradientImage(int width, int height, TColor top, TColor bottom) {
    // At least one pixel each way, as a QImage without area is null and h divides below.
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    const int h = std::max(height, 1);
    for (int i = 0; i < img.height(); ++i) {
        auto channel = [&](int t, int b) { return t + i * (b - t) / h; };
        const QRgb c = qRgb(channel(RedOf(top), RedOf(bottom)), channel(GreenOf(top), GreenOf(bottom)),
                            channel(BlueOf(top), BlueOf(bottom)));
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(i));
        std::fill(line, line + img.width(), c);
    }
    return img;
}

QImage ButtonLightImage() {
    QImage light = GradientImage(25, 24, TileTopColour(), clSilver);
    RaiseEdges(light);
    return light;
}

QImage ButtonGreyImage() {
    QImage grey(25, 24, QImage::Format_RGB32);
    for (int i = 0; i < 24; ++i) {
        // Integer division: row 1 gets 255 - 1 = 254, row 22 gets 255 - 35 = 220; the black frame
        // covers rows 0 and 23.
        const int level = 255 - 39 * i / 24;
        HLine(grey, i, 0, 24, WinRgb(level, level, level));
    }
    VLine(grey, 0, 0, 23, clBlack);
    VLine(grey, 24, 0, 23, clBlack);
    HLine(grey, 0, 0, 24, clBlack);
    HLine(grey, 23, 0, 24, clBlack);
    return grey;
}

QImage HeaderGradientImage() {
    return GradientImage(820, 32, TileTopColour(), clSilver);
}
