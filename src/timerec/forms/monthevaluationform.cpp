/*
 * Evaluates the shown month for the employees in two dialogs: TZeitMonatForm compares actual with
 * target hours, and TZeitExternForm, its child, lists the external times by appointment kind.
 * AnzeigeBtnClick of the month form computes the accounts and keeps three results: the table for
 * the workbook, the balances for the carry into the next month, and the minute lines for the
 * child. The child computes no accounts itself, so it needs a finished month evaluation before it
 * is opened. Saving to a workbook and carrying over are offered after an evaluation in decimal
 * hours.
 */
#include "timerec/forms/monthevaluationform.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/externaltimes.h"
#include "timerec/timerecordingsession.h"

namespace {

// Captions are read as UTF-8 because some contain umlauts or "ß"; object names are plain ASCII.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    QPushButton* b = PlainButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* HeadCell(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // A label doesn't paint its own background by default, so the grey set in the palette needs
    // this switch.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(216, 216, 216));
    l->setPalette(p);
    return l;
}

// The window's heading (Label5 beside the help picture) and the period line (Label1).
QVBoxLayout* HeadingRows(Session& session, QDialog* d, QLabel*& label5, QLabel*& label1) {
    // Creating the layout with the dialog as parent installs it as the dialog's main layout. The
    // callers add their tables and buttons to the returned box, and get the two labels through the
    // reference parameters.
    auto* box = new QVBoxLayout(d);
    label5 = new QLabel(d);
    label5->setObjectName(QStringLiteral("Label5"));
    label1 = new QLabel(d);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* top = new QHBoxLayout;
    top->addWidget(label5, 1);
    top->addWidget(HelpImage(session, 340, d));
    box->addLayout(top);
    box->addWidget(label1);
    return box;
}

// Radio buttons with the same parent exclude each other in Qt, so both get the dialog as parent
// and no button group is needed.
void UnitChoice(QWidget* parent, QRadioButton*& decimal, QRadioButton*& hoursMinutes) {
    decimal = new QRadioButton(QStringLiteral("Dezimal"), parent);
    decimal->setObjectName(QStringLiteral("DezimalRBtn"));
    hoursMinutes = new QRadioButton(QStringLiteral("Std :Min"), parent);
    hoursMinutes->setObjectName(QStringLiteral("StdMinRBtn"));
    decimal->setChecked(true);
}

}  // namespace

