/*
 * Administers the employees' passwords and read-only flags on a working state,
 * session_.staff.passwordAdmin. Each handler passes that state to a PasswordAdmin function and
 * then calls ShowState, which redraws the window from it. PasswordAdminShow prepares the state at
 * every showing, and the save button passes it to PasswordAdminSave. Generated passwords can also
 * go to a text file, which is a separate step and does not replace saving.
 */
#include "staff/forms/passwordadminform.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwordadmin.h"
#include "staff/passwords.h"

TMaPwResetForm::TMaPwResetForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      MaPwResetLBox(new QListWidget(this)),
      MaPwResetSText(new QLabel(this)),
      StaticText8(new QLabel(this)),
      AktPwSText(new QLabel(this)),
      ResetBtn(PlainButton(QStringLiteral("&Zurücksetzen"), this)),
      MaGewaehltRBtn(new QRadioButton(QStringLiteral(" bei ausgewähltem Mitarbeiter"), this)),
      MaAlleRBtn(
          new QRadioButton(QStringLiteral(" allen Mitarbeitern das gleiche    Passwort zuordnen"), this)),
      MaPwGenRBtn(new QRadioButton(
          QStringLiteral(" für alle Mitarbeitern ein neues          Passwort automatisch  erzeugen"), this)),
      VPasswEdit(new QLineEdit(this)),
      VPasswExecuteBtn(PlainButton(QStringLiteral("&Ausführen"), this)),
      StaticText4(new QLabel(this)),
      MaNurLeserechteCBox(new QCheckBox(QStringLiteral("Gewählter Mitarbeiter hat nur Leserechte"), this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("MaPwResetForm"));
    setWindowTitle(QStringLiteral(" Mitarbeiter - Passworte"));
    LimitCharacters(VPasswEdit, kPasswordLength);
    for (QRadioButton* b : {MaAlleRBtn, MaPwGenRBtn}) b->setMinimumHeight(32);
    // Set here as the default and open to replacement afterwards. The suggested name is placed in
    // the user's documents folder, and a cancelled dialog gives an empty string, which
    // VPasswExecuteBtnClick takes as the end of the matter.
    AskPasswordFile = [this](const QString& suggested) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(this, QString(), QDir(documents).filePath(suggested),
                                            QStringLiteral("Textdatei (*.txt)"));
    };

    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Mitarbeiterliste"), this));
    list->addWidget(MaPwResetLBox, 1);

    auto* chosen = new QGroupBox(QStringLiteral("Gewählter Mitarbeiter"), this);
    auto* c = new QGridLayout(chosen);
    c->addWidget(MaPwResetSText, 0, 0, 1, 2);
    c->addWidget(StaticText8, 1, 0, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("aktuelles Passwort"), this), 2, 0);
    c->addWidget(AktPwSText, 2, 1);
    c->addWidget(ResetBtn, 3, 1);

    auto* change = new QGroupBox(QStringLiteral("Passwort ändern"), this);
    auto* p = new QVBoxLayout(change);
    for (QWidget* w : {static_cast<QWidget*>(MaGewaehltRBtn), static_cast<QWidget*>(MaAlleRBtn),
                       static_cast<QWidget*>(MaPwGenRBtn)})
        p->addWidget(w);
    auto* hint = new QLabel(QStringLiteral("Passwortlänge min.1 Zeichen max. 10 Zeichen  "), this);
    UseSmallFontsOnDenseScreens({hint});
    p->addWidget(hint);
    p->addWidget(new QLabel(QStringLiteral("Passwort"), this));
    p->addWidget(VPasswEdit);
    p->addWidget(VPasswExecuteBtn);

    auto* top = new QHBoxLayout;
    MaPwResetLBox->setFixedWidth(120);
    top->addLayout(list);
    top->addWidget(chosen, 1);

    auto* rights = new QGroupBox(QStringLiteral("  Erweiterte Rechte - Verwaltung  "), this);
    auto* r = new QVBoxLayout(rights);
    r->addWidget(StaticText4);
    r->addWidget(MaNurLeserechteCBox);

    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    buttons->insertWidget(0, HelpImage(session_, 961, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(change);
    layout->addWidget(rights);
    layout->addLayout(buttons);
    // The designed size, wider where the captions need it.
    setFixedSize(sizeHint().expandedTo(QSize(464, 568)));

    // The entry's text is the employee key that PasswordAdminSelect expects, so the list must show
    // the keys as they are.
    connect(MaPwResetLBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        PasswordAdminSelect(session_.staff.passwordAdmin, item->text());
        ShowState();
    });
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        ShowRefusal(PasswordAdminReset(session_.staff.passwordAdmin));
        ShowState();
    });
    // clicked comes from the user only, so setting the box in ShowState does not land here. After
    // a refusal ShowState puts the box back to the state's readOnly, undoing the user's tick.
    connect(MaNurLeserechteCBox, &QCheckBox::clicked, this, [this](bool on) {
        ShowRefusal(PasswordAdminSetReadOnly(session_.staff.passwordAdmin, on));
        ShowState();
        MaPwResetLBox->setFocus();
    });
    // The entry field is locked only while automatic generation is chosen. A change of choice
    // fires toggled for the button switched off and for the one switched on; both calls work out
    // the field from the same button, so the order does not matter.
    for (QRadioButton* b : {MaGewaehltRBtn, MaAlleRBtn, MaPwGenRBtn})
        connect(b, &QRadioButton::toggled, this,
                [this] { SetEditUsable(VPasswEdit, !MaPwGenRBtn->isChecked()); });
    connect(VPasswExecuteBtn, &QPushButton::clicked, this, &TMaPwResetForm::VPasswExecuteBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        const PasswordAdminSaving saving = PasswordAdminSave(session_, session_.staff.passwordAdmin);
        ShowRefusal(saving.refusal);
        // The window stays open unless saving.closes is set, so the pending changes can be saved
        // again.
        if (saving.closes) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMaPwResetForm::showEvent(QShowEvent* event) {
    // The list and the fields below are filled from the state, so PasswordAdminShow has to come
    // first.
    ShowRefusals(PasswordAdminShow(session_, session_.staff.passwordAdmin));
    {
        const QSignalBlocker block(MaPwResetLBox);
        MaPwResetLBox->clear();
        MaPwResetLBox->addItems(session_.staff.passwordAdmin.employeeKeys);
    }
    // Every showing starts with the selected employee as target. If generation was still chosen
    // from last time, this also fires toggled and opens the entry field again.
    MaGewaehltRBtn->setChecked(true);
    VPasswEdit->clear();
    ShowState();
    QDialog::showEvent(event);
}

// Copies the whole working state into the widgets and never the other way, so it can follow any
// handler, refused or not.
void TMaPwResetForm::ShowState() {
    const PasswordAdminState& s = session_.staff.passwordAdmin;
    MaPwResetSText->setText(s.selectedKey);
    StaticText8->setText(s.chosenLongName);
    AktPwSText->setText(s.passwordStateCaption);
    ResetBtn->setVisible(s.resetVisible);
    StaticText4->setText(s.readOnlyRuleCaption);
    // Keeps the box's own change signals quiet while it is set from the state.
    const QSignalBlocker block(MaNurLeserechteCBox);
    MaNurLeserechteCBox->setChecked(s.readOnly);
}

void TMaPwResetForm::VPasswExecuteBtnClick() {
    PasswordAdminState& s = session_.staff.passwordAdmin;
    // The selected employee is the fallback, so this target also holds if neither of the other two
    // buttons is checked.
    const NewPasswordTarget target = MaPwGenRBtn->isChecked()  ? NewPasswordTarget::Generated
                                     : MaAlleRBtn->isChecked() ? NewPasswordTarget::Everyone
                                                               : NewPasswordTarget::SelectedEmployee;
    const PasswordExecution done = PasswordAdminExecute(s, target, VPasswEdit->text());
    // Redrawn before any message appears, so the window behind the message already shows the
    // result.
    ShowState();
    if (done.refusal)
        ShowRefusal(done.refusal);
    else
        ShowMessageDialog(done.doneText);
    // Only a refused execution sends the user back to the entry field.
    if (done.done == PasswordExecute::Refused) VPasswEdit->setFocus();
    // OfferFile is the one outcome that goes on to the file question; the others end here.
    if (done.done != PasswordExecute::OfferFile) return;
    // Taken once, so the suggested file name and the written file carry the same time, even when
    // the question is repeated.
    const QDateTime now = Clock::Now();
    // Asks again only if the chosen path lies inside the data folder. For example, a first path
    // there shows its refusal and the dialog returns; a second path elsewhere is written, reported
    // and ends the loop. A write that fails for another reason is shown and ends it too.
    for (;;) {
        // An empty AskPasswordFile counts as cancelled, since the path is then empty.
        const QString path = AskPasswordFile ? AskPasswordFile(PasswordFileName(now)) : QString();
        if (path.isEmpty()) return;  // the passwords stay for "&Speichern"
        const PasswordFileSaving saving = WritePasswordFile(session_, s, path, now);
        if (saving.refusal)
            ShowRefusal(saving.refusal);
        else
            ShowMessageDialog(PasswordFileWrittenText(path));
        if (saving.result != PasswordFileSave::InsideDataFolder) return;
    }
}
