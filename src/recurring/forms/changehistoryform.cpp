/*
 * Shows the recorded appointment changes of one month as a table that can be searched, saved as
 * text and used to open the day concerned. LoadMonth reads the records into workList_, ApplySearch
 * narrows them to filtered_, and BuildChangeList turns filtered_ into rows and into text_, the
 * content for SaveToFile. After any change of month_, LoadMonth has to run, and after any change
 * of filtered_, BuildChangeList, or the table, the count and the saved text no longer agree.
 */
#include "recurring/forms/changehistoryform.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/filestore.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "core/forms/style.h"
#include "platform/clock.h"
#include "recurring/changehistoryviewer.h"
#include "recurring/forms/founddayform.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"

// Outside the anonymous namespace: the macro declares the resource's initialiser.
static void InitChangeSymbols() {
    // Registers the pictures explicitly, as Qt requires when resources are linked in from a static
    // library; without that the ":/changes" paths could yield empty icons.
    Q_INIT_RESOURCE(changes);
}

namespace {

QIcon SymbolIcon(ChangeSymbol symbol) {
    switch (symbol) {
        case ChangeSymbol::Deleted:
            return QIcon(QStringLiteral(":/changes/deleted.png"));
        case ChangeSymbol::New:
            return QIcon(QStringLiteral(":/changes/new.png"));
        case ChangeSymbol::Changed:
            return QIcon(QStringLiteral(":/changes/changed.png"));
        case ChangeSymbol::Property:
            return QIcon(QStringLiteral(":/changes/property.png"));
        // Falls through to the empty icon. As there is no default label, a compiler can warn when
        // a new symbol is not handled here.
        case ChangeSymbol::None:
            break;
    }
    return {};
}

// The given widths, the first and the time wide enough for the symbol and this font.
constexpr int kColumnWidths[kChangeColumns] = {118, 80, 36, 34, 80, 22, 64, 22, 110, 22, 92, 22, 248, 22};

}  // namespace

