/*
 * Asks for a page number and passes the typed text to GotoPage, which changes the main view
 * through the session. The dialog itself checks only the length of the input.
 */
#include "timerec/forms/gotopageform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/navigation.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TMaSeiteForm::TMaSeiteForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("MaSeiteForm"));
    setWindowTitle(QStringLiteral("  Seite wählen"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Seite"), this));
    SeiteEdit = new QLineEdit(this);
    SeiteEdit->setObjectName(QStringLiteral("SeiteEdit"));
    // Three characters limit the input to page 999; whether the text is a usable number is left to
    // GotoPage.
    SeiteEdit->setMaxLength(3);
    SeiteEdit->setFixedWidth(50);
    row->addWidget(SeiteEdit);
    row->addStretch(1);
    box->addLayout(row);
    GotoBtn = PlainButton(QStringLiteral("&Gehe zu"), this);
    CancelBtn = PlainButton(QStringLiteral("&Abbrechen"), this);
    GotoBtn->setObjectName(QStringLiteral("GotoBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // As the default button it also reacts to the Enter key, so a page can be chosen without the
    // mouse.
    GotoBtn->setDefault(true);
    box->addLayout(ButtonRow({GotoBtn, CancelBtn}));
    connect(GotoBtn, &QPushButton::clicked, this, [this] { GotoBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMaSeiteForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Puts the cursor in the field on showing, so that typing can start at once.
    SeiteEdit->setFocus();
}

void TMaSeiteForm::GotoBtnClick() {
    // Refused input changes nothing; the dialog closes either way.
    (void)GotoPage(session_, SeiteEdit->text());
    accept();
}
