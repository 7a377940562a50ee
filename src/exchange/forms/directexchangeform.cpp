/*
 * Runs the dialog for exchanging appointments with a calendar folder, with one page for export and
 * one for import. On the export page the change log or days added by hand fill the session's
 * transfer table, RunExport carries out either export, and the log can then be pruned by that
 * table. On the import page the folder's items are listed for a period, a clicked row is judged,
 * and the chosen kind is probed and stored. Employee, calendar and transfer table live in the
 * session's DirectExchangeState and outlast the dialog, while the listing and the shown item are
 * its own members.
 */
#include "exchange/forms/directexchangeform.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "appointments/datepicker.h"
#include "appointments/dayeditgates.h"
#include "appointments/forms/datepickerform.h"
#include "appointments/forms/editrightview.h"
#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/mainstate.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "exchange/forms/calendarchoiceform.h"
#include "exchange/forms/verdictdisplay.h"
#include "exchange/itemlisting.h"
#include "exchange/itemverdict.h"
#include "planner/maintimer.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "recurring/forms/runwidgets.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/passwords.h"

namespace {

// Each letter ties a date field to the picker: the constructor registers the field under it, and
// Pick is called with the same letter, so the three must differ.
constexpr char16_t kDayTarget = u'm';
constexpr char16_t kFromTarget = u'n';
constexpr char16_t kToTarget = u'o';

// The texts for deleted and written are the label templates with their padding blanks, hence the
// trimming. The counts show how far a run came before it failed.
QString CountsText(const ExchangeCounts& c, const QString& deleted, const QString& written) {
    return StoreResultText(c.result) + QStringLiteral("\n\n") + deleted.arg(c.deleted).trimmed() + u'\n' +
           written.arg(c.written).trimmed();
}

// Each refused appointment with the server's answer below it; a long list is cut.
QString RefusedItemsText(const ExchangeCounts& c) {
    constexpr int kShown = 12;
    QString text = QStringLiteral("Der Kalender-Server hat %1 Termin(e) abgelehnt :\n").arg(c.refused.size());
    for (int i = 0; i < c.refused.size() && i < kShown; ++i)
        text += u'\n' + c.refused[i].slot + QStringLiteral("\n      ") + c.refused[i].answer;
    // With 30 refusals the first 12 are listed and the last line says that 18 more follow.
    if (c.refused.size() > kShown)
        text += QStringLiteral("\n\n... und %1 weitere").arg(c.refused.size() - kShown);
    return text;
}

}  // namespace

