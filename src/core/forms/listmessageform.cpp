/*
 * Lays out a fixed-size window with a read-only text area and a close button. Positions are
 * absolute, so a change of the window size means recalculating them.
 */
#include "core/forms/listmessageform.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/forms/style.h"

TLBoxMessageForm::TLBoxMessageForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LBoxMessageForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung"));
    setFixedSize(373, 341);
    SetColours(this, QColor(0xC0, 0xC0, 0xC0), Qt::black);

    MessageREdit = new QPlainTextEdit(this);
    MessageREdit->setObjectName(QStringLiteral("MessageREdit"));
    MessageREdit->setGeometry(16, 16, 329, 281);
    MessageREdit->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, which keeps columns aligned in the
    // fixed-pitch font.
    MessageREdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    MessageREdit->setFrameStyle(QFrame::NoFrame);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(9);
    MessageREdit->setFont(courier);
    QPalette ep = MessageREdit->palette();
    ep.setColor(QPalette::Base, QColor(0xD8, 0xD8, 0xD8));
    MessageREdit->setPalette(ep);

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    // Centred: (373 - 75) / 2 = 149. The text area ends at 16 + 281 = 297, leaving 8 pixels above
    // the button.
    CloseBtn->setGeometry((373 - 75) / 2, 305, 75, 25);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}
