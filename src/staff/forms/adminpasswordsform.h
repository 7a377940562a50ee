#pragma once
#include <QDialog>
#include <array>

#include "staff/adminpasswords.h"

struct Session;

class QLabel;
class QLineEdit;
class QPushButton;

// " Administrator - Passworte ändern": the five administrator passwords. The
// opener holds ~dvadpass.vld outside cloud mode; closing gives it back.
class TAdminPassForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TAdminPassForm(Session& session, QWidget* parent = nullptr);

    // The system page's button: takes the lock, shows, releases on every path.
    void ShowLocked();

    // Rows: NPassw, TPassw, KPassw, UPassw, ZPassw; E the new password, B its confirmation.
    std::array<QLineEdit*, kAdminRoleCount> PasswEMaskEdit{};
    std::array<QLineEdit*, kAdminRoleCount> PasswBMaskEdit{};
    std::array<QLabel*, kAdminRoleCount> RowCaption{};  // StaticText11, StaticText15 among them
    QLabel* ErrLabel;
    QLabel* InfoImage;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
};
