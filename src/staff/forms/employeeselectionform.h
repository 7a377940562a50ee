#pragma once
#include <QDialog>

struct Session;

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Mitarbeiterliste filtern": shows and changes session.staff.employeeSelection; every way of
// closing applies the selection to the planner view.
class TMaFilterForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TMaFilterForm(Session& session, QWidget* parent = nullptr);

    QListWidget* ViewAlleMaLBox;
    QListWidget* ViewMaFilterLBox;
    QPushButton* DazuBtn;
    QPushButton* WegBtn;
    QPushButton* DelBtn;
    QComboBox* AbtCBox;
    QComboBox* FilterCBox;
    QLabel* CountMaLSText;
    QLabel* CountMaFSText;
    QLabel* StaticText1;
    QPushButton* AnzeigBtn;
    QPushButton* CancelBtn;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowState();
};
