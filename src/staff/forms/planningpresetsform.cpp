/*
 * Shows the internal planning presets as plain text, read-only or for editing. The mode in
 * session_.staff.planningPresets decides both the look, through ShowMode, and whether the close
 * button saves. Editing has to be framed by BeginPresetEditing and EndPresetEditing, while viewing
 * skips the first; the text itself is loaded at every showing.
 */
#include "staff/forms/planningpresetsform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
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

// Returns 0 if editing could not begin, in which case the window is not shown. Otherwise it
// returns 1, even if the user cancelled, so 1 does not mean that something was saved.
int TVorgabeForm::ShowEditing() {
    if (const Refusal r = BeginPresetEditing(session_, session_.staff.planningPresets)) {
        ShowRefusal(r);
        return 0;
    }
    // Needed between the begin and the showing, as the widgets still have the look of viewing.
    ShowMode();
    ShowModal(*this);
    // Also when the window never showed.
    ShowRefusal(EndPresetEditing(session_, session_.staff.planningPresets));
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

// Reloading here drops the text of a cancelled edit, which would otherwise still stand in the
// widget.
void TVorgabeForm::showEvent(QShowEvent* event) {
    const Outcome<QString> text = LoadPresetText(session_);
    ShowRefusal(text.refusal);
    VorgabeREdit->setPlainText(text.value);
    QDialog::showEvent(event);
}

// In viewing mode the refusal stays empty and the window just closes.
void TVorgabeForm::CloseBtnClick() {
    // A failed save keeps the editor open with the text.
    const Refusal refused = session_.staff.planningPresets.mode == PresetsMode::Editing
                                ? SavePresetText(session_, VorgabeREdit->toPlainText())
                                : Refusal{};
    if (refused) {
        ShowRefusal(refused);
        return;
    }
    accept();
}

// Both accept and reject end here, so editing is ended whichever way the window closes. The base
// call hides the window first, so the user does not see the mode change. It also runs after plain
// viewing and ahead of the call in ShowEditing, so EndPresetEditing must cope with editing that
// never began or has already ended.
void TVorgabeForm::done(int result) {
    QDialog::done(result);
    ShowRefusal(EndPresetEditing(session_, session_.staff.planningPresets));
    ShowMode();
}
