#pragma once
// The navigation buttons of the site: 36 × 36 anti-aliased pictures in the
// design's button colour, written as PNG files into dir_bilder with the site
// icon, or drawn as previews for the design tab.
#include <QImage>
#include <QString>
#include <QStringList>

// The 25 files of dir_bilder, the icon last.
[[nodiscard]] const QStringList& NavButtonFiles();

// Grey 98 on a button of brightness 160 or more, else white.
[[nodiscard]] QColor ButtonSymbolColour(int buttonColour);

// Draws the picture of one file name (as listed above, without the icon).
[[nodiscard]] QImage DrawNavButton(const QString& fileName, int buttonColour);

// Writes every picture and the icon into folder; returns how many files are
// there afterwards (25 when complete).
[[nodiscard]] int WriteNavButtons(const QString& folder, int buttonColour, const QImage& icon);
// How many of the 25 files exist in folder.
[[nodiscard]] int CountNavButtons(const QString& folder);

// The six previews of the design tab, in the order of its pictures Image1..Image6:
// gdi_anfang, gdi_zurueck, gdi_vor, gdi_ende, gdi_personen, gdi_person. Writes no file.
[[nodiscard]] QList<QImage> DrawNavButtonPreviews(int buttonColour);

// Pixel copies: a quarter turn anticlockwise, clockwise, a mirror left to right.
[[nodiscard]] QImage TurnedAnticlockwise(const QImage& image);
[[nodiscard]] QImage TurnedClockwise(const QImage& image);
[[nodiscard]] QImage Mirrored(const QImage& image);
