#pragma once
// The desktop clipboard, for texts the user is asked to pass on.
#include <QString>

// Puts text on the clipboard; does nothing without a GUI application.
void CopyTextToClipboard(const QString& text);
