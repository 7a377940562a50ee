/*
 * Edits the vacation accounts of one year, with a list of employees and two editable figures for
 * the one selected. Prepare reads the accounts into a copy and shows the first employee; a change
 * of the list row stores the figures on show in that copy and then loads the next ones. Checking
 * an edit puts its number into figures_, from which the totals are worked out. Saving checks both
 * edits, stores the employee on show and writes the whole copy. The table of all employees opens
 * only after such a save, and everything is read again afterwards.
 */
#include "vacation/forms/vacationaccountform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/listeditdialog.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/viewdate.h"
#include "session/session.h"
#include "vacation/accountdialog.h"
#include "vacation/forms/approverform.h"
#include "vacation/forms/vacationtableform.h"

namespace {
constexpr int kHelpTopic = 310;
const QColor kResultBackground(230, 230, 230);
const QColor kDisabledGrey = ToQColor(14211288);

QLabel* ResultLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, kResultBackground);
    label->setPalette(p);
    label->setMinimumWidth(80);
    return label;
}

void SetEditColour(QLineEdit* edit, const QColor& colour) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

// Seven places with one decimal and then a space, which keeps the digits off the label's right
// edge: 12.5 becomes three spaces, "12.5" and one space.
QString Figure(double v) {
    return QString::asprintf("%7.1f ", v);
}
}  // namespace

