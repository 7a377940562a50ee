/*
 * A settings dialog of six pages edits the workstation settings held in the session and opens the
 * administration dialogs. The constructor builds the pages and connects them once. Each opening
 * then runs showEvent, which locks the system pages, prepares the session state and lets ShowState
 * copy it into the controls with their signals blocked. From then on a user's change goes straight
 * into session_.workstation, and closing the dialog writes those settings and repaints the main
 * view. The administration buttons follow a second path: an opener is registered per button, and a
 * click runs it once the password check has unlocked that button.
 */
#include "staff/forms/settingsform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/backup.h"
#include "core/colours.h"
#include "core/datafolderchoice.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/publicholidaysform.h"
#include "core/forms/refusalview.h"
#include "core/forms/schoolholidaysform.h"
#include "core/forms/standardicons.h"
#include "core/forms/style.h"
#include "core/help.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/viewwindows.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/employeechoice.h"
#include "staff/forms/adminpasswordsform.h"
#include "staff/forms/backupform.h"
#include "staff/forms/contactsform.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/employeelistform.h"
#include "staff/forms/filtereditorform.h"
#include "staff/forms/longnamesform.h"
#include "staff/forms/ownpasswordform.h"
#include "staff/forms/passwordadminform.h"
#include "staff/forms/planningpresetsform.h"
#include "staff/forms/reminderplayer.h"
#include "staff/forms/rightstestform.h"
#include "staff/forms/staffwidgets.h"
#include "staff/forms/systemoptionsform.h"
#include "staff/passwords.h"
#include "staff/remindersounds.h"

namespace {

// A layout choice's restart notice; nothing when the choice needs none.
void ShowRestartNotice(const QString& notice) {
    if (!notice.isEmpty()) ShowMessageDialog(notice);
}

// Cloud mode without synchronisation opens nothing: true after the notice.
bool TellWithoutSync(StaffLayer& session) {
    // True tells the caller to stop, and the user has by then seen the reason. Where a caller
    // places this test in its condition therefore decides whether the notice appears at all.
    const Refusal refused = WithoutSync(session);
    ShowRefusal(refused);
    return refused.Refused();
}

}  // namespace

namespace {

// Shared by the error line and by a late backup status, so that both warnings look the same.
const QColor kDarkRed(185, 0, 0);

QCheckBox* Check(const QString& caption, QWidget* parent) {
    return new QCheckBox(caption, parent);
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The picture is a plain label without a click signal of its own; ConnectControls attaches the
// click with OnClick.
QLabel* InfoPicture(QWidget* parent) {
    auto* image = new QLabel(parent);
    SetStandardPixmapOnShow(image, QStyle::SP_MessageBoxInformation, 20);
    image->setToolTip(QStringLiteral("Info anzeigen"));
    return image;
}

// Adding the widgets to the box's layout makes the box their parent, although they were created on
// the page. Radio buttons passed in thereby become one exclusive set of their own, since Qt groups
// them by parent.
QGroupBox* Group(const QString& caption, const QList<QWidget*>& widgets, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : widgets) layout->addWidget(w);
    return box;
}

// Shows a stored value without running the toggled handlers, which would write to the session or
// start side effects. The blocker covers this one button: a radio button that loses its mark
// because another gains it still emits toggled(false).
void SetChecked(QAbstractButton* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Index -1 leaves the box without a selection, which is how a missing choice is shown.
void SetIndex(QComboBox* box, int index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

const QString kLocalNote = QStringLiteral("( Lokale Einstellungen sind nur an diesem Arbeitsplatz wirksam )");

// One row of a settings page: a control or a row of controls.
struct PageRow {
    // Both constructors are implicit on purpose, so that a braced list can mix widgets and
    // layouts. Exactly one of the two pointers is set, and LaidOutPage relies on that when it
    // chooses between them.
    PageRow(QWidget* w) : widget(w) {}
    PageRow(QLayout* l) : layout(l) {}
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
};

// Every settings page is laid out alike: its heading, its rows from the top,
// the free space below them, so that the pages line up when switched.
QWidget* LaidOutPage(QWidget* page, const QString& heading, std::initializer_list<PageRow> rows) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(heading, page));
    for (const PageRow& row : rows) {
        if (row.widget)
            layout->addWidget(row.widget);
        else
            layout->addLayout(row.layout);
    }
    layout->addStretch();
    return page;
}

}  // namespace

