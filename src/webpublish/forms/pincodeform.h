#pragma once
#include <QDialog>

#include "webpublish/onlinepins.h"

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "  Mitarbeiter - PIN - Code erfassen": one employee's PIN at a time. A
// stored PIN is never shown: the field stays empty and the state says
// "gesetzt"; left untouched the PIN stays, emptied it goes, typed anew it is replaced.
class TMaWebIDForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    // localWebRoot: the local site, whose termin_pins.php follows each save.
    explicit TMaWebIDForm(Session& session, QWidget* parent = nullptr, QString localWebRoot = QString());

    QListWidget* MaOnlineIDLBox;
    QLabel* MaOnlineIDSText;
    QLineEdit* MaOnlineIDEdit;
    QLabel* PinStateLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    void SetLocalWebRoot(const QString& root) { localWebRoot_ = root; }
    const PinEditor& Editor() const { return editor_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Choose();
    void NextEmployee();
    void ShowEmployee();
    PinEditor editor_;
    QString localWebRoot_;
    bool typed_ = false;
};
