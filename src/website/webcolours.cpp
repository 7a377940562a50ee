/*
 * Splits a 0x00BBGGRR number into its bytes, weighs them into one brightness, picks a dark or
 * white font from that and wraps the results as HTML and CSS text for a background and a button.
 */
#include "website/webcolours.h"

int ColourBrightness(int colour) {
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    // In tenths, so that the truncation is exact where floating point would round down.
    return (3 * red + 6 * green + blue) / 10;
}

// The standard background 0x804000 has red 0, green 64 and blue 128, so (384 + 128) / 10 gives 51;
// below a threshold of 160 that means white.
int ReadableFontColour(int colour, int threshold) {
    return ColourBrightness(colour) >= threshold ? kWebDarkFont : kWebWhite;
}

QString HtmlColour(int colour) {
    return QString::asprintf("#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

HtmlColourFragments BuildHtmlColourFragments(int background, int button) {
    const QString bg = HtmlColour(background);
    const QString font = HtmlColour(ReadableFontColour(background, 160));
    const QString btn = HtmlColour(button);
    const QString btnFont = HtmlColour(ReadableFontColour(button, 160));
    return {QStringLiteral("bgcolor=\"%1\">").arg(bg),
            QStringLiteral("bgcolor='%1'>").arg(bg),
            QStringLiteral("  <font color=\"%1\">").arg(font),
            QStringLiteral("<font color='%1'>").arg(font),
            QStringLiteral("    background-color: %1;").arg(btn),
            QStringLiteral("<td bgcolor=\"%1\" ").arg(btn),
            QStringLiteral("    color: %1;").arg(btnFont)};
}
