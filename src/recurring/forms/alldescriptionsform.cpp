/*
 * Lists the extended descriptions of one employee-day in a read-only box and deletes those without
 * an appointment. Fill takes a fresh listing, puts its text in the box and keeps its orphan keys
 * in orphanKeys_. The delete button passes those same keys on and fills again, so Fill has to run
 * before the window shows anything or has keys to delete.
 */
#include "recurring/forms/alldescriptionsform.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "appointments/forms/appointmentwidgets.h"
#include "core/colours.h"
#include "core/forms/refusalview.h"
#include "recurring/daydescriptions.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

constexpr int kGreyStrip = 0xD8D8D8;

class Frame : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(ToQColor(Colour::Gray));
        // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it is
        // shrunk by one to keep them visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Covers x 1 to 8; with the frame at 15 that is 16 to 23 in the dialog, right up to the
        // text box at 24.
        p.fillRect(QRect(1, 1, 8, height() - 2), ToQColor(kGreyStrip));
    }
};

}  // namespace

TAllErwBesForm::TAllErwBesForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      AllErwBesTextREdit(new QPlainTextEdit(this)),
      DelOTerminBtn(PlainButton(QStringLiteral("&Beschreibungen ohne Termin löschen"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    MakeSilverDialog(this, QStringLiteral("AllErwBesForm"),
                     QStringLiteral("  Alle erw.Beschreibungen des Mitarbeiters für diesen Tag"), 486, 447);
    auto* frame = new Frame(this);
    frame->setObjectName(QStringLiteral("Shape2"));
    frame->setGeometry(15, 11, 450, 378);
    // Created after the text box, the frame would otherwise cover it.
    frame->lower();
    AllErwBesTextREdit->setObjectName(QStringLiteral("AllErwBesTextREdit"));
    AllErwBesTextREdit->setGeometry(24, 12, 440, 376);
    AllErwBesTextREdit->setReadOnly(true);
    AllErwBesTextREdit->setFrameStyle(QFrame::NoFrame);
    AllErwBesTextREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = AllErwBesTextREdit->palette();
    palette.setColor(QPalette::Base, ToQColor(kGreyStrip));
    palette.setColor(QPalette::Text, Qt::black);
    AllErwBesTextREdit->setPalette(palette);
    DelOTerminBtn->setObjectName(QStringLiteral("DelOTerminBtn"));
    DelOTerminBtn->setGeometry(32, 408, 249, 25);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(296, 408, 97, 25);
    connect(DelOTerminBtn, &QPushButton::clicked, this, &TAllErwBesForm::DelOTerminBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TAllErwBesForm::Fill() {
    const DayDescriptionListing listing = ListCurrentDayDescriptions(session_);
    orphanKeys_ = listing.orphanKeys;
    AllErwBesTextREdit->setPlainText(listing.text);
    const bool orphans = !orphanKeys_.isEmpty();
    DelOTerminBtn->setVisible(orphans);
    // Without the delete button the close button moves to 200, near the middle of the 486 wide
    // dialog.
    SaveBtn->move(orphans ? 296 : 200, 408);
}

void TAllErwBesForm::DelOTerminBtnClick() {
    ShowRefusals(RemoveOrphanedDescriptions(session_, orphanKeys_).refusals);
    Fill();
}
