/*
 * Builds the dialog that sets up, generates and uploads a web site, and carries out what its
 * buttons ask for. The Build methods create the tab pages once in the constructor, while FormShow
 * refills them from the session at every showing. Edits go straight into the session's web
 * settings, except colours, which stay in design_ until they are saved. Most site actions run
 * through RunWebAction, which prepares a context and then shows the log and the refusals. A timer
 * repeats that display for uploads that outlive their action. While ShowSettings fills the
 * widgets, showing_ keeps their signals from writing back.
 */
#include "webpublish/forms/webwindowform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/mainstate.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "office/forms/passwordeye.h"
#include "office/forms/serverkeyquestions.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"
#include "webpublish/forms/intakelogviewerform.h"
#include "webpublish/forms/pincodeform.h"
#include "webpublish/forms/webprotectionform.h"
#include "webpublish/onlineintake.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "website/activesite.h"
#include "website/navbuttons.h"
#include "website/sitelayout.h"

// Stands outside the anonymous namespace below because Q_INIT_RESOURCE declares a function of its
// own and does not work when expanded inside a namespace.
static void InitWebResources() {
    Q_INIT_RESOURCE(web);
}

namespace {
// Has the shape of a plain message callback, so it can be handed to the folder functions that
// report their problems through one. The dialog's result is dropped because there is nothing to
// choose.
void TellInMessageBox(const QString& text) {
    (void)ShowMessageDialog(text);
}
// A result of 1 from AskUser counts as yes and every other result as no, so the destructive
// actions given this callback are told to go ahead on an explicit yes alone.
bool AskInMessageBox(const QString& question) {
    return AskUser(question, 10) == 1;
}
QLabel* NamedLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
// Returns the pointer it was given with its concrete type, so a widget can be created, named and
// stored in its member in one expression without a cast. The object names matter beyond lookup:
// the style sheet in ShowDesign selects the preview panel by "#Panel1".
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
// The label has no text, so its background is all it shows. The border keeps a colour close to the
// window's own recognisable as a field.
void Swatch(QLabel* label, int colour) {
    label->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black;").arg(HtmlColour(colour)));
}
}  // namespace

// The resources are initialised before the path is opened, since a ":/" path can't be resolved
// until its collection is registered. If the image can't be read, QImage yields a null image and
// reports no error.
QImage TWebAnsichtForm::SiteIcon() {
    InitWebResources();
    return QImage(QStringLiteral(":/web/velorin_ico.png"));
}

TWebAnsichtForm::TWebAnsichtForm(Session& session, WebWindowLinks* windows, QWidget* parent)
    : QDialog(parent), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("WebAnsichtForm"));
    setWindowTitle(QStringLiteral("  VELORIN  WEB - Einstellungen"));
    setFixedSize(1166, 610);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(BuildSettingsPage(), QStringLiteral("Einstellungen für WEB-Seite"));
    PageControl1->addTab(BuildUpdatePage(), QStringLiteral("Durchführen der Aktualisierung"));
    PageControl1->addTab(BuildInfoPage(), QStringLiteral("Infos zu WEB-Seite"));
    PageControl1->addTab(BuildDesignPage(), QStringLiteral(" WEB-Design "));
    // Connected after the four addTab calls, because adding the first page moves the current index
    // from -1 to 0 and would already run the handler. The tab numbers used elsewhere follow the
    // order of those calls: 0 settings, 1 update, 2 information, 3 design.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TWebAnsichtForm::PageControl1Change);

    ProtokollREdit = Named(new QTextEdit(this), "ProtokollREdit");
    ProtokollREdit->setReadOnly(true);
    // Long log lines stay on one line and are reached with the horizontal scroll bar, which is why
    // that bar is permanently on.
    ProtokollREdit->setLineWrapMode(QTextEdit::NoWrap);
    ProtokollREdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProtokollREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProtokollREdit->setStyleSheet(QStringLiteral("background: white; color: black;"));
    ProtoLoeschenBtn = Named(new QPushButton(QStringLiteral("&Protokoll löschen"), this), "ProtoLoeschenBtn");
    ProtoSpeichernBtn =
        Named(new QPushButton(QStringLiteral("&Protokoll speichern"), this), "ProtoSpeichernBtn");
    CloseBtn = Named(new QPushButton(QStringLiteral("&Schließen"), this), "CloseBtn");
    HilfeImage = NamedLabel(QStringLiteral("<a href=\"#\"><b>?</b></a>"), "HilfeImage", this);
    HilfeImage->setToolTip(QStringLiteral("Hilfe"));
    connect(HilfeImage, &QLabel::linkActivated, this, [this] { ShowHelpTopic(session_, 350); });
    connect(ProtoLoeschenBtn, &QPushButton::clicked, this, &TWebAnsichtForm::ProtoLoeschenBtnClick);
    connect(ProtoSpeichernBtn, &QPushButton::clicked, this, &TWebAnsichtForm::ProtoSpeichernBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TWebAnsichtForm::CloseBtnClick);
    // An upload runs on its own thread and writes its lines into the session's
    // log while this modal window waits: they are shown as they come.
    auto* logFollower = new QTimer(this);
    logFollower->setInterval(250);
    connect(logFollower, &QTimer::timeout, this, &TWebAnsichtForm::FollowLog);
    // The timer is never stopped, so it goes on ticking four times a second while the window is
    // hidden and the event loop runs. FollowLog depends on this to pass on refusals from an upload
    // that ends after the window was closed.
    logFollower->start();

    auto* logButtons = new QHBoxLayout;
    logButtons->addWidget(ProtoLoeschenBtn);
    logButtons->addWidget(ProtoSpeichernBtn);
    logButtons->addStretch();
    logButtons->addWidget(HilfeImage);
    logButtons->addWidget(CloseBtn);
    auto* right = new QVBoxLayout;
    right->addWidget(ProtokollREdit, 1);
    right->addLayout(logButtons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(PageControl1, 3);
    main->addLayout(right, 2);

    // The colour and file dialogs sit behind replaceable functions, and the handlers cope with an
    // empty one as if the user had cancelled. A cancelled colour dialog returns an invalid colour,
    // which is turned into nullopt here so that callers need to test just one thing.
    AskColour = [this](const QColor& current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    // getSaveFileName returns an empty string on cancel, and ProtoSpeichernBtnClick relies on that
    // to stop without a message.
    AskSavePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("Textdatei (*.txt)"));
    };
    // Has to follow BuildSettingsPage, which creates the field and the button passed here. Before
    // that both pointers would be unusable.
    SetPasswordShown(FtpPasswortEdit, PwAnzeigenSBtn, false);
}

