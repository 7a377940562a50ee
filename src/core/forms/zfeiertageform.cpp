/*
 * Lets the user edit the extra free days of one year in an ExtraFreeDayEditor, while the widgets
 * only show its state. Prepare must run before the button handlers, since it creates the editor
 * for ShownYear and loads it. Adding and deleting go to the editor first, and on success
 * RebuildDayList redraws the list and counter from it. SaveClicked writes the copy and closes the
 * dialog.
 */
#include "core/forms/zfeiertageform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/forms/datefield.h"
#include "core/forms/formstyle.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "staff/zraum.h"

TZFeiertageForm* ZFeiertageForm = nullptr;

namespace {
// The frame colour of the settings ("rahmenfarbe", a Windows colour 0x00BBGGRR).
QColor FrameColour() {
    const QString value = ZRaum().ZRaumREdit.Value(QStringLiteral("rahmenfarbe"));
    bool ok = false;
    // The lowest byte is red: 255 gives pure red and 16711680 (0xFF0000) gives pure blue. A
    // missing or non-numeric value falls back to the dark blue below.
    const uint bgr = value.toUInt(&ok);
    if (!ok) return QColor(60, 60, 100);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
}  // namespace

TZFeiertageForm::TZFeiertageForm(QWidget* parent) : LockedDialog(parent) {
    setWindowTitle(QStringLiteral("  Weitere freie Tage vorgeben"));
    StaticText3 = new QLabel(this);
    QFont big = StaticText3->font();
    big.setPointSize(22);
    big.setBold(true);
    StaticText3->setFont(big);
    ZFeiertageLBox = new QListWidget(this);
    DatumEdit = new DateField(this);
    KommentarEdit = new QLineEdit(this);
    KommentarEdit->setMaxLength(20);
    AddBtn = new QPushButton(QStringLiteral("In Tabelle übernehmen"), this);
    ChangeBtn = new QPushButton(QStringLiteral("Tag ändern"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Tag löschen"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    StaticText5 = new QLabel(this);
    ErrLabel = MakeErrorLabel(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Datum"), this), 0, 0);
    fields->addWidget(DatumEdit, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Bezeichnung"), this), 0, 1);
    fields->addWidget(KommentarEdit, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(ChangeBtn);
    listButtons->addWidget(DeleteBtn);
    listButtons->addStretch();
    listButtons->addWidget(StaticText5);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(SaveBtn);
    closeButtons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText3, 0, Qt::AlignRight);
    layout->addLayout(fields);
    layout->addWidget(AddBtn, 0, Qt::AlignLeft);
    layout->addWidget(ErrLabel);
    layout->addWidget(ZFeiertageLBox, 1);
    layout->addLayout(listButtons);
    layout->addLayout(closeButtons);
    resize(420, 440);

    // The signal also comes from setText and clear, so the add button follows the fields when the
    // handlers fill or empty them.
    connect(DatumEdit, &QLineEdit::textChanged, this, &TZFeiertageForm::FieldsChanged);
    connect(KommentarEdit, &QLineEdit::textChanged, this, &TZFeiertageForm::FieldsChanged);
    connect(AddBtn, &QPushButton::clicked, this, &TZFeiertageForm::AddClicked);
    connect(ZFeiertageLBox, &QListWidget::itemClicked, this, &TZFeiertageForm::ItemClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &TZFeiertageForm::DeleteClicked);
    connect(ChangeBtn, &QPushButton::clicked, this, &TZFeiertageForm::ChangeClicked);
    connect(SaveBtn, &QPushButton::clicked, this, &TZFeiertageForm::SaveClicked);
    // Cancel closes at once, without asking about edits.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TZFeiertageForm::LockName() const { return Cat().ExtraFreeDaysLockName; }

bool TZFeiertageForm::Prepare() {
    QPalette p = StaticText3->palette();
    p.setColor(QPalette::WindowText, FrameColour());
    StaticText3->setPalette(p);
    StaticText3->setText(QString::number(ShownYear));
    // Set by hand because clearing a field that is already empty sends no textChanged, so
    // FieldsChanged might not run.
    AddBtn->setEnabled(false);
    ChangeBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
    DatumEdit->clear();
    KommentarEdit->clear();
    ErrLabel->clear();
    ZFeiertageLBox->clear();
    // A new editor for each opening drops whatever an earlier, cancelled run left behind and picks
    // up the year now shown.
    Editor = std::make_unique<ExtraFreeDayEditor>(ShownYear);
    const ListLoad loaded = Editor->Load();
    // An unread file must not be overwritten by what the dialog would save.
    if (loaded == ListLoad::Failed) return false;
    // A missing file is not a failure: the dialog says so, opens all the same, and days can be
    // added.
    if (loaded == ListLoad::Missing) ErrLabel->setText(QStringLiteral("Keine zusätzlichen freien Tage vorhanden"));
    RebuildDayList();
    return true;
}

// Rebuilds the list from the editor instead of patching single rows, so list and counter cannot
// drift from the copy. The old items are destroyed and the selection with them, so callers must
// read the selected text beforehand.
void TZFeiertageForm::RebuildDayList() {
    ZFeiertageLBox->clear();
    ZFeiertageLBox->addItems(Editor->Items());
    StaticText5->setText(Editor->CounterText());
}

bool TZFeiertageForm::FieldsFilled() const { return !DatumEdit->text().isEmpty() && !KommentarEdit->text().isEmpty(); }

void TZFeiertageForm::FieldsChanged() { AddBtn->setEnabled(FieldsFilled()); }

// The editor answers with an error text, empty on success. After an error the fields keep their
// input so it can be corrected; after success they are emptied for the next day.
void TZFeiertageForm::AddClicked() {
    const QString error = Editor->Add(DatumEdit->text(), KommentarEdit->text());
    if (!error.isEmpty()) {
        ErrLabel->setText(error);
        DatumEdit->setFocus();
        return;
    }
    RebuildDayList();
    DatumEdit->clear();
    KommentarEdit->clear();
    ZFeiertageLBox->clearSelection();
    ErrLabel->clear();
    DatumEdit->setFocus();
}

// Change and delete work on the selected row, so they are enabled by a click on one.
void TZFeiertageForm::ItemClicked() {
    ErrLabel->clear();
    DeleteBtn->setEnabled(true);
    ChangeBtn->setEnabled(true);
}

// After an error the list and its selection stay as they were, so the buttons stay enabled. After
// success no row is selected and both are switched off.
void TZFeiertageForm::DeleteClicked() {
    ErrLabel->clear();
    const QString error = Editor->Delete(SelectedItemText(ZFeiertageLBox));
    if (!error.isEmpty()) {
        ErrLabel->setText(error);
    } else {
        RebuildDayList();
        ZFeiertageLBox->clearSelection();
        DeleteBtn->setEnabled(false);
        ChangeBtn->setEnabled(false);
        AddBtn->setEnabled(true);
    }
    DatumEdit->setFocus();
}

// A change is a delete with the old values put into the fields first. The day is then out of the
// copy until AddClicked takes it in again, with or without new values.
void TZFeiertageForm::ChangeClicked() {
    ErrLabel->clear();
    // Taken before DeleteClicked, whose rebuild destroys the selected row.
    const QString item = SelectedItemText(ZFeiertageLBox);
    if (!item.isEmpty()) {
        const auto f = Editor->FieldsOfItem(item);
        DatumEdit->setText(f.date);
        KommentarEdit->setText(f.name);
    }
    DeleteClicked();
}

void TZFeiertageForm::SaveClicked() {
    // Two filled fields mean a day typed but not yet taken over, which saving would lose. Any
    // answer but 1 returns to the dialog; a single filled field raises no question.
    if (FieldsFilled() && AskUser(QStringLiteral("Freien Tag in Eingabebereich verwerfen ?"), 10) != 1) return;
    if (Editor->ExtraFreeDaysChanged == 1) {
        // A failed write keeps the dialog and its edits open.
        if (Editor->Save() == 0) return;
        accept();
        return;
    }
    ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen !"));
    // With nothing changed no file is written, and the dialog ends as if cancelled.
    reject();
}
