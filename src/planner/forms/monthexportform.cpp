/*
 * Lists the appointments of one month as text lines and saves them as a text file or a workbook.
 * The month is the session's own shown month: the arrow buttons move it through Step, and the
 * labels, the listing and the proposed file names read it back from there. AnzeigeSBtnClick fills
 * lines_, which both save methods write out. ClearResult empties lines_ and locks saving whenever
 * the month or the choice of employees changes. userView_ is built from the session at showing and
 * has to be released in done.
 */
#include "planner/forms/monthexportform.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "planner/navigation.h"
#include "platform/clock.h"
#include "recurring/forms/appointmentdeletionform.h"
#include "recurring/forms/runwidgets.h"
#include "recurring/monthexport.h"
#include "recurring/monthexportworkbook.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwords.h"

// employeeChoice is not used for the listing; it is only kept to be handed to the deletion dialog.
// The widgets belong to the dialog as their Qt parent.
TTermAusForm::TTermAusForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent)
    : QDialog(parent),
      session_(session),
      MonatSText(new QLabel(this)),
      JahrSText(new QLabel(this)),
      MonatM_SBtn(ArrowButton(Qt::LeftArrow, this)),
      MonatP_SBtn(ArrowButton(Qt::RightArrow, this)),
      JahrM_SBtn(ArrowButton(Qt::LeftArrow, this)),
      JahrP_SBtn(ArrowButton(Qt::RightArrow, this)),
      AlleRBtn(new QRadioButton(QStringLiteral("alle im Monat vorhandenen Termine"), this)),
      MListeRBtn(new QRadioButton(QStringLiteral("Termine entsprechend aktueller Mitarbeiterauswahl"), this)),
      AuslesREdit(ProtocolBox(this)),
      ErrLabel(new QLabel(this)),
      AnzeigeSBtn(new QPushButton(QStringLiteral("Termine anzeigen"), this)),
      SaveTxtBtn(new QPushButton(QStringLiteral("in Textdatei speichern"), this)),
      SaveExcBtn(new QPushButton(QStringLiteral("in Exceldatei speichern"), this)),
      TermDatDelBtn(new QPushButton(QStringLiteral("Termine löschen"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)),
      HilfeImage(new QPushButton(QStringLiteral("?"), this)),
      ProgressBar1(new QProgressBar(this)),
      employeeChoice_(employeeChoice) {
    setWindowTitle(QStringLiteral("  Termine in Dateien auslesen"));
    setObjectName(QStringLiteral("TermAusForm"));
    // Set once here and not in showEvent, so the user's last choice survives closing and opening
    // the same dialog.
    AlleRBtn->setChecked(true);
    ProgressBar1->hide();
    MonatSText->setMinimumWidth(28);
    JahrSText->setMinimumWidth(44);
    for (QLabel* l : {MonatSText, JahrSText}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }

    auto* month = new QHBoxLayout;
    month->addWidget(new QLabel(QStringLiteral("Monat und Jahr für Datenexport :"), this));
    month->addWidget(MonatM_SBtn);
    month->addWidget(MonatSText);
    month->addWidget(MonatP_SBtn);
    month->addSpacing(12);
    month->addWidget(JahrM_SBtn);
    month->addWidget(JahrSText);
    month->addWidget(JahrP_SBtn);
    month->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(AnzeigeSBtn);
    actions->addWidget(SaveTxtBtn);
    actions->addWidget(SaveExcBtn);
    actions->addStretch();
    actions->addWidget(TermDatDelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(month);
    layout->addWidget(AlleRBtn);
    layout->addWidget(MListeRBtn);
    layout->addLayout(actions);
    layout->addWidget(ErrLabel);
    layout->addWidget(AuslesREdit, 1);
    AddRunButtons(layout, nullptr, HilfeImage, nullptr, CancelBtn, ProgressBar1);
    resize(900, 560);

    // The arrows pass planner navigation functions to Step, which refreshes the labels and drops
    // the old list after each of them.
    connect(MonatM_SBtn, &QToolButton::clicked, this, [this] { Step(&ShowPreviousMonth); });
    connect(MonatP_SBtn, &QToolButton::clicked, this, [this] { Step(&ShowNextMonth); });
    connect(JahrM_SBtn, &QToolButton::clicked, this, [this] { Step(&ShowPreviousYear); });
    connect(JahrP_SBtn, &QToolButton::clicked, this, [this] { Step(&ShowNextYear); });
    // The listed lines hold for the employee choice they were made with, so a click on either
    // button discards them.
    connect(AlleRBtn, &QRadioButton::clicked, this, &TTermAusForm::ClearResult);
    connect(MListeRBtn, &QRadioButton::clicked, this, &TTermAusForm::ClearResult);
    connect(AnzeigeSBtn, &QPushButton::clicked, this, &TTermAusForm::AnzeigeSBtnClick);
    connect(SaveTxtBtn, &QPushButton::clicked, this, &TTermAusForm::SaveTxtBtnClick);
    connect(SaveExcBtn, &QPushButton::clicked, this, &TTermAusForm::SaveExcBtnClick);
    connect(TermDatDelBtn, &QPushButton::clicked, this, &TTermAusForm::TermDatDelBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeImage, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, 9561); });
}

