/*
 * Builds the window for editing school-holiday periods and supplies the steps that its base dialog
 * leaves to derived classes. The three input texts go through AddFromFields into Editor, and
 * FillFieldsFromItem brings a list entry back into the fields. LoadCopy, AddFromFields and
 * SaveCopy work on the same Editor member, so the window keeps no period data of its own beyond
 * the field texts. The list, the error label and the buttons belong to ListEditDialog, and the
 * constructor only places them.
 */
#include "core/forms/schoolholidaysform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/forms/characterlimit.h"
#include "session/session.h"

namespace {
// Word wrap lets a long sentence break over several lines instead of forcing the dialog to its
// full width. The parent owns the label.
QLabel* InfoLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
}  // namespace

TFerienForm::TFerienForm(Session& session, QWidget* parent)
    : ListEditDialog(session, QStringLiteral("Zeitraum ändern"), QStringLiteral("Zeitraum löschen"), parent),
      session_(session),
      DatePickerFields(session.views.datePicker),
      FerienLBox(List),
      VonDatumEdit(new QLineEdit(this)),
      BisDatumEdit(new QLineEdit(this)),
      KommentarEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FerienForm"));
    setWindowTitle(QStringLiteral("  Ferien eintragen"));
    DatePickerFields.Register(u'p', VonDatumEdit);
    DatePickerFields.Register(u'q', BisDatumEdit);
    LimitCharacters(KommentarEdit, 40);

    // The inner layouts are made without a parent; addLayout below hands them to the dialog's main
    // layout, which then owns them.
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("von"), this), 0, 0);
    fields->addWidget(VonDatumEdit, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("bis"), this), 0, 1);
    fields->addWidget(BisDatumEdit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Kommentar"), this), 0, 2);
    fields->addWidget(KommentarEdit, 1, 2);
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
    layout->addWidget(
        InfoLabel(QStringLiteral("Erfassen Sie neue Ferienzeiträume durch Eingabe  des Zeitraums in "
                                 "die unten stehenden Eingabefelder. "),
                  this));
    layout->addLayout(fields);
    layout->addWidget(AddBtn, 0, Qt::AlignLeft);
    layout->addWidget(ErrLabel);
    layout->addWidget(FerienLBox, 1);
    layout->addWidget(
        InfoLabel(QStringLiteral("Löschen oder Ändern Sie einen Zeitraum durch Markieren in der "
                                 "Tabelle und betätigen des entsprechenden Schalters."),
                  this));
    layout->addLayout(listButtons);
    layout->addLayout(closeButtons);
    resize(560, 480);

    // textChanged also fires when code sets or clears a field, so ClearFields and
    // FillFieldsFromItem reach FieldsChanged just as typing does.
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(VonDatumEdit), static_cast<QLineEdit*>(BisDatumEdit), KommentarEdit})
        connect(field, &QLineEdit::textChanged, this, &TFerienForm::FieldsChanged);
}

QString TFerienForm::LockName() const {
    return session_.catalogue.SchoolHolidayLockName;
}

// Tests for emptiness alone: a single blank counts as filled, and no date is checked here.
bool TFerienForm::FieldsFilled() const {
    return !VonDatumEdit->text().isEmpty() && !BisDatumEdit->text().isEmpty() &&
           !KommentarEdit->text().isEmpty();
}

void TFerienForm::ClearFields() {
    VonDatumEdit->clear();
    BisDatumEdit->clear();
    KommentarEdit->clear();
}

QWidget* TFerienForm::FirstField() const {
    return VonDatumEdit;
}

// Passes the texts on unparsed in the order from, to, comment, and returns the editor's answer
// unchanged.
QString TFerienForm::AddFromFields() {
    return Editor.Add(VonDatumEdit->text(), BisDatumEdit->text(), KommentarEdit->text());
}

// The item's text is the sole source: FieldsOfItem is static and splits it without looking at the
// loaded copy. The fields are set one after another, so FieldsChanged can run while they still
// hold a mix of old and new texts.
void TFerienForm::FillFieldsFromItem(const QString& item) {
    const auto f = SchoolHolidayEditor::FieldsOfItem(item);
    VonDatumEdit->setText(f.from);
    BisDatumEdit->setText(f.to);
    KommentarEdit->setText(f.comment);
}

Outcome<ListLoad> TFerienForm::LoadCopy() {
    return Editor.Load(session_);
}

MarkedSave TFerienForm::SaveCopy() {
    return Editor.Save(session_);
}
