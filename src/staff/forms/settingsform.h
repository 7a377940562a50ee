#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "core/coresession.h"
#include "core/lockfiles.h"
#include "staff/adminpages.h"
#include "staff/workstationsettings.h"

struct Session;

class TAdminPassForm;
class TBackupForm;
class TFeiertagForm;
class TFerienForm;
class TMaLBezForm;
class TMaOpenForm;
class TMaPassForm;
class TMaPwResetForm;
class TMaTelefForm;
class TMaWahlForm;
class TMListeForm;
class TRechteForm;
class TVorgabeForm;
class TZRaumForm;
class TZusFilterForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

// The windows the settings window opens, given at construction: those of
// staff and below by themselves, the others by the program's steps.
class SettingsWindowLinks {
  public:
    virtual ~SettingsWindowLinks() = default;
    virtual TMaPassForm* maPassForm() const = 0;
    virtual TZusFilterForm* zusFilterForm() const = 0;
    virtual TMListeForm* mListeForm() const = 0;
    virtual TMaLBezForm* maLBezForm() const = 0;
    virtual TMaTelefForm* maTelefForm() const = 0;
    virtual TMaOpenForm* maOpenForm() const = 0;
    virtual TFerienForm* ferienForm() const = 0;
    virtual TAdminPassForm* adminPassForm() const = 0;
    virtual TMaPwResetForm* maPwResetForm() const = 0;
    virtual TVorgabeForm* vorgabeForm() const = 0;
    virtual TBackupForm* backupForm() const = 0;
    virtual TFeiertagForm* feiertagForm() const = 0;
    virtual TZRaumForm* zRaumForm() const = 0;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual TRechteForm* rechteForm() const = 0;

    // The windows above staff. A parent given is the settings window itself.
    virtual void ShowOutlookExport(QWidget* parent) = 0;
    // One request form for the run: what was entered stays for the next opening.
    virtual void ShowVacationRequest(QWidget* parent) = 0;
    virtual void ShowVacationAccounts(QWidget* parent) = 0;
    virtual void ShowEmployeeWeekPlans() = 0;
    virtual void ShowAppointmentExport() = 0;
    // The connection windows; false where there is none.
    virtual bool ShowMailConnection() = 0;
    virtual bool ShowUploadConnection() = 0;
    virtual void ShowWebSettings() = 0;
    virtual void ShowEventLog() = 0;
    virtual void ShowDayWeekStatistics() = 0;
    virtual void ShowMonthYearStatistics() = 0;
    virtual void ShowSickLeaveYearOverview() = 0;
    virtual void ShowTimeRecordingMenu() = 0;
    virtual void ShowAppointmentChangeHistory() = 0;
    // The ticker line reset and the current view repainted.
    virtual void PaintCurrentView() = 0;
};

// "  Programm - Einstellungen": four pages of this workstation's choices and
// two system pages whose buttons the administrator unlocks. The controls show
// the workstation settings and the session's system pages; every change goes there at once, and closing the
// window writes the workstation's values.
class TSteuerForm : public QDialog {
    Q_OBJECT
    Session& session_;
    SettingsWindowLinks* windows_;  // first, so it is set before the controls are built
  public:
    // None where a test builds the form alone: its buttons open nothing.
    explicit TSteuerForm(Session& session, SettingsWindowLinks* windows, QWidget* parent = nullptr);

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
    void ConnectButtonOpeners();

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
    // While the window shows: the backup's age counts on.
    QTimer* backupAgeTimer_;
};