TRestUrlForm::TRestUrlForm(Session& session, QWidget* parent)
    : LockedDialog(session, parent), session_(session) {
    setWindowTitle(QStringLiteral("  Mitarbeiter - Urlaubsanspruch"));
    RestUrlLBox = new QListWidget(this);
    RestUrlLBox->setObjectName(QStringLiteral("RestUrlLBox"));
    // Qt sorts the rows by their text, so a row number need not match the line number in
    // employeeLines_. Employees are therefore found by text and not by row.
    RestUrlLBox->setSortingEnabled(true);
    MaUrlSText = new QLabel(this);
    StaticText1 = new QLabel(this);
    StaticText8 = new QLabel(this);
    QFont big = StaticText8->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    StaticText8->setFont(big);
    UetragVJLabel = ResultLabel(this);
    GesAnsprLJLabel = ResultLabel(this);
    GeplantLJLabel = ResultLabel(this);
    ResAnsprLJLabel = ResultLabel(this);
    UetragVJLabel->setObjectName(QStringLiteral("UetragVJLabel"));
    GesAnsprLJLabel->setObjectName(QStringLiteral("GesAnsprLJLabel"));
    GeplantLJLabel->setObjectName(QStringLiteral("GeplantLJLabel"));
    ResAnsprLJLabel->setObjectName(QStringLiteral("ResAnsprLJLabel"));
    ErrLabel = MakeErrorLabel(this);
    ErrLabel->setAlignment(Qt::AlignCenter);
    KorrWertEdit = new QLineEdit(this);
    KorrWertEdit->setObjectName(QStringLiteral("KorrWertEdit"));
    KorrWertEdit->setMaxLength(5);
    AnsprLJEdit = new QLineEdit(this);
    AnsprLJEdit->setObjectName(QStringLiteral("AnsprLJEdit"));
    AnsprLJEdit->setMaxLength(5);
    for (QLineEdit* e : {KorrWertEdit, AnsprLJEdit}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(80);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    UebersichtTabelleBtn = new QPushButton(QStringLiteral("&Übersicht alle Mitarbeiter"), this);
    UrlGenehmBtn = new QPushButton(QStringLiteral("Urlaub - Genehmigung durch ..."), this);
    HilfeImage = new QPushButton(QStringLiteral("?"), this);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    InfoImage = new QPushButton(QStringLiteral("i"), this);
    InfoImage->setToolTip(QStringLiteral("Info anzeigen"));
    for (QPushButton* b : {HilfeImage, InfoImage}) b->setFixedWidth(28);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("alphabetische Mitarbeiter - Liste"), this));
    left->addWidget(RestUrlLBox);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), this), row, 0);
    grid->addWidget(MaUrlSText, row++, 2);
    grid->addWidget(StaticText1, row++, 2);
    // The row counter is captured by reference and moves on only with the third widget, so sign,
    // caption and field land in the same grid row.
    const auto addRow = [&](const QString& sign, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(sign, this), row, 0);
        grid->addWidget(new QLabel(caption, this), row, 1);
        grid->addWidget(field, row++, 2, Qt::AlignRight);
    };
    addRow(QString(), QStringLiteral("Übertrag von Vorjahr"), UetragVJLabel);
    addRow(QStringLiteral("+"), QStringLiteral("Korrektur-Tage"), KorrWertEdit);
    addRow(QStringLiteral("+"), QStringLiteral("Anspruch lfd. Jahr"), AnsprLJEdit);
    addRow(QStringLiteral("="), QStringLiteral("Gesamtanspruch lfd. Jahr"), GesAnsprLJLabel);
    addRow(QStringLiteral("-"), QStringLiteral("Verplant lfd.Jahr"), GeplantLJLabel);
    addRow(QStringLiteral("="), QStringLiteral("Restanspruch lfd.Jahr"), ResAnsprLJLabel);
    for (QLabel* l : {UetragVJLabel, GesAnsprLJLabel, GeplantLJLabel, ResAnsprLJLabel})
        l->setMinimumWidth(80);

    auto* right = new QVBoxLayout;
    right->addWidget(StaticText8);
    right->addLayout(grid);
    right->addWidget(ErrLabel);
    right->addWidget(ProgressBar1);
    right->addStretch();
    right->addWidget(UebersichtTabelleBtn);
    right->addWidget(UrlGenehmBtn);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HilfeImage);
    buttons->addWidget(InfoImage);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(620, 400);
    setTabOrder(KorrWertEdit, AnsprLJEdit);

    // This signal comes for clicks, arrow keys and setCurrentRow alike, so AnsprLJEditReturn
    // changes the employee through the same handler.
    connect(RestUrlLBox, &QListWidget::itemSelectionChanged, this, &TRestUrlForm::RestUrlLBoxClick);
    // Sent on Return and when the edit loses the focus, so a typed figure is normally in figures_
    // before a click on the list stores it.
    connect(KorrWertEdit, &QLineEdit::editingFinished, this, [this] { (void)KorrWertEditExit(); });
    connect(AnsprLJEdit, &QLineEdit::editingFinished, this, [this] { (void)AnsprLJEditExit(); });
    connect(KorrWertEdit, &QLineEdit::returnPressed, this, [this] {
        (void)KorrWertEditExit();
        AnsprLJEdit->setFocus();
    });
    connect(AnsprLJEdit, &QLineEdit::returnPressed, this, &TRestUrlForm::AnsprLJEditReturn);
    connect(SaveBtn, &QPushButton::clicked, this, &TRestUrlForm::SaveBtnClick);
    connect(UebersichtTabelleBtn, &QPushButton::clicked, this, &TRestUrlForm::UebersichtTabelleBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(UrlGenehmBtn, &QPushButton::clicked, this, &TRestUrlForm::UrlGenehmBtnClick);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, kHelpTopic); });
    connect(InfoImage, &QPushButton::clicked, this, [] {
        ShowMessageDialog(
            QStringLiteral(" Erläuterungen:\n\n Das Feld 'Übertrag von Vorjahr' kann nicht editiert "
                           "werden.\n\n Übernehmen Sie in "
                           "dieses Feld den Restanspruch aus dem Vorjahr\n ( Schalter 'Übersicht alle "
                           "Mitarbeiter' => Schalter 'Werte in "
                           "Folgejahr übernehmen' ).\n\n Geben Sie Korrekturen am 'Übertrag von Vorjahr' in "
                           "das Feld 'Korrektur-Tage' ein."));
    });
}

// Built from the shown year, as are the file paths in Prepare and SaveShown: lock and file belong
// together only while that year stays the same.
QString TRestUrlForm::LockName() const {
    return VacationLockName(session_.view.shownYear);
}

