#include "vacation/forms/yearappointmentsform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>

#include "core/busycursor.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/messages.h"
#include "core/openinghooks.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "core/workstationstate.h"
#include "platform/clock.h"
#include "vacation/vacationsession.h"
#include "vacation/yearappointmentschart.h"
#include "vacation/yearappointmentsimages.h"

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

QLabel* NewImage(QWidget* panel, const char* name) {
    auto* image = new QLabel(panel);
    image->setObjectName(QString::fromLatin1(name));
    image->move(0, 0);
    return image;
}

// 100 / (image / panel) in integers; an image no larger than its panel scrolls in one step.
int ScrollStep(int imageSize, int panelSize) {
    const int ratio = panelSize > 0 ? imageSize / panelSize : 0;
    return ratio > 0 ? kScrollSteps / ratio : kScrollSteps;
}
}  // namespace

TJahrTermForm::TJahrTermForm(TMainForm* mainWindow, QWidget* parent) : QDialog(parent), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("JahrTermForm"));
    setWindowTitle(QStringLiteral("  Jahrestermine aller Mitarbeiter"));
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
    CloseBtn->move(10, 8);
    DruckenBtn->move(CloseBtn->x() + CloseBtn->width() + 8, 8);
    JpgDateiBtn->move(DruckenBtn->x() + DruckenBtn->width() + 8, 8);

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
    for (QScrollBar* bar : {HorzScrollBar, VertScrollBar}) bar->setRange(0, kScrollSteps);
    HorzScrollBar->hide();

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DruckenBtn, &QPushButton::clicked, this, [this] { DruckenBtnClick(); });
    connect(JpgDateiBtn, &QPushButton::clicked, this, [this] { JpgDateiBtnClick(); });
    connect(HorzScrollBar, &QScrollBar::valueChanged, this, [this](int v) { HorzScrollBarScroll(v); });
    connect(VertScrollBar, &QScrollBar::valueChanged, this, [this](int v) { VertScrollBarScroll(v); });
}

void TJahrTermForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TJahrTermForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) FormClose();
}

void TJahrTermForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TJahrTermForm::FormShow() {
    ShowBusyCursor(true);
    const QScreen* s = screen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
    const int width = work.width() <= 1680 ? work.width() - 2 * WindowMargin : 1680;
    move(work.left() + WindowMargin, work.top() + WindowMargin);
    resize(width, work.height() - 2 * WindowMargin);

    YearAppointmentsOverview& overview = ActiveVacationSession().yearAppointments;
    overview = BuildYearAppointments(ShownYearAppointmentsInput());
    const int n = overview.RowCount();
    BtnPanel->setGeometry(kPanelLeft, kPanelTop, NameColumnWidth, kStripHeight);
    FormResize();
    // A short list: the window shrinks to the rows it has.
    const int namesHeight = RowHeight * n + 16;
    if (namesHeight < MitPanel->height()) {
        resize(this->width(), height() - (MitPanel->height() - namesHeight));
        FormResize();
    }
    HorzScrollBar->setValue(0);
    VertScrollBar->setValue(0);
    DrawOverview();
    FormPaint();
    ShowBusyCursor(false);
}

void TJahrTermForm::DrawOverview() {
    const YearAppointmentsOverview& overview = ActiveVacationSession().yearAppointments;
    OverviewLook look;
    look.frameColour = FolderSettingsState().frameColour;
    look.weekSeparators = WorkstationSettingsState().weekSeparatorLines;
    look.weekSeparatorColour = WorkstationSettingsState().weekSeparatorColour;
    look.pixelsPerInch = logicalDpiY();
    look.todayYear = View().todayYear;
    look.todayMonth = View().todayMonth;
    look.todayDay = View().todayDay;
    look.todayWeekNumber = View().todayWeekNumber;
    for (auto [label, image] : {std::pair{TerImage, DrawChartImage(overview, look)},
                                std::pair{KalImage, DrawStripImage(overview, look)},
                                std::pair{MitImage, DrawNameImage(overview, look)},
                                std::pair{BtnImage, DrawCornerImage(overview, look)}}) {
        label->setPixmap(QPixmap::fromImage(image));
        label->setGeometry(0, 0, image.width(), image.height());
    }
}

