#pragma once
// The dialog of the regional public holidays ("feiertag" in dvconfig.vld),
// open under "~dvconfig.vld"; it also leads to the extra free days.
#include <array>

#include "core/forms/lockeddialog.h"
#include "core/stringlist.h"

class QCheckBox;
class QPushButton;
struct Session;

class TZFeiertageForm;

// The windows and steps it reaches, given at construction.
class PublicHolidaysLinks {
  public:
    virtual ~PublicHolidaysLinks() = default;
    virtual TZFeiertageForm* zFeiertageForm() const = 0;
};

class TFeiertagForm : public LockedDialog {
    Q_OBJECT
    // First, so they are set before the controls are built.
    Session& session_;
    PublicHolidaysLinks* windows_;

  public:
    // None where a test builds the form alone.
    TFeiertagForm(Session& session, PublicHolidaysLinks* windows, QWidget* parent = nullptr);

    StringList ConfigLines;  // dvconfig.vld as read when the dialog opened

    // CheckBox0..CheckBox5 in the order of the flags.
    std::array<QCheckBox*, 6> CheckBoxes{};
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QPushButton* WFeiertageBtn;  // "&Weitere freie Tage vorgeben"

    // The flags the check boxes stand for.
    QString TickedFlags() const;

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    void SaveClicked();
    void WFeiertageClicked();
};
