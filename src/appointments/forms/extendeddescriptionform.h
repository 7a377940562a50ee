#pragma once
#include <QDialog>

struct Session;

class TMainForm;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "  Erweiterte Terminbeschreibung": the place and detail of one editor row's
// extended description. The caller sets extendedDescriptions.openRow to the row and places
// the dialog; closing it in any way ends the edit of that row's text.
class TErwBesForm : public QDialog {
    Q_OBJECT
    Session& session_;       // the session the window works on
    TMainForm* mainWindow_;  // first, so it is set before the controls are built
  public:
    // The main window reaches the other windows (none where a test builds the form alone).
    explicit TErwBesForm(Session& session, TMainForm* mainWindow, QWidget* parent = nullptr);

    QLineEdit* ErwBesOrtEdit;
    QPlainTextEdit* ErwBesDetailREdit;
    QLabel* Label7;  // the detail's character count
    QLabel* ErrLabel;
    QToolButton* DelTextSBtn;
    QPushButton* CloseBtn;

    void done(int result) override;
    void setVisible(bool visible) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CloseBtnClick();
    void DelTextSBtnClick();
    void UpdateDetailCount();

    QString shownDetail_;  // the detail as it stood before the last input
};
