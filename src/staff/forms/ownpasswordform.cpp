/*
 * Changes one employee's password in three moves: choose the employee, prove the current password,
 * enter the new one twice. The progress lives in session_.staff.ownPassword; the handlers pass it
 * to the functions that advance it, and ShowStep then opens and locks the fields to match its
 * step. Every showing and every answer of the chooser starts the sequence again. The typed
 * passwords are read from the edits only when a button or Return asks for them.
 */
#include "staff/forms/ownpasswordform.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/forms/listeditdialog.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/staffwidgets.h"
#include "staff/ownpassword.h"
#include "staff/passwords.h"

TMaPassForm::TMaPassForm(Session& session, OwnPasswordLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      ChooseBtn(PlainButton(QStringLiteral("&Mitarbeiter auswählen"), this)),
      StaticText6(new QLabel(this)),
      BPasswEMaskEdit(PasswordEdit(QStringLiteral("BPasswEMaskEdit"), this)),
      PruefenBtn(PlainButton(QStringLiteral("&Prüfen"), this)),
      NPasswEMaskEdit(PasswordEdit(QStringLiteral("NPasswEMaskEdit"), this)),
      NPasswBMaskEdit(PasswordEdit(QStringLiteral("NPasswBMaskEdit"), this)),
      ErrLabel(MakeErrorLabel(this)),
      InfoImage(new QLabel(this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)),
      windows_(windows) {
    setObjectName(QStringLiteral("MaPassForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter - Passwort ändern"));
    setFixedSize(457, 296);
    StaticText6->setObjectName(QStringLiteral("StaticText6"));
    SetColours(StaticText6, Qt::white, Qt::black);
    StaticText6->setAutoFillBackground(true);
    StaticText6->setMinimumWidth(200);
    auto* hint = new QLabel(QStringLiteral("Passwortlänge min.1 Zeichen max. 10 Zeichen  "), this);
    UseSmallFontsOnDenseScreens({hint});
    SetStandardPixmapOnShow(InfoImage, QStyle::SP_MessageBoxInformation, 20);
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    OnClick(InfoImage, [] {
        ShowMessageDialog(
            QStringLiteral(" Das Standard-Passwort heißt 'mivo' .\n Ändern Sie dieses Passwort um Ihren "
                           "Terminbereich vor Änderungen zu schützen."));
    });

    auto* grid = new QGridLayout;
    grid->addWidget(ChooseBtn, 0, 0);
    grid->addWidget(StaticText6, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(" Aktuelles Passwort eingeben"), this), 1, 0);
    grid->addWidget(BPasswEMaskEdit, 1, 1);
    grid->addWidget(PruefenBtn, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(" Neues Passwort eingeben"), this), 2, 0);
    grid->addWidget(NPasswEMaskEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Neues Passwort bestätigen"), this), 3, 0);
    grid->addWidget(NPasswBMaskEdit, 3, 1);
    grid->addWidget(hint, 4, 0, 1, 3);
    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    // Both pictures are inserted at index 0, so the later one ends up leftmost: help, information,
    // then the buttons.
    buttons->insertWidget(0, InfoImage);
    buttons->insertWidget(0, HelpImage(session_, 170, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ErrLabel);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ChooseBtn, &QPushButton::clicked, this, [this] {
        // Without links or without a chooser window the button does nothing, and an employee
        // chosen earlier stays.
        TMaWahlForm* chooser = windows_ ? windows_->maWahlForm() : nullptr;
        if (!chooser) return;
        bool chosen = false;
        // ChooseEmployee gets two callbacks, one that takes the answer and one that shows the
        // chooser. The local flag records whether the answer came, so that the line after the call
        // can tell a choice from a cancelled window.
        ChooseEmployee(
            session_, EmployeeChoiceFor::OwnPasswordChange,
            [this, &chosen](const QString& key, const QString& name) {
                chosen = true;
                EmployeeChosen(key, name);
            },
            [&] { ShowModal(*chooser); });
        // No answer counts as no employee: the empty key restarts the sequence, so an earlier
        // choice and its proof are dropped rather than kept.
        if (!chosen) EmployeeChosen(QString(), QString());
    });
    connect(PruefenBtn, &QPushButton::clicked, this, &TMaPassForm::PruefenBtnClick);
    // Return in the current-password field does the same as the check button.
    connect(BPasswEMaskEdit, &QLineEdit::returnPressed, this, &TMaPassForm::PruefenBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TMaPassForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMaPassForm::showEvent(QShowEvent* event) {
    // Called without key and name, so a window opened again does not continue with the employee or
    // step of its last showing.
    StartOwnPasswordChange(session_.staff.ownPassword);
    ShowStep();
    QDialog::showEvent(event);
}

// Brings the widgets in line with the state; call it after each change of the step. Once the step
// is EnterNew, for example, prove is false and enter is true: the current password is wiped and
// locked, while the two new fields and the save button open. At a step that is neither of the two,
// all three fields are empty and locked.
void TMaPassForm::ShowStep() {
    const OwnPasswordState& s = session_.staff.ownPassword;
    StaticText6->setText(s.employeeName);
    ErrLabel->setText(s.errorText);
    const bool prove = s.step == OwnPasswordStep::ProveCurrent;
    const bool enter = s.step == OwnPasswordStep::EnterNew;
    if (!prove) BPasswEMaskEdit->clear();
    if (!enter) {
        NPasswEMaskEdit->clear();
        NPasswBMaskEdit->clear();
    }
    SetEditUsable(BPasswEMaskEdit, prove);
    PruefenBtn->setEnabled(prove);
    SetEditUsable(NPasswEMaskEdit, enter);
    SetEditUsable(NPasswBMaskEdit, enter);
    SaveBtn->setEnabled(enter);
}

void TMaPassForm::EmployeeChosen(const QString& key, const QString& displayName) {
    StartOwnPasswordChange(session_.staff.ownPassword, key, displayName);
    ShowStep();
    // An empty key leaves the focus alone, as there is no password to prove yet.
    if (!key.isEmpty()) BPasswEMaskEdit->setFocus();
}

void TMaPassForm::PruefenBtnClick() {
    const OwnPasswordProofResult proved =
        ProveCurrentPassword(session_, session_.staff.ownPassword, BPasswEMaskEdit->text());
    ShowRefusals(proved.refusals);
    const OwnPasswordProof proof = proved.proof;
    // ShowStep leaves this field's text in place while the step is still ProveCurrent, so a wrong
    // entry has to be wiped here.
    if (proof == OwnPasswordProof::Wrong) BPasswEMaskEdit->clear();
    ShowStep();
    // The focus moves only after ShowStep, which has by then made the target field usable.
    if (proof == OwnPasswordProof::Proved)
        NPasswEMaskEdit->setFocus();
    else
        BPasswEMaskEdit->setFocus();
}

void TMaPassForm::SaveBtnClick() {
    const OwnPasswordSaveResult r = SaveOwnPassword(session_, session_.staff.ownPassword,
                                                    NPasswEMaskEdit->text(), NPasswBMaskEdit->text());
    if (r.status == OwnPasswordSave::Saved) {
        accept();
        return;
    }
    // This path does not go through ShowStep, so the fields stay as they are, typed text included.
    // Only clearBoth empties them, the error text is copied by hand, and focusConfirmation picks
    // which of the two gets the focus.
    ShowRefusal(r.refusal);
    if (r.clearBoth) {
        NPasswEMaskEdit->clear();
        NPasswBMaskEdit->clear();
    }
    ErrLabel->setText(session_.staff.ownPassword.errorText);
    (r.focusConfirmation ? NPasswBMaskEdit : NPasswEMaskEdit)->setFocus();
}