// Creates the first tab with its widgets, layouts and connections but fills in no settings;
// ShowSettings does that at each showing. The widgets belong to the page through Qt's parent
// relation, so the member pointers are not to be deleted.
QWidget* TWebAnsichtForm::BuildSettingsPage() {
    auto* page = new QWidget(this);
    CBoxVormonat = Named(new QComboBox(page), "CBoxVormonat");
    // Item i reads i, so the current index is itself the number of months and is stored as such.
    // An entry inserted at the front would shift the meaning of every stored value. The second box
    // works the same way with 0 to 12.
    for (int i = 0; i <= 2; ++i) CBoxVormonat->addItem(QString::number(i));
    CBoxFolmonat = Named(new QComboBox(page), "CBoxFolmonat");
    for (int i = 0; i <= 12; ++i) CBoxFolmonat->addItem(QString::number(i));
    // Never narrower than their widest number, however the row is laid out.
    for (QComboBox* months : {CBoxVormonat, CBoxFolmonat}) months->setMinimumContentsLength(2);
    Label3 = NamedLabel(QStringLiteral("Vormonate"), "Label3", page);
    Label4 = NamedLabel(QStringLiteral("Folgemonate"), "Label4", page);
    MonatNameLabel = NamedLabel(QString(), "MonatNameLabel", page);
    MonatNameLabel->setMinimumWidth(110);
    FtpServerEdit = Named(new QLineEdit(page), "FtpServerEdit");
    FtpBenutzerEdit = Named(new QLineEdit(page), "FtpBenutzerEdit");
    FtpPasswortEdit = Named(new QLineEdit(page), "FtpPasswortEdit");
    PwAnzeigenSBtn = Named(new QToolButton(page), "PwAnzeigenSBtn");
    RemoteArtCBox = Named(new QComboBox(page), "RemoteArtCBox");
    // The index is stored as transferKind, with 0 for FTP and 1 for SFTP. Button2 tests for 1 as
    // well, so the order of the two entries must stay.
    RemoteArtCBox->addItems({QStringLiteral(" FTP - File Transfer Protokoll"),
                             QStringLiteral(" SFTP - File Transfer Protokoll")});
    WebOrdnerEdit = Named(new QLineEdit(page), "WebOrdnerEdit");
    // The path can't be typed. It changes through the folder dialog or through the folder check,
    // and both write the setting first and then copy it into this field.
    WebOrdnerEdit->setReadOnly(true);
    ChgBkpOrdnerBtn = Named(new QPushButton(QStringLiteral("..."), page), "ChgBkpOrdnerBtn");
    ChgBkpOrdnerBtn->setToolTip(QStringLiteral("VELORIN WEB - Ordner wählen"));
    LokWebOrdnerAnzeigenBtn =
        Named(new QPushButton(QStringLiteral("Ordner anzeigen"), page), "LokWebOrdnerAnzeigenBtn");
    Button2 = Named(new QPushButton(QStringLiteral("Remote-Ordner anzeigen"), page), "Button2");
    MaNameSText = NamedLabel(QString(), "MaNameSText", page);
    // Holds the chosen employee's key and stays hidden, while ViewMaNameLabel beside it shows the
    // readable name.
    MaNameSText->hide();
    ViewMaNameLabel = NamedLabel(QString(), "ViewMaNameLabel", page);
    ViewMaNameLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MaWahlBtn = Named(new QPushButton(QStringLiteral("&Auswählen"), page), "MaWahlBtn");
    VerwOnlineIdBtn =
        Named(new QPushButton(QStringLiteral("Mitarbeiter  PIN - Code erfassen"), page), "VerwOnlineIdBtn");
    WebPasswEinrichtenBtn =
        Named(new QPushButton(QStringLiteral("Passwortschutz einrichten"), page), "WebPasswEinrichtenBtn");
    MailProtokollBtn = Named(new QPushButton(QStringLiteral("Protokoll anzeigen"), page), "MailProtokollBtn");

    auto* period = new QGroupBox(QStringLiteral("Zeitraum der WEB-Seite"), page);
    auto* pl = new QHBoxLayout(period);
    pl->addWidget(CBoxVormonat);
    pl->addWidget(Label3);
    pl->addWidget(MonatNameLabel);
    pl->addWidget(CBoxFolmonat);
    pl->addWidget(Label4);
    pl->addStretch();
    auto* account = new QGroupBox(QStringLiteral("FTP / SFTP - Zugang"), page);
    auto* al = new QFormLayout(account);
    al->addRow(QStringLiteral("Übertragung"), RemoteArtCBox);
    al->addRow(QStringLiteral("Server"), FtpServerEdit);
    al->addRow(QStringLiteral("Benutzername"), FtpBenutzerEdit);
    auto* pw = new QHBoxLayout;
    pw->addWidget(FtpPasswortEdit);
    pw->addWidget(PwAnzeigenSBtn);
    al->addRow(QStringLiteral("Passwort"), pw);
    al->addRow(QString(), Button2);
    auto* folder = new QGroupBox(QStringLiteral("Lokaler VELORIN WEB - Ordner"), page);
    auto* fl = new QHBoxLayout(folder);
    fl->addWidget(WebOrdnerEdit, 1);
    fl->addWidget(ChgBkpOrdnerBtn);
    fl->addWidget(LokWebOrdnerAnzeigenBtn);
    auto* intake = new QGroupBox(QStringLiteral("Hinweis bei fehlerhaften Online-Terminen an"), page);
    auto* il = new QHBoxLayout(intake);
    il->addWidget(ViewMaNameLabel, 1);
    il->addWidget(MaNameSText);
    il->addWidget(MaWahlBtn);
    il->addWidget(MailProtokollBtn);
    auto* more = new QHBoxLayout;
    more->addWidget(VerwOnlineIdBtn);
    more->addWidget(WebPasswEinrichtenBtn);
    more->addStretch();
    auto* l = new QVBoxLayout(page);
    l->addWidget(period);
    l->addWidget(account);
    l->addWidget(folder);
    l->addWidget(intake);
    l->addLayout(more);
    l->addStretch();

    // All these widgets share one slot that rereads every field, so it needs no knowledge of the
    // sender. currentIndexChanged and textChanged also fire when the program sets a value, which
    // makes the showing_ flag in ShowSettings necessary.
    for (QComboBox* box : {CBoxVormonat, CBoxFolmonat, RemoteArtCBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TWebAnsichtForm::CBoxVormonatChange);
    for (QLineEdit* edit : {FtpServerEdit, FtpBenutzerEdit, FtpPasswortEdit})
        connect(edit, &QLineEdit::textChanged, this, &TWebAnsichtForm::CBoxVormonatChange);
    // textEdited fires for the user's input but not for setText or clear. So passwordTyped_ tells
    // a typed password apart from the field being emptied by ShowSettings, and an untouched field
    // can't overwrite the stored password.
    connect(FtpPasswortEdit, &QLineEdit::textEdited, this, [this] {
        passwordTyped_ = true;
        // PwAnzeigenSBtnClick may have left the tooltip at "gesetzt". Once something is typed the
        // button works as a toggle again, so the tooltip goes back to naming what the next click
        // does.
        PwAnzeigenSBtn->setToolTip(FtpPasswortEdit->echoMode() == QLineEdit::Password
                                       ? QStringLiteral("Passwort lesbar anzeigen")
                                       : QStringLiteral("Passwort verbergen"));
    });
    connect(ChgBkpOrdnerBtn, &QPushButton::clicked, this, &TWebAnsichtForm::ChgBkpOrdnerBtnClick);
    connect(LokWebOrdnerAnzeigenBtn, &QPushButton::clicked, this,
            [this] { ShowMessageDialog(LocalWebRoot(session_.webPublish.webSettings)); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        ShowMessageDialog(
            RemoteArtCBox->currentIndex() == 1
                ? QStringLiteral("\"SFTP-Startordner\"/rararidova\n\nDer SFTP-Startordner ist der dem "
                                 "SFTP-Zugang von Ihnen oder\ndem Provider zugeordnete Startordner.")
                : QStringLiteral("\"FTP-Startordner\"/rararidova\n\nDer FTP-Startordner ist der dem "
                                 "FTP-Zugang von Ihnen oder\ndem Provider zugeordnete Startordner."));
    });
    connect(PwAnzeigenSBtn, &QToolButton::clicked, this, &TWebAnsichtForm::PwAnzeigenSBtnClick);
    connect(MaWahlBtn, &QPushButton::clicked, this, &TWebAnsichtForm::MaWahlBtnClick);
    connect(WebPasswEinrichtenBtn, &QPushButton::clicked, this, [this] {
        // FormShow clears this flag, so an earlier showing of the window doesn't count and the
        // connection has to be tested again before the protection form opens.
        if (!session_.webPublish.webUpload.protectionUploaded) {
            ShowMessageDialog(
                QStringLiteral("Vor Einrichten des Passwortschutzes muss die Verbindung getestet werden!"));
            return;
        }
        // Both the link object and the form it returns may be null, and the click then does
        // nothing. The other buttons that open a form through windows_ follow the same pattern.
        if (TWebHtAccessForm* form = windows_ ? windows_->webHtAccessForm() : nullptr) ShowModal(*form);
    });
    connect(MailProtokollBtn, &QPushButton::clicked, this, &TWebAnsichtForm::MailProtokollBtnClick);
    connect(VerwOnlineIdBtn, &QPushButton::clicked, this, [this] {
        if (TMaWebIDForm* form = windows_ ? windows_->maWebIDForm() : nullptr) ShowModal(*form);
    });
    return page;
}

void TWebAnsichtForm::MailProtokollBtnClick() {
    if (TWebMailProtoForm* form = windows_ ? windows_->webMailProtoForm() : nullptr)
        form->ShowForDay(Clock::Today());
}

// Creates the second tab. Its action buttons are wired through the local bind helper, which
// decides for each one whether the local folder must be ready first.
QWidget* TWebAnsichtForm::BuildUpdatePage() {
    auto* page = new QWidget(this);
    AutoWebCBox = Named(new QCheckBox(QStringLiteral("automatische Aktualisierung"), page), "AutoWebCBox");
    WebIntervallCBox = Named(new QComboBox(page), "WebIntervallCBox");
    // The index of the entry is what the settings keep, not the minutes. Index 3, for example,
    // stands for "45", so inserting or reordering entries would change the meaning of stored
    // settings.
    WebIntervallCBox->addItems({"10", "15", "30", "45", "60", "90", "120"});
    Label22 = NamedLabel(QString(), "Label22", page);
    Label22->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label50 = NamedLabel(QString(), "Label50", page);
    // Never shown; WorkstationText writes this computer's own text into it, while Label22 shows
    // the workstation stored in the settings.
    Label50->hide();
    AktDurchPCBtn =
        Named(new QPushButton(QStringLiteral("&Zu diesem  PC / Benutzer wechseln"), page), "AktDurchPCBtn");
    DelSBtn = Named(new QToolButton(page), "DelSBtn");
    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setToolTip(QStringLiteral("PC / Benutzername entfernen"));
    NurLokalAktualisierenCBox =
        Named(new QCheckBox(QStringLiteral("nur WEB-Seite im lokalen Ordner aktualisieren"), page),
              "NurLokalAktualisierenCBox");
    AllesErstellenBtn =
        Named(new QPushButton(QStringLiteral("Alle &Dateien erstellen"), page), "AllesErstellenBtn");
    ZeitraumAenderungBtn =
        Named(new QPushButton(QStringLiteral("Nur Dateien infolge &Änderung Zeitraum erstellen"), page),
              "ZeitraumAenderungBtn");
    TerminAenderungBtn =
        Named(new QPushButton(QStringLiteral("Nur Dateien infolge &Terminänderungen erstellen"), page),
              "TerminAenderungBtn");
    RemoteVerbindungTestenBtn =
        Named(new QPushButton(QStringLiteral("&Verbindung testen + WEB-Startordner erstellen"), page),
              "RemoteVerbindungTestenBtn");
    ManuellAktualisierenBtn =
        Named(new QPushButton(QStringLiteral("&Automat. Aktualisierung manuell starten"), page),
              "ManuellAktualisierenBtn");
    Button3 = Named(new QPushButton(QStringLiteral("Termin erfassen erstellen - Test"), page), "Button3");
    OnlineTermineDownladenBtn =
        Named(new QPushButton(QStringLiteral("Termine downloaden"), page), "OnlineTermineDownladenBtn");
    AllesUploadBtn = Named(new QPushButton(QStringLiteral("Alle Dateien &uploaden"), page), "AllesUploadBtn");
    NeuUploadBtn =
        Named(new QPushButton(QStringLiteral("&Neue oder geänderte Dateien uploaden"), page), "NeuUploadBtn");
    WebDbResetBtn =
        Named(new QPushButton(QStringLiteral("&WEB - Datenbank zurücksetzen"), page), "WebDbResetBtn");

    auto* automatic = new QGroupBox(QStringLiteral("Automatische Aktualisierung"), page);
    auto* g = new QGridLayout(automatic);
    g->addWidget(AutoWebCBox, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Intervall (Minuten)"), page), 1, 0);
    g->addWidget(WebIntervallCBox, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("durchgeführt von PC / Benutzer"), page), 2, 0);
    auto* pc = new QHBoxLayout;
    pc->addWidget(Label22, 1);
    pc->addWidget(DelSBtn);
    g->addLayout(pc, 2, 1);
    g->addWidget(AktDurchPCBtn, 3, 1);
    auto* l = new QVBoxLayout(page);
    l->addWidget(automatic);
    l->addWidget(NurLokalAktualisierenCBox);
    l->addWidget(ManuellAktualisierenBtn);
    l->addWidget(AllesErstellenBtn);
    l->addWidget(ZeitraumAenderungBtn);
    l->addWidget(TerminAenderungBtn);
    l->addWidget(AllesUploadBtn);
    l->addWidget(NeuUploadBtn);
    l->addWidget(RemoteVerbindungTestenBtn);
    l->addWidget(WebDbResetBtn);
    l->addWidget(OnlineTermineDownladenBtn);
    l->addWidget(Button3);
    l->addStretch();

    // Wraps an action so that a click first checks the local folder, where local is true, and then
    // goes through RunWebAction. The action is moved into the connected lambda, which outlives
    // this method. Actions therefore must not capture local variables of BuildUpdatePage by
    // reference; capturing this is fine because the connection ends with the window.
    const auto bind = [this](QPushButton* button, std::function<void(WebPublishContext&)> action,
                             bool local) {
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action), local] {
            if (local && !LocalFolderReady()) return;
            RunWebAction(action);
        });
    };
    // The three generating buttons pass true, since they write files into the local folder and
    // must not start without it. Their return values are dropped because RunWebAction shows the
    // log and the refusals whatever the action returned.
    bind(
        AllesErstellenBtn,
        [](WebPublishContext& c) {
            (void)GenerateWholeSite(c.session, c.web.webUpload, c.webBusy, CurrentSite(c));
        },
        true);
    bind(
        ZeitraumAenderungBtn,
        [](WebPublishContext& c) {
            (void)RegenerateForPeriodChangeButton(c.session, c.web.webUpload, c.webBusy, CurrentSite(c));
        },
        true);
    bind(
        TerminAenderungBtn,
        [](WebPublishContext& c) {
            (void)RegenerateForChangesButton(c.session, c.web.webUpload, c.webBusy, CurrentSite(c));
        },
        true);
    bind(
        AllesUploadBtn, [](WebPublishContext& c) { (void)UploadAllFilesButton(c); }, false);
    bind(
        NeuUploadBtn, [](WebPublishContext& c) { (void)UploadChangedFilesButton(c); }, false);
    bind(
        RemoteVerbindungTestenBtn, [](WebPublishContext& c) { (void)TestWebConnectionButton(c); }, false);
    bind(
        WebDbResetBtn,
        [](WebPublishContext& c) {
            (void)ResetWebDatabase(c.session, c.web.webUpload, c.webBusy, AskInMessageBox);
        },
        false);
    // The check box is read at the moment of the click and not when the button is wired, so the
    // current choice decides whether the update stays local.
    bind(
        ManuellAktualisierenBtn,
        [this](WebPublishContext& c) { (void)RunWebUpdate(c, NurLokalAktualisierenCBox->isChecked()); },
        false);
    bind(
        OnlineTermineDownladenBtn, [](WebPublishContext& c) { DownloadOnlineEntriesButton(c.session, c); },
        false);
    // Wired directly and not through bind, because Button3Click sets up its own way of telling
    // refusals and checks the local folder itself.
    connect(Button3, &QPushButton::clicked, this, &TWebAnsichtForm::Button3Click);

    // clicked, unlike toggled, is not emitted by setChecked, so filling the boxes in ShowSettings
    // doesn't run these handlers. The interval box uses activated for the same reason.
    connect(AutoWebCBox, &QCheckBox::clicked, this, &TWebAnsichtForm::AutoWebCBoxClick);
    connect(NurLokalAktualisierenCBox, &QCheckBox::clicked, this, [this] {
        session_.webPublish.webSettings.localOnly = NurLokalAktualisierenCBox->isChecked();
        MarkChanged();
        ShowTransferButtons();
    });
    connect(WebIntervallCBox, &QComboBox::activated, this, &TWebAnsichtForm::CBoxVormonatChange);
    connect(AktDurchPCBtn, &QPushButton::clicked, this, &TWebAnsichtForm::AktDurchPCBtnClick);
    connect(DelSBtn, &QToolButton::clicked, this, &TWebAnsichtForm::DelSBtnClick);
    return page;
}

