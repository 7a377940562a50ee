/*
 * Runs a reusable modal box that shows a notice or a two-button question and hands back the
 * answer. Ask stores the text and kind, SizeToText lays out the controls from them, ShowModal
 * blocks, and the button handlers record what was pressed. The answer travels through the shared
 * field Dialogs().lastAnswer, not through the dialog's result code.
 */
#include "core/forms/messageboxform.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/forms/modal.h"
#include "core/forms/style.h"
#include "core/messagebox.h"
#include "session/session.h"

TZeigeNachrichtForm::TZeigeNachrichtForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ZeigeNachrichtForm"));
    setWindowTitle(QStringLiteral("  ") + QCoreApplication::applicationName());
    SetColours(this, QColor(0xC0, 0xC0, 0xC0), Qt::black);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    setFont(f);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    SetColours(Label1, Qt::white, Qt::black);

    JaBtn = new QPushButton(this);
    JaBtn->setObjectName(QStringLiteral("JaBtn"));
    NeinBtn = new QPushButton(this);
    NeinBtn->setObjectName(QStringLiteral("NeinBtn"));
    for (QPushButton* b : {JaBtn, NeinBtn}) b->resize(kMessageButtonWidth, kMessageButtonHeight);
    // The answer is stored before accept() ends the modal loop, because Ask reads it as soon as
    // ShowModal returns.
    connect(JaBtn, &QPushButton::clicked, this, [this] {
        Dialogs().lastAnswer = DialogAnswer::Yes;
        accept();
    });
    connect(NeinBtn, &QPushButton::clicked, this, [this] {
        Dialogs().lastAnswer = DialogAnswer::No;
        reject();
    });
}

int TZeigeNachrichtForm::Ask(const QString& text, int kind) {
    if (isVisible()) {
        // A message asked for inside this box's own loop waits until the box
        // is free; a question is left unanswered, so its caller keeps still.
        if (kind == 0) session_.refusalsMet.Add(Refusal::Stated(text));
        // The outer question is not disturbed: its button writes lastAnswer later, and a close
        // through the frame means None as well.
        Dialogs().lastAnswer = DialogAnswer::None;
        return static_cast<int>(DialogAnswer::None);
    }
    ButtonKind = kind;
    MessageText = text;
    SizeToText();
    ShowModal(*this);
    return static_cast<int>(Dialogs().lastAnswer);
}

void TZeigeNachrichtForm::SizeToText() {
    const QFontMetrics metrics(font());
    // The text is measured in the form's own font, which Label1 inherits; giving the label another
    // font would make the computed size wrong.
    const MessageBoxLayout b =
        LayOutMessageBox(MessageText, ButtonKind, font().pointSize(),
                         [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
    Label1->setText(b.shownText);
    Label1->setGeometry(kMessageLabelLeft, kMessageLabelTop, b.labelWidth, b.labelHeight);
    setFixedSize(b.clientWidth, b.clientHeight);

    JaBtn->setVisible(b.jaVisible);
    JaBtn->setText(b.jaCaption);
    JaBtn->move(b.jaLeft, b.buttonTop);
    NeinBtn->setText(b.neinCaption);
    NeinBtn->move(b.neinLeft, b.buttonTop);
    (b.jaVisible ? JaBtn : NeinBtn)->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A client area of 300 x 120 starts 150 left of and 60 above the centre. move() also sets
        // WA_Moved, which makes ShowModal pull the box onto the free screen area.
        move(area.center() - QPoint(b.clientWidth / 2, b.clientHeight / 2));
    }
    // Closing through the frame runs neither button handler, so without this reset Ask would
    // return the answer to an earlier question.
    Dialogs().lastAnswer = DialogAnswer::None;
}
