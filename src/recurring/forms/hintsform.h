#pragma once
#include <QDialog>
#include <QStringList>

struct Session;

class TMainForm;
class QLabel;
class QListWidget;
class QPushButton;

// " Termin- Hinweise": the hints of appointments others entered for one
// employee, deleted one or all at a time, each leading to its day; and the
// last change of this run.
class TLaTeChgForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
    TMainForm* mainWindow_;

  public:
    explicit TLaTeChgForm(Session& session, TMainForm* mainWindow, QWidget* parent = nullptr);

    // Opens for the workstation's employee with the last change of the run.
    void ShowForWorkstation();

    QLabel* LaTeChgLabel;
    QLabel* LaViewMaNameSText;
    QPushButton* ChooseBtn;
    QLabel* Label5;
    QListWidget* HinwLBox;
    QPushButton* LaDelBtn;
    QPushButton* LaDelAllBtn;
    QPushButton* CloseBtn;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillList();
    void ChooseBtnClick();
    void Delete(bool all);
    void HinwLBoxDblClick();
    void ShowButtons();

    QString key_;         // the employee whose hints are shown
    QStringList stored_;  // the stored texts, in the list's order
};
