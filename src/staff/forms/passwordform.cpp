/*
 * Asks for a password in a small frameless window, either for a role check or as a free entry.
 * Texts, flags and purpose come from session_.staff.passwords and have to be set before the window
 * is shown, because showEvent copies them into the labels. PromptCheck judges the typed text and
 * decides whether the window closes, while PromptCancel and PromptReset are told before it is
 * rejected.
 */
#include "staff/forms/passwordform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "core/forms/characterlimit.h"
#include "core/forms/listeditdialog.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"

namespace {
// Used for the window and for the background of ErrLabel, so that the empty error field blends in.
const QColor kFace(0xD8, 0xD8, 0xD8);
constexpr int kWidth = 437, kHeight = 186;
}  // namespace

// Without a system frame the window has no title bar or border: Label1 stands in for the title,
// and paintEvent draws the outline.
TAktPassForm::TAktPassForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      session_(session),
      Label1(new QLabel(QStringLiteral("   Passwort"), this)),
      AktPassLabel(new QLabel(this)),
      AktPassMEdit(new QLineEdit(this)),
      StaticText1(new QLabel(this)),
      ErrLabel(MakeErrorLabel(this)),
      InfoImage(new QLabel(this)),
      PruefenBtn(PlainButton(QStringLiteral("&Übernehmen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      PWReset(PlainButton(QStringLiteral("Pass&wort zurücksetzen"), this)) {
    setObjectName(QStringLiteral("AktPassForm"));
    setFixedSize(kWidth, kHeight);
    // The strip leaves 4 pixels on either side: 437 - 8 gives a width of 429.
    Label1->setGeometry(4, 4, kWidth - 8, 24);
    Label1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    AktPassLabel->setGeometry(24, 40, 390, 20);
    AktPassMEdit->setGeometry(24, 64, 150, 22);
    LimitCharacters(AktPassMEdit, kPasswordLength);
    AktPassMEdit->setEchoMode(QLineEdit::Password);
    StaticText1->setGeometry(184, 66, 240, 18);
    ErrLabel->setGeometry(24, 92, 390, 34);
    ErrLabel->setAlignment(Qt::AlignCenter);
    ErrLabel->setWordWrap(true);
    ErrLabel->setAutoFillBackground(true);
    QPalette p = ErrLabel->palette();
    p.setColor(QPalette::Window, kFace);
    ErrLabel->setPalette(p);
    InfoImage->setGeometry(400, 36, 24, 24);
    SetStandardPixmapOnShow(InfoImage, QStyle::SP_MessageBoxInformation, 20);
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    // A QLabel has no clicked signal, so presses on the picture are caught in eventFilter.
    InfoImage->installEventFilter(this);
    InfoImage->hide();
    PruefenBtn->setGeometry(24, 144, 100, 26);
    CancelBtn->setGeometry(132, 144, 100, 26);
    PWReset->setGeometry(272, 144, 140, 26);
    UseSmallFontsOnDenseScreens({StaticText1, PWReset});
    // Comes after the font choice, since the width a caption needs depends on its font.
    FitCaptionWidth(PWReset);

    connect(AktPassMEdit, &QLineEdit::returnPressed, this, &TAktPassForm::PruefenBtnClick);
    connect(PruefenBtn, &QPushButton::clicked, this, &TAktPassForm::PruefenBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        PromptCancel(session_);
        reject();
    });
    connect(PWReset, &QPushButton::clicked, this, [this] {
        PromptReset(session_);
        reject();
    });
}

TAktPassForm::~TAktPassForm() {
    // Reaches through session_, so the session has to outlive this window.
    session_.staff.passwordPrompt.Release(*this);
}

void TAktPassForm::ShowPasswordPrompt() {
    ShowModal(*this);
}

// Sets up the shared prompt state for a free entry, shows the window, and afterwards turns the two
// visibility flags back. Without that, a later role check would show the information picture and
// lack the hint. Caption and purpose stay as set here, so a role check must set its own.
void TAktPassForm::ShowFreeEntry() {
    PasswordPromptState& s = session_.staff.passwords;
    s.adminAlternativeHintVisible = false;
    s.promptCaption = QStringLiteral("Passwort eingeben");
    s.errorText.clear();
    s.freeEntryInfoVisible = true;
    s.purpose = PasswordPromptPurpose::FreeEntry;
    ShowModal(*this);
    s.adminAlternativeHintVisible = true;
    s.freeEntryInfoVisible = false;
}

void TAktPassForm::ShowState() {
    const PasswordPromptState& s = session_.staff.passwords;
    AktPassLabel->setText(s.promptCaption);
    StaticText1->setText(s.adminAlternativeHint);
    StaticText1->setVisible(s.adminAlternativeHintVisible);
    InfoImage->setVisible(s.freeEntryInfoVisible);
    ErrLabel->setText(s.errorText);
}

void TAktPassForm::showEvent(QShowEvent* event) {
    // Nothing typed or reported at the last showing may reappear; the error text is cleared in the
    // state before ShowState copies it.
    AktPassMEdit->clear();
    session_.staff.passwords.errorText.clear();
    ColourTitleStrip(Label1);
    ShowState();
    // Centres the window by subtracting its own middle from the screen's. On a 1920 x 1080 screen
    // starting at 0,0 the middles are (959, 539) and (218, 92), so the window moves to (741, 447).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    KeepOnScreen(this);
    QDialog::showEvent(event);
    AktPassMEdit->setFocus();
}

void TAktPassForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(kFace);
    // An outline drawn by QPainter reaches one pixel beyond the given size, hence 3 and not 2: at
    // width 437 it runs from x = 1 to 435 and leaves one pixel free on both sides.
    p.drawRect(1, 1, width() - 3, height() - 3);
}

bool TAktPassForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == InfoImage && event->type() == QEvent::MouseButtonPress) {
        ShowMessageDialog(PromptInfoText());
        // Returning true ends the handling of this press; everything else goes on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAktPassForm::PruefenBtnClick() {
    const bool closes = PromptCheck(session_, AktPassMEdit->text());
    // The entry is wiped whatever the outcome, so a failed try starts from an empty field.
    AktPassMEdit->clear();
    ShowState();
    if (closes)
        accept();
    else
        AktPassMEdit->setFocus();
}
