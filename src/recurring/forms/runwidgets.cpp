/*
 * Builds the small widgets and the button rows that dialogs have in common. The functions keep no
 * state: new widgets belong to the parent passed in, and AddRunButtons only arranges buttons the
 * caller has already made.
 */
#include "recurring/forms/runwidgets.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "session/session.h"

QTextEdit* ProtocolBox(QWidget* parent) {
    auto* e = new QTextEdit(parent);
    e->setReadOnly(true);
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return e;
}

// Starts from the label's own palette, so its other colour roles stay as they were.
void ShowInRed(QLabel* label) {
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(185, 0, 0));
    label->setPalette(red);
}

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    return b;
}

// help and close must exist, because they are used unchecked; clearProtocol, start and progress
// may be null and are then left out.
void AddRunButtons(QBoxLayout* layout, QPushButton* clearProtocol, QPushButton* help, QPushButton* start,
                   QPushButton* close, QWidget* progress) {
    help->setFixedWidth(28);
    if (clearProtocol) {
        auto* protocolRow = new QHBoxLayout;
        protocolRow->addWidget(clearProtocol);
        protocolRow->addStretch();
        layout->addLayout(protocolRow);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    if (progress) buttons->addWidget(progress, 1);
    // Without a progress widget this stretch takes the free width and pushes start and close to
    // the right edge.
    buttons->addStretch();
    if (start) buttons->addWidget(start);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}
