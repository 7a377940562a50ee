#pragma once
#include <QDialog>
#include <memory>

#include "core/stringlist.h"

struct Session;
class CalendarStore;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "  Auswahl Outlook-Kalender": the calendar server of this workstation
// (address, user, password), "&Verbinden" to list its calendars, and the
// choice of the calendar the direct exchange works with.
class TOlAuswKalForm : public QDialog {
    Q_OBJECT
  public:
    explicit TOlAuswKalForm(Session& session, QWidget* parent = nullptr);

    QLineEdit *ServerEdit, *UserEdit, *PasswordEdit;
    QPushButton *VerbindenBtn, *SaveBtn, *CancelBtn;
    QListWidget* AlleKalenderLBox;
    QLabel *StaticText2, *ErrLabel;

    void VerbindenBtnClick();
    void SaveBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    // A connection made here replaces the bound one only on take-over, so
    // "&Abbrechen" keeps the old binding.
    std::shared_ptr<CalendarStore> pending_;
    StringList pendingTable_;
};
