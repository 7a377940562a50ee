#pragma once
// The extra-free-days dialog of the shown year: days are added, changed and
// deleted in a copy of dvzfYYYY.vld, which "&Speichern" writes and makes the
// list the holiday test reads; "&Abbrechen" discards it.
#include <memory>

#include "core/forms/lockeddialog.h"
#include "core/zfeiertage.h"

class DateField;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TZFeiertageForm : public LockedDialog {
    Q_OBJECT
public:
    explicit TZFeiertageForm(QWidget* parent = nullptr);

    std::unique_ptr<ExtraFreeDayEditor> Editor;  // of the shown year, made when the dialog opens

    QLabel* StaticText3;  // the year
    QListWidget* ZFeiertageLBox;
    DateField* DatumEdit;
    QLineEdit* KommentarEdit;
    QPushButton* AddBtn;     // "In Tabelle übernehmen"
    QPushButton* ChangeBtn;  // "Tag ändern"
    QPushButton* DeleteBtn;  // "Tag löschen"
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QLabel* StaticText5;  // "%i von max 12 Tagen"
    QLabel* ErrLabel;

protected:
    QString LockName() const override;
    bool Prepare() override;

private:
    void RebuildDayList();
    bool FieldsFilled() const;
    void FieldsChanged();
    void AddClicked();
    void ItemClicked();
    void DeleteClicked();
    void ChangeClicked();
    void SaveClicked();
};

extern TZFeiertageForm* ZFeiertageForm;
