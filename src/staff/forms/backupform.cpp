/*
 * Drives a two-page dialog over session_.backup. Changes to the controls go straight into that
 * state and raise its settingsChanged flag; showEvent fills the controls from the same state, and
 * done() passes the session to StoreBackupSettings. For a restore, a click on a list line keeps
 * the line's text in chosenEntry_, and FindRestoreSource turns that text into source and target
 * folders, once to show them and again when the restore starts. Both pages share the two lists and
 * the progress bar. The filling_ flag and signal blockers keep changes made by the code from being
 * taken for the user's.
 */
#include "staff/forms/backupform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/backup.h"
#include "core/folderpicker.h"
#include "core/forms/messagebox.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/refusalview.h"
#include "core/mainstate.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

// Returns the pointer it was given, so that it can wrap a new expression; the object name makes
// the label reachable through findChild and style sheets.
QLabel* Named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// ModeClick leaves at most one box ticked, so the order of the tests decides nothing in normal
// use. With no box ticked the result is None, and StartWdherstBtnClick passes that on to
// RestoreFiles as it is.
RestoreMode ModeOf(const TBackupForm& f) {
    if (f.NurTermineAktMonatCBox->isChecked()) return RestoreMode::CurrentMonth;
    if (f.NurTermineCBox->isChecked()) return RestoreMode::ChangedAppointments;
    if (f.TermineMitarbeiterCBox->isChecked()) return RestoreMode::ChangedAll;
    if (f.AlleDateienCBox->isChecked()) return RestoreMode::AllFiles;
    return RestoreMode::None;
}

}  // namespace

