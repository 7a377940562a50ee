#pragma once
// The extra-free-days dialog of the shown year: days are added, changed and
// deleted in a copy of dvzfYYYY.vld, which "&Speichern" writes and makes the
// list the holiday test reads; "&Abbrechen" discards it.
#include <memory>

#include "core/coresession.h"
#include "core/extrafreedays.h"
#include "core/forms/datepickertargets.h"
#include "core/forms/listeditdialog.h"

class QLineEdit;
struct Session;

class TZFeiertageForm : public ListEditDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TZFeiertageForm(Session& session, QWidget* parent = nullptr);

    std::unique_ptr<ExtraFreeDayEditor> Editor;  // of the shown year, made when the dialog opens

    QLabel* StaticText3;          // the year
    QListWidget* ZFeiertageLBox;  // the list in calendar order
    QLineEdit* DatumEdit;         // filled by the date picker, within the shown year
    DatePickerTargets DatePickerFields;
    QLineEdit* KommentarEdit;
    QLabel* StaticText5;  // "%i von max 12 Tagen"

  protected:
    QString LockName() const override;
    Outcome<ListLoad> LoadCopy() override;
    QString MissingFileText() const override {
        return QStringLiteral("Keine zusätzlichen freien Tage vorhanden");
    }
    QStringList Items() const override { return Editor->Items(); }
    void ListRebuilt() override;
    bool FieldsFilled() const override;
    void ClearFields() override;
    QWidget* FirstField() const override;
    QString AddFromFields() override;
    QString DeleteItem(const QString& item) override { return Editor->Delete(item); }
    void FillFieldsFromItem(const QString& item) override;
    bool AsksBeforeChange() const override { return false; }
    QString DiscardQuestion() const override {
        return QStringLiteral("Freien Tag in Eingabebereich verwerfen ?");
    }
    void ItemDeleted() override;
    bool CopyChanged() const override { return Editor->ExtraFreeDaysChanged == 1; }
    MarkedSave SaveCopy() override;
};
