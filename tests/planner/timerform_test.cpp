/*
 * Checks the two windows around the timer logic: the reminder window with its sound timer, and the
 * main window with its Timer1 and clock caption. The tests call the timer slots themselves instead
 * of waiting, then read intervals, buttons and labels. Both fixtures connect their window to the
 * session, so calls that start in the session arrive at real widgets. Captions and dismissed
 * starts travel through the session's reminder state, which the form shows and writes back to.
 */
#include "planner/forms/timerform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/mainform.h"
#include "core/mainstate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "planner/maintimer.h"
#include "planner/timer.h"
#include "platform/clock.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class TimerForm_ : public VelorinTest {
  protected:
    // The form is built on the session, so the base class must have prepared that first.
    // Connecting it makes the session's reminder window calls reach this form.
    void SetUp() override {
        VelorinTest::SetUp();
        form = new TTimerForm(session());
        session().planner.timerCalls.reminderWindow.Connect(*form);
    }
    // The form goes before the base class takes the session down, the reverse of SetUp.
    void TearDown() override {
        delete form;
        VelorinTest::TearDown();
    }
    TTimerForm* form = nullptr;
};

TEST_F(TimerForm_, ShowingDisablesTheButtonsForTheFirstSecond) {
    TimerState& t = session().planner.reminders;
    t.employeeCaption = QStringLiteral(" Terminerinnerung für Anna Berg");
    t.timeCaption = QStringLiteral("Termin um  9:00 Uhr");
    t.descriptionCaption = QStringLiteral(" 9:00 -  9:30  Termin  Besprechung");
    // Stops the test here if no window is connected, since the next line calls through the
    // connection.
    ASSERT_TRUE(session().planner.timerCalls.reminderWindow.HasOwner());
    session().planner.timerCalls.reminderWindow->ShowReminderWindow();  // as the main timer does

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  Termin - Erinnerung"));
    EXPECT_EQ(form->width(), 432);
    EXPECT_EQ(form->MaNameLabel->text(), t.employeeCaption);
    EXPECT_EQ(form->TerminUmLabel->text(), t.timeCaption);
    EXPECT_EQ(form->TerminLabel->text(), t.descriptionCaption);
    // The timer starts with one second, during which the check box and both buttons are locked, so
    // a click meant for something else cannot close a reminder that has just popped up.
    EXPECT_TRUE(form->Timer2->isActive());
    EXPECT_EQ(form->Timer2->interval(), 1000);
    EXPECT_FALSE(form->CBoxTonaus->isEnabled());
    EXPECT_FALSE(form->EndeErinnBtn->isEnabled());
    EXPECT_FALSE(form->CloseBtn->isEnabled());
    EXPECT_GE(form->x(), 100);
    EXPECT_GE(form->y(), 100);

    session().workstation.reminderSoundItem = 2;  // "Glas"
    // Stands for the end of the first second. The slot unlocks the controls, plays the chosen
    // sound and stretches the interval to 20 seconds, so the sound repeats at that pace while the
    // window stays open.
    form->Timer2Timer();
    EXPECT_EQ(form->Timer2->interval(), 20000);
    EXPECT_TRUE(form->CBoxTonaus->isEnabled());
    EXPECT_TRUE(form->EndeErinnBtn->isEnabled());
    EXPECT_TRUE(form->CloseBtn->isEnabled());
    EXPECT_EQ(form->LastSoundPlayed, QStringLiteral(":/sounds/GLAS.wav"));
}

TEST_F(TimerForm_, SoundOffStaysSilentUntilTheWindowCloses) {
    form->ShowReminder();
    form->CBoxTonaus->setChecked(true);
    form->Timer2Timer();
    EXPECT_TRUE(form->LastSoundPlayed.isEmpty());
    form->CloseBtn->setEnabled(true);
    form->CloseBtn->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer2->isActive());
    // Silence applies to one showing only. Closing clears the box, so the next reminder is heard
    // again.
    EXPECT_FALSE(form->CBoxTonaus->isChecked());
}