// The order of the body matters. The pages have to exist before ConnectControls, which uses their
// controls, and ConnectButtonOpeners comes last because each SetButtonOpener call redraws the
// system pages and so touches both password fields, the error line and the administration buttons.
TSteuerForm::TSteuerForm(Session& session, SettingsWindowLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      windows_(windows),
      AuswahlListView(new QTreeWidget(this)),
      PageControl1(new QStackedWidget(this)),
      ErrLabel(new QLabel(this)),
      HilfeImage(new QLabel(this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("SteuerForm"));
    setWindowTitle(QStringLiteral("  Programm - Einstellungen"));
    // The timer is only prepared here. showEvent starts it and done stops it, so the backup age is
    // recalculated every 30 seconds while the dialog is open and not in between.
    backupAgeTimer_ = new QTimer(this);
    backupAgeTimer_->setInterval(30000);
    connect(backupAgeTimer_, &QTimer::timeout, this, [this] {
        RefreshBackupAge(session_);
        ShowBackupStatus();
    });

    AuswahlListView->setObjectName(QStringLiteral("AuswahlListView"));
    AuswahlListView->setColumnCount(2);
    AuswahlListView->setHeaderHidden(true);
    AuswahlListView->setRootIsDecorated(false);
    AuswahlListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    AuswahlListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AuswahlListView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The first column stays empty and serves as a narrow left margin; the page names stand in the
    // second.
    AuswahlListView->header()->resizeSection(0, 8);
    AuswahlListView->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The position in this list is the page number used everywhere else: row i selects widget i of
    // PageControl1. A new page needs its entry here and its addWidget below at the same position.
    for (const char* page : {"Lokale Einstellungen  - 1", "Seite  - 2", "Seite  - 3", "Seite  - 4",
                             "System - Einstellungen  - 1", "Seite  - 2"}) {
        auto* item = new QTreeWidgetItem(AuswahlListView, {QString(), QString::fromUtf8(page)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    AuswahlListView->setFixedWidth(220);

    PageControl1->addWidget(BuildLocalPage1());
    PageControl1->addWidget(BuildLocalPage2());
    // Page 3 copies the interval entries of a combo box created by page 2, so page 2 must be built
    // first.
    PageControl1->addWidget(BuildLocalPage3());
    PageControl1->addWidget(BuildLocalPage4());
    PageControl1->addWidget(BuildSystemPage(1));
    PageControl1->addWidget(BuildSystemPage(2));
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));

    HilfeImage->setObjectName(QStringLiteral("HilfeImage"));
    SetStandardPixmapOnShow(HilfeImage, QStyle::SP_DialogHelpButton, 20);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    SetColours(ErrLabel, palette().color(QPalette::Window), kDarkRed);

    auto* pages = new QHBoxLayout;
    pages->addWidget(AuswahlListView);
    pages->addSpacing(8);
    pages->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ErrLabel, 1);
    bottom->addWidget(HilfeImage);
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(bottom);

    ConnectControls();
    ConnectButtonOpeners();
}

QWidget* TSteuerForm::BuildLocalPage1() {
    auto* page = new QWidget(this);
    // The caption is left empty because it contains the name of an appointment kind from the
    // folder settings; showEvent fills it in at each opening.
    CBoxNurUrlaub = Check(QString(), page);
    CBoxTBes = Check(QStringLiteral(" Termin&beschreibung  anzeigen"), page);
    CBoxNTTicker = Check(QStringLiteral(" Termine &des Folgetages  anzeigen"), page);
    CBoxMonMinus = Check(QStringLiteral(" Tage des &Vormonats immer anzeigen"), page);
    CBoxMonPlus = Check(QStringLiteral(" Tage des &Folgemonats immer anzeigen"), page);
    MonTagRasterCBox = Check(QStringLiteral(" Tag - Raster anzeigen"), page);
    CBoxWocMinus = Check(QStringLiteral(" Tage des V&ormonats immer anzeigen"), page);
    CBoxWocPlus = Check(QStringLiteral(" Tage des Folgemon&ats immer anzeigen"), page);
    CBoxWBes = Check(QStringLiteral(" Terminbeschre&ibung  anzeigen"), page);
    CBoxArbzeit = Check(QStringLiteral(" Linien für Kernarbeitszeit anzeigen"), page);
    CBox5Raster = Check(QStringLiteral(" 5 Minuten - Raster bei &Zeitachsen anzeigen"), page);
    WocTrennCBox = Check(QStringLiteral(" Woche&ntrennlinien anzeigen"), page);
    FarbeWTrennSText = new QLabel(page);
    // A framed label serves as colour sample. ShowState paints it with the stored colour, and a
    // click on it or on the text beside it opens the colour dialog.
    FarbeWTrennSText->setFixedSize(20, 16);
    FarbeWTrennSText->setFrameStyle(QFrame::Box);
    FarbeAendernLabel = new QLabel(QStringLiteral(" Farbe ändern"), page);
    FarbeWTrennSText->setCursor(Qt::PointingHandCursor);
    FarbeAendernLabel->setCursor(Qt::PointingHandCursor);

    auto* separator = new QHBoxLayout;
    separator->addWidget(WocTrennCBox);
    separator->addWidget(FarbeWTrennSText);
    separator->addWidget(FarbeAendernLabel);
    separator->addStretch();
    return LaidOutPage(
        page, QStringLiteral("  Lokale Einstellungen 1          ") + kLocalNote,
        {Group(QStringLiteral("In Tagesübersicht"), {CBoxNurUrlaub, CBoxTBes, CBoxNTTicker}, page),
         Group(QStringLiteral("In Monatsübersicht"), {CBoxMonMinus, CBoxMonPlus, MonTagRasterCBox}, page),
         Group(QStringLiteral("In Wochenübersicht"), {CBoxWocMinus, CBoxWocPlus, CBoxWBes}, page),
         CBoxArbzeit, CBox5Raster, separator});
}

QWidget* TSteuerForm::BuildLocalPage2() {
    auto* page = new QWidget(this);
    // The box stays empty here, since its entries come from the session; ShowState fills it.
    BreiteMainCBox = new QComboBox(page);
    StaticText19 = new QLabel(QStringLiteral("in cm"), page);
    AnordnungCBox = new QComboBox(page);
    AnordnungCBox->addItems({QStringLiteral("oben und unten"), QStringLiteral("links")});
    AnzMapsCBox = new QComboBox(page);
    // The session keeps the index and not the number shown: index 0 stands for 5 employees, index
    // 25 for 30. Changing the first number would shift the meaning of stored choices.
    for (int n = 5; n <= 30; ++n) AnzMapsCBox->addItem(QString::number(n));
    StaticText20 = new QLabel(page);
    CBoxAbtFarben = Check(QStringLiteral(" Abteilungsfarben anzeigen"), page);
    CBoxTBereich = Check(QStringLiteral(" auch im Terminbereich "), page);
    AutoAktuCBox = new QComboBox(page);
    // The chosen position is what gets stored, so inserting an entry in the middle would change
    // the meaning of existing settings. The Outlook interval on page 3 takes over the same
    // entries.
    AutoAktuCBox->addItems({QStringLiteral("30 sec"), QStringLiteral("1 min"), QStringLiteral("2 min"),
                            QStringLiteral("5 min"), QStringLiteral("10 min"), QStringLiteral("60 min")});
    RBtnTag = new QRadioButton(QStringLiteral("Tagesübersicht"), page);
    RBtnWoc = new QRadioButton(QStringLiteral("Wochenübersicht"), page);
    RBtnMon = new QRadioButton(QStringLiteral("Monatsübersicht"), page);

    auto* window = new QGroupBox(
        QStringLiteral("  Hauptfenster anpassen ( nach Änderung ist ein Neustart erforderlich ) "), page);
    auto* grid = new QGridLayout(window);
    grid->addWidget(new QLabel(QStringLiteral("Breite vergrößern um"), window), 0, 0);
    grid->addWidget(BreiteMainCBox, 0, 1);
    grid->addWidget(StaticText19, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Anordnung der Bedienelemente"), window), 1, 0);
    grid->addWidget(AnordnungCBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mitarbeiter pro Seite"), window), 2, 0);
    grid->addWidget(AnzMapsCBox, 2, 1);
    grid->addWidget(StaticText20, 2, 2);

    auto* refresh = new QHBoxLayout;
    refresh->addWidget(new QLabel(QStringLiteral("Automatische Aktualisierung"), page));
    refresh->addWidget(AutoAktuCBox);
    refresh->addStretch();
    auto* start = new QGroupBox(QStringLiteral(" Nach Programmstart anzeigen : "), page);
    auto* startRow = new QHBoxLayout(start);
    // The layout moves the three buttons into the start box, where they exclude one another.
    for (QRadioButton* b : {RBtnTag, RBtnWoc, RBtnMon}) startRow->addWidget(b);

    return LaidOutPage(page, QStringLiteral("  Lokale Einstellungen 2"),
                       {window, CBoxAbtFarben, CBoxTBereich, refresh, start});
}

QWidget* TSteuerForm::BuildLocalPage3() {
    auto* page = new QWidget(this);
    SysTrayCBox = Check(QStringLiteral(" &Programm nach Start in Taskleiste verkleinern ( Systray )"), page);
    PdfPasswortCBox = Check(QStringLiteral(" &Passwortschutz für pdf - Dateien verwenden"), page);
    SicherAbfrageCBox =
        Check(QStringLiteral(" &Keine Sicherheitsabfrage bei Kopieren/Ausschneiden von Terminen"), page);
    CBoxAbtFilter =
        Check(QStringLiteral(" &Eingestellte Abteilung/Filter nach Programmstart wieder anzeigen"), page);
    PdfOrdnerCBox =
        Check(QStringLiteral(" &Ordner - Auswahldialog nach Erstellung von pdf - Dateien anzeigen"), page);
    CBoxTicker = Check(QStringLiteral(" Terminti&cker nach Programmstart anzeigen"), page);
    CBoxErwBesMonatDruck =
        Check(QStringLiteral(" &Erw. Beschreibungen in Monatsübersicht eines Mitarbeiters anzeigen"), page);
    AutostartInRegCBox = Check(QStringLiteral(" &Programm  nach Windows-Start automatisch starten"), page);
    PdfEmailRBtn =
        new QRadioButton(QStringLiteral(" pdf - Datei per E-Mail an Mitarbeiter versenden "), page);
    PdfUpload2RBtn = new QRadioButton(QStringLiteral(" pdf - Datei ins Internet hochladen"), page);
    PdfUplNachricht2RBtn = new QRadioButton(
        QStringLiteral(" pdf - Datei ins Internet hochladen und E-Mail-Nachricht an Mitarbeiter versenden"),
        page);
    PdfNoAction2RBtn =
        new QRadioButton(QStringLiteral(" kein E-Mail-Versand oder Upload von pdf - Dateien"), page);
    CBoxOlDirect = Check(QStringLiteral(" Outlook-Datenaustausch und Terminprotokoll aktivieren"), page);
    CBoxOutlookAuto = Check(QStringLiteral(" Automatischer Outlook-Export nach"), page);
    AutoOutlookComBox = new QComboBox(page);
    // Copying the entries keeps both interval boxes in step, so that an index means the same time
    // span in each.
    for (int i = 0; i < AutoAktuCBox->count(); ++i) AutoOutlookComBox->addItem(AutoAktuCBox->itemText(i));
    // These three get no place in the page layout, but they have to exist: ConnectControls
    // connects to them and ShowState sets them. The casts give the list one common element type.
    for (QWidget* hidden : {static_cast<QWidget*>(CBoxOlDirect), static_cast<QWidget*>(CBoxOutlookAuto),
                            static_cast<QWidget*>(AutoOutlookComBox)})
        hidden->hide();

    // The four buttons share this box as parent, so Qt lets just one of them be checked.
    auto* pdf = Group(
        QStringLiteral("  PDF - Dateien erstellen von Übersichten eines Mitarbeiters ( Monat, Woche, Tag )"),
        {PdfEmailRBtn, PdfUpload2RBtn, PdfUplNachricht2RBtn, PdfNoAction2RBtn}, page);
    return LaidOutPage(page, QStringLiteral("  Lokale Einstellungen 3"),
                       {SysTrayCBox, PdfPasswortCBox, SicherAbfrageCBox, CBoxAbtFilter, PdfOrdnerCBox,
                        CBoxTicker, CBoxErwBesMonatDruck, AutostartInRegCBox, pdf});
}

QWidget* TSteuerForm::BuildLocalPage4() {
    auto* page = new QWidget(this);
    // Holds the stored employee entry itself and stays hidden; the label next to it shows the name
    // that belongs to it.
    MaNameSText = new QLabel(page);
    MaNameSText->hide();
    ViewMaNameSText = new QLabel(page);
    ViewMaNameSText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ViewMaNameSText->setMinimumWidth(160);
    MaWahlBtn = PlainButton(QStringLiteral("&Auswählen"), page);
    DelSBtn = new QToolButton(page);
    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setToolTip(QStringLiteral("Eintrag löschen"));
    CBoxWecker = Check(QStringLiteral("Term&inerinnerung für Mitarbeiter(in) mind."), page);
    WarnzeitCBox = new QComboBox(page);
    WarnzeitCBox->addItems(WarnzeitItems());
    TeSoundCBox = new QComboBox(page);
    TeSoundCBox->addItems(ReminderSoundItems());
    TestBtn = PlainButton(QStringLiteral("&Test"), page);
    CBoxALampe = Check(QStringLiteral("Anwesenheitslampe für Mitarbeiter(in) an- / ausschalten"), page);
    PassWBtn = PlainButton(QStringLiteral("&Mitarbeiter - Passwort ändern"), page);
    EigeneFilterBtn = PlainButton(QStringLiteral("&Eigene Filter verwalten"), page);
    RechteCheckBtn = PlainButton(QStringLiteral("Benutzer - Rechte pr&üfen"), page);
    UrlAntragBtn = PlainButton(QStringLiteral("Urlaubsantrag"), page);
    Image3 = InfoPicture(page);

    auto* employee = new QGroupBox(QStringLiteral("Mitarbeiter(in) an diesem PC"), page);
    auto* employeeRow = new QHBoxLayout(employee);
    employeeRow->addWidget(ViewMaNameSText);
    employeeRow->addWidget(MaWahlBtn);
    employeeRow->addWidget(DelSBtn);
    employeeRow->addStretch();
    employeeRow->addWidget(Image3);

    auto* reminder = new QGroupBox(page);
    auto* r = new QGridLayout(reminder);
    auto* lead = new QHBoxLayout;
    lead->addWidget(CBoxWecker);
    lead->addWidget(WarnzeitCBox);
    lead->addWidget(new QLabel(QStringLiteral("Min. vorher"), reminder));
    lead->addStretch();
    r->addLayout(lead, 0, 0, 1, 6);
    r->addWidget(new QLabel(QStringLiteral("für Terminarten"), reminder), 1, 0, 1, 6);
    // Twenty boxes are built because the reminder flags hold one character per appointment kind
    // and the loops in showEvent, ShowState and ConnectControls run over all twenty.
    for (int i = 0; i < 20; ++i) {
        TArtSText[i] = new QLabel(reminder);
        TArtSText[i]->setFixedSize(16, 16);
        TArtSText[i]->setFrameStyle(QFrame::Box);
        AlarmCBox[i] = new QCheckBox(reminder);
        AlarmCBox[i]->setObjectName(QStringLiteral("AlarmCBox%1").arg(i + 1));
        // Only the first twelve kinds are offered. The others are hidden and get no cell, yet they
        // still carry their flag from the session, so their stored value survives.
        if (i >= 12) {
            TArtSText[i]->hide();
            AlarmCBox[i]->hide();
            continue;
        }
        auto* cell = new QHBoxLayout;
        cell->addWidget(TArtSText[i]);
        cell->addWidget(AlarmCBox[i]);
        cell->addStretch();
        // Six cells to a row, starting in row 2 below the two lines of text: i = 7 lands in row 3,
        // column 1, and i = 11 in row 3, column 5. Row 4 is then free for the sound controls.
        r->addLayout(cell, 2 + i / 6, i % 6);
    }
    auto* sound = new QHBoxLayout;
    sound->addWidget(new QLabel(QStringLiteral("Klang"), reminder));
    sound->addWidget(TeSoundCBox);
    sound->addWidget(TestBtn);
    sound->addStretch();
    r->addLayout(sound, 4, 0, 1, 6);

    auto* lampNote = new QLabel(QStringLiteral("( bei Programmstart und -ende )"), page);
    UseSmallFontsOnDenseScreens({lampNote});
    auto* buttons = new QGridLayout;
    buttons->addWidget(PassWBtn, 0, 0);
    buttons->addWidget(EigeneFilterBtn, 0, 1);
    buttons->addWidget(RechteCheckBtn, 1, 0);
    buttons->addWidget(UrlAntragBtn, 1, 1);

    return LaidOutPage(page, QStringLiteral("  Lokale Einstellungen 4"),
                       {employee, reminder, CBoxALampe, lampNote, buttons});
}

// Builds either system page, as both have the same password line, button grid and backup status.
// The number picks the member pointers to fill and the range of administration buttons, so both
// pages must be built before code that walks through AdminButtons.
QWidget* TSteuerForm::BuildSystemPage(int number) {
    auto* page = new QWidget(this);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("AdminPassMEdit%1").arg(number));
    edit->setEchoMode(QLineEdit::Password);
    LimitCharacters(edit, kPasswordLength);
    auto* check = PlainButton(QStringLiteral("&Passwort prüfen"), page);
    check->setObjectName(QStringLiteral("PruefenBtn%1").arg(number));
    auto* backup = new QLabel(page);
    auto* info = InfoPicture(page);
    if (number == 1) {
        AdminPassMEdit1 = edit;
        PruefenBtn1 = check;
        InfoSicherungLabel1 = backup;
        InfoImage1 = info;
    } else {
        AdminPassMEdit2 = edit;
        PruefenBtn2 = check;
        InfoSicherungLabel2 = backup;
        InfoImage2 = info;
    }
    SetColours(backup, palette().color(QPalette::Window), kDarkRed);

    auto* unlock = new QHBoxLayout;
    unlock->addWidget(new QLabel(QStringLiteral("Administrator-Passwort"), page));
    unlock->addWidget(edit);
    unlock->addWidget(check);
    unlock->addWidget(info);
    auto* hint = new QLabel(QStringLiteral("(erforderlich für Aktivierung d. Schalter)"), page);
    UseSmallFontsOnDenseScreens({hint});

    auto* grid = new QGridLayout;
    // The AdminButton values are split in enum order: those below kFirstPageButtons go to page 1,
    // the rest to page 2. Reordering the enum moves buttons between the pages.
    const int first = number == 1 ? 0 : kFirstPageButtons;
    const int last = number == 1 ? kFirstPageButtons : kAdminButtonCount;
    for (int i = first; i < last; ++i) {
        const auto b = static_cast<AdminButton>(i);
        // The caption depends on the session and can be out of date by the time the dialog opens,
        // so showEvent sets it again.
        auto* button = PlainButton(AdminButtonCaption(session_, b), page);
        button->setObjectName(AdminButtonName(b));
        AdminButtons[i] = button;
        // Two columns, filled row by row: the button at offset 5 from the first comes to row 2,
        // column 1.
        grid->addWidget(button, (i - first) / 2, (i - first) % 2);
    }
    // The export button takes the next free cell after the last administration button; with 7
    // buttons before it that would be row 3, column 1. It is no member of AdminButtons, so
    // ShowSystemPages enables it by a rule of its own.
    if (number == 2) {
        ExcOutBtn = PlainButton(QStringLiteral("Termin-Export für &Outlook-Import"), page);
        ExcOutBtn->setObjectName(QStringLiteral("ExcOutBtn"));
        grid->addWidget(ExcOutBtn, (last - first) / 2, (last - first) % 2);
    }

    return LaidOutPage(page,
                       number == 1
                           ? QStringLiteral("  System - Einstellungen 1           ( System-Einstellungen "
                                            "sind an allen Arbeitsplätze wirksam )")
                           : QStringLiteral("  System - Einstellungen 2"),
                       {unlock, hint, grid, backup});
}

// One table serves both directions: ConnectControls uses it to write a toggled box into its field,
// ShowState to read the field back. A new setting without side effects needs just a line here.
// Boxes that do more than set their field, such as the department colours or the autostart entry,
// are left out and connected separately.
QList<std::pair<QCheckBox*, bool WorkstationSettings::*>> TSteuerForm::PlainFlags() const {
    return {{CBoxNurUrlaub, &WorkstationSettings::monthShowsOnlyVacation},
            {CBoxTBes, &WorkstationSettings::descriptionsInDayView},
            {CBoxNTTicker, &WorkstationSettings::nextDayInTicker},
            {MonTagRasterCBox, &WorkstationSettings::monthDayGrid},
            {CBoxWBes, &WorkstationSettings::descriptionsInWeekView},
            {CBoxArbzeit, &WorkstationSettings::coreWorkingTimeLines},
            {CBox5Raster, &WorkstationSettings::fiveMinuteTimeAxes},
            {WocTrennCBox, &WorkstationSettings::weekSeparatorLines},
            {CBoxTBereich, &WorkstationSettings::departmentColoursInAppointmentArea},
            {SysTrayCBox, &WorkstationSettings::notificationAreaAtStart},
            {PdfPasswortCBox, &WorkstationSettings::pdfPassword},
            {SicherAbfrageCBox, &WorkstationSettings::noCopyCutQuestion},
            {CBoxAbtFilter, &WorkstationSettings::restoreDepartmentOrFilter},
            {PdfOrdnerCBox, &WorkstationSettings::pdfFolderDialog},
            {CBoxTicker, &WorkstationSettings::tickerOnAtStart},
            {CBoxErwBesMonatDruck, &WorkstationSettings::extendedDescriptionsInEmployeeMonth},
            {CBoxWecker, &WorkstationSettings::remindersOn},
            {CBoxALampe, &WorkstationSettings::showPresenceLamp}};
}

void TSteuerForm::ConnectControls() {
    // A click that changes the row can reach the handler below through this signal and through
    // currentItemChanged. That does no harm, as showing the same page twice changes nothing.
    connect(AuswahlListView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        AuswahlListViewClick(AuswahlListView->indexOfTopLevelItem(item));
    });
    // The arrow keys move the selection; the page follows like a click.
    connect(AuswahlListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Qt passes a null item when no row is current any more.
        if (item) AuswahlListViewClick(AuswahlListView->indexOfTopLevelItem(item));
    });
    OnClick(HilfeImage, [this] { ShowHelpTopic(HelpTopicOfPage(PageControl1->currentIndex())); });
    const auto standardPassword = [] {
        ShowMessageDialog(
            QStringLiteral(" Das Standard-Passwort heißt 'mivo' .\n\nÄndern Sie das Passwort um die "
                           "Einstellungen zu schützen.\n( Schalter 'Administrator-Passworte ändern' )"));
    };
    OnClick(InfoImage1, standardPassword);
    OnClick(InfoImage2, standardPassword);
    OnClick(Image3, [] {
        ShowMessageDialog(
            QStringLiteral(" Durch Ändern des Standard-Passwortes (\u2019mivo\u2019) können Sie \n\nIhren "
                           "Terminbereich systemweit vor Änderungen schützen."));
    });
    connect(CloseBtn, &QPushButton::clicked, this, &TSteuerForm::CloseBtnClick);
    connect(RechteCheckBtn, &QPushButton::clicked, this, &TSteuerForm::RechteCheckBtnClick);

    // The member pointer is captured by value because the table is a temporary that is gone once
    // the loop ends, while the handlers live as long as the dialog.
    for (const auto& [box, field] : PlainFlags())
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { session_.workstation.*field = on; });

    // Page 1
    const auto neighbour = [this](QCheckBox* box, NeighbourDays which) {
        // These four boxes go through SetNeighbourDays instead of setting a field directly, which
        // is why they are missing from PlainFlags.
        connect(box, &QCheckBox::toggled, this,
                [this, which](bool on) { SetNeighbourDays(session_, which, on); });
    };
    neighbour(CBoxMonMinus, NeighbourDays::MonthBefore);
    neighbour(CBoxMonPlus, NeighbourDays::MonthAfter);
    neighbour(CBoxWocMinus, NeighbourDays::WeekBefore);
    neighbour(CBoxWocPlus, NeighbourDays::WeekAfter);
    OnClick(FarbeWTrennSText, [this] { FarbeWTrennSTextClick(); });
    OnClick(FarbeAendernLabel, [this] { FarbeWTrennSTextClick(); });

    // Page 2
    connect(AnordnungCBox, &QComboBox::activated, this, [this](int i) {
        // Qt emits activated even when the user picks the entry that is already selected.
        // Comparing with the stored index avoids asking for a restart when nothing has changed;
        // the two boxes below do the same.
        if (i != session_.workstation.layoutItem) ShowRestartNotice(ChooseLayout(session_, i));
    });
    connect(AnzMapsCBox, &QComboBox::activated, this, [this](int i) {
        if (i != session_.workstation.rowsPerPageItem) ShowRestartNotice(ChooseRowsPerPage(session_, i));
    });
    connect(BreiteMainCBox, &QComboBox::activated, this, [this](int i) {
        if (i == session_.workstation.extraWidthItem) return;
        // The choice is given the screen's horizontal resolution along with the index. The
        // centimetre text is read from the session after this call and not worked out here.
        const QString notice = ChooseExtraWidth(session_, i, logicalDpiX());
        ShowRestartNotice(notice);
        StaticText19->setText(session_.workstation.extraWidthCentimetres);
    });
    connect(CBoxAbtFarben, &QCheckBox::toggled, this, [this](bool on) {
        // The flag has to be stored before ToggleDepartmentColours runs, and the enabled state of
        // the dependent box is read from the session afterwards. ShowState sets this box with
        // signals blocked, so opening the dialog does not toggle the colours.
        session_.workstation.departmentColours = on;
        ToggleDepartmentColours(session_);
        CBoxTBereich->setEnabled(session_.workstation.departmentColoursInAppointmentAreaEnabled);
    });
    connect(AutoAktuCBox, &QComboBox::activated, this,
            [this](int i) { session_.workstation.refreshIntervalItem = i; });
    // Each start button writes its own flag when switched on and when switched off. Moving from
    // day to week therefore changes two flags and leaves one of the three set.
    connect(RBtnTag, &QRadioButton::toggled, this,
            [this](bool on) { session_.workstation.startWithDayView = on; });
    connect(RBtnWoc, &QRadioButton::toggled, this,
            [this](bool on) { session_.workstation.startWithWeekView = on; });
    connect(RBtnMon, &QRadioButton::toggled, this,
            [this](bool on) { session_.workstation.startWithMonthView = on; });

    // Page 3
    // The autostart entry changes at once, apart from the other values.
    connect(AutostartInRegCBox, &QCheckBox::clicked, this, [this](bool on) {
        session_.workstation.startWithSystem = on;
        if (on)
            AddAutostartEntry();
        else
            RemoveAutostartEntry();
    });
    const auto pdfAction = [this](QRadioButton* b, PdfAction a) {
        connect(b, &QRadioButton::toggled, this, [this, a](bool on) {
            // Changing the choice makes two buttons emit toggled: off for the old one, on for the
            // new one. Acting on the on signal alone lets the single stored value end up right in
            // whichever order they arrive.
            if (on) session_.workstation.pdfAction = a;
        });
    };
    pdfAction(PdfEmailRBtn, PdfAction::Email);
    pdfAction(PdfUpload2RBtn, PdfAction::Upload2);
    pdfAction(PdfUplNachricht2RBtn, PdfAction::UplNachricht2);
    pdfAction(PdfNoAction2RBtn, PdfAction::NoAction2);
    connect(CBoxOlDirect, &QCheckBox::toggled, this, [this](bool on) {
        session_.workstation.outlookExchange = on;
        // Switching the exchange off also clears the settings that depend on it, in the session
        // and on the controls alike; -1 means that no interval is chosen. Switching it on again
        // does not bring the earlier values back.
        if (!on) {
            session_.workstation.automaticOutlookExport = false;
            session_.workstation.outlookExportIntervalItem = -1;
            SetChecked(CBoxOutlookAuto, false);
            SetIndex(AutoOutlookComBox, -1);
        }
        CBoxOutlookAuto->setEnabled(on);
        AutoOutlookComBox->setEnabled(on);
    });

    // Page 4
    connect(MaWahlBtn, &QPushButton::clicked, this, &TSteuerForm::MaWahlBtnClick);
    connect(ExcOutBtn, &QPushButton::clicked, this, [this] {
        if (windows_) windows_->ShowOutlookExport(this);
    });
    // Both employee labels are drawn from the session, so the form has to be refreshed after the
    // entry is cleared.
    connect(DelSBtn, &QToolButton::clicked, this, [this] {
        ClearWorkstationEmployee(session_);
        ShowState();
    });
    connect(WarnzeitCBox, &QComboBox::activated, this,
            [this](int i) { session_.workstation.reminderLeadTimeItem = i; });
    for (int i = 0; i < 20; ++i)
        connect(AlarmCBox[i], &QCheckBox::toggled, this, [this, i](bool on) {
            QString& flags = session_.workstation.reminderKindFlags;
            // A stored string can be shorter than twenty characters, and writing past its end must
            // not happen. With "11" and i = 5, padding gives twenty characters and the assignment
            // then makes it "11000100000000000000".
            if (flags.size() < 20) flags = flags.leftJustified(20, u'0');
            flags[i] = on ? u'1' : u'0';
        });
    connect(TeSoundCBox, &QComboBox::activated, this,
            [this](int i) { session_.workstation.reminderSoundItem = i; });
    connect(TestBtn, &QPushButton::clicked, this, &TSteuerForm::TestBtnClick);
    // The dialog is passed as a callback, so that OpenOwnPasswordChange controls when it is shown
    // and can return refusals for display. The form is tested beforehand because the callback
    // dereferences it.
    connect(PassWBtn, &QPushButton::clicked, this, [this] {
        if (windows_ && windows_->maPassForm())
            ShowRefusals(OpenOwnPasswordChange(session_, [this] { ShowModal(*windows_->maPassForm()); }));
    });
    connect(UrlAntragBtn, &QPushButton::clicked, this, [this] {
        ShowRefusal(OpenVacationRequest(session_, [this] {
            if (windows_) windows_->ShowVacationRequest(this);
        }));
    });
    connect(EigeneFilterBtn, &QPushButton::clicked, this, [this] {
        if (windows_ && windows_->zusFilterForm())
            ShowRefusal(OpenPersonalFilters(
                session_, [this] { return windows_->zusFilterForm()->ShowLocked(FilterFile::Personal); }));
    });

    // System pages
    connect(AdminPassMEdit1, &QLineEdit::textEdited, this,
            [this](const QString& t) { session_.staff.adminPages.firstPasswordText = t; });
    // Typed text goes into the session at once, where the password check reads it. The textEdited
    // signal stays silent on setText, so ShowSystemPages can refill the fields without coming back
    // here.
    connect(AdminPassMEdit2, &QLineEdit::textEdited, this,
            [this](const QString& t) { session_.staff.adminPages.secondPasswordText = t; });
    connect(AdminPassMEdit1, &QLineEdit::returnPressed, this, [this] { PruefenBtnClick(1); });
    connect(AdminPassMEdit2, &QLineEdit::returnPressed, this, [this] { PruefenBtnClick(2); });
    connect(PruefenBtn1, &QPushButton::clicked, this, [this] { PruefenBtnClick(1); });
    connect(PruefenBtn2, &QPushButton::clicked, this, [this] { PruefenBtnClick(2); });
    // The lambda keeps the button's index and not its opener. The opener is looked up at the
    // click, so one that is registered or replaced later takes effect without a new connection.
    for (int i = 0; i < kAdminButtonCount; ++i)
        connect(AdminButtons[i], &QPushButton::clicked, this,
                [this, i] { OpenAdminDialog(static_cast<AdminButton>(i)); });
}

