#pragma once
#include <QDialog>

#include "appointments/eventlogview.h"

struct Session;

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// "  VELORIN - Ereignisanzeige": the event and computer lists of the shared
// event log, their text files, emptying the log, and the two switches that
// go into dvconfig.vld when the window closes.
class TTermProtoForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TTermProtoForm(Session& session, QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* TermProtoLBox;
    QLabel* CountListeSText;
    QPushButton* EreignisListeSBtn;
    QPushButton* CompListeSBtn;
    QPushButton* SBtnListeAkt;
    QPushButton* SBtnSpeichern;
    QPushButton* SBtnListeLoe;
    QPushButton* SBtnOSVersion;
    QCheckBox* CBoxTermProto;
    QCheckBox* CBoxVersControl;
    QPushButton* CloseBtn;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowList(EventListKind kind);
    void Save();
    void Empty();

    EventListKind kind_ = EventListKind::Events;
    EventListView view_;
    EventLogSwitchStates before_;
};
