/*
 * Runs one of two searches from a dialog and lets the hits be saved, printed or opened.
 * SucheBtnClick clears old output, checks the search text and branches: SearchEmployee turns the
 * planner to the page of the next matching employee and marks the row, while SearchAppointmentText
 * fills request_ and result_. The list box shows result_.shownLines, and its row number is used as
 * index into result_.workingLines, so list and result_ have to be filled and cleared together.
 * Saving, printing and the two ways of opening a day work from that stored result. Reset brings
 * the dialog back to its state before a search and also runs on closing.
 */
#include "planner/forms/employeesearchform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/mainlayout.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "planner/plannerstate.h"
#include "platform/clock.h"
#include "recurring/forms/founddayform.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/employees.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/founddaywindow.h"

namespace {
// The limit counts characters and does not insist on digits; what was typed is judged later by
// CheckSearchPeriod, when the search starts.
QLineEdit* TwoDigitEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(2);
    edit->setFixedWidth(32);
    return edit;
}
}  // namespace

// Each widget gets the dialog as parent, so Qt deletes them with it and the layouts below only
// place them. windows may be null: each use of windows_ tests it first, and then the marker, the
// employee choice and the found day window are left out.
TMaSuchForm::TMaSuchForm(Session& session, EmployeeSearchLinks* windows, QWidget* parent)
    : QDialog(parent),
      session_(session),
      MaRBtn(new QRadioButton(QStringLiteral("Mitarbeiter suchen"), this)),
      TMonatRBtn(new QRadioButton(this)),
      TJahrRBtn(new QRadioButton(QStringLiteral("Terminbeschreibung suchen im Zeitraum"), this)),
      MaSuchMEdit(new QLineEdit(this)),
      SucheBtn(new QPushButton(QStringLiteral("&Suche starten"), this)),
      SucheneuBtn(new QPushButton(QStringLiteral("&Neue Suche"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Sc&hließen"), this)),
      ErrLabel(new QLabel(this)),
      StaticText3(new QLabel(QStringLiteral("Gefundene Termine"), this)),
      LangBezLBox(new QListWidget(this)),
      ProgressBar1(new QProgressBar(this)),
      TabCopyBtn(new QPushButton(QStringLiteral("&Speichern"), this)),
      TabPrintBtn(new QPushButton(QStringLiteral("&Drucken"), this)),
      TagWahlBtn(new QPushButton(QStringLiteral("&Tag für Anzeige wählen"), this)),
      MaNameSText(new QLabel(this)),
      Label8(new QLabel(this)),
      ChooseBtn(new QPushButton(QStringLiteral("&Auswählen"), this)),
      DelSBtn(new QToolButton(this)),
      MonvonEdit(TwoDigitEdit(this)),
      JahvonEdit(TwoDigitEdit(this)),
      MonbisEdit(TwoDigitEdit(this)),
      JahbisEdit(TwoDigitEdit(this)),
      Label5(new QLabel(this)),
      Label6(new QLabel(this)),
      windows_(windows) {
    setObjectName(QStringLiteral("MaSuchForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter oder Termine suchen"));
    // The upper limit is kept while typing; the lower one of two characters is tested in
    // SucheBtnClick.
    LimitCharacters(MaSuchMEdit, 10);
    SucheneuBtn->setEnabled(false);
    ErrLabel->setAlignment(Qt::AlignCenter);
    // Without this a label does not paint its own Window colour, and the grey set below would not
    // be seen.
    ErrLabel->setAutoFillBackground(true);
    QPalette errPalette = ErrLabel->palette();
    errPalette.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    errPalette.setColor(QPalette::WindowText, QColor(0xB9, 0, 0));
    ErrLabel->setPalette(errPalette);
    // A fixed pitch keeps equal character positions of the hit lines under one another.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);  // stands for "Courier New"
    LangBezLBox->setFont(fixed);
    QPalette listPalette = LangBezLBox->palette();
    listPalette.setColor(QPalette::Base, QColor(0xD8, 0xD8, 0xD8));
    LangBezLBox->setPalette(listPalette);
    // Only a starting range; SearchAppointmentText sets the maximum anew to the number of months
    // searched.
    ProgressBar1->setRange(0, 12);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    TabCopyBtn->setToolTip(QStringLiteral("Gefundene Termine in Textdatei"));
    TabPrintBtn->setToolTip(QStringLiteral("Gefundene Termine drucken"));
    // These three labels are in no layout, so they have to be hidden explicitly, or they would
    // appear in the dialog's top left corner. MaNameSText still matters: SearchAppointmentText
    // reads the employee key from it.
    MaNameSText->hide();
    Label5->hide();
    Label6->hide();
    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setToolTip(QStringLiteral("Mitarbeiter-Auswahl löschen"));
    DelSBtn->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    // The three radio buttons share one parent, which makes them exclude each other without a
    // button group.
    auto* modes = new QVBoxLayout;
    modes->addWidget(MaRBtn);
    modes->addWidget(TMonatRBtn);
    modes->addWidget(TJahrRBtn);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("von"), this));
    period->addWidget(MonvonEdit);
    period->addWidget(JahvonEdit);
    period->addWidget(new QLabel(QStringLiteral("bis"), this));
    period->addWidget(MonbisEdit);
    period->addWidget(JahbisEdit);
    period->addWidget(new QLabel(QStringLiteral("mm        yy"), this));
    period->addStretch();
    auto* text = new QHBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("Suchbegriff"), this));
    text->addWidget(MaSuchMEdit);
    text->addWidget(new QLabel(QStringLiteral("min 2 Zeichen "), this));
    text->addWidget(new QLabel(QStringLiteral("max 10 Zeichen "), this));
    text->addStretch();
    auto* employee = new QHBoxLayout;
    employee->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), this));
    employee->addWidget(Label8, 1);
    employee->addWidget(DelSBtn);
    employee->addWidget(ChooseBtn);
    employee->addWidget(new QLabel(QStringLiteral("leer = bei allen"), this));
    auto* searchButtons = new QHBoxLayout;
    searchButtons->addWidget(SucheBtn);
    searchButtons->addWidget(SucheneuBtn);
    searchButtons->addWidget(ProgressBar1, 1);
    auto* listHead = new QHBoxLayout;
    listHead->addWidget(StaticText3, 1);
    listHead->addWidget(new QLabel(QStringLiteral("~ = wdk.Termine"), this));
    auto* outputButtons = new QHBoxLayout;
    outputButtons->addWidget(TagWahlBtn);
    outputButtons->addWidget(new QLabel(QStringLiteral("mit Doppelklick Tagestermine anzeigen"), this));
    outputButtons->addStretch();
    outputButtons->addWidget(TabCopyBtn);
    outputButtons->addWidget(TabPrintBtn);
    outputButtons->addWidget(CancelBtn);

    // The hit list is the only row with a stretch factor, so it takes the height gained when the
    // dialog grows.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(period);
    layout->addLayout(employee);
    layout->addLayout(text);
    layout->addLayout(searchButtons);
    layout->addWidget(ErrLabel);
    layout->addLayout(listHead);
    layout->addWidget(LangBezLBox, 1);
    layout->addLayout(outputButtons);
    resize(820, 560);

    connect(SucheBtn, &QPushButton::clicked, this, &TMaSuchForm::SucheBtnClick);
    // Enter in the search text starts the search once, through the default button.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    SucheBtn->setDefault(true);
    connect(SucheneuBtn, &QPushButton::clicked, this, &TMaSuchForm::SucheneuBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // An employee filter applies only to appointment searches, so this mode locks the choice
    // buttons and clears earlier input and hits. The signal is clicked, which comes from the user
    // and not from setChecked; code that checks a radio button must therefore set the dependent
    // buttons itself, as showEvent does.
    connect(MaRBtn, &QRadioButton::clicked, this, [this] {
        DelSBtn->setEnabled(false);
        ChooseBtn->setEnabled(false);
        Reset(true);
    });
    // Going to either appointment mode keeps the search text, the hits and the chosen employee;
    // only the message is dropped.
    for (QRadioButton* mode : {TMonatRBtn, TJahrRBtn})
        connect(mode, &QRadioButton::clicked, this, [this] {
            DelSBtn->setEnabled(true);
            ChooseBtn->setEnabled(true);
            ErrLabel->clear();
        });
    connect(ChooseBtn, &QPushButton::clicked, this, &TMaSuchForm::ChooseBtnClick);
    // Key and name have to go together: the search filters by the key, the user sees only the
    // name.
    connect(DelSBtn, &QToolButton::clicked, this, [this] {
        Label8->clear();
        MaNameSText->clear();
    });
    // The button stays off until a hit is clicked, because TagWahlBtnClick needs a marked row.
    connect(LangBezLBox, &QListWidget::itemClicked, this, [this] { TagWahlBtn->setEnabled(true); });
    connect(TagWahlBtn, &QPushButton::clicked, this, &TMaSuchForm::TagWahlBtnClick);
    connect(TabCopyBtn, &QPushButton::clicked, this, &TMaSuchForm::TabCopyBtnClick);
    connect(TabPrintBtn, &QPushButton::clicked, this, &TMaSuchForm::TabPrintBtnClick);
    connect(LangBezLBox, &QListWidget::itemDoubleClicked, this, &TMaSuchForm::LangBezLBoxDblClick);
}

