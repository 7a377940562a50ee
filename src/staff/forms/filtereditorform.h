#pragma once
#include <QDialog>

#include "staff/filtereditor.h"

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "  Filter verwalten": the named filters of the shared file (Tag 0) or of the
// employee at this PC (Tag 1).
class TZusFilterForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TZusFilterForm(Session& session, QWidget* parent = nullptr);

    // The openers: take the file's lock, show, give the lock back on every path.
    int ShowLocked(FilterFile file);

    QListWidget* FilterLBox;
    QLineEdit* FilterEdit;
    QListWidget* ViewMaFilterLBox;
    QListWidget* ViewAlleMaLBox;
    QPushButton* WegBtn;   // "<<<<": adds the marked employee
    QPushButton* DazuBtn;  // ">>>>": removes the marked member
    QToolButton* Zeile_hoch_SBtn;
    QToolButton* Zeile_runt_SBtn;
    QPushButton* FilterNeuBtn;
    QPushButton* FilterSaveBtn;
    QPushButton* FilterDelBtn;
    QPushButton* CloseBtn;
    QLabel* CountFilterSText;
    QLabel* CountMaFSText;
    QLabel* CountMaLSText;
    QLabel* ErrLabel;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void ShowState(int markedMember = -1);
};