// Most widgets are created without a parent; adding them to a layout or a tab hands them to Qt's
// ownership, so a widget left out of the layouts would neither show nor be deleted.
TBackupForm::TBackupForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("BackupForm"));
    setWindowTitle(QStringLiteral("  VELORIN - Datensicherung"));
    resize(960, 600);

    PageControl1 = new QTabWidget(this);
    auto* backupPage = new QWidget;
    auto* restorePage = new QWidget;
    PageControl1->addTab(backupPage, QStringLiteral("  Daten sichern          "));
    PageControl1->addTab(restorePage, QStringLiteral("  Daten wiederherstellen        "));

    BackupCBox = new QCheckBox(QStringLiteral("  Automatische Datensicherung aktivieren"));
    BkpIntervallCBox = new QComboBox;
    // The state keeps the line's index, not the hours: index 3 stands for 8 hours. Inserting or
    // reordering entries changes the meaning of an intervalItem already set.
    BkpIntervallCBox->addItems({"1", "2", "4", "8", "12", "24"});
    AnzBkpOrdnerCBox = new QComboBox;
    // Kept by index too, in folderCountItem: index 1 is the line "4".
    AnzBkpOrdnerCBox->addItems({"2", "4", "6", "8"});
    BkpOrdnerEdit = new QLineEdit;
    BkpOrdnerEdit->setReadOnly(true);
    ChgBkpOrdnerBtn = new QPushButton(QStringLiteral("..."));
    ChgBkpOrdnerBtn->setToolTip(QStringLiteral("Ordner wählen"));
    ChgBkpOrdnerBtn->setFixedWidth(40);
    Nur1PCBkpCBox = new QCheckBox(QStringLiteral(
        " Das automatische Backup soll nur durch den angezeigten  PC / Benutzer ausgeführt werden"));
    Label22 = Named(new QLabel, "Label22");
    Label22->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BkpDurchPCSBtn = new QPushButton(QStringLiteral("&Zu diesem  PC wechseln"));
    DelSBtn = new QToolButton;
    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setToolTip(QStringLiteral("PC / Benutzername entfernen"));
    LastBkpLabel = Named(new QLabel, "LastBkpLabel");
    LastBkpOrdnerEdit = new QLineEdit;
    LastBkpOrdnerEdit->setReadOnly(true);
    StartManBackupBtn = new QPushButton(QStringLiteral("Datensicherung jetzt ausführen"));
    Label3 = Named(new QLabel, "Label3");
    TestAutoBtn = new QPushButton(QStringLiteral("Test Auto."));
    TestAutoBtn->hide();  // for trying the timer's backup by hand

    auto* settings = new QGridLayout(backupPage);
    settings->addWidget(BackupCBox, 0, 0, 1, 4);
    settings->addWidget(new QLabel(QStringLiteral("Sicherung alle (Stunden)")), 1, 0);
    settings->addWidget(BkpIntervallCBox, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("Anzahl Backup-Ordner")), 1, 2);
    settings->addWidget(AnzBkpOrdnerCBox, 1, 3);
    settings->addWidget(new QLabel(QStringLiteral("Backup-Ordner")), 2, 0);
    settings->addWidget(BkpOrdnerEdit, 2, 1, 1, 2);
    settings->addWidget(ChgBkpOrdnerBtn, 2, 3);
    settings->addWidget(Nur1PCBkpCBox, 3, 0, 1, 4);
    auto* pc = new QHBoxLayout;
    pc->addWidget(Label22, 1);
    pc->addWidget(DelSBtn);
    pc->addWidget(BkpDurchPCSBtn);
    settings->addLayout(pc, 4, 0, 1, 4);
    settings->addWidget(new QLabel(QStringLiteral("Letzte Sicherung:")), 5, 0);
    settings->addWidget(LastBkpLabel, 5, 1, 1, 3);
    settings->addWidget(LastBkpOrdnerEdit, 6, 1, 1, 3);
    settings->addWidget(StartManBackupBtn, 7, 0, 1, 2);
    settings->addWidget(Label3, 7, 2, 1, 2);
    settings->addWidget(TestAutoBtn, 8, 0);
    settings->setRowStretch(9, 1);

    WiederherstellOrdnerLabel = Named(new QLabel, "WiederherstellOrdnerLabel");
    WdhBkpOrdnerLabel = Named(new QLabel, "WdhBkpOrdnerLabel");
    ZielOrdnerLabel = Named(new QLabel, "ZielOrdnerLabel");
    NurTermineAktMonatCBox = new QCheckBox(CurrentMonthModeCaption());
    NurTermineCBox =
        new QCheckBox(QStringLiteral("  Alle Termindaten wiederherstellen ( nur geänderte Dateien )"));
    TermineMitarbeiterCBox = new QCheckBox(
        QStringLiteral("  Termin- und Mitarbeiterdaten wiederherstellen ( nur geänderte Dateien )"));
    AlleDateienCBox =
        new QCheckBox(QStringLiteral("  Alle Daten im Zielordner wiederherstellen ( alle Dateien )"));
    StartWdherstBtn = new QPushButton(QStringLiteral("&Wiederherstellung starten"));
    Label11 = Named(new QLabel, "Label11");
    auto* restore = new QGridLayout(restorePage);
    restore->addWidget(new QLabel(QStringLiteral("Sicherung:")), 0, 0);
    restore->addWidget(WiederherstellOrdnerLabel, 0, 1);
    restore->addWidget(new QLabel(QStringLiteral("Sicherungsordner:")), 1, 0);
    restore->addWidget(WdhBkpOrdnerLabel, 1, 1);
    restore->addWidget(new QLabel(QStringLiteral("Zielordner:")), 2, 0);
    restore->addWidget(ZielOrdnerLabel, 2, 1);
    int row = 3;
    // The four boxes take grid rows 3 to 6, which leaves row at 7 for the start button and 8 for
    // the stretch. The lambda copies the pointer box, because the loop variable is gone when the
    // click comes.
    for (QCheckBox* box : {NurTermineAktMonatCBox, NurTermineCBox, TermineMitarbeiterCBox, AlleDateienCBox}) {
        restore->addWidget(box, row++, 0, 1, 2);
        connect(box, &QCheckBox::clicked, this, [this, box] { ModeClick(box); });
    }
    restore->addWidget(StartWdherstBtn, row, 0);
    restore->addWidget(Label11, row, 1);
    restore->setRowStretch(row + 1, 1);
    restore->setColumnStretch(1, 1);

    BkpNameLBox = new QListWidget;
    BkpNameLBox->setObjectName(QStringLiteral("BkpNameLBox"));
    BkpAnzTermLBox = new QListWidget;
    BkpAnzTermLBox->setObjectName(QStringLiteral("BkpAnzTermLBox"));
    BkpAnzTermLBox->setMaximumWidth(90);
    // One font for both lists gives their lines the same height, so that a count stands level with
    // its backup.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    BkpNameLBox->setFont(fixed);
    BkpAnzTermLBox->setFont(fixed);
    Label13 = Named(new QLabel, "Label13");
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setValue(0);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Vorhandene Sicherungen")), 0, 0);
    lists->addWidget(Label13, 0, 1);
    lists->addWidget(BkpNameLBox, 1, 0);
    lists->addWidget(BkpAnzTermLBox, 1, 1);
    // Help on the page that shows.
    auto* help = HelpImage(
        session_, [this] { return PageControl1->currentIndex() == 0 ? 952 : 955; }, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(CloseBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    all->addLayout(lists, 1);
    all->addLayout(bottom);

    connect(StartManBackupBtn, &QPushButton::clicked, this, &TBackupForm::StartManBackupBtnClick);
    connect(TestAutoBtn, &QPushButton::clicked, this, &TBackupForm::TestAutoBtnClick);
    connect(StartWdherstBtn, &QPushButton::clicked, this, &TBackupForm::StartWdherstBtnClick);
    connect(ChgBkpOrdnerBtn, &QPushButton::clicked, this, &TBackupForm::ChgBkpOrdnerBtnClick);
    connect(BkpDurchPCSBtn, &QPushButton::clicked, this, &TBackupForm::BkpDurchPCSBtnClick);
    connect(DelSBtn, &QToolButton::clicked, this, &TBackupForm::DelSBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TBackupForm::CloseBtnClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBackupForm::PageControl1Change);
    // currentRowChanged also covers the keyboard. It reports -1 when no line is current, which
    // BkpNameLBoxClick ignores.
    connect(BkpNameLBox, &QListWidget::currentRowChanged, this, &TBackupForm::BkpNameLBoxClick);
    // A count line chooses the backup on its line.
    connect(BkpAnzTermLBox, &QListWidget::currentRowChanged, this, &TBackupForm::BkpNameLBoxClick);
    // A click on the line already current chooses it again.
    connect(BkpNameLBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { BkpNameLBoxClick(BkpNameLBox->row(item)); });
    // A click on a new line emits currentRowChanged and then itemClicked, so BkpNameLBoxClick runs
    // twice with the same row and has to stay repeatable.
    connect(BkpAnzTermLBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { BkpNameLBoxClick(BkpAnzTermLBox->row(item)); });
    // currentIndexChanged also fires when showEvent sets the index, hence the test of filling_;
    // without it, opening the dialog would count as a change. The folder line is redrawn because
    // it names the last folder's number.
    connect(AnzBkpOrdnerCBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) return;
        session_.backup.folderCountItem = i;
        ShowFolderLine();
        SettingsChanged();
    });
    connect(BkpIntervallCBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) return;
        session_.backup.intervalItem = i;
        SettingsChanged();
    });
    // clicked comes from the user only, not from setChecked, so the check boxes need no test of
    // filling_.
    connect(BackupCBox, &QCheckBox::clicked, this, [this](bool on) {
        session_.backup.automaticBackup = on;
        SettingsChanged();
    });
    connect(Nur1PCBkpCBox, &QCheckBox::clicked, this, [this](bool on) {
        session_.backup.oneComputerOnly = on;
        SettingsChanged();
    });
}