// Creates the third tab. The value labels stay empty until the tab is entered, when
// PageControl1Change fills in the period and has the site counted.
QWidget* TWebAnsichtForm::BuildInfoPage() {
    auto* page = new QWidget(this);
    GeschwUploadEdit = Named(new QLineEdit(page), "GeschwUploadEdit");
    GeschwUploadEdit->setMaxLength(8);
    Label36 = NamedLabel(QString(), "Label36", page);
    InfoAktBtn = Named(new QPushButton(QStringLiteral("&Infos  aktualiseren"), page), "InfoAktBtn");
    // Starts disabled because there is nothing to refresh yet. CBoxVormonatChange enables it once
    // an edited setting may have made the figures stale, and a finished count disables it again.
    InfoAktBtn->setEnabled(false);
    RemoteOrdnerErmittelnBtn = Named(new QPushButton(QStringLiteral("Alle Remote-Ordner ermitteln"), page),
                                     "RemoteOrdnerErmittelnBtn");
    RemoteOrdnerLoeschenBtn = Named(new QPushButton(QStringLiteral("Einzelne Remote-Ordner löschen"), page),
                                    "RemoteOrdnerLoeschenBtn");
    AlleRemOrdnerLoeschenBtn = Named(new QPushButton(QStringLiteral("Alle Remote-Ordner löschen"), page),
                                     "AlleRemOrdnerLoeschenBtn");
    Label25 = NamedLabel(QString(), "Label25", page);
    Label33 = NamedLabel(QString(), "Label33", page);
    Label34 = NamedLabel(QString(), "Label34", page);
    Label31 = NamedLabel(QString(), "Label31", page);
    Label48 = NamedLabel(QString(), "Label48", page);
    Label49 = NamedLabel(QString(), "Label49", page);
    auto* l = new QFormLayout(page);
    l->addRow(QStringLiteral("Zeitraum der WEB-Seite"), Label36);
    l->addRow(QStringLiteral("Größe der lokalen WEB-Dateien (MB)"), Label25);
    l->addRow(QStringLiteral("Ordner"), Label33);
    l->addRow(QStringLiteral("Dateien"), Label34);
    l->addRow(QStringLiteral("Upload-Geschwindigkeit (kbit/s)"), GeschwUploadEdit);
    l->addRow(QStringLiteral("Dauer eines vollständigen Uploads (min)"), Label31);
    l->addRow(QStringLiteral("Letzte Aktualisierung der lokalen WEB-Dateien"), Label48);
    l->addRow(QStringLiteral("Letzte Synchronisierung der Remote-Ordner"), Label49);
    l->addRow(QString(), InfoAktBtn);
    l->addRow(QString(), RemoteOrdnerErmittelnBtn);
    l->addRow(QString(), RemoteOrdnerLoeschenBtn);
    l->addRow(QString(), AlleRemOrdnerLoeschenBtn);
    connect(InfoAktBtn, &QPushButton::clicked, this, &TWebAnsichtForm::GroesseWEBDateienSBtnClick);
    connect(RemoteOrdnerErmittelnBtn, &QPushButton::clicked, this,
            [this] { RunWebAction([](WebPublishContext& c) { ListRemoteFoldersButton(c); }); });
    // This button and the next differ just in the RemoteDeletion value: one asks for the folders
    // outside the period, the other for everything. Both hand over AskInMessageBox so that the
    // deletion can ask the user first.
    connect(RemoteOrdnerLoeschenBtn, &QPushButton::clicked, this, [this] {
        RunWebAction([](WebPublishContext& c) {
            (void)DeleteRemoteFolders(c, RemoteDeletion::OutsidePeriod, AskInMessageBox);
        });
    });
    connect(AlleRemOrdnerLoeschenBtn, &QPushButton::clicked, this, [this] {
        RunWebAction([](WebPublishContext& c) {
            (void)DeleteRemoteFolders(c, RemoteDeletion::Everything, AskInMessageBox);
        });
    });
    connect(GeschwUploadEdit, &QLineEdit::textChanged, this, &TWebAnsichtForm::CBoxVormonatChange);
    return page;
}

