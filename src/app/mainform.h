#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <vector>

#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "core/coresession.h"
#include "core/filestore.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/publicholidaysform.h"
#include "core/forms/storetelling.h"
#include "core/mainlayout.h"
#include "core/viewwindows.h"
#include "planner/clickdispatch.h"
#include "planner/forms/employeesearchform.h"
#include "planner/maintimer.h"
#include "planner/viewcanvas.h"
#include "printing/forms/monthoverviewform.h"
#include "recurring/forms/hintsform.h"
#include "recurring/forms/recurringeditorform.h"
#include "staff/forms/employeelistform.h"
#include "staff/forms/ownpasswordform.h"
#include "staff/forms/settingsform.h"
#include "staff/forms/systemoptionsform.h"
#include "timerec/forms/timerecordingwindows.h"
#include "vacation/forms/vacationoverviewwindows.h"
#include "webpublish/forms/webwindowform.h"

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QShowEvent;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TPlannerSurface;
class TUeJahrForm;
class TZeitVerwForm;
class TMaAnzTelForm;
class TAboutForm;
class TBackupForm;
class TExcelRemoteControlForm;
class TRechteForm;
class TIcalTerminForm;
class TAktPassForm;
class TAuswStdForm;
class TAuswZeitForm;
class TAuswTagForm;
class TMaSuchForm;
class TMasuTermForm;
class TErwBesForm;
class TFeiertagForm;
class TFerienForm;
class TJahrTermForm;
class TMonatFO2Form;
class TWocheFO1Form;
class TMonatDruckForm;
class TMaWochPlanForm;
class TMaWocheForm;
class TMonatGrafikForm;
class TUeDruckForm;
class TLBoxMessageForm;
class TMListeForm;
class TMaFilterForm;
class TMaLBezForm;
class TMaOpenForm;
class TMaTelefForm;
class TMaTerminForm;
class TMaWahlForm;
class TWebAnsichtForm;
class TSchnellForm;
class TSteuerForm;
class TTermNeuForm;
class TWdhTerminForm;
class TLaTeChgForm;
class TMaWebIDForm;
class TZeigeWebProtoForm;
class TWebMailProtoForm;
class TWebHtAccessForm;
class TTimerForm;
class TZFeiertageForm;
class TZRaumForm;
class TZeigeBotschaftForm;
class TZeigeNachrichtForm;
class TAdminPassForm;
class TMaPassForm;
class TMaPwResetForm;
class TZusFilterForm;
class TVorgabeForm;
class TFilterWahlForm;
class TAbtFarbenForm;
class TEmailVerbForm;
class TPdfEmailForm;
class TFtpVerbForm;
struct Session;

