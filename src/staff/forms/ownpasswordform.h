#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QPushButton;

class TMaWahlForm;

// The windows and steps it reaches, given at construction.
class OwnPasswordLinks {
  public:
    virtual ~OwnPasswordLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
};

// "  Mitarbeiter - Passwort ändern": an employee changes his own password
// after proving the current one. The opener holds ~dvmapass.vld outside cloud mode.
class TMaPassForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    // The employee chooser (none where a test builds the form alone).
    explicit TMaPassForm(Session& session, OwnPasswordLinks* windows, QWidget* parent = nullptr);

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
    OwnPasswordLinks* windows_;
};
