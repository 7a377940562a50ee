/*
 * Two dialogs around the approver list: one edits which employees approve vacation, the other
 * picks a single approver. Both show shortened display names but work on the keys behind them,
 * relying on row n of a list box belonging to entry n of the key list. The editor reads the file
 * in Prepare, changes only its own lists_ while keys are moved, and writes them on saving. The
 * chooser reads the file again in FormShow and leaves the picked key in chosen_.
 */
#include "vacation/forms/approverform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "session/session.h"

namespace {
constexpr int kHelpTopic = 310;

QStringList DisplayNames(Session& session, const QStringList& keys) {
    QStringList names;
    // Gives exactly one name per key, in the same order. The click handlers depend on this,
    // because they use a row number as an index into the keys; leaving out or sorting a name would
    // make them act on the wrong employee.
    for (const QString& key : keys) names << ApproverDisplayName(session, key);
    return names;
}
}  // namespace

TUrlGenehmForm::TUrlGenehmForm(Session& session, QWidget* parent)
    : LockedDialog(session, parent), session_(session) {
    setWindowTitle(QStringLiteral("Urlaub - Genehmigung "));
    ViewAlleMaLBox = new QListWidget(this);
    ViewAlleMaLBox->setObjectName(QStringLiteral("ViewAlleMaLBox"));
    ViewMaFilterLBox = new QListWidget(this);
    ViewMaFilterLBox->setObjectName(QStringLiteral("ViewMaFilterLBox"));
    CountMaLSText = new QLabel(this);
    CountMaFSText = new QLabel(this);
    DazuBtn = new QPushButton(QStringLiteral("--->"), this);
    WegBtn = new QPushButton(QStringLiteral("<---"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    HilfeImage = new QPushButton(QStringLiteral("?"), this);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    HilfeImage->setFixedWidth(28);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Mitarbeiter-Liste"), this), 0, 0);
    auto* rightHead =
        new QLabel(QStringLiteral("Eine Urlaubsgenehmigung erfolgt durch folgende Mitarbeiter"), this);
    rightHead->setWordWrap(true);
    grid->addWidget(rightHead, 0, 2);
    grid->addWidget(ViewAlleMaLBox, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(DazuBtn);
    middle->addWidget(WegBtn);
    auto* hint = new QLabel(
        QStringLiteral("Ein Mitarbeiter kann auch durch Doppelklick hinzugefügt oder entfernt werden"), this);
    hint->setWordWrap(true);
    hint->setMaximumWidth(130);
    middle->addWidget(hint);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(ViewMaFilterLBox, 1, 2);
    grid->addWidget(CountMaLSText, 2, 0);
    grid->addWidget(CountMaFSText, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HilfeImage);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(DazuBtn, &QPushButton::clicked, this, &TUrlGenehmForm::DazuBtnClick);
    connect(WegBtn, &QPushButton::clicked, this, &TUrlGenehmForm::WegBtnClick);
    // A double click runs the same slot as the button. The slot takes no argument and works on the
    // list's current item, so the item passed by the signal is not used.
    connect(ViewAlleMaLBox, &QListWidget::itemDoubleClicked, this, &TUrlGenehmForm::DazuBtnClick);
    connect(ViewMaFilterLBox, &QListWidget::itemDoubleClicked, this, &TUrlGenehmForm::WegBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TUrlGenehmForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, kHelpTopic); });
}

QString TUrlGenehmForm::LockName() const {
    return session_.catalogue.ApproverLockName;
}

bool TUrlGenehmForm::Prepare() {
    // Both counters are drawn in the frame colour of the folder settings.
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (QLabel* l : {CountMaLSText, CountMaFSText}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, frame);
        l->setPalette(p);
    }
    StringList keys;
    // A file that cannot be read must not be replaced by the editor's empty list.
    if (const Outcome<ListLoad> read = ReadApprovers(session_.catalogue.ApproverFilePath, keys);
        read.value == ListLoad::Failed) {
        ShowRefusal(read.refusal);
        return false;
    }
    // From here on the dialog works on lists_ alone; the file is not touched again before
    // SaveBtnClick.
    lists_ = BuildApproverLists(session_.employeeLists.allEmployees, keys);
    ShowLists();
    // There is nothing to save until a key has been moved; MoveSelected enables the button.
    SaveBtn->setEnabled(false);
    return true;
}