// Creates the fourth tab: a preview panel and the buttons that change the colours. Everything that
// depends on a colour is left to ShowDesign, except the site's icon, which is set here once.
QWidget* TWebAnsichtForm::BuildDesignPage() {
    auto* page = new QWidget(this);
    BGrdColShape = NamedLabel(QString(), "BGrdColShape", page);
    BtnColShape = NamedLabel(QString(), "BtnColShape", page);
    for (QLabel* shape : {BGrdColShape, BtnColShape}) shape->setFixedSize(60, 24);
    Panel1 = Named(new QWidget(page), "Panel1");
    // Makes the panel paint the background colour that ShowDesign gives it through a style sheet.
    Panel1->setAttribute(Qt::WA_StyledBackground, true);
    Panel1->setFixedHeight(110);
    Label37 = NamedLabel(QStringLiteral("VELORIN PRO WEB"), "Label37", Panel1);
    Image8 = NamedLabel(QString(), "Image8", Panel1);
    Image8->setPixmap(QPixmap::fromImage(SiteIcon()));
    auto* previews = new QHBoxLayout;
    int n = 1;
    // The loop goes over the addresses of the member pointers, so the same pass creates the labels
    // and stores them. Their order gives the names Image1 to Image6 and has to match the array in
    // ShowDesign, which puts preview i into label i.
    for (QLabel** image : {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6}) {
        *image = new QLabel(Panel1);
        (*image)->setObjectName(QStringLiteral("Image%1").arg(n++));
        (*image)->setFixedSize(36, 36);
        previews->addWidget(*image);
    }
    previews->addStretch();
    auto* title = new QHBoxLayout;
    title->addWidget(Image8);
    title->addWidget(Label37);
    title->addStretch();
    auto* pl = new QVBoxLayout(Panel1);
    pl->addLayout(title);
    pl->addLayout(previews);
    BGrdColChgBtn = Named(new QPushButton(QStringLiteral("Ändern"), page), "BGrdColChgBtn");
    BtnColChgBtn = Named(new QPushButton(QStringLiteral("Ändern"), page), "BtnColChgBtn");
    StandardBtn = Named(new QPushButton(QStringLiteral("Standard einstellen"), page), "StandardBtn");
    RetourChgBtn = Named(new QPushButton(QStringLiteral("Änderung rückgängig"), page), "RetourChgBtn");
    SaveChgBtn = Named(new QPushButton(QStringLiteral("Änderung speichern"), page), "SaveChgBtn");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Hintergrundfarbe"), page), 0, 0);
    g->addWidget(BGrdColShape, 0, 1);
    g->addWidget(BGrdColChgBtn, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Schalterfarbe"), page), 1, 0);
    g->addWidget(BtnColShape, 1, 1);
    g->addWidget(BtnColChgBtn, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StandardBtn);
    buttons->addWidget(RetourChgBtn);
    buttons->addWidget(SaveChgBtn);
    auto* note =
        new QLabel(QStringLiteral("Nach dem Speichern einer Änderung müssen die WEB-Seiten neu erstellt "
                                  "werden:\n'Alle Dateien erstellen', danach 'Alle Dateien uploaden'."),
                   page);
    auto* l = new QVBoxLayout(page);
    l->addWidget(Panel1);
    l->addLayout(g);
    l->addLayout(buttons);
    l->addWidget(note);
    l->addStretch();
    connect(BGrdColChgBtn, &QPushButton::clicked, this, [this] { ColourChgBtnClick(true); });
    connect(BtnColChgBtn, &QPushButton::clicked, this, [this] { ColourChgBtnClick(false); });
    connect(StandardBtn, &QPushButton::clicked, this, &TWebAnsichtForm::StandardBtnClick);
    connect(RetourChgBtn, &QPushButton::clicked, this, &TWebAnsichtForm::RetourChgBtnClick);
    connect(SaveChgBtn, &QPushButton::clicked, this, &TWebAnsichtForm::SaveChgBtnClick);
    return page;
}

// Loading at show time and not in the constructor lets one window object be opened repeatedly and
// start each time from the session's current settings.
void TWebAnsichtForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Asks and acts at once: if colours are unsaved it tells the user, brings the design tab to the
// front and returns true, and the caller must then abandon what it was doing. The enabled state of
// SaveChgBtn serves as the test, which holds as long as ShowDesign runs after every change to
// design_.
bool TWebAnsichtForm::DesignUnsaved() {
    if (!SaveChgBtn->isEnabled()) return false;
    ShowMessageDialog(
        QStringLiteral("Die Änderungen am WEB-Design sind noch nicht gespeichert!\n\n( -> "
                       "Registerseite WEB-Design )"));
    // Without the blocker, setCurrentIndex would run PageControl1Change in the middle of the
    // caller's work. As that handler is skipped, lastTab_ has to be set by hand below.
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(3);
    lastTab_ = 3;
    return true;
}

// Resets the window for a new showing. Widgets are filled first, then the local folder is checked,
// and the changed flag is cleared near the end, so that it records what happens from then on and
// not the loading itself.
void TWebAnsichtForm::FormShow() {
    WebSettingsState& s = session_.webPublish.webSettings;
    session_.webPublish.webUpload.protectionUploaded = false;
    passwordTyped_ = false;
    // Starts from the stored colours and drops any choice left from an earlier showing. The
    // members not listed take their defaults.
    design_ = DesignChoice{s.backgroundColour, s.buttonColour};
    ShowSettings();
    ShowDesign();
    const int month = session_.view.todayMonth;
    MonatNameLabel->setText(month >= 1 && month <= 12 ? QStringLiteral("  ") + WebMonthName(month)
                                                      : QStringLiteral("  Monat???"));
    (void)PrepareLocalWebFolder(session_, s, SiteIcon(), TellInMessageBox);
    // Set a second time, after ShowSettings had no part in it, because the folder check above
    // works on the settings and the field must show the path they hold afterwards.
    WebOrdnerEdit->setText(s.localWebFolder);
    // There is nothing to take over when this computer and user are already the ones stored for
    // the update.
    AktDurchPCBtn->setEnabled(!IsUpdateWorkstation(s, WorkstationText()));
    {
        // Returns to the first tab without running PageControl1Change, so lastTab_ is set here to
        // agree with what is shown.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(0);
        lastTab_ = 0;
    }
    s.changed = false;
    ShowLog();
}

void TWebAnsichtForm::ShowSettings() {
    const WebSettingsState& s = session_.webPublish.webSettings;
    // Setting a widget emits its change signal, and CBoxVormonatChange copies all fields at once.
    // Without the flag, filling CBoxVormonat would overwrite the stored CBoxFolmonat with that
    // box's old index before the next line reads it. There must be no early return before the flag
    // is cleared at the end, or later edits would be ignored.
    showing_ = true;
    CBoxVormonat->setCurrentIndex(s.CBoxVormonat);
    CBoxFolmonat->setCurrentIndex(s.CBoxFolmonat);
    FtpServerEdit->setText(s.ftpServer);
    FtpBenutzerEdit->setText(s.ftpUser);
    // A stored password never comes back into the field.
    FtpPasswortEdit->clear();
    FtpPasswortEdit->setPlaceholderText(s.storedPassword.isEmpty() ? QString() : QStringLiteral("gesetzt"));
    SetPasswordShown(FtpPasswortEdit, PwAnzeigenSBtn, false);
    RemoteArtCBox->setCurrentIndex(s.transferKind);
    MaNameSText->setText(s.intakeEmployeeKey);
    // Falls back to the key when no name is stored, so a chosen employee doesn't look like none.
    ViewMaNameLabel->setText(s.intakeEmployeeName.isEmpty() ? s.intakeEmployeeKey : s.intakeEmployeeName);
    AutoWebCBox->setChecked(s.automaticUpdate);
    WebIntervallCBox->setCurrentIndex(s.updateIntervalItem);
    Label22->setText(s.updateWorkstation);
    NurLokalAktualisierenCBox->setChecked(s.localOnly);
    GeschwUploadEdit->setText(s.uploadSpeed);
    // The singular is used for exactly 1, so both 0 and 2 give "Vormonate". CBoxVormonatChange
    // repeats this rule when the user picks another number.
    Label3->setText(s.CBoxVormonat == 1 ? QStringLiteral("Vormonat") : QStringLiteral("Vormonate"));
    Label4->setText(s.CBoxFolmonat == 1 ? QStringLiteral("Folgemonat") : QStringLiteral("Folgemonate"));
    showing_ = false;
}

// Redraws the preview from design_ and is the one place that sets the save and undo buttons. Call
// it after any change to design_, since DesignUnsaved judges by the button and not by the flag.
void TWebAnsichtForm::ShowDesign() {
    Swatch(BGrdColShape, design_.background);
    Swatch(BtnColShape, design_.button);
    // The "#Panel1" selector confines the background to the panel itself; a bare rule would be
    // passed on to the labels inside it.
    Panel1->setStyleSheet(
        QStringLiteral("#Panel1 { background-color: %1; }").arg(HtmlColour(design_.background)));
    // While choosing, the preview's font turns dark from brightness 150 on.
    Label37->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(HtmlColour(ReadableFontColour(design_.background, design_.unsaved ? 150 : 160))));
    // The loop below reads entries 0 to 5 without a check, so DrawNavButtonPreviews must return at
    // least six images.
    const QList<QImage> images = DrawNavButtonPreviews(design_.button);
    const QLabel* const targets[] = {Image1, Image2, Image3, Image4, Image5, Image6};
    for (int i = 0; i < 6; ++i) const_cast<QLabel*>(targets[i])->setPixmap(QPixmap::fromImage(images[i]));
    SaveChgBtn->setEnabled(design_.unsaved);
    RetourChgBtn->setEnabled(design_.undoable);
}

