/*
 * Runs a dialog that imports events from a dropped ics file into one employee's appointments, and
 * exports that employee's days or recurring appointments to such a file. On import, a dropped path
 * is checked, parsed into stores_ and events_, and listed; selecting a row fills detail_, which is
 * judged, probed against stored appointments and finally stored. The request is rebuilt from
 * detail_, the employee key and the chosen kind at each of these steps, and verdict_ carries the
 * last judgement between handlers. On export, the day table is kept as keys parallel to the
 * visible list, and one writer context serves both the file content and its suggested name. Nearly
 * every step first needs an employee, whose key is held in a hidden label. A single appointment
 * can also be exported without showing the dialog, leaving its file name in the session for a
 * notice.
 */
#include "exchange/forms/icalendarform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "appointments/dayeditgates.h"
#include "appointments/forms/editrightview.h"
#include "appointments/monthfile.h"
#include "core/busycursor.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "exchange/forms/verdictdisplay.h"
#include "exchange/icalendarimport.h"
#include "exchange/icalendarwriter.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "recurring/daydialogactions.h"
#include "session/session.h"
#include "staff/employeechoice.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/passwords.h"

// Drag events of a Qt item view arrive at its viewport, so the viewport has to accept drops as
// well as the widget.
TDnDListBox::TDnDListBox(QWidget* parent) : QListWidget(parent) {
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    viewport()->setAcceptDrops(true);
}

// Takes a drag only if it carries URLs, as files from a file manager do. The base class is not
// called, so the list widget's own handling of dragged items never runs.
void TDnDListBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Qt asks again while the pointer moves, so the same test is repeated here; otherwise the drop
// could be turned down after a successful enter.
void TDnDListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Turns the dropped URLs into paths and hands the whole list to the callback. An entry that is not
// a local file is passed on as its URL text instead of being left out, so the receiver's check
// sees everything that was dropped. Without a callback the drop is accepted and has no effect.
void TDnDListBox::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    if (AcceptDroppedIcsFile) AcceptDroppedIcsFile(paths);
}

namespace {

// The parent widget owns the label, so callers that only need a fixed caption may ignore the
// returned pointer.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(x, y, w, 22);
    e->setReadOnly(true);
    return e;
}

// Besides being shown, this text marks the idle list: ArtCBox1Change compares the third row with
// it to tell that no file is loaded.
const QString kDropHint = QStringLiteral("    Ziehen Sie eine iCal-Datei (*.ics) in den weißen Bereich");

}  // namespace

