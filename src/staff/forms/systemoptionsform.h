#pragma once
// "  Optionen, Zeiträume und Terminarten ändern": the system-wide options,
// display period, working time, hours per full day and the appointment kinds,
// edited under "~dvconfig.vld" and saved for every workstation.
#include <array>

#include "core/foldersettings.h"
#include "core/forms/lockeddialog.h"
#include "staff/systemoptions.h"

struct Session;

class HourPickerWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The windows and steps it reaches, given at construction.
class SystemOptionsLinks {
  public:
    virtual ~SystemOptionsLinks() = default;
    // The planner's pictures that show the changed options.
    virtual void BuildWeekHeaderBitmap() = 0;
    virtual void PaintLegend() = 0;
};

class TZRaumForm : public LockedDialog {
    Q_OBJECT
    Session& session_;
    SystemOptionsLinks* windows_;
    HourPickerWindow* hourPicker_;

  public:
    // They rebuild the header and legend after a save; hourPicker opens on the hour fields
    // (none of either where a test builds the form alone).
    explicit TZRaumForm(Session& session, SystemOptionsLinks* windows, HourPickerWindow* hourPicker,
                        QWidget* parent = nullptr);

    QCheckBox* Min5CBox;
    QCheckBox* HIRUrlaubCBox;
    QCheckBox* UrlAdminCBox;
    QCheckBox* KrankAdminCBox;
    QCheckBox* ErwRechteCBox;
    QCheckBox* CryptModusCBox;
    QCheckBox* CacheModusCBox;
    QLabel* HilfeImage;
    QLabel* HilfeCloudImage;
    QLineEdit* VonEdit;
    QLineEdit* BisEdit;
    QLineEdit* AzvonEdit;
    QComboBox* AzvonCBox;
    QLineEdit* AzbisEdit;
    QComboBox* AzbisCBox;
    QLineEdit* ArbStdProTagEdit;
    QLabel* InfoImage;
    std::array<QLabel*, kKindSlots> FarbeSText{};   // Farbe1SText .. Farbe20SText
    std::array<QLineEdit*, kKindSlots> TArtEdit{};  // TArt1Edit .. TArt20Edit
    QLabel* InfoImage1;
    QPushButton* RahFarbeSBtn;
    QLabel* RahFarbeSText;
    QPushButton* StandardBtn;
    QLabel* ErrLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    void SaveBtnClick();
    void CancelBtnClick();
    void StandardBtnClick();
    void RahFarbeSBtnClick();
    // A mouse press on kind n's label (1..20).
    void FarbeSTextMouseDown(int kind, Qt::MouseButtons buttons);
    void AzbisCBoxChange();
    // The sample's colour: the frame colour the window edits.
    int SampleColour() const { return sampleColour_; }

    void done(int result) override;

  protected:
    QString LockName() const override;
    bool Prepare() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void HourEditClick(QChar target, QLineEdit* edit);
    void ShowKindColours();
    void SetSampleColour(int colour);
    void SwitchesToState();
    void ShowSwitches();
    // The option boxes in the order of OptionSwitches.
    std::array<QCheckBox*, kOptionSwitchCount> SwitchBoxes() const;

    SystemOptionsSnapshot snapshot_;
    int sampleColour_ = 0;
    bool saved_ = false;
};
