#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Mitarbeiter-Langer Name ändern": the long names over the session's long-name editor.
class TMaLBezForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TMaLBezForm(Session& session, QWidget* parent = nullptr);

    QListWidget* MaLBezLBox;
    QLabel* MaLBezSText;
    QLineEdit* MaLBezEdit;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowState();
};