// Only raises the flag and stores nothing. showEvent lowers it, so it stands for changes since the
// dialog was last shown.
void TBackupForm::SettingsChanged() {
    session_.backup.settingsChanged = true;
}

// Joins the base folder and the folder count: "/data/" and 4 give " /data/terminbkp1 bis 4 ".
// Nothing is put between folder and name, so the base folder has to bring its own closing slash.
// While the notice flag is set, the warning takes the place of the path.
void TBackupForm::ShowFolderLine() {
    BkpOrdnerEdit->setText(
        session_.main.status.backupFolderNoticeVisible
            ? QStringLiteral(" Von einem Datensicherungsordner kann keine Sicherung erstellt werden !")
            : QStringLiteral(" %1terminbkp1 bis %2 ")
                  .arg(BackupBaseFolder(session_))
                  .arg(BackupFolderCount(session_.backup)));
}

// Rebuilds both lists from the state, which pairs a summary and its count by index. The refill
// drops the current line but leaves chosenEntry_ alone; callers that want no choice left clear it
// themselves.
void TBackupForm::ShowLists() {
    const BackupState& b = session_.backup;
    filling_ = true;
    {
        // Clearing and filling would otherwise report row changes to BkpNameLBoxClick. The
        // blockers silence the list widgets only, not their models, so the views still follow; the
        // inner braces end the blocking right after the refill.
        const QSignalBlocker block1(BkpNameLBox), block2(BkpAnzTermLBox);
        BkpNameLBox->clear();
        BkpNameLBox->addItems(b.backupSummaries);
        BkpAnzTermLBox->clear();
        BkpAnzTermLBox->addItems(b.backupCounts);
    }
    filling_ = false;
    Label13->setText(b.countListCaption);
    LastBkpLabel->setText(b.lastBackupText);
    LastBkpOrdnerEdit->setText(b.lastBackupFolder);
    Label22->setText(b.backupComputer);
}

