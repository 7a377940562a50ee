#pragma once
// "   Buchungszeit-Grenzen": per month of the shown year the time from which
// and until which bookings count.
#include <QDialog>
#include <array>
#include <functional>

#include "appointments/timerangepicker.h"

struct Session;
class QLabel;
class QPushButton;

class TZeitGrenzenForm : public QDialog, public TimePickerTarget {
    Q_OBJECT
  public:
    explicit TZeitGrenzenForm(Session& session, QWidget* parent = nullptr);
    ~TZeitGrenzenForm() override;
    // The limits of months 1..12, one code each.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    std::array<QLabel*, 12> ZGvSText{};  // ZGv1SText … ZGv12SText (from)
    std::array<QLabel*, 12> ZGbSText{};  // ZGb1SText … ZGb12SText (to)
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QPushButton* MonateVorbelBtn;
    QPushButton* MonateLoeschenBtn;

    // Shows the time-range picker modally; true when a range was accepted. The start-up joins it.
    std::function<bool(const QPoint& topLeft)> ShowTimePicker;

    // Opens the picker for month (1..12) at its labels; true when accepted.
    bool OpenTimePicker(int month);
    void MonateVorbelBtnClick();
    void MonateLoeschenBtnClick();
    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
};
