#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TTermNeuForm;

// The windows and steps it reaches, given at construction.
class ExtendedDescriptionLinks {
  public:
    virtual ~ExtendedDescriptionLinks() = default;
    virtual TTermNeuForm* termNeuForm() const = 0;
};

// "  Erweiterte Terminbeschreibung": the place and detail of one editor row's
// extended description. The caller sets extendedDescriptions.openRow to the row and places
// the dialog; closing it in any way ends the edit of that row's text.
class TErwBesForm : public QDialog {
    Q_OBJECT
    Session& session_;                   // the session the window works on
    ExtendedDescriptionLinks* windows_;  // first, so it is set before the controls are built
  public:
    // None where a test builds the form alone.
    explicit TErwBesForm(Session& session, ExtendedDescriptionLinks* windows, QWidget* parent = nullptr);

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