// Sets the starting state at showing and not in the constructor, because the planner's month and
// year can change between two openings. The period mode is preselected with months 01 to 12 of the
// shown year. setChecked does not emit clicked, so the employee buttons are enabled here by hand.
void TMaSuchForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TJahrRBtn->setChecked(true);
    DelSBtn->setEnabled(true);
    ChooseBtn->setEnabled(true);
    const int year = session_.view.shownYear;
    TMonatRBtn->setText(
        QStringLiteral("Terminbeschreibung suchen in %1 / %2").arg(session_.view.shownMonth).arg(year));
    MonvonEdit->setText(QStringLiteral("01"));
    MonbisEdit->setText(QStringLiteral("12"));
    // 1998 gives 98; 2007 gives 7, which the format pads to 07, so that it fills the two-character
    // edits like any other year.
    const QString twoDigitYear = QString::asprintf("%2.2i", year < 2000 ? year - 1900 : year - 2000);
    JahvonEdit->setText(twoDigitYear);
    JahbisEdit->setText(twoDigitYear);
    Label5->setText(PeriodLabel(1, year));
    Label6->setText(PeriodLabel(12, year));
    TabCopyBtn->setEnabled(false);
    TabPrintBtn->setEnabled(false);
    TagWahlBtn->setEnabled(false);
    // The next employee search begins with the first row again.
    employeeSearchNext_ = 0;
}

