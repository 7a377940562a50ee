/*
 * Draws the eye icons and keeps a password field's echo mode, its button's icon and its tooltip in
 * step. TogglePasswordShown reads the current state from the echo mode and hands the opposite to
 * SetPasswordShown.
 */
#include "office/forms/passwordeye.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {
QIcon EyeIcon(bool open) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    QPainterPath lid;
    lid.moveTo(2, 10);
    lid.quadTo(10, 2, 18, 10);
    if (open) {
        // A second curve back to the start closes the almond shape; the closed eye keeps the upper
        // lid and gets a stroke.
        lid.quadTo(10, 18, 2, 10);
        p.drawPath(lid);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(10, 10), 2.8, 2.8);
    } else {
        p.drawPath(lid);
        p.drawLine(QPointF(3, 16), QPointF(17, 4));
    }
    return QIcon(pixmap);
}
}  // namespace

void SetPasswordShown(QLineEdit* edit, QToolButton* button, bool shown) {
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // The icon is the reverse of the state.
    button->setIcon(EyeIcon(!shown));
    button->setToolTip(shown ? QStringLiteral("Passwort verbergen")
                             : QStringLiteral("Passwort lesbar anzeigen"));
}

void TogglePasswordShown(QLineEdit* edit, QToolButton* button) {
    SetPasswordShown(edit, button, edit->echoMode() == QLineEdit::Password);
}
