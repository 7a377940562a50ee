#pragma once
#include <QDialog>

struct Session;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAbtFarbenForm;

// "Mitarbeiter - Information ändern": contact data, departments and their
// colours over session.staff.contacts; edits copies until "&Speichern".
class TMaTelefForm : public QDialog {
    Q_OBJECT
    Session& session_;
    TAbtFarbenForm* colourOverview_;

  public:
    // "&Farben ändern" opens colourOverview on the working copy (nothing opens without it).
    explicit TMaTelefForm(Session& session, TAbtFarbenForm* colourOverview, QWidget* parent = nullptr);

    // Takes the dialog's locks and shows it; 0 when a lock is held elsewhere.
    int ShowLocked();

    QListWidget* MaTelefLBox;
    QLabel* MaTelefSText;
    QLabel* StaticText8;
    QLineEdit* BezeichEdit1;
    QLineEdit* BezeichEdit2;
    QLineEdit* BezeichEdit3;
    QLineEdit* Edit1;
    QLineEdit* MaTelefEdit;
    QLineEdit* MaMobilEdit;
    QLineEdit* MaMailEdit;
    QLineEdit* MaPersNrEdit;
    QLineEdit* MaAbtEdit;
    QListWidget* AbtLBox;
    QLineEdit* AbtEdit;
    QPushButton* AbtZuordnenBtn;
    QPushButton* AbtEinfgBtn;
    QPushButton* DelAbtBtn;
    QListWidget* AbtFarbenLBox;
    QPushButton* ChgFarbeBtn;
    QPushButton* ChgBezeichBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

    // Refills AbtFarbenLBox with the departments on their colours.
    void RefillDepartmentColours();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void TakeEdits();
    void ShowState();
    void SetContactEditsEnabled(bool enabled);
    void SetCaptionsEditable(bool editable);
};
