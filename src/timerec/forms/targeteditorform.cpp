/*
 * Edits one year's target hours and correction hours by employee and month, with the carry-overs
 * from the previous month shown beside them for reading. ShowModalLocked takes the year's lock,
 * FormShow turns the year file into three grids that share one row order, and SaveBtnClick reads
 * the grids back, has them checked and writes the file. Two small dialogs belong to the main one:
 * one supplies the hours per day for PrefillTargets, the other copies rows through callbacks set
 * in the constructor. The enabled state of the save buttons doubles as the record of unsaved
 * changes.
 */
#include "timerec/forms/targeteditorform.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "core/publicholidays.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/monthaccount.h"
#include "timerec/targetfile.h"

namespace {

// Marks the tables changed on any key in a grid.
class KeyWatcher : public QObject {
  public:
    KeyWatcher(std::function<void()> onKey, QObject* parent) : QObject(parent), onKey_(std::move(onKey)) {}
    // The base filter returns false, so the key travels on to the grid; returning true would
    // swallow it and block typing. The key itself is not looked at, so arrow keys count as a
    // change too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) onKey_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onKey_;
};

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    QPushButton* b = PlainButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TZeitSollVorbelForm::TZeitSollVorbelForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZeitSollVorbelForm"));
    setWindowTitle(QStringLiteral("  Monats-Sollzeiten vorbelegen"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Arbeitsstunden pro  Tag"), this), 0, 0);
    ArbStdProTagEdit = new QLineEdit(this);
    ArbStdProTagEdit->setObjectName(QStringLiteral("ArbStdProTagEdit"));
    ArbStdProTagEdit->setMaxLength(5);
    grid->addWidget(ArbStdProTagEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Std."), this), 0, 2);
    ResumeSBtn = Button("ResumeSBtn", "&Ausführen", this);
    CancelSBtn = Button("CancelSBtn", "&Abbrechen", this);
    grid->addWidget(ResumeSBtn, 1, 0);
    grid->addWidget(CancelSBtn, 1, 1, 1, 2);
    connect(ResumeSBtn, &QPushButton::clicked, this, [this] { ResumeSBtnClick(); });
    connect(CancelSBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// HoursPerDay is written only after the check has passed, and only then does the dialog close as
// accepted. A refused entry leaves the dialog open with the focus back in the field and the
// previous value untouched.
void TZeitSollVorbelForm::ResumeSBtnClick() {
    const HoursPerDayCheck c = CheckHoursPerDay(ArbStdProTagEdit->text());
    if (!c.ok) {
        ShowMessageDialog(c.message);
        ArbStdProTagEdit->setFocus();
        return;
    }
    HoursPerDay = c.hours;
    accept();
}

TZeitUeberForm::TZeitUeberForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZeitUeberForm"));
    setWindowTitle(QStringLiteral("  Zeilen kopieren"));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Sollzeiten übernehmen"), this);
    heading->setObjectName(QStringLiteral("StaticText1"));
    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("von Zeile"), this), 1, 0);
    VonEdit = new QLineEdit(this);
    VonEdit->setObjectName(QStringLiteral("VonEdit"));
    VonEdit->setMaxLength(3);
    grid->addWidget(VonEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("nach Zeile"), this), 2, 0);
    NachEdit = new QLineEdit(this);
    NachEdit->setObjectName(QStringLiteral("NachEdit"));
    NachEdit->setMaxLength(3);
    grid->addWidget(NachEdit, 2, 1);
    DoBtn = Button("DoBtn", "&Ausführen", this);
    CancelBtn = Button("CancelBtn", "&Abbrechen", this);
    grid->addWidget(DoBtn, 3, 0);
    grid->addWidget(CancelBtn, 3, 1);
    connect(DoBtn, &QPushButton::clicked, this, [this] { DoBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog knows nothing of the grid: it asks RowCount for the upper limit and has CopyRow do
// the work. Without a RowCount callback the limit is 0. It stays open after a copy, so several
// rows can be copied one after another.
void TZeitUeberForm::DoBtnClick() {
    const RowCopy c = CheckRowCopy(VonEdit->text(), NachEdit->text(), RowCount ? RowCount() : 0);
    if (c.check == RowCopyCheck::Refused) {
        ShowMessageDialog(c.message);
        return;
    }
    if (c.check == RowCopyCheck::Copy && CopyRow) CopyRow(c.from, c.to);
    if (Changed) Changed();
}

TZeitSollForm::TZeitSollForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ZeitSollForm"));
    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(HelpImage(session_, 340, this));
    box->addLayout(top);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // No scrolling tabs: the window is never narrower than its tabs' captions.
    PageControl1->setUsesScrollButtons(false);
    box->addWidget(PageControl1, 1);
    // Builds one tab with its grid and stores the grid in the member passed by reference. The 14
    // columns are the row number, the name and the twelve months, so month m counted from 0 sits
    // in column 2 + m throughout this class. The returned layout lets the caller add buttons below
    // the grid.
    auto page = [this](const char* name, const char* caption, QTableWidget*& grid, const char* gridName,
                       bool grey) {
        auto* w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(w);
        grid = new QTableWidget(w);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setColumnCount(14);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->hide();
        if (grey) grid->setStyleSheet(QStringLiteral("QTableWidget { background: #d8d8d8 }"));
        l->addWidget(grid, 1);
        PageControl1->addTab(w, QString::fromUtf8(caption));
        return l;
    };
    QVBoxLayout* ms = page("MS_TabSheet", "  Monats-Sollzeiten  ", ZeitSollSGrid, "ZeitSollSGrid", false);
    QVBoxLayout* mu =
        page("MU_TabSheet", "  Monats-Überträge aus Vormonat  ", UebMonatSGrid, "UebMonatSGrid", true);
    QVBoxLayout* ks =
        page("KStd_TabSheet", "  Korrektur - Stunden ", KorrUebMonatSGrid, "KorrUebMonatSGrid", true);
    // The tabs are found by position, in the order the page calls added them. SaveBtnClick and
    // FormShow also use these indexes, so a new or moved tab means changing them there as well.
    MS_TabSheet = PageControl1->widget(0);
    MU_TabSheet = PageControl1->widget(1);
    KStd_TabSheet = PageControl1->widget(2);
    // Carry-overs cannot be typed over here, yet RowsFromGrids still reads this grid, so a save
    // hands them on together with the targets and corrections.
    UebMonatSGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    MS_ExportExcelBtn = Button("MS_ExportExcelBtn", "&In Exceldatei exportieren", this);
    MS_ZeileKopBtn = Button("MS_ZeileKopBtn", "&Zeile kopieren", this);
    SollZeitVorbelSBtn = Button("SollZeitVorbelSBtn", "Sollzeiten vorbelegen", this);
    SaveBtn = Button("SaveBtn", "S&peichern", this);
    auto* msButtons = new QHBoxLayout;
    for (QPushButton* b : {MS_ExportExcelBtn, MS_ZeileKopBtn, SollZeitVorbelSBtn, SaveBtn})
        msButtons->addWidget(b);
    ms->addLayout(msButtons);
    MU_ExportExcelBtn = Button("MU_ExportExcelBtn", "&In Exceldatei exportieren", this);
    auto* note = new QLabel(
        QStringLiteral("Werte können hier nicht geändert werden. Die angezeigten Werte sind die im "
                       "Programmteil 'Monatsauswertung' aus dem Vormonat übertragenen Ist-Soll-Werte ."),
        this);
    note->setObjectName(QStringLiteral("StaticText1"));
    note->setWordWrap(true);
    mu->addWidget(note);
    mu->addWidget(MU_ExportExcelBtn, 0, Qt::AlignLeft);
    KMU_ExportExcelBtn = Button("KMU_ExportExcelBtn", "&In Exceldatei exportieren", this);
    Save2Btn = Button("Save2Btn", "S&peichern", this);
    auto* ksButtons = new QHBoxLayout;
    ksButtons->addWidget(KMU_ExportExcelBtn);
    ksButtons->addWidget(Save2Btn);
    ksButtons->addStretch(1);
    ks->addLayout(ksButtons);
    CancelBtn = Button("CancelBtn", "&Schließen", this);
    box->addWidget(CancelBtn, 0, Qt::AlignRight);

    VorbelForm = new TZeitSollVorbelForm(this);
    UeberForm = new TZeitUeberForm(this);
    // Row 0 holds the month names, so the number of employees is one less than the row count, and
    // the row numbers typed by the user match the grid rows directly.
    UeberForm->RowCount = [this] { return ZeitSollSGrid->rowCount() - 1; };
    // Copies columns 2 to 13, the twelve months, and leaves number and name alone. A source cell
    // without an item arrives as empty text. The grid owns its items, so each target cell needs a
    // new one; setItem deletes the item it replaces.
    UeberForm->CopyRow = [this](int from, int to) {
        for (int c = 2; c < 14; ++c) {
            const QTableWidgetItem* source = ZeitSollSGrid->item(from, c);
            ZeitSollSGrid->setItem(to, c, new QTableWidgetItem(source ? source->text() : QString()));
        }
    };
    UeberForm->Changed = [this] { SaveBtn->setEnabled(true); };

    ZeitSollSGrid->installEventFilter(new KeyWatcher([this] { MarkChanged(false); }, this));
    UebMonatSGrid->installEventFilter(new KeyWatcher([this] { MarkChanged(false); }, this));
    KorrUebMonatSGrid->installEventFilter(new KeyWatcher([this] { MarkChanged(true); }, this));
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(Save2Btn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(MS_ZeileKopBtn, &QPushButton::clicked, this, [this] { ShowModal(*UeberForm); });
    connect(SollZeitVorbelSBtn, &QPushButton::clicked, this, [this] {
        // Only a value that passed every check fills the targets.
        if (ShowModal(*VorbelForm) == QDialog::Accepted) PrefillTargets();
    });
    connect(MS_ExportExcelBtn, &QPushButton::clicked, this, [this] { ExportGrid(TargetColumn::Target); });
    connect(MU_ExportExcelBtn, &QPushButton::clicked, this, [this] { ExportGrid(TargetColumn::CarryOver); });
    connect(KMU_ExportExcelBtn, &QPushButton::clicked, this,
            [this] { ExportGrid(TargetColumn::Correction); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QTableWidget* TZeitSollForm::GridOf(TargetColumn c) const {
    return c == TargetColumn::Target      ? ZeitSollSGrid
           : c == TargetColumn::CarryOver ? UebMonatSGrid
                                          : KorrUebMonatSGrid;
}

// Acts on the first change only: once the tested button is enabled, further keys do nothing. Both
// save buttons go on together because either one saves all the grids. A change outside the
// corrections also turns off the export of the targets until the next save.
void TZeitSollForm::MarkChanged(bool corrections) {
    if (corrections ? !Save2Btn->isEnabled() : !SaveBtn->isEnabled()) {
        SaveBtn->setEnabled(true);
        Save2Btn->setEnabled(true);
        if (!corrections) MS_ExportExcelBtn->setEnabled(false);
    }
}

// The lock is taken before FormShow reads the file and held until the dialog has closed, so
// loading, editing and saving fall under the same lock. The name is worked out once, which makes
// sure that the lock released is the one acquired.
bool TZeitSollForm::ShowModalLocked() {
    const QString lock = TargetLockName(session_.view.shownYear);
    if (!AcquireLockFile(session_, lock)) return false;
    FormShow();
    ShowModal(*this);
    ReleaseLockFile(session_, lock);
    return true;
}

void TZeitSollForm::FormShow() {
    const int year = session_.view.shownYear;
    setWindowTitle(QStringLiteral("  Jahr ") + QString::number(year));
    // keys_ fixes the row order for the whole time the dialog is shown: keys_[r] belongs to grid
    // row r + 1 in all three grids, and RowsFromGrids relies on that when it reads them back.
    keys_ = session_.employeeLists.allEmployees.Lines();
    StringList file;
    const QString path = session_.dataFolder.path + TargetFileName(year);
    if (QFile::exists(path) && !LoadDataFile(session_, path, file)) file.Clear();
    TargetList = file;
    // The grids do not show this line, so it is kept aside here and handed to BuildTargetLines
    // when saving.
    SavedLimitsLine = LimitsLineOf(year, file);
    const std::vector<TargetRow> rows = TargetRowsOf(year, keys_, file);
    static const char* const months[] = {" Jan",  " Feb",  " März",  " April", " Mai",  " Juni",
                                         " Juli", " Aug.", " Sept.", " Okt.",  " Nov.", " Dez."};
    for (TargetColumn c : {TargetColumn::Target, TargetColumn::CarryOver, TargetColumn::Correction}) {
        QTableWidget* g = GridOf(c);
        // Drops the items of an earlier showing, which may have had another year or other
        // employees, before the grid is sized to one header row plus one row per employee.
        g->clear();
        g->setRowCount(int(keys_.size()) + 1);
        g->setColumnWidth(0, 20);
        g->setColumnWidth(1, 160);
        for (int m = 0; m < 12; ++m) {
            g->setColumnWidth(2 + m, 52);
            g->setItem(0, 2 + m, new QTableWidgetItem(QString::fromUtf8(months[m])));
        }
        for (int r = 0; r < int(keys_.size()); ++r) {
            // An employee without a long name is shown by key, so no row is left without a label.
            // The label is for display only; saving uses keys_.
            const QString name = session_.employeeLists.longNames.Value(keys_[r], kEmployeeLineMatch);
            auto* number = new QTableWidgetItem(QString::number(r + 1));
            auto* who = new QTableWidgetItem(QStringLiteral("  ") + (name.isEmpty() ? keys_[r] : name));
            for (auto* fixed : {number, who}) fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
            g->setItem(r + 1, 0, number);
            g->setItem(r + 1, 1, who);
            for (int m = 0; m < 12; ++m) {
                const TargetFields& f = rows[r].months[m];
                g->setItem(r + 1, 2 + m,
                           new QTableWidgetItem(c == TargetColumn::Target      ? f.target
                                                : c == TargetColumn::CarryOver ? f.carryOver
                                                                               : f.correction));
            }
        }
        // The header row is an ordinary grid row and would otherwise be editable. Its first two
        // columns have no item, hence the null test.
        for (int col = 0; col < 14; ++col)
            if (QTableWidgetItem* h = g->item(0, col)) h->setFlags(h->flags() & ~Qt::ItemIsEditable);
        g->setCurrentCell(1, 2);
    }
    PageControl1->setCurrentIndex(0);
    ZeitSollSGrid->setFocus();
    // A freshly loaded year has no unsaved changes, so the export is open and both save buttons
    // are off. This comes last, after the grids have been filled.
    MS_ExportExcelBtn->setEnabled(true);
    SaveBtn->setEnabled(false);
    Save2Btn->setEnabled(false);
}

// Puts the three grids together into one row per employee, with grid row r + 1 going to keys_[r].
// A cell without an item counts as empty text. Nothing is checked here; that is left to
// BuildTargetLines.
std::vector<TargetRow> TZeitSollForm::RowsFromGrids() const {
    std::vector<TargetRow> rows;
    auto cell = [](QTableWidget* g, int r, int c) {
        const QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    };
    for (int r = 0; r < int(keys_.size()); ++r) {
        TargetRow row;
        row.employee = keys_[r];
        for (int m = 0; m < 12; ++m)
            row.months[m] = {cell(ZeitSollSGrid, r + 1, 2 + m), cell(UebMonatSGrid, r + 1, 2 + m),
                             cell(KorrUebMonatSGrid, r + 1, 2 + m)};
        rows.push_back(row);
    }
    return rows;
}

// Works in a fixed order: build and check the lines, write the file, then update the copies in
// memory and the grids. Leaving early at either of the first two steps keeps the entries on screen
// and the save buttons as they were, so the user can correct and try again.
void TZeitSollForm::SaveBtnClick() {
    const int year = session_.view.shownYear;
    const TargetSave s = BuildTargetLines(year, RowsFromGrids(), SavedLimitsLine);
    if (!s.ok) {
        QTableWidget* g = GridOf(s.column);
        PageControl1->setCurrentIndex(s.column == TargetColumn::Target ? 0 : 2);
        // The reported row counts from 0 and the month from 1. Row 0 with month 3 gives cell (1,
        // 4), which is March of the first employee, as January sits in column 2.
        g->setCurrentCell(s.row + 1, s.month + 1);
        ShowMessageDialog(s.message);
        return;
    }
    if (const Written<TargetSaveWrite> w = SaveTargetLines(session_.dataFolder.path, year, s.lines);
        !(w == TargetSaveWrite::Saved)) {
        ShowRefusal(w.refusal);
        return;
    }
    TargetList = s.lines;
    // The session keeps its own copy of the target lines. Without this step, code that reads it
    // would go on with the values from before the save.
    session_.targetHours.TargetList = s.lines;
    // Shows the texts as BuildTargetLines returned them, which may differ from what was typed.
    // Carry-overs are left out because they cannot be edited. Setting texts by code sends no key
    // event, so the grids are not marked as changed again.
    for (int r = 0; r < int(s.rows.size()); ++r)
        for (int m = 0; m < 12; ++m) {
            ZeitSollSGrid->item(r + 1, 2 + m)->setText(s.rows[r].months[m].target);
            KorrUebMonatSGrid->item(r + 1, 2 + m)->setText(s.rows[r].months[m].correction);
        }
    SaveBtn->setEnabled(false);
    Save2Btn->setEnabled(false);
    MS_ExportExcelBtn->setEnabled(true);
}

void TZeitSollForm::PrefillTargets() {
    const int year = session_.view.shownYear;
    // HoursPerDay starts at 0 until an entry has passed the check. Written as a negation, the test
    // also catches a value that is not a number.
    if (!(VorbelForm->HoursPerDay > 0)) {
        ShowMessageDialog(QStringLiteral("Kein gültiger Wert für Arbeitsstunden pro Tag vorhanden!"));
        return;
    }
    // The twelve texts are worked out once from the hours per day and the working days of each
    // month, then given to every employee. Targets already in the grid are overwritten, but the
    // file stays as it is until the user saves.
    const std::array<QString, 12> texts =
        PrefilledTargets(year, VorbelForm->HoursPerDay,
                         [this, year](int month) { return WorkingDaysToDay(session_, year, month); });
    for (int r = 1; r < ZeitSollSGrid->rowCount(); ++r)
        for (int m = 0; m < 12; ++m) ZeitSollSGrid->setItem(r, 2 + m, new QTableWidgetItem(texts[m]));
    // No key was pressed in the grid, so the change has to be marked here by hand.
    if (!SaveBtn->isEnabled()) {
        SaveBtn->setEnabled(true);
        MS_ExportExcelBtn->setEnabled(false);
    }
}

// Exports the texts standing in the grid, not the lines of the file. The path comes from the
// AskWorkbookPath callback; an empty path, or no callback at all, ends the export without a
// workbook.
void TZeitSollForm::ExportGrid(TargetColumn column) {
    const int year = session_.view.shownYear;
    const QString path = AskWorkbookPath ? AskWorkbookPath(TargetWorkbookName(column, year)) : QString();
    if (column == TargetColumn::Target) MS_ExportExcelBtn->setEnabled(false);
    if (path.isEmpty()) return;
    QTableWidget* g = GridOf(column);
    std::vector<TargetSheetRow> rows;
    for (int r = 1; r < g->rowCount(); ++r) {
        TargetSheetRow row;
        row.number = g->item(r, 0) ? g->item(r, 0)->text() : QString();
        row.name = g->item(r, 1) ? g->item(r, 1)->text() : QString();
        for (int m = 0; m < 12; ++m)
            row.months[m] = g->item(r, 2 + m) ? g->item(r, 2 + m)->text() : QString();
        rows.push_back(row);
    }
    const bool saved = SaveTargetWorkbook(session_, path, column, year, rows);
    // Refusals are collected and shown whether or not the save succeeded, while the message with
    // the path appears only after a success.
    ShowRefusals(session_.office.excel.TakeRefusals());
    if (saved) ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}