// Accepting and rejecting, and with it the close button and Escape, end here. Reset(false) hides
// the marker in the main window, which would otherwise outlast the search, and sets no focus in a
// dialog that is about to vanish.
void TMaSuchForm::done(int result) {
    Reset(false);
    TJahrRBtn->setChecked(true);
    QDialog::done(result);
}

// For a visible dialog QDialog::closeEvent calls reject and so reaches done, which resets a second
// time. That changes nothing, since Reset gives the same state however often it runs.
void TMaSuchForm::closeEvent(QCloseEvent* event) {
    Reset(false);
    TJahrRBtn->setChecked(true);
    QDialog::closeEvent(event);
}

// Undoes what either search left behind, including the caption that SearchEmployee changes and the
// chosen employee; the search mode and the period edits stay. focusEdit is true where the user
// goes on typing and false on closing.
void TMaSuchForm::Reset(bool focusEdit) {
    SucheBtn->setText(QStringLiteral("&Suche starten"));
    SucheBtn->setEnabled(true);
    SucheneuBtn->setEnabled(false);
    // The marker belongs to the main window, so clearing this dialog's widgets does not remove it.
    if (windows_ && windows_->SearchMarker()) windows_->SearchMarker()->hide();
    MaSuchMEdit->clear();
    if (focusEdit) MaSuchMEdit->setFocus();
    ErrLabel->clear();
    StaticText3->setText(QStringLiteral("Gefundene Termine"));
    LangBezLBox->clear();
    // Emptied together with the list box, so that no row number can reach a working line of an
    // earlier search.
    result_ = AppointmentSearchResult{};
    MaNameSText->clear();
    Label8->clear();
    TabCopyBtn->setEnabled(false);
    TabPrintBtn->setEnabled(false);
    TagWahlBtn->setEnabled(false);
    ProgressBar1->setValue(0);
    employeeSearchNext_ = 0;
}

void TMaSuchForm::SucheneuBtnClick() {
    Reset(true);
}

// Clears the earlier hits before testing the input, so a refused search text leaves no old list
// standing. employeeSearchNext_ is left alone on purpose of the repeated click: it lets the next
// employee search go on behind the last hit.
void TMaSuchForm::SucheBtnClick() {
    ErrLabel->clear();
    LangBezLBox->clear();
    result_ = AppointmentSearchResult{};
    TagWahlBtn->setEnabled(false);
    StaticText3->setText(QStringLiteral("Gefundene Termine"));
    ProgressBar1->setValue(0);
    if (CharacterCount(MaSuchMEdit->text()) < 2) {
        ErrLabel->setText(QStringLiteral("Suchbegriff mit mind. 2 Zeichen eingegeben !"));
        MaSuchMEdit->setFocus();
        return;
    }
    // Only the employee mode is told apart here; SearchAppointmentText itself asks whether the
    // shown month or the typed period counts.
    if (MaRBtn->isChecked())
        SearchEmployee();
    else
        SearchAppointmentText();
    EnableOutput();
}