// The dialogs that exist; the others' buttons wait for their windows.
void TSteuerForm::ConnectButtonOpeners() {
    // Without links (a test's lone form) the buttons open nothing.
    SettingsWindowLinks* w = windows_;
    // The synchronisation test stands first here, so the notice appears even when there is no
    // employee list window to open. For the two password dialogs further down it stands last and
    // is reached only if their window exists.
    SetButtonOpener(AdminButton::EmployeeList, [this, w] {
        if (TellWithoutSync(session_) || !w || !w->mListeForm()) return;
        w->mListeForm()->ShowLocked();
    });
    SetButtonOpener(AdminButton::EmployeeLongNames, [w] {
        if (w && w->maLBezForm()) ShowModal(*w->maLBezForm());
    });
    SetButtonOpener(AdminButton::EmployeeContacts, [this, w] {
        if (!w || !w->maTelefForm()) return;
        // The chosen contact is forgotten only when the dialog returns 1; with other results the
        // key stays in the session.
        if (w->maTelefForm()->ShowLocked() == 1) session_.staff.contacts.chosenKey.clear();
    });
    SetButtonOpener(AdminButton::EmployeeWeekPlans, [w] {
        if (w) w->ShowEmployeeWeekPlans();
    });
    SetButtonOpener(AdminButton::NewEmployeeList, [this, w] {
        if (!w || !w->maOpenForm()) return;
        // The mode has to be in the session before the dialog starts, because ShowModal returns
        // only after it has been closed.
        session_.dataFolderDialog.newFolderMode = 1;
        ShowModal(*w->maOpenForm());
    });
    SetButtonOpener(AdminButton::SchoolHolidays, [w] {
        if (w && w->ferienForm()) w->ferienForm()->ShowModalLocked();
    });
    SetButtonOpener(AdminButton::ReleaseFileLocks, [this] { ChgResetBtnClick(); });
    SetButtonOpener(AdminButton::AppointmentExport, [w] {
        if (w) w->ShowAppointmentExport();
    });
    // The windows of vacation and time recording exist only beside the main window.
    if (w) {
        // These two openers use w without a test, which holds because they are registered only
        // when it is set. Without links they stay empty and ShowSystemPages keeps both buttons
        // disabled, whereas the openers that test w themselves leave their buttons enabled once
        // unlocked and simply do nothing.
        SetButtonOpener(AdminButton::SickLeaveYearOverview, [w] { w->ShowSickLeaveYearOverview(); });
        SetButtonOpener(AdminButton::TimeRecording, [w] { w->ShowTimeRecordingMenu(); });
    }
    SetButtonOpener(AdminButton::AdminPasswords, [this, w] {
        if (w && w->adminPassForm() && !TellWithoutSync(session_)) w->adminPassForm()->ShowLocked();
    });
    SetButtonOpener(AdminButton::EmployeePasswords, [this, w] {
        if (w && w->maPwResetForm() && !TellWithoutSync(session_)) ShowModal(*w->maPwResetForm());
    });
    SetButtonOpener(AdminButton::SharedFilters, [w] {
        if (w && w->zusFilterForm()) w->zusFilterForm()->ShowLocked(FilterFile::Shared);
    });
    SetButtonOpener(AdminButton::InternalDefaults, [w] {
        if (w && w->vorgabeForm()) w->vorgabeForm()->ShowEditing();
    });
    // On true the whole form is redrawn from the session, including whether the choices for
    // sending and uploading PDF files are enabled. The upload connection below works the same way.
    SetButtonOpener(AdminButton::EmailConnection, [this, w] {
        if (w && w->ShowMailConnection()) ShowState();
    });
    SetButtonOpener(AdminButton::FtpConnection, [this, w] {
        if (w && w->ShowUploadConnection()) ShowState();
    });
    SetButtonOpener(AdminButton::Backup, [this, w] {
        if (!w || !w->backupForm()) return;
        ShowModal(*w->backupForm());
        // The status is determined again once the backup dialog has closed, and the labels on both
        // system pages then show the new result instead of waiting for the next timer tick.
        ShowRefusals(CheckBackup(session_, BackupCheck::StatusOnly).refusals);
        ShowBackupStatus();
    });
    SetButtonOpener(AdminButton::PublicHolidays, [w] {
        if (w && w->feiertagForm()) w->feiertagForm()->ShowModalLocked();
    });
    SetButtonOpener(AdminButton::VacationAccounts, [this, w] {
        if (w) w->ShowVacationAccounts(this);
    });
    SetButtonOpener(AdminButton::SystemOptions, [w] {
        if (w && w->zRaumForm()) w->zRaumForm()->ShowModalLocked();
    });
    SetButtonOpener(AdminButton::WebSettings, [w] {
        if (w) w->ShowWebSettings();
    });
    SetButtonOpener(AdminButton::EventLog, [w] {
        if (w) w->ShowEventLog();
    });
    SetButtonOpener(AdminButton::DayWeekStatistics, [w] {
        if (w) w->ShowDayWeekStatistics();
    });
    SetButtonOpener(AdminButton::MonthYearStatistics, [w] {
        if (w) w->ShowMonthYearStatistics();
    });
    SetButtonOpener(AdminButton::AppointmentChangeHistory, [w] {
        if (w) w->ShowAppointmentChangeHistory();
    });
}

