#pragma once
// The school-holiday dialog: periods are added, changed and deleted in a copy
// of dvferien.vld, which "&Speichern" writes; "&Abbrechen" discards it.
#include "core/ferien.h"
#include "core/forms/lockeddialog.h"

class DateField;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFerienForm : public LockedDialog {
    Q_OBJECT
public:
    explicit TFerienForm(QWidget* parent = nullptr);

    SchoolHolidayEditor Editor;

    QListWidget* FerienLBox;
    DateField* VonDatumEdit;
    DateField* BisDatumEdit;
    QLineEdit* KommentarEdit;
    QPushButton* AddBtn;     // "In Tabelle übernehmen"
    QPushButton* ChangeBtn;  // "Zeitraum ändern"
    QPushButton* DeleteBtn;  // "Zeitraum löschen"
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QLabel* ErrLabel;

protected:
    QString LockName() const override;
    bool Prepare() override;

private:
    void RebuildPeriodList();
    bool FieldsFilled() const;
    void ClearFields();
    void FieldsChanged();
    void AddClicked();
    void ItemClicked();
    void DeleteClicked();
    void ChangeClicked();
    void SaveClicked();
};

extern TFerienForm* FerienForm;