// Goes by the lines in the list, not by the mode: after an employee search the list is empty and
// both buttons are off.
void TMaSuchForm::EnableOutput() {
    const bool lines = LangBezLBox->count() > 0;
    TabCopyBtn->setEnabled(lines);
    TabPrintBtn->setEnabled(lines);
}

// Looks for one employee per click, starting at employeeSearchNext_. A hit at position 4 stores 5,
// so the next click cannot find the same row again. A miss leaves the position as it was and does
// not turn the page.
void TMaSuchForm::SearchEmployee() {
    const EmployeeSearchHit hit =
        FindEmployee(session_, session_.employeeLists.shownEmployees, employeeSearchNext_,
                     MaSuchMEdit->text(), session_.view.rowsPerPage);
    SucheneuBtn->setEnabled(true);
    if (!hit.found) {
        // The button's caption serves as the memory of an earlier hit. It is set below after a hit
        // and set back by Reset, so all three places must use the same text.
        ErrLabel->setText(SucheBtn->text() == QStringLiteral("Weitersuchen")
                              ? QStringLiteral("Keinen weiteren entsprechenden Mitarbeiter gefunden")
                              : QStringLiteral("Keinen entsprechenden Mitarbeiter gefunden"));
        return;
    }
    employeeSearchNext_ = hit.position + 1;
    // The page is turned before the marker is placed, because hit.row counts within the page that
    // must then be showing.
    TurnToEmployeePage(session_, hit.page);
    ShowMarker(hit.row);
    SucheBtn->setText(QStringLiteral("Weitersuchen"));
    // hit.row counts from 0 and is shown from 1, so row 0 reads "Zeile 1"; the page number is
    // shown as it comes.
    ErrLabel->setText(
        QStringLiteral("%1 auf Seite %2, Zeile %3").arg(hit.displayName).arg(hit.page).arg(hit.row + 1));
}

// Places the marker by the planner's current layout. With rowHeight 20, row 0 lies 25 pixels below
// gridRowsTop and row 1 45 pixels: the added 1 leaves one row height free above the first row.
void TMaSuchForm::ShowMarker(int row) {
    if (!windows_ || !windows_->SearchMarker()) return;
    const WindowLayoutState& layout = session_.windowLayout;
    QFrame* shape = windows_->SearchMarker();
    shape->move(layout.gridLeft + NameColumnWidth - 12,
                layout.gridRowsTop + layout.rowHeight * (row + 1) + 5);
    shape->show();
    // Lifts the marker above its sibling widgets, which could otherwise cover it.
    shape->raise();
}

// Finds the edit to focus for the field that a period check complained about. None leads to the
// search text, so the caller gets a widget in every case and need not test for null.
QLineEdit* TMaSuchForm::PeriodEdit(PeriodField field) const {
    switch (field) {
        case PeriodField::FromMonth:
            return MonvonEdit;
        case PeriodField::ToMonth:
            return MonbisEdit;
        case PeriodField::FromYear:
            return JahvonEdit;
        case PeriodField::ToYear:
            return JahbisEdit;
        case PeriodField::None:
            break;
    }
    return MaSuchMEdit;
}