// Builds both pages by hand at fixed positions. The handlers reach widgets through members, so
// they may be connected before a later widget exists, but none may run before the constructor has
// created what it touches.
TIcalTerminForm::TIcalTerminForm(Session& session, TMaWahlForm* employeeChooser, QWidget* parent)
    : QDialog(parent),
      DatePickerFields(session.views.datePicker),
      session_(session),
      employeeChooser_(employeeChooser) {
    setObjectName(QStringLiteral("IcalTerminForm"));
    setWindowTitle(QStringLiteral("   Termine im iCal-Format "));
    resize(860, 650);
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(4, 34, 852, 572);
    // Both pages are created without a parent; addTab hands them over to the tab widget, which
    // then owns them.
    ImportTSheet = new QWidget;
    ExportTSheet = new QWidget;
    PageControl1->addTab(
        ImportTSheet,
        QStringLiteral("        &Termine importieren aus ics-Datei ( iCal-Format )               "));
    PageControl1->addTab(ExportTSheet,
                         QStringLiteral("        Termine &exportieren in ics-Datei ( iCal-Format )       "));

    // This hidden label is the storage for the employee key. Code that needs the employee reads
    // its text, and an empty text means that nobody is chosen yet; the visible label beside it
    // only carries the display name.
    MaNameSText = Label(this, QString(), 0, 0, 0, 0);
    MaNameSText->hide();
    Label(this, QStringLiteral(" Mitarbeiter:"), 8, 8, 80);
    ViewMaNameSText = Label(this, QString(), 90, 8, 300);
    WaehleMaBtn = new QPushButton(QStringLiteral("Mitarbeiter &wählen"), this);
    WaehleMaBtn->setGeometry(400, 4, 150, 26);
    connect(WaehleMaBtn, &QPushButton::clicked, this, [this] { WaehleMaBtnClick(); });

    // Import page.
    QWidget* im = ImportTSheet;
    AnzIcalTermineLabel = Label(im, QString(), 16, 8, 400);
    ImportResetSBtn = new QToolButton(im);
    ImportResetSBtn->setText(QStringLiteral("Reset"));
    ImportResetSBtn->setGeometry(760, 6, 64, 24);
    connect(ImportResetSBtn, &QToolButton::clicked, this, [this] { FormShow(); });
    // The caption and the list use the same fixed-width font and left edge, so the columns of the
    // rows line up under their headings.
    StaticText25 = Label(im, IcsListCaption(), 16, 50, 809);
    StaticText25->setFont(QFont(QStringLiteral("Courier New"), 9));
    DropListBox = new TDnDListBox(im);
    DropListBox->setObjectName(QStringLiteral("DropListBox"));
    DropListBox->setGeometry(16, 70, 809, 163);
    DropListBox->setFont(QFont(QStringLiteral("Courier New"), 9));
    DropListBox->AcceptDroppedIcsFile = [this](const QStringList& paths) { DropFiles(paths); };
    // A click on the row that is already current changes no row, so itemClicked is needed in
    // addition to currentRowChanged, which covers the keyboard and setCurrentRow. Clearing the
    // list reports row -1, and that is ignored.
    connect(DropListBox, &QListWidget::itemClicked, this, [this] { CheckIcsCompatibility(); });
    connect(DropListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) CheckIcsCompatibility();
    });
    ProgressBar1 = new QProgressBar(im);
    ProgressBar1->setGeometry(16, 236, 809, 8);
    ProgressBar1->setTextVisible(false);

    Label(im, QStringLiteral(" Kategorie"), 16, 252, 90);
    KategorieEdit = ReadOnlyEdit(im, 110, 250, 300);
    Label(im, QStringLiteral(" Betreff"), 16, 278, 90);
    BetreffEdit = ReadOnlyEdit(im, 110, 276, 300);
    Label(im, QStringLiteral(" Ort"), 16, 304, 90);
    OrtEdit = ReadOnlyEdit(im, 110, 302, 300);
    Label(im, QStringLiteral(" Beginnt"), 16, 330, 90);
    BeginntEdit = ReadOnlyEdit(im, 110, 328, 100);
    UzVonEdit = ReadOnlyEdit(im, 214, 328, 60);
    Label(im, QStringLiteral(" Endet"), 16, 356, 90);
    EndetEdit = ReadOnlyEdit(im, 110, 354, 100);
    UzBisEdit = ReadOnlyEdit(im, 214, 354, 60);
    BodyMemo = new QPlainTextEdit(im);
    BodyMemo->setGeometry(16, 384, 394, 90);
    BodyMemo->setReadOnly(true);
    Label(im, QStringLiteral(" Geändert"), 290, 330, 70);
    LastModiTimeSText = Label(im, QString(), 290, 356, 130);

    EinmalTSText = Label(im, QStringLiteral("   Einmaliger Termin"), 430, 252, 180);
    GanztagsSText = Label(im, QStringLiteral("  ganztags"), 620, 252, 100);
    MehrtaegigSText = Label(im, QStringLiteral("  Mehrtägig"), 720, 252, 100);
    SerienTSText = Label(im, QStringLiteral("   Serientermin"), 430, 276, 180);
    SerienTypSText = Label(im, QStringLiteral(" Serientyp"), 430, 300, 90);
    PattRecurrTypeSText = Label(im, QString(), 520, 300, 100);
    PattIntervalSText = Label(im, QString(), 620, 300, 110);
    PattDayOfWeekSText = Label(im, QString(), 520, 322, 100);
    PattDayOfWeekMonthSText = Label(im, QString(), 620, 322, 110);
    Label(im, QStringLiteral(" von - bis"), 430, 344, 90);
    PattStartSText = Label(im, QString(), 520, 344, 100);
    PattEndSText = Label(im, QString(), 620, 344, 100);

    Label(im, QStringLiteral(" VELORIN - Terminart"), 430, 380, 160);
    ArtCBox1 = new QComboBox(im);
    ArtCBox1->setGeometry(430, 400, 220, 24);
    ArtCBox1->setMaxVisibleItems(9);
    // The activated signal comes from a choice by the user only. Setting the index in code, to -1
    // on a reset or to a kind found by ProbeKinds, therefore does not run ArtCBox1Change.
    connect(ArtCBox1, &QComboBox::activated, this, [this](int i) { ArtCBox1Change(i); });
    FarbeShape1 = Label(im, QString(), 656, 400, 24, 24);
    ImportierenBtn = new QPushButton(QStringLiteral("&Importieren"), im);
    ImportierenBtn->setGeometry(700, 398, 124, 28);
    connect(ImportierenBtn, &QPushButton::clicked, this, [this] { ImportierenBtnClick(); });
    KompatibelSText = Label(im, QString(), 430, 440, 400, 20);
    ErrLabel = Label(this, QString(), 8, 612, 700, 20);

    // Export page.
    QWidget* ex = ExportTSheet;
    Label(ex, QStringLiteral(" Tag"), 16, 14, 40);
    TagEinzelnEdit = new QLineEdit(ex);
    TagEinzelnEdit->setGeometry(60, 12, 100, 22);
    TagEinzelnEdit->setReadOnly(true);
    // The button is created further down. The lambda reads the member when it is called, so the
    // picker must not report a value before construction is finished.
    DatePickerFields.Register(u'u', TagEinzelnEdit,
                              [this](bool filled) { TagEinfuegBtn->setEnabled(filled); });
    DelTagSBtn = new QToolButton(ex);
    DelTagSBtn->setText(QStringLiteral("X"));
    DelTagSBtn->setToolTip(QStringLiteral("Tagfeld löschen"));
    DelTagSBtn->setGeometry(164, 12, 24, 22);
    connect(DelTagSBtn, &QToolButton::clicked, this, [this] {
        TagEinzelnEdit->clear();
        TagEinfuegBtn->setEnabled(false);
    });
    TagEinfuegBtn = new QPushButton(QStringLiteral(">>>"), ex);
    TagEinfuegBtn->setGeometry(196, 12, 50, 24);
    TagEinfuegBtn->setEnabled(false);
    connect(TagEinfuegBtn, &QPushButton::clicked, this, [this] { TagEinfuegBtnClick(); });
    Label(ex, QStringLiteral(" Monat der Ansicht"), 16, 46, 140);
    MonatEinfuegBtn = new QPushButton(QStringLiteral(">>>"), ex);
    MonatEinfuegBtn->setGeometry(196, 44, 50, 24);
    connect(MonatEinfuegBtn, &QPushButton::clicked, this, [this] { MonatEinfuegBtnClick(); });
    IcalDirectLBox = new QListWidget(ex);
    IcalDirectLBox->setGeometry(260, 12, 140, 220);
    DelRowBtn = new QPushButton(QStringLiteral("Nur  &Zeile löschen"), ex);
    DelRowBtn->setGeometry(410, 12, 260, 26);
    connect(DelRowBtn, &QPushButton::clicked, this, [this] { DelRowBtnClick(); });
    DelTabelleBtn = new QPushButton(QStringLiteral("&Export - Tabelle komplett löschen"), ex);
    DelTabelleBtn->setGeometry(410, 44, 260, 26);
    connect(DelTabelleBtn, &QPushButton::clicked, this, [this] { DelTabelleBtnClick(); });
    EinmalUebertragBtn =
        new QPushButton(QStringLiteral("&Einmalige Termine von Mitarbeiter  exportieren"), ex);
    EinmalUebertragBtn->setGeometry(410, 110, 330, 28);
    connect(EinmalUebertragBtn, &QPushButton::clicked, this, [this] { EinmalUebertragBtnClick(); });
    StaticText4 = Label(ex, QString(), 410, 142, 420);
    WdkUebertragBtn = new QPushButton(QStringLiteral("&Alle wdk.Termine von Mitarbeiter exportieren"), ex);
    WdkUebertragBtn->setGeometry(410, 176, 330, 28);
    connect(WdkUebertragBtn, &QPushButton::clicked, this, [this] { WdkUebertragBtnClick(); });
    StaticText9 = Label(ex, QString(), 410, 208, 420);
    IcsTerminREdit = new QPlainTextEdit(ex);
    IcsTerminREdit->setGeometry(16, 244, 816, 290);
    IcsTerminREdit->setReadOnly(true);
    IcsTerminREdit->setFont(QFont(QStringLiteral("Courier New"), 9));

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setGeometry(740, 612, 110, 30);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Kept as a replaceable function so that the save path can come from somewhere other than the
    // file dialog. An empty result means cancelled, and each export checks for it before writing.
    AskSavePath = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QString(), suggested, QStringLiteral("iCalendar (*.ics)"));
    };
    // These two calls touch the combo box, the labels, the progress bar and the import button, so
    // they have to follow the creation of all of them.
    FillKinds();
    ResetImportDisplay();
}

