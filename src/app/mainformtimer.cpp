// The main window's timer and its clock caption: the window half of
// planner/maintimer.h.
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "app/mainform.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "planner/maintimer.h"
#include "session/session.h"

namespace {
// Turns a label's left click into a call.
class ClickFilter : public QObject {
  public:
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), onClick_(std::move(onClick)) {}

  protected:
    // The click counts on release, not on press. The base call returns false, so the label still
    // receives the event after onClick_ has run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) onClick_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onClick_;
};
}  // namespace

void TMainForm::SetUpTimer1() {
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    if (auto* clock = findChild<QLabel*>(QStringLiteral("ZeitSText"))) {
        clock->setToolTip(QStringLiteral("* Wenn Zeit nicht identisch mit PC-Zeit per Klick aktualisieren "));
        // The label is the filter's parent, so Qt deletes the filter along with it and the
        // captured window pointer goes too.
        clock->installEventFilter(new ClickFilter(clock, [this] { ZeitSTextClick(); }));
    }
}

void TMainForm::Timer1Changed() {
    ApplyTimer1();
}

// The interval is set on each call, but start() is called only for an idle timer. With
// mainTimerRunning false, an idle timer stays idle and merely keeps the new interval.
void TMainForm::ApplyTimer1() {
    Timer1->setInterval(session_.planner.mainTimer.Timer1Interval);
    if (session_.main.mainTimerRunning && !Timer1->isActive()) Timer1->start();
}

void TMainForm::Timer1Timer() {
    RunMainTimerTick(session_);
    // Applied after the tick, so an interval changed during the tick holds for the next wait
    // instead of one round later.
    ApplyTimer1();
    ShowTimerCaptions();
}

void TMainForm::ZeitSTextClick() {
    RepaintNowAndCountAfresh(session_);
    ShowTimerCaptions();
}

void TMainForm::ShowTimerCaptions() {
    ShowMainStatus();
    const PollState& poll = session_.poll;
    // The precision in the format pads with zeros: day 5, month 3, year 2024 gives "05.03.2024".
    findChild<QToolButton*>(QStringLiteral("HeuteSBtn"))
        ->setText(QString::asprintf("%2.2i.%2.2i.%4.4i", session_.view.todayDay, session_.view.todayMonth,
                                    session_.view.todayYear));
    // An empty caption leaves the previous clock text standing.
    if (!poll.clockCaption.isEmpty())
        findChild<QLabel*>(QStringLiteral("ZeitSText"))->setText(poll.clockCaption);
    findChild<QLabel*>(QStringLiteral("B3Label"))->setToolTip(poll.pollTimeHint);
}
