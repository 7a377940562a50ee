#pragma once
// Small pieces the calendar dialogs share.
#include <QString>

class QLabel;
class QListWidget;
class QWidget;

// The red label that explains a refused entry (dark red 185).
QLabel* MakeErrorLabel(QWidget* parent);
// A word-wrapped hint text.
QLabel* MakeInfoLabel(const QString& text, QWidget* parent);
// Text of the selected list item; empty when none is selected.
QString SelectedItemText(const QListWidget* list);
