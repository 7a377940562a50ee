#pragma once
// "  Übersicht alle Mitarbeiter": the shown year's vacation accounts of all
// shown employees, with the workbook, the carry into the next year, the zero
// carry-over and the list of planned days.
#include <QDialog>

#include "core/stringlist.h"
#include "vacation/vacationtable.h"

struct Session;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TUrlEinzelUeForm;

// "  Werte ins Folgejahr übertragen": which figures the carry takes.
class TUrlUebertragForm : public QDialog {
    Q_OBJECT
  public:
    explicit TUrlUebertragForm(Session& session, QWidget* parent = nullptr);
    QLabel* StaticText2;
    QCheckBox* RestAnsprCBox;
    QCheckBox* AnsprCBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    void OKBtnClick();
    CarryChoice Choice() const;

  private:
    Session& session_;
};

class TUrlTabelleForm : public QDialog {
    Q_OBJECT
  public:
    explicit TUrlTabelleForm(Session& session, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* UrlFarbeSText;
    QTreeWidget* UrlaubListView;
    QPushButton* UebertragBtn;
    QPushButton* UebertragNullBtn;
    QPushButton* ExcelSaveBtn;
    QPushButton* UrlaubstageBtn;
    QPushButton* CloseBtn;
    TUrlUebertragForm* options;
    TUrlEinzelUeForm* listWindow;

    // The table of accounts (the account dialog's saved lines) for the shown
    // year; title is the account dialog's caption.
    void BuildTable(const StringList& accounts, const QString& title);
    const VacationTable& Table() const { return table_; }
    const StringList& Accounts() const { return accounts_; }

    void UebertragBtnClick();
    void UebertragNullBtnClick();
    void ExcelSaveBtnClick();
    void UrlaubstageBtnClick();

  private:
    Session& session_;
    VacationTable table_;
    StringList accounts_;
    QString title_;
    QString lastFolder_;
};
