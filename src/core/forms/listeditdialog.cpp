/*
 * Drives the add, change, delete and save buttons of a list dialog through virtual hooks. Prepare
 * loads the subclass's working copy, the button handlers change it through AddFromFields and
 * DeleteItem, and RebuildList then refreshes the view from Items(). Hooks that can refuse an edit
 * return its message, and an empty string means success. The copy is written only by SaveClicked.
 */
#include "core/forms/listeditdialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"

namespace {
QString SelectedItemText(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}
}  // namespace

QLabel* MakeErrorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(185, 0, 0));
    label->setPalette(p);
    return label;
}

// The widgets get a parent but no layout here. No hook is called either, because the subclass part
// does not exist yet while this constructor runs.
ListEditDialog::ListEditDialog(CoreSession& session, const QString& changeCaption,
                               const QString& deleteCaption, QWidget* parent)
    : LockedDialog(session, parent),
      List(new QListWidget(this)),
      AddBtn(new QPushButton(QStringLiteral("In Tabelle übernehmen"), this)),
      ChangeBtn(new QPushButton(changeCaption, this)),
      DeleteBtn(new QPushButton(deleteCaption, this)),
      SaveBtn(new QPushButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)),
      ErrLabel(MakeErrorLabel(this)) {
    connect(AddBtn, &QPushButton::clicked, this, &ListEditDialog::AddClicked);
    connect(List, &QListWidget::itemClicked, this, &ListEditDialog::ItemClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &ListEditDialog::DeleteClicked);
    connect(ChangeBtn, &QPushButton::clicked, this, &ListEditDialog::ChangeClicked);
    connect(SaveBtn, &QPushButton::clicked, this, &ListEditDialog::SaveClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool ListEditDialog::Prepare() {
    AddBtn->setEnabled(false);
    ChangeBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
    ErrLabel->clear();
    ClearFields();
    List->clear();
    const Outcome<ListLoad> loaded = LoadCopy();
    // Comes before the result is judged, so a refusal is passed on even when Prepare then returns
    // false and the dialog stays closed.
    ShowRefusal(loaded.refusal);
    // An unread file must not be overwritten by what the dialog would save.
    if (loaded.value == ListLoad::Failed) return false;
    if (loaded.value == ListLoad::Missing) ErrLabel->setText(MissingFileText());
    RebuildList();
    return true;
}

void ListEditDialog::FieldsChanged() {
    AddBtn->setEnabled(FieldsFilled());
}

void ListEditDialog::RebuildList() {
    List->clear();
    List->addItems(Items());
    // Runs after each refill, including the first one from Prepare, so the subclass can adjust the
    // new rows.
    ListRebuilt();
}

void ListEditDialog::AddClicked() {
    const QString error = AddFromFields();
    if (!error.isEmpty()) {
        // After a refusal the fields keep their text for correction; they are cleared only once
        // the entry is in the list.
        ErrLabel->setText(error);
        FirstField()->setFocus();
        return;
    }
    RebuildList();
    ClearFields();
    List->clearSelection();
    FirstField()->setFocus();
    ErrLabel->clear();
}

void ListEditDialog::ItemClicked() {
    ErrLabel->clear();
    DeleteBtn->setEnabled(true);
    ChangeBtn->setEnabled(true);
}

void ListEditDialog::DeleteClicked() {
    ErrLabel->clear();
    const QString error = DeleteItem(SelectedItemText(List));
    if (!error.isEmpty()) {
        ErrLabel->setText(error);
    } else {
        RebuildList();
        List->clearSelection();
        DeleteBtn->setEnabled(false);
        ChangeBtn->setEnabled(false);
        // Called only after a successful deletion, when list, selection and buttons are already
        // settled.
        ItemDeleted();
    }
    FirstField()->setFocus();
}

void ListEditDialog::ChangeClicked() {
    ErrLabel->clear();
    // AsksBeforeChange is tested first: if it is false, filled fields are replaced without a
    // question.
    if (AsksBeforeChange() && FieldsFilled() && AskUser(DiscardQuestion(), 10) != 1) return;
    const QString item = SelectedItemText(List);
    if (!item.isEmpty()) FillFieldsFromItem(item);
    // Removes the selected entry so that the edited one can be added again.
    DeleteClicked();
}

void ListEditDialog::SaveClicked() {
    // Unlike in ChangeClicked, the question here does not depend on AsksBeforeChange, since
    // closing would lose the filled fields.
    if (FieldsFilled() && AskUser(DiscardQuestion(), 10) != 1) return;
    if (CopyChanged()) {
        // A failed write keeps the dialog and its edits open.
        const MarkedSave saved = SaveCopy();
        // The refusal is passed on before the success test, so it is handled for failed and
        // successful saves alike.
        ShowRefusal(saved.refusal);
        if (!saved.saved) return;
        accept();
        return;
    }
    ShowMessageDialog(QStringLiteral("Sie haben keine Änderungen vorgenommen !"));
    reject();
}