// Follows the check box itself and runs when the update tab is entered and at each click on the
// box, so the upload and connection buttons match it before they can be pressed.
void TWebAnsichtForm::ShowTransferButtons() {
    // Only the local site is updated: nothing goes to the server from here.
    const bool remote = !NurLokalAktualisierenCBox->isChecked();
    for (QPushButton* b : {AllesUploadBtn, NeuUploadBtn, RemoteVerbindungTestenBtn}) b->setEnabled(remote);
}

// Common path for actions that work on the site. The settings are saved first if asked for, so the
// context is built from the saved state, then the action runs, and then the log and the refusals
// are shown. A refused save is told to the user but doesn't stop the action.
void TWebAnsichtForm::RunWebAction(const std::function<void(WebPublishContext& ctx)>& action,
                                   bool saveSettingsFirst) {
    if (saveSettingsFirst) (void)ShowRefusal(SaveWebSettings(session_).refusal);
    WebPublishContext ctx = WebPublishContextOf(session_);
    ctx.siteIcon = SiteIcon();
    // Lets questions about a server's key be put to the user while the action connects.
    ctx.serverKeys = AskingServerKeyQuestions();
    // ctx is a local object that ends with this method. An action that leaves work running on a
    // thread must not let that work hold a reference to it.
    action(ctx);
    ShowLog();
    TellRunRefusals();
}