// Refills both boxes and both counters from lists_, so what is shown cannot drift from the keys.
// Clearing also drops the selection, and a row number read before this call is no longer valid.
void TUrlGenehmForm::ShowLists() {
    ViewAlleMaLBox->clear();
    ViewAlleMaLBox->addItems(DisplayNames(session_, lists_.employees));
    ViewMaFilterLBox->clear();
    ViewMaFilterLBox->addItems(DisplayNames(session_, lists_.approvers));
    CountMaLSText->setText(QString::number(lists_.employees.size()));
    CountMaFSText->setText(QString::number(lists_.approvers.size()));
}

void TUrlGenehmForm::DazuBtnClick() {
    MoveSelected(true);
}

void TUrlGenehmForm::WegBtnClick() {
    MoveSelected(false);
}

// Moves the selected key in lists_ first and redraws from there; the list boxes are never changed
// on their own.
void TUrlGenehmForm::MoveSelected(bool toApprovers) {
    QListWidget* from = toApprovers ? ViewAlleMaLBox : ViewMaFilterLBox;
    // Without a current item the row is -1, which the move functions refuse, and that refusal
    // brings up the message below.
    const int row = from->currentItem() ? from->currentRow() : -1;
    if (!(toApprovers ? MoveToApprovers(lists_, row) : MoveToEmployees(lists_, row))) {
        ShowMessageDialog(toApprovers
                              ? QStringLiteral("In der linken Liste ist kein Mitarbeiter ausgewählt !")
                              : QStringLiteral("In der rechten Liste ist kein Mitarbeiter ausgewählt !"));
        return;
    }
    ShowLists();
    // Stays enabled from the first move on, even if a later move takes the key back.
    SaveBtn->setEnabled(true);
}

void TUrlGenehmForm::SaveBtnClick() {
    // A failed write keeps the editor open with its lists, after telling why.
    if (const Refusal refused =
            SaveApprovers(session_.catalogue.ApproverFilePath, StringList(lists_.approvers))) {
        ShowRefusal(refused);
        return;
    }
    // Reached only after a successful write, so an accepted dialog means the file holds the new
    // list.
    accept();
}

TUrlGenMaForm::TUrlGenMaForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(QStringLiteral("  Auswahl zuständiger Mitarbeiter"));
    ViewMaLBox = new QListWidget(this);
    ViewMaLBox->setObjectName(QStringLiteral("ViewMaLBox"));
    SpeichernBtn = new QPushButton(QStringLiteral("&Übernehmen"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeichernBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wählen Sie den zuständigen Mitarbeiter aus"), this));
    layout->addWidget(ViewMaLBox);
    layout->addLayout(buttons);
    resize(300, 320);
    WidenForCaption(this);
    connect(SpeichernBtn, &QPushButton::clicked, this, &TUrlGenMaForm::SpeichernBtnClick);
    // A double click picks at once. It also works while the button is disabled, which is why the
    // slot checks for an empty list itself.
    connect(ViewMaLBox, &QListWidget::itemDoubleClicked, this, &TUrlGenMaForm::SpeichernBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TUrlGenMaForm::FormShow() {
    // Undoes what an earlier call may have left: the button disabled by an empty list, and the key
    // chosen last time. After a cancelled choice chosen_ is therefore empty.
    SpeichernBtn->setEnabled(true);
    chosen_.clear();
    ViewMaLBox->clear();
    // ReadApprovers leaves the list empty when the file is missing or cannot be read, so both
    // cases go on to the notice below; only the refusal tells them apart.
    ShowRefusal(ReadApprovers(session_.catalogue.ApproverFilePath, approvers_).refusal);
    if (approvers_.IsEmpty()) {
        // The notice lines become ordinary rows of the box without any key behind them, so
        // choosing is switched off until the next FormShow.
        ViewMaLBox->addItems(NoApproversNotice());
        SpeichernBtn->setEnabled(false);
        return;
    }
    ViewMaLBox->addItems(DisplayNames(session_, approvers_.Lines()));
}

void TUrlGenMaForm::SpeichernBtnClick() {
    // A double click on a line of the notice arrives here and must not be taken for a choice.
    if (approvers_.IsEmpty()) return;
    const int row = ViewMaLBox->currentItem() ? ViewMaLBox->currentRow() : -1;
    // The row is used as an index into approvers_, so it has to lie within the list.
    if (row < 0 || row >= approvers_.Count()) {
        ShowMessageDialog(QStringLiteral("Wählen Sie einen Mitarbeiter aus !"));
        return;
    }
    // Keeps the key, not the row's text: the shown name is cut to 20 characters and may not be
    // unique.
    chosen_ = approvers_[row];
    accept();
}
