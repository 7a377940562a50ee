#pragma once
#include <QDialog>
#include <array>

#include "appointments/dayeditgates.h"
#include "appointments/forms/appointmentrow.h"
#include "appointments/timerangepicker.h"

struct Session;

class TExtWdhTerminForm;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct RecurringEditorRow;

class TAuswZeitForm;
class TErwBesForm;

// The windows and steps it reaches, given at construction.
class RecurringEditorLinks {
  public:
    virtual ~RecurringEditorLinks() = default;
    virtual TAuswZeitForm* auswZeitForm() const = 0;
    virtual TErwBesForm* erwBesForm() const = 0;
};

// One row of the recurring editor: kind, colour, the four time edits, rule
// button, description, text button and "X". Its controls carry the row's
// digit (WArtCBox1 … WArtCBox0).
class TWdhTerminRow : public AppointmentRow {
    Q_OBJECT
    Session& session_;  // the editor's

  public:
    TWdhTerminRow(Session& session, int row, QWidget* parent);

    // Shows the row's values without reporting them as edits.
    void Show(const RecurringEditorRow& values, bool keyboardMode);

    QComboBox* WArtCBox;
    QFrame* WFarbeShape;
    QLineEdit* WUzvEdit;
    QLineEdit* WUmvEdit;
    QLineEdit* WUzbEdit;
    QLineEdit* WUmbEdit;
    QPushButton* WdhBtn;
    QLineEdit* WBesEdit;
    QPushButton* TextBtn;
    QToolButton* WDelTSBtn;
};

// "  Wiederkehrende Termine ändern": the ten recurring appointments of one
// employee. The day dialog fills the rows and takes the editor lock, which
// shows it; every way of closing releases the lock and empties the rows.
class TWdhTerminForm : public QDialog, public AppointmentEditorWindow, public TimePickerTarget {
    Q_OBJECT
    Session& session_;               // the session the window works on
    RecurringEditorLinks* windows_;  // first, so it is set before the controls are built
  public:
    explicit TWdhTerminForm(Session& session, RecurringEditorLinks* windows, QWidget* parent = nullptr);
    ~TWdhTerminForm() override;
    void ShowEditor() override;
    // Codes 11..20: the picked times of rows 1..10.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    std::array<TWdhTerminRow*, 10> Rows;
    QLabel* StaticText6;
    QLabel* Label32;
    QLabel* ErrLabel;
    QCheckBox* ManEingabeCBox;
    QPushButton* WTermEinfgBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    TExtWdhTerminForm* RuleDialog;

    void ShowRows();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SaveBtnClick();
    void RuleClicked(int row);
    void TimeClicked(int row);
    void TextClicked(int row);
    void ShowRow(int row);
};
