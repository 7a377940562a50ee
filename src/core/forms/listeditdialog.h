#pragma once
// The shape both calendar list dialogs share: entry fields above a list, an
// add button, change and delete buttons for the selected item, a red label
// for refused entries, and "&Speichern" / "&Abbrechen". The rules live in the
// subclass's editor; this class only runs the button flow over them.
#include <QString>
#include <QStringList>

#include "core/forms/lockeddialog.h"
#include "core/listedit.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class ListEditDialog : public LockedDialog {
    Q_OBJECT
  public:
    ListEditDialog(CoreSession& session, const QString& changeCaption, const QString& deleteCaption,
                   QWidget* parent = nullptr);

    QListWidget* List;
    QPushButton* AddBtn;  // "In Tabelle übernehmen"
    QPushButton* ChangeBtn;
    QPushButton* DeleteBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QLabel* ErrLabel;

  protected:
    bool Prepare() override;
    // Called by the subclass whenever one of its fields changed.
    void FieldsChanged();

    // ---- what the subclass supplies ----
    virtual Outcome<ListLoad> LoadCopy() = 0;
    virtual QString MissingFileText() const = 0;
    virtual QStringList Items() const = 0;
    virtual void ListRebuilt() {}
    virtual bool FieldsFilled() const = 0;
    virtual void ClearFields() = 0;
    virtual QWidget* FirstField() const = 0;
    virtual QString AddFromFields() = 0;                  // "" or the refusal
    virtual QString DeleteItem(const QString& item) = 0;  // item empty when none is selected
    virtual void FillFieldsFromItem(const QString& item) = 0;
    virtual bool AsksBeforeChange()
        const = 0;  // whether "change" may discard filled fields only after asking
    virtual QString DiscardQuestion() const = 0;
    virtual void ItemDeleted() {}
    virtual bool CopyChanged() const = 0;
    virtual MarkedSave SaveCopy() = 0;

  private:
    void RebuildList();
    void AddClicked();
    void ItemClicked();
    void DeleteClicked();
    void ChangeClicked();
    void SaveClicked();
};

// The red label that explains a refused entry (dark red 185).
QLabel* MakeErrorLabel(QWidget* parent);
