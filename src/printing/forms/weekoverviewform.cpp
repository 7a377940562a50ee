/*
 * Shows one employee's month one calendar week at a time and sends the chosen week to a printer or
 * into a PDF. FormShow takes the request from the session and resets the state of the last
 * opening; after that a change of week goes through WeekChange, which rebuilds Week and paints it
 * into picture_. paintEvent only copies that image, and paging within a day repaints it without a
 * rebuild. Printing and export both take their content from CurrentPrintout, so they carry the
 * week as last built.
 */
#include "printing/forms/weekoverviewform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/schoolholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/clickdispatch.h"
#include "planner/neighbourmonths.h"
#include "planner/plannerstate.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/monthoverview.h"
#include "printing/monthpdfdelivery.h"
#include "printing/printpreview.h"
#include "recurring/dayreport.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"

namespace {

const QString kWeekButtonIdle = QStringLiteral("background: #D8D8D8; color: grey; font: 13px Tahoma;");
const QString kWeekButtonChosen = QStringLiteral("background: white; color: black; font: 13px Tahoma;");

}  // namespace

TMaWocheForm::TMaWocheForm(Session& session, PdfMailLinks* windows, QWidget* parent)
    : QDialog(parent), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("MaWocheForm"));
    setWindowTitle(QStringLiteral("  Wochenübersicht"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWeekOverviewWidth, kWeekOverviewHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // could not switch the cursor on hover.
    setMouseTracking(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(12, 8, 256, 26);
    Panel1->setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    Panel1->setPalette(panel);
    StaticText3 = new QLabel(QStringLiteral("KW"), Panel1);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->move(6, 4);
    // Six labels are enough for any month: with weeks from Monday, 31 days starting on a Sunday
    // fill 1 + 4 x 7 + 2 days, which is six rows.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QStringLiteral("KW%1_SText").arg(i));
        l->setGeometry(32 + 28 * i, 4, 28, 19);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(kWeekButtonIdle);
        // The index is captured by value, so each label keeps its own row after the loop has
        // ended.
        OnClick(l, [this, i] { KW_STextClick(i); });
        KWSTexts[i] = l;
    }
    KWminusSBtn = new QToolButton(Panel1);
    KWminusSBtn->setObjectName(QStringLiteral("KWminusSBtn"));
    KWminusSBtn->setArrowType(Qt::LeftArrow);
    KWminusSBtn->setGeometry(206, 4, 21, 18);
    KWminusSBtn->setAutoRaise(true);
    KWplusSBtn = new QToolButton(Panel1);
    KWplusSBtn->setObjectName(QStringLiteral("KWplusSBtn"));
    KWplusSBtn->setArrowType(Qt::RightArrow);
    KWplusSBtn->setGeometry(228, 4, 21, 18);
    KWplusSBtn->setAutoRaise(true);
    ZeigMonatSText = OverviewCaption(this, "ZeigMonatSText", {296, 12, 201, 22});
    StaticText2 = OverviewCaption(this, "StaticText2", {503, 12, 236, 22});
    // Never visible: it holds the employee key that BuildAndPaintWeek, Repaint and CurrentPrintout
    // read back.
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->hide();
    HilfeImage = HelpImage(session_, 20, this);
    HilfeImage->move(width() - 44, 8);

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    DruckenBtn = new QPushButton(QStringLiteral("&KW drucken"), this);
    DruckenBtn->setObjectName(QStringLiteral("DruckenBtn"));
    ExportPdfBtn = new QPushButton(QStringLiteral("PDF erstellen"), this);
    ExportPdfBtn->setObjectName(QStringLiteral("ExportPdfBtn"));
    const int top = 4 * kWeekBoxHeight + 80 - 25;
    DruckenBtn->setGeometry(kWeekBoxWidth + 80, top, 100, 25);
    // QRect::right() is left + width - 1, hence the + 1 before the gap of 8: a button at 500 with
    // width 100 has right() 599, and the next one starts at 608.
    ExportPdfBtn->setGeometry(DruckenBtn->geometry().right() + 1 + 8, top, 100, 25);
    CloseBtn->setGeometry(ExportPdfBtn->geometry().right() + 1 + 8, top, 100, 25);
    // Push buttons in a QDialog are auto-default, so Return would otherwise press one of them and
    // could start a print or an export.
    for (QPushButton* b : {DruckenBtn, ExportPdfBtn, CloseBtn}) b->setAutoDefault(false);

    connect(KWminusSBtn, &QToolButton::clicked, this, &TMaWocheForm::KWminusSBtnClick);
    connect(KWplusSBtn, &QToolButton::clicked, this, &TMaWocheForm::KWplusSBtnClick);
    connect(DruckenBtn, &QPushButton::clicked, this, &TMaWocheForm::DruckenBtnClick);
    connect(ExportPdfBtn, &QPushButton::clicked, this, &TMaWocheForm::ExportPdfBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Refills on every show, so the same dialog object can serve another employee or month.
void TMaWocheForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// WeekChange has to come last: the build and the painting read the key label, rows_, the week
// index and weekPlan_, which are all set here first.
void TMaWocheForm::FormShow() {
    const WeekOverviewRequest& request = session_.planner.weekOverview;
    const ViewState& v = session_.view;
    // The shown month may differ from that of the last opening, so its neighbours must be read
    // again when a week needs them.
    previousLoaded_ = nextLoaded_ = false;
    PdfBuilt = 0;
    const QString key = request.EmployeeKey;
    StaticText1->setText(key);
    ZeigMonatSText->setText(request.MonthCaption);
    StaticText2->setText(LongNameOrKey(session_, key));
    EmployeeKeyCopy = key;
    rows_ = WeekRowsOf(v.shownYear, v.shownMonth);
    WeekOverviewLastRowIndex = rows_.lastRowIndex;
    for (int i = 0; i < 6; ++i) {
        KWSTexts[i]->setText(rows_.weekNumbers[i]);
        // lastRowIndex is inclusive: a value of 4 leaves five labels visible and hides the sixth.
        KWSTexts[i]->setVisible(i <= rows_.lastRowIndex);
        // The labels outlive an opening, so the frame of an earlier "today" is removed before the
        // current one is set.
        KWSTexts[i]->setFrameShape(QFrame::NoFrame);
    }
    // The frame marks today's week and appears only while the current month is shown; the chosen
    // week is marked separately, by its white background.
    if (v.shownYear == v.todayYear && v.shownMonth == v.todayMonth)
        KWSTexts[rows_.rowOf(v.todayDay)]->setFrameShape(QFrame::Box);
    WeekOverviewWeekIndex = rows_.rowOf(v.shownDay);
    weekPlan_ = WeekPlanOf(session_, key);
    WeekChange();
}

QString TMaWocheForm::WeekNumberShown() const {
    return WeekOverviewWeekIndex >= 0 && WeekOverviewWeekIndex <= 5 ? rows_.weekNumbers[WeekOverviewWeekIndex]
                                                                    : QStringLiteral("??");
}

// The arrows stop at the ends: with a last row of 4, the left one is disabled at row 0 and the
// right one at row 4.
void TMaWocheForm::MarkWeekButtons() {
    for (int i = 0; i < 6; ++i)
        KWSTexts[i]->setStyleSheet(i == WeekOverviewWeekIndex ? kWeekButtonChosen : kWeekButtonIdle);
    KWminusSBtn->setEnabled(WeekOverviewWeekIndex > 0);
    KWplusSBtn->setEnabled(WeekOverviewWeekIndex < WeekOverviewLastRowIndex);
}

void TMaWocheForm::WeekChange() {
    MarkWeekButtons();
    // From here on the week counts as having no PDF, so the next export takes a new header time.
    // This also holds when the label of the week already shown is clicked again.
    PdfBuilt = 0;
    BuildAndPaintWeek();
}

void TMaWocheForm::BuildAndPaintWeek() {
    const ViewState& v = session_.view;
    // Each neighbour month's file is read at most once per opening.
    if (RowNeedsPreviousMonth(v.shownYear, v.shownMonth, WeekOverviewWeekIndex) && !previousLoaded_) {
        // Needed when the row starts before the 1st: if that is a Wednesday, Monday and Tuesday
        // belong to the previous month.
        LoadPreviousMonthFile(session_);
        previousLoaded_ = true;
    }
    if (RowNeedsNextMonth(v.shownYear, v.shownMonth, WeekOverviewWeekIndex) && !nextLoaded_) {
        LoadNextMonthFile(session_);
        nextLoaded_ = true;
    }
    WeekSource source;
    source.employee = StaticText1->text();
    source.year = v.shownYear;
    source.month = v.shownMonth;
    source.rowIndex = WeekOverviewWeekIndex;
    // These are pointers to the session's own lists, not copies, so the neighbour months must be
    // loaded before BuildWeek reads them.
    source.monthEntries = &session_.shownMonth.monthEntries;
    source.previousMonth = &session_.planner.neighbourMonths.PreviousMonthList;
    source.nextMonth = &session_.planner.neighbourMonths.NextMonthList;
    source.schoolHolidays = &session_.schoolHolidays.periods;
    source.viewHoursFrom = session_.systemSettings.viewHoursFrom;
    source.viewHoursTo = session_.systemSettings.viewHoursTo;
    // Replaces the whole week, including the page start of each day, so paging done before is lost
    // here.
    Week = BuildWeek(session_, source);
    DruckenBtn->setEnabled(!Week.weekList.isEmpty());
    ExportPdfBtn->setEnabled(!Week.weekList.isEmpty());
    Repaint();
}

// Draws Week as it stands, with the current page starts, into a new image of the window's size.
// update() only schedules the paint; paintEvent then copies the finished image.
void TMaWocheForm::Repaint() {
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(QColor(0xC0, 0xC0, 0xC0));
    PainterBackend backend(&picture_);
    Canvas canvas(&backend);
    WeekPaintInput input;
    input.employee = StaticText1->text();
    input.weekPlan = weekPlan_;
    // The picture has the window's fixed pixel size, so a denser screen gets the smaller font: 9
    // at 96 dpi, 7 at 120.
    input.fontSize = logicalDpiY() > 96 ? 7 : 9;
    input.todayYear = session_.view.todayYear;
    input.todayMonth = session_.view.todayMonth;
    input.todayDay = session_.view.todayDay;
    PaintWeek(session_, canvas, Week, input);
    canvas.Flush();
    update();
}

void TMaWocheForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // No image exists until the first Repaint.
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TMaWocheForm::KW_STextClick(int row) {
    // Keeps the index within the rows the month really has; a row beyond them changes nothing.
    if (row < 0 || row > WeekOverviewLastRowIndex) return;
    WeekOverviewWeekIndex = row;
    WeekChange();
}

void TMaWocheForm::KWminusSBtnClick() {
    if (WeekOverviewWeekIndex > 0) {
        --WeekOverviewWeekIndex;
        WeekChange();
        return;
    }
    // Already at the first week: only the button state is refreshed, so neither the built week nor
    // PdfBuilt is touched.
    MarkWeekButtons();
}

void TMaWocheForm::KWplusSBtnClick() {
    if (WeekOverviewWeekIndex < WeekOverviewLastRowIndex) {
        ++WeekOverviewWeekIndex;
        WeekChange();
        return;
    }
    MarkWeekButtons();
}

// Moves one day's list on to its next page. A day whose items fit on one page is skipped even if
// the point lies on its button area, and the first hit ends the search, so a click pages at most
// one day.
void TMaWocheForm::PageAt(int x, int y) {
    for (int d = 0; d < 7; ++d) {
        // Has to be a reference: the new pageStart must land in Week, where Repaint reads it.
        WeekDay& day = Week.days[d];
        if (day.items.size() <= kWeekItemsPerPage || !OnPagingButton(d, x, y)) continue;
        day.pageStart = NextPageStart(day.pageStart, static_cast<int>(day.items.size()));
        Repaint();
        return;
    }
}

void TMaWocheForm::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    PageAt(p.x(), p.y());
}

void TMaWocheForm::mouseMoveEvent(QMouseEvent* event) {
    QDialog::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    bool over = false;
    // Same condition as in PageAt, so the hand cursor appears exactly where a click would turn a
    // page.
    for (int d = 0; d < 7; ++d)
        over = over || (Week.days[d].items.size() > kWeekItemsPerPage && OnPagingButton(d, p.x(), p.y()));
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMaWocheForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Gathers what both the printer and the PDF need from the built week and the window's captions.
// The time is taken on each call, so every output carries its own.
WeekPrintout TMaWocheForm::CurrentPrintout() const {
    WeekPrintout out;
    out.lines = Week.weekList;
    out.employee = StaticText1->text();
    out.titles.programTitle = ApplicationTitle();
    out.titles.week = WeekCaption(WeekNumberShown());
    // asprintf reads %s as UTF-8, so the conversion keeps umlauts intact, as in "im März 2024".
    out.titles.monthYear = QString::asprintf("im %s %i", qUtf8Printable(session_.planner.view.monthCaption),
                                             session_.view.shownYear);
    out.titles.longName = StaticText2->text();
    // days runs from Monday at 0 to Sunday at 6. Each record has its own month, so a week across a
    // month's end reads "Mo, 29.04. - So, 05.05.".
    const WeekDayRecord& mo = Week.days[0].record;
    const WeekDayRecord& so = Week.days[6].record;
    out.titles.range =
        QString::asprintf("Mo, %02i.%02i. - So, %02i.%02i.", mo.day, mo.month, so.day, so.month);
    out.monthDescriptions = session_.shownMonth.monthDescriptions;
    out.recurringList = session_.recurring.store.RecurringList;
    out.printedAt = Clock::Now();
    return out;
}

void TMaWocheForm::DruckenBtnClick() {
    // Checked before the printer dialog, so nobody picks a printer for an empty week.
    if (Week.weekList.isEmpty()) {
        ShowMessageDialog(kNoWeekAppointments);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kPrintJobTitle);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (ShowModal(dialog) != QDialog::Accepted) return;
    PrintWeekTo(printer);
}

void TMaWocheForm::PrintWeekTo(QPrinter& printer) {
    // Repeats the check of DruckenBtnClick, so a direct call with an empty week starts no job
    // either.
    if (Week.weekList.isEmpty()) {
        ShowMessageDialog(kNoWeekAppointments);
        return;
    }
    printer.setDocName(kPrintJobTitle);
    // Set after the printer dialog has closed, so portrait replaces an orientation chosen there.
    printer.setPageOrientation(QPageLayout::Portrait);
    (void)PrintWeekList(session_, printer, CurrentPrintout());
}

void TMaWocheForm::ExportPdfBtnClick() {
    WeekPdfRequest request;
    request.week = CurrentPrintout();
    request.clickTime = Clock::Now();
    // The header keeps the time of the week's first PDF.
    if (!PdfBuilt) pdfHeaderTime_ = request.clickTime;
    // Header and click time can differ: a first PDF at 9:00 and a second at 9:20 both carry 9:00
    // in the header, until WeekChange clears PdfBuilt.
    request.headerTime = pdfHeaderTime_;
    request.weekTitle = WeekTitle(Week, request.week.titles.week);
    request.withStamp = session_.workstation.pdfAction == PdfAction::Email;
    // Joined without a separator, so the data folder's path must end with one; the result ends
    // with "/" as well, as ChoosePdfTarget keeps it.
    request.folder = session_.dataFolder.path + QStringLiteral("pdf-dateien/");
    if (session_.workstation.pdfFolderDialog) {
        const QString proposed = WeekPdfFileName(request.weekTitle, request.week.titles.longName,
                                                 request.withStamp, request.clickTime);
        // Cancelling leaves PdfBuilt and the last PDF's folder and name as they were.
        if (!ChoosePdfTarget(this, request.folder, request.fileName, proposed)) return;
    }
    const QString password =
        DayPdfPassword(session_.workstation.pdfPassword, session_.staff.passwords.passwordLines,
                       EmployeeKeyCopy, session_.folderSettings.settingsLines);
    const ReportPdfResult result = ExportWeekPdf(session_, request, ProtectedPdfWriter(password));
    ShowRefusal(result.refusal);
    // Any other outcome ends here: PdfBuilt stays unchanged, and nothing is delivered.
    if (result.outcome != ReportPdfOutcome::Written) return;
    ShowMessageDialog(result.savedText);
    PdfBuilt = 1;
    // Folder and name come from the result, not the request, because request.fileName is still
    // empty when the save dialog is switched off.
    PdfFolder = result.folder;
    PdfFileName = result.fileName;
    // The mail gets the click time the export was given, not a new reading of the clock, so both
    // refer to the same moment.
    MonthPdfMailInput mail{request.weekTitle, request.week.titles.longName, PdfFileName, request.clickTime};
    mail.overview = QStringLiteral("Wochenübersicht");
    DeliverWrittenPdf(session_, windows_, EmployeeKeyCopy, PdfFolder, mail,
                      QStringLiteral("  Fehler W4-SFTP\n\n  %1"));
}
