/*
 * Shows borderless notices in one reusable window that paints its own frame and returns to a start
 * state on closing. A caller either uses ShowText, which applies the session's look and shows the
 * window, or prepares a canned notice and then shows the window modally itself. While showing, the
 * label grows to its text and the window is centred. Since done() resets texts, fonts, buttons and
 * purpose, whatever a caller wants must be set anew before the next showing.
 */
#include "core/forms/noticewindowform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "core/colours.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "session/session.h"

namespace {
const QColor kFace(0xD8, 0xD8, 0xD8);
// The label spans 16 to 385 of the form's 402 pixels, which leaves 17 on its right; a change to
// one width needs the other checked.
constexpr int kLabelLeft = 16, kLabelTop = 40, kLabelWidth = 369, kStartLabelHeight = 72;
constexpr int kFormWidth = 402;
const QString kStartTitle = QStringLiteral("   VELORIN PRO");
QFont StartFont() {
    return QFont(QStringLiteral("Tahoma"), 9);
}
}  // namespace

TZeigeBotschaftForm::TZeigeBotschaftForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), session_(session) {
    setObjectName(QStringLiteral("ZeigeBotschaftForm"));

    Label1 = new QLabel(kStartTitle, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    BotschaftLabel = new QLabel(this);
    BotschaftLabel->setObjectName(QStringLiteral("BotschaftLabel"));
    BotschaftLabel->setAlignment(Qt::AlignCenter);
    BotschaftLabel->setWordWrap(true);
    BotschaftLabel->setFont(StartFont());
    SetColours(BotschaftLabel, Qt::white, Qt::black);

    SynchroImage = new QLabel(this);
    SynchroImage->setObjectName(QStringLiteral("SynchroImage"));
    SetStandardPixmapOnShow(SynchroImage, QStyle::SP_BrowserReload, 32);
    SynchroImage->resize(32, 32);

    GrafikSText = new QLabel(this);
    GrafikSText->setObjectName(QStringLiteral("GrafikSText"));
    GrafikSText->setAutoFillBackground(true);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(168, 120, 41, 22);
    AbbruchBtn = new QPushButton(this);
    AbbruchBtn->setObjectName(QStringLiteral("AbbruchBtn"));
    AbbruchBtn->setGeometry(215, 120, 50, 22);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // purpose must be read before accept(), because accept() runs done(), which sets it back
        // to Plain.
        if (ConfirmationAllowsOverwrite(purpose)) session_.appointments.clipboardOverwriteAllowed = true;
        accept();
    });
    connect(AbbruchBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it touches the label, picture, chip and both buttons, which must exist by
    // then.
    ResetToStart();
}

// Everything below the label follows from its height. The start height 72 gives a window 72 + 84 =
// 156 high with the buttons at 40 + 72 + 8 = 120; the buttons keep their x. The size is fixed, so
// a new height has to go through here.
void TZeigeBotschaftForm::SetLabelHeight(int height) {
    Label1->setGeometry(2, 2, kFormWidth - 4, 24);
    BotschaftLabel->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, height);
    setFixedSize(kFormWidth, height + 84);
    OKBtn->move(OKBtn->x(), kLabelTop + height + 8);
    AbbruchBtn->move(AbbruchBtn->x(), kLabelTop + height + 8);
}

// Fills the window but does not show it. A picture value other than Shown or Hidden leaves
// SynchroImage as it was, which after a reset is hidden.
void TZeigeBotschaftForm::PrepareCanned(const CannedNotice& notice) {
    BotschaftLabel->setText(notice.text);
    OKBtn->setText(QStringLiteral("&OK"));
    AbbruchBtn->hide();
    SetLabelHeight(notice.labelHeight);
    if (notice.picture == CannedNotice::Picture::Shown) {
        SynchroImage->move(kLabelLeft + 16, kLabelTop + 12);
        SynchroImage->show();
        SynchroImage->raise();
    } else if (notice.picture == CannedNotice::Picture::Hidden) {
        SynchroImage->hide();
    }
}

