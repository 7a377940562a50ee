/*
 * Declares a dialog that leaves its widgets and click handlers public and keeps its refresh
 * helpers and the current choice private. The constructor creates the widgets and Qt's parent
 * chain owns them, so the raw pointers must not be deleted by hand.
 */
#pragma once
#include <QDialog>

struct Session;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

// "  VELORIN - Datensicherung": the backup settings and a backup by hand on
// its first page, restoring a chosen backup on its second; over session.backup.
class TBackupForm : public QDialog {
    Q_OBJECT
    Session& session_;

  public:
    explicit TBackupForm(Session& session, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QCheckBox* BackupCBox;
    QComboBox* BkpIntervallCBox;
    QComboBox* AnzBkpOrdnerCBox;
    QLineEdit* BkpOrdnerEdit;
    QPushButton* ChgBkpOrdnerBtn;
    QCheckBox* Nur1PCBkpCBox;
    QLabel* Label22;
    QPushButton* BkpDurchPCSBtn;
    QToolButton* DelSBtn;
    QLabel* LastBkpLabel;
    QLineEdit* LastBkpOrdnerEdit;
    QPushButton* StartManBackupBtn;
    QLabel* Label3;
    QPushButton* TestAutoBtn;
    QListWidget* BkpNameLBox;
    QListWidget* BkpAnzTermLBox;
    QLabel* Label13;
    QProgressBar* ProgressBar1;
    QLabel* WiederherstellOrdnerLabel;
    QLabel* WdhBkpOrdnerLabel;
    QLabel* ZielOrdnerLabel;
    QCheckBox* NurTermineAktMonatCBox;
    QCheckBox* NurTermineCBox;
    QCheckBox* TermineMitarbeiterCBox;
    QCheckBox* AlleDateienCBox;
    QPushButton* StartWdherstBtn;
    QLabel* Label11;
    QPushButton* CloseBtn;

    void StartManBackupBtnClick();
    void TestAutoBtnClick();
    void StartWdherstBtnClick();
    void ChgBkpOrdnerBtnClick();
    void BkpDurchPCSBtnClick();
    void DelSBtnClick();
    // A row outside the name list, such as Qt's -1 for no current line, is ignored.
    void BkpNameLBoxClick(int row);
    void ModeClick(QCheckBox* box);
    void PageControl1Change(int page);
    void CloseBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void ShowLists();
    void ShowFolderLine();
    void SettingsChanged();
    // Text of the chosen list line, the key for FindRestoreSource; empty after each showing and
    // page change.
    QString chosenEntry_;
    // True while code fills the controls, so that their signals do not count as user changes.
    bool filling_ = false;
};
