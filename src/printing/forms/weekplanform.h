#pragma once
// "  Mitarbeiter-Wochenplan ändern": every employee's week plan and whether
// the plans apply on Saturdays, Sundays and holidays; open under the plans' lock.
#include <array>

#include "core/forms/lockeddialog.h"

struct Session;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TMaWochPlanForm : public LockedDialog {
    Q_OBJECT
  public:
    explicit TMaWochPlanForm(Session& session, QWidget* parent = nullptr);

    QListWidget* MaWochLBox;
    QLabel* MaWochSText;
    QLabel* StaticText9;
    // [day][n]: MoRBtn1 .. SoRBtn4, button n + 1 standing for plan digit n + 1.
    std::array<std::array<QRadioButton*, 4>, 7> DayButtons{};
    QCheckBox* WPSamsCBox;
    QCheckBox* WPSonnCBox;
    QCheckBox* WPFeieCBox;
    QPushButton* SaveBtn;
    QPushButton* ResetBtn;
    QPushButton* CancelBtn;
    QLabel* HilfeImage;

    // The employee shown, its plan as loaded, how many were shown since opening.
    QString WeekPlanEmployee;
    QString WeekPlanLoaded;
    int WeekPlanShownCount = 0;

    void MaWochLBoxClick();
    // false when the plan could not be saved (the editor stays where it is).
    bool StoreShownPlan();
    void SaveBtnClick();
    void ResetBtnClick();

  protected:
    QString LockName() const override;
    bool Prepare() override;
    void done(int result) override;

  private:
    Session& session_;
    bool FillEditor();
    void ShowPlan(const QString& plan);
    std::array<QButtonGroup*, 7> groups_{};
};
