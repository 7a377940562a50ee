/*
 * Shows a year chart larger than the window as four panels, each clipping an image: the chart, the
 * calendar strip above it, the name column beside it and the corner box. On showing, the derived
 * class builds the overview, the panels are sized, and the pictures are then handed to the images.
 * The scroll bars run from 0 to 100 and move the chart together with the strip or the name column,
 * so that days and rows stay aligned. Printing and picture export draw from Chart() again and not
 * from the images on screen.
 */
#include "vacation/forms/yearoverviewwindow.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <chrono>
#include <future>

#include "core/busycursor.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "planner/minicalendar.h"
#include "platform/clock.h"
#include "session/session.h"
#include "vacation/forms/savepath.h"
#include "vacation/yearappointmentschart.h"

namespace {
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 40;
constexpr int kScrollSteps = 100;

QWidget* NewPanel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel->setPalette(palette);
    return panel;
}

OverviewCanvas* NewImage(QWidget* panel, const char* name) {
    auto* image = new OverviewCanvas(panel);
    image->setObjectName(QString::fromLatin1(name));
    image->move(0, 0);
    return image;
}

// 100 / (image / panel) in integers; an image no larger than its panel scrolls in one step.
int ScrollStep(int imageSize, int panelSize) {
    // Integer division: an image of 3000 in a panel of 800 gives ratio 3 and a step of 33, while
    // one of 700 gives ratio 0 and the full step of 100. The checks also keep a panel without size
    // from causing a division by zero.
    const int ratio = panelSize > 0 ? imageSize / panelSize : 0;
    return ratio > 0 ? kScrollSteps / ratio : kScrollSteps;
}
}  // namespace

OverviewCanvas::OverviewCanvas(QWidget* parent) : QWidget(parent) {
    // Qt then does not erase the background before each paint, since the paint event draws the
    // picture over the exposed part itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OverviewCanvas::SetPicture(OverviewPicture picture) {
    picture_ = std::move(picture);
    // The widget takes the size of the whole image and returns to the panel's top left corner,
    // which drops any earlier scroll offset.
    setGeometry(0, 0, picture_.size.width(), picture_.size.height());
    update();
}

void OverviewCanvas::paintEvent(QPaintEvent* event) {
    if (!picture_.draw) return;
    QPainter painter(this);
    // Only the exposed rectangles are rendered, each cut to the picture's bounds, so a small
    // scroll step does not draw the whole year again.
    for (const QRect& rect : event->region()) {
        const QRect part = rect & QRect(QPoint(0, 0), picture_.size);
        if (!part.isEmpty()) painter.drawImage(part.topLeft(), picture_.Region(part));
    }
}

YearOverviewWindow::YearOverviewWindow(Session& session, const QString& objectName, const QString& caption,
                                       QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    setPalette(palette);
    setMinimumSize(400, 240);
    setMaximumWidth(3600);

    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    DruckenBtn = new QPushButton(QStringLiteral("&Drucken"), this);
    DruckenBtn->setObjectName(QStringLiteral("DruckenBtn"));
    JpgDateiBtn = new QPushButton(QStringLiteral("Grafikdatei erstellen"), this);
    JpgDateiBtn->setObjectName(QStringLiteral("JpgDateiBtn"));
    for (QPushButton* b : {CloseBtn, DruckenBtn, JpgDateiBtn}) {
        b->setAutoDefault(false);
        b->resize(b->sizeHint().width() + 16, 25);
    }
    // During construction the virtual Buttons() still resolves to this class's version. Buttons
    // that a derived class adds get their place when FormShow calls PlaceButtons again.
    PlaceButtons();

    BtnPanel = NewPanel(this, "BtnPanel");
    BtnImage = NewImage(BtnPanel, "BtnImage");
    KalPanel = NewPanel(this, "KalPanel");
    KalImage = NewImage(KalPanel, "KalImage");
    MitPanel = NewPanel(this, "MitPanel");
    MitImage = NewImage(MitPanel, "MitImage");
    TerPanel = NewPanel(this, "TerPanel");
    TerImage = NewImage(TerPanel, "TerImage");

    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    // The bars hold a percentage of the scrollable distance, not pixels, so their range need not
    // change with the image or the window.
    for (QScrollBar* bar : {HorzScrollBar, VertScrollBar}) bar->setRange(0, kScrollSteps);
    HorzScrollBar->hide();

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DruckenBtn, &QPushButton::clicked, this, [this] { DruckenBtnClick(); });
    connect(JpgDateiBtn, &QPushButton::clicked, this, [this] { JpgDateiBtnClick(); });
    connect(HorzScrollBar, &QScrollBar::valueChanged, this, [this](int v) { HorzScrollBarScroll(v); });
    connect(VertScrollBar, &QScrollBar::valueChanged, this, [this](int v) { VertScrollBarScroll(v); });
}

