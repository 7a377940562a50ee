#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QPushButton;
class TMainForm;

// "  Mitarbeiter - Passwort ändern": an employee changes his own password
// after proving the current one. The opener holds ~dvmapass.vld outside cloud mode.
class TMaPassForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    // The main window reaches the employee chooser (none where a test builds the form alone).
    explicit TMaPassForm(Session& session, TMainForm* mainWindow, QWidget* parent = nullptr);

    QPushButton* ChooseBtn;
    QLabel* StaticText6;  // the chosen employee's display name
    QLineEdit* BPasswEMaskEdit;
    QPushButton* PruefenBtn;
    QLineEdit* NPasswEMaskEdit;
    QLineEdit* NPasswBMaskEdit;
    QLabel* ErrLabel;
    QLabel* InfoImage;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    // The employee chooser's answer (also what tests call).
    void EmployeeChosen(const QString& key, const QString& displayName);
    void PruefenBtnClick();
    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowStep();
    TMainForm* mainWindow_;
};