// Takes the form out of the session's views before it disappears. The session is used here and
// must therefore outlive the form.
TIcalTerminForm::~TIcalTerminForm() {
    session_.views.icsExport.Release(*this);
}

void TIcalTerminForm::ExportItemToIcs(const QString& item, const QString& day, bool direct,
                                      const QString& employeeKey) {
    ExportAppointmentToIcs(item, day, direct, employeeKey);
}

// The key is stored before FormShow, because FormShow ends in EnsureEmployee, which opens the
// employee choice when the key is empty.
void TIcalTerminForm::ShowFor(const QString& employeeKey) {
    MaNameSText->setText(employeeKey);
    FormShow();
    ShowModal(*this);
    // An import may have changed what the main window shows.
    RepaintByViewMode(session_);
}

// Puts the import page back to its idle state and is also what the Reset button runs. The employee
// stays chosen. ResetImportDisplay comes before EnsureEmployee because it clears ErrLabel, where
// EnsureEmployee writes its prompt.
void TIcalTerminForm::FormShow() {
    DropListBox->clear();
    // The hint must stay in the third row, at index 2, since ArtCBox1Change looks for it there.
    DropListBox->addItems({QString(), QString(), kDropHint});
    stores_ = IcsStores();
    events_ = IcsEventList();
    AnzIcalTermineLabel->clear();
    StaticText9->clear();
    EinmalUebertragBtn->setEnabled(false);
    FillKinds();
    ResetImportDisplay();
    EnsureEmployee();
}

