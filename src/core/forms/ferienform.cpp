/*
 * Runs the editing flow for a list of school-holiday periods. Prepare fills Editor and the list,
 * the three entry fields feed Editor.Add, and a selected list row feeds Editor.Delete. The list
 * widget is only a view: after each successful edit it is rebuilt from Editor.Items(), so Editor
 * holds the state that counts. Changing a period means copying it into the fields and deleting it,
 * after which the user adds it again. Nothing reaches the file before SaveClicked calls
 * Editor.Save.
 */
#include "core/forms/ferienform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/forms/datefield.h"
#include "core/forms/formstyle.h"
#include "core/messages.h"

TFerienForm* FerienForm = nullptr;

TFerienForm::TFerienForm(QWidget* parent) : LockedDialog(parent) {
    setWindowTitle(QStringLiteral("  Ferien eintragen"));
    FerienLBox = new QListWidget(this);
    VonDatumEdit = new DateField(this);
    BisDatumEdit = new DateField(this);
    // Both date fields must exist before this link is made, which is why it follows their
    // construction.
    BisDatumEdit->FallbackStart = VonDatumEdit;
    KommentarEdit = new QLineEdit(this);
    KommentarEdit->setMaxLength(40);
    AddBtn = new QPushButton(QStringLiteral("In Tabelle übernehmen"), this);
    ChangeBtn = new QPushButton(QStringLiteral("Zeitraum ändern"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Zeitraum löschen"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    ErrLabel = MakeErrorLabel(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("von"), this), 0, 0);
    fields->addWidget(VonDatumEdit, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("bis"), this), 0, 1);
    fields->addWidget(BisDatumEdit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Kommentar"), this), 0, 2);
    fields->addWidget(KommentarEdit, 1, 2);
    // The comment column takes all spare width, so the two date fields do not grow with the
    // window.
    fields->setColumnStretch(2, 1);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(ChangeBtn);
    listButtons->addWidget(DeleteBtn);
    listButtons->addStretch();
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(SaveBtn);
    closeButtons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeInfoLabel(
        QStringLiteral("Erfassen Sie neue Ferienzeiträume durch Eingabe  des Zeitraums in die unten stehenden "
                       "Eingabefelder. "),
        this));
    layout->addLayout(fields);
    layout->addWidget(AddBtn, 0, Qt::AlignLeft);
    layout->addWidget(ErrLabel);
    layout->addWidget(FerienLBox, 1);
    layout->addWidget(MakeInfoLabel(QStringLiteral("Löschen oder Ändern Sie einen Zeitraum durch Markieren in der "
                                                   "Tabelle und betätigen des entsprechenden Schalters."),
                                    this));
    layout->addLayout(listButtons);
    layout->addLayout(closeButtons);
    resize(560, 480);

    // The casts give the braced list one element type, which the loop needs to deduce it.
    // textChanged also fires when code changes a text, so ClearFields and ChangeClicked update
    // AddBtn without calling FieldsChanged themselves.
    for (QLineEdit* field : {static_cast<QLineEdit*>(VonDatumEdit), static_cast<QLineEdit*>(BisDatumEdit),
                             KommentarEdit})
        connect(field, &QLineEdit::textChanged, this, &TFerienForm::FieldsChanged);
    connect(AddBtn, &QPushButton::clicked, this, &TFerienForm::AddClicked);
    connect(FerienLBox, &QListWidget::itemClicked, this, &TFerienForm::ItemClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &TFerienForm::DeleteClicked);
    connect(ChangeBtn, &QPushButton::clicked, this, &TFerienForm::ChangeClicked);
    connect(SaveBtn, &QPushButton::clicked, this, &TFerienForm::SaveClicked);
    // reject ends in LockedDialog::done, which releases the lock. No question is asked, even with
    // unsaved edits.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFerienForm::LockName() const { return Cat().SchoolHolidayLockName; }

// Runs from LockedDialog::Open once the lock is held. Returning false makes Open drop the lock,
// and the dialog is not shown. The widgets are reset first, so no entry or selection of an earlier
// run survives.
bool TFerienForm::Prepare() {
    AddBtn->setEnabled(false);
    ChangeBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
    ErrLabel->clear();
    ClearFields();
    FerienLBox->clear();
    const ListLoad loaded = Editor.Load();
    // An unread file must not be overwritten by what the dialog would save.
    if (loaded == ListLoad::Failed) return false;
    // A missing file is no failure: the dialog still opens, with a note in the red label.
    if (loaded == ListLoad::Missing) ErrLabel->setText(QStringLiteral("Keine Ferien-Datei vorhanden"));
    RebuildPeriodList();
    return true;
}

void TFerienForm::RebuildPeriodList() {
    FerienLBox->clear();
    FerienLBox->addItems(Editor.Items());
}

bool TFerienForm::FieldsFilled() const {
    // Tests only for non-empty text, so a comment of one blank counts as filled. Whether the dates
    // make sense is left to Editor.Add.
    return !VonDatumEdit->text().isEmpty() && !BisDatumEdit->text().isEmpty() && !KommentarEdit->text().isEmpty();
}

void TFerienForm::ClearFields() {
    VonDatumEdit->clear();
    BisDatumEdit->clear();
    KommentarEdit->clear();
}

void TFerienForm::FieldsChanged() { AddBtn->setEnabled(FieldsFilled()); }

void TFerienForm::AddClicked() {
    // An empty answer means the period was accepted. Otherwise the answer is the text to show, and
    // the fields keep their content so that the user can correct it.
    const QString error = Editor.Add(VonDatumEdit->text(), BisDatumEdit->text(), KommentarEdit->text());
    if (!error.isEmpty()) {
        ErrLabel->setText(error);
        VonDatumEdit->setFocus();
        return;
    }
    RebuildPeriodList();
    // Emptying the fields triggers FieldsChanged, which disables AddBtn again.
    ClearFields();
    FerienLBox->clearSelection();
    VonDatumEdit->setFocus();
    ErrLabel->clear();
}

void TFerienForm::ItemClicked() {
    ErrLabel->clear();
    DeleteBtn->setEnabled(true);
    ChangeBtn->setEnabled(true);
}

void TFerienForm::DeleteClicked() {
    ErrLabel->clear();
    // With no row selected this passes an empty string, and Editor decides on the answer.
    const QString error = Editor.Delete(SelectedItemText(FerienLBox));
    if (!error.isEmpty()) {
        ErrLabel->setText(error);
    } else {
        RebuildPeriodList();
        // The rebuilt list has no selected row, so both row buttons stay off until the next
        // itemClicked.
        DeleteBtn->setEnabled(false);
        ChangeBtn->setEnabled(false);
        FerienLBox->clearSelection();
    }
    VonDatumEdit->setFocus();
}

void TFerienForm::ChangeClicked() {
    ErrLabel->clear();
    // The question appears only when all three fields are filled, because the selected period
    // would replace them. Any answer but 1 leaves fields and list as they are.
    if (FieldsFilled() && AskUser(QStringLiteral("Termin in Eingabebereich verwerfen ?"), 10) != 1) return;
    // The text is taken before DeleteClicked runs, since a successful deletion rebuilds the list
    // and destroys the row it came from.
    const QString item = SelectedItemText(FerienLBox);
    if (!item.isEmpty()) {
        const auto f = SchoolHolidayEditor::FieldsOfItem(item);
        VonDatumEdit->setText(f.from);
        BisDatumEdit->setText(f.to);
        KommentarEdit->setText(f.comment);
    }
    DeleteClicked();
}

void TFerienForm::SaveClicked() {
    if (FieldsFilled() && AskUser(QStringLiteral("Termin in Eingabebereich verwerfen ?"), 10) != 1) return;
    // Without a recorded change nothing is written: the user is told so and the dialog ends as
    // rejected, so ShowModalLocked returns 0.
    if (Editor.SchoolHolidaysChanged == 1) {
        // A failed write keeps the dialog and its edits open.
        if (Editor.Save() == 0) return;
        accept();
        return;
    }
    ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen !"));
    reject();
}