TEST_F(TimerForm_, DismissingRemembersTheShownStart) {
    // The candidate is the start the window is showing, in minutes since midnight: 9 * 60 is 540.
    // Dismissing copies it to ReminderDismissedStart.
    session().planner.reminders.ReminderCandidateStart = 9 * 60;
    form->ShowReminder();
    // The button is still locked in the first second, and click() does nothing on a disabled
    // button, so the test unlocks it by hand.
    form->EndeErinnBtn->setEnabled(true);
    form->EndeErinnBtn->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(session().planner.reminders.ReminderDismissedStart, 9 * 60);
}

TEST_F(TimerForm_, EverySoundIsAWaveResource) {
    for (const QString& item : ReminderSoundItems()) {
        QFile f(ReminderSoundResource(item));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(item);
        // A wave file begins with "RIFF", four bytes of size, then "WAVE", so the first 12 bytes
        // are enough to recognise one. A sound item without a resource already fails at open.
        const QByteArray head = f.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << qPrintable(item);
    }
}

// The main window's half: its QTimer and clock caption over the tick logic.
class MainWindowTimer_ : public VelorinTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        VelorinTest::SetUp();
        mainWindow = std::make_unique<TMainForm>(session());
        session().planner.timerCalls.window.Connect(*mainWindow);
        // The counter passes most calls on through this pointer, so it has to be set before the
        // session can call the counter.
        counted.window = mainWindow.get();
        session().views.plannerView.Connect(counted);
    }
    // The window is destroyed while the session it was built on still stands; the base class
    // clears up afterwards.
    void TearDown() override {
        mainWindow.reset();
        VelorinTest::TearDown();
    }
    // Looks the button up by its object name. findChild returns null for an unknown name, so a
    // renamed widget crashes the test instead of failing an expectation.
    QToolButton* Button(const char* name) const {
        return mainWindow->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // The main window's views, with the month view's paints counted instead of painted.
    struct CountedMonthView : PlannerView {
        PlannerView* window = nullptr;
        int monthPaints = 0;
        void PaintDayView() override { window->PaintDayView(); }
        void PaintWeekView() override { window->PaintWeekView(); }
        // The one call that is not passed on. The rest must reach the real window, because the
        // tests read its labels and its timer afterwards.
        void PaintMonthView() override { ++monthPaints; }
        void ShowDayView() override { window->ShowDayView(); }
        void ShowMainStatus() override { window->ShowMainStatus(); }
    } counted;
};

TEST_F(MainWindowTimer_, RunsOnceAFolderIsOpenEveryThirtySecondsAndSoonAfterAnEmployeeChange) {
    EXPECT_FALSE(mainWindow->Timer1->isActive());
    EXPECT_EQ(mainWindow->Timer1->interval(), 10000);
    session().main.mainTimerRunning = true;  // as the first opening of a run does
    // The flag alone starts nothing; the window picks it up when its status is shown, and starts
    // Timer1 then.
    ShowMainStatus(session());
    EXPECT_TRUE(mainWindow->Timer1->isActive());

    // Just after midnight of 13 March. The slot is called directly and does not move the clock, so
    // the captions must show exactly this date and 00:00. The interval goes from the initial 10
    // seconds to the regular 30.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 13), QTime(0, 0, 10)));
    mainWindow->Timer1Timer();
    EXPECT_EQ(mainWindow->Timer1->interval(), 30000);
    EXPECT_EQ(Button("HeuteSBtn")->text(), QStringLiteral("13.03.2024"));
    EXPECT_EQ(mainWindow->findChild<QLabel*>(QStringLiteral("ZeitSText"))->text(), QStringLiteral("00:00"));
    EXPECT_EQ(mainWindow->findChild<QLabel*>(QStringLiteral("SaferStatusLabel"))->text(),
              session().main.status.safetyStatusLetters);

    WorkstationEmployeeChanged(session());
    EXPECT_EQ(mainWindow->Timer1->interval(), 5000);
    EXPECT_TRUE(mainWindow->Timer1->isActive());
}

TEST_F(MainWindowTimer_, ClockCaptionClickRepaintsAtOnce) {
    // A count other than 0 is needed to show that the click sets it back as well as painting once.
    session().planner.mainTimer.RefreshTickCount = 3;
    QTest::mouseClick(mainWindow->findChild<QLabel*>(QStringLiteral("ZeitSText")), Qt::LeftButton);
    EXPECT_EQ(counted.monthPaints, 1);
    EXPECT_EQ(session().planner.mainTimer.RefreshTickCount, 0);
}

}  // namespace