void TIcalTerminForm::FillKinds() {
    FillKindBox(session_, ArtCBox1);
}

// Clears everything that describes one event, including the chosen kind, and disables the import
// button. It leaves the list, stores_ and events_ alone, so it can run on each new selection.
void TIcalTerminForm::ResetImportDisplay() {
    for (QLineEdit* e : {KategorieEdit, BetreffEdit, OrtEdit, BeginntEdit, EndetEdit, UzVonEdit, UzBisEdit})
        e->clear();
    BodyMemo->clear();
    for (QLabel* l : {PattRecurrTypeSText, PattStartSText, PattEndSText, PattIntervalSText,
                      PattDayOfWeekSText, PattDayOfWeekMonthSText, LastModiTimeSText, KompatibelSText})
        l->clear();
    // These labels have fixed captions, so they are greyed out instead of being emptied.
    for (QLabel* l : {GanztagsSText, MehrtaegigSText, EinmalTSText, SerienTSText, SerienTypSText})
        l->setEnabled(false);
    ErrLabel->clear();
    SetFontColour(ErrLabel, VerdictRed());
    ArtCBox1->setCurrentIndex(-1);
    Fill(FarbeShape1, QColor(192, 192, 192));
    ImportierenBtn->setEnabled(false);
    ProgressBar1->setValue(0);
}

// Makes sure an employee key is present and returns false if there is still none. With an empty
// key it opens the choice once and then looks at the label again, as the choice reports its result
// only through that label. Callers have to stop on false.
bool TIcalTerminForm::EnsureEmployee() {
    if (MaNameSText->text().isEmpty()) {
        ErrLabel->setText(
            QStringLiteral("Wählen Sie einen Mitarbeiter für den Import/Export von iCal-Terminen aus!"));
        WaehleMaBtnClick();
        if (MaNameSText->text().isEmpty()) {
            ShowMessageDialog(QStringLiteral("Es wurde kein Mitarbeiter ausgewählt"));
            return false;
        }
    }
    const QString key = MaNameSText->text();
    const QString longName = session_.employeeLists.longNames.Value(key, kEmployeeLineMatch);
    // If the list of long names has no entry for the key, the key itself is shown.
    ViewMaNameSText->setText(longName.isEmpty() ? key : longName);
    return true;
}

