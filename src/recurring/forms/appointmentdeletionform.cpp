/*
 * Deletes the appointments of a range of months, for one employee or for all, and shows the
 * protocol of the run. The arrow buttons change the four range integers and ShowRange copies them
 * to the labels; the integers, not the labels, go into the request. The chosen employee is held in
 * two labels, the key in a hidden one and the name in a visible one. StartBtnClick gathers all
 * this into a DeletionRequest, checks it, asks the user and hands it to StartDeletion, whose
 * result fills either the error label or the protocol box.
 */
#include "recurring/forms/appointmentdeletionform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/viewdate.h"
#include "recurring/appointmentdeletion.h"
#include "recurring/forms/runwidgets.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"

TTermDatDelForm::TTermDatDelForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent)
    : QDialog(parent),
      session_(session),
      vMonatLabel(new QLabel(this)),
      vJahrLabel(new QLabel(this)),
      bMonatLabel(new QLabel(this)),
      bJahrLabel(new QLabel(this)),
      vMonMinusSBtn(ArrowButton(Qt::LeftArrow, this)),
      vMonPlusSBtn(ArrowButton(Qt::RightArrow, this)),
      vJahrMinusSBtn(ArrowButton(Qt::LeftArrow, this)),
      vJahrPlusSBtn(ArrowButton(Qt::RightArrow, this)),
      bMonMinusSBtn(ArrowButton(Qt::LeftArrow, this)),
      bMonPlusSBtn(ArrowButton(Qt::RightArrow, this)),
      bJahrMinusSBtn(ArrowButton(Qt::LeftArrow, this)),
      bJahrPlusSBtn(ArrowButton(Qt::RightArrow, this)),
      SichOrdnerCBox(new QCheckBox(QStringLiteral("  auch in Sicherungsordnern löschen"), this)),
      NurMaRBtn(new QRadioButton(QStringLiteral("nur bei Mitarbeiter"), this)),
      AlleMaRBtn(new QRadioButton(QStringLiteral("bei allen Mitarbeitern"), this)),
      ViewMaNameLabel(new QLabel(this)),
      MaNameLabel(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      MaWahlBtn(new QPushButton(QStringLiteral("&Auswählen"), this)),
      DelSBtn(new QPushButton(QStringLiteral("X"), this)),
      ProtokollREdit(ProtocolBox(this)),
      ProtoLoeschenBtn(new QPushButton(QStringLiteral("&Protokoll löschen"), this)),
      StartBtn(new QPushButton(QStringLiteral("Ausführen"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Schließen"), this)),
      HilfeImage(new QPushButton(QStringLiteral("?"), this)),
      employeeChoice_(employeeChoice) {
    setWindowTitle(QStringLiteral("  Termine löschen"));
    setObjectName(QStringLiteral("TermDatDelForm"));
    DelSBtn->setToolTip(QStringLiteral("Eintrag löschen"));
    DelSBtn->setFixedWidth(28);
    // Holds the key of the chosen employee for StartBtnClick, while ViewMaNameLabel shows the
    // name. The two are set and cleared together; changing one alone would show a different
    // employee from the one in the request.
    MaNameLabel->hide();
    ViewMaNameLabel->setFrameShape(QFrame::Panel);
    ViewMaNameLabel->setFrameShadow(QFrame::Sunken);
    ViewMaNameLabel->setMinimumWidth(180);
    ShowInRed(ErrLabel);
    // The minimum widths keep the arrows from shifting when a month name of another length
    // appears.
    for (QLabel* l : {vMonatLabel, bMonatLabel}) l->setMinimumWidth(90), l->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {vJahrLabel, bJahrLabel}) l->setMinimumWidth(50), l->setAlignment(Qt::AlignCenter);

    auto* range = new QGridLayout;
    auto addRange = [&](int row, const QString& text, QToolButton* mMinus, QLabel* month, QToolButton* mPlus,
                        QToolButton* yMinus, QLabel* year, QToolButton* yPlus) {
        range->addWidget(new QLabel(text, this), row, 0);
        range->addWidget(mMinus, row, 1);
        range->addWidget(month, row, 2);
        range->addWidget(mPlus, row, 3);
        range->addWidget(yMinus, row, 4);
        range->addWidget(year, row, 5);
        range->addWidget(yPlus, row, 6);
    };
    addRange(0, QStringLiteral("Termine löschen von Monat"), vMonMinusSBtn, vMonatLabel, vMonPlusSBtn,
             vJahrMinusSBtn, vJahrLabel, vJahrPlusSBtn);
    addRange(1, QStringLiteral("bis einschließlich"), bMonMinusSBtn, bMonatLabel, bMonPlusSBtn,
             bJahrMinusSBtn, bJahrLabel, bJahrPlusSBtn);
    // The empty eighth column takes the spare width, so the arrows stay next to their labels when
    // the dialog is widened.
    range->setColumnStretch(7, 1);

    auto* employee = new QHBoxLayout;
    employee->addWidget(NurMaRBtn);
    employee->addWidget(ViewMaNameLabel);
    employee->addWidget(DelSBtn);
    employee->addWidget(MaWahlBtn);
    employee->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(SichOrdnerCBox);
    layout->addLayout(employee);
    layout->addWidget(AlleMaRBtn);
    layout->addWidget(ErrLabel);
    layout->addWidget(ProtokollREdit, 1);
    AddRunButtons(layout, ProtoLoeschenBtn, HilfeImage, StartBtn, CancelBtn);
    resize(560, 480);

    // Wraps a change of the range so that the labels are redrawn after it. The change is captured
    // by value because the connected handler outlives this constructor; a reference to the
    // parameter would dangle at the first click.
    auto step = [this](auto change) {
        return [this, change] {
            change();
            ShowRange();
        };
    };
    connect(vMonMinusSBtn, &QToolButton::clicked, this,
            step([this] { StepDeletionMonth(fromYear_, fromMonth_, -1); }));
    connect(vMonPlusSBtn, &QToolButton::clicked, this,
            step([this] { StepDeletionMonth(fromYear_, fromMonth_, +1); }));
    connect(vJahrMinusSBtn, &QToolButton::clicked, this, step([this] { StepDeletionYear(fromYear_, -1); }));
    connect(vJahrPlusSBtn, &QToolButton::clicked, this, step([this] { StepDeletionYear(fromYear_, +1); }));
    connect(bMonMinusSBtn, &QToolButton::clicked, this,
            step([this] { StepDeletionMonth(toYear_, toMonth_, -1); }));
    connect(bMonPlusSBtn, &QToolButton::clicked, this,
            step([this] { StepDeletionMonth(toYear_, toMonth_, +1); }));
    connect(bJahrMinusSBtn, &QToolButton::clicked, this, step([this] { StepDeletionYear(toYear_, -1); }));
    connect(bJahrPlusSBtn, &QToolButton::clicked, this, step([this] { StepDeletionYear(toYear_, +1); }));
    connect(MaWahlBtn, &QPushButton::clicked, this, &TTermDatDelForm::MaWahlBtnClick);
    // The signal clicked comes from the user's action, not from setChecked, so showEvent has to
    // call ClearEmployee itself after it has set the radio buttons.
    connect(AlleMaRBtn, &QRadioButton::clicked, this, &TTermDatDelForm::ClearEmployee);
    connect(DelSBtn, &QPushButton::clicked, this, &TTermDatDelForm::ClearEmployee);
    connect(ProtoLoeschenBtn, &QPushButton::clicked, ProtokollREdit, &QTextEdit::clear);
    connect(StartBtn, &QPushButton::clicked, this, &TTermDatDelForm::StartBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, 9561); });
}

// Puts the defaults back on showing instead of in the constructor, so a form that is kept and
// opened again does not offer the range, employee or backup choice of the last run.
void TTermDatDelForm::showEvent(QShowEvent* event) {
    // With 2024 as the shown year the range begins as February 2022 to January 2022: the start
    // lies one month after the end until the user moves an arrow.
    fromYear_ = toYear_ = session_.view.shownYear - 2;
    fromMonth_ = 2;
    toMonth_ = 1;
    ShowRange();
    SichOrdnerCBox->setChecked(false);
    NurMaRBtn->setChecked(true);
    ClearEmployee();
    ProtokollREdit->clear();
    ErrLabel->clear();
    QDialog::showEvent(event);
}

void TTermDatDelForm::ShowRange() {
    vMonatLabel->setText(GermanMonthName(fromMonth_));
    vJahrLabel->setText(QString::number(fromYear_));
    bMonatLabel->setText(GermanMonthName(toMonth_));
    bJahrLabel->setText(QString::number(toYear_));
}

void TTermDatDelForm::ClearEmployee() {
    MaNameLabel->clear();
    ViewMaNameLabel->clear();
}

void TTermDatDelForm::MaWahlBtnClick() {
    TMaWahlForm* chooser = employeeChoice_;
    // Without a chooser the button does nothing and the employee labels keep their content.
    if (!chooser) return;
    // Takes two callbacks, one that receives the chosen key and name and one that opens the
    // chooser. The second refers to the local variable chooser, so it must not be kept and called
    // after this method has returned.
    ChooseEmployee(
        session_, EmployeeChoiceFor::AppointmentDataDeletion,
        [this](const QString& key, const QString& name) {
            MaNameLabel->setText(key);
            ViewMaNameLabel->setText(name);
        },
        [&] { ShowModal(*chooser); });
}

void TTermDatDelForm::StartBtnClick() {
    ProtokollREdit->clear();
    ErrLabel->clear();
    DeletionRequest r;
    r.fromYear = fromYear_;
    r.fromMonth = fromMonth_;
    r.toYear = toYear_;
    r.toMonth = toMonth_;
    // The scope comes from the radio buttons alone; the key and name labels are passed along with
    // either choice.
    r.scope = AlleMaRBtn->isChecked() ? DeletionScope::AllEmployees : DeletionScope::OneEmployee;
    r.employeeKey = MaNameLabel->text();
    r.shownName = ViewMaNameLabel->text();
    r.includeBackupFolders = SichOrdnerCBox->isChecked();
    // The order matters: the question comes up only if the check says Ready, so nobody is asked to
    // confirm an incomplete request. Any answer other than 1 counts as not confirmed.
    const bool confirmed = CheckDeletion(r) == DeletionCheck::Ready && AskUser(DeletionQuestion(r), 10) == 1;
    // Called even when the request is not ready or the user declined, then with confirmed false.
    // The error text below therefore comes from the check in the run, and after a refusal by the
    // user the code goes on to the protocol as usual.
    const DeletionRun run = StartDeletion(session_, session_.dataFolder.path, r, confirmed);
    if (run.check != DeletionCheck::Ready) {
        // The focus goes where the user can go on: to the choose button if the employee is
        // missing, otherwise to the start button.
        ErrLabel->setText(DeletionCheckText(run.check));
        (run.check == DeletionCheck::NoEmployee ? static_cast<QWidget*>(MaWahlBtn) : StartBtn)->setFocus();
        return;
    }
    // Each refusal is shown by itself before the protocol is filled in, so a partly refused run
    // still leaves its protocol in the box.
    for (const Refusal& refusal : run.result.refusals) ShowRefusal(refusal);
    ProtokollREdit->setPlainText(run.result.protocol.join(u'\n'));
}
