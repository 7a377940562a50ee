#pragma once
// The looks the appointment windows share.
class QDialog;
class QLabel;
class QRect;
class QString;
class QToolButton;
class QWidget;

// A fixed-size dialog on a silver face.
void MakeSilverDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height);
// A white caption with a single border and grey centred text (the date and name captions).
QLabel* CaptionBox(const QString& name, const QRect& place, QWidget* parent);
// The red bold "X" that empties a row or a text.
QToolButton* RedDeleteButton(const QString& name, const QString& hint, const QRect& place, QWidget* parent);