// Lets the user pick an employee; the callback writes key and display name into the two labels.
// Without a chooser window nothing happens, and EnsureEmployee then reports that nobody was
// selected.
void TIcalTerminForm::WaehleMaBtnClick() {
    if (!employeeChooser_) return;
    const QString previous = MaNameSText->text();
    ChooseEmployee(
        session_, EmployeeChoiceFor::CalendarFileImport,
        [this](const QString& key, const QString& displayName) {
            MaNameSText->setText(key);
            ViewMaNameSText->setText(displayName);
        },
        [this] { ShowModal(*employeeChooser_); });
    // Cancelling or picking the same employee leaves the page as it is. After a real change, the
    // messages and the chosen kind go, because they were worked out for the previous employee. The
    // rows of the export table stay, as each key there names its own employee.
    if (MaNameSText->text() == previous) return;
    for (QLabel* l : {ErrLabel, StaticText4, StaticText9, KompatibelSText}) l->clear();
    EinmalUebertragBtn->setEnabled(false);
    ArtCBox1->setCurrentIndex(-1);
    Fill(FarbeShape1, QColor(192, 192, 192));
}

// The employee is settled before the files are looked at. An outcome of Nothing ends silently, any
// other outcome except Accepted shows its message, and after acceptance the first path is the one
// read.
void TIcalTerminForm::DropFiles(const QStringList& paths) {
    if (!EnsureEmployee()) return;
    const IcsDrop drop = CheckDroppedFiles(paths);
    if (drop == IcsDrop::Nothing) return;
    if (drop != IcsDrop::Accepted) {
        ShowMessageDialog(IcsDropMessage(drop));
        return;
    }
    ParseIcsFile(paths.first());
}

void TIcalTerminForm::ParseIcsFile(const QString& path) {
    // The destructor restores the cursor on every way out, including the early returns below.
    struct Hourglass {
        Hourglass() { ShowBusyCursor(true); }
        ~Hourglass() { ShowBusyCursor(false); }
    } hourglass;
    DropListBox->clear();
    ResetImportDisplay();
    // The records are emptied along with the list, so after a failed read no row can be matched
    // with an event of the previous file.
    events_ = IcsEventList();
    const IcsReadStatus status = ReadIcsFile(path, stores_);
    if (status != IcsReadStatus::Read) {
        AnzIcalTermineLabel->clear();
        ShowMessageDialog(IcsReadMessage(status));
        return;
    }
    AnzIcalTermineLabel->setText(IcsEventCountText(stores_.eventCount));
    if (stores_.eventCount < 1) return;
    // events_ has to be filled before a row is selected, because selecting one reads its record at
    // once.
    events_ = ListIcsEvents(stores_, IcsZone::OfQt(Zone));
    ProgressBar1->setMaximum(int(events_.display.size()));
    DropListBox->addItems(events_.display);
    ProgressBar1->setValue(int(events_.display.size()));
    if (!events_.display.isEmpty()) {
        // Going from no row to row 0 fires currentRowChanged, which shows and judges the first
        // event without a separate call.
        DropListBox->setCurrentRow(0);
        DropListBox->setFocus();
    }
}

// The explicit check is needed when row i is already current, since setCurrentRow then sends no
// signal. For a new row the check simply runs twice with the same result.
void TIcalTerminForm::SelectEvent(int i) {
    DropListBox->setCurrentRow(i);
    CheckIcsCompatibility();
}

// Shows the selected event and decides whether it can be imported: reset, load detail_, show its
// fields, judge the request, and probe for a stored counterpart if the verdict allows it. verdict_
// must be set before ProbeKinds, because ShowImportResult reads it.
void TIcalTerminForm::CheckIcsCompatibility() {
    ResetImportDisplay();
    const int i = DropListBox->currentRow();
    // Rows and records must match one to one before a row number is used as an index. In the idle
    // list there are three rows and no records, so a click on the hint stops here.
    if (i < 0 || DropListBox->count() != events_.records.size()) return;
    // The list shows the records in reverse. With five records, row 0 belongs to records[4] and
    // row 4 to records[0].
    detail_ = DetailOfRecord(events_.records[events_.records.size() - 1 - i]);
    const IcsEventDetail& d = detail_;
    ShowDetailFields(*this, d);
    // A monthly series moved to another day here may keep another place in the month.
    const IcsImportRequest fitted = CurrentRequest(-1);
    PattDayOfWeekMonthSText->setText(fitted.detail.dayOfWeekMonth);
    // At most one of the two labels lights up. A one-time event that lasts all day over several
    // days counts as all-day and does not light the multi-day label, and for a series both stay
    // grey.
    GanztagsSText->setEnabled(d.oneTime && d.allDay);
    MehrtaegigSText->setEnabled(d.oneTime && !d.allDay && d.multiDay);
    verdict_ = JudgeIcsRequest(fitted);
    ShowVerdict(ErrLabel, KompatibelSText, ImportierenBtn, verdict_);
    if (verdict_.Importable()) ProbeKinds();
}

