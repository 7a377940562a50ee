#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Mitarbeiter-Liste ändern": the editor of dvma3.vld over the session's employee-list editor.
class TMListeForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TMListeForm(Session& session, QWidget* parent = nullptr);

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