TGelTerminForm::TGelTerminForm(Session& session, TMasuTermForm* foundDay, QWidget* parent)
    : QDialog(parent),
      session_(session),
      foundDay_(foundDay),
      MonatJahrLabel(new QLabel(this)),
      MonatM_SBtn(new QToolButton(this)),
      MonatP_SBtn(new QToolButton(this)),
      SuchEdit(new QLineEdit(this)),
      UebersichtListView(new QTreeWidget(this)),
      Label5(new QLabel(this)),
      InDateiSpeichernSBtn(PlainButton(QStringLiteral("Liste in Datei speichern"), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    // Has to come before the first row is built, since SymbolIcon loads its pictures from these
    // resources.
    InitChangeSymbols();
    setObjectName(QStringLiteral("GelTerminForm"));
    setWindowTitle(QStringLiteral("  Übersicht Terminänderungen"));
    setFixedSize(1000, 560);
    MonatJahrLabel->setObjectName(QStringLiteral("MonatJahrLabel"));
    MonatJahrLabel->setMinimumWidth(80);
    MonatJahrLabel->setAlignment(Qt::AlignCenter);
    MonatM_SBtn->setObjectName(QStringLiteral("MonatM_SBtn"));
    MonatM_SBtn->setArrowType(Qt::LeftArrow);
    MonatP_SBtn->setObjectName(QStringLiteral("MonatP_SBtn"));
    MonatP_SBtn->setArrowType(Qt::RightArrow);
    SuchEdit->setObjectName(QStringLiteral("SuchEdit"));
    LimitCharacters(SuchEdit, 14);
    SuchEdit->setFixedWidth(140);
    UebersichtListView->setObjectName(QStringLiteral("UebersichtListView"));
    UebersichtListView->setColumnCount(kChangeColumns);
    UebersichtListView->setHeaderHidden(true);
    UebersichtListView->setRootIsDecorated(false);
    UebersichtListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UebersichtListView->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    // The narrow columns of 22 pixels, numbers 5, 7, 9, 11 and 13, have room for a symbol but
    // hardly for text.
    for (int c = 0; c < kChangeColumns; ++c) UebersichtListView->setColumnWidth(c, kColumnWidths[c]);
    Label5->setObjectName(QStringLiteral("Label5"));
    InDateiSpeichernSBtn->setObjectName(QStringLiteral("InDateiSpeichernSBtn"));
    InDateiSpeichernSBtn->setEnabled(false);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Termine geändert in"), this));
    top->addWidget(MonatM_SBtn);
    top->addWidget(MonatJahrLabel);
    top->addWidget(MonatP_SBtn);
    top->addSpacing(40);
    top->addWidget(new QLabel(QStringLiteral("Suche nach"), this));
    top->addWidget(SuchEdit);
    top->addStretch();
    top->addWidget(HelpImage(session_, 960, this));
    // One label with blanks stands in for the hidden header of the table, so its words are placed
    // by hand: whoever changes a column width has to adjust the blanks too.
    auto* header = new QLabel(
        QStringLiteral(
            "    Geändert am    von              PW    Fkt.  Geänderter Termin                          "
            "                        von - bis            Beschreibung                                  "
            "               +T"),
        this);
    header->setTextFormat(Qt::PlainText);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label5);
    bottom->addStretch();
    bottom->addWidget(InDateiSpeichernSBtn);
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(header);
    layout->addWidget(UebersichtListView, 1);
    layout->addLayout(bottom);

    connect(MonatM_SBtn, &QToolButton::clicked, this, [this] { StepMonth(-1); });
    connect(MonatP_SBtn, &QToolButton::clicked, this, [this] { StepMonth(1); });
    // textEdited reports typing but not clear(), so emptying the field in LoadMonth does not set
    // off a search of its own.
    connect(SuchEdit, &QLineEdit::textEdited, this, [this] { ApplySearch(); });
    connect(InDateiSpeichernSBtn, &QPushButton::clicked, this, &TGelTerminForm::SaveToFile);
    connect(UebersichtListView, &QTreeWidget::itemClicked, this, [this] { OpenDayOfRow(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TGelTerminForm::showEvent(QShowEvent* event) {
    const QDate today = Clock::Today();
    // The first day exists in every month, so stepping cannot land on a missing date as it could
    // from the 31st.
    month_ = QDate(today.year(), today.month(), 1);
    SuchEdit->clear();
    LoadMonth();
    QDialog::showEvent(event);
}

void TGelTerminForm::LoadMonth() {
    MonatJahrLabel->setText(ChangeMonthCaption(month_.year(), month_.month()));
    const Outcome<QStringList> records = ChangeRecordsOfMonth(session_, month_.year(), month_.month());
    // A failed read does not end the method: the list is rebuilt from whatever value came back, so
    // the rows of the previous month do not remain under the new caption.
    ShowRefusal(records.refusal);
    // The callback lets the selection of records ask, by employee key, whether that employee has
    // no password, without needing the session itself.
    workList_ = ShownChangeRecords(
        records.value, [this](const QString& key) { return EmployeeHasNoPassword(session_, key); });
    filtered_ = workList_;
    // Must precede BuildChangeList, which puts the search text into text_; otherwise the new
    // month's text would carry the old search.
    SuchEdit->clear();
    BuildChangeList();
}

void TGelTerminForm::StepMonth(int step) {
    month_ = StepChangeMonth(month_, step);
    LoadMonth();
}

void TGelTerminForm::ApplySearch() {
    // Filters from workList_, not from the last result, so deleting a letter brings back rows that
    // the longer search had removed.
    filtered_ = FilterChangeRecords(workList_, SuchEdit->text());
    BuildChangeList();
}

// Knows three cases. A month without records gets a message row and a locked search field; records
// that match are listed; and if the search alone finds nothing, neither branch runs, the table
// stays empty and the search field stays open for another try.
void TGelTerminForm::BuildChangeList() {
    UebersichtListView->clear();
    text_.clear();
    if (filtered_.isEmpty() && workList_.isEmpty()) {
        // One row across the table, readable whatever the column widths.
        auto* item = new QTreeWidgetItem(UebersichtListView);
        item->setText(0, QStringLiteral("Keine Änderungen vorhanden"));
        item->setTextAlignment(0, Qt::AlignCenter);
        item->setFirstColumnSpanned(true);
        SuchEdit->setEnabled(false);
        SetColours(SuchEdit, ToQColor(Colour::Silver), Qt::black);
        InDateiSpeichernSBtn->setEnabled(false);
    } else if (!filtered_.isEmpty()) {
        text_ = ChangeHistoryText(MonatJahrLabel->text(), SuchEdit->text(), filtered_);
        for (const QString& record : filtered_) {
            const ChangeHistoryRow row = ChangeRowOf(record);
            auto* item = new QTreeWidgetItem(UebersichtListView);
            // Sets the symbol of the whole row; the loop below replaces it if the first cell has a
            // symbol of its own.
            item->setIcon(0, SymbolIcon(row.symbol));
            for (int c = 0; c < kChangeColumns; ++c) {
                // A cell with a symbol shows the picture alone; its text is skipped.
                if (row.cellSymbols[c] != ChangeSymbol::None) {
                    item->setIcon(c, SymbolIcon(row.cellSymbols[c]));
                    continue;
                }
                if (c == 5 || c == 7 || c == 9 || c == 11 || c == 13) continue;  // an unchanged property
                item->setText(c, row.cells[c]);
            }
            item->setData(0, Qt::UserRole, record);
        }
        SuchEdit->setEnabled(true);
        SetColours(SuchEdit, Qt::white, Qt::black);
        InDateiSpeichernSBtn->setEnabled(true);
    }
    // Counts the rows after the search, not the message row: 0 and 2 give "Einträge", 1 gives
    // "Eintrag".
    const int count = int(filtered_.size());
    Label5->setText(QString::number(count) +
                    (count == 1 ? QStringLiteral(" Eintrag") : QStringLiteral(" Einträge")));
}

void TGelTerminForm::SaveToFile() {
    // Taken once before the dialog opens, so the suggested file name and the saved text share the
    // same moment however long the user takes.
    const QDateTime now = Clock::Now();
    QFileDialog dialog(this, QStringLiteral("Speichern als"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(ChangeHistoryFileName(now));
    // Cancelling ends without a message. The test for an empty selection protects first() below,
    // which must not be called on an empty list.
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // Writes text_ as BuildChangeList left it, so a search narrows the file just as it narrows the
    // table.
    if (!SaveChangeHistoryText(path, text_, now)) {
        ShowMessageDialog(QStringLiteral("Datei\n\n%1\n\nkonnte nicht geschrieben werden.")
                              .arg(QDir::toNativeSeparators(path)));
        return;
    }
    ShowMessageDialog(
        QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(QDir::toNativeSeparators(path)));
}

void TGelTerminForm::OpenDayOfRow() {
    const QTreeWidgetItem* item = UebersichtListView->currentItem();
    // An empty workList_ means that the table holds just the message row, which stands for no day.
    if (workList_.isEmpty() || !item) return;
    // Reads the date and time back from the displayed cells, so columns 4 and 6 must keep a form
    // that DayOfChangeRecord understands; no result means the click is ignored.
    const std::optional<ChangedDay> day = DayOfChangeRecord(item->text(4), item->text(6));
    if (!day || !foundDay_) return;
    StringList monthLines;
    // If the month has no file, monthLines stays empty and the day is still opened, without an
    // error about the missing file.
    const QString path = MonthFilePath(session_, day->date.year(), day->date.month());
    if (QFile::exists(path))
        (void)LoadDataFile(session_, path, monthLines);  // a failed read was told and leaves it empty
    foundDay_->ShowFoundDay(QStringLiteral("  GefundeneTermine"), day->entryKey, monthLines);
}