// Refusals are shown first and the number of cleared locks after them, so the user learns the
// count even if some locks could not be removed.
void TSteuerForm::ChgResetBtnClick() {
    const LocksCleared cleared = ClearAllLocks(session_);
    ShowRefusals(cleared.refusals);
    ShowMessageDialog(LocksClearedText(cleared.count));
}

// The leading :: in the call selects the free function. Without it the name would resolve to this
// member, which takes one argument, and the call would not compile.
void TSteuerForm::ShowHelpTopic(int topic) {
    ::ShowHelpTopic(session_, topic);
}

void TSteuerForm::ShowHelpFileLocation() {
    ShowMessageDialog(HelpFileLocationText(CommonHelpFolder()));
}

// Replaces an earlier opener of the same button and updates the buttons at once, since a button
// without an opener is disabled. All pages must have been built before the first call.
void TSteuerForm::SetButtonOpener(AdminButton button, std::function<void()> opener) {
    openers_[static_cast<int>(button)] = std::move(opener);
    ShowSystemPages();
}

// The lock state is tested again at the moment of opening, so that it does not depend on the
// button's enabled state being up to date. A button without an opener does nothing.
void TSteuerForm::OpenAdminDialog(AdminButton button) {
    const auto& opener = openers_[static_cast<int>(button)];
    if (opener && AdminButtonUnlocked(session_.staff.adminPages, button)) opener();
}

