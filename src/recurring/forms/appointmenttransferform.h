#pragma once
#include <QDialog>

#include "core/stringlist.h"

struct Session;

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// "  Übertragen von Terminen": one employee's appointments copied to a new key.
class TTermDatKopForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    // oldKey goes to VonMitarbeiterLabel; employeeKeys are the employee list's keys.
    TTermDatKopForm(Session& session, const QString& oldKey, const StringList& employeeKeys,
                    QWidget* parent = nullptr);

    // After a transfer that went through to a key not in the employee list: that key.
    QString OfferedNewKey() const { return offeredNewKey_; }

    QLabel* VonMitarbeiterLabel;
    QLineEdit* MitarbeiterNeuEdit;
    QRadioButton *AlleMonRBtn, *VonBisRBtn;
    QLineEdit *MonvonEdit, *JahvonEdit, *MonbisEdit, *JahbisEdit;
    QLabel *Label3, *ErrLabel;
    QTextEdit* ProtokollREdit;
    QPushButton *ProtoLoeschenBtn, *StartBtn, *CancelBtn, *HilfeImage;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartBtnClick();

    StringList employeeKeys_;
    QString offeredNewKey_;
};
