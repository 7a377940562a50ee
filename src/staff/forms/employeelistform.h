#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QString;
class StringList;

// The appointment transfer the editor opens, given at construction.
class EmployeeListLinks {
  public:
    virtual ~EmployeeListLinks() = default;
    // Shows the transfer of oldKey's appointments to another of employeeKeys
    // over parent; returns the new key it offers for the list, or "".
    virtual QString TransferAppointments(const QString& oldKey, const StringList& employeeKeys,
                                         QWidget* parent) = 0;
};

// "Mitarbeiter-Liste ändern": the editor of dvma3.vld over the session's employee-list editor.
class TMListeForm : public QDialog {
    Q_OBJECT
    Session& session_;
    EmployeeListLinks* windows_;

  public:
    // None where a test builds the form alone: the transfer button opens nothing.
    TMListeForm(Session& session, EmployeeListLinks* windows, QWidget* parent = nullptr);

    // Takes the editor's locks and shows it; 0 when a lock is held elsewhere.
    int ShowLocked();

    QLineEdit* MaNeuEdit;
    QPushButton* MaNeuBtn;
    QListWidget* MaListeLBox;
    QLabel* StaticText3;  // the counter
    QLabel* ErrLabel;
    QPushButton* DelRowBtn;
    QToolButton* Zeile_hoch_SBtn;
    QToolButton* Zeile_runt_SBtn;
    QPushButton* TermDatKopBtn;
    QLineEdit* FirmaEdit;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowState();
    void SaveBtnClick();
};
