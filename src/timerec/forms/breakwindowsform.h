#pragma once
// "  Zeiterfassung" – the three daily break windows, edited under "~dvconfig.vld".
#include <array>

#include "core/forms/lockeddialog.h"
#include "timerec/breakwindows.h"

struct Session;
class HourPickerWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TZeitPauseForm : public LockedDialog {
    Q_OBJECT
  public:
    // hourPicker opens on the time fields (none where a test builds the form alone).
    explicit TZeitPauseForm(Session& session, HourPickerWindow* hourPicker, QWidget* parent = nullptr);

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

    void SaveBtnClick();
    [[nodiscard]] BreakRow RowInput(int index) const;

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    Session& session_;
    HourPickerWindow* hourPicker_;
    void ShowRow(int index, const QString& value);
    void UpdateFreeMinutes(int index);
};