void TSteuerForm::AuswahlListViewClick(int row) {
    // A row of -1, which Qt returns for an item that is not at the top level, is ignored, as is a
    // row without a page.
    if (row < 0 || row >= PageControl1->count()) return;
    session_.workstation.shownPage = row;
    PageControl1->setCurrentIndex(row);
    // Setting the current item would emit currentItemChanged and lead back into this method.
    const QSignalBlocker block(AuswahlListView);
    AuswahlListView->setCurrentItem(AuswahlListView->topLevelItem(row));
}

// Brings the dialog up to date at each opening. PrepareSettingsWindow has to run before ShowState,
// which merely displays what the session holds, and locking at the start means that an unlock from
// an earlier opening does not carry over. The dialog then starts on the first page with the focus
// in the page list.
void TSteuerForm::showEvent(QShowEvent* event) {
    shown_ = true;
    LockSystemPages(session_);
    ShowRefusals(PrepareSettingsWindow(session_, logicalDpiX()));
    ShowBackupStatus();
    backupAgeTimer_->start();
    for (int i = 0; i < kAdminButtonCount; ++i)
        AdminButtons[i]->setText(AdminButtonCaption(session_, static_cast<AdminButton>(i)));
    // The caption uses the fifth kind name, index 4. With four names or fewer the name is left
    // blank instead of reading past the end of the list.
    CBoxNurUrlaub->setText(QStringLiteral("&Nur Terminart  %1  anzeigen")
                               .arg(session_.folderSettings.KindNames.Count() > 4
                                        ? session_.folderSettings.KindNames[4]
                                        : QString()));
    const FolderSettings& z = session_.folderSettings;
    // Colours are read for all twenty kinds, but the list of names can be shorter: with 8 names,
    // the fields from i = 8 on get an empty tooltip.
    for (int i = 0; i < 20; ++i) {
        SetColours(TArtSText[i], ToQColor(z.KindColour[i]), ToQColor(z.KindTextColour[i]));
        TArtSText[i]->setToolTip(i < z.KindNames.Count() ? z.KindNames[i] : QString());
    }
    StaticText20->setText(QStringLiteral("max.ca. ") + QString::number(session_.main.rowsThatFit));
    ShowState();
    AuswahlListViewClick(0);
    AuswahlListView->setFocus();
    QDialog::showEvent(event);
}