void TJahrTermForm::FormPaint() {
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

void TJahrTermForm::FormResize() {
    const int barSize = 16;
    const int namesHeight = height() - kPanelTop - kStripHeight - 32;
    const int chartWidth = width() - kPanelLeft - NameColumnWidth - 32;
    MitPanel->setGeometry(kPanelLeft, kPanelTop + kStripHeight, NameColumnWidth, std::max(0, namesHeight));
    KalPanel->setGeometry(kPanelLeft + NameColumnWidth, kPanelTop, std::max(0, chartWidth), kStripHeight);
    TerPanel->setGeometry(kPanelLeft + NameColumnWidth, kPanelTop + kStripHeight, std::max(0, chartWidth),
                          std::max(0, namesHeight));
    HorzScrollBar->setGeometry(0, height() - barSize, width() - barSize, barSize);
    VertScrollBar->setGeometry(width() - barSize, 0, barSize, height() - barSize);
    // The thumbs follow the new size; the images stay where they are until the next scroll.
    const int imageHeight = TerImage->height() + TerImage->y();
    const int imageWidth = TerImage->width() + TerImage->x();
    const QSignalBlocker vertical(VertScrollBar), horizontal(HorzScrollBar);
    if (imageHeight > 0) VertScrollBar->setValue(TerPanel->height() * kScrollSteps / imageHeight);
    if (imageWidth > 0) HorzScrollBar->setValue(TerPanel->width() * kScrollSteps / imageWidth);
}

void TJahrTermForm::HorzScrollBarScroll(int position) {
    const int left = (TerPanel->width() - TerImage->width()) * position / kScrollSteps;
    TerImage->move(std::min(0, left), TerImage->y());
    KalImage->move(std::min(0, left), 0);
}

void TJahrTermForm::VertScrollBarScroll(int position) {
    const int top = (TerPanel->height() - TerImage->height()) * position / kScrollSteps;
    TerImage->move(TerImage->x(), std::min(0, top));
    MitImage->move(0, std::min(0, top));
}

void TJahrTermForm::FormClose() {
    HorzScrollBar->hide();
    PaintMiniCalendar();
    RepaintByViewMode();
}

void TJahrTermForm::DruckenBtnClick() {
    const PlotterPaper paper = PlotterPaperFor(ActiveVacationSession().yearAppointments.RowCount());
    if (AskUser(PlotterNoticeText(paper), 20) == 1) PrintOverview();
}

void TJahrTermForm::SetUpPrinter(QPrinter& printer) const {
    const YearAppointmentsOverview& overview = ActiveVacationSession().yearAppointments;
    const PlotterPaper paper = PlotterPaperFor(overview.RowCount());
    printer.setResolution(600);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(QString::asprintf("velorin_termine_%i", overview.tables.year));
}

void TJahrTermForm::PrintOverview() {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (ShowModal(dialog) != QDialog::Accepted) return;
    // The dialog may have chosen another printer: the chart keeps its layout.
    SetUpPrinter(printer);
    PrintOverviewTo(printer);
}

void TJahrTermForm::PrintOverviewTo(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    DrawYearChart(painter, YearChartOutput::Printout, ActiveVacationSession().yearAppointments, Clock::Now());
    painter.end();
}

void TJahrTermForm::JpgDateiBtnClick() { ExportJPG(); }

void TJahrTermForm::ExportJPG() {
    const QDateTime taken = Clock::Now();
    const YearAppointmentsOverview& overview = ActiveVacationSession().yearAppointments;
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!lastPictureFolder_.isEmpty()) dialog.setDirectory(lastPictureFolder_);
    dialog.selectFile(YearAppointmentsPictureName(overview.tables.year, taken));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    lastPictureFolder_ = QFileInfo(path).absolutePath();
    (void)ExportYearAppointmentsPicture(path, overview, taken);
}
