#pragma once
#include <QWidget>

#include "planner/maintimer.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
struct Session;

// The reminder window: shown without being modal, on top of all windows, at a
// random place; it names the employee, the start and the appointment, and
// every 20 s moves elsewhere and plays the chosen sound until it is closed.
class TTimerForm : public QWidget, public ReminderWindow {
    Q_OBJECT
    Session& session_;

  public:
    explicit TTimerForm(Session& session, QWidget* parent = nullptr);
    ~TTimerForm() override;
    void ShowReminderWindow() override;
    void ShowUnreadMonth(const Refusal& refusal) override;

    // The main timer's showing after CheckReminders found an appointment:
    // labels filled, first tick in 1 s, buttons off until then, a random place.
    void ShowReminder();

    void Timer2Timer();
    void EndeErinnBtnClick();
    void CloseBtnClick();

    QLabel* MaNameLabel = nullptr;
    QLabel* TerminUmLabel = nullptr;
    QLabel* TerminLabel = nullptr;
    QCheckBox* CBoxTonaus = nullptr;
    QPushButton* EndeErinnBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QTimer* Timer2 = nullptr;

    // The resource of the last sound started (for tests); empty when none.
    QString LastSoundPlayed;

  protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void paintEvent(QPaintEvent* event) override;  // FormPaint

  private:
    void SetControlsEnabled(bool enabled);
    void MoveToRandomPlace();
    void PlaySound();
};
