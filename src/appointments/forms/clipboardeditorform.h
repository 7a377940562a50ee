#pragma once
#include <QDialog>

#include "appointments/appointmentclipboard.h"
#include "appointments/timerangepicker.h"
#include "core/forms/commandtarget.h"
#include "core/viewwindows.h"

struct Session;

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TAuswZeitForm;
class TSchnellForm;

// The windows it reaches and the main window it gives its commands, given at construction.
class ClipboardEditorLinks : public CommandTarget {
  public:
    virtual TAuswZeitForm* auswZeitForm() const = 0;
    virtual TSchnellForm* schnellForm() const = 0;
    // The main window's clipboard caption; the editor and the picker are placed by its window.
    virtual QLabel* ClipboardCaption() const = 0;
};

// "  Inhalt der VELORIN - Zwischenablage für einmalige Termine": shows the
// appointment clipboard, takes a new or changed appointment into it or empties
// it. It also gives the main window its clipboard commands.
class TSchnellForm : public QDialog,
                     public AppointmentClipboardWindow,
                     public CaptionTimePickerWindow,
                     public TimePickerTarget {
    Q_OBJECT
    Session& session_;               // the session the window works on
    ClipboardEditorLinks* windows_;  // first, so it is set before the controls are built
  public:
    // None where a test builds the form alone.
    explicit TSchnellForm(Session& session, ClipboardEditorLinks* windows, QWidget* parent = nullptr);
    ~TSchnellForm() override;
    void EmptyAppointmentClipboard() override;
    // The picker beside the main window's clipboard caption; false without a main window.
    bool ShowCaptionTimePicker() override;
    // Code 21: the clipboard's times.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    QComboBox* ArtCBox1;
    QFrame* FarbeShape1;
    QLineEdit* UzvEdit1;
    QLineEdit* UmvEdit1;
    QLineEdit* UzbEdit1;
    QLineEdit* UmbEdit1;
    QLabel* Label3;
    QLineEdit* BesEdit1;
    QLineEdit* SchnellErwBesOrtEdit;
    QPlainTextEdit* SchnellErwBesDetailREdit;
    QLabel* Label7;
    QCheckBox* ManEingabeCBox;
    QCheckBox* ZeitVorbelCBox;
    QToolButton* DelT1SBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QPushButton* InhaltWdkZwAblage;
    QLabel* ErrLabel;
    QLabel* StaticText3;

    // The fields as the clipboard editor holds them now.
    void ShowFields();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void UzvEdit1Click();
    void SaveBtnClick();
    void DetailEdited();
    void SetTimesGrey(bool grey);
};
