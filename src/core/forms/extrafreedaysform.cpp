/*
 * Supplies the fields, the layout and the data access for editing one year's extra free days, on
 * top of the general list dialog it derives from. LoadCopy creates the editor for the shown year,
 * and the other overrides work on that editor's copy until SaveCopy writes it. The date arrives
 * through the date picker table, the name is typed, and both report their changes to
 * FieldsChanged.
 */
#include "core/forms/extrafreedaysform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/viewdate.h"
#include "session/session.h"

// ZFeiertageLBox is only another name for the base class's list, not a second widget. Members are
// initialised in the order of the class declaration, whatever the order here, so DatumEdit exists
// before DatePickerFields.
TZFeiertageForm::TZFeiertageForm(Session& session, QWidget* parent)
    : ListEditDialog(session, QStringLiteral("Tag ändern"), QStringLiteral("Tag löschen"), parent),
      session_(session),
      DatePickerFields(session.views.datePicker),
      StaticText3(new QLabel(this)),
      ZFeiertageLBox(List),
      DatumEdit(new QLineEdit(this)),
      KommentarEdit(new QLineEdit(this)),
      StaticText5(new QLabel(this)) {
    setObjectName(QStringLiteral("ZFeiertageForm"));
    setWindowTitle(QStringLiteral("  Weitere freie Tage vorgeben"));
    QFont big = StaticText3->font();
    big.setPointSize(22);
    big.setBold(true);
    StaticText3->setFont(big);
    LimitCharacters(KommentarEdit, 20);
    // Makes DatumEdit read-only and opens the picker on a click. No callback is needed, as the
    // textChanged connection below notices the written date.
    DatePickerFields.Register(kExtraFreeDayTarget, DatumEdit);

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

    // textChanged also fires for setText and clear, so dates from the picker, fields filled from
    // an item and emptied fields reach FieldsChanged just like typing does.
    connect(DatumEdit, &QLineEdit::textChanged, this, &TZFeiertageForm::FieldsChanged);
    connect(KommentarEdit, &QLineEdit::textChanged, this, &TZFeiertageForm::FieldsChanged);
}

QString TZFeiertageForm::LockName() const {
    return session_.catalogue.ExtraFreeDaysLockName;
}

// Must run before the overrides that use Editor, which is null until here. Each load makes a new
// editor, so an earlier copy with its unsaved changes is dropped, and the heading takes the
// current year and frame colour.
Outcome<ListLoad> TZFeiertageForm::LoadCopy() {
    QPalette p = StaticText3->palette();
    p.setColor(QPalette::WindowText, ToQColor(session_.folderSettings.frameColour));
    StaticText3->setPalette(p);
    StaticText3->setText(QString::number(session_.view.shownYear));
    Editor = std::make_unique<ExtraFreeDayEditor>(session_.view.shownYear);
    return Editor->Load(session_);
}

void TZFeiertageForm::ListRebuilt() {
    StaticText5->setText(Editor->CounterText());
}

// Both parts are needed: a date without a name, or a name without a date, does not count as
// filled.
bool TZFeiertageForm::FieldsFilled() const {
    return !DatumEdit->text().isEmpty() && !KommentarEdit->text().isEmpty();
}

void TZFeiertageForm::ClearFields() {
    DatumEdit->clear();
    KommentarEdit->clear();
}

QWidget* TZFeiertageForm::FirstField() const {
    return DatumEdit;
}

// The editor's answer goes back to the base class unchanged; the fields are not cleared here.
QString TZFeiertageForm::AddFromFields() {
    return Editor->Add(DatumEdit->text(), KommentarEdit->text());
}

// The editor takes the list item apart again, so the item's text format is known to the editor
// alone.
void TZFeiertageForm::FillFieldsFromItem(const QString& item) {
    const auto f = Editor->FieldsOfItem(item);
    DatumEdit->setText(f.date);
    KommentarEdit->setText(f.name);
}

// The list holds at most 12 days; one deletion makes room again, so adding is allowed whatever
// state the button was in.
void TZFeiertageForm::ItemDeleted() {
    AddBtn->setEnabled(true);
}

// Passes on the editor's result, including a failed save, so that the caller can react to it.
MarkedSave TZFeiertageForm::SaveCopy() {
    return Editor->Save(session_);
}
