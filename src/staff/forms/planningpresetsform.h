#pragma once
#include <QDialog>

struct Session;

class QPlainTextEdit;
class QPushButton;

// "  Interne Vorgaben für Terminplanung": every user reads the presets; the
// settings window's button opens them for editing under their lock.
class TVorgabeForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TVorgabeForm(Session& session, QWidget* parent = nullptr);

    // The main window's menu entry: read-only, no lock.
    void ShowViewing();
    // The settings window's button: takes the lock, shows, gives it back on every path.
    int ShowEditing();

    QPlainTextEdit* VorgabeREdit;
    QPushButton* CloseBtn;
    QPushButton* CancelBtn;

    void CloseBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void ShowMode();
};
