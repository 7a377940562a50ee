#pragma once
// "  Zeiterfassung" – the three daily break windows, edited under "~dvconfig.vld".
#include <array>
#include <functional>

#include "core/forms/lockeddialog.h"
#include "timerec/breakwindows.h"

struct Session;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TZeitPauseForm : public LockedDialog {
    Q_OBJECT
  public:
    explicit TZeitPauseForm(Session& session, QWidget* parent = nullptr);

    struct Row {
        QCheckBox* AnCBox;
        QLineEdit* DauerEdit;
        QLineEdit* VonEdit;
        QComboBox* VonCBox;
        QLineEdit* BisEdit;
        QComboBox* BisCBox;
        QLabel* LabelM;
    };
    std::array<Row, 3> Rows;  // Pause1…, Pause2…, Pause3…
    QLabel* ErrLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    // Opens the hour picker for a target code on a field at a screen point; the start-up joins it.
    std::function<bool(QChar target, QLineEdit* field, const QPoint& topLeft)> PickHour;

    void SaveBtnClick();
    [[nodiscard]] BreakRow RowInput(int index) const;

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    Session& session_;
    void ShowRow(int index, const QString& value);
    void UpdateFreeMinutes(int index);
};