void TZeigeBotschaftForm::ShowNoSyncNotice() {
    PrepareCanned(NoSyncNotice());
}
void TZeigeBotschaftForm::ShowChooseEmployeeNotice() {
    PrepareCanned(ChooseEmployeeNotice());
}
void TZeigeBotschaftForm::ShowNoSyncReasons() {
    PrepareCanned(NoSyncReasons());
}

void TZeigeBotschaftForm::ApplyLook(const NoticeLook& look) {
    // Without the account look the start state left by ResetToStart stays in force.
    if (!look.AccountLook) return;
    BotschaftLabel->setFont(QFont(QStringLiteral("Courier New"), 9));
    BotschaftLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetLabelHeight(look.LabelHeight);
    // The chip lies over the label's top left corner, so it is raised above the label to be seen.
    GrafikSText->setGeometry(kLabelLeft, kLabelTop, 24, 12);
    QPalette palette = GrafikSText->palette();
    palette.setColor(QPalette::Window, ToQColor(look.ChipColour));
    GrafikSText->setPalette(palette);
    GrafikSText->show();
    GrafikSText->raise();
    Label1->setText(look.Title);
}

void TZeigeBotschaftForm::ShowText(const QString& text) {
    // Asked for inside this window's own loop: it waits until the window is free.
    if (isVisible()) {
        session_.refusalsMet.Add(Refusal::Stated(text, ShownAs::Notice));
        return;
    }
    // Applied on each showing, since done() has put the start look back after the one before.
    ApplyLook(session_.noticeLook);
    BotschaftLabel->setText(text);
    ShowModal(*this);
}

void TZeigeBotschaftForm::FitLabelToText() {
    // A text longer than the label's height would be cut at both ends (it is
    // centred): the label grows to the text, never beyond the screen.
    int height = std::max(BotschaftLabel->height(), BotschaftLabel->heightForWidth(kLabelWidth) + 8);
    // The cap leaves room for the rest of the window: with 1080 free pixels the label gets at most
    // 1080 - 40 - 44 = 996, and SetLabelHeight's 84 more make exactly 1080.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = std::min(height, screen->availableGeometry().height() - kLabelTop - 44);
    if (height != BotschaftLabel->height()) SetLabelHeight(height);
}

void TZeigeBotschaftForm::showEvent(QShowEvent* event) {
    ColourTitleStrip(Label1);
    // The height has to be settled before the window is centred, as the centring uses its size;
    // KeepOnScreen then corrects the final position.
    FitLabelToText();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    KeepOnScreen(this);
    QDialog::showEvent(event);
}

void TZeigeBotschaftForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::gray);
    p.setBrush(kFace);
    // Leaves one pixel free on each side: at width 402 the grey outline runs from x 1 to 400.
    p.drawRect(1, 1, width() - 3, height() - 3);
}

// Every way of closing leaves the start state for the next caller.
void TZeigeBotschaftForm::done(int result) {
    // The base call hides the window and emits its signals first, so the reset is not seen on
    // screen and slots called there still find the old purpose and texts.
    QDialog::done(result);
    ResetToStart();
}

void TZeigeBotschaftForm::ResetToStart() {
    // Keeps the purpose of an earlier question from carrying over to the next notice's OK button.
    purpose = NoticePurpose::Plain;
    SetLabelHeight(kStartLabelHeight);
    BotschaftLabel->setAlignment(Qt::AlignCenter);
    BotschaftLabel->setFont(StartFont());
    Label1->setText(kStartTitle);
    GrafikSText->hide();
    OKBtn->setText(QStringLiteral("&OK"));
    AbbruchBtn->setText(QStringLiteral("&Nein"));
    // A caller that wants a second button has to show it after this reset.
    AbbruchBtn->hide();
    SynchroImage->hide();
}
