#pragma once
// "  Seite wählen": the main view's page chosen by number.
#include <QDialog>

struct Session;
class QLineEdit;
class QPushButton;

class TMaSeiteForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMaSeiteForm(Session& session, QWidget* parent = nullptr);

    QLineEdit* SeiteEdit;
    QPushButton* GotoBtn;
    QPushButton* CancelBtn;

    void GotoBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
};
