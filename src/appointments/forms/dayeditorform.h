#pragma once
#include <QDialog>
#include <array>

#include "appointments/dayeditgates.h"
#include "appointments/dayeditorsave.h"
#include "appointments/forms/appointmentrow.h"

struct Session;

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct EditorRow;

class TMaWahlForm;
class TAuswZeitForm;
class TErwBesForm;

// The windows and steps it reaches, given at construction.
class DayEditorLinks {
  public:
    virtual ~DayEditorLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual TAuswZeitForm* auswZeitForm() const = 0;
    virtual TErwBesForm* erwBesForm() const = 0;
};

// One appointment row of the editor: kind, colour, the four time edits,
// description, text button, hint box and "X". Its controls carry the row's
// digit (ArtCBox1 … ArtCBox0).
class TTermNeuRow : public AppointmentRow {
    Q_OBJECT
    Session& session_;  // the editor's

  public:
    TTermNeuRow(Session& session, int row, QWidget* parent);

    // Shows the row's values without reporting them as edits.
    void Show(const EditorRow& values, bool keyboardMode);

    QComboBox* ArtCBox;
    QFrame* FarbeShape;
    QLineEdit* UzvEdit;
    QLineEdit* UmvEdit;
    QLineEdit* UzbEdit;
    QLineEdit* UmbEdit;
    QLineEdit* BesEdit;
    QPushButton* TextBtn;
    QCheckBox* HinwCBox;
    QToolButton* DelTSBtn;

  signals:
    void DeleteClicked();
    void TextClicked();
};

// "  Einmalige Termine ändern": the ten rows of one employee-day. The day
// dialog fills the rows and takes the day lock, which shows it; every way of
// closing releases the lock and empties the rows.
class TTermNeuForm : public QDialog, public AppointmentEditorWindow, public EnteringPersonChooser {
    Q_OBJECT
    Session& session_;         // the session the window works on
    DayEditorLinks* windows_;  // first, so it is set before the controls are built
  public:
    // None where a test builds the form alone.
    explicit TTermNeuForm(Session& session, DayEditorLinks* windows, QWidget* parent = nullptr);
    ~TTermNeuForm() override;
    void ShowEditor() override;
    // The employee chooser of the main window, where there is one.
    void ShowEmployeeChooser() override;

    std::array<TTermNeuRow*, 10> Rows;
    QLabel* ZeigTag2SText;
    QLabel* StaticText6;
    QLabel* ErrLabel;
    QLabel* Label32;
    QCheckBox* ManEingabeCBox;
    QCheckBox* ZeitVorbelCBox;
    QPushButton* TermEinfgBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    // The rows and the check boxes as the program holds them now.
    void ShowRows();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void SaveBtnClick();
    void TimeClicked(int row);
    void TextClicked(int row);
    void ShowRow(int row);
    void ShowErrorAndFocus();
};