// Collects the request from the widgets, searches, and shows hits and summary. A period that fails
// its check ends the method before request_ is replaced; result_ was already emptied by
// SucheBtnClick.
void TMaSuchForm::SearchAppointmentText() {
    AppointmentSearchRequest request;
    request.text = MaSuchMEdit->text();
    // The key comes from the hidden label and is empty while no employee is chosen, which the
    // dialog's own hint explains as all employees.
    request.employeeKey = MaNameSText->text();
    request.employeeLabel = Label8->text();
    const bool monthMode = TMonatRBtn->isChecked();
    if (monthMode) {
        // The shown month is both start and end of the period, hence a count of 1; the period
        // edits are neither read nor checked in this mode.
        request.period = {session_.view.shownMonth, session_.view.shownYear, session_.view.shownMonth,
                          session_.view.shownYear, 1};
    } else {
        const PeriodCheck check =
            CheckSearchPeriod(MonvonEdit->text(), JahvonEdit->text(), MonbisEdit->text(), JahbisEdit->text());
        if (!check.error.isEmpty()) {
            ErrLabel->setText(check.error);
            PeriodEdit(check.field)->setFocus();
            return;
        }
        request.period = check.period;
        const SearchPeriod& p = check.period;
        // The edits are rewritten from the checked period, so they show what is really searched.
        // The year is cut to two digits: 2007 % 100 is 7 and appears as 07.
        MonvonEdit->setText(QString::asprintf("%2.2i", p.fromMonth));
        MonbisEdit->setText(QString::asprintf("%2.2i", p.toMonth));
        JahvonEdit->setText(QString::asprintf("%2.2i", p.fromYear % 100));
        JahbisEdit->setText(QString::asprintf("%2.2i", p.toYear % 100));
        Label5->setText(PeriodLabel(p.fromMonth, p.fromYear));
        Label6->setText(PeriodLabel(p.toMonth, p.toYear));
    }
    // At least 1, because a QProgressBar with the range 0 to 0 shows an endless busy display.
    ProgressBar1->setRange(0, std::max(1, request.period.monthCount));
    // Kept for TabCopyBtnClick, which describes the search in the file it writes.
    request_ = request;
    result_ = SearchAppointments(session_, request, monthMode);
    // Parts that could not be read are reported one by one; the hits that were found are listed
    // all the same.
    for (const Refusal& unread : result_.unread) ShowRefusal(unread);
    // The search gets no access to the bar, so it goes from empty to full in one step once the
    // search has returned.
    ProgressBar1->setValue(ProgressBar1->maximum());
    LangBezLBox->addItems(result_.shownLines);
    SucheneuBtn->setEnabled(true);
    // ErrLabel carries the outcome of a successful search too, not only errors.
    ErrLabel->setText(result_.resultText);
    StaticText3->setText(result_.summaryText);
}

// ChooseEmployee gets two callables: one takes over the chosen key and name, the other opens the
// choice window modally. The second captures the local variable choice by reference, so it may
// only be called before this method returns.
void TMaSuchForm::ChooseBtnClick() {
    TMaWahlForm* choice = windows_ ? windows_->maWahlForm() : nullptr;
    if (!choice) return;
    ChooseEmployee(
        session_, EmployeeChoiceFor::EmployeeSearch,
        [this](const QString& key, const QString& name) {
            MaNameSText->setText(key);
            Label8->setText(QStringLiteral("  ") + name);
        },
        [&] { ShowModal(*choice); });
}

void TMaSuchForm::TagWahlBtnClick() {
    const int row = LangBezLBox->currentRow();
    // The list can have a current row without a selected one, so both are tested, and the row must
    // also have a working line behind it.
    if (row < 0 || row >= result_.workingLines.size() || LangBezLBox->selectedItems().isEmpty()) {
        ShowMessageDialog(QStringLiteral(" Es ist kein gefundener Termin markiert !"));
        return;
    }
    (void)ShowFoundDayInPlanner(session_, FoundDayOf(result_.workingLines[row]));
    // Off until a hit is clicked again.
    TagWahlBtn->setEnabled(false);
}

void TMaSuchForm::TabCopyBtnClick() {
    if (LangBezLBox->count() == 0) return;
    // Read once, so that the proposed file name and the file's contents carry the same time.
    const QDateTime now = Clock::Now();
    QFileDialog dialog(this, QStringLiteral("Speichern als"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // With an empty saveFolder the dialog keeps its own starting folder.
    if (!saveFolder.isEmpty()) dialog.setDirectory(saveFolder);
    dialog.selectFile(SearchHitsFileName(MaSuchMEdit->text(), now));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // The contents come from the stored request and result, not from the period and employee
    // widgets, which may have been changed since the search.
    if (!WriteSearchHitsFile(path, SearchHitsFileLines(request_, result_, now))) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht geschrieben werden.")
                              .arg(QDir::toNativeSeparators(path)));
        return;
    }
    ShowMessageDialog(
        QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(QDir::toNativeSeparators(path)));
}

void TMaSuchForm::TabPrintBtnClick() {
    QPrinter printer;
    // The dialog writes the user's choices into printer, which is then used for the printing
    // itself.
    QPrintDialog dialog(&printer, this);
    if (ShowModal(dialog) != QDialog::Accepted || LangBezLBox->count() == 0) return;
    PrintSearchHits(printer, StaticText3->text(), result_.shownLines);
}

