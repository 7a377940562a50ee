#pragma once
// "   Buchungszeit-Grenzen": per month of the shown year the time from which
// and until which bookings count.
#include <QDialog>
#include <array>

#include "appointments/timerangepicker.h"

struct Session;
class QLabel;
class QPushButton;

class TZeitGrenzenForm : public QDialog, public TimePickerTarget {
    Q_OBJECT
  public:
    // timePicker opens on the month labels (none where a test builds the form alone).
    explicit TZeitGrenzenForm(Session& session, TimeRangePickerWindow* timePicker, QWidget* parent = nullptr);
    ~TZeitGrenzenForm() override;
    // The limits of months 1..12, one code each.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    std::array<QLabel*, 12> ZGvSText{};  // ZGv1SText … ZGv12SText (from)
    std::array<QLabel*, 12> ZGbSText{};  // ZGb1SText … ZGb12SText (to)
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QPushButton* MonateVorbelBtn;
    QPushButton* MonateLoeschenBtn;

    // Opens the picker for month (1..12) at its labels; true when accepted.
    bool OpenTimePicker(int month);
    void MonateVorbelBtnClick();
    void MonateLoeschenBtnClick();
    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    TimeRangePickerWindow* timePicker_;
};
