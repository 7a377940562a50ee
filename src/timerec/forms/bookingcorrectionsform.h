#pragma once
// "  Zeitbuchungen ändern": an administrator corrects the come and go bookings
// of the shown month: cancel or reactivate, delete manual ones, add one for a
// past day.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "appointments/timerangepicker.h"
#include "core/forms/datepickertargets.h"
#include "timerec/forms/accountwidgets.h"

struct Session;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TLBoxMessageForm;
class TMonatGrafikZeForm;

class TZeitKorrForm : public QDialog, public TimePickerTarget {
    Q_OBJECT
  public:
    // timePicker opens on the time edits, graphic shows the month graphic, textWindow the external
    // times' explanation (none where a test builds the form alone).
    explicit TZeitKorrForm(Session& session, TimeRangePickerWindow* timePicker, TMonatGrafikZeForm* graphic,
                           TLBoxMessageForm* textWindow, QWidget* parent = nullptr);
    ~TZeitKorrForm() override;
    // The four time fields.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    QListWidget* ZK_ViewAlleMaLBox;
    QStringList ZK_AlleMaLBox;  // the keys, same order
    QLabel *Label1, *Label2, *Label3, *Label4;
    QTreeWidget* ZeitKorrListView;
    QStringList ZeitKorrLBox;      // display lines of 73 characters, empty between days
    QStringList ZeitKorrPlusLBox;  // the account line behind each display line
    QPushButton *StornoBtn, *LoeschenBtn;
    QLineEdit* ZDatumEdit;
    QLineEdit *ZKomStdEdit, *ZKomMinEdit, *ZGehStdEdit, *ZGehMinEdit;
    QLabel* NextDayLabel;  // "+1" while the go lies before the come
    QPushButton* SaveBtn;
    QLabel* StaticText2;  // "?" of an overlap
    AccountSums sums_;    // the account's value labels (StaticText17 …)
    QLabel *StaticText18Caption, *StaticText19Caption;
    QTreeWidget* ErlaeuterungListView;
    QPushButton *SaveBuchBtn, *MonatGrafikZeBtn, *CloseBtn;

    void ShowEmployeeBookings();
    void ResetTimeEdits();
    void ZeitKorrListViewClick();
    void StornoBtnClick();
    void LoeschenBtnClick();
    void ZKomStdEditClick();
    void SaveBtnClick();
    void SaveBuchBtnClick();

    // Where the export is saved (a save dialog at start-up). Empty: cancelled.
    std::function<QString(const QString& proposedName)> AskExportPath;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    Session& session_;
    TimeRangePickerWindow* timePicker_;
    TMonatGrafikZeForm* graphic_;
    TLBoxMessageForm* textWindow_;
    void ChangeBooking(bool remove);
    void AfterDatePicked(bool filled);
    std::array<QLineEdit*, 4> TimeEdits() const {
        return {ZKomStdEdit, ZKomMinEdit, ZGehStdEdit, ZGehMinEdit};
    }
    DatePickerTargets dateTargets_;
    QString referenceText_;
};