// Prints from its arguments alone, without the dialog's state. Each hit takes two print lines,
// itself and a blank one: 30 hits make 60 lines, which with 50 lines to a page need two pages. If
// the printer cannot be started, it returns without printing or telling.
void PrintSearchHits(QPrinter& printer, const QString& summary, const QStringList& hitLines) {
    QStringList lines;
    for (const QString& line : hitLines) lines << line << QString();
    printer.setDocName(QStringLiteral("velorin"));
    QPainter p;
    if (!p.begin(&printer)) return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const SearchPrintLayout l = LayOutSearchPrint(page.width(), page.height());
    // Counted before anything is drawn, because the footer of the first page already names the
    // total.
    const int pages = SearchPrintPageCount(lines.size(), l.linesPerPage);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);  // stands for "Courier New"
    fixed.setPointSize(10);
    QFont sans(QStringLiteral("Arial"));
    const int textX = static_cast<int>(l.h * 0.5 + l.left);
    // Taken once, so all footers show the same time even if printing runs past a minute.
    const QDateTime now = Clock::Now();
    int pageNumber = 1;
    // drawText takes the baseline as y, so the font's ascent is added to a position meant as the
    // top of the text. The ascent depends on the font, which must therefore be set before. The
    // last step selects the fixed font, on which the body lines rely, as the loop sets none.
    auto header = [&] {
        sans.setPointSize(10);
        p.setFont(sans);
        p.setPen(Qt::black);
        p.drawText(textX, static_cast<int>(l.v * 0.5 + l.top) + p.fontMetrics().ascent(), ApplicationTitle());
        p.drawLine(l.left, l.v + l.top, l.right, l.v + l.top);
        p.drawRect(QRect(QPoint(l.left, static_cast<int>(l.v * 1.8 + l.top)),
                         QPoint(l.right, static_cast<int>(l.v * 2.8 + l.top))));
        sans.setPointSize(12);
        p.setFont(sans);
        p.drawText(textX, static_cast<int>(l.v * 2.1 + l.top) + p.fontMetrics().ascent(), summary);
        p.setFont(fixed);
    };
    // Leaves the small sans font selected, so body text may follow only after another header.
    // pageNumber is captured by reference and read when the footer is drawn.
    auto footer = [&] {
        const int lineY = static_cast<int>(l.bottom - l.v * 0.7);
        p.drawLine(l.left, lineY, l.right, lineY);
        sans.setPointSize(8);
        p.setFont(sans);
        const int y = static_cast<int>(l.bottom - l.v * 0.5) + p.fontMetrics().ascent();
        p.drawText(textX, y, QStringLiteral("Programm %1").arg(ApplicationTitle()));
        p.drawText(l.h * 8 + l.left, y, QStringLiteral("%1 / %2").arg(pageNumber).arg(pages));
        p.drawText(l.right - l.h * 4, y, now.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    };
    header();
    // Counts the lines of the current page from 1, so the first baseline lies one line height
    // below bodyTop.
    int i = 1;
    for (const QString& line : lines) {
        if (i > l.linesPerPage) {
            // The footer has to come before the count goes up, or the finished page would bear the
            // next page's number.
            footer();
            printer.newPage();
            ++pageNumber;
            header();
            i = 1;
        }
        p.drawText(textX, l.bodyTop + i * l.lineHeight, line);
        ++i;
    }
    // Closes the last page, which the loop leaves open; with no hits at all this gives one page of
    // header and footer.
    footer();
    p.end();
}

// Opens the day of the double-clicked hit in its own window and leaves the planner's shown month
// alone, unlike TagWahlBtnClick.
void TMaSuchForm::LangBezLBoxDblClick() {
    const int row = LangBezLBox->currentRow();
    if (row < 0 || row >= result_.workingLines.size() || !windows_ || !windows_->foundDayWindow()) return;
    const FoundDay found = FoundDayOf(result_.workingLines[row]);
    StringList monthFileLines;
    // The month comes from the hit, as a period search can find days outside the shown month. If
    // its file does not exist, nothing is read and the window opens with no month lines.
    const QString path = MonthFilePath(session_, found.year, found.month);
    if (QFile::exists(path))
        (void)LoadDataFile(session_, path, monthFileLines);  // a failed read was told and leaves it empty
    windows_->foundDayWindow()->ShowFoundDay(
        QStringLiteral("  GefundeneTermine für Suchbegriff > %1 <").arg(MaSuchMEdit->text()),
        found.EntryKey(), monthFileLines);
}
