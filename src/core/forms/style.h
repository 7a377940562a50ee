#pragma once
// The two window styles: "Windows" (the plain look of the platform) and the
// program's own grey style "KUMRA_grau".
#include <QString>

class QColor;
class QWidget;

inline const QString kStyleWindows = QStringLiteral("Windows");
inline const QString kStyleGrey = QStringLiteral("KUMRA_grau");

// Name of the style in use ("Windows" until another is set).
QString ActiveStyleName();
// Sets the named style; false (and nothing changes) for any other name. The
// names are compared exactly.
bool TrySetStyle(const QString& name);
// Start-up: the user's last choice (velpro_style in the style settings) when
// it names a known style other than the active one.
void ApplyStoredStyle();

// Gives a control a filled face and a text colour of its own.
void SetColours(QWidget* widget, const QColor& face, const QColor& text);
// The title strip of a borderless window in the active style: the caption
// colours of the platform, or grey with white text in "KUMRA_grau".
void ColourTitleStrip(QWidget* title);
