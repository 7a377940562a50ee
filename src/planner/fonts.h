#pragma once
// The screen the planner paints for and the fonts that follow from it. The
// painters ask for the faces the layout was made for; QtFontOf maps them to
// DejaVu, the faces this system ships.
#include <QFont>

#include "core/plannerscreen.h"
#include "planner/canvas.h"

inline const QString kSansSerifFace = QStringLiteral("MS SANS SERIF");
inline const QString kSmallFace = QStringLiteral("Small Fonts");
inline const QString kRoundedBoldFace = QStringLiteral("Arial Rounded MT Bold");

// Normal texts: "MS SANS SERIF", 10 below 97 pixels per inch, else 8.
CanvasFont NormalFont(TColor colour = clBlack);
// Small captions: "Small Fonts" 8 above 96 pixels per inch, else "MS SANS SERIF" 8.
CanvasFont SmallFont(TColor colour = clBlack);
// Texts on appointment bars: the small caption face at 7 points.
CanvasFont BarFont(TColor colour);

// The font QPainter draws with for a requested one, its size in pixels of the screen.
QFont QtFontOf(const CanvasFont& font);

// The five print font settings of the print preview, the day bar, the web
// export and the statistics windows, chosen once by the screen's pixels per inch.
struct PrintFontSettings {
    QString PrintFontName;
    QString PrintSmallFontName;
    int PrintLargeFontSize = 14;
    int PrintMediumFontSize = 10;
    int PrintSmallFontSize = 8;
};
PrintFontSettings PrintFontsFor(int pixelsPerInch);
