#include "planner/fonts.h"

#include <cmath>

CanvasFont NormalFont(TColor colour) {
    return {kSansSerifFace, Screen().PixelsPerInch < 97 ? 10 : 8, false, colour};
}

CanvasFont SmallFont(TColor colour) {
    return {Screen().PixelsPerInch > 96 ? kSmallFace : kSansSerifFace, 8, false, colour};
}

CanvasFont BarFont(TColor colour) {
    CanvasFont f = SmallFont(colour);
    f.Size = 7;
    return f;
}

QFont QtFontOf(const CanvasFont& font) {
    // The faces of the layout are narrow: the condensed DejaVu keeps texts inside their cells
    // (the bold caption face too, or a long weekday runs past its caption picture).
    QFont f(QStringLiteral("DejaVu Sans"));
    const bool rounded = font.Name.compare(kRoundedBoldFace, Qt::CaseInsensitive) == 0;
    f.setStretch(QFont::Condensed);
    f.setBold(font.Bold || rounded);
    // "Small Fonts" is a face for tiny sizes: a point less keeps its captions as small.
    const int points = font.Name.compare(kSmallFace, Qt::CaseInsensitive) == 0 ? font.Size - 1 : font.Size;
    f.setPixelSize(std::max(1, int(std::lround(points * Screen().PixelsPerInch / 72.0))));
    return f;
}

PrintFontSettings PrintFontsFor(int pixelsPerInch) {
    if (pixelsPerInch <= 96) return {kSansSerifFace, kSansSerifFace, 14, 10, 8};
    return {kSansSerifFace, kSmallFace, 10, 8, 8};
}
