#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
struct Session;

// "  Filter wählen": a borderless pop-up from which one click picks a
// department (mode 0) or a named filter (mode 1) for the planner view.
class TFilterWahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilterWahlForm(Session& session, QWidget* parent = nullptr);

    // Lays the picker out beside mainWindow (its frame) and shows it modally.
    void ShowFor(int mode, const QRect& mainWindow);

    QLabel* StaticText1;
    QListWidget* FilterWahlLBox;
    QPushButton* OhneFilterBtn;
    QPushButton* CancelBtn;

    void FilterWahlLBoxClick(int row);
    void OhneFilterBtnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;  // the session the picker works on
    int mode_ = 0;
};
