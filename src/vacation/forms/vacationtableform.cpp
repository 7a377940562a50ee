/*
 * Shows the vacation accounts of the shown employees as a table and lets the user act on it.
 * BuildTable comes first: it computes table_ from the account lines and the session, then fills
 * the list, captions and window position. The carry, workbook and planned-days buttons work from
 * that table_, so they refer to the year on display. Zeroing the carry-overs changes the accounts
 * themselves and therefore runs BuildTable again. The small options dialog only collects which
 * figures to carry; the table form does the carrying.
 */
#include "vacation/forms/vacationtableform.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/help.h"
#include "core/viewdate.h"
#include "office/excel.h"
#include "platform/clock.h"
#include "session/session.h"
#include "vacation/forms/daylistform.h"
#include "vacation/forms/savepath.h"

namespace {
const QString kCancelled = QStringLiteral("Vorgang durch Anwender abgebrochen");
constexpr int kHelpTopic = 310;

// Returns exactly one name per key, in the order of the keys, because BuildVacationTable receives
// both lists side by side. A key without an entry, or with an empty long name, stands in for its
// own name, so no row is dropped or shifted.
QStringList ShownNames(Session& session, const QStringList& keys) {
    QStringList names;
    for (const QString& key : keys) {
        const int i = session.employeeLists.longNames.IndexOfName(key, kEmployeeLineMatch);
        const QString longName = i < 0 ? QString() : session.employeeLists.longNames.ValueFromIndex(i);
        names << (longName.isEmpty() ? key : longName);
    }
    return names;
}
}  // namespace