// Builds a new request from the present state each time, so a changed employee or grid setting is
// picked up at the next call. MatchSourceSeries comes last because it works on the filled request;
// detail_ itself is not changed.
IcsImportRequest TIcalTerminForm::CurrentRequest(int kindIndex) const {
    IcsImportRequest r;
    r.detail = detail_;
    r.kindIndex = kindIndex;
    r.employeeKey = MaNameSText->text();
    r.fiveMinuteGrid = session_.folderSettings.fiveMinuteGrid;
    MatchSourceSeries(r, stores_, IcsZone::OfQt(Zone));
    return r;
}

// Looks for a kind under which the event is already stored. A negative index means none was found,
// and the display keeps the verdict shown before. Otherwise the result is shown and the combo box
// is set to that kind.
void TIcalTerminForm::ProbeKinds() {
    const IcsKindProbe found = ProbeStoredKind(session_, CurrentRequest(-1));
    if (found.kindIndex < 0) return;
    ShowImportResult(found.result);
    ShowKind(session_, ArtCBox1, FarbeShape1, found.kindIndex);
}

// The outcome is shown together with the last verdict, so verdict_ has to belong to the event on
// display when this is called.
void TIcalTerminForm::ShowImportResult(const IcsImportResult& r) {
    ShowImportOutcome(ErrLabel, KompatibelSText, ImportierenBtn, r, verdict_.Importable());
}

// Judges the event again for the kind the user picked, then probes it without storing. The colour
// sample follows the choice even when no file is loaded; the two checks after it end the handler
// in that case.
void TIcalTerminForm::ArtCBox1Change(int index) {
    ShowKindColour(session_, FarbeShape1, index);
    if (DropListBox->count() >= 3 && DropListBox->item(2)->text() == kDropHint) return;
    if (DropListBox->count() == 0) return;
    ErrLabel->clear();
    if (KompatibelSText->text() != u"Termin ist kompatibel") KompatibelSText->clear();
    // Only a compatible event gets the button back; a refused verdict stays.
    verdict_ = JudgeIcsRequest(CurrentRequest(index));
    if (!verdict_.Importable()) {
        ErrLabel->setText(verdict_.error);  // the reason stays beside the refusal
        KompatibelSText->setText(verdict_.text);
        SetFontColour(KompatibelSText, verdict_.colour);
        ImportierenBtn->setEnabled(false);
        return;
    }
    // The button is enabled before the probe result is shown, because that call receives the
    // button too and must come after this default.
    ImportierenBtn->setEnabled(true);
    ShowImportResult(ImportIcsEvent(session_, CurrentRequest(index), IcsImportMode::Probe));
}

void TIcalTerminForm::ImportierenBtnClick() {
    if (MaNameSText->text().isEmpty()) {
        ErrLabel->setText(QStringLiteral("Bitte Mitarbeiter auswählen !"));
        WaehleMaBtn->setFocus();
        return;
    }
    // The request is rebuilt with the kind now selected, the same way as for the probe but in
    // Store mode. The result goes through the same display as a probe.
    const IcsImportResult r =
        ImportIcsEvent(session_, CurrentRequest(ArtCBox1->currentIndex()), IcsImportMode::Store);
    ShowImportResult(r);
}

// ---- export page ----

bool TIcalTerminForm::AddDay(const QString& dotted, bool quiet) {
    // Turns the dotted date into a sortable key followed by the employee: "05.03.2024" for
    // employee "M1" becomes "20240305M1". The text must have two-digit days and months, as the
    // positions are fixed. Since the employee is part of the key, the same day can be entered once
    // for each employee.
    const QString key = dotted.mid(6, 4) + dotted.mid(3, 2) + dotted.left(2) + MaNameSText->text();
    if (exportDayKeys_.contains(key)) {
        if (!quiet)
            ShowMessageDialog(QStringLiteral("Der Tag ist bereits in der Export-Tabelle vorhanden !"));
        return false;
    }
    // Key and row are appended together, so a row number is also the index of its key.
    // DelRowBtnClick depends on this, so the list must not be sorted or changed on its own.
    exportDayKeys_ << key;
    IcalDirectLBox->addItem(dotted);
    return true;
}

