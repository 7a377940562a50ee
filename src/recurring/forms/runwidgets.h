#pragma once
// The pieces the appointment-file dialogs share: a protocol box, red error
// text, arrow step buttons and the row of closing buttons.
#include <Qt>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;
class QWidget;

// Read-only, fixed-width font, both scroll bars, no word wrap.
QTextEdit* ProtocolBox(QWidget* parent);
// Dark red text (colour value 185).
void ShowInRed(QLabel* label);
QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent);
// Adds the "Protokoll löschen" row and the help / start / close row to layout;
// a progress bar given stands beside the help button and takes the free width.
void AddRunButtons(QBoxLayout* layout, QPushButton* clearProtocol, QPushButton* help, QPushButton* start,
                   QPushButton* close, QWidget* progress = nullptr);
