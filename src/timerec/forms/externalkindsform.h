#pragma once
// "  Zeiterfassung" – which appointment kinds count as external working time,
// edited under "~dvconfig.vld".
#include <array>

#include "core/forms/lockeddialog.h"

struct Session;
class QCheckBox;
class QLabel;
class QPushButton;

class TZeitVorgabeForm : public LockedDialog {
    Q_OBJECT
  public:
    explicit TZeitVorgabeForm(Session& session, QWidget* parent = nullptr);

    std::array<QLabel*, 12> FarbeSText{};  // Farbe1SText … Farbe12SText
    std::array<QLabel*, 12> TArtSText{};   // TArt1SText … TArt12SText
    std::array<QCheckBox*, 12> AddCBox{};  // AddCBox1 … AddCBox12
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    void SaveBtnClick();

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    Session& session_;
};
