#pragma once
// What both import pages show of a verdict: the coloured verdict line, the
// kind box with its colour swatch.
#include <QColor>

class QComboBox;
class QLabel;

void SetFontColour(QLabel* label, const QColor& colour);
// Fills the label's background (the kind's colour swatch).
void Fill(QLabel* label, const QColor& colour);
// The twenty kind names, "???" for an unnamed kind.
void FillKindBox(QComboBox* box);
