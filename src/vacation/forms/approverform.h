#pragma once
// The approver editor "Urlaub - Genehmigung " (under "~dvurlgenehm.vld") and
// the chooser "  Auswahl zuständiger Mitarbeiter" of the vacation request.
#include <QDialog>

#include "core/forms/lockeddialog.h"
#include "vacation/approvers.h"

struct Session;
class QLabel;
class QListWidget;
class QPushButton;

class TUrlGenehmForm : public LockedDialog {
    Q_OBJECT
  public:
    explicit TUrlGenehmForm(Session& session, QWidget* parent = nullptr);

    QListWidget *ViewAlleMaLBox, *ViewMaFilterLBox;
    QLabel *CountMaLSText, *CountMaFSText;
    QPushButton *DazuBtn, *WegBtn, *SaveBtn, *CancelBtn, *HilfeImage;

    const ApproverLists& Lists() const { return lists_; }
    void DazuBtnClick();
    void WegBtnClick();
    void SaveBtnClick();

  protected:
    QString LockName() const override;
    bool Prepare() override;

  private:
    Session& session_;
    void ShowLists();
    void MoveSelected(bool toApprovers);
    ApproverLists lists_;
};

class TUrlGenMaForm : public QDialog {
    Q_OBJECT
  public:
    explicit TUrlGenMaForm(Session& session, QWidget* parent = nullptr);

    QListWidget* ViewMaLBox;
    QPushButton *SpeichernBtn, *CancelBtn;

    // Reads the approver file afresh and fills the list.
    void FormShow();
    // Accepts the selected approver; stays open with a message without selection.
    void SpeichernBtnClick();
    QString ChosenKey() const { return chosen_; }

  private:
    Session& session_;
    StringList approvers_;
    QString chosen_;
};