// Runs at each showing, so a reused form starts from the current state. ListBackups has to come
// before ShowLists, which only displays what the state holds by then.
void TBackupForm::showEvent(QShowEvent* event) {
    BackupState& b = session_.backup;
    filling_ = true;
    BackupCBox->setChecked(b.automaticBackup);
    BkpIntervallCBox->setCurrentIndex(b.intervalItem);
    AnzBkpOrdnerCBox->setCurrentIndex(b.folderCountItem);
    Nur1PCBkpCBox->setChecked(b.oneComputerOnly);
    filling_ = false;
    ShowRefusals(ListBackups(session_));
    ShowLists();
    ShowFolderLine();
    BkpDurchPCSBtn->setEnabled(!IsBackupComputer(b));
    b.settingsChanged = false;
    // This emits currentChanged only if the other page was showing, and PageControl1Change then
    // clears no more than the first page's part. The restore fields are therefore reset here by
    // hand.
    PageControl1->setCurrentIndex(0);
    Label3->clear();
    WiederherstellOrdnerLabel->clear();
    WdhBkpOrdnerLabel->clear();
    ZielOrdnerLabel->clear();
    Label11->clear();
    ProgressBar1->setValue(0);
    StartWdherstBtn->setEnabled(false);
    chosenEntry_.clear();
    QDialog::showEvent(event);
}

// TakeManualBackup runs to its end inside this call; its text reaches Label3 only afterwards,
// while the callback moves the bar in between. The lists are refilled whatever the outcome.
void TBackupForm::StartManBackupBtnClick() {
    ProgressBar1->setValue(0);
    Label3->setText(TakeManualBackup(session_, MessageBoxTalk(), [this](int done, int total) {
        // Whole percent, rounded down: 1 of 3 gives 33, 3 of 12 gives 25. A total of 0 shows 100
        // and avoids a division by zero.
        ProgressBar1->setValue(total > 0 ? done * 100 / total : 100);
        ProgressBar1->repaint();  // the copies run on this thread
    }));
    ShowLists();
}

