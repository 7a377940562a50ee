#pragma once
#include <QDialog>
#include <QStringList>

struct Session;

class QPlainTextEdit;
class QPushButton;

// "  Alle erw.Beschreibungen des Mitarbeiters für diesen Tag": every extended
// description of the day dialog's employee-day, and the deletion of those
// left without an appointment.
class TAllErwBesForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TAllErwBesForm(Session& session, QWidget* parent = nullptr);

    QPlainTextEdit* AllErwBesTextREdit;
    QPushButton* DelOTerminBtn;
    QPushButton* SaveBtn;

    // Lists the day afresh (the day dialog's "Alle +Texte anzeigen").
    void Fill();
    void DelOTerminBtnClick();

  private:
    QStringList orphanKeys_;
};