void TIcalTerminForm::UpdateExportButton() {
    EinmalUebertragBtn->setEnabled(!exportDayKeys_.isEmpty());
}

void TIcalTerminForm::TagEinfuegBtnClick() {
    if (TagEinzelnEdit->text().isEmpty())
        ShowMessageDialog(QStringLiteral("Wählen Sie einen Tag aus !"));
    else if (EnsureEmployee())
        AddDay(TagEinzelnEdit->text(), false);
    UpdateExportButton();
}

// Adds each day of the month shown in the main view. Days already in the table are skipped
// quietly, which avoids one message per duplicate.
void TIcalTerminForm::MonatEinfuegBtnClick() {
    if (!EnsureEmployee()) return;
    const int y = session_.view.shownYear, m = session_.view.shownMonth;
    // The format pads with zeros, so 5, 3 and 2024 give "05.03.2024", the fixed layout AddDay cuts
    // apart.
    for (int d = 1; d <= QDate(y, m, 1).daysInMonth(); ++d)
        AddDay(QString::asprintf("%2.2i.%2.2i.%4.4i", d, m, y), true);
    UpdateExportButton();
}

void TIcalTerminForm::DelRowBtnClick() {
    if (exportDayKeys_.isEmpty())
        ShowMessageDialog(QStringLiteral("Export-Tabelle ist leer !"));
    else if (IcalDirectLBox->currentRow() < 0)
        ShowMessageDialog(QStringLiteral("Markieren Sie die Zeile, die gelöscht werden soll !"));
    else {
        const int row = IcalDirectLBox->currentRow();
        exportDayKeys_.removeAt(row);
        // takeItem only removes the item from the list and passes ownership to the caller, so it
        // has to be deleted here.
        delete IcalDirectLBox->takeItem(row);
    }
    UpdateExportButton();
}

void TIcalTerminForm::DelTabelleBtnClick() {
    if (exportDayKeys_.isEmpty()) ShowMessageDialog(QStringLiteral("Export-Tabelle ist leer !"));
    exportDayKeys_.clear();
    IcalDirectLBox->clear();
    for (QLabel* l : {ErrLabel, StaticText4, StaticText9}) l->clear();
    TagEinzelnEdit->clear();
    TagEinfuegBtn->setEnabled(false);
    EinmalUebertragBtn->setEnabled(false);
}

// The right is asked for the employee shown in the session, so the key is first made the current
// one. It remains current after the call.
bool TIcalTerminForm::MayExportFor(const QString& key) {
    session_.view.currentEmployeeKey = key;
    return EditRightGranted(session_, EditRightFor::ShownEmployee);
}

// Exports the one-time appointments of the days in the table to one file. The text is shown on the
// page before the path is asked for, so it stays readable even if saving is cancelled or fails.
void TIcalTerminForm::EinmalUebertragBtnClick() {
    StaticText4->clear();
    if (!EnsureEmployee()) return;
    // Every employee of the table is asked for by its own right.
    QStringList employees;
    // The first eight characters of a key are the date, so mid(8) is the employee. "20240305M1"
    // and "20240306M1" together yield "M1" once.
    for (const QString& k : exportDayKeys_)
        if (!employees.contains(k.mid(8))) employees << k.mid(8);
    // All rights are checked before anything is written; one missing right ends the whole export,
    // not just that employee's part.
    for (const QString& e : employees)
        if (!MayExportFor(e)) return;
    // The clock is read once, so the exported data and the suggested file name carry the same
    // moment.
    const IcsWriterContext ctx = IcsWriterContext{Zone, Clock::Now()};
    const IcsExport ex = ExportOneTimeDays(session_, exportDayKeys_, ctx);
    for (const Refusal& refusal : ex.refusals) (void)ShowRefusal(refusal);
    IcsTerminREdit->setPlainText(ex.lines.join(u'\n'));
    if (ex.events == 0) {
        StaticText4->setText(QStringLiteral(" keine Termin(e) an gewählten Tagen vorhanden"));
        return;
    }
    const QString path = AskSavePath(IcsFileName(QStringLiteral("termine"), ctx.now, MaNameSText->text()));
    if (path.isEmpty()) {
        StaticText4->setText(QStringLiteral("Speichern in ics-Datei abgebrochen"));
        return;
    }
    if (!SaveIcsFile(path, ex.lines)) {
        ShowMessageDialog(IcsSaveFailedText());
        return;
    }
    StaticText4->setText(QStringLiteral(" %1 Termin(e) in ics-Datei gespeichert").arg(ex.events));
}

