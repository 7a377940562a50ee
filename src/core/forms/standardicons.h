#pragma once
// Standard icons of the style, decoded when first shown: the windows built at
// start decode none of their pictures before they appear.
#include <QStyle>

class QLabel;

// label shows the style's icon at size × size from its first showing on;
// until then a clear picture of that size holds its place in the layout.
void SetStandardPixmapOnShow(QLabel* label, QStyle::StandardPixmap icon, int size);
