/*
 * Builds a small fixed-size information window by hand, with controls at pixel positions instead
 * of a layout. The constructor draws the picture with QPainter, fills the contact lines from a
 * list and leaves placeholder texts in the name and version labels, which the caller replaces. A
 * click on the picture goes through the event filter to Image1Click, which shows the build notice
 * in a message box.
 */
#include "core/forms/aboutform.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "core/about.h"
#include "core/datafolderchoice.h"
#include "core/forms/messagebox.h"
#include "core/forms/style.h"
#include "session/session.h"

namespace {

// The program's picture: a calendar sheet with a marked day.
QPixmap ProgramPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 25), 3, 3);
    p.setBrush(QColor(30, 90, 170));
    p.drawRect(QRectF(2.5, 4.5, 27, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    // Twelve grey day cells of 4 by 3 pixels, with a step of 6 across and 5 down; the first one
    // starts at (5, 14).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) p.drawRect(QRectF(5 + col * 6, 14 + row * 5, 4, 3));
    // The marked day must cover one grey cell exactly: column 2, row 1 gives x = 5 + 2*6 = 17 and
    // y = 14 + 1*5 = 19. A change to the grid steps has to be carried over here.
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(17, 19, 4, 3));
    // The two binding rings come last because they overlap the blue header band, which would
    // otherwise hide their lower part.
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(8, 2, 2, 5));
    p.drawRect(QRectF(22, 2, 2, 5));
    return picture;
}

QLabel* Line(const QString& name, QWidget* parent, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(24, top, 383, 18);
    return label;
}

}  // namespace

TAboutForm::TAboutForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("  Programm-Info"));
    setFixedSize(431, 250);
    SetColours(this, QColor(0xC0, 0xC0, 0xC0), Qt::black);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(8, 8, 415, 194);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 20, 32, 32);
    Image1->setPixmap(ProgramPicture());
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events itself.
    Image1->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("Programm ......."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(68, 22, 339, 20);
    VersionLabel = new QLabel(QStringLiteral("Version......."), this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setGeometry(68, 46, 339, 20);
    NoticeLabel = Line(QStringLiteral("NoticeLabel"), this, 92);
    const QStringList contact = AboutContactLines();
    ContactLabel1 = Line(QStringLiteral("ContactLabel1"), this, 128);
    ContactLabel2 = Line(QStringLiteral("ContactLabel2"), this, 148);
    ContactLabel3 = Line(QStringLiteral("ContactLabel3"), this, 168);
    // value() gives an empty string for an index beyond the list, so fewer than three contact
    // lines leave the remaining labels blank.
    ContactLabel1->setText(contact.value(0));
    ContactLabel2->setText(contact.value(1));
    ContactLabel3->setText(contact.value(2));

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(176, 212, 80, 26);
    // The button keeps its 80 by 26 pixels at any resolution while a font sized in points grows
    // with it, hence the small font above 96 dpi.
    if (logicalDpiX() > 96) CloseBtn->setFont(QFont(QStringLiteral("SMALL FONTS"), 7));
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Reacts to the release of any mouse button over the picture and consumes it; other events take
// the normal path through QDialog.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::Image1Click() {
    ReadFileVersion(session_);
    ShowMessageDialog(BuildNoticeText(session_));
}