// Called straight after an action and again by FollowLog for refusals that an upload's thread
// leaves later. When the window is hidden, the list goes to the session instead of opening a
// dialog for a window the user has closed.
void TWebAnsichtForm::TellRunRefusals() {
    std::vector<Refusal> refusals = TakeRefusalsToShow(session_.webPublish.webUpload);
    // Closed while an upload ran on: the main window tells it.
    if (!isVisible()) return session_.refusalsMet.Add(std::move(refusals));
    ShowRefusals(refusals);
}

// A result of 1 is the one that lets the caller go on; problems have been told through the
// callback by then. The path field is refreshed in either case, because the check works on the
// settings that hold it.
bool TWebAnsichtForm::LocalFolderReady() {
    WebSettingsState& settings = session_.webPublish.webSettings;
    const bool ready = PrepareLocalWebFolder(session_, settings, SiteIcon(), TellInMessageBox) == 1;
    WebOrdnerEdit->setText(settings.localWebFolder);
    return ready;
}

// Counts the site anew and fills the information labels, after showing any messages one by one. It
// runs from its button and each time the information tab is entered.
void TWebAnsichtForm::GroesseWEBDateienSBtnClick() {
    WebPublishContext ctx = WebPublishContextOf(session_);
    const SiteInformation info = RefreshSiteInformation(session_, CurrentSite(ctx), GeschwUploadEdit->text());
    const bool noSpeed = info.speedAssumed && GeschwUploadEdit->text().isEmpty();
    for (const QString& message : info.messages) {
        // The empty speed field shows "???" in dark red while its message is read.
        const bool speedMessage = noSpeed && message == info.messages.last();
        if (speedMessage) {
            GeschwUploadEdit->setStyleSheet(QStringLiteral("color: #B90000;"));
            GeschwUploadEdit->setText(QStringLiteral("???"));
        }
        (void)ShowMessageDialog(message);
        if (speedMessage) {
            GeschwUploadEdit->setStyleSheet(QString());
            GeschwUploadEdit->clear();
        }
    }
    Label25->setText(info.megabytes);
    Label33->setText(info.folders);
    Label34->setText(info.files);
    Label31->setText(info.uploadMinutes);
    Label48->setText(info.lastLocalUpdate);
    Label49->setText(info.lastUpload);
    InfoAktBtn->setEnabled(false);
}