// Calls MakeBackup directly, without the message boxes and progress callback that a backup by hand
// gets; only refusals are shown.
void TBackupForm::TestAutoBtnClick() {
    ShowRefusals(MakeBackup(session_).refusals);
    ShowLists();
}

// The hint comes before the picker and depends on oneComputerOnly: either the one displayed user
// needs rights to the folder, or all users do. Cancelling the picker or choosing too long a path
// leaves the state as it was.
void TBackupForm::ChgBkpOrdnerBtnClick() {
    BackupState& b = session_.backup;
    ShowMessageDialog(
        b.oneComputerOnly
            ? QStringLiteral(
                  "Hinweis:\nIm Backup-Ordner und den Unterordnern terminbkp1 bis 8\nmuss der oben "
                  "angezeigte "
                  "Benutzer Schreib- und Leserechte haben !!\n\nDer Backup-Ordner muss für den Benutzer "
                  "erreichbar sein.")
            : QStringLiteral(
                  "Hinweis:\nIm Backup-Ordner und den Unterordnern terminbkp1 bis 8\nmüssen alle "
                  "VELORIN-Anwender Schreib- und Leserechte haben !!\n\nDer Backup-Ordner muss für alle "
                  "Anwender erreichbar sein."));
    TSelectDir picker;
    picker.SetRootDir(QStringLiteral("Desktop"));
    picker.SetTitel(QStringLiteral("Backup-Ordner für VELORIN-Datensicherung auswählen"));
    picker.SetStartDir(BackupBaseFolder(session_));
    if (!picker.Execute(session_)) return;
    QString path = picker.SelectedFolder;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // Measured after the closing slashes are cut and before anything is stored: 140 characters
    // pass, 141 are refused.
    if (CharacterCount(path) > 140) {
        ShowMessageDialog(QStringLiteral("Backupordner-Pfad ist zu lang, max. 140 Zeichen"));
        return;
    }
    // The folder is kept in two forms: "/srv/bkp//" becomes "/srv/bkp" in baseFolderText and
    // "/srv/bkp/" in backupBaseFolder. The word "standard" leaves backupBaseFolder empty. Both are
    // set before ShowFolderLine, which asks BackupBaseFolder again.
    b.baseFolderText = path;
    session_.systemSettings.backupBaseFolder = path == QLatin1String("standard") ? QString() : path + u'/';
    ShowFolderLine();
    SettingsChanged();
}

// Only the answer 1 goes on. The button is then disabled, the same state showEvent gives it when
// IsBackupComputer holds for this workstation.
void TBackupForm::BkpDurchPCSBtnClick() {
    if (AskUser(QStringLiteral("Soll die Datensicherung wirklich von diesem PC durchgeführt werden ?"), 10) !=
        1)
        return;
    session_.backup.backupComputer = WorkstationIdentity();
    Label22->setText(session_.backup.backupComputer);
    SettingsChanged();
    BkpDurchPCSBtn->setEnabled(false);
}

// Clears the computer without asking and frees the button to choose one again. If oneComputerOnly
// is still set, CloseBtnClick will not close until a computer is chosen or the box is unticked.
void TBackupForm::DelSBtnClick() {
    session_.backup.backupComputer.clear();
    Label22->clear();
    BkpDurchPCSBtn->setEnabled(true);
    SettingsChanged();
}

// Meeting point of four connections, two from each list. It brings both lists to the same line,
// keeps the line's text as the choice and shows where a restore would read and write; nothing is
// restored yet.
void TBackupForm::BkpNameLBoxClick(int row) {
    if (filling_ || row < 0 || row >= BkpNameLBox->count()) return;
    {
        // Setting the row in the other list would call this method again through
        // currentRowChanged.
        const QSignalBlocker block1(BkpNameLBox), block2(BkpAnzTermLBox);
        BkpNameLBox->setCurrentRow(row);
        // The count list may be shorter than the name list; a line without a count leaves it where
        // it was.
        if (row < BkpAnzTermLBox->count()) BkpAnzTermLBox->setCurrentRow(row);
    }
    chosenEntry_ = BkpNameLBox->item(row)->text();
    const RestoreSource s = FindRestoreSource(session_, chosenEntry_);
    ShowRefusal(s.logRefusal);
    WiederherstellOrdnerLabel->setText(chosenEntry_);
    if (!s.backupFolder.isEmpty()) WdhBkpOrdnerLabel->setText(u' ' + s.backupFolder);
    if (!s.targetFolder.isEmpty()) ZielOrdnerLabel->setText(u' ' + s.targetFolder);
    // Bar and result text belong to an earlier run and would seem to describe the backup just
    // chosen.
    ProgressBar1->setValue(0);
    Label11->clear();
    StartWdherstBtn->setEnabled(true);
}