// Builds the head, both pages and the connections. The widgets made in the initialiser list are
// shared out between the pages later; those of the import page that are missing there are created
// by ImportPage, which therefore runs before the period fields are connected to a handler that
// touches them.
TOlDirectForm::TOlDirectForm(Session& session, DirectExchangeLinks* windows, QWidget* parent)
    : QDialog(parent),
      PageControl1(new QTabWidget(this)),
      MaNameSText(new QLabel(this)),
      ViewMaNameLabel(new QLabel(this)),
      WaehleMaBtn(new QPushButton(QStringLiteral("&Auswählen"), this)),
      ChgKalenderBtn(new QToolButton(this)),
      FolderPathEdit(new QLineEdit(this)),
      AnzeigenBtn(new QPushButton(QStringLiteral("&Protokoll der Terminänderungen einlesen"), this)),
      TageResetBtn(new QPushButton(QStringLiteral("Protokoll der Terminän&derungen löschen"), this)),
      TagEinzelnEdit(new QLineEdit(this)),
      DelTagSBtn(new QToolButton(this)),
      TagEinfuegBtn(new QPushButton(QStringLiteral(">>>"), this)),
      MonatEinfuegBtn(new QPushButton(QStringLiteral(">>>"), this)),
      DelTabelleBtn(new QPushButton(QStringLiteral("&Tabelle für Übertrag leeren"), this)),
      EinmalUebertragBtn(new QPushButton(QStringLiteral("&Einmalige Termine nach Outlook übertragen"), this)),
      WdkUebertragBtn(new QPushButton(QStringLiteral("Wdk.Termine nach &Outlook übertragen"), this)),
      BtnWdkAktivBtn(new QPushButton(QStringLiteral("Schalter '&Wdk.Termine übertragen' aktivieren"), this)),
      CloseBtn(new QPushButton(QStringLiteral("&Schließen"), this)),
      OlDirectLBox(new QListWidget(this)),
      StaticText1(new QLabel(this)),
      StaticText12(new QLabel(this)),
      StaticText3(new QLabel(this)),
      StaticText4(new QLabel(this)),
      StaticText8(new QLabel(this)),
      StaticText9(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      LMVonEdit(new QLineEdit(this)),
      LMBisEdit(new QLineEdit(this)),
      OutlookTEinlesenBtn(new QPushButton(QStringLiteral("Outlook - Termine einlesen"), this)),
      ImportierenBtn(new QPushButton(QStringLiteral("&Importieren"), this)),
      OlDirectListView(new QTreeWidget(this)),
      BetreffEdit(new QLineEdit(this)),
      OrtEdit(new QLineEdit(this)),
      BeginntEdit(new QLineEdit(this)),
      UzVonEdit(new QLineEdit(this)),
      EndetEdit(new QLineEdit(this)),
      UzBisEdit(new QLineEdit(this)),
      KategorieEdit(new QLineEdit(this)),
      BodyMemo(new QTextEdit(this)),
      LastModiTimeSText(new QLabel(this)),
      EinmalTSText(new QLabel(QStringLiteral("   Einmaliger Termin"), this)),
      SerienTSText(new QLabel(QStringLiteral("   Serientermin"), this)),
      GanztagsSText(new QLabel(QStringLiteral("  ganztags"), this)),
      MehrtaegigSText(new QLabel(QStringLiteral("  Mehrtägig"), this)),
      session_(session),
      pickerTargets_(session.views.datePicker),
      windows_(windows) {
    setWindowTitle(QStringLiteral("  Datenaustausch mit Outlook"));
    setObjectName(QStringLiteral("OlDirectForm"));
    // This hidden label holds the employee key, while ViewMaNameLabel shows the name. Handlers
    // read the key from here, so both must be set together.
    MaNameSText->hide();
    ViewMaNameLabel->setFrameShape(QFrame::Panel);
    ViewMaNameLabel->setFrameShadow(QFrame::Sunken);
    ViewMaNameLabel->setMinimumWidth(220);
    ChgKalenderBtn->setText(QStringLiteral("..."));
    ChgKalenderBtn->setToolTip(QStringLiteral("Kalender wählen"));
    FolderPathEdit->setReadOnly(true);
    // The day is not typed: a click opens the date picker through the event filter, and the picker
    // fills the field.
    TagEinzelnEdit->setReadOnly(true);
    TagEinzelnEdit->setMaximumWidth(100);
    DelTagSBtn->setText(QStringLiteral("X"));
    DelTagSBtn->setToolTip(QStringLiteral("Tagfeld löschen"));
    ShowInRed(ErrLabel);
    ErrLabel->setWordWrap(true);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Mitarbeiter(in)"), this), 0, 0);
    head->addWidget(ViewMaNameLabel, 0, 1);
    head->addWidget(WaehleMaBtn, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Kalender"), this), 1, 0);
    head->addWidget(FolderPathEdit, 1, 1);
    head->addWidget(ChgKalenderBtn, 1, 2);
    head->setColumnStretch(1, 1);

    auto* page = new QWidget(PageControl1);
    // FormClose compares this object name to tell which page is open, so it must stay the same in
    // both places.
    page->setObjectName(QStringLiteral("ExportTSheet"));
    auto* left = new QVBoxLayout;
    left->addWidget(AnzeigenBtn);
    left->addWidget(StaticText1);
    left->addWidget(StaticText12);
    auto* single = new QHBoxLayout;
    single->addWidget(new QLabel(QStringLiteral("einzelner Tag"), page));
    single->addWidget(TagEinzelnEdit);
    single->addWidget(DelTagSBtn);
    single->addWidget(TagEinfuegBtn);
    single->addStretch();
    left->addLayout(single);
    auto* month = new QHBoxLayout;
    month->addWidget(new QLabel(QStringLiteral("alle Tage des angezeigten Monats"), page));
    month->addWidget(MonatEinfuegBtn);
    month->addStretch();
    left->addLayout(month);
    left->addWidget(EinmalUebertragBtn);
    left->addWidget(StaticText3);
    left->addWidget(StaticText4);
    left->addWidget(BtnWdkAktivBtn);
    left->addWidget(WdkUebertragBtn);
    left->addWidget(StaticText8);
    left->addWidget(StaticText9);
    left->addWidget(TageResetBtn);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setValue(0);
    left->addWidget(ProgressBar1);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Tabelle für Übertrag"), page));
    right->addWidget(OlDirectLBox, 1);
    right->addWidget(DelTabelleBtn);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(left, 2);
    pageLayout->addLayout(right, 1);
    PageControl1->addTab(page, QStringLiteral("Export nach Outlook"));
    PageControl1->addTab(ImportPage(), QStringLiteral("Import aus Outlook"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ErrLabel, 1);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    connect(WaehleMaBtn, &QPushButton::clicked, this, &TOlDirectForm::WaehleMaBtnClick);
    connect(ChgKalenderBtn, &QToolButton::clicked, this, &TOlDirectForm::ChgKalenderBtnClick);
    connect(AnzeigenBtn, &QPushButton::clicked, this, &TOlDirectForm::AnzeigenBtnClick);
    connect(TageResetBtn, &QPushButton::clicked, this, &TOlDirectForm::TageResetBtnClick);
    connect(TagEinfuegBtn, &QPushButton::clicked, this, &TOlDirectForm::TagEinfuegBtnClick);
    connect(MonatEinfuegBtn, &QPushButton::clicked, this, &TOlDirectForm::MonatEinfuegBtnClick);
    connect(DelTabelleBtn, &QPushButton::clicked, this, &TOlDirectForm::DelTabelleBtnClick);
    connect(EinmalUebertragBtn, &QPushButton::clicked, this, &TOlDirectForm::EinmalUebertragBtnClick);
    connect(WdkUebertragBtn, &QPushButton::clicked, this, &TOlDirectForm::WdkUebertragBtnClick);
    // Allows the recurring export when the log has no recurring line, or before the log has been
    // read at all.
    connect(BtnWdkAktivBtn, &QPushButton::clicked, this, [this] { WdkUebertragBtn->setEnabled(true); });
    connect(DelTagSBtn, &QToolButton::clicked, this, [this] {
        TagEinzelnEdit->clear();
        TagEinfuegBtn->setEnabled(false);
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The picker reports whether the field was filled, and the insert button follows that.
    // Clearing the field by its X button bypasses the picker, so that handler disables the button
    // itself.
    pickerTargets_.Register(kDayTarget, TagEinzelnEdit,
                            [this](bool filled) { TagEinfuegBtn->setEnabled(filled); });
    TagEinzelnEdit->installEventFilter(this);
    pickerTargets_.Register(kFromTarget, LMVonEdit);
    pickerTargets_.Register(kToTarget, LMBisEdit);
    for (QLineEdit* period : {LMVonEdit, LMBisEdit}) {
        period->installEventFilter(this);
        // textChanged also fires for text set by code, so a date put in by the picker reaches the
        // handler although the fields are read-only.
        connect(period, &QLineEdit::textChanged, this, &TOlDirectForm::LMVonEditChange);
    }
    connect(OutlookTEinlesenBtn, &QPushButton::clicked, this, &TOlDirectForm::OutlookTEinlesenBtnClick);
    // itemClicked comes from the user's click alone; selecting the first row after a listing does
    // not load its details.
    connect(OlDirectListView, &QTreeWidget::itemClicked, this, &TOlDirectForm::OlDirectListViewClick);
}

// Creates the labels, the kind box and the colour field of the import page, lays them out and
// returns the page for the tab. It is called once, from the constructor.
QWidget* TOlDirectForm::ImportPage() {
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("ImportTSheet"));
    SerienTypSText = new QLabel(QStringLiteral(" Serientyp"), page);
    // The loop runs over the addresses of the member pointers, because the labels do not exist yet
    // and the members themselves must be set.
    for (QLabel** l : {&PattRecurrTypeSText, &PattIntervalSText, &PattDayOfWeekSText, &PattStartSText,
                       &PattEndSText, &KompatibelSText})
        *l = new QLabel(page);
    ArtCBox1 = new QComboBox(page);
    ArtCBox1->setMaxVisibleItems(9);
    ArtCBox1->setMinimumWidth(180);
    FarbeShape1 = new QLabel(page);
    FarbeShape1->setFixedSize(24, 24);
    for (QLineEdit* e : {LMVonEdit, LMBisEdit, BetreffEdit, OrtEdit, BeginntEdit, UzVonEdit, EndetEdit,
                         UzBisEdit, KategorieEdit})
        e->setReadOnly(true);
    LMVonEdit->setMaximumWidth(100);
    LMBisEdit->setMaximumWidth(100);
    BodyMemo->setReadOnly(true);
    BodyMemo->setMaximumHeight(70);
    OlDirectListView->setColumnCount(6);
    OlDirectListView->setHeaderLabels({QStringLiteral("Geändert"), QStringLiteral("S"),
                                       QStringLiteral("Beginnt"), QString(), QStringLiteral("Endet"),
                                       QStringLiteral("Betreff")});
    OlDirectListView->setRootIsDecorated(false);
    OlDirectListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (auto [column, width] : {std::pair{0, 112}, {1, 24}, {2, 112}, {3, 24}, {4, 112}, {5, 400}})
        OlDirectListView->setColumnWidth(column, width);
    ImportierenBtn->setEnabled(false);  // the verdict of the calendar file import decides

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Erstellt / Geändert im Zeitraum von"), page));
    period->addWidget(LMVonEdit);
    period->addWidget(new QLabel(QStringLiteral("bis"), page));
    period->addWidget(LMBisEdit);
    period->addWidget(OutlookTEinlesenBtn);
    period->addStretch();
    auto* details = new QGridLayout;
    int row = 0;
    for (auto [caption, field] : {std::pair<const char*, QWidget*>{" Betreff", BetreffEdit},
                                  {" Ort", OrtEdit},
                                  {" Kategorie", KategorieEdit}}) {
        details->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
        details->addWidget(field, row++, 1, 1, 3);
    }
    details->addWidget(new QLabel(QStringLiteral(" Beginnt"), page), row, 0);
    details->addWidget(BeginntEdit, row, 1);
    details->addWidget(UzVonEdit, row++, 2);
    details->addWidget(new QLabel(QStringLiteral(" Endet"), page), row, 0);
    details->addWidget(EndetEdit, row, 1);
    details->addWidget(UzBisEdit, row++, 2);
    details->addWidget(new QLabel(QStringLiteral(" Text"), page), row, 0);
    details->addWidget(BodyMemo, row++, 1, 1, 3);
    auto* flags = new QHBoxLayout;
    flags->addWidget(new QLabel(QStringLiteral(" Erstellt / Geändert am "), page));
    flags->addWidget(LastModiTimeSText);
    for (QLabel* f : {EinmalTSText, SerienTSText, GanztagsSText, MehrtaegigSText}) flags->addWidget(f);
    flags->addStretch();
    auto* pattern = new QHBoxLayout;
    for (QLabel* l : {SerienTypSText, PattRecurrTypeSText, PattIntervalSText, PattDayOfWeekSText,
                      PattStartSText, PattEndSText})
        pattern->addWidget(l);
    pattern->addStretch();
    auto* verdict = new QHBoxLayout;
    verdict->addWidget(KompatibelSText, 1);
    verdict->addWidget(new QLabel(QStringLiteral(" VELORIN - Terminart"), page));
    verdict->addWidget(ArtCBox1);
    verdict->addWidget(FarbeShape1);
    verdict->addWidget(ImportierenBtn);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(period);
    layout->addWidget(OlDirectListView, 1);
    layout->addLayout(details);
    layout->addLayout(flags);
    layout->addLayout(pattern);
    layout->addLayout(verdict);
    FillKindBox(session_, ArtCBox1);
    // activated fires when the user picks an entry and not on setCurrentIndex, so resetting the
    // box in ClearDetails starts no probe.
    connect(ArtCBox1, &QComboBox::activated, this, &TOlDirectForm::ArtCBox1Change);
    connect(ImportierenBtn, &QPushButton::clicked, this, &TOlDirectForm::ImportierenBtnClick);
    // Must come last: it clears widgets that were created above and brings the page into its state
    // without an item.
    ClearDetails();
    return page;
}

// Resets the fields and the state behind them together, so no request can be built from an item
// that is no longer shown. An empty startDate in detail_ is what ArtCBox1Change takes as the sign
// that no item is shown.
void TOlDirectForm::ClearDetails() {
    for (QLineEdit* e : {KategorieEdit, BetreffEdit, OrtEdit, BeginntEdit, EndetEdit, UzVonEdit, UzBisEdit})
        e->clear();
    BodyMemo->clear();
    for (QLabel* l : {PattRecurrTypeSText, PattIntervalSText, PattDayOfWeekSText, PattStartSText,
                      PattEndSText, LastModiTimeSText, KompatibelSText})
        l->clear();
    for (QLabel* f : {GanztagsSText, MehrtaegigSText, EinmalTSText, SerienTSText, SerienTypSText})
        f->setEnabled(false);
    ErrLabel->clear();
    ArtCBox1->setCurrentIndex(-1);
    Fill(FarbeShape1, QColor(192, 192, 192));
    detail_ = IcsEventDetail();
    calendarText_.clear();
    verdict_ = IcsVerdict();
}

// Serves both period fields. The details and the import button are reset too, since the shown item
// came from the listing of the former period.
void TOlDirectForm::LMVonEditChange() {
    // The rows stay until the next listing, but no longer stand for item lines.
    rowsMatchLines_ = false;
    ClearDetails();
    ImportierenBtn->setEnabled(false);
}

// Checks employee and period first, then the edit right, then the calendar, and reads the folder's
// items in full; ListChangedItems narrows them down to the period. The tree is rebuilt from
// itemLines_ at the end.
void TOlDirectForm::OutlookTEinlesenBtnClick() {
    ClearDetails();
    const PeriodCheck check = CheckPeriod(MaNameSText->text(), LMVonEdit->text(), LMBisEdit->text());
    if (check != PeriodCheck::Ready) {
        ErrLabel->setText(PeriodCheckText(check));
        (check == PeriodCheck::NoEmployee ? static_cast<QWidget*>(WaehleMaBtn)
         : check == PeriodCheck::NoEnd    ? LMBisEdit
                                          : LMVonEdit)
            ->setFocus();
        return;
    }
    if (!EditRightGranted()) return;
    CalendarFolder* folder = session_.exchange.direct.calendarFolder;
    if (FolderPathEdit->text().isEmpty() || !folder) {
        ShowMessageDialog(QStringLiteral("Kein Kalender ausgewählt !"));
    } else {
        QVector<CalendarItem> items;
        ShowBusyCursor(true);
        const StoreResult read = folder->Items(items);
        ShowBusyCursor(false);
        if (read != StoreResult::Done) {
            ShowMessageDialog(StoreResultText(read));
        } else if (items.isEmpty()) {
            ShowMessageDialog(
                QStringLiteral("Es sind keine erstellten oder geänderten Outlook-Termine\nim gewählten "
                               "Zeitraum vorhanden!"));
            itemLines_.clear();
            weekInstances_.clear();
            calendarTexts_.clear();
        } else {
            const QDate from = QDate::fromString(LMVonEdit->text(), QStringLiteral("dd.MM.yyyy"));
            const QDate to = QDate::fromString(LMBisEdit->text(), QStringLiteral("dd.MM.yyyy"));
            const ItemListing listing = ListChangedItems(items, from, to);
            // The three lists share one index: entry n of each belongs to the same item, so they
            // are replaced or cleared together.
            itemLines_ = listing.itemLines;
            weekInstances_ = listing.weekInstances;
            calendarTexts_ = listing.calendarTexts;
        }
    }
    OlDirectListView->clear();
    for (auto it = itemLines_.crbegin(); it != itemLines_.crend(); ++it) {
        const QString& line = *it;
        auto* row = new QTreeWidgetItem(OlDirectListView);
        // The item line has fixed columns: the time of change from 13, start from 30 and end from
        // 47 with 16 characters each, the series mark "s" at 86, and the subject from 168. A shift
        // in the line's layout has to be followed here.
        row->setText(0, line.mid(13, 16));
        row->setText(1, line.mid(86, 1) == QLatin1String("s") ? QStringLiteral("S") : QString());
        row->setText(2, line.mid(30, 16));
        row->setText(3, QStringLiteral("-"));
        row->setText(4, line.mid(47, 16));
        row->setText(5, MidCharacters(line, 168, 70).trimmed());
    }
    rowsMatchLines_ = true;
    if (OlDirectListView->topLevelItemCount() > 0)
        OlDirectListView->setCurrentItem(OlDirectListView->topLevelItem(0));
}

void TOlDirectForm::OlDirectListViewClick() {
    ClearDetails();
    // Without a current item the index is -1, which the range test below catches.
    const int row = OlDirectListView->indexOfTopLevelItem(OlDirectListView->currentItem());
    // After a period change the rows belong to no listing any more: the list is emptied.
    if (!rowsMatchLines_) {
        OlDirectListView->clear();
        return;
    }
    if (row < 0 || row >= itemLines_.size()) return;
    const int n = int(itemLines_.size()) - 1 - row;
    detail_ = DetailOfItemLine(itemLines_[n], weekInstances_.value(n));
    calendarText_ = calendarTexts_.value(n);
    ShowDetailFields(*this, detail_);
    GanztagsSText->setEnabled(detail_.allDay);
    MehrtaegigSText->setEnabled(detail_.multiDay);
    // detail_ and calendarText_ must be set by now, because CurrentRequest reads both. The -1
    // stands for no chosen kind, and the kinds are probed only if the item passes this verdict.
    verdict_ = JudgeListedItem(CurrentRequest(-1));
    ShowVerdict(ErrLabel, KompatibelSText, ImportierenBtn, verdict_);
    if (verdict_.Importable()) ProbeKinds();
}

// Builds the request anew from the shown item on each call, so judging, probing and storing work
// from the same data and differ only in the kind and the mode.
IcsImportRequest TOlDirectForm::CurrentRequest(int kindIndex) const {
    IcsImportRequest r;
    r.style = ListedItemImportStyle();
    r.detail = detail_;
    r.kindIndex = kindIndex;
    r.employeeKey = MaNameSText->text();
    r.fiveMinuteGrid = session_.folderSettings.fiveMinuteGrid;
    MatchListedItem(r, calendarText_, IcsZone::OfQt(QTimeZone::systemTimeZone()));
    return r;
}

void TOlDirectForm::ShowImportResult(const IcsImportResult& r) {
    // The import judges the item again, so its word on the button stands.
    ShowImportOutcome(ErrLabel, KompatibelSText, ImportierenBtn, r, true);
}

void TOlDirectForm::ProbeKinds() {
    const IcsKindProbe found = ProbeStoredKind(session_, CurrentRequest(-1));
    // Without a found kind the box stays unselected and the verdict already shown remains.
    if (found.kindIndex < 0) return;
    ShowImportResult(found.result);
    ShowKind(session_, ArtCBox1, FarbeShape1, found.kindIndex);
}

// The colour follows the choice even when no item is shown; the rest needs an item.
void TOlDirectForm::ArtCBox1Change(int index) {
    ShowKindColour(session_, FarbeShape1, index);
    if (detail_.startDate.isEmpty()) return;  // no item shown
    ErrLabel->clear();
    KompatibelSText->clear();
    // Enabled before the probe, because the result shown next may change the button again; the
    // other order would override a refusal.
    ImportierenBtn->setEnabled(true);
    // The probe judges the item again: a kind choice never makes a refused item storable.
    ShowImportResult(ImportIcsEvent(session_, CurrentRequest(index), IcsImportMode::Probe));
}

// Stores the shown item under the chosen kind. The request is the one ArtCBox1Change probed, now
// in Store mode, and the outcome is shown the same way.
void TOlDirectForm::ImportierenBtnClick() {
    if (MaNameSText->text().isEmpty()) {
        ErrLabel->setText(QStringLiteral("Bitte Mitarbeiter auswählen !"));
        WaehleMaBtn->setFocus();
        return;
    }
    // A one-time item's right is asked with its day lock; a series has no lock that asks.
    if (detail_.series && !EditRightGranted()) return;
    ShowImportResult(
        ImportIcsEvent(session_, CurrentRequest(ArtCBox1->currentIndex()), IcsImportMode::Store));
}

// Offers to clear the change log if the export page is open and the table holds lines; answer 1
// runs the same pruning as the button. The main window is refreshed in any case.
void TOlDirectForm::FormClose() {
    if (!session_.exchange.direct.transferTable.isEmpty() &&
        PageControl1->currentWidget()->objectName() == u"ExportTSheet" &&
        AskUser(QStringLiteral("Protokoll der Terminänderungen löschen ?"), 10) == 1)
        TageResetBtnClick();
    ArtCBox1->setCurrentIndex(-1);
    RepaintNowAndCountAfresh(session_);
}

// QDialog leads Escape and the window's close button here as well as the close button of the form,
// so the question in FormClose is asked on each of these ways out.
void TOlDirectForm::reject() {
    FormClose();
    QDialog::reject();
}

// Turns a mouse press on one of the three date fields into a call of the picker. Returning true
// keeps the press from the field; without a picker, a press on a period field is passed on as
// usual.
bool TOlDirectForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        TAuswTagForm* picker = windows_ ? windows_->auswTagForm() : nullptr;
        if (watched == TagEinzelnEdit) {
            TagEinzelnEditClick();
            return true;
        }
        if (picker && (watched == LMVonEdit || watched == LMBisEdit)) {
            (void)picker->Pick(pickerTargets_, watched == LMVonEdit ? kFromTarget : kToTarget,
                               static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOlDirectForm::TagEinzelnEditClick() {
    TAuswTagForm* picker = windows_ ? windows_->auswTagForm() : nullptr;
    if (picker) (void)picker->Pick(pickerTargets_, kDayTarget, TagEinzelnEdit);
}

// Restores employee, calendar and table from the session, since they survive the closing of the
// dialog. A table left from before enables the one-time export at once; the recurring export waits
// for the log or for its activating button.
void TOlDirectForm::showEvent(QShowEvent* event) {
    const DirectExchangeState& d = session_.exchange.direct;
    MaNameSText->setText(d.employeeKey);
    ViewMaNameLabel->setText(d.employeeName);
    FolderPathEdit->setText(d.folderPath);
    for (QPushButton* b : {TagEinfuegBtn, EinmalUebertragBtn, WdkUebertragBtn, TageResetBtn})
        b->setEnabled(false);
    EinmalUebertragBtn->setEnabled(!d.transferTable.isEmpty());
    ShowTable();
    QDialog::showEvent(event);
}

void TOlDirectForm::ClearResults() {
    for (QLabel* l :
         {ErrLabel, StaticText1, StaticText12, StaticText3, StaticText4, StaticText8, StaticText9})
        l->clear();
}

// Recurring lines stay in the transfer table but are not listed, so a row number of the list box
// is not an index into the table.
void TOlDirectForm::ShowTable() {
    OlDirectLBox->clear();
    for (const QString& line : session_.exchange.direct.transferTable)
        if (!IsRecurringLogLine(line))
            OlDirectLBox->addItem(line.mid(6, 2) + u'.' + line.mid(4, 2) + u'.' + line.left(4));
}

// The right is asked for the shown employee, so this dialog's employee is made the current one
// first, and stays so afterwards. The leading :: is needed because the member hides the global
// function of the same name.
bool TOlDirectForm::EditRightGranted() {
    session_.view.currentEmployeeKey = MaNameSText->text();
    return ::EditRightGranted(session_, EditRightFor::ShownEmployee);
}

void TOlDirectForm::WaehleMaBtnClick() {
    TMaWahlForm* chooser = windows_ ? windows_->maWahlForm() : nullptr;
    if (!chooser) return;
    DirectExchangeState& d = session_.exchange.direct;
    const QString previous = d.employeeKey;
    // The callback writes the choice straight into the session; without a long name the key serves
    // as the name. If it is not called, the old employee stays.
    ChooseEmployee(
        session_, EmployeeChoiceFor::CalendarTransfer,
        [this, &d](const QString& key, const QString&) {
            d.employeeKey = key;
            d.employeeName = session_.employeeLists.longNames.Value(key, kEmployeeLineMatch).isEmpty()
                                 ? key
                                 : session_.employeeLists.longNames.Value(key, kEmployeeLineMatch);
        },
        [&] { ShowModal(*chooser); });
    MaNameSText->setText(d.employeeKey);
    ViewMaNameLabel->setText(d.employeeName);
    // The same employee keeps the table and results. For another one they are dropped, because the
    // table's lines contain the former employee's key.
    if (d.employeeKey == previous) return;
    ClearResults();
    EinmalUebertragBtn->setEnabled(false);
    WdkUebertragBtn->setEnabled(false);
    d.transferTable.clear();
    ShowTable();
}

void TOlDirectForm::ChgKalenderBtnClick() {
    TOlAuswKalForm chooser(session_, this);
    ShowModal(chooser);
    // The chooser writes into the session itself, so the path is read again whether it was
    // accepted or cancelled.
    FolderPathEdit->setText(session_.exchange.direct.folderPath);
}

// Reads the employee's log into the transfer table and reports day changes and recurring changes
// separately, each with its own export button. A missing log is created empty by ReadChangeLog and
// then counts as read without changes.
void TOlDirectForm::AnzeigenBtnClick() {
    for (QLabel* l : {StaticText1, StaticText12, StaticText3, StaticText4, StaticText8, StaticText9})
        l->clear();
    if (MaNameSText->text().isEmpty()) {
        ErrLabel->setText(QStringLiteral("Bitte Mitarbeiter auswählen !"));
        WaehleMaBtn->setFocus();
        return;
    }
    if (!EditRightGranted()) return;
    DirectExchangeState& d = session_.exchange.direct;
    OlDirectLBox->clear();
    const ChangeLogListing log = ReadChangeLog(session_, d.employeeKey);
    if (log.refusal) (void)ShowRefusal(log.refusal);
    if (log.status == ChangeLogStatus::CannotCreate)
        ShowMessageDialog(QStringLiteral("Datei für Tagänderung kann nicht angelegt werden !"));
    if (log.status != ChangeLogStatus::Read) {
        // An unreadable log has already been explained by its refusal, so this message is left out
        // for it.
        if (log.status != ChangeLogStatus::Unreadable)
            ShowMessageDialog(QStringLiteral("Keine Datei mit Terminänderungen vorhanden"));
        return;
    }
    // Replaces the whole table, including days that were added by hand before.
    d.transferTable = log.lines;
    ShowTable();
    StaticText1->setText(log.days.isEmpty()
                             ? QStringLiteral(" Einmalige Termine wurden nicht geändert!")
                             : QStringLiteral(" An %1 Tag(en) wurden Termine geändert").arg(log.days.size()));
    EinmalUebertragBtn->setEnabled(!log.days.isEmpty());
    StaticText12->setText(log.recurringChanged ? QStringLiteral(" Wiederkehrende Termine wurden geändert")
                                               : QStringLiteral(" Wdk.Termine wurden nicht geändert"));
    WdkUebertragBtn->setEnabled(log.recurringChanged);
}

// Removes the table's lines from the log on disk. The buttons are disabled first and stay so
// whether or not the pruning succeeds.
void TOlDirectForm::TageResetBtnClick() {
    ClearResults();
    TagEinzelnEdit->clear();
    for (QPushButton* b : {TagEinfuegBtn, EinmalUebertragBtn, WdkUebertragBtn, TageResetBtn})
        b->setEnabled(false);
    DirectExchangeState& d = session_.exchange.direct;
    const ChangeLogPruning pruned = PruneChangeLog(session_, d.employeeKey, d.transferTable);
    if (pruned.refusal) (void)ShowRefusal(pruned.refusal);
    if (!pruned.done) return;  // the log stays, and so does the count the main window shows
    // What remains are log lines that the table did not hold, for example changes logged since it
    // was read; they become the new table, and their number goes into the main window's button, as
    // in "Outlook (3)".
    d.transferTable = pruned.remaining;
    ShowTable();
    session_.main.status.outlookButtonCaption = QStringLiteral("Outlook (%1)").arg(pruned.remaining.size());
}

void TOlDirectForm::AddDay(const QDate& date) {
    DirectExchangeState& d = session_.exchange.direct;
    const QString dayKey = date.toString(QStringLiteral("yyyyMMdd")) + d.employeeKey;
    // Compares the part before "=", so a day counts as present whatever time follows it.
    for (const QString& line : d.transferTable)
        if (line.section(u'=', 0, 0) == dayKey) {
            ShowMessageDialog(QStringLiteral("Tag ist bereits in Tabelle vorhanden !"));
            return;
        }
    // The line has the day key in front and the current time behind, as in
    // "20240315K7=20240301_09h05" for key "K7".
    d.transferTable << dayKey + u'=' + Clock::Now().toString(QStringLiteral("yyyyMMdd_HH'h'mm"));
}

void TOlDirectForm::TagEinfuegBtnClick() {
    const std::optional<QDate> date = ParsePickerDate(TagEinzelnEdit->text());
    if (!date) return;
    AddDay(*date);
    ShowTable();
    // The table holds the day now, whether it was just added or was already there, so there is
    // something to export.
    EinmalUebertragBtn->setEnabled(true);
}

// Adds the days of the month shown in the main view. Each day is looked up here first, because
// AddDay would open a message for each one already present.
void TOlDirectForm::MonatEinfuegBtnClick() {
    const QDate first(session_.view.shownYear, session_.view.shownMonth, 1);
    for (int i = 0; i < first.daysInMonth(); ++i) {
        const QString dayKey = first.addDays(i).toString(QStringLiteral("yyyyMMdd")) + MaNameSText->text();
        bool present = false;
        for (const QString& line : session_.exchange.direct.transferTable)
            present |= line.startsWith(dayKey + u'=');
        if (!present) AddDay(first.addDays(i));
    }
    ShowTable();
    EinmalUebertragBtn->setEnabled(true);
}

// Empties the table alone; unlike TageResetBtnClick it does not touch the log file, so the log can
// be read in again.
void TOlDirectForm::DelTabelleBtnClick() {
    ClearResults();
    TagEinzelnEdit->clear();
    for (QPushButton* b : {TagEinfuegBtn, EinmalUebertragBtn, WdkUebertragBtn, TageResetBtn})
        b->setEnabled(false);
    session_.exchange.direct.transferTable.clear();
    ShowTable();
}

// The common frame of both exports: it checks the calendar, prepares the input, runs the given
// export under the busy cursor and shows its counts. The labels and text templates tell the two
// apart, each template taking its number at %1.
ExchangeCounts TOlDirectForm::RunExport(
    QLabel* deletedLabel, QLabel* writtenLabel, const QString& deleted, const QString& written,
    const QString& refused,
    const std::function<ExchangeCounts(CalendarFolder&, const ExportInput&, const ExportProgress&)>& run) {
    deletedLabel->clear();
    writtenLabel->clear();
    ErrLabel->clear();  // it may count the refusals of the run before
    DirectExchangeState& d = session_.exchange.direct;
    if (!d.calendarFolder) {
        ShowMessageDialog(QStringLiteral("Kein Kalender ausgewählt !"));
        ExchangeCounts none;
        // A result other than Done keeps the caller from reading the empty counts as a finished
        // run.
        none.result = StoreResult::NoCalendar;
        return none;
    }
    const ExportInput in{d.employeeKey, EmployeeHasNoPassword(session_, d.employeeKey),
                         session_.folderSettings.KindNames};
    ShowBusyCursor(true);
    ProgressBar1->setValue(0);
    const ExchangeCounts c = run(*d.calendarFolder, in, [this](int done, int total) {
        // A progress bar whose minimum and maximum are both 0 shows a busy animation, so an export
        // without days or slots gets a maximum of 1.
        ProgressBar1->setMaximum(std::max(1, total));
        ProgressBar1->setValue(done);
    });
    // The cursor is set back before the messages below, which wait for the user.
    ShowBusyCursor(false);
    if (c.refusal) (void)ShowRefusal(c.refusal);
    deletedLabel->setText(deleted.arg(c.deleted));
    writtenLabel->setText(written.arg(c.written));
    if (!c.refused.isEmpty()) {
        ErrLabel->setText(refused.arg(c.refused.size()));
        ShowMessageDialog(RefusedItemsText(c));
    }
    // Refused items do not count as a failure here: such a run is Done and enables clearing the
    // log. After a failed run this step is skipped, and the message gives the counts reached.
    if (c.result != StoreResult::Done)
        ShowMessageDialog(CountsText(c, deleted, written));
    else
        TageResetBtn->setEnabled(true);
    return c;
}

void TOlDirectForm::EinmalUebertragBtnClick() {
    (void)RunExport(
        StaticText3, StaticText4, QStringLiteral("   %1 Termin(e) bereinigt "),
        QStringLiteral("   %1 Termin(e) eingetragen "), QStringLiteral("   %1 Termin(e) abgelehnt "),
        [this](CalendarFolder& folder, const ExportInput& in, const ExportProgress& progress) {
            // The whole table is handed over, with its recurring lines; the export skips those
            // itself.
            return ExportOneTimeDays(session_, folder, in, session_.exchange.direct.transferTable, progress);
        });
}

void TOlDirectForm::WdkUebertragBtnClick() {
    const ExchangeCounts c =
        RunExport(StaticText8, StaticText9, QStringLiteral("   %1  Wdk.Termin(e) bereinigt "),
                  QStringLiteral("   %1  Wdk.Termin(e) eingetragen "),
                  QStringLiteral("   %1  Wdk.Termin(e) abgelehnt "),
                  [this](CalendarFolder& folder, const ExportInput& in, const ExportProgress& progress) {
                      return ExportRecurring(folder, in, session_.recurring.store.RecurringList, progress);
                  });
    // Slots without an item pattern are reported only after a finished run, since an aborted one
    // has not looked at all slots.
    if (c.result == StoreResult::Done && c.notWritten > 0) {
        // Beside the count of refused items, when there are any.
        const QString refused = ErrLabel->text();
        // RunExport may have put its count of refused items into the same label; it was read above
        // and is now added on a second line instead of being overwritten.
        ErrLabel->setText(
            QStringLiteral(
                "%1 von %2 VELORIN-Wdk.Terminen konnte(n) nicht übertragen werden ! ( keine Kompatibilität )")
                .arg(c.notWritten)
                .arg(c.slotCount) +
            (refused.isEmpty() ? QString() : u'\n' + refused));
    }
}