// Writes the online entry scripts into the local folder without RunWebAction, so the settings are
// not saved first. A failed file is named in a red log line, and ShowLog runs in both cases.
void TWebAnsichtForm::Button3Click() {
    if (!LocalFolderReady()) return;
    WebPublishContext ctx = WebPublishContextOf(session_);
    SiteContext site = CurrentSite(ctx);
    // Refusals are shown the moment they occur, not gathered for TellRunRefusals, which this
    // method doesn't call.
    site.tell = [](const Refusal& refusal) { (void)ShowRefusal(refusal); };
    const OnlineEntryWriteResult written = WriteOnlineEntryScriptsOf(session_, site);
    if (!written.written)
        AppendWebLog(ctx.web.webUpload,
                     QStringLiteral("  Datei %1 konnte nicht erstellt werden").arg(written.failedFile),
                     LogColour::Red);
    ShowLog();
}

void TWebAnsichtForm::MarkChanged() {
    if (!showing_) session_.webPublish.webSettings.changed = true;
}

// Shared slot of the settings fields: it copies them all into the session, whichever one changed.
// The values take effect in memory at once, and SaveWebSettings is called later by the close
// button or an action.
void TWebAnsichtForm::CBoxVormonatChange() {
    if (showing_) return;
    WebSettingsState& s = session_.webPublish.webSettings;
    s.CBoxVormonat = CBoxVormonat->currentIndex();
    s.CBoxFolmonat = CBoxFolmonat->currentIndex();
    s.ftpServer = FtpServerEdit->text();
    s.ftpUser = FtpBenutzerEdit->text();
    // An untouched field is empty even when a password is stored, so copying it unconditionally
    // would erase that password at the first change of any other field.
    if (passwordTyped_) SetWebPassword(s, FtpPasswortEdit->text());
    s.transferKind = RemoteArtCBox->currentIndex();
    s.updateIntervalItem = WebIntervallCBox->currentIndex();
    s.uploadSpeed = GeschwUploadEdit->text();
    Label3->setText(s.CBoxVormonat == 1 ? QStringLiteral("Vormonat") : QStringLiteral("Vormonate"));
    Label4->setText(s.CBoxFolmonat == 1 ? QStringLiteral("Folgemonat") : QStringLiteral("Folgemonate"));
    InfoAktBtn->setEnabled(true);
    MarkChanged();
}

void TWebAnsichtForm::ChgBkpOrdnerBtnClick() {
    WebSettingsState& s = session_.webPublish.webSettings;
    (void)ChooseLocalWebFolder(session_, s, SiteIcon(), TellInMessageBox);
    WebOrdnerEdit->setText(s.localWebFolder);
}

void TWebAnsichtForm::PwAnzeigenSBtnClick() {
    // Only a password typed in this showing is ever shown; a stored one is just "gesetzt".
    if (!passwordTyped_ && !session_.webPublish.webSettings.storedPassword.isEmpty()) {
        SetPasswordShown(FtpPasswortEdit, PwAnzeigenSBtn, false);
        PwAnzeigenSBtn->setToolTip(QStringLiteral("gesetzt"));
        return;
    }
    TogglePasswordShown(FtpPasswortEdit, PwAnzeigenSBtn);
}

// Lets the user choose the employee to be told about faulty online entries. ChooseEmployee
// receives two functions: one that stores the key and name, and one that opens the chooser form.
void TWebAnsichtForm::MaWahlBtnClick() {
    TMaWahlForm* chooser = windows_ ? windows_->maWahlForm() : nullptr;
    if (!chooser) return;
    WebSettingsState& s = session_.webPublish.webSettings;
    // Kept so that the settings count as changed just when the key differs afterwards; choosing
    // the same person again or choosing nobody new leaves the flag alone.
    const QString previous = s.intakeEmployeeKey;
    ChooseEmployee(
        session_, EmployeeChoiceFor::WebView,
        [&s](const QString& key, const QString& name) {
            s.intakeEmployeeKey = key;
            s.intakeEmployeeName = name;
        },
        [&] { ShowModal(*chooser); });
    MaNameSText->setText(s.intakeEmployeeKey);
    ViewMaNameLabel->setText(s.intakeEmployeeName);
    if (s.intakeEmployeeKey != previous) s.changed = true;
}

// Gives the text that identifies this computer and user. The same text is stored as
// updateWorkstation and later compared with it, so both sides have to come from here. It also
// refreshes Label50, which a const method may do because the pointer is constant and not the
// label.
QString TWebAnsichtForm::WorkstationText() const {
    const MainState& m = session_.main;
    const QString text = WebWorkstationText(session_.user.computerName, session_.user.userName);
    Label50->setText(text);
    return text;
}

// Besides the setting, this updates the mark in the main window's status, which is visible exactly
// when its caption is not empty.
void TWebAnsichtForm::AutoWebCBoxClick() {
    WebSettingsState& s = session_.webPublish.webSettings;
    s.automaticUpdate = AutoWebCBox->isChecked();
    MarkChanged();
    const QString caption = AutoUpdateCaption(s);
    session_.main.status.webPublishMarkCaption = caption;
    session_.main.status.webPublishMarkVisible = !caption.isEmpty();
}

// Makes this computer the one that carries out the automatic update. Any answer other than 1
// leaves everything as it was; after a yes the settings are saved at once and don't wait for the
// window to be closed.
void TWebAnsichtForm::AktDurchPCBtnClick() {
    if (AskUser(
            QStringLiteral("Wollen Sie diesen PC die Aktualisierungen der WEB-Seite durchführen lassen ?"),
            10) != 1)
        return;
    WebSettingsState& s = session_.webPublish.webSettings;
    s.updateWorkstation = WorkstationText();
    Label22->setText(s.updateWorkstation);
    s.changed = true;
    (void)ShowRefusal(SaveWebSettings(session_).refusal);
    AktDurchPCBtn->setEnabled(false);
}