// Copies the session into the controls and is called again after actions that change several
// values at once. Values are set through SetChecked, SetIndex or a local blocker, so showing them
// does not trigger the side effects tied to a user's change. A control added to the form needs its
// line here or in PlainFlags.
void TSteuerForm::ShowState() {
    const WorkstationSettings& s = session_.workstation;
    for (const auto& [box, field] : PlainFlags()) SetChecked(box, s.*field);
    SetChecked(CBoxMonMinus, s.monthShowsPreviousMonthDays);
    SetChecked(CBoxMonPlus, s.monthShowsNextMonthDays);
    SetChecked(CBoxWocMinus, s.weekShowsPreviousMonthDays);
    SetChecked(CBoxWocPlus, s.weekShowsNextMonthDays);
    SetColours(FarbeWTrennSText, ToQColor(s.weekSeparatorColour), Qt::black);

    {
        // Emptying and refilling the box moves its index, so the signals stay blocked until the
        // stored index is set again. That index can be set only after the entries are in place.
        const QSignalBlocker block(BreiteMainCBox);
        BreiteMainCBox->clear();
        BreiteMainCBox->addItems(s.extraWidthItems);
        BreiteMainCBox->setCurrentIndex(s.extraWidthItem);
        BreiteMainCBox->setEnabled(s.extraWidthEnabled);
    }
    StaticText19->setText(s.extraWidthCentimetres);
    SetIndex(AnordnungCBox, s.layoutItem);
    SetIndex(AnzMapsCBox, s.rowsPerPageItem);
    SetChecked(CBoxAbtFarben, s.departmentColours);
    CBoxTBereich->setEnabled(s.departmentColoursInAppointmentAreaEnabled);
    SetIndex(AutoAktuCBox, s.refreshIntervalItem);
    // Qt ignores the attempt to uncheck the marked button of an exclusive group, so the change
    // comes from the button that is set to true. If day is marked and week is stored, the first
    // call has no effect and the second marks week and clears day.
    for (auto [button, on] : {std::pair{RBtnTag, s.startWithDayView},
                              {RBtnWoc, s.startWithWeekView},
                              {RBtnMon, s.startWithMonthView}})
        SetChecked(button, on);

    SetChecked(AutostartInRegCBox, s.startWithSystem);
    // Only the matching button is set, and the group clears the others by itself. A stored value
    // that matches none of the four leaves the marks as they are.
    const std::pair<QRadioButton*, PdfAction> pdf[] = {{PdfEmailRBtn, PdfAction::Email},
                                                       {PdfUpload2RBtn, PdfAction::Upload2},
                                                       {PdfUplNachricht2RBtn, PdfAction::UplNachricht2},
                                                       {PdfNoAction2RBtn, PdfAction::NoAction2}};
    for (const auto& [button, action] : pdf)
        if (s.pdfAction == action) SetChecked(button, true);
    // Being enabled is independent of being chosen: a stored action stays marked even while its
    // button is disabled.
    PdfEmailRBtn->setEnabled(s.pdfEmailEnabled);
    PdfUpload2RBtn->setEnabled(s.pdfUploadEnabled);
    PdfUplNachricht2RBtn->setEnabled(s.pdfUploadWithMessageEnabled);
    SetChecked(CBoxOlDirect, s.outlookExchange);
    SetChecked(CBoxOutlookAuto, s.automaticOutlookExport);
    SetIndex(AutoOutlookComBox, s.outlookExportIntervalItem);

    MaNameSText->setText(s.workstationEmployee);
    ViewMaNameSText->setText(s.workstationEmployeeName);
    SetIndex(WarnzeitCBox, s.reminderLeadTimeItem);
    // For a position past the end, mid returns an empty string, so missing characters count as
    // off. With "101" the boxes 0 and 2 are checked and the boxes from 3 to 19 are not.
    for (int i = 0; i < 20; ++i)
        SetChecked(AlarmCBox[i], s.reminderKindFlags.mid(i, 1) == QLatin1String("1"));
    SetIndex(TeSoundCBox, s.reminderSoundItem);
    UrlAntragBtn->setEnabled(true);
    // Without its window the button could do nothing, so it is disabled; the same goes for the
    // personal filters.
    PassWBtn->setEnabled(windows_ && windows_->maPassForm());
    EigeneFilterBtn->setEnabled(windows_ && windows_->zusFilterForm());

    ShowSystemPages();
}

