#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// "Mitarbeiter auswählen": the caller sets EmployeeChoice().purpose and shows it; the
// choice goes to that caller's labels.
class TMaWahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaWahlForm(QWidget* parent = nullptr);

    QListWidget* ViewMaLBox;
    QPushButton* SpeichernBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SpeichernBtnClick();
};