// StaticText2 stays empty here; UebertragBtnClick writes the two years into it before each
// showing. OK is wired to OKBtnClick instead of accept, so that an empty choice can keep the
// dialog open.
TUrlUebertragForm::TUrlUebertragForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("UrlUebertragForm"));
    setWindowTitle(QStringLiteral("  Werte ins Folgejahr übertragen"));
    auto* text1 = new QLabel(QStringLiteral("Folgende Werte für alle Mitarbeiter übertragen : "), this);
    StaticText2 = new QLabel(this);
    RestAnsprCBox = new QCheckBox(QStringLiteral(" Restanspruch lfd.Jahr   ->   Übertrag Vorjahr'"), this);
    RestAnsprCBox->setObjectName(QStringLiteral("RestAnsprCBox"));
    AnsprCBox = new QCheckBox(QStringLiteral(" Anspruch lfd.Jahr            ->   Anspruch lfd.Jahr"), this);
    AnsprCBox->setObjectName(QStringLiteral("AnsprCBox"));
    auto* memo = new QLabel(QStringLiteral("Im Folgejahr vorhandene Werte in diesen beiden Feldern \n"
                                           "werden unwiderrruflich überschrieben!"),
                            this);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("&Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    // The element type is spelled out because the list mixes QLabel and QCheckBox pointers, from
    // which no common type is deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{text1, StaticText2, RestAnsprCBox, AnsprCBox, memo})
        layout->addWidget(w);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TUrlUebertragForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TUrlUebertragForm::OKBtnClick() {
    if (!RestAnsprCBox->isChecked() && !AnsprCBox->isChecked()) {
        ShowMessageDialog(QStringLiteral("Sie haben keinen Wert ausgewählt, der übertragen werden soll !"));
        return;
    }
    accept();
}

// The order is fixed by position: remaining days first, entitlement second. It can be read after
// the dialog has closed, since closing only hides it.
CarryChoice TUrlUebertragForm::Choice() const {
    return {RestAnsprCBox->isChecked(), AnsprCBox->isChecked()};
}

TUrlTabelleForm::TUrlTabelleForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("UrlTabelleForm"));
    setWindowTitle(QStringLiteral("  Übersicht alle Mitarbeiter"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("[ Tage ]"), this);
    UrlFarbeSText = new QLabel(this);
    UrlFarbeSText->setFixedSize(16, 12);
    // Without this the label would not paint the Window colour that BuildTable puts into its
    // palette.
    UrlFarbeSText->setAutoFillBackground(true);
    // The column titles stand over the list's columns, white on dark grey.
    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    hp.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(hp);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(2, 2, 2, 2);
    headerRow->setSpacing(0);
    // These widths must match widths[] below. The first title spans two columns, number and name,
    // 34 + 138 = 172; the other six pair with columns 2 to 7. The digits in the titles give the
    // arithmetic between the columns, so a change in column order must be made here, in widths[]
    // and in addRow.
    const std::pair<int, const char*> titles[] = {
        {34 + 138, "Mitarbeiter\n\n"},   {78, "Übertrag\nVorjahr\n1"},         {78, "Korrektur-\ntage\n2"},
        {76, "Anspruch\nlfd.Jahr\n3"},   {78, "Gesamt-\nanspruch\n1+2+3 = 4"}, {78, "Verplant\nlfd.Jahr\n5"},
        {78, "Rest-\nanspruch\n4-5 = 6"}};
    for (const auto& [width, text] : titles) {
        auto* title = new QLabel(QString::fromUtf8(text), header);
        title->setFixedWidth(width);
        title->setAlignment(Qt::AlignCenter);
        headerRow->addWidget(title);
    }
    headerRow->addStretch();
    UrlaubListView = new QTreeWidget(this);
    UrlaubListView->setObjectName(QStringLiteral("UrlaubListView"));
    UrlaubListView->setColumnCount(8);
    UrlaubListView->setHeaderHidden(true);
    UrlaubListView->setRootIsDecorated(false);
    UrlaubListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    UrlaubListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[8] = {34, 138, 78, 78, 76, 78, 78, 78};
    for (int i = 0; i < 8; ++i) UrlaubListView->setColumnWidth(i, widths[i]);
    // A stretched last column would grow wider than its fixed title.
    UrlaubListView->header()->setStretchLastSection(false);
    QPalette lp = UrlaubListView->palette();
    lp.setColor(QPalette::Base, QColor(228, 228, 228));
    UrlaubListView->setPalette(lp);

    UebertragBtn = new QPushButton(QStringLiteral("&Werte ins Folgejahr übernehmen"), this);
    UebertragBtn->setObjectName(QStringLiteral("UebertragBtn"));
    UebertragBtn->setToolTip(QStringLiteral("bei alle Mitarbeiter"));
    UebertragNullBtn = new QPushButton(QStringLiteral("'Übertrag Vorjahr'  auf &Null setzen"), this);
    UebertragNullBtn->setObjectName(QStringLiteral("UebertragNullBtn"));
    UebertragNullBtn->setToolTip(QStringLiteral("bei allen Mitarbeiter"));
    ExcelSaveBtn = new QPushButton(QStringLiteral("Übersicht in Excel-Datei speichern"), this);
    ExcelSaveBtn->setObjectName(QStringLiteral("ExcelSaveBtn"));
    UrlaubstageBtn = new QPushButton(QStringLiteral("Einzelübersicht &verplante Urlaubstage"), this);
    UrlaubstageBtn->setObjectName(QStringLiteral("UrlaubstageBtn"));
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto* hilfe = new QPushButton(QStringLiteral("?"), this);
    hilfe->setToolTip(QStringLiteral("Hilfedatei öffnen"));

    auto* title = new QHBoxLayout;
    title->addWidget(Label1, 1);
    title->addWidget(UrlFarbeSText);
    title->addWidget(label2);
    title->addWidget(hilfe);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(UebertragBtn);
    row1->addWidget(ExcelSaveBtn);
    row1->addStretch();
    row1->addWidget(CloseBtn);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(UebertragNullBtn);
    row2->addWidget(UrlaubstageBtn);
    row2->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(header);
    layout->addWidget(UrlaubListView, 1);
    layout->addLayout(row1);
    layout->addLayout(row2);

    // Both windows are built once, owned by this form as their parent, and reused for each click.
    // Ticks set in the options dialog therefore remain for the next time, as nothing here resets
    // them.
    options = new TUrlUebertragForm(session_, this);
    listWindow = new TUrlEinzelUeForm(session_, this);
    connect(UebertragBtn, &QPushButton::clicked, this, &TUrlTabelleForm::UebertragBtnClick);
    connect(UebertragNullBtn, &QPushButton::clicked, this, &TUrlTabelleForm::UebertragNullBtnClick);
    connect(ExcelSaveBtn, &QPushButton::clicked, this, &TUrlTabelleForm::ExcelSaveBtnClick);
    connect(UrlaubstageBtn, &QPushButton::clicked, this, &TUrlTabelleForm::UrlaubstageBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(hilfe, &QPushButton::clicked, this, [this] { ShowHelpTopic(session_, kHelpTopic); });
}

// Can be called repeatedly; each call replaces the table and the list contents.
// UebertragNullBtnClick passes accounts_ and title_ themselves, so the arguments may be the very
// members assigned here and must not be cleared before the copy.
void TUrlTabelleForm::BuildTable(const StringList& accounts, const QString& title) {
    accounts_ = accounts;
    title_ = title;
    const int year = session_.view.shownYear;
    const QStringList keys = session_.employeeLists.shownEmployees.Lines();
    table_ =
        BuildVacationTable(year, keys, ShownNames(session_, keys), accounts_, session_.vacation.accounts);
    UrlaubListView->clear();
    auto figure = [](double v) { return QString::asprintf("%8.1f", v); };
    // Column 0 takes the caption, column 1 the name and columns 2 to 7 the six figures, in the
    // order of the header titles. Without figures the row ends after the name, which gives the
    // blank line above the sums. A value of 12.5 is shown as "12.5", padded on the left to eight
    // characters.
    auto addRow = [&](const QString& caption, const VacationTableRow& r, bool withFigures) {
        auto* item = new QTreeWidgetItem(UrlaubListView);
        item->setText(0, caption);
        item->setText(1, r.name);
        if (!withFigures) return;
        const double values[6] = {r.carryOver, r.correction, r.entitlement, r.total, r.planned, r.remaining};
        for (int i = 0; i < 6; ++i) {
            item->setText(2 + i, figure(values[i]));
            item->setTextAlignment(2 + i, Qt::AlignRight | Qt::AlignVCenter);
        }
    };
    for (int n = 0; n < table_.rows.size(); ++n) addRow(QString::number(n + 1), table_.rows[n], true);
    addRow(QString(), VacationTableRow{}, false);
    // A copy, so that the caption "Summen" appears only in the list and not in table_, which is
    // later handed to the workbook.
    VacationTableRow sums = table_.sums;
    sums.name = QStringLiteral("Summen");
    addRow(QString(), sums, true);

    const QDateTime now = Clock::Now();
    // For 2024, built on 5 March 2024 at 9:07, this appends " 2024    Stand 05.03.2024 09:07" to
    // the title.
    Label1->setText(title_ + QString::asprintf(" %4.4i    Stand %2.2d.%2.2d.%4.4d %2.2d:%2.2d", year,
                                               now.date().day(), now.date().month(), now.date().year(),
                                               now.time().hour(), now.time().minute()));
    QPalette colour = UrlFarbeSText->palette();
    colour.setColor(QPalette::Window, ToQColor(session_.folderSettings.KindColour[4]));
    UrlFarbeSText->setPalette(colour);
    UebertragBtn->setText(QString::asprintf("&Werte nach %4.4i übernehmen ", year + 1));
    UebertragNullBtn->setText(QStringLiteral("'Übertrag Vorjahr' auf &Null setzen"));
    // Centres the 708 pixel wide window by the screen's width and leaves 80 pixels of its height
    // free. With the fallback of 1600 x 1000 that is x = 446 and a height of 920. A rebuild
    // repeats this, so a window the user has moved goes back to its place.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1600, 1000);
    setGeometry((area.width() - 708) / 2, 24, 708, area.height() - 80);
    KeepOnScreen(this);
}

// Takes the year from table_ and not from the session's view, so the years named in the dialog are
// those of the figures on display: a 2024 table offers 2024 -> 2025. The displayed table is not
// rebuilt afterwards.
void TUrlTabelleForm::UebertragBtnClick() {
    options->StaticText2->setText(QString::asprintf("%4.4i                                   ->   %4.4i",
                                                    table_.year, table_.year + 1));
    if (ShowModal(*options) != QDialog::Accepted) {
        ShowMessageDialog(kCancelled);
        return;
    }
    const VacationCarry carry = CarryIntoNextYear(session_, table_, options->Choice());
    ShowRefusal(carry.refusal);
    // Every result is listed and there is no default, so a compiler can warn here when a new one
    // is added.
    switch (carry.result) {
        case VacationCarryResult::Carried:
            ShowMessageDialog(QStringLiteral(" Übertrag in Folgejahr abgeschlossen"));
            break;
        // The refusal told above, or nothing to carry: nothing more to say.
        case VacationCarryResult::NothingToCarry:
        case VacationCarryResult::Locked:
        case VacationCarryResult::ReadFailed:
        case VacationCarryResult::WriteFailed:
            break;
    }
}

// Any answer other than 1 counts as a cancellation. If the result is not Zeroed, the refusal is
// shown and the method leaves before it replaces the session's list or rebuilds the table.
void TUrlTabelleForm::UebertragNullBtnClick() {
    if (AskUser(
            QStringLiteral(
                "Sind Sie sicher, dass Sie alle Überträge des Vorjahrs (Spalte 1) auf Null setzen wollen ?"),
            10) != 1) {
        ShowMessageDialog(kCancelled);
        return;
    }
    const ZeroCarry zeroed = ZeroCarryOvers(session_, accounts_, VacationFilePathOf(session_, table_.year));
    ShowRefusal(zeroed.refusal);
    if (zeroed != ZeroResult::Zeroed) return;
    // Must come before BuildTable, which computes from the session's accounts as well as from
    // accounts_; otherwise the two would disagree.
    session_.vacation.accounts.AccountList = accounts_;
    BuildTable(accounts_, title_);
    ShowMessageDialog(QStringLiteral("Übertrag Vorjahr auf Null setzen abgeschlossen"));
}

void TUrlTabelleForm::ExcelSaveBtnClick() {
    // One reading of the clock serves both the suggested file name and the workbook, so the two
    // carry the same time.
    const QDateTime now = Clock::Now();
    const QString path =
        AskSavePath(this,
                    {QStringLiteral(" Speichern als"), VacationWorkbookName(table_.year, now),
                     QStringLiteral("xlsx"), QStringLiteral("Excel-Datei (*.xlsx)")},
                    lastFolder_);
    // An empty path ends the action silently, without the cancellation message the other buttons
    // show.
    if (path.isEmpty()) return;
    ShowBusyCursor(true);
    const bool saved = SaveVacationWorkbook(session_.office.excel, table_, path, now);
    // The normal cursor is back before any message opens. Refusals are collected whether or not
    // saving succeeded, so they can appear ahead of the success message.
    ShowBusyCursor(false);
    ShowRefusals(session_.office.excel.TakeRefusals());
    if (saved) ShowMessageDialog(QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(path));
}

// The planned days are read from the session at the moment of the click, while table_ dates from
// the last BuildTable. With no planned days a message appears and the list window is not opened.
void TUrlTabelleForm::UrlaubstageBtnClick() {
    const StringList& planned = session_.vacation.accounts.PlannedDays;
    if (planned.IsEmpty()) {
        ShowMessageDialog(QStringLiteral("Keine verplanten Urlaubstage vorhanden"));
        return;
    }
    listWindow->ShowList(QStringLiteral("  Einzelübersicht verplante Urlaubstage"),
                         PlannedDaysListLines(table_, planned), AbsenceYearKind::Vacation);
}
