#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// A read-only window for a block of fixed-pitch text. The caller clears
// MessageREdit, adds its lines and shows the window modally.
class TLBoxMessageForm : public QDialog {
    Q_OBJECT
  public:
    explicit TLBoxMessageForm(QWidget* parent = nullptr);

    QPlainTextEdit* MessageREdit = nullptr;
    QPushButton* CloseBtn = nullptr;
};
