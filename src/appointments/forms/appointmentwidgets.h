#pragma once
// The looks the appointment windows share.
class QDialog;
class QLabel;
class QRect;
class QString;
class QToolButton;
class QWidget;
template <typename T>
class QList;

// A fixed-size dialog on a silver face.
void MakeSilverDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height);
// A white caption with a single border and grey centred text (the date and name captions).
QLabel* CaptionBox(const QString& name, const QRect& place, QWidget* parent);
// The red bold "X" that empties a row or a text.
QToolButton* RedDeleteButton(const QString& name, const QString& hint, const QRect& place, QWidget* parent);

class QLineEdit;
class QColor;
// A two-character time edit of an editor row at left.
QLineEdit* RowTimeEdit(QWidget* parent, const QString& name, int left);
// An edit's background: grey while a picker or text dialog works for it, else white.
void SetEditBase(QLineEdit* edit, const QColor& colour);
// A plain caption placed at left, top.
QLabel* PlacedCaption(const QString& text, int left, int top, QWidget* parent);
// An editor row's time edits typed into (keyboard mode) or clicked for the picker.
void SetTimeEntryMode(const QList<QLineEdit*>& times, bool keyboardMode);
// Focuses an editor row's field (EditorField): kind, the four times in order, description.
void FocusRowField(int field, QWidget* kind, const QList<QLineEdit*>& times, QWidget* description);
