#pragma once
#include <QDialog>
#include <QStringList>

struct Session;

class QLabel;
class QListWidget;
class QPushButton;

class TMaWahlForm;
class TMasuTermForm;

// The windows and steps it reaches, given at construction.
class HintsLinks {
  public:
    virtual ~HintsLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual TMasuTermForm* masuTermForm() const = 0;
    // The main window's status captions after a hint was read.
    virtual void ShowMainStatus() = 0;
};

// " Termin- Hinweise": the hints of appointments others entered for one
// employee, deleted one or all at a time, each leading to its day; and the
// last change of this run.
class TLaTeChgForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
    HintsLinks* windows_;

  public:
    explicit TLaTeChgForm(Session& session, HintsLinks* windows, QWidget* parent = nullptr);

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