// userView_ is created before the month can be stepped, and the labels are filled after it, so
// they show the view as it then stands. The dialog opens without a list and with saving locked.
void TTermAusForm::showEvent(QShowEvent* event) {
    ShowInRed(ErrLabel);
    userView_.emplace(session_);
    ClearResult();
    ShowMonth();
    QDialog::showEvent(event);
}

// Releases userView_ as soon as the dialog ends, by whichever button, and not only when the dialog
// is destroyed. It comes before QDialog::done, so whoever is told of the end finds it already
// released.
void TTermAusForm::done(int result) {
    userView_.reset();
    QDialog::done(result);
}

void TTermAusForm::ShowMonth() {
    MonatSText->setText(TwoDigits(session_.view.shownMonth));
    JahrSText->setText(QString::number(session_.view.shownYear));
}

// Lines, display and save buttons are reset as one: an enabled save button stands for a list in
// lines_.
void TTermAusForm::ClearResult() {
    lines_.clear();
    AuslesREdit->clear();
    ErrLabel->clear();
    SaveTxtBtn->setEnabled(false);
    SaveExcBtn->setEnabled(false);
}

// The handler changes the month in the session itself. The labels are read from there afterwards,
// so a month step that also changes the year shows in both.
void TTermAusForm::Step(void (*handler)(PlannerLayer&)) {
    handler(session_);
    ShowMonth();
    ClearResult();
}

// Gathers the input, reads the month file, and lists the appointments if the reading worked. There
// are three outcomes: a complete list, a list marked as incomplete, or only a refusal.
void TTermAusForm::AnzeigeSBtnClick() {
    AuslesREdit->clear();
    ErrLabel->clear();
    MonthExportInput in;
    in.year = session_.view.shownYear;
    in.month = session_.view.shownMonth;
    in.allEmployees = AlleRBtn->isChecked();
    // The selection is filled in both modes; allEmployees goes along with it and tells the listing
    // which of the two is meant.
    for (const QString& key : session_.employeeLists.shownEmployees.Lines()) in.selection.insert(key);
    in.longNames = session_.employeeLists.longNames;
    in.kindNames = session_.folderSettings.KindNames;
    // The listing asks this for an employee's key and gets true where the employee has no
    // password.
    in.showsPrivate = [this](const QString& key) { return EmployeeHasNoPassword(session_, key); };
    ShowBusyCursor(true);
    // lacking is kept apart from unread: unread means there is nothing to list, lacking that the
    // file was read but does not hold everything.
    Refusal lacking;
    const Refusal unread =
        ReadExportMonth(session_, in.year, in.month, in.monthLines, in.monthDescriptions, &lacking);
    if (!unread) lines_ = ListMonthAppointments(session_, in);
    // Switched off before the branches, so neither the refusal nor the message below appears under
    // a busy cursor.
    ShowBusyCursor(false);
    if (unread) {
        ShowRefusal(unread);
        return;
    }
    AuslesREdit->setPlainText(lines_.join(u'\n'));
    if (lacking) {
        // Listed all the same: what the file holds may be all there is to save.
        ErrLabel->setText(
            QStringLiteral("%1 Termine gefunden - die Monatsdatei ist unvollständig!").arg(lines_.size()));
        ShowMessageDialog(
            QStringLiteral("Die Liste zeigt nur die Termine, die die Monatsdatei jetzt enthält.\n\n") +
            RefusalTextWhereNoMonthIsKept(lacking));
    } else {
        ErrLabel->setText(QStringLiteral("%1 Termine gefunden").arg(lines_.size()));
    }
    // A month without appointments does not unlock saving.
    if (!lines_.isEmpty()) {
        SaveTxtBtn->setEnabled(true);
        SaveExcBtn->setEnabled(true);
    }
}

// An empty path means that the user cancelled, and nothing changes. After a failed save the button
// stays on, so another place can be tried.
void TTermAusForm::SaveTxtBtnClick() {
    const QString proposed =
        ExportTextFileName(session_.view.shownYear, session_.view.shownMonth, Clock::Now());
    const QString path = QFileDialog::getSaveFileName(this, QString(), proposed);
    if (path.isEmpty()) return;
    if (!SaveExportText(path, lines_)) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht gespeichert werden.").arg(path));
        return;
    }
    ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
    // Off after success until a new listing; the workbook button is independent, so the same list
    // can be saved in both forms.
    SaveTxtBtn->setEnabled(false);
}

void TTermAusForm::SaveExcBtnClick() {
    const QString proposed =
        ExportWorkbookFileName(session_.view.shownYear, session_.view.shownMonth, Clock::Now());
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral(" Speichern als"), proposed);
    if (path.isEmpty()) return;
    // Turned on only after the file dialog has closed and off again before any message, so the
    // user never answers a window under it.
    ShowBusyCursor(true);
    // The session's month still fits lines_ here, because Step clears the lines and locks this
    // button at each change of month.
    const bool saved =
        SaveExportWorkbook(path, session_.view.shownYear, session_.view.shownMonth, Clock::Now(), lines_);
    ShowBusyCursor(false);
    if (!saved) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht gespeichert werden.").arg(path));
        return;
    }
    ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
    SaveExcBtn->setEnabled(false);
}

void TTermAusForm::TermDatDelBtnClick() {
    AuslesREdit->clear();
    ErrLabel->clear();
    // A local object is enough, since ShowModal returns only when the deletion dialog has been
    // closed.
    TTermDatDelForm deletion(session_, employeeChoice_, this);
    ShowModal(deletion);
}
