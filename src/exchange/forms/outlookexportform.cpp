/*
 * Shows one employee's appointments for the session's shown month and saves them as a CSV file or
 * an Excel workbook. Showing the dialog resets it and fills in month, year and employee; the
 * display button then builds listing_, whose lines go to the text box and whose rows go to the
 * save handlers. The chosen employee lives in the session, so it outlasts the dialog, while the
 * handlers read the key back from a hidden label. Whenever the employee changes, the old listing
 * must be dropped, because file names are built from the current label and not from the listing.
 */
#include "exchange/forms/outlookexportform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "appointments/dayeditgates.h"
#include "appointments/eventlog.h"
#include "appointments/forms/editrightview.h"
#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/shownmonth.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "office/officesession.h"
#include "platform/clock.h"
#include "recurring/forms/runwidgets.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/passwords.h"

// Builds the widgets, lays them out and connects the buttons; the employee and the month are
// filled in later by showEvent. employeeChoice may be null, in which case the choose button does
// nothing.
TExpOutlookForm::TExpOutlookForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent)
    : QDialog(parent),
      MonatSText(new QLabel(this)),
      JahrSText(new QLabel(this)),
      MaNameSText(new QLabel(this)),
      ViewMaNameSText(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      ChooseBtn(new QPushButton(QStringLiteral("&Auswählen"), this)),
      AuslesBtn(new QPushButton(QStringLiteral("&Termine anzeigen"), this)),
      SaveCSVBtn(new QPushButton(QStringLiteral("&In Textddatei speichern ( *.csv )"), this)),
      SaveExcBtn(new QPushButton(QStringLiteral("In &Exceldatei speichern"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Schließen"), this)),
      HilfeImage(new QPushButton(QStringLiteral("?"), this)),
      ExcOutREdit(ProtocolBox(this)),
      ProgressBar1(new QProgressBar(this)),
      session_(session),
      employeeChoice_(employeeChoice) {
    setWindowTitle(QStringLiteral("   Termine exportieren für Import in Outlook"));
    setObjectName(QStringLiteral("ExpOutlookForm"));
    // Holds the employee key for the handlers, while ViewMaNameSText shows the readable name. Both
    // must be set together.
    MaNameSText->hide();
    ProgressBar1->hide();
    // A fixed-pitch font gives each character the same width, so text padded with spaces lines up
    // in columns.
    ExcOutREdit->setFont(QFont(QStringLiteral("Courier New"), 9));
    ExcOutREdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ExcOutREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QLabel* l : {MonatSText, JahrSText, ViewMaNameSText}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    MonatSText->setMinimumWidth(28);
    JahrSText->setMinimumWidth(44);
    ViewMaNameSText->setMinimumWidth(200);

    auto* month = new QHBoxLayout;
    month->addWidget(new QLabel(QStringLiteral("Monat und Jahr für Datenexport :"), this));
    month->addWidget(MonatSText);
    month->addWidget(JahrSText);
    month->addSpacing(24);
    month->addWidget(new QLabel(QStringLiteral("für Mitarbeiter(in)"), this));
    month->addWidget(ViewMaNameSText);
    month->addWidget(ChooseBtn);
    month->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(AuslesBtn);
    actions->addWidget(SaveCSVBtn);
    actions->addWidget(SaveExcBtn);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(month);
    layout->addLayout(actions);
    layout->addWidget(ErrLabel);
    // The stretch factor of 1 hands spare height to the text box when the dialog grows.
    layout->addWidget(ExcOutREdit, 1);
    AddRunButtons(layout, nullptr, HilfeImage, nullptr, CancelBtn, ProgressBar1);
    resize(960, 520);

    connect(ChooseBtn, &QPushButton::clicked, this, &TExpOutlookForm::ChooseBtnClick);
    connect(AuslesBtn, &QPushButton::clicked, this, &TExpOutlookForm::AuslesBtnClick);
    connect(SaveCSVBtn, &QPushButton::clicked, this, &TExpOutlookForm::SaveCSVBtnClick);
    connect(SaveExcBtn, &QPushButton::clicked, this, &TExpOutlookForm::SaveExcBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, 95); });
}

// Runs on showing, not just on construction, because the shown month may have changed since the
// last opening. A listing left from then is discarded first.
void TExpOutlookForm::showEvent(QShowEvent* event) {
    ShowInRed(ErrLabel);
    ClearResult();
    MonatSText->setText(TwoDigits(session_.view.shownMonth));
    JahrSText->setText(QString::number(session_.view.shownYear));
    // Taken by reference, so the default below is stored in the session as well. The workstation's
    // employee is used only while no key has been chosen; an earlier choice is kept.
    OutlookExportChoice& chosen = session_.exchange.outlookExport;
    if (chosen.employeeKey.isEmpty()) {
        chosen.employeeKey = session_.workstation.workstationEmployee;
        chosen.displayName = session_.workstation.workstationEmployeeName;
    }
    MaNameSText->setText(chosen.employeeKey);
    ViewMaNameSText->setText(chosen.displayName);
    QDialog::showEvent(event);
}

// Keeps listing_, the text box and the CSV button in step: with no rows left, the button is
// disabled too.
void TExpOutlookForm::ClearResult() {
    listing_ = {};
    ErrLabel->clear();
    ExcOutREdit->clear();
    SaveCSVBtn->setEnabled(false);
    ProgressBar1->setValue(0);
}

void TExpOutlookForm::ChooseBtnClick() {
    TMaWahlForm* chooser = employeeChoice_;
    if (!chooser) return;
    OutlookExportChoice& chosen = session_.exchange.outlookExport;
    // A copy, not a reference: the callback below overwrites chosen.employeeKey, and the old value
    // is needed for the comparison at the end.
    const QString previous = chosen.employeeKey;
    // The first callback stores key and name together in the session; the second opens the chooser
    // modally. If no choice is delivered, both values stay as they were and the labels are simply
    // set again.
    ChooseEmployee(
        session_, EmployeeChoiceFor::AppointmentExport,
        [&chosen](const QString& key, const QString& name) {
            chosen.employeeKey = key;
            chosen.displayName = name;
        },
        [&] { ShowModal(*chooser); });
    MaNameSText->setText(chosen.employeeKey);
    ViewMaNameSText->setText(chosen.displayName);
    // Choosing the same employee again keeps the listing. For another one it must go, or the CSV
    // handler would save the old rows under the new employee's key.
    if (chosen.employeeKey != previous) ClearResult();
}

// Builds the listing from the session's month data for the employee in the hidden label. Clearing
// comes first, so each early return leaves an empty result instead of an older one.
void TExpOutlookForm::AuslesBtnClick() {
    ClearResult();
    const QString key = MaNameSText->text();
    if (key.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Bitte Mitarbeiter auswählen !"));
        ChooseBtn->setFocus();
        return;
    }
    // The right check below receives the session but no key, so the employee is entered there
    // beforehand. The entry remains even when the right is refused.
    session_.view.currentEmployeeKey = key;
    if (!EditRightGranted(session_, EditRightFor::ShownEmployee)) return;

    OutlookExportInput in;
    in.year = session_.view.shownYear;
    in.month = session_.view.shownMonth;
    in.employeeKey = key;
    const QString monthFile = MonthFileName(in.year, in.month);
    // Without a month file, monthLines stays empty, but the listing is still built from the
    // remaining input. The file is only tested for existence here; the entries come from the
    // session.
    if (QFileInfo::exists(MonthFilePath(session_, in.year, in.month))) {
        const QString lock = DataFilePath(session_, MonthLockName(in.year, in.month));
        if (QFileInfo::exists(lock)) {
            ShowBusyCursor(true);
            // Waits at most twice and tests the lock before each wait. If it vanishes during the
            // first wait, the second is skipped; if it is still there after both, the run
            // continues anyway.
            for (int i = 0; i < 2 && QFileInfo::exists(lock); ++i) Clock::Wait(1000);
            ShowBusyCursor(false);
        }
        in.monthLines = session_.shownMonth.monthEntries;
        LogEvent(session_, QStringLiteral("expoutl einlesen %1").arg(monthFile));
    }
    in.monthDescriptions = session_.shownMonth.monthDescriptions;
    in.longNames = session_.employeeLists.longNames;
    in.kindNames = session_.folderSettings.KindNames;
    // Private entries are enabled for the listing only if the employee has no password.
    in.showsPrivate = EmployeeHasNoPassword(session_, key);
    listing_ = ListOutlookExport(in);
    ExcOutREdit->setPlainText(listing_.lines.join(u'\n'));
    // Counts the display lines, so an empty result reads "0 Termine gefunden" and leaves the CSV
    // button disabled.
    ErrLabel->setText(QStringLiteral("%1 Termine gefunden").arg(listing_.lines.size()));
    SaveCSVBtn->setEnabled(!listing_.lines.isEmpty());
}

// Returns the chosen path, or an empty string if the dialog is cancelled; both save handlers treat
// empty as a silent stop.
QString TExpOutlookForm::AskFileName(const QString& title, const QString& proposed) {
    QFileDialog dialog(this, title, QString(), QString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposed);
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void TExpOutlookForm::SaveCSVBtnClick() {
    // The button is enabled by the display lines, whereas this guard tests the rows that are
    // actually written.
    if (listing_.rows.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Es sind keine Termine zum Exportieren vorhanden!"));
        return;
    }
    // Read once, so that the file name and the note passed to the writer carry the same time even
    // if the file dialog stays open for long.
    const QDateTime now = Clock::Now();
    const QString key = MaNameSText->text();
    const QString path =
        AskFileName(QString(), OutlookExportFileName(key, session_.view.shownYear, session_.view.shownMonth,
                                                     now, QStringLiteral(".csv")));
    if (path.isEmpty()) return;
    ProgressBar1->setMaximum(listing_.rows.size());
    ProgressBar1->show();
    const bool saved = SaveOutlookCsv(path, listing_.rows, OutlookExportNote(key, now));
    // The bar jumps from empty to full here, since the writer is given no progress callback.
    ProgressBar1->setValue(listing_.rows.size());
    ProgressBar1->hide();
    if (!saved) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht gespeichert werden.").arg(path));
        return;
    }
    ShowMessageDialog(QStringLiteral("Termine sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}

void TExpOutlookForm::SaveExcBtnClick() {
    const QDateTime now = Clock::Now();
    const QString path =
        AskFileName(QStringLiteral(" Speichern als"),
                    OutlookExportFileName(MaNameSText->text(), session_.view.shownYear,
                                          session_.view.shownMonth, now, QStringLiteral(".xlsx")));
    if (path.isEmpty()) return;
    // The extra 30 keeps the maximum above zero: with 0 rows it is 30, whereas Qt shows a bar with
    // minimum and maximum both 0 as a busy indicator.
    ProgressBar1->setMaximum(listing_.rows.size() + 30);
    ProgressBar1->show();
    ShowBusyCursor(true);
    const bool saved = SaveOutlookWorkbook(
        session_.office.excel, path, OutlookSheetName(session_.view.shownYear, session_.view.shownMonth),
        listing_.rows);
    // Switched back before any message appears, so the user does not face a dialog with the busy
    // cursor.
    ShowBusyCursor(false);
    ProgressBar1->hide();
    // Comes before the return below, so refusals collected by the Excel session are shown after a
    // failed save too; that path has no message of its own.
    ShowRefusals(session_.office.excel.TakeRefusals());
    if (!saved) return;
    ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}
