/*
 * Shows one employee's appointment hints as a sorted list and lets the user delete them or jump
 * from a hint to its day. key_ names the employee and stored_ holds the texts as stored. Row i of
 * the list box stands for stored_[i], and both the deletion and the double click rely on that
 * pairing. ShowForWorkstation or the choice button sets key_, and FillList then reads the hints
 * again and rebuilds list and buttons. Closing passes through done(), which brings the hints
 * button and the main window's status up to date.
 */
#include "recurring/forms/hintsform.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "appointments/daystore.h"
#include "appointments/hints.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/forms/style.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "platform/clock.h"
#include "recurring/forms/founddayform.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/employees.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"

TLaTeChgForm::TLaTeChgForm(Session& session, HintsLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      LaTeChgLabel(new QLabel(this)),
      LaViewMaNameSText(new QLabel(this)),
      ChooseBtn(PlainButton(QStringLiteral("&Auswählen"), this)),
      Label5(new QLabel(this)),
      HinwLBox(new QListWidget(this)),
      LaDelBtn(PlainButton(QStringLiteral("&Markierte Zeile löschen"), this)),
      LaDelAllBtn(PlainButton(QStringLiteral("Alle &Zeilen löschen"), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("LaTeChgForm"));
    setWindowTitle(QStringLiteral(" Termin- Hinweise"));
    resize(820, 460);
    LaTeChgLabel->setObjectName(QStringLiteral("LaTeChgLabel"));
    LaTeChgLabel->setAlignment(Qt::AlignCenter);
    SetColours(LaTeChgLabel, ToQColor(0xD8D8D8), Qt::black);
    LaViewMaNameSText->setObjectName(QStringLiteral("LaViewMaNameSText"));
    LaViewMaNameSText->setFrameShape(QFrame::Box);
    LaViewMaNameSText->setMinimumWidth(220);
    SetColours(LaViewMaNameSText, Qt::white, Qt::black);
    Label5->setObjectName(QStringLiteral("Label5"));
    SetColours(Label5, ToQColor(0xDBDBDB), Qt::black);
    HinwLBox->setObjectName(QStringLiteral("HinwLBox"));
    QFont mono = HinwLBox->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    HinwLBox->setFont(mono);
    LaDelBtn->setObjectName(QStringLiteral("LaDelBtn"));
    LaDelAllBtn->setObjectName(QStringLiteral("LaDelAllBtn"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto* column = new QLabel(QStringLiteral("eingetragen durch / am"), this);
    auto* doubleClick = new QLabel(QStringLiteral("mit Doppelklick Tagestermine anzeigen"), this);
    for (QLabel* l : {column, doubleClick}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ToQColor(0x4F4F51));
        l->setPalette(p);
    }
    UseSmallFontsOnDenseScreens({column, doubleClick});

    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("Termin - Hinweise "), this));
    who->addWidget(new QLabel(QStringLiteral(" ( fremdeingetragene Termine )"), this));
    who->addWidget(new QLabel(QStringLiteral("für"), this));
    who->addWidget(LaViewMaNameSText);
    who->addWidget(ChooseBtn);
    who->addWidget(Label5);
    who->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LaDelBtn);
    buttons->addWidget(LaDelAllBtn);
    buttons->addStretch();
    buttons->addWidget(doubleClick);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpImage(session_, 75, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Letzte Terminänderung in dieser Sitzung am / bei"), this));
    layout->addWidget(LaTeChgLabel);
    layout->addSpacing(8);
    layout->addLayout(who);
    layout->addWidget(column, 0, Qt::AlignRight);
    layout->addWidget(HinwLBox, 1);
    layout->addLayout(buttons);

    connect(ChooseBtn, &QPushButton::clicked, this, &TLaTeChgForm::ChooseBtnClick);
    // Deleting one line needs a marked row, so a click opens the button, and ShowButtons closes it
    // again whenever no row is both current and selected.
    connect(HinwLBox, &QListWidget::itemClicked, this, [this] { LaDelBtn->setEnabled(true); });
    connect(HinwLBox, &QListWidget::itemDoubleClicked, this, [this] { HinwLBoxDblClick(); });
    connect(LaDelBtn, &QPushButton::clicked, this, [this] { Delete(false); });
    connect(LaDelAllBtn, &QPushButton::clicked, this, [this] { Delete(true); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Employee and name are set before ShowModal, because the list is filled from key_ in showEvent.
// Filling the window first and setting key_ afterwards would show the hints of the employee chosen
// last time.
void TLaTeChgForm::ShowForWorkstation() {
    const WorkstationSettings& st = session_.workstation;
    // This refers to the session's own list, so names loaded here stay there after the window
    // closes. Without a file the names already in the session are used, and the result of the load
    // does not stop the window from opening.
    StringList& longNames = session_.employeeLists.longNames;
    if (QFile::exists(session_.catalogue.LongNameFilePath))
        (void)LoadDataFile(session_, session_.catalogue.LongNameFilePath, longNames);
    LaTeChgLabel->setText(LastChangeText(session_.appointments.dayStore.lastChangedEntry, longNames));
    key_ = st.workstationEmployee;
    LaViewMaNameSText->setText(st.workstationEmployeeName);
    setWindowTitle(QStringLiteral(" Termin- Hinweise"));
    ShowModal(*this);
}

// The list is read anew at each showing, so a window object that is used again does not keep old
// hints.
void TLaTeChgForm::showEvent(QShowEvent* event) {
    FillList();
    QDialog::showEvent(event);
}

void TLaTeChgForm::FillList() {
    // The session learns whose hints are on view before they are read. This happens on each
    // refill, so it also follows a change made with the choice button.
    session_.appointments.hints.shownEmployeeKey = key_;
    HinwLBox->clear();
    Label5->clear();
    const Outcome<QStringList> read = EmployeeHintTexts(session_, key_);
    ShowRefusal(read.refusal);
    // The list is built from the returned value whether or not a refusal was shown, so stored_ and
    // the list box still match after a failed read.
    stored_ = read.value;
    stored_.sort();  // the list is sorted as text, day of month first
    const bool showsPrivate = EmployeeHasNoPassword(session_, key_);
    // The shown text can differ from the stored one, depending on showsPrivate. Later steps
    // therefore take the text from stored_ by row number and not from the list item. Sorting has
    // to come before this loop, or the row numbers would no longer match.
    for (const QString& text : stored_) HinwLBox->addItem(ShownHintText(text, showsPrivate));
    ShowButtons();
}

void TLaTeChgForm::ShowButtons() {
    // The selection is tested as well as the current row, since a list can have a current item
    // that is not marked.
    LaDelBtn->setEnabled(HinwLBox->currentRow() >= 0 && HinwLBox->currentItem()->isSelected());
    const bool any = HinwLBox->count() > 0;
    LaDelAllBtn->setEnabled(any);
    // The note appears only when an employee is chosen and has no hints. With an empty key_ and an
    // empty list the label stays blank, as nothing was looked up for anybody.
    Label5->setText(any || key_.isEmpty() ? QString() : QStringLiteral(" keine vorhanden"));
}

void TLaTeChgForm::ChooseBtnClick() {
    if (!windows_ || !windows_->maWahlForm()) return;
    const QString before = key_;
    // The first callback takes over the chosen key and name, the second opens the choice window.
    // Comparing with the earlier key afterwards avoids a second read when the same employee is
    // chosen or no choice arrives.
    ChooseEmployee(
        session_, EmployeeChoiceFor::ChangeHints,
        [this](const QString& key, const QString& name) {
            key_ = key;
            LaViewMaNameSText->setText(name);
        },
        [&] { ShowModal(*windows_->maWahlForm()); });
    if (key_ != before) FillList();
}

// Collects the stored texts to delete, all of them or the current row's, and hands them over in
// one call. Rows leave the window only for texts reported back in r.gone, so a hint that could not
// be deleted stays visible.
void TLaTeChgForm::Delete(bool all) {
    QStringList texts;
    if (all) {
        texts = stored_;
    } else {
        const int row = HinwLBox->currentRow();
        // The row is checked against stored_, which is what gets indexed. With nothing current the
        // row is -1 and the user is told instead.
        if (row < 0 || row >= stored_.size()) {
            ShowMessageDialog(QStringLiteral(" Es ist keine Zeile markiert !"));
            return;
        }
        texts << stored_[row];
    }
    const HintDeletionResult r = DeleteEmployeeHints(session_, key_, texts);
    for (const Refusal& refused : r.refusals) ShowRefusal(refused);
    for (const QString& text : r.gone) {
        // The position is looked up afresh for each text because every removal shifts the rows
        // behind it. With A, A, B stored and one A gone, row 0 is removed and A, B remain. Equal
        // texts are interchangeable, so it does not matter which of the two was marked.
        const int i = int(stored_.indexOf(text));
        if (i < 0) continue;
        stored_.removeAt(i);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete HinwLBox->takeItem(i);
    }
    // Taking the current item out makes Qt move the current row to a neighbour. Resetting it keeps
    // the next deletion from hitting a line the user never marked.
    HinwLBox->setCurrentRow(-1);
    HinwLBox->clearSelection();
    ShowButtons();
    LaDelBtn->setEnabled(false);
}

void TLaTeChgForm::HinwLBoxDblClick() {
    const int row = HinwLBox->currentRow();
    if (row < 0 || row >= stored_.size()) {
        ShowMessageDialog(QStringLiteral("Es wurde keine Hinweiszeile ausgewählt!"));
        return;
    }
    // The target is worked out from the stored text. If none can be found the double click ends
    // without a message. Otherwise it leads either to the intake log of that date or to the day
    // view.
    const std::optional<HintTarget> target = TargetOfHint(stored_[row], key_, Clock::Today());
    if (!target) return;
    if (target->intakeLog) {
        session_.views.intakeLog->ShowIntakeLog(target->date);
        return;
    }
    if (!windows_ || !windows_->masuTermForm()) return;
    StringList monthLines;
    // The file is that of the hint's own month: a target on 3 May 2024 loads year 2024, month 5.
    // If the file does not exist, the day view still opens, with no lines.
    const QString path = MonthFilePath(session_, target->date.year(), target->date.month());
    if (QFile::exists(path))
        (void)LoadDataFile(session_, path, monthLines);  // a failed read was told and leaves it empty
    windows_->masuTermForm()->ShowFoundDay(QStringLiteral("  Hinweis - Termin in Tagesübersicht"),
                                           target->entryKey, monthLines);
}

// Accepting, rejecting and closing by the title bar all end here in Qt. The button state is taken
// from the rows still listed, so it must be set while the list box is filled, and it applies to
// the employee shown last.
void TLaTeChgForm::done(int result) {
    SetHintsButtonAfterClose(session_, key_, HinwLBox->count() > 0);
    if (windows_) windows_->ShowMainStatus();
    QDialog::done(result);
}