// Makes the boxes exclusive but, unlike radio buttons, lets the user untick the last one.
// setChecked emits no clicked signal, so clearing the others does not come back here.
void TBackupForm::ModeClick(QCheckBox* box) {
    ProgressBar1->setValue(0);
    Label11->clear();
    if (!box->isChecked()) return;
    for (QCheckBox* other : {NurTermineAktMonatCBox, NurTermineCBox, TermineMitarbeiterCBox, AlleDateienCBox})
        if (other != box) other->setChecked(false);
}

// The lists serve both pages, so a choice made on one is dropped on the way to the other. The
// start button stays disabled until a line is chosen anew.
void TBackupForm::PageControl1Change(int page) {
    {
        const QSignalBlocker block1(BkpNameLBox), block2(BkpAnzTermLBox);
        BkpNameLBox->setCurrentRow(-1);
        BkpAnzTermLBox->setCurrentRow(-1);
    }
    chosenEntry_.clear();
    // The restore fields can wait: they are out of sight now and are cleared on the next change to
    // the second page.
    if (page == 0) {
        Label3->clear();
        return;
    }
    WiederherstellOrdnerLabel->clear();
    WdhBkpOrdnerLabel->clear();
    ZielOrdnerLabel->clear();
    Label11->clear();
    ProgressBar1->setValue(0);
    // Fetched anew on each visit, so a form kept for long does not go on showing the caption from
    // its construction.
    NurTermineAktMonatCBox->setText(CurrentMonthModeCaption());
    StartWdherstBtn->setEnabled(false);
}

// Looks the source up again from chosenEntry_ instead of keeping the result of the click, so the
// restore works with what FindRestoreSource finds now.
void TBackupForm::StartWdherstBtnClick() {
    ProgressBar1->setValue(0);
    Label11->clear();
    const RestoreSource s = FindRestoreSource(session_, chosenEntry_);
    ShowRefusal(s.logRefusal);
    // The tests run from left to right, so the question appears only for a foreign target that
    // exists as a folder. Any answer but 1 ends here, before RestoreFiles is called.
    if (s.foreignTarget && QFileInfo(s.targetFolder).isDir() &&
        AskUser(ForeignTargetQuestion(s.targetFolder), 10) != 1)
        return;
    const RestoreRun run = RestoreFiles(session_, s, ModeOf(*this));
    ShowRefusals(run.refusals);
    Label11->setText(run.resultText);
    // RestoreFiles gets no progress callback, so the bar goes straight to 100 after a run and
    // stays at 0 if none took place.
    ProgressBar1->setValue(run.ran ? 100 : 0);
}

// A backup limited to one computer needs that computer named, so the dialog stays open until one
// is. accept() then leads to done(), where the settings are stored.
void TBackupForm::CloseBtnClick() {
    if (session_.backup.oneComputerOnly && session_.backup.backupComputer.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Es ist kein Backup-PC ausgewählt!"));
        return;
    }
    accept();
}

// The button, Esc and the window's close box all end here, so the settings are handed over on each
// of these ways and none of them discards changes. Storing comes first, so that a refusal appears
// while the dialog is still open.
void TBackupForm::done(int result) {
    ShowRefusal(StoreBackupSettings(session_));
    QDialog::done(result);
}
