#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
struct Session;

// The program's own message box: a notice with "OK" or a question with two
// buttons, sized to its text. Never shown twice at once.
class TZeigeNachrichtForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TZeigeNachrichtForm(Session& session, QWidget* parent = nullptr);

    // Shows text with the button kind (0, 10, 20) and returns the answer: 1 yes
    // or OK, 0 no or cancel, 99 closed through the frame or already showing.
    // A message while the box already shows waits in the session's
    // RefusalsMet for the main window to show it.
    int Ask(const QString& text, int kind);

    QString MessageText;
    int ButtonKind = 0;
    QLabel* Label1 = nullptr;
    QPushButton* JaBtn = nullptr;
    QPushButton* NeinBtn = nullptr;

  private:
    void SizeToText();
};
