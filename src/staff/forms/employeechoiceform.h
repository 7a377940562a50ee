#pragma once
#include <QDialog>

struct Session;

class QListWidget;
class QPushButton;

// "Mitarbeiter auswählen": the caller sets session.staff.employeeChoice.purpose and shows it; the
// choice goes to that caller's labels.
class TMaWahlForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TMaWahlForm(Session& session, QWidget* parent = nullptr);

    QListWidget* ViewMaLBox;
    QPushButton* SpeichernBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SpeichernBtnClick();
};
