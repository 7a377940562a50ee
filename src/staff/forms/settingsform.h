#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "core/coresession.h"
#include "core/lockfiles.h"
#include "staff/adminpages.h"
#include "staff/workstationsettings.h"

struct Session;

class TMainForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

// "  Programm - Einstellungen": four pages of this workstation's choices and
// two system pages whose buttons the administrator unlocks. The controls show
// the workstation settings and the session's system pages; every change goes there at once, and closing the
// window writes the workstation's values.
class TSteuerForm : public QDialog {
    Q_OBJECT
    Session& session_;
    TMainForm* mainWindow_;  // first, so it is set before the controls are built
  public:
    // The main window reaches the other windows (none where a test builds the form alone).
    explicit TSteuerForm(Session& session, TMainForm* mainWindow, QWidget* parent = nullptr);

    // "Dateisperren aufheben".
    void ChgResetBtnClick();
    // Opens the help at a topic's page.
    void ShowHelpTopic(int topic);
    // "Hilfe - Ordner und Dateinamen anzeigen": where the local copy of the help lies.
    static void ShowHelpFileLocation();

    // What a system button opens; a button without one stays disabled, also
    // when unlocked. Each opener takes the lock of its dialog itself.
    void SetButtonOpener(AdminButton button, std::function<void()> opener);
    QPushButton* Button(AdminButton button) const { return AdminButtons[static_cast<int>(button)]; }

    void AuswahlListViewClick(int row);
    void CloseBtnClick();

    QTreeWidget* AuswahlListView;
    QStackedWidget* PageControl1;
    QLabel* ErrLabel;
    QLabel* HilfeImage;
    QPushButton* CloseBtn;

    // Local page 1
    QCheckBox* CBoxNurUrlaub;
    QCheckBox* CBoxTBes;
    QCheckBox* CBoxNTTicker;
    QCheckBox* CBoxMonMinus;
    QCheckBox* CBoxMonPlus;
    QCheckBox* MonTagRasterCBox;
    QCheckBox* CBoxWocMinus;
    QCheckBox* CBoxWocPlus;
    QCheckBox* CBoxWBes;
    QCheckBox* CBoxArbzeit;
    QCheckBox* CBox5Raster;
    QCheckBox* WocTrennCBox;
    QLabel* FarbeWTrennSText;
    QLabel* FarbeAendernLabel;

    // Local page 2
    QComboBox* BreiteMainCBox;
    QLabel* StaticText19;
    QComboBox* AnordnungCBox;
    QComboBox* AnzMapsCBox;
    QLabel* StaticText20;
    QCheckBox* CBoxAbtFarben;
    QCheckBox* CBoxTBereich;
    QComboBox* AutoAktuCBox;
    QRadioButton* RBtnTag;
    QRadioButton* RBtnWoc;
    QRadioButton* RBtnMon;

    // Local page 3
    QCheckBox* SysTrayCBox;
    QCheckBox* PdfPasswortCBox;
    QCheckBox* SicherAbfrageCBox;
    QCheckBox* CBoxAbtFilter;
    QCheckBox* PdfOrdnerCBox;
    QCheckBox* CBoxTicker;
    QCheckBox* CBoxErwBesMonatDruck;
    QCheckBox* AutostartInRegCBox;
    QRadioButton* PdfEmailRBtn;
    QRadioButton* PdfUpload2RBtn;
    QRadioButton* PdfUplNachricht2RBtn;
    QRadioButton* PdfNoAction2RBtn;
    QCheckBox* CBoxOlDirect;  // the direct Outlook exchange: never shown
    QCheckBox* CBoxOutlookAuto;
    QComboBox* AutoOutlookComBox;

    // Local page 4
    QLabel* MaNameSText;  // hidden: the key
    QLabel* ViewMaNameSText;
    QPushButton* MaWahlBtn;
    QToolButton* DelSBtn;
    QCheckBox* CBoxWecker;
    QComboBox* WarnzeitCBox;
    std::array<QLabel*, 20> TArtSText{};  // kinds 13..20 are never shown
    std::array<QCheckBox*, 20> AlarmCBox{};
    QComboBox* TeSoundCBox;
    QPushButton* TestBtn;
    QCheckBox* CBoxALampe;
    QPushButton* PassWBtn;
    QPushButton* EigeneFilterBtn;
    QPushButton* RechteCheckBtn;
    QPushButton* UrlAntragBtn;
    QLabel* Image3;

    // System pages
    QLineEdit* AdminPassMEdit1;
    QLineEdit* AdminPassMEdit2;
    QPushButton* PruefenBtn1;
    QPushButton* PruefenBtn2;
    QLabel* InfoSicherungLabel1;
    QLabel* InfoSicherungLabel2;
    QLabel* InfoImage1;
    QLabel* InfoImage2;
    std::array<QPushButton*, kAdminButtonCount> AdminButtons{};
    QPushButton* ExcOutBtn;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    QWidget* BuildLocalPage1();
    QWidget* BuildLocalPage2();
    QWidget* BuildLocalPage3();
    QWidget* BuildLocalPage4();
    QWidget* BuildSystemPage(int page);
    void ConnectControls();
    // The boxes that only mirror a field of session.workstation, with their fields.
    QList<std::pair<QCheckBox*, bool WorkstationSettings::*>> PlainFlags() const;
    void InstallOpeners();

    // The controls from the state.
    void ShowState();
    void ShowSystemPages();
    void PruefenBtnClick(int page);
    // The backup status lines of both system pages.
    void ShowBackupStatus();
    void RechteCheckBtnClick();
    void OpenAdminDialog(AdminButton button);
    void MaWahlBtnClick();
    void FarbeWTrennSTextClick();
    void TestBtnClick();
    // The window's close: the workstation's values written, the view repainted.
    void FormClose();

    std::array<std::function<void()>, kAdminButtonCount> openers_;
    bool shown_ = false;
};
