/*
 * Edits the ordered list of employees and its title through the session's employeeList state.
 * Handlers write typed text and the marked row into that state, the list functions change it, and
 * ShowState copies the result back into the widgets. ShowLocked is the way in, because it takes
 * the locks before anything is loaded; showEvent then loads the editor. Closing runs through
 * done(), which ends the editing in the session after the dialog has been hidden.
 */
#include "staff/forms/employeelistform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/characterlimit.h"
#include "core/forms/listeditdialog.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "session/session.h"
#include "staff/employeelist.h"
#include "staff/forms/staffwidgets.h"

// The members are created in the order the class declares them, and Qt's default tab order follows
// creation, so moving a declaration also moves its place in the tab order. The limits of 10 and 20
// characters are repeated as plain text in the tooltips and have to be changed in both places.
TMListeForm::TMListeForm(Session& session, EmployeeListLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      MaNeuEdit(new QLineEdit(this)),
      MaNeuBtn(PlainButton(QStringLiteral(">>>>"), this)),
      MaListeLBox(new QListWidget(this)),
      StaticText3(new QLabel(this)),
      ErrLabel(MakeErrorLabel(this)),
      DelRowBtn(PlainButton(QStringLiteral("&Mitarbeiter entfernen"), this)),
      Zeile_hoch_SBtn(new QToolButton(this)),
      Zeile_runt_SBtn(new QToolButton(this)),
      TermDatKopBtn(PlainButton(QStringLiteral("&Termine übertragen"), this)),
      FirmaEdit(new QLineEdit(this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("MListeForm"));
    setWindowTitle(QStringLiteral("   Mitarbeiter-Liste ändern"));
    LimitCharacters(MaNeuEdit, 10);
    MaNeuEdit->setToolTip(QStringLiteral("max. 10 Zeichen"));
    MaNeuBtn->setToolTip(QStringLiteral("In Liste übernehmen"));
    Zeile_hoch_SBtn->setArrowType(Qt::UpArrow);
    Zeile_runt_SBtn->setArrowType(Qt::DownArrow);
    LimitCharacters(FirmaEdit, 20);
    FirmaEdit->setToolTip(QStringLiteral("max. 20 Zeichen"));
    ErrLabel->setAlignment(Qt::AlignCenter);
    auto* newLabel = new QLabel(QStringLiteral("Neuer Mitarbeiter"), this);
    auto* note = new QLabel(QStringLiteral("Die Reihenfolge der Liste ist die Reihenfolge der Mitarbeiter "
                                           "in der Tages-, Wochen- und Monatsansicht."),
                            this);
    note->setWordWrap(true);
    UseSmallFontsOnDenseScreens({newLabel, StaticText3, note});

    auto* left = new QVBoxLayout;
    left->addWidget(newLabel);
    left->addWidget(MaNeuEdit);
    left->addWidget(MaNeuBtn);
    left->addStretch();
    left->addWidget(new QLabel(QStringLiteral("Bezeichnung der Liste"), this));
    left->addWidget(FirmaEdit);
    left->addWidget(new QLabel(QStringLiteral("(z.B. Firmenbezeichnung)"), this));
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(Zeile_hoch_SBtn);
    arrows->addWidget(Zeile_runt_SBtn);
    arrows->addStretch();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(MaListeLBox, 1);
    listColumn->addWidget(StaticText3);
    listColumn->addWidget(ErrLabel);
    listColumn->addWidget(DelRowBtn);
    listColumn->addWidget(TermDatKopBtn);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(listColumn, 1);
    top->addLayout(arrows);
    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    buttons->insertWidget(0, HelpImage(session_, 95, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(520, 460);

    EmployeeListEditorState& s = session_.staff.employeeList;
    // textChanged also fires when ShowState sets the text; it then only stores the value that is
    // already in the state.
    connect(MaNeuEdit, &QLineEdit::textChanged, this, [&s](const QString& t) { s.newKeyText = t; });
    // textEdited fires for typing but not for setText, so filling the field from ShowState does
    // not set FirmaModified.
    connect(FirmaEdit, &QLineEdit::textEdited, this, [&s](const QString& t) {
        s.companyTitle = t;
        s.FirmaModified = true;
    });
    connect(MaListeLBox, &QListWidget::currentRowChanged, this, [&s](int row) { s.Selected = row; });
    // The message is cleared in the state too, because the next ShowState would otherwise copy it
    // back into the label.
    connect(MaListeLBox, &QListWidget::itemClicked, this, [this, &s] {
        s.errorText.clear();
        ErrLabel->clear();
    });
    // Wraps a step so that ShowState always follows it. A return inside the step leaves only the
    // step, and the widgets are still refreshed.
    auto act = [this](auto step) {
        return [this, step] {
            step();
            ShowState();
        };
    };
    auto add = act([this] {
        AddEmployeeToList(session_);
        MaNeuEdit->setFocus();
    });
    connect(MaNeuBtn, &QPushButton::clicked, this, add);
    connect(MaNeuEdit, &QLineEdit::returnPressed, this, add);
    connect(DelRowBtn, &QPushButton::clicked, this, act([this] { RemoveEmployeeFromList(session_); }));
    connect(Zeile_hoch_SBtn, &QToolButton::clicked, this, act([this] { MoveEmployeeInList(session_, -1); }));
    connect(Zeile_runt_SBtn, &QToolButton::clicked, this, act([this] { MoveEmployeeInList(session_, +1); }));
    connect(TermDatKopBtn, &QPushButton::clicked, this, act([this] {
                // Tested before listKeys is indexed with Selected. With windows_ null nothing
                // opens.
                if (!MayTransferAppointments(session_) || !windows_) return;
                EmployeeListEditorState& s = session_.staff.employeeList;
                const QString offered =
                    windows_->TransferAppointments(s.listKeys[s.Selected], s.listKeys, this);
                // An empty answer keeps what the user has typed. Otherwise the offered key reaches
                // MaNeuEdit through the ShowState that follows, and the user still has to add it
                // to the list.
                if (!offered.isEmpty()) s.newKeyText = offered;
            }));
    connect(SaveBtn, &QPushButton::clicked, this, &TMListeForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (EmployeeListMayCancel(session_, AskYesNo)) reject();
    });
}

// A Refusal tests true when there is something to refuse, so !locked means that the locks were
// obtained.
int TMListeForm::ShowLocked() {
    const Refusal locked = TakeEmployeeListLocks(session_);
    ShowRefusal(locked);
    return ShowIfLocked(*this, !locked);
}

void TMListeForm::showEvent(QShowEvent* event) {
    ShowRefusals(LoadEmployeeListEditor(session_));
    ShowState();
    QDialog::showEvent(event);
    MaNeuEdit->setFocus();
}

// Copies the state into the widgets and must run after each change made in the session, since
// nothing else updates them.
void TMListeForm::ShowState() {
    const EmployeeListEditorState& s = session_.staff.employeeList;
    // Clearing the list would otherwise report row -1 to the currentRowChanged handler, which
    // would overwrite Selected before it is used to mark the row again. With Selected at 2, the
    // third line is marked once more after the refill.
    const QSignalBlocker block(MaListeLBox);
    MaListeLBox->clear();
    MaListeLBox->addItems(s.listKeys.Lines());
    MaListeLBox->setCurrentRow(s.Selected);
    StaticText3->setText(EmployeeListCounterText(session_));
    ErrLabel->setText(s.errorText);
    // Setting a text moves the cursor to the end and drops the undo history, so an unchanged field
    // is left alone.
    if (MaNeuEdit->text() != s.newKeyText) MaNeuEdit->setText(s.newKeyText);
    if (FirmaEdit->text() != s.companyTitle) FirmaEdit->setText(s.companyTitle);
}

void TMListeForm::SaveBtnClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EmployeeListSaving saving = SaveEmployeeListEdits(session_, AskYesNo);
    // The normal cursor returns before ShowRefusals, so messages do not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    ShowRefusals(saving.refusals);
    const EditorResult result = saving.result;
    ShowState();
    // With a result other than these two the dialog stays open and the focus is left where it is.
    if (result == EditorResult::Close)
        accept();
    else if (result == EditorResult::FocusTitle)
        FirmaEdit->setFocus();
}

// accept() and reject() both end here, so the editor is closed in the session after saving as well
// as after cancelling.
void TMListeForm::done(int result) {
    QDialog::done(result);
    ShowRefusal(CloseEmployeeListEditor(session_));
}