void YearOverviewWindow::PlaceButtons() {
    QWidget* previous = nullptr;
    for (QPushButton* b : Buttons()) {
        // The first button is placed even when hidden, because the others are lined up from it.
        // With a first button 100 wide at x 10, the next shown one starts at 118.
        if (b->isHidden() && previous) continue;
        b->move(previous ? previous->x() + previous->width() + 8 : 10, 8);
        previous = b;
    }
}

QList<QPushButton*> YearOverviewWindow::Buttons() const {
    return {CloseBtn, DruckenBtn, JpgDateiBtn};
}

void YearOverviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the program's own showing builds the overview; restoring a minimised window keeps the
    // images and their scroll position.
    if (!event->spontaneous()) FormShow();
}

void YearOverviewWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) FormClose();
}

void YearOverviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void YearOverviewWindow::FormShow() {
    ShowBusyCursor(true);
    const QScreen* s = screen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
    // A work area 1600 wide gives a window of 1520, one of 1920 gives the upper limit of 1680.
    const int width = work.width() <= 1680 ? work.width() - 2 * WindowMargin : 1680;
    // A maximised window keeps its size; the panels follow it.
    if (!(windowState() & Qt::WindowMaximized)) {
        move(work.left() + WindowMargin, work.top() + WindowMargin);
        resize(width, work.height() - 2 * WindowMargin);
        KeepOnScreen(this);
    }

    // Has to come before the row count is read, as Chart() returns what was built here.
    BuildOverview();
    PlaceButtons();
    const int n = Chart().RowCount();
    BtnPanel->setGeometry(kPanelLeft, kPanelTop, NameWidth(), kStripHeight);
    FormResize();
    // A short list: the window shrinks to the rows it has.
    const int namesHeight = kScreenRowHeight * n + 16;
    if (namesHeight < MitPanel->height() && !(windowState() & Qt::WindowMaximized)) {
        // The window loses just the surplus: with 416 pixels of names in a panel of 600 it becomes
        // 184 lower, as far as the minimum height allows. The panels are then computed again from
        // the new height.
        resize(this->width(), height() - (MitPanel->height() - namesHeight));
        FormResize();
    }
    // FormResize has moved the thumbs without moving the images, so both bars are set back to the
    // start before the new pictures go in.
    HorzScrollBar->setValue(0);
    VertScrollBar->setValue(0);
    DrawOverview();
    // Needs the new images in place, because it compares their sizes with those of the panels.
    FormPaint();
    ShowBusyCursor(false);
}

void YearOverviewWindow::DrawOverview() {
    // This object lives only for this call, while the pictures are drawn later in paint events.
    // Pictures() therefore has to copy whatever its draw functions need from it.
    OverviewLook look;
    look.frameColour = session_.folderSettings.frameColour;
    look.weekSeparators = session_.workstation.weekSeparatorLines;
    look.weekSeparatorColour = session_.workstation.weekSeparatorColour;
    look.pixelsPerInch = logicalDpiY();
    look.todayYear = session_.view.todayYear;
    look.todayMonth = session_.view.todayMonth;
    look.todayDay = session_.view.todayDay;
    look.todayWeekNumber = session_.view.todayWeekNumber;
    std::array<OverviewPicture, 4> pictures = Pictures(look);
    TerImage->SetPicture(std::move(pictures[0]));
    KalImage->SetPicture(std::move(pictures[1]));
    MitImage->SetPicture(std::move(pictures[2]));
    BtnImage->SetPicture(std::move(pictures[3]));
}

void YearOverviewWindow::FormPaint() {
    HorzScrollBar->show();
    const int hStep = ScrollStep(TerImage->width(), TerPanel->width());
    HorzScrollBar->setSingleStep(hStep);
    HorzScrollBar->setPageStep(hStep);
    if (TerImage->height() > TerPanel->height()) {
        VertScrollBar->show();
        const int vStep = ScrollStep(TerImage->height(), TerPanel->height());
        VertScrollBar->setSingleStep(vStep);
        VertScrollBar->setPageStep(vStep);
    } else if (TerImage->y() == 0) {
        VertScrollBar->hide();
    }
}

