#pragma once
#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

#include "webpublish/webpublishing.h"
#include "webpublish/webwindow.h"

struct Session;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

class TMaWahlForm;
class TWebHtAccessForm;
class TMaWebIDForm;
class TWebMailProtoForm;

// The windows and steps it reaches, given at construction.
class WebWindowLinks {
  public:
    virtual ~WebWindowLinks() = default;
    virtual TMaWahlForm* maWahlForm() const = 0;
    virtual TWebHtAccessForm* webHtAccessForm() const = 0;
    virtual TMaWebIDForm* maWebIDForm() const = 0;
    virtual TWebMailProtoForm* webMailProtoForm() const = 0;
};

// "  VELORIN  WEB - Einstellungen": the web settings, the design colours and
// the web action log.
class TWebAnsichtForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TWebAnsichtForm(Session& session, WebWindowLinks* windows, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    // Tab 1
    QComboBox* CBoxVormonat;
    QComboBox* CBoxFolmonat;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* MonatNameLabel;
    QLineEdit* FtpServerEdit;
    QLineEdit* FtpBenutzerEdit;
    QLineEdit* FtpPasswortEdit;
    QToolButton* PwAnzeigenSBtn;
    QComboBox* RemoteArtCBox;
    QLineEdit* WebOrdnerEdit;
    QPushButton* ChgBkpOrdnerBtn;
    QPushButton* LokWebOrdnerAnzeigenBtn;
    QPushButton* Button2;
    QLabel* MaNameSText;
    QLabel* ViewMaNameLabel;
    QPushButton* MaWahlBtn;
    QPushButton* VerwOnlineIdBtn;
    QPushButton* WebPasswEinrichtenBtn;
    QPushButton* MailProtokollBtn;
    // Tab 2
    QCheckBox* AutoWebCBox;
    QComboBox* WebIntervallCBox;
    QLabel* Label22;
    QLabel* Label50;
    QPushButton* AktDurchPCBtn;
    QToolButton* DelSBtn;
    QCheckBox* NurLokalAktualisierenCBox;
    QPushButton* AllesErstellenBtn;
    QPushButton* AllesUploadBtn;
    QPushButton* NeuUploadBtn;
    QPushButton* WebDbResetBtn;
    QPushButton* ZeitraumAenderungBtn;  // "Nur Dateien infolge Änderung Zeitraum erstellen"
    QPushButton* TerminAenderungBtn;    // "Nur Dateien infolge Terminänderungen erstellen"
    QPushButton* RemoteVerbindungTestenBtn;
    QPushButton* ManuellAktualisierenBtn;
    QPushButton* OnlineTermineDownladenBtn;
    QPushButton* Button3;  // "Termin erfassen erstellen - Test"
    // Tab 3
    QLineEdit* GeschwUploadEdit;
    QLabel* Label36;
    QPushButton* InfoAktBtn;
    QPushButton* RemoteOrdnerErmittelnBtn;
    QPushButton* RemoteOrdnerLoeschenBtn;
    QPushButton* AlleRemOrdnerLoeschenBtn;
    QLabel* Label25;  // megabytes
    QLabel* Label33;  // folders
    QLabel* Label34;  // files
    QLabel* Label31;  // minutes of a complete upload
    QLabel* Label48;  // last local update
    QLabel* Label49;  // last upload
    // Tab 4
    QLabel* BGrdColShape;
    QLabel* BtnColShape;
    QWidget* Panel1;
    QLabel* Label37;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Image8;
    QPushButton* BGrdColChgBtn;
    QPushButton* BtnColChgBtn;
    QPushButton* StandardBtn;
    QPushButton* RetourChgBtn;
    QPushButton* SaveChgBtn;
    // Beside the tabs
    QTextEdit* ProtokollREdit;
    QPushButton* ProtoLoeschenBtn;
    QPushButton* ProtoSpeichernBtn;
    QPushButton* CloseBtn;
    QLabel* HilfeImage;

    // Seams the tests replace: the colour dialog and the save dialog.
    std::function<std::optional<QColor>(const QColor& current)> AskColour;
    std::function<QString(const QString& proposed)> AskSavePath;

    // The site icon of the design tab, written as velorin_ico.png.
    static QImage SiteIcon();
    // The settings window's button hides the password before it shows this window.
    void HidePassword();
    // Shows the action log of the session.
    void ShowLog();
    // Shows the log again when an upload on its own thread added lines since.
    void FollowLog();
    // Shows what the last web action refused, each once.
    void TellRunRefusals();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* BuildSettingsPage();
    QWidget* BuildUpdatePage();
    QWidget* BuildInfoPage();
    QWidget* BuildDesignPage();
    void FormShow();
    void ShowSettings();
    void ShowDesign();
    void ShowTransferButtons();
    bool DesignUnsaved();
    void MarkChanged();
    void CBoxVormonatChange();
    void ChgBkpOrdnerBtnClick();
    void PwAnzeigenSBtnClick();
    void MaWahlBtnClick();
    void MailProtokollBtnClick();
    void AutoWebCBoxClick();
    void AktDurchPCBtnClick();
    void DelSBtnClick();
    void PageControl1Change(int index);
    void ColourChgBtnClick(bool background);
    void StandardBtnClick();
    void RetourChgBtnClick();
    void SaveChgBtnClick();
    void ProtoLoeschenBtnClick();
    void ProtoSpeichernBtnClick();
    void CloseBtnClick();
    // Runs one web action of the update and info tabs, then shows the log.
    void RunWebAction(const std::function<void(WebPublishContext& ctx)>& action,
                      bool saveSettingsFirst = true);
    // The generation buttons first make sure the local web folder is there.
    bool LocalFolderReady();
    void GroesseWEBDateienSBtnClick();
    void Button3Click();
    QString WorkstationText() const;

    WebWindowLinks* windows_;
    DesignChoice design_;
    bool showing_ = false;           // the controls are being filled: no change marks
    std::size_t shownLogLines_ = 0;  // log lines in the view, to follow an upload thread
    int shownLogEdits_ = 0;          // and the lines changed in place that it shows
    bool passwordTyped_ = false;     // a password was typed in this showing
    int lastTab_ = 0;
};