// Exports all recurring appointments of the chosen employee, independent of the day table. It
// tells apart no appointments at all, none that could be exported, and some skipped.
void TIcalTerminForm::WdkUebertragBtnClick() {
    StaticText9->clear();
    if (!EnsureEmployee() || !MayExportFor(MaNameSText->text())) return;
    const IcsWriterContext ctx = IcsWriterContext{Zone, Clock::Now()};
    const IcsExport ex = ExportRecurringAppointments(session_, MaNameSText->text(), ctx);
    if (ex.slotCount == 0) {
        StaticText9->setText(QStringLiteral(" Keine wdk.Termin(e) vorhanden"));
        return;
    }
    // The text is prepared here because two branches need it. With two of five appointments
    // skipped it starts "2 von 5".
    const QString notExported =
        QStringLiteral("%1 von %2 wdk.Terminen konnte(n) nicht übertragen werden! (nicht kompatibel)")
            .arg(ex.skipped)
            .arg(ex.slotCount);
    if (ex.events == 0) {
        IcsTerminREdit->clear();
        ErrLabel->setText(notExported);
        return;
    }
    IcsTerminREdit->setPlainText(ex.lines.join(u'\n'));
    const QString path =
        AskSavePath(IcsFileName(QStringLiteral("wdk_termine"), ctx.now, MaNameSText->text()));
    if (path.isEmpty()) {
        StaticText9->setText(QStringLiteral(" Speichern abgebrochen"));
        ErrLabel->clear();
        return;
    }
    if (!SaveIcsFile(path, ex.lines)) {
        ShowMessageDialog(IcsSaveFailedText());
        return;
    }
    StaticText9->setText(QStringLiteral(" %1 wdk.Termin(e) gespeichert").arg(ex.events));
    // The count of skipped appointments is reported after a successful save, next to the number
    // written.
    if (ex.skipped > 0) ErrLabel->setText(notExported);
}

// Exports one appointment and records the resulting file in the session's notice state. With
// direct set, the file goes into the notice folder without a question; otherwise the user picks
// the path. The state is filled only after the file has been saved, so a cancelled or failed save
// leaves it empty.
void TIcalTerminForm::ExportAppointmentToIcs(const QString& item, const QString& day, bool direct,
                                             const QString& employeeKey) {
    DayDialogActionState& notice = session_.recurring.dayDialogActions;
    // A refused or failed export never leaves an older file attached.
    notice.noticeIcsFileName.clear();
    notice.noticeIcsFolder.clear();
    const SingleIcsResult r =
        ExportAppointmentItem(session_, item, day, employeeKey, IcsWriterContext{Zone, Clock::Now()});
    // Refusals met while building the calendar are shown first and do not end the export; the
    // outcome below decides that.
    for (const Refusal& refusal : r.calendar.refusals) (void)ShowRefusal(refusal);
    if (r.outcome != SingleIcsExport::Written) {
        (void)ShowRefusal(r.refusal);
        return;
    }
    IcsTerminREdit->setPlainText(r.calendar.lines.join(u'\n'));
    if (direct) {
        QString folder;
        // A refusal converts to true, so this branch is the failure. The folder used comes back
        // through the last argument.
        if (const Refusal refusal = SaveIcsIntoNoticeFolder(session_, r.fileName, r.calendar.lines, folder)) {
            (void)ShowRefusal(refusal);
            return;
        }
        notice.noticeIcsFileName = r.fileName;
        notice.noticeIcsFolder = folder;
        return;
    }
    const QString path = AskSavePath(r.fileName);
    if (path.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Speichern in ics-Datei abgebrochen"));
        return;
    }
    if (!SaveIcsFile(path, r.calendar.lines)) {
        ShowMessageDialog(IcsSaveFailedText());
        return;
    }
    // The name is taken from the chosen path, as the user may have changed the suggested one in
    // the dialog.
    notice.noticeIcsFileName = QFileInfo(path).fileName();
    ShowMessageDialog(r.recurring ? QStringLiteral("Wiederkehrenden Termin in ics-Datei gespeichert")
                                  : QStringLiteral("Einmaligen Termin in ics-Datei gespeichert"));
}