void YearOverviewWindow::FormResize() {
    const int barSize = 16;
    const int namesHeight = height() - kPanelTop - kStripHeight - 32;
    const int nameWidth = NameWidth();
    // The 32 pixels kept free here and in the height leave room for the 16 pixel scroll bars. The
    // sizes are held at 0 or above below, since a small window can make these differences
    // negative.
    const int chartWidth = width() - kPanelLeft - nameWidth - 32;
    MitPanel->setGeometry(kPanelLeft, kPanelTop + kStripHeight, nameWidth, std::max(0, namesHeight));
    KalPanel->setGeometry(kPanelLeft + nameWidth, kPanelTop, std::max(0, chartWidth), kStripHeight);
    TerPanel->setGeometry(kPanelLeft + nameWidth, kPanelTop + kStripHeight, std::max(0, chartWidth),
                          std::max(0, namesHeight));
    HorzScrollBar->setGeometry(0, height() - barSize, width() - barSize, barSize);
    VertScrollBar->setGeometry(width() - barSize, 0, barSize, height() - barSize);
    // The thumbs follow the new size; the images stay where they are until the next scroll.
    const int imageHeight = TerImage->height() + TerImage->y();
    const int imageWidth = TerImage->width() + TerImage->x();
    // With signals blocked, setting the values does not reach the scroll handlers, which would
    // move the images.
    const QSignalBlocker vertical(VertScrollBar), horizontal(HorzScrollBar);
    // A panel of 500 over a remaining image of 2000 gives 25. Results above 100 are limited by the
    // bar's range, and the check avoids dividing by zero.
    if (imageHeight > 0) VertScrollBar->setValue(TerPanel->height() * kScrollSteps / imageHeight);
    if (imageWidth > 0) HorzScrollBar->setValue(TerPanel->width() * kScrollSteps / imageWidth);
}

void YearOverviewWindow::HorzScrollBarScroll(int position) {
    // A panel of 800 and an image of 3000 give -1100 at position 50 and -2200 at 100, where the
    // image's right edge meets the panel's. For an image narrower than its panel the difference is
    // positive, and the limit of 0 keeps it at the left.
    const int left = (TerPanel->width() - TerImage->width()) * position / kScrollSteps;
    TerImage->move(std::min(0, left), TerImage->y());
    KalImage->move(std::min(0, left), 0);
}

void YearOverviewWindow::VertScrollBarScroll(int position) {
    const int top = (TerPanel->height() - TerImage->height()) * position / kScrollSteps;
    TerImage->move(TerImage->x(), std::min(0, top));
    // The name column takes the same offset as the chart; otherwise the names would no longer
    // stand beside their rows.
    MitImage->move(0, std::min(0, top));
}

void YearOverviewWindow::FormClose() {
    HorzScrollBar->hide();
    PaintMiniCalendar(session_);
    RepaintByViewMode(session_);
}

void YearOverviewWindow::DruckenBtnClick() {
    // The notice and SetUpPrinter both derive the paper from the row count, so the user is told
    // the size that is then set.
    const PlotterPaper paper = PlotterPaperFor(Chart().RowCount());
    if (AskUser(PlotterNoticeText(paper), 20) == 1) PrintOverview();
}

void YearOverviewWindow::SetUpPrinter(QPrinter& printer) const {
    const PlotterPaper paper = PlotterPaperFor(Chart().RowCount());
    printer.setResolution(600);
    // Set before the margins, because outside full page mode Qt refuses margins smaller than the
    // printer's minimum. With zero margins the drawing starts at the corner of the sheet.
    printer.setFullPage(true);
    // An exact match keeps Qt from replacing the computed size with a similar standard format.
    printer.setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(PrintJobTitle());
}

void YearOverviewWindow::PrintOverview() {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (ShowModal(dialog) != QDialog::Accepted) return;
    // The dialog may have chosen another printer: the chart keeps its layout.
    SetUpPrinter(printer);
    PrintOverviewTo(printer);
}

void YearOverviewWindow::PrintOverviewTo(QPrinter& printer) {
    // The page goes to the printer on a worker (a painter may draw on a printer
    // in any thread): the windows keep painting, so the print dialog goes at
    // once, and the hourglass shows the work until the printer has the page.
    const YearAppointmentsOverview chart = Chart();
    const QDateTime taken = Clock::Now();
    ShowBusyCursor(true);
    // The worker holds references to the printer and to locals of this function, so the function
    // must not return before the worker has finished; the loop below sees to that.
    std::future<void> printed = std::async(std::launch::async, [&printer, &chart, &taken] {
        QPainter painter;
        if (!painter.begin(&printer)) return;
        DrawYearChart(painter, YearChartOutput::Printout, chart, taken);
        painter.end();
    });
    // Every 20 ms the wait is interrupted to handle paint events. User input is held back until
    // later, so no click can close the window or start a second printout meanwhile.
    while (printed.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ShowBusyCursor(false);
}

void YearOverviewWindow::JpgDateiBtnClick() {
    ExportJPG();
}

void YearOverviewWindow::ExportJPG() {
    // Read once, so that the suggested file name and the picture refer to the same moment.
    const QDateTime taken = Clock::Now();
    const QString path =
        AskSavePath(this, {QString(), PictureName(taken), QString(), QString()}, lastPictureFolder_);
    if (path.isEmpty()) return;
    ShowMessageDialog(PictureExportText(ExportYearAppointmentsPicture(path, Chart(), taken)));
}