// Builds an empty table frame; headings and contents are set by showEvent, which depends on what
// the month form has stored in this object.
TZeitExternForm::TZeitExternForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ZeitExternForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung  -  Terminarten"));
    resize(1047, 518);
    QVBoxLayout* box = HeadingRows(session, this, Label5, Label1);
    Label5->setText(QStringLiteral("???"));
    auto* heads = new QGridLayout;
    auto* name = HeadCell(QStringLiteral("   Mitarbeiter"), this);
    name->setObjectName(QStringLiteral("StaticText40"));
    name->setFixedWidth(180);
    heads->addWidget(name, 0, 0);
    heads->addWidget(HeadCell(QString(), this), 1, 0);
    // Seven columns for appointment kinds and an eighth for their sum, each with a heading cell
    // above a number cell.
    for (int p = 0; p < 8; ++p) {
        HeaderCells[p] = HeadCell(QString(), this);
        NumberCells[p] = HeadCell(QString(), this);
        HeaderCells[p]->setFixedSize(68, 36);
        NumberCells[p]->setFixedSize(68, 18);
        heads->addWidget(HeaderCells[p], 0, 1 + p);
        heads->addWidget(NumberCells[p], 1, 1 + p);
    }
    // The empty column 9 takes up the spare width, so the fixed cells stay together at the left
    // when the window grows.
    heads->setColumnStretch(9, 1);
    box->addLayout(heads);
    StundenREdit = new QPlainTextEdit(this);
    StundenREdit->setObjectName(QStringLiteral("StundenREdit"));
    StundenREdit->setReadOnly(true);
    // The table is plain text, so its columns line up only in a fixed-width font and without
    // wrapped lines.
    StundenREdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(13);
    StundenREdit->setFont(mono);
    box->addWidget(StundenREdit, 1);
    auto* bottom = new QHBoxLayout;
    UnitChoice(this, DezimalRBtn, StdMinRBtn);
    bottom->addWidget(DezimalRBtn);
    bottom->addWidget(StdMinRBtn);
    AnzeigeBtn = Button("AnzeigeBtn", "&Mitarbeiter-Stunden anzeigen", this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    SaveBtn = Button("SaveBtn", "&In Excel-Datei speichern", this);
    CloseBtn = Button("CloseBtn", "&Schließen", this);
    bottom->addWidget(AnzeigeBtn);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(SaveBtn);
    bottom->addWidget(CloseBtn);
    box->addLayout(bottom);
    connect(AnzeigeBtn, &QPushButton::clicked, this, [this] { AnzeigeBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Preset, PeriodText and ZeitExternLBox must be set before the dialog is shown, because the table
// is built here at once, without a click.
void TZeitExternForm::showEvent(QShowEvent* event) {
    Label5->setText(
        QString::asprintf(" Monat %.2i/%.4i    Übersicht Terminarten   [h]       * = angerechnete "
                          "Externe Zeiten",
                          session_.view.shownMonth, session_.view.shownYear));
    Label1->clear();
    const QString flags = session_.systemSettings.externalTimeTypeFlags;
    for (int p = 0; p < 8; ++p) {
        // The table positions hold kind numbers from 1, while KindName counts from 0. Index 7 is
        // the sum column and has no kind of its own.
        HeaderCells[p]->setText(p < 7 ? KindName(session_.folderSettings, kExternalTablePositions[p] - 1)
                                      : QStringLiteral("Summe Ext.Zeiten"));
        NumberCells[p]->setText(ExternalPositionNumber(p + 1, flags));
    }
    SaveBtn->setEnabled(false);
    (Preset == EvaluationUnit::Decimal ? DezimalRBtn : StdMinRBtn)->setChecked(true);
    // Runs after the unit is chosen, since AnzeigeBtnClick reads the radio buttons, and before the
    // base call, so the table is filled when the window appears.
    AnzeigeBtnClick();
    QDialog::showEvent(event);
}

// Combines the employee names with the minute lines left by the month form and rebuilds the table
// in the chosen unit. No account is computed again.
void TZeitExternForm::AnzeigeBtnClick() {
    ExternalTimesInput in;
    in.flags = session_.systemSettings.externalTimeTypeFlags;
    in.minuteLines = ZeitExternLBox;
    for (const QString& key : session_.employeeLists.allEmployees.Lines()) {
        const QString name = session_.employeeLists.longNames.Value(key, kEmployeeLineMatch);
        // An employee without a long name is listed under the key, so that no line is left
        // unnamed.
        in.names << (name.isEmpty() ? key : name);
    }
    // A range from 0 to 0 would turn the bar into a running "busy" display, so an empty staff list
    // still gets the maximum 1.
    ProgressBar1->setRange(0, std::max<int>(1, in.names.size()));
    const EvaluationUnit unit =
        DezimalRBtn->isChecked() ? EvaluationUnit::Decimal : EvaluationUnit::HoursMinutes;
    TableLines = BuildExternalTimesTable(in, unit);
    // The period line appears only if there are both employees and minute lines; otherwise Label1
    // stays as it was.
    if (!in.names.isEmpty() && !ZeitExternLBox.isEmpty())
        Label1->setText(QStringLiteral("%1    %2 Mitarbeiter").arg(PeriodText).arg(in.names.size()));
    StundenREdit->setPlainText(TableLines.join(u'\n'));
    // The workbook is offered for decimal hours only. The save takes TableLines as last built, not
    // the present state of the radio buttons.
    SaveBtn->setEnabled(unit == EvaluationUnit::Decimal);
    // A full bar says the table is done; an empty one read as "not run".
    ProgressBar1->setValue(ProgressBar1->maximum());
}

// An unset callback or a cancelled file dialog gives an empty path and ends the save before
// anything is written.
void TZeitExternForm::SaveBtnClick() {
    const QString path =
        AskWorkbookPath
            ? AskWorkbookPath(ExternalWorkbookName(session_.view.shownYear, session_.view.shownMonth))
            : QString();
    if (path.isEmpty()) return;
    QStringList names;
    // The names of all twelve kinds are passed, not just the seven of the table, in index order
    // like the flags.
    for (int i = 0; i < 12; ++i) names << KindName(session_.folderSettings, i);
    const bool saved =
        SaveExternalTimesWorkbook(session_, path, session_.view.shownYear, session_.view.shownMonth,
                                  TableLines, session_.systemSettings.externalTimeTypeFlags, names);
    // Refusals are collected from the Excel object whether or not the save worked, and are shown
    // before the success message.
    ShowRefusals(session_.office.excel.TakeRefusals());
    if (saved) ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}

// Builds the window and its child form; the figures come only with AnzeigeBtnClick.
TZeitMonatForm::TZeitMonatForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ZeitMonatForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung  -  Ist-Soll"));
    QVBoxLayout* box = HeadingRows(session, this, Label5, Label1);
    auto* heads = new QGridLayout;
    static const char* const titles[9] = {"Zeit - buchung",
                                          "Urlaub",
                                          "Krank",
                                          "Externe Zeiten",
                                          "Summe Ist",
                                          "Übertrag Vormonat",
                                          "Korrektur- Stunden",
                                          "Sollzeit Zeitraum",
                                          "Ist - Soll"};
    // The numbers under the headings state how the columns add up. With 150 booked, 8 vacation, 0
    // sick and 2 external hours, column 5 is 160; a carry of 5, a correction of -1 and a target of
    // 160 give 160+5-1-160 = 4 in column 9.
    static const char* const numbers[9] = {"1", "2", "3", "4", "1+2+3+4 = 5", "6", "7", "8", "5+6+7-8 = 9"};
    auto* staff = HeadCell(QStringLiteral("           Mitarbeiter"), this);
    staff->setFixedWidth(178);
    heads->addWidget(staff, 0, 0, 2, 1);
    for (int k = 0; k < 9; ++k) {
        QLabel* t = HeadCell(QString::fromUtf8(titles[k]), this);
        // showEvent finds the vacation and sick headings by the names "StaticText2" and
        // "StaticText3", so the numbering must follow the column order.
        t->setObjectName(QStringLiteral("StaticText%1").arg(k + 1));
        t->setFixedWidth(k == 0 ? 82 : 72);
        heads->addWidget(t, 0, 1 + k);
        QLabel* n = HeadCell(QString::fromLatin1(numbers[k]), this);
        n->setFixedWidth(k == 0 ? 82 : 72);
        heads->addWidget(n, 1, 1 + k);
    }
    heads->setColumnStretch(10, 1);
    heads->setHorizontalSpacing(0);
    box->addLayout(heads);
    ZeitMonatListView = new QTreeWidget(this);
    ZeitMonatListView->setObjectName(QStringLiteral("ZeitMonatListView"));
    ZeitMonatListView->setHeaderHidden(true);
    ZeitMonatListView->setRootIsDecorated(false);
    ZeitMonatListView->setColumnCount(11);
    ZeitMonatListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list's own header is hidden, so these widths must match the cells above: 28 + 150 = 178
    // for the staff heading, then 82 and eight times 72.
    const int widths[11] = {28, 150, 82, 72, 72, 72, 72, 72, 72, 72, 72};
    for (int c = 0; c < 11; ++c) ZeitMonatListView->setColumnWidth(c, widths[c]);
    ZeitMonatListView->setFont(QFont(QStringLiteral("Courier New"), 9));
    box->addWidget(ZeitMonatListView, 1);
    auto* units = new QHBoxLayout;
    UnitChoice(this, DezimalRBtn, StdMinRBtn);
    units->addWidget(DezimalRBtn);
    units->addWidget(StdMinRBtn);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    units->addWidget(ProgressBar1, 1);
    box->addLayout(units);
    auto* buttons = new QHBoxLayout;
    AnzeigeBtn = Button("AnzeigeBtn", "&Mitarbeiter-Stunden anzeigen", this);
    SaveBtn = Button("SaveBtn", "&In Excel-Datei speichern", this);
    UeFolgemonatBtn = Button("UeFolgemonatBtn", "Übertrag Ist-Soll (Sp.9) in Folgemonat", this);
    ExtZeitBtn = Button("ExtZeitBtn", "Ext.Terminarten anzeigen", this);
    CloseBtn = Button("CloseBtn", "&Schließen", this);
    for (QPushButton* b : {AnzeigeBtn, SaveBtn, UeFolgemonatBtn, ExtZeitBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    box->addLayout(buttons);
    // Created together with this window and owned by it, because AnzeigeBtnClick and done write to
    // its ZeitExternLBox even if it is never opened.
    ZeitExternForm = new TZeitExternForm(session_, this);

    connect(AnzeigeBtn, &QPushButton::clicked, this, [this] { AnzeigeBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(UeFolgemonatBtn, &QPushButton::clicked, this, [this] { UeFolgemonatBtnClick(); });
    // Choosing hours and minutes drops the displayed decimal table, so it can't be saved under the
    // other unit. The signal clicked comes from the user only, not from setChecked. The balances
    // in IstSollREdit are kept.
    connect(StdMinRBtn, &QRadioButton::clicked, this, [this] {
        ProgressBar1->setValue(0);
        StundenREdit.clear();
        ZeitMonatListView->clear();
        SaveBtn->setEnabled(false);
    });
    connect(ExtZeitBtn, &QPushButton::clicked, this, [this] {
        // Hands over the unit of the last evaluation and not that of the radio buttons, so the
        // child opens in the unit of the computed table.
        ZeitExternForm->Preset = EvaluationDisplayMode;
        ZeitExternForm->PeriodText = period_;
        ShowModal(*ZeitExternForm);
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the month and the configured names of the vacation and sick columns, and switches off the
// buttons that need an evaluation first.
void TZeitMonatForm::showEvent(QShowEvent* event) {
    Label5->setText(QString::asprintf("  Monat %.2i/%.4i    Übersicht Ist-Soll    [h]",
                                      session_.view.shownMonth, session_.view.shownYear));
    Label1->clear();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("StaticText2")))
        l->setText(KindName(session_.folderSettings, 4));
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("StaticText3")))
        l->setText(KindName(session_.folderSettings, 5));
    for (QPushButton* b : {ExtZeitBtn, SaveBtn, UeFolgemonatBtn}) b->setEnabled(false);
    QDialog::showEvent(event);
}

// Empties the results on closing by whichever way, including the lines lent to the child form, so
// an evaluation isn't carried into the next opening.
void TZeitMonatForm::done(int result) {
    StundenREdit.clear();
    ZeitMonatListView->clear();
    ZeitExternForm->ZeitExternLBox.clear();
    IstSollREdit.clear();
    QDialog::done(result);
}

// Computes the accounts of the listed employees and spreads the results over this window, the
// child form and the members used by saving and carrying over.
void TZeitMonatForm::AnzeigeBtnClick() {
    const QStringList keys = session_.employeeLists.allEmployees.Lines();
    ProgressBar1->setRange(0, std::max<int>(1, keys.size()));
    ProgressBar1->setValue(0);
    const EvaluationUnit unit =
        DezimalRBtn->isChecked() ? EvaluationUnit::Decimal : EvaluationUnit::HoursMinutes;
    Refusal unread;
    const std::vector<EvaluationEmployee> staff = EvaluateEmployees(
        session_, keys, session_.employeeLists.longNames, Clock::Now(), unread, [this](int done) {
            ProgressBar1->setValue(done);
            // repaint draws at once, whereas update would wait for the event loop, which doesn't
            // run during the evaluation.
            ProgressBar1->repaint();  // the accounts run on this thread
        });
    // What could not be read is reported, and the evaluation goes on with the employees returned.
    ShowRefusal(unread);
    const MonthEvaluation ev = BuildMonthEvaluation(staff, unit);
    EvaluationDisplayMode = unit;
    StundenREdit = ev.table;
    IstSollREdit = ev.balances;
    ZeitExternForm->ZeitExternLBox = ev.externalLines;
    // The period is taken from the first employee. The test for an empty list is needed because
    // front() on an empty vector is undefined.
    period_ = staff.empty() ? QString() : staff.front().period;
    Label1->setText(ev.heading);
    ZeitMonatListView->clear();
    for (const QStringList& row : ev.listRows) {
        auto* item = new QTreeWidgetItem(ZeitMonatListView, row);
        // Columns 2 to 10 hold the nine figures; columns 0 and 1 lie under the staff heading and
        // keep the default alignment.
        for (int c = 2; c < 11; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    const bool decimal = unit == EvaluationUnit::Decimal;
    // Saving and carrying over work on StundenREdit and IstSollREdit and are open only when these
    // were built in decimal hours.
    SaveBtn->setEnabled(decimal);
    UeFolgemonatBtn->setEnabled(decimal);
    // Full, not reset: an empty bar beside a finished list read as "not run".
    ProgressBar1->setValue(ProgressBar1->maximum());
    // Opened in both units, as the minute lines for the child form now exist.
    ExtZeitBtn->setEnabled(true);
}

// Saves the table from the last evaluation. Year and month are read once, so the proposed file
// name and the workbook agree.
void TZeitMonatForm::SaveBtnClick() {
    const int year = session_.view.shownYear, month = session_.view.shownMonth;
    const QString path = AskWorkbookPath ? AskWorkbookPath(EvaluationWorkbookName(year, month)) : QString();
    if (path.isEmpty()) return;
    const bool saved = SaveEvaluationWorkbook(session_, path, year, month, StundenREdit);
    ShowRefusals(session_.office.excel.TakeRefusals());
    if (saved) ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}

// Passes the balances of column 9 to CarryIntoNextMonth, together with the shown month as the one
// they come from and the list of target hours.
void TZeitMonatForm::UeFolgemonatBtnClick() {
    const Written<HoursCarryResult> r =
        CarryIntoNextMonth(session_, session_.dataFolder.path, session_.view.shownYear,
                           session_.view.shownMonth, IstSollREdit, session_.targetHours.TargetList);
    ShowRefusal(r.refusal);
    // Only the result Saved is confirmed by a message; with another outcome the user sees at most
    // the refusal.
    if (r == HoursCarryResult::Saved)
        ShowMessageDialog(QStringLiteral(" Übertrag Ist-Soll in Folgemonat beendet !"));
}