// Clears the window and reads the files again. UebersichtTabelleBtnClick calls it on the open
// window too, so whatever an earlier run left must be reset here. It returns true even when files
// could not be read: the refusals are shown, and maySave_ then keeps SaveShown from writing.
bool TRestUrlForm::Prepare() {
    const int year = session_.view.shownYear;
    StaticText8->setText(QStringLiteral("Urlaub %1").arg(year));
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (QLabel* l : {StaticText8, UetragVJLabel, GesAnsprLJLabel, GeplantLJLabel, ResAnsprLJLabel}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, frame);
        l->setPalette(p);
    }
    shownKey_.clear();
    for (QLabel* l :
         {MaUrlSText, ErrLabel, UetragVJLabel, GesAnsprLJLabel, GeplantLJLabel, ResAnsprLJLabel, StaticText1})
        l->clear();
    KorrWertEdit->clear();
    AnsprLJEdit->clear();
    // The edits stay grey and disabled until RestUrlLBoxClick shows an employee; with an empty
    // list nothing can be typed.
    for (QLineEdit* e : {KorrWertEdit, AnsprLJEdit}) {
        e->setEnabled(false);
        SetEditColour(e, kDisabledGrey);
    }

    AccountDialogStart start = StartAccountDialog(session_, VacationFilePathOf(session_, year));
    for (const Refusal& refused : start.refusals) ShowRefusal(refused);
    for (const Refusal& unread : start.unreadMonths) ShowRefusal(unread);
    accounts_ = start.accountCopy;
    employeeLines_ = start.employeeLines;
    maySave_ = start.MaySave();
    ProgressBar1->hide();

    // Must be false before the first employee is shown: otherwise RestUrlLBoxClick would take its
    // storing branch and leave the edits disabled.
    figuresShown_ = false;
    // Clearing, filling and selecting would each be able to call RestUrlLBoxClick; with the
    // signals held back it runs exactly once, by the direct call below.
    const QSignalBlocker block(RestUrlLBox);
    RestUrlLBox->clear();
    RestUrlLBox->addItems(employeeLines_.Lines());
    if (RestUrlLBox->count() > 0) RestUrlLBox->setCurrentRow(0);
    RestUrlLBoxClick();
    KorrWertEdit->setFocus();
    return true;
}

// Changes only the copy in accounts_; the file is written by SaveShown. Without an employee on
// show there is no key to store under, and nothing happens.
void TRestUrlForm::StoreShown() {
    if (figuresShown_ && !shownKey_.isEmpty()) StoreAccount(accounts_, shownKey_, figures_);
}

// Leaves one employee and shows the next. The first employee after Prepare has no predecessor to
// store, so that call enables the edits instead.
void TRestUrlForm::RestUrlLBoxClick() {
    QListWidgetItem* item = RestUrlLBox->currentItem();
    if (!item || !item->isSelected()) return;
    if (!figuresShown_) {
        for (QLineEdit* e : {KorrWertEdit, AnsprLJEdit}) {
            e->setEnabled(true);
            SetEditColour(e, Qt::white);
        }
    } else {
        // Must come before shownKey_ changes: the figures still belong to the previous employee
        // and would otherwise go to the new one's account.
        StoreShown();
    }
    shownKey_ = item->text();
    MaUrlSText->setText(shownKey_);
    StaticText1->setText(session_.employeeLists.longNames.Value(shownKey_, kEmployeeLineMatch));
    const int line = accounts_.IndexOfName(shownKey_);
    // An employee without an account line starts from zero, and the reset keeps the previous
    // employee's figures out. On leaving the row these figures are stored under the new key like
    // others.
    if (line < 0) {
        figures_ = {};
        UetragVJLabel->setText(QStringLiteral("0.0 "));
        KorrWertEdit->setText(QStringLiteral("0.0"));
        AnsprLJEdit->setText(QStringLiteral("0.0"));
    } else {
        // The edits take their text from fixed places of the line: seven characters from position
        // 8 for the correction and seven from position 16 for the entitlement. With "    1.0" at 8
        // and "   30.0" at 16 they show 1.0 and 30.0 once the spaces are gone.
        const QString value = accounts_.ValueFromIndex(line);
        figures_ = ReadAccountFigures(value);
        UetragVJLabel->setText(Figure(figures_.CarryOver));
        // The text as stored, not reformatted.
        KorrWertEdit->setText(value.mid(8, 7).remove(u' '));
        AnsprLJEdit->setText(value.mid(16, 7).remove(u' '));
    }
    ShowResults();
    figuresShown_ = true;
}

