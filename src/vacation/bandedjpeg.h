#pragma once
// Large pictures written as JPEG without holding them whole: the picture is
// drawn in bands of rows by one drawing routine (the painter translated to the
// band) and each band's rows go to the encoder as they come.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

// Draws the whole picture; the painter is translated so that it draws in
// picture coordinates whatever band it paints.
using PictureDrawing = std::function<void(QPainter&)>;

constexpr int kPictureBandRows = 512;
constexpr int kPictureJpegQuality = 90;

// The part region of a picture on a new image of format filled with
// background; a null image when it cannot be allocated.
QImage DrawPictureRegion(const QRect& region, QImage::Format format, int dotsPerMeter,
                         const QColor& background, const PictureDrawing& draw);

// Rows top .. top + rows - 1 of the picture of size, drawn on a white band.
// A null image when the band cannot be allocated.
QImage DrawPictureBand(const QSize& size, int top, int rows, const PictureDrawing& draw);

enum class PictureSaveResult { Saved, BandNotAllocated, WriteFailed };

// Writes the picture as a JPEG to path; an existing file is replaced only
// after the new one was written completely, and nothing is left on failure.
[[nodiscard]] PictureSaveResult SaveBandedJpeg(const QString& path, const QSize& size,
                                               const PictureDrawing& draw, int bandRows = kPictureBandRows,
                                               int quality = kPictureJpegQuality);
