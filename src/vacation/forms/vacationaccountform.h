#pragma once
// "  Mitarbeiter - Urlaubsanspruch": the shown year's vacation accounts,
// edited as a copy under the year's account lock and written by one save.
#include "core/forms/lockeddialog.h"
#include "core/stringlist.h"
#include "vacation/vacationaccounts.h"

struct Session;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TRestUrlForm : public LockedDialog {
    Q_OBJECT
  public:
    explicit TRestUrlForm(Session& session, QWidget* parent = nullptr);

    QListWidget* RestUrlLBox;
    QLabel *MaUrlSText, *StaticText1, *StaticText8;
    QLabel *UetragVJLabel, *GesAnsprLJLabel, *GeplantLJLabel, *ResAnsprLJLabel, *ErrLabel;
    QLineEdit *KorrWertEdit, *AnsprLJEdit;
    QProgressBar* ProgressBar1;
    QPushButton *SaveBtn, *CancelBtn, *UebersichtTabelleBtn, *UrlGenehmBtn, *HilfeImage, *InfoImage;

    // The accounts as edited since the show; the shared list stays untouched until a save.
    const StringList& EditedAccounts() const { return accounts_; }

    // Checks one edit and takes its figure; false (message in ErrLabel) when refused.
    bool KorrWertEditExit();
    bool AnsprLJEditExit();
    void RestUrlLBoxClick();
    void SaveBtnClick();
    // Saves as Save does, then shows the table of all employees and starts over.
    void UebersichtTabelleBtnClick();

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    Session& session_;
    // Takes the edits and writes the accounts when an employee was shown; false when refused or not written.
    bool SaveShown();
    bool CheckEdit(QLineEdit* edit, double& figure, const QString& message);
    void ShowResults();
    void StoreShown();
    void AnsprLJEditReturn();
    void UrlGenehmBtnClick();

    StringList accounts_;
    StringList employeeLines_;
    bool figuresShown_ = false;  // an employee was shown since the show
    bool maySave_ = false;       // both files were read
    QString shownKey_;
    AccountFigures figures_;
};
