#pragma once
// The school-holiday dialog: periods are added, changed and deleted in a copy
// of dvferien.vld, which "&Speichern" writes; "&Abbrechen" discards it.
#include "core/coresession.h"
#include "core/forms/datepickertargets.h"
#include "core/forms/listeditdialog.h"
#include "core/schoolholidays.h"

class QLineEdit;
struct Session;

class TFerienForm : public ListEditDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TFerienForm(Session& session, QWidget* parent = nullptr);

    SchoolHolidayEditor Editor;

    QListWidget* FerienLBox;  // the list, latest period first
    QLineEdit* VonDatumEdit;  // filled by the date picker (code p)
    QLineEdit* BisDatumEdit;  // (code q)
    DatePickerTargets DatePickerFields;
    QLineEdit* KommentarEdit;

  protected:
    QString LockName() const override;
    Outcome<ListLoad> LoadCopy() override;
    QString MissingFileText() const override { return QStringLiteral("Keine Ferien-Datei vorhanden"); }
    QStringList Items() const override { return Editor.Items(); }
    bool FieldsFilled() const override;
    void ClearFields() override;
    QWidget* FirstField() const override;
    QString AddFromFields() override;
    QString DeleteItem(const QString& item) override { return Editor.Delete(item); }
    void FillFieldsFromItem(const QString& item) override;
    bool AsksBeforeChange() const override { return true; }
    QString DiscardQuestion() const override {
        return QStringLiteral("Termin in Eingabebereich verwerfen ?");
    }
    bool CopyChanged() const override { return Editor.SchoolHolidaysChanged == 1; }
    MarkedSave SaveCopy() override;
};
