/*
 * Lets the user pick one employee from a list that is filled anew each time the dialog shows. The
 * names come from the session's employeeChoice state, and the marked row goes back through
 * TakeEmployeeChoice, whose answer decides whether the dialog closes. The dialog itself keeps no
 * record of the choice.
 */
#include "staff/forms/employeechoiceform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/staffwidgets.h"

TMaWahlForm::TMaWahlForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      ViewMaLBox(new QListWidget(this)),
      SpeichernBtn(PlainButton(QStringLiteral("&Übernehmen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("MaWahlForm"));
    auto* buttons = ButtonRow({SpeichernBtn, CancelBtn});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mitarbeiter-Liste"), this));
    layout->addWidget(ViewMaLBox, 1);
    layout->addLayout(buttons);
    resize(300, 420);

    connect(SpeichernBtn, &QPushButton::clicked, this, &TMaWahlForm::SpeichernBtnClick);
    connect(ViewMaLBox, &QListWidget::itemDoubleClicked, this, &TMaWahlForm::SpeichernBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMaWahlForm::showEvent(QShowEvent* event) {
    // The caption is read before FillEmployeeChoice runs, so it must already be in the session
    // when the dialog is shown.
    setWindowTitle(session_.staff.employeeChoice.Caption);
    ShowRefusal(FillEmployeeChoice(session_).refusal);
    ViewMaLBox->clear();
    ViewMaLBox->addItems(session_.staff.employeeChoice.choiceNames);
    QDialog::showEvent(event);
}

void TMaWahlForm::SpeichernBtnClick() {
    const EmployeeChoiceTaken choice = TakeEmployeeChoice(session_, SelectedRow(ViewMaLBox));
    ShowRefusal(choice.refusal);
    if (!choice.hint.isEmpty()) ShowMessageDialog(choice.hint);
    // Without taken the dialog stays open, so the user can mark another row after a refusal or a
    // hint.
    if (choice.taken) accept();
}
