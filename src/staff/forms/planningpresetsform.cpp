#include "staff/forms/planningpresetsform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/modal.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/planningpresets.h"

TVorgabeForm::TVorgabeForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      VorgabeREdit(new QPlainTextEdit(this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("VorgabeForm"));
    setWindowTitle(QStringLiteral("  Interne Vorgaben für Terminplanung"));
    resize(620, 460);
    VorgabeREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* buttons = ButtonRow({CloseBtn, CancelBtn});
    buttons->insertWidget(0, HelpImage(session_, 95, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VorgabeREdit, 1);
    layout->addLayout(buttons);
    connect(CloseBtn, &QPushButton::clicked, this, &TVorgabeForm::CloseBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ShowMode();
}

void TVorgabeForm::ShowViewing() {
    ShowModal(*this);
}

int TVorgabeForm::ShowEditing() {
    if (!BeginPresetEditing(session_, session_.staff.planningPresets)) return 0;
    ShowMode();
    ShowModal(*this);
    EndPresetEditing(session_, session_.staff.planningPresets);  // also when the window never showed
    ShowMode();
    return 1;
}

void TVorgabeForm::ShowMode() {
    const bool editing = session_.staff.planningPresets.mode == PresetsMode::Editing;
    CloseBtn->setText(editing ? QStringLiteral("&Speichern") : QStringLiteral("&Schließen"));
    CancelBtn->setVisible(editing);
    VorgabeREdit->setReadOnly(!editing);
    QPalette p = VorgabeREdit->palette();
    p.setColor(QPalette::Base, editing ? QColor(Qt::white) : QColor(0xD8, 0xD8, 0xD8));
    VorgabeREdit->setPalette(p);
}

void TVorgabeForm::showEvent(QShowEvent* event) {
    VorgabeREdit->setPlainText(LoadPresetText(session_));
    QDialog::showEvent(event);
}

void TVorgabeForm::CloseBtnClick() {
    // A failed save keeps the editor open with the text.
    if (session_.staff.planningPresets.mode == PresetsMode::Editing &&
        !SavePresetText(session_, VorgabeREdit->toPlainText()))
        return;
    accept();
}

void TVorgabeForm::done(int result) {
    QDialog::done(result);
    EndPresetEditing(session_, session_.staff.planningPresets);
    ShowMode();
}
