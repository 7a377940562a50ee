#pragma once
// Windows the program places are kept wholly on a screen.
#include <QRect>

class QLabel;
class QWidget;

// The frame moved, and shrunk where it is larger, so that it lies wholly on area.
QRect KeptInside(const QRect& frame, const QRect& area);
// Moves a top-level window, and shrinks it where it does not fit, onto the
// free area of the screen that holds its centre (else the nearest one).
void KeepOnScreen(QWidget* window);
// A caption laid out by hand widened to its text, moved left where it would
// pass its parent's right edge; a label still too wide wraps onto more lines.
void FitCaptionWidth(QWidget* caption);
// A window widened, where it is narrower, so that the desktop's title bar shows
// its whole caption beside the bar's buttons.
void WidenForCaption(QWidget* window);
// A word-wrapped label grown or shrunk to the height its text takes at its
// width, its vertical centre kept.
void FitLabelHeight(QLabel* label);
