#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Mitarbeiterliste filtern": shows and changes EmployeeFilter(); every way of
// closing applies the selection to the planner view.
class TMaFilterForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaFilterForm(QWidget* parent = nullptr);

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
