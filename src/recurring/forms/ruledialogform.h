#pragma once
#include <QDialog>
#include <array>

#include "core/forms/datepickertargets.h"

struct Session;

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
struct RuleChoices;

// "  Termin-Rhythmus ändern": the rule and the exception days of one row of
// the recurring editor. Nothing reaches the row unless "&Übernehmen" took it.
class TExtWdhTerminForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TExtWdhTerminForm(Session& session, QWidget* parent = nullptr);

    // Fills the dialog from the editor row (0..9): its appointment line, its
    // colour, its rule and exception days.
    void FillRuleDialog(int row);

    QLabel* Wdh_SText;
    QFrame* Wdh_Shape;
    QLabel* Rhyth_SText;
    QComboBox* Rhyth_CBox;
    QComboBox* SaSo_CBox;
    QComboBox* Woche_CBox;
    QComboBox* Jeden_CBox;
    QLineEdit* Zeitraum1Edit;
    QLineEdit* Zeitraum2Edit;
    std::array<QLineEdit*, 6> ATagEdits;
    QLabel* ErrLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    DatePickerTargets DatePickerFields;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Rhyth_CBoxChange();
    void SaveBtnClick();
    void ShowBoxes(int rhythm);
    RuleChoices Choices() const;
    int row_ = 0;
};