// The main window. Its shell half (construction, layout, menus, ways out)
// lives here, its planner view half in app/mainview.cpp. It is what the owned
// windows' links reach: the windows and the steps each was given at
// construction (app/windowlinks.cpp). Its state is kept in
// its session's main, view and windowLayout members (core/mainstate.h,
// core/viewdate.h, core/mainlayout.h).
class TMainForm : public QMainWindow,
                  public DayEditorLinks,
                  public ExtendedDescriptionLinks,
                  public HintsLinks,
                  public ClipboardEditorLinks,
                  public DataFolderChoiceLinks,
                  public PublicHolidaysLinks,
                  public MonthOverviewLinks,
                  public RecurringEditorLinks,
                  public EmployeeListLinks,
                  public EmployeeSearchLinks,
                  public OwnPasswordLinks,
                  public SettingsWindowLinks,
                  public SystemOptionsLinks,
                  public TimeRecordingLinks,
                  public VacationOverviewLinks,
                  public WebWindowLinks,
                  public PlannerView,
                  public PlannerSurfaceWindow,
                  public ClickWindows,
                  public MainTimerWindow,
                  public DataFolderReopening {
    Q_OBJECT
  public:
    // The main window works on session for its whole life and hands it to the
    // windows it owns; opening another folder renews session in place.
    explicit TMainForm(Session& session, QWidget* parent = nullptr);
    Session& session() const { return session_; }
    ~TMainForm() override;

    // ---- The windows it owns for the whole run ----
    // Created once in their fixed order (app/startup.cpp), deleted last
    // created first before the main window itself goes. The getters are also
    // the windows' links: a window created before another finds it through them.
    void CreateOwnedForms();
    void DestroyOwnedForms();
    TTermNeuForm* termNeuForm() const override { return termNeuForm_; }
    TMaTerminForm* maTerminForm() const { return maTerminForm_; }
    TAktPassForm* aktPassForm() const { return aktPassForm_; }
    TSteuerForm* steuerForm() const { return steuerForm_; }
    TMaOpenForm* maOpenForm() const override { return maOpenForm_; }
    TMaFilterForm* maFilterForm() const { return maFilterForm_; }
    TMaSuchForm* maSuchForm() const { return maSuchForm_; }
    TMasuTermForm* masuTermForm() const override { return masuTermForm_; }
    TMListeForm* mListeForm() const override { return mListeForm_; }
    TAboutForm* aboutForm() const { return aboutForm_; }
    TExcelRemoteControlForm* excelRemoteControlForm() const { return excelRemoteControlForm_; }
    TBackupForm* backupForm() const override { return backupForm_; }
    TRechteForm* rechteForm() const override { return rechteForm_; }
    TIcalTerminForm* icalTerminForm() const { return icalTerminForm_; }
    TMaTelefForm* maTelefForm() const override { return maTelefForm_; }
    TFerienForm* ferienForm() const override { return ferienForm_; }
    TJahrTermForm* jahrTermForm() const { return jahrTermForm_; }
    TMonatDruckForm* monatDruckForm() const { return monatDruckForm_; }
    TMaWochPlanForm* maWochPlanForm() const { return maWochPlanForm_; }
    TMaWocheForm* maWocheForm() const { return maWocheForm_; }
    TMonatGrafikForm* monatGrafikForm() const override { return monatGrafikForm_; }
    TUeDruckForm* ueDruckForm() const { return ueDruckForm_; }
    TZFeiertageForm* zFeiertageForm() const override { return zFeiertageForm_; }
    TMaLBezForm* maLBezForm() const override { return maLBezForm_; }
    TMaWahlForm* maWahlForm() const override { return maWahlForm_; }
    TWebAnsichtForm* webAnsichtForm() const { return webAnsichtForm_; }
    TTimerForm* timerForm() const { return timerForm_; }
    TFeiertagForm* feiertagForm() const override { return feiertagForm_; }
    TSchnellForm* schnellForm() const override { return schnellForm_; }
    TAuswZeitForm* auswZeitForm() const override { return auswZeitForm_; }
    TZRaumForm* zRaumForm() const override { return zRaumForm_; }
    TAuswStdForm* auswStdForm() const override { return auswStdForm_; }
    TAuswTagForm* auswTagForm() const { return auswTagForm_; }
    TErwBesForm* erwBesForm() const override { return erwBesForm_; }
    TWdhTerminForm* wdhTerminForm() const { return wdhTerminForm_; }
    TMaAnzTelForm* employeeCard() const { return employeeCard_; }
    TLaTeChgForm* laTeChgForm() const { return laTeChgForm_; }
    TMaWebIDForm* maWebIDForm() const override { return maWebIDForm_; }
    TZeigeWebProtoForm* zeigeWebProtoForm() const { return zeigeWebProtoForm_; }
    TWebMailProtoForm* webMailProtoForm() const override { return webMailProtoForm_; }
    TWebHtAccessForm* webHtAccessForm() const override { return webHtAccessForm_; }
    TZeigeBotschaftForm* zeigeBotschaftForm() const { return zeigeBotschaftForm_; }
    TLBoxMessageForm* lBoxMessageForm() const override { return lBoxMessageForm_; }
    TZeigeNachrichtForm* zeigeNachrichtForm() const { return zeigeNachrichtForm_; }
    TAdminPassForm* adminPassForm() const override { return adminPassForm_; }
    TMaPassForm* maPassForm() const override { return maPassForm_; }
    TMaPwResetForm* maPwResetForm() const override { return maPwResetForm_; }
    TZusFilterForm* zusFilterForm() const override { return zusFilterForm_; }
    TVorgabeForm* vorgabeForm() const override { return vorgabeForm_; }
    TFilterWahlForm* filterWahlForm() const { return filterWahlForm_; }
    TAbtFarbenForm* abtFarbenForm() const { return abtFarbenForm_; }
    TEmailVerbForm* emailVerbForm() const { return emailVerbForm_; }
    TPdfEmailForm* pdfEmailForm() const override { return pdfEmailForm_; }
    TFtpVerbForm* ftpVerbForm() const { return ftpVerbForm_; }
    TMonatFO2Form* monatFO2Form() const { return monatFO2Form_; }
    TWocheFO1Form* wocheFO1Form() const { return wocheFO1Form_; }

    // ---- The steps the windows' links offer beyond the windows (app/windowlinks.cpp) ----
    FoundDayWindow* foundDayWindow() const override;
    QFrame* SearchMarker() const override;
    QLabel* ClipboardCaption() const override;
    QString TransferAppointments(const QString& oldKey, const StringList& employeeKeys,
                                 QWidget* parent) override;
    void ShowOutlookExport(QWidget* parent) override;
    void ShowVacationRequest(QWidget* parent) override;
    void ShowVacationAccounts(QWidget* parent) override;
    void ShowEmployeeWeekPlans() override;
    void ShowAppointmentExport() override;
    bool ShowMailConnection() override;
    bool ShowUploadConnection() override;
    void ShowWebSettings() override;
    void ShowEventLog() override;
    void ShowDayWeekStatistics() override;
    void ShowMonthYearStatistics() override;
    void ShowSickLeaveYearOverview() override;
    void ShowTimeRecordingMenu() override;
    void ShowAppointmentChangeHistory() override;

    // Applies the current size limits (width fixed, height between the two
    // tracking heights); called again whenever rows, ticker or width change.
    void LimitWindowSize();

    // The file store, reached through the main window like everywhere else.
    static int SaveListToFile(const QString& path, const StringList& lines) {
        return ::SaveListToFile(path, lines);
    }
    static int IsDigitString(const QString& text) { return ::IsDigitString(text); }

    // Every show: opens the workstation's data folder or asks for one; the
    // first show of a run also completes the settings window's choices.
    void FormShow();
    // The one entry of every repaint of the planner.
    void FormPaint() override;
    void PaintCurrentView() override;
    void ResetTickerLine() override;
    void Timer1Changed() override;
    // Once after the first show: into the notification area when wanted.
    void ApplicationIdle();
    // What background work met (the poll's merges, a read on the way to
    // painting), shown once the event loop is free again and no modal dialog
    // shows; what cannot be shown then waits for the next idle moment.
    void ShowRefusalsMet();
    void InTrayLegenSBtnClick();
    // The data-folder dialog for choosing an existing folder.
    void ShowDataFolderDialog();
    // Shows what the logic set on the window's own controls (its session's main).
    void ShowMainStatus() override;
    // A change marker seen anew reopens the whole folder.
    void ReopenDataFolder() override;

    QTimer* Timer1 = nullptr;
    // The timer's tick, the clock caption's click and what they show
    // (app/mainformtimer.cpp).
    void SetUpTimer1();
    void ApplyTimer1();
    void Timer1Timer();
    void ZeitSTextClick();
    void ShowTimerCaptions();
    bool idleHandlerDone = false;  // the first idle moment after showing has been handled
    // The change poll (core/refresh.h), then its time, employee count and
    // restored selection in the status captions. First step of every repaint.
    void RefreshChangedFiles();

    QMenu* DateiMenu = nullptr;
    QMenu* BearbeitenMenu = nullptr;
    QMenu* AnzeigeMenu = nullptr;
    QMenu* HilfeMenu = nullptr;

    QLabel* ZwAblSText = nullptr;
    // Marks the row of the employee the search dialog found.
    QFrame* SuchShape = nullptr;
    QLabel* FarbeDnDLabel = nullptr;
    QLabel* BuildSText = nullptr;
    QToolButton* AnfangSBtn = nullptr;
    QToolButton* LastSBtn = nullptr;
    QToolButton* NextSBtn = nullptr;
    QToolButton* EndeSBtn = nullptr;
    QLabel* SyncroImage = nullptr;

    // With synchronisation inactive: why no synchronisation takes place.
    void SyncroImageClick();

    // ---- Ways out, notification area, style switch and the commands of the
    // settings (app/mainwaysout.cpp) ----
    void SetUpWaysOut();
    // Every way out runs it; it writes once per run.
    void SaveSettingsOnClose();
    // "Programm &schließen": the settings written, the program ends.
    void ExitProgram();
    void VelorinBeendenClick();
    // The power-off command run and waited for, then the window closed.
    void VelorinBeendenPCherunterfahrenClick();
    void TrayIcon1Click();
    void SubMenuStilWindowsClick();
    void SubMenuStilGrauClick();
    void ShowSettingsWindow();
    void SchalterleisteG12_2ImageMouseMove(int x);
    void SchalterleisteG12_2ImageClick();

    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* TrayMenu = nullptr;
    QMenu* StilMenu = nullptr;
    QAction* SubMenuStilWindows = nullptr;
    QAction* SubMenuStilGrau = nullptr;
    QAction* MenuOpen = nullptr;      // "Mitarbeiter-Liste &öffnen"
    QAction* MenuClose = nullptr;     // "Programm &schließen"
    QAction* MenuEinstell = nullptr;  // "&Einstellungen"
    int Toolbar2HotButton = 0;        // the second image tool bar's button under the mouse

    // ---- Commands (app/maincommands.cpp, table in core/commands.h) ----
    // Builds the menu entries and wires the controls of MainCommands(); every
    // command starts disabled and is enabled by giving it its handler.
    void SetUpCommands();
    // Gives a command its handler (an empty one disables it again); also
    // names that only the window's own controls run, like "PickClipboardTime".
    void SetCommandHandler(const QString& name, std::function<void()> handler) override;
    bool HasCommandHandler(const QString& name) const;
    // Runs the command's handler; nothing for one without.
    void RunCommand(const QString& name);
    // The command's menu entry, or nullptr.
    QAction* CommandAction(const QString& name) const;
    void SchalterleisteG12_1ImageMouseMove(int x);
    void SchalterleisteG12_1ImageClick();
    void PWortSBtnClick();
    void AnsichtSBtnClick();
    void HilfeSBtnClick();
    void MenuInfoClick();
    void ZwAblSTextMouseDown(Qt::MouseButton button);
    // The clipboard caption as the appointment clipboard wants it shown.
    void ShowClipboardCaption();
    int Toolbar1HotButton = 0;  // the first image tool bar's button under the mouse

    // ---- View half (app/mainview.cpp) ----
    // The backing image, the controls the view writes and the callbacks into it.
    void SetUpPlannerView();
    void TearDownPlannerView();
    void PaintDayView() override;
    void PaintWeekView() override;
    void PaintMonthView() override;
    void ShowDayView() override;
    void ShowSurfaceAnew() override;
    // The windows the planner's clicks open, where they exist already.
    void ShowDayDialog() override;
    void ShowMonthOverview() override;
    void ShowWeekOverview() override;
    QPoint CursorPosition() override;
    void SetCursorPosition(QPoint p) override;
    void AskOverwriteQuestion() override;
    void PaintMiniCalendar();
    void UpdateDateCaptions();
    void PaintLegend() override;
    void BuildGradientBitmaps();
    void BuildButtonBitmaps();
    void BuildWeekHeaderBitmap() override;
    // Shows what the last paint left for the window's controls (page caption,
    // paging buttons, neighbour month hints).
    void ShowPlannerState();
    // The tool bar's department and filter buttons.
    void AbtFarbenSBtnClick();
    void AbtPlusSBtnClick();
    void AbtMinusSBtnClick();
    void FilterPlusSBtnClick();
    void FilterMinusSBtnClick();
    void SAbteilungSBtnClick();
    void SFilterSBtnClick();
    void ConnectNavigationButtons();
    TPlannerSurface* PlannerSurface = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose

  private:
    void ShowTickerFrame();
    void ToolbarMouseMove(int bar, int x);
    void CreateControls();
    void SetCaptions();
    void UseSmallFontsOnDenseScreens();

    QHash<QString, std::function<void()>> commandHandlers_;
    QHash<QString, QAction*> commandActions_;
    bool todayWeekNumberFound_ = false;  // the first paint of the run finds it
    QMetaObject::Connection idleConnection_;
    QMetaObject::Connection refusalsConnection_;
    bool refusalsShowing_ = false;
    template <typename Form, typename... Windows>
    void CreateOwned(Form*& slot, Windows*... windows);
    Session& session_;
    std::vector<std::function<void()>> ownedFormDeleters_;  // in creation order
    TTermNeuForm* termNeuForm_ = nullptr;
    TMaTerminForm* maTerminForm_ = nullptr;
    TAktPassForm* aktPassForm_ = nullptr;
    TSteuerForm* steuerForm_ = nullptr;
    TMaOpenForm* maOpenForm_ = nullptr;
    TMaFilterForm* maFilterForm_ = nullptr;
    TMListeForm* mListeForm_ = nullptr;
    TAboutForm* aboutForm_ = nullptr;
    TExcelRemoteControlForm* excelRemoteControlForm_ = nullptr;
    TBackupForm* backupForm_ = nullptr;
    TRechteForm* rechteForm_ = nullptr;
    TIcalTerminForm* icalTerminForm_ = nullptr;
    TMaTelefForm* maTelefForm_ = nullptr;
    TFerienForm* ferienForm_ = nullptr;
    TJahrTermForm* jahrTermForm_ = nullptr;
    TMonatDruckForm* monatDruckForm_ = nullptr;
    TMaWochPlanForm* maWochPlanForm_ = nullptr;
    TMaWocheForm* maWocheForm_ = nullptr;
    TMonatGrafikForm* monatGrafikForm_ = nullptr;
    TUeDruckForm* ueDruckForm_ = nullptr;
    TZFeiertageForm* zFeiertageForm_ = nullptr;
    TMaLBezForm* maLBezForm_ = nullptr;
    TMaWahlForm* maWahlForm_ = nullptr;
    TWebAnsichtForm* webAnsichtForm_ = nullptr;
    TTimerForm* timerForm_ = nullptr;
    TFeiertagForm* feiertagForm_ = nullptr;
    TSchnellForm* schnellForm_ = nullptr;
    TAuswZeitForm* auswZeitForm_ = nullptr;
    TZRaumForm* zRaumForm_ = nullptr;
    TAuswStdForm* auswStdForm_ = nullptr;
    TAuswTagForm* auswTagForm_ = nullptr;
    TMaSuchForm* maSuchForm_ = nullptr;
    TMasuTermForm* masuTermForm_ = nullptr;
    TErwBesForm* erwBesForm_ = nullptr;
    TZeigeBotschaftForm* zeigeBotschaftForm_ = nullptr;
    TLBoxMessageForm* lBoxMessageForm_ = nullptr;
    TZeigeNachrichtForm* zeigeNachrichtForm_ = nullptr;
    TMonatFO2Form* monatFO2Form_ = nullptr;
    TWocheFO1Form* wocheFO1Form_ = nullptr;
    TAdminPassForm* adminPassForm_ = nullptr;
    TMaPassForm* maPassForm_ = nullptr;
    TMaPwResetForm* maPwResetForm_ = nullptr;
    TZusFilterForm* zusFilterForm_ = nullptr;
    TVorgabeForm* vorgabeForm_ = nullptr;
    TFilterWahlForm* filterWahlForm_ = nullptr;
    TAbtFarbenForm* abtFarbenForm_ = nullptr;
    TEmailVerbForm* emailVerbForm_ = nullptr;
    TPdfEmailForm* pdfEmailForm_ = nullptr;
    TFtpVerbForm* ftpVerbForm_ = nullptr;
    TWdhTerminForm* wdhTerminForm_ = nullptr;
    TLaTeChgForm* laTeChgForm_ = nullptr;
    TMaWebIDForm* maWebIDForm_ = nullptr;
    TZeigeWebProtoForm* zeigeWebProtoForm_ = nullptr;
    TWebMailProtoForm* webMailProtoForm_ = nullptr;
    TWebHtAccessForm* webHtAccessForm_ = nullptr;
    // Made with the time-recording and the vacation overview windows.
    TZeitVerwForm* timeRecordingMenu_ = nullptr;
    TMaAnzTelForm* employeeCard_ = nullptr;
    TUeJahrForm* absenceOverview_ = nullptr;
};