// Shows the state of the password check on both system pages, which share one caption, one error
// line and one enabled state for the fields. It only displays: the unlocking itself is decided
// elsewhere and read here from the session.
void TSteuerForm::ShowSystemPages() {
    const SystemPagesState& p = session_.staff.adminPages;
    for (auto [edit, text] :
         {std::pair{AdminPassMEdit1, p.firstPasswordText}, {AdminPassMEdit2, p.secondPasswordText}}) {
        edit->setText(text);
        edit->setEnabled(p.passwordFieldsEnabled);
    }
    PruefenBtn1->setText(p.checkButtonCaption);
    PruefenBtn2->setText(p.checkButtonCaption);
    ErrLabel->setText(p.errorText);
    // A button needs both an unlocked state and an opener. The opener table decides which
    // functions exist in this window, the session which of them are unlocked.
    for (int i = 0; i < kAdminButtonCount; ++i)
        AdminButtons[i]->setEnabled(p.Unlocked[i] && static_cast<bool>(openers_[i]));
    // The export depends on the window links alone, not on the password check.
    ExcOutBtn->setEnabled(static_cast<bool>(windows_));
}

// Copies the status already worked out in the session and calculates nothing, so callers refresh
// the session first. Dark red marks a late backup, green one that is not late.
void TSteuerForm::ShowBackupStatus() {
    const BackupState& b = session_.backup;
    for (QLabel* label : {InfoSicherungLabel1, InfoSicherungLabel2}) {
        label->setText(b.statusText);
        SetColours(label, palette().color(QPalette::Window), b.statusLate ? kDarkRed : QColor(0, 128, 0));
    }
}