// With no workstation entered, this computer can take over again, so its button is enabled.
void TWebAnsichtForm::DelSBtnClick() {
    session_.webPublish.webSettings.updateWorkstation.clear();
    Label22->clear();
    AktDurchPCBtn->setEnabled(true);
}

// currentChanged reports just the new tab, so lastTab_ remembers the one being left. The period is
// worked out from today's date and the two month counts each time the information tab is entered.
void TWebAnsichtForm::PageControl1Change(int index) {
    if (index == 1) ShowTransferButtons();
    if (index == 2) {
        const WebSettingsState& s = session_.webPublish.webSettings;
        const QDate today = Clock::Today();
        Label36->setText(
            WebPeriodText(ComputeWebPeriod(today.year(), today.month(), s.CBoxVormonat, s.CBoxFolmonat)));
        // What the tab shows is counted anew each time it is entered.
        GroesseWEBDateienSBtnClick();
    }
    // Leaving the design tab with unsaved colours is undone. Going from 3 to 0, for example,
    // DesignUnsaved shows its message and returns to tab 3, and the early return keeps lastTab_ at
    // 3 so that the next attempt is caught too.
    if (index != 3 && lastTab_ == 3 && DesignUnsaved()) return;
    lastTab_ = index;
}

// The reference selects which of the two colours is edited, so one method serves both buttons. A
// cancelled dialog or the same colour picked again changes nothing and doesn't enable the save
// button.
void TWebAnsichtForm::ColourChgBtnClick(bool background) {
    int& colour = background ? design_.background : design_.button;
    const std::optional<QColor> chosen = AskColour ? AskColour(ToQColor(colour)) : std::nullopt;
    if (!chosen || FromQColor(*chosen) == colour) return;
    colour = FromQColor(*chosen);
    design_.unsaved = design_.undoable = true;
    ShowDesign();
}

void TWebAnsichtForm::StandardBtnClick() {
    ChooseStandardColours(design_);
    ShowDesign();
}

void TWebAnsichtForm::RetourChgBtnClick() {
    UndoColourChoice(design_, session_.webPublish.webSettings);
    ShowDesign();
}

// Applies the chosen colours to the session's settings first, because the navigation buttons are
// then redrawn from those settings. The undo ends here, and ShowDesign disables its button.
void TWebAnsichtForm::SaveChgBtnClick() {
    WebSettingsState& s = session_.webPublish.webSettings;
    ApplyColourChoice(design_, s);
    design_.undoable = false;
    (void)RedrawNavButtons(s, SiteIcon());
    ShowDesign();
}

void TWebAnsichtForm::HidePassword() {
    SetPasswordShown(FtpPasswortEdit, PwAnzeigenSBtn, false);
}

// Timer handler with two separate jobs: redrawing the log when it has changed and telling refusals
// left by an upload's thread. The second has no visibility test of its own, since TellRunRefusals
// knows what to do for a hidden window.
void TWebAnsichtForm::FollowLog() {
    const WebUploadState& web = session_.webPublish.webUpload;
    // The number of lines alone would miss an edit that leaves the count as it was, so logEdits is
    // compared too. When neither differs nothing is redrawn, and the user's scroll position stays
    // put.
    if (isVisible() && (web.log.size() != shownLogLines_ || web.logEdits != shownLogEdits_)) ShowLog();
    // An upload's thread ends after the action that started it: what it
    // refused is told once its recording freed the web guard, and not from
    // beneath a question another action asks.
    const QWidget* modal = QApplication::activeModalWidget();
    if (session_.webPublish.webBusy == 0 && !session_.webPublish.webUpload.refusalsToShow.empty() &&
        (!modal || modal == this))
        TellRunRefusals();
}

// Rebuilds the whole view from the log and notes the counts it shows, so the next timer tick finds
// nothing new and leaves the view alone.
void TWebAnsichtForm::ShowLog() {
    shownLogLines_ = session_.webPublish.webUpload.log.size();
    shownLogEdits_ = session_.webPublish.webUpload.logEdits;
    ProtokollREdit->clear();
    QString html;
    for (const WebLogLine& line : session_.webPublish.webUpload.log) {
        // Escaping has to come first: "a < b" becomes "a &lt; b" and then "a&nbsp;&lt;&nbsp;b". In
        // the other order the inserted "&nbsp;" would itself be escaped and appear as text. The
        // fixed spaces keep columns aligned, because HTML would fold a run of blanks into one.
        QString text = line.text.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
        if (line.bold) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        if (line.colour == LogColour::Red)
            text = QStringLiteral("<span style=\"color:red\">") + text + "</span>";
        if (line.colour == LogColour::Green)
            text = QStringLiteral("<span style=\"color:green\">") + text + "</span>";
        html += text + QStringLiteral("<br>");
    }
    ProtokollREdit->setHtml(QStringLiteral("<div style=\"font-family:monospace\">") + html + "</div>");
    // setHtml leaves the view at the top, so it is moved to the end, where the newest lines are.
    ProtokollREdit->verticalScrollBar()->setValue(ProtokollREdit->verticalScrollBar()->maximum());
}

void TWebAnsichtForm::ProtoLoeschenBtnClick() {
    WebUploadState& log = session_.webPublish.webUpload;
    if (log.log.empty()) {
        ShowMessageDialog(QStringLiteral("Das Protokoll ist leer"));
        return;
    }
    log.log.clear();
    // Redrawing here also brings the remembered line count to zero, so the timer has nothing left
    // to do.
    ShowLog();
}

void TWebAnsichtForm::ProtoSpeichernBtnClick() {
    const WebUploadState& log = session_.webPublish.webUpload;
    if (log.log.empty()) {
        ShowMessageDialog(QStringLiteral("Das Protokoll ist leer"));
        return;
    }
    // The proposed name is made from the current time. An empty path means that the user
    // cancelled, or that no path function is set, and the method ends without a message.
    const QString path = AskSavePath ? AskSavePath(WebLogFileName(Clock::Now())) : QString();
    if (path.isEmpty()) return;
    if (!SaveWebLog(log, path)) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht gespeichert werden.").arg(path));
        return;
    }
    ShowMessageDialog(QStringLiteral("Protokoll ist in Datei\n\n%1\n\ngespeichert.").arg(path));
}

// Unsaved colours keep the window open. A refused save doesn't: it is told to the user and the
// window closes all the same.
void TWebAnsichtForm::CloseBtnClick() {
    if (DesignUnsaved()) return;
    (void)ShowRefusal(SaveWebSettings(session_).refusal);
    accept();
}

// Applies the check of the close button to the other ways of closing the window. Ignoring the
// event keeps the window open, with the design tab already brought to the front.
void TWebAnsichtForm::closeEvent(QCloseEvent* event) {
    if (DesignUnsaved()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
