#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

struct Session;

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// " Mitarbeiter - Passworte": the employees' passwords and read-only flags,
// changed in copies and written by "&Speichern" only.
class TMaPwResetForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TMaPwResetForm(Session& session, QWidget* parent = nullptr);

    QListWidget* MaPwResetLBox;
    QLabel* MaPwResetSText;
    QLabel* StaticText8;
    QLabel* AktPwSText;
    QPushButton* ResetBtn;
    QRadioButton* MaGewaehltRBtn;
    QRadioButton* MaAlleRBtn;
    QRadioButton* MaPwGenRBtn;
    QLineEdit* VPasswEdit;
    QPushButton* VPasswExecuteBtn;
    QLabel* StaticText4;
    QCheckBox* MaNurLeserechteCBox;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    // Asks where the generated passwords go, starting at suggested; empty when
    // cancelled. A save-file dialog by default; tests replace it.
    std::function<QString(const QString& suggested)> AskPasswordFile;

    void VPasswExecuteBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowState();
};
