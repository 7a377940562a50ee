/*
 * Shows the current reminder in a window that jumps to a new random place at each timer tick and
 * plays a sound unless muted. ShowReminder copies the captions from the session's reminder state,
 * starts the timer and locks the controls; the first tick unlocks them and switches to the long
 * interval. Closing stops the timer and clears the mute box, and the same window can then be shown
 * again.
 */
#include "planner/forms/timerform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "core/workstationstate.h"
#include "planner/maintimer.h"
#include "planner/timer.h"
#include "session/session.h"
#include "staff/forms/reminderplayer.h"
#include "staff/workstationsettings.h"

namespace {
constexpr int kFirstTickMs = 1000;
constexpr int kLaterTicksMs = 20000;
constexpr int kLabelLeft = 16;
constexpr int kLabelWidth = 400;
const QColor kWindowFace(0xD8, 0xD8, 0xD8);

QLabel* MakeLabel(QWidget* parent, const QString& text, int top, int height) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(kLabelLeft, top, kLabelWidth, height);
    l->setAlignment(Qt::AlignCenter);
    SetColours(l, Qt::white, Qt::black);
    return l;
}
}  // namespace

TTimerForm::TTimerForm(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("TimerForm"));
    setWindowTitle(QStringLiteral("  Termin - Erinnerung"));

    auto* alarm = new QLabel(this);
    SetStandardPixmapOnShow(alarm, QStyle::SP_MessageBoxWarning, 32);
    alarm->setGeometry(kLabelLeft, 8, 32, 32);
    auto* picture = new QLabel(this);
    SetStandardPixmapOnShow(picture, QStyle::SP_FileDialogInfoView, 32);
    // Aligns the picture's right edge with that of the labels: 16 + 400 - 32 = 384.
    picture->setGeometry(kLabelLeft + kLabelWidth - 32, 8, 32, 32);

    // The three label texts set here last only until ShowReminder replaces them.
    MaNameLabel = MakeLabel(this, QStringLiteral("Mitarbeiter"), 48, 32);
    TerminUmLabel = MakeLabel(this, QStringLiteral("<  Termin !! >"), 84, 32);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(19);
    TerminUmLabel->setFont(big);
    TerminLabel = MakeLabel(this, QStringLiteral("  Terminbeschreibung nicht vorhanden"), 120, 55);
    TerminLabel->setWordWrap(true);

    CBoxTonaus = new QCheckBox(QStringLiteral(" Ton aus "), this);
    CBoxTonaus->setGeometry(kLabelLeft, 184, 120, 22);
    EndeErinnBtn = new QPushButton(QStringLiteral("&Nicht mehr an diesen Termin erinnern"), this);
    EndeErinnBtn->setGeometry(kLabelLeft, 212, 270, 27);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setGeometry(kLabelLeft + kLabelWidth - 110, 212, 110, 27);
    connect(EndeErinnBtn, &QPushButton::clicked, this, &TTimerForm::EndeErinnBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TTimerForm::CloseBtnClick);

    Timer2 = new QTimer(this);
    Timer2->setInterval(kFirstTickMs);
    connect(Timer2, &QTimer::timeout, this, &TTimerForm::Timer2Timer);

    setFixedSize(2 * kLabelLeft + kLabelWidth, 250);
    SetColours(this, kWindowFace, Qt::black);
    SetColours(TerminUmLabel, kWindowFace, Qt::white);
}

TTimerForm::~TTimerForm() {
    // The session refers to this window through reminderWindow, so the window gives up that place
    // before it is gone.
    session_.planner.timerCalls.reminderWindow.Release(*this);
}

void TTimerForm::ShowReminderWindow() {
    ShowReminder();
}

void TTimerForm::ShowUnreadMonth(const Refusal& refusal) {
    ShowRefusal(refusal);
}

void TTimerForm::ShowReminder() {
    const TimerState& t = session_.planner.reminders;
    MaNameLabel->setText(t.employeeCaption);
    TerminUmLabel->setText(t.timeCaption);
    TerminLabel->setText(t.descriptionCaption);
    // The interval is given anew each time, because an earlier showing may have left the timer at
    // 20 seconds.
    Timer2->start(kFirstTickMs);
    MoveToRandomPlace();
    // The window appears unasked and on top of others; until the first tick, a click that happens
    // to land on one of its buttons has no effect.
    SetControlsEnabled(false);
    show();
    raise();
}

void TTimerForm::Timer2Timer() {
    // Changing the interval of a running QTimer restarts it, so this is done once, at the first
    // tick after a showing.
    if (Timer2->interval() != kLaterTicksMs) Timer2->setInterval(kLaterTicksMs);
    MoveToRandomPlace();
    if (!CBoxTonaus->isChecked()) PlaySound();
    SetControlsEnabled(true);
}

void TTimerForm::EndeErinnBtnClick() {
    // Only this button dismisses the appointment's reminder; CloseBtnClick and the title bar's
    // close button just close the window.
    DismissReminder(session_);
    close();
}

void TTimerForm::CloseBtnClick() {
    close();
}

void TTimerForm::closeEvent(QCloseEvent* event) {
    // Closing hides the window without destroying it, and a running timer would go on moving it
    // and playing the sound.
    Timer2->stop();
    // Muting holds for one showing; the next reminder is heard again.
    CBoxTonaus->setChecked(false);
    event->accept();
}

void TTimerForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The colour is read at each paint, so a changed folder setting shows at the next one. The
    // label is recoloured only when it differs, as a new palette itself asks for repainting.
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    if (TerminUmLabel->palette().color(QPalette::Window) != frame)
        SetColours(TerminUmLabel, frame, Qt::white);
    QPainter p(this);
    p.setPen(QPen(frame, 10));
    p.setBrush(Qt::NoBrush);
    // The 10-pixel pen is centred on this rectangle, so part of the line falls outside the window
    // and a narrower band remains visible.
    p.drawRect(QRect(QPoint(2, 2), QPoint(width() - 2, height() - 2)));
}

void TTimerForm::SetControlsEnabled(bool enabled) {
    CBoxTonaus->setEnabled(enabled);
    EndeErinnBtn->setEnabled(enabled);
    CloseBtn->setEnabled(enabled);
}

// Draws the left and the top edge independently, using the window's size including its frame.
// Without a known screen it reckons with 1024 by 768. KeepOnScreen comes last because it works on
// the position just set.
void TTimerForm::MoveToRandomPlace() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
    QRandomGenerator* r = QRandomGenerator::global();
    move(RandomWindowEdge(s.width(), frameGeometry().width(), r->generate()),
         RandomWindowEdge(s.height(), frameGeometry().height(), r->generate()));
    KeepOnScreen(this);
}

void TTimerForm::PlaySound() {
    const int item = session_.workstation.reminderSoundItem;
    const QStringList& items = ReminderSoundItems();
    // An item number outside the list, such as -1, gives a null text instead of an invalid index.
    // Both calls below get the same text, so LastSoundPlayed matches what was started.
    const QString text = item >= 0 && item < items.size() ? items[item] : QString();
    LastSoundPlayed = ReminderSoundResource(text);
    PlayReminderSound(text);
}
