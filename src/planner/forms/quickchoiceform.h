#pragma once
#include <QDialog>

#include "planner/plannerstate.h"

class QLabel;
class QListWidget;
class QPushButton;
struct Session;

// "  Filter wählen": a borderless pop-up from which one click picks a
// department or a named filter for the planner view.
class TFilterWahlForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFilterWahlForm(Session& session, QWidget* parent = nullptr);

    // Lays the picker out beside mainWindow (its frame) and shows it modally.
    void ShowFor(QuickChoiceKind choice, const QRect& mainWindow);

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
    QuickChoiceKind choice_ = QuickChoiceKind::Departments;
};
