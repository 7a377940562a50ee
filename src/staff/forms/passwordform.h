#pragma once
#include <QDialog>

#include "staff/passwords.h"

struct Session;

class QLabel;
class QLineEdit;
class QPushButton;

// The one password prompt: a role check (PasswordPromptPurpose::RoleCheck)
// for the edit-right check, or a free entry (FreeEntry) from the main window's
// "Passwort" button. Its texts and answer live in session.staff.passwords and the password
// globals.
class TAktPassForm : public QDialog, public PasswordPromptWindow {
    Q_OBJECT
    Session& session_;

  public:
    explicit TAktPassForm(Session& session, QWidget* parent = nullptr);
    ~TAktPassForm() override;

    // The main window's "Passwort" button: a free entry with the information picture.
    void ShowFreeEntry();
    void ShowPasswordPrompt() override;

    QLabel* Label1;
    QLabel* AktPassLabel;
    QLineEdit* AktPassMEdit;
    QLabel* StaticText1;
    QLabel* ErrLabel;
    QLabel* InfoImage;
    QPushButton* PruefenBtn;
    QPushButton* CancelBtn;
    QPushButton* PWReset;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowState();
    void PruefenBtnClick();
};