void TSteuerForm::PruefenBtnClick(int page) {
    // The check finds the entered text in the session, where the textEdited handlers have put it;
    // the page number tells it which field was used.
    ShowRefusal(::CheckAdminPassword(session_, page));
    ShowSystemPages();
    // The check names the field that should get the focus next. With a value other than 1 or 2 the
    // focus stays where it is.
    const int focus = session_.staff.adminPages.focusedPasswordField;
    if (focus == 1) AdminPassMEdit1->setFocus();
    if (focus == 2) AdminPassMEdit2->setFocus();
}

void TSteuerForm::MaWahlBtnClick() {
    TMaWahlForm* choice = windows_ ? windows_->maWahlForm() : nullptr;
    if (!choice) return;
    // The old entry is remembered before the dialog opens, because WorkstationEmployeeChosen needs
    // it afterwards and the session may hold a new one by then. The purpose is likewise set first,
    // so that the shared choice dialog knows what the selection is for.
    const QString previous = session_.workstation.workstationEmployee;
    session_.staff.employeeChoice.purpose = EmployeeChoiceFor::WorkstationEmployee;
    ShowModal(*choice);
    ShowRefusal(WorkstationEmployeeChosen(session_, previous));
    ShowState();
}

void TSteuerForm::FarbeWTrennSTextClick() {
    QColorDialog dialog(ToQColor(session_.workstation.weekSeparatorColour), this);
    // Cancelling keeps the stored colour and the sample as they were.
    if (ShowModal(dialog) != QDialog::Accepted) return;
    session_.workstation.weekSeparatorColour = FromQColor(dialog.selectedColor());
    // Only the sample changes at once; the main view is repainted when the settings are closed.
    SetColours(FarbeWTrennSText, dialog.selectedColor(), Qt::black);
}

void TSteuerForm::RechteCheckBtnClick() {
    if (windows_ && windows_->rechteForm()) ShowModal(*windows_->rechteForm());
}

void TSteuerForm::TestBtnClick() {
    // Plays the entry now shown in the box, by its text and not by the stored index, with the text
    // cut to 20 characters.
    PlayReminderSound(TeSoundCBox->currentText().left(20));
}

void TSteuerForm::CloseBtnClick() {
    // A refusal keeps the dialog open after its reason has been shown. Otherwise close() leads
    // through QDialog's reject() into done(), where the settings are written.
    const Refusal refused = SettingsMayClose(session_);
    ShowRefusal(refused);
    if (!refused) close();
}

// The common end of the dialog, whichever result it closes with. The settings are written after
// the base class has hidden the window, and the timer is stopped first so that no further tick
// refreshes a closed form.
void TSteuerForm::done(int result) {
    backupAgeTimer_->stop();
    QDialog::done(result);
    // Ties the writing to an actual opening: a call without a preceding showEvent saves nothing.
    // Resetting the flag before FormClose keeps a second call from saving twice.
    if (!shown_) return;
    shown_ = false;
    FormClose();
}

void TSteuerForm::FormClose() {
    // Changes have been in the session since the user made them; this is the point where they are
    // stored. A failure is reported, but the view is repainted all the same, because the session
    // values are already in use.
    ShowRefusal(WriteWorkstationSettings(session_));
    // The ticker line reset and the current view repainted.
    if (windows_)
        windows_->PaintCurrentView();
    else
        RepaintByViewMode(session_);
}
