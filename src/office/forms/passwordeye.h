#pragma once
#include <QIcon>

class QLineEdit;
class QToolButton;

// The show-password button of both connection dialogs: an open eye while the
// password is hidden, a closed one while it shows.
void SetPasswordShown(QLineEdit* edit, QToolButton* button, bool shown);
void TogglePasswordShown(QLineEdit* edit, QToolButton* button);
