/*
 * Lets the user edit the place and detail of an extended description. showEvent loads both fields
 * through OpenExtendedDescription, UpdateDetailCount checks each change of the detail, and
 * CloseBtnClick closes the window only if TakeExtendedDescription accepts the texts. Escape skips
 * that step and goes straight to done, which calls CloseExtendedDescription on either way out.
 */
#include "appointments/forms/extendeddescriptionform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "appointments/extendeddescriptions.h"
#include "appointments/forms/appointmentwidgets.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/monthfile.h"
#include "core/colours.h"
#include "core/forms/characterlimit.h"
#include "core/forms/onscreen.h"
#include "core/forms/style.h"
#include "core/textcut.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {
// The typing limit, measured with CharacterCount. It is separate from MaxDetailLength, which is
// compared with DetailCharacterCount and only changes the look of the counter.
constexpr int kDetailInputLimit = 176;
const QColor kDarkRed = ToQColor(185);
}  // namespace

TErwBesForm::TErwBesForm(Session& session, ExtendedDescriptionLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      ErwBesOrtEdit(new QLineEdit(this)),
      ErwBesDetailREdit(new QPlainTextEdit(this)),
      Label7(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      DelTextSBtn(RedDeleteButton(QStringLiteral("DelTextSBtn"),
                                  QStringLiteral("Erweiterte Terminbeschreibung löschen"),
                                  QRect(25, 248, 22, 22), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    MakeSilverDialog(this, QStringLiteral("ErwBesForm"), QStringLiteral("  Erweiterte Terminbeschreibung"),
                     480, 295);

    auto* place = new QLabel(QStringLiteral("Ort"), this);
    place->setGeometry(18, 12, 47, 20);
    ErwBesOrtEdit->setObjectName(QStringLiteral("ErwBesOrtEdit"));
    ErwBesOrtEdit->setGeometry(16, 36, 440, 24);
    // The label below states the limit as fixed text, so it has to be changed together with
    // MaxPlaceLength.
    LimitCharacters(ErwBesOrtEdit, MaxPlaceLength);
    auto* placeLimit = new QLabel(QStringLiteral("max. 60 Zeichen"), this);
    placeLimit->setGeometry(344, 66, 112, 17);
    placeLimit->setAlignment(Qt::AlignRight);
    SetColours(placeLimit, ToQColor(Colour::Silver), Qt::darkGray);
    auto* detail = new QLabel(QStringLiteral("Detail"), this);
    detail->setGeometry(18, 68, 175, 20);
    ErwBesDetailREdit->setObjectName(QStringLiteral("ErwBesDetailREdit"));
    ErwBesDetailREdit->setGeometry(16, 92, 440, 101);
    ErwBesDetailREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the text.
    ErwBesDetailREdit->setTabChangesFocus(true);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(250, 202, 96, 17);
    Label7->setAlignment(Qt::AlignRight);
    auto* detailLimit = new QLabel(QStringLiteral("/ max. 180 Zeichen"), this);
    detailLimit->setGeometry(352, 202, 124, 17);
    SetColours(detailLimit, ToQColor(Colour::Silver), Qt::darkGray);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(16, 222, 440, 20);
    ErrLabel->setAlignment(Qt::AlignCenter);
    // A child label paints no background of its own by default, so the grey bar would not appear
    // without this.
    ErrLabel->setAutoFillBackground(true);
    SetColours(ErrLabel, ToQColor(0xE0E0E0), kDarkRed);
    CloseBtn->setGeometry(192, 248, 97, 25);

    connect(CloseBtn, &QPushButton::clicked, this, &TErwBesForm::CloseBtnClick);
    connect(DelTextSBtn, &QToolButton::clicked, this, &TErwBesForm::DelTextSBtnClick);
    // textChanged also fires for setPlainText and clear, so loading and deleting renew the counter
    // without a call of their own.
    connect(ErwBesDetailREdit, &QPlainTextEdit::textChanged, this, &TErwBesForm::UpdateDetailCount);
}

void TErwBesForm::showEvent(QShowEvent* event) {
    // Beside the one-time editor, whichever editor opened it; the top is the caller's.
    if (windows_ && windows_->termNeuForm()) move(windows_->termNeuForm()->frameGeometry().left() + 274, y());
    // Has to follow the move: an editor whose left edge is at 1500 puts this window at 1774, which
    // may be off the screen.
    KeepOnScreen(this);
    const ExtendedDescriptionFields f = OpenExtendedDescription(session_);
    ErwBesOrtEdit->setText(f.place);
    // Must be set before the text. setPlainText runs UpdateDetailCount at once, and a stored
    // detail of 179 characters compared with an empty shownDetail_ would be taken for excess
    // typing and wiped.
    shownDetail_ = f.detail;
    ErwBesDetailREdit->setPlainText(f.detail);
    ErrLabel->clear();
    ErwBesOrtEdit->setFocus();
    QDialog::showEvent(event);
}

// Overridden because QDialog hands out the focus after showEvent has run, so deselecting there
// would come too early.
void TErwBesForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing a dialog hands its focus widget a tab focus, which selects the whole place.
    if (visible) ErwBesOrtEdit->deselect();
}

void TErwBesForm::UpdateDetailCount() {
    // Typing stops at 176 characters; a longer stored detail stays as it is.
    const QString text = ErwBesDetailREdit->toPlainText();
    // Over the limit only growth is refused. From a stored 179 characters, deleting one gives 178
    // and is accepted, but typing one again gives 179 and is undone. A paste that goes too far is
    // taken back whole.
    if (CharacterCount(text) > kDetailInputLimit && CharacterCount(text) > CharacterCount(shownDetail_)) {
        // Without the block, putting the old text back would call this method again through
        // textChanged.
        const QSignalBlocker block(ErwBesDetailREdit);
        ErwBesDetailREdit->setPlainText(shownDetail_);
        // setPlainText leaves the cursor at the start, so it is moved to the end for further
        // typing.
        ErwBesDetailREdit->moveCursor(QTextCursor::End);
        return;
    }
    // Only an accepted text becomes the one to return to; after a refused input the counter still
    // fits the restored text.
    shownDetail_ = text;
    const int count = DetailCharacterCount(text);
    Label7->setText(QString::number(count));
    QFont font = Label7->font();
    font.setBold(count > MaxDetailLength);
    Label7->setFont(font);
    SetColours(Label7, ToQColor(Colour::Silver),
               count > MaxDetailLength ? QColor(Qt::red) : QColor(Qt::black));
}

void TErwBesForm::CloseBtnClick() {
    const ExtendedDescriptionAnswer answer =
        TakeExtendedDescription(session_, ErwBesOrtEdit->text(), ErwBesDetailREdit->toPlainText());
    if (answer == ExtendedDescriptionAnswer::Taken) {
        accept();
        return;
    }
    // The window stays open with the typed texts, and the message is taken from the session.
    ErrLabel->setText(session_.appointments.extendedDescriptions.errorText);
    // Only a detail that is too long moves the focus; after another refusal it stays where it was.
    if (answer == ExtendedDescriptionAnswer::DetailTooLong) ErwBesDetailREdit->setFocus();
}

void TErwBesForm::DelTextSBtnClick() {
    // Deletes at once without asking and leaves the window open. The close button later hands over
    // whatever the fields hold by then.
    DeleteExtendedDescription(session_);
    ErwBesOrtEdit->clear();
    ErwBesDetailREdit->clear();
    ErrLabel->clear();
}

void TErwBesForm::done(int result) {
    // On the accepting path this runs after TakeExtendedDescription, because accept calls done.
    CloseExtendedDescription(session_);
    QDialog::done(result);
}