// Carry-over, correction and entitlement make the total, and the planned days come off it: 3.0 +
// 1.0 + 30.0 = 34.0, less 12.5 planned leaves 21.5. The planned days come from the session's
// accounts and not from the edited copy, as they cannot be changed in this window.
void TRestUrlForm::ShowResults() {
    const double total = figures_.CarryOver + figures_.Correction + figures_.Entitlement;
    const double planned = PlannedOf(session_.vacation.accounts, shownKey_);
    GesAnsprLJLabel->setText(Figure(total));
    GeplantLJLabel->setText(Figure(planned));
    ResAnsprLJLabel->setText(Figure(total - planned));
}

// The figure is a reference into figures_, so an accepted text takes effect at once in the results
// and in the next store. A refused text leaves the figure as it was, puts the message into
// ErrLabel and takes the focus back. An accepted 3 is rewritten as 3.0; setText does not send
// editingFinished, so the check does not call itself.
bool TRestUrlForm::CheckEdit(QLineEdit* edit, double& figure, const QString& message) {
    ErrLabel->clear();
    const std::optional<double> value = ParseAccountFigure(edit->text());
    if (!value) {
        ErrLabel->setText(message);
        edit->setFocus();
        return false;
    }
    figure = *value;
    edit->setText(QString::asprintf("%.1f", figure));
    ShowResults();
    return true;
}

bool TRestUrlForm::KorrWertEditExit() {
    // Before an employee is shown the edits are empty and have nothing to check, so they count as
    // accepted.
    if (!figuresShown_) return true;
    return CheckEdit(KorrWertEdit, figures_.Correction,
                     QStringLiteral("Wert für Korrekturwert ist nicht nummerisch!"));
}

bool TRestUrlForm::AnsprLJEditExit() {
    if (!figuresShown_) return true;
    return CheckEdit(AnsprLJEdit, figures_.Entitlement,
                     QStringLiteral("Wert für Anspruch lfd.Jahr ist nicht nummerisch!"));
}

// Return in the last edit goes on to the next employee, so a whole list can be entered from the
// keyboard. The check comes first because the row change stores figures_ under the old key.
void TRestUrlForm::AnsprLJEditReturn() {
    (void)AnsprLJEditExit();
    const int count = RestUrlLBox->count();
    if (count == 0) return;
    // After the last row it starts again at the top: with three rows, row 2 gives (2 + 1) % 3 = 0.
    // The empty list is left above, as the remainder by zero is undefined.
    RestUrlLBox->setCurrentRow((RestUrlLBox->currentRow() + 1) % count);
    KorrWertEdit->setFocus();
}

bool TRestUrlForm::SaveShown() {
    // The second check is skipped when the first refuses. It would clear ErrLabel and so wipe out
    // the message just shown.
    if (!KorrWertEditExit() || !AnsprLJEditExit()) return false;
    // With no employee shown there is nothing to write; the function still returns true, so Save
    // closes the window.
    if (figuresShown_) {
        if (!maySave_) return false;  // what was read is not the file; writing it back would lose lines
        // The employee on show is not yet in the copy, since storing otherwise happens only when
        // the row changes.
        StoreShown();
        const MarkedSave saved =
            SaveVacationAccounts(session_, VacationFilePathOf(session_, session_.view.shownYear), accounts_);
        // Whether the window may close depends on the saved flag alone, not on whether there was a
        // refusal to show.
        ShowRefusal(saved.refusal);
        if (!saved.saved) return false;
    }
    return true;
}

void TRestUrlForm::SaveBtnClick() {
    if (SaveShown()) accept();
}

void TRestUrlForm::UebersichtTabelleBtnClick() {
    // The table is built from the accounts just written. A refused edit or a failed write keeps
    // the user here, with the edits intact.
    if (!SaveShown()) return;
    TUrlTabelleForm table(session_, this);
    table.BuildTable(accounts_, windowTitle());
    ShowModal(table);
    // The table may have changed the accounts: the dialog starts over from the files.
    (void)Prepare();
}

// The approver editor is a locked dialog of its own, hence ShowModalLocked. It does not touch
// accounts_, so unsaved edits are still there when it closes.
void TRestUrlForm::UrlGenehmBtnClick() {
    TUrlGenehmForm editor(session_, this);
    editor.ShowModalLocked();
}
