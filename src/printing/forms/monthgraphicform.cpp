/*
 * Draws the month list held in the session as a time chart with a fixed scale on top, a scrollable
 * picture below and a legend painted on the dialog itself. The constructor only creates the
 * widgets; ShowFor has to run before the dialog is shown, as it sets the geometry, both pictures
 * and the scroll range. Pointer moves go through HoverAt, which remembers the legend name and
 * position that the next paintEvent draws.
 */
#include "printing/forms/monthgraphicform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "core/forms/messagebox.h"
#include "core/forms/onscreen.h"
#include "core/mainlayout.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/viewinputs.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/printingsession.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TMonatGrafikForm::TMonatGrafikForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("MonatGrafikForm"));
    setWindowTitle(QStringLiteral("Grafische Monatsübersicht einzelner Mitarbeiter"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumHeight(400);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    setPalette(pal);
    setAutoFillBackground(true);
    // Without tracking, move events would come only while a button is held down, and the legend
    // names would not follow the pointer.
    setMouseTracking(true);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(25, 8, 88, 25);
    // StaticText3 comes back hidden; it carries the employee's key and is not meant for display.
    const OverviewHeading heading = AddOverviewHeading(this, {124, 24, 357, 18});
    FirmBezLabel = heading.firm;
    FirmBezLabel->setAlignment(Qt::AlignRight);
    ZeigMonatJahrSText = heading.monthYear;
    StaticText6 = heading.longName;
    StaticText3 = heading.key;
    ErrLabel = new QLabel(this);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(25, 72, 368, 18);
    ErrLabel->setStyleSheet(QStringLiteral("color: #B90000; font: 13px Tahoma;"));
    InfoImage1 = new QLabel(QStringLiteral("i"), this);
    InfoImage1->setObjectName(QStringLiteral("InfoImage1"));
    InfoImage1->setToolTip(QStringLiteral("Info anzeigen"));
    InfoImage1->setCursor(Qt::PointingHandCursor);
    InfoImage1->setGeometry(kLegendLeft + 307, kLegendTop, 20, 20);
    OnClick(InfoImage1, [] { ShowMessageDialog(kGraphicInfoText); });
    ZEPanel = new QWidget(this);
    ZEPanel->setObjectName(QStringLiteral("ZEPanel"));
    ZEImage = new QLabel(ZEPanel);
    ZEImage->setObjectName(QStringLiteral("ZEImage"));
    MUPanel = new QWidget(this);
    MUPanel->setObjectName(QStringLiteral("MUPanel"));
    MUImage = new QLabel(MUPanel);
    MUImage->setObjectName(QStringLiteral("MUImage"));
    MUImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    VertScrollBar->setPageStep(50);
    VertScrollBar->setSingleStep(20);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The scroll value is a pixel offset here, so the picture moves up by exactly that amount.
    connect(VertScrollBar, &QScrollBar::valueChanged, this, [this](int v) { MUImage->move(0, -v); });
}

// The list is taken from the session as it stands, so employee has to be the one it was built for.
// Sizes are settled first, because both pictures are drawn to the panel width that follows from
// them.
void TMonatGrafikForm::ShowFor(const QString& monthYear, const QString& longName, const QString& employee) {
    const SystemSettingsState& sys = session_.systemSettings;
    Geometry = MonthGraphicGeometryOf(sys.viewHoursFrom, sys.viewHoursTo);
    ZeigMonatJahrSText->setText(monthYear);
    StaticText6->setText(longName);
    FirmBezLabel->setText(ApplicationTitle());
    StaticText3->setText(employee);
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    setFixedWidth(Geometry.clientWidth);
    // The window is 80 pixels lower than the work area but at least 400 high: a work area of 1000
    // gives 920.
    resize(Geometry.clientWidth, std::max(400, work.height() - 80));
    move(work.center() - rect().center());
    KeepOnScreen(this);
    // The panels start at 20 and end 28 pixels before the right edge, which leaves 11 pixels
    // between them and the 17-pixel scroll bar.
    const int panelWidth = width() - 48;
    ZEPanel->setGeometry(20, 92, panelWidth, 48);
    MUPanel->setGeometry(20, 140, panelWidth, height() - 140 - 16);
    VertScrollBar->setGeometry(width() - 17, 140, 17, MUPanel->height());

    // Above 96 dpi smaller font sizes are chosen, since rows and panels keep their size in pixels.
    const bool dense = logicalDpiY() > 96;
    QImage scale(panelWidth, 48, QImage::Format_RGB32);
    {
        PainterBackend backend(&scale);
        Canvas c(&backend);
        PaintGraphicScale(c, Geometry, panelWidth, dense ? 8 : 10);
        // The canvas is flushed and leaves scope before the image is turned into a pixmap.
        c.Flush();
    }
    ZEImage->setGeometry(0, 0, panelWidth, 48);
    ZEImage->setPixmap(QPixmap::fromImage(scale));

    const PrintingSession& s = session_.printing;
    MonthGraphicInput in;
    in.monthList = s.monthList;
    in.employee = employee;
    in.weekPlan = WeekPlanOf(session_, employee);
    in.year = session_.view.shownYear;
    in.month = session_.view.shownMonth;
    in.todayYear = session_.view.todayYear;
    in.todayMonth = session_.view.todayMonth;
    in.todayDay = session_.view.todayDay;
    in.viewHoursFrom = sys.viewHoursFrom;
    in.viewHoursTo = sys.viewHoursTo;
    in.workHoursFrom = sys.workHoursFrom;
    in.workHoursTo = sys.workHoursTo;
    const auto& ws = session_.workstation;
    in.descriptionsInBars = ws.descriptionsInDayView;
    in.fiveMinuteTicks = ws.fiveMinuteTimeAxes;
    in.workingTimeLines = ws.coreWorkingTimeLines;
    in.fontSize = dense ? 7 : 9;
    // An empty list only sets this message; the chart is still drawn.
    ErrLabel->setText(in.monthList.isEmpty() ? QStringLiteral("Keine Termine vorhanden") : QString());
    // The height does not depend on the month's length or on how many appointments it has.
    pictureHeight_ = (31 + 5) * kGraphicRowHeight + 25;
    QImage rows(panelWidth, pictureHeight_, QImage::Format_RGB32);
    rows.fill(QColor(0xC0, 0xC0, 0xC0));
    {
        PainterBackend backend(&rows);
        Canvas c(&backend);
        (void)PaintMonthGraphic(session_, c, Geometry, in);
        c.Flush();
    }
    // Placing the picture at 0 also undoes the scrolling of an earlier showing.
    MUImage->setGeometry(0, 0, panelWidth, pictureHeight_);
    MUImage->setPixmap(QPixmap::fromImage(rows));
    // The range is the hidden part of the picture: 900 pixels in a panel of 600 give 300, and at
    // that value the lower edges meet. A picture that fits gives 0, and the bar is hidden.
    VertScrollBar->setRange(0, std::max(0, pictureHeight_ - MUPanel->height()));
    VertScrollBar->setValue(0);
    VertScrollBar->setVisible(pictureHeight_ > MUPanel->height());
    // A name left from an earlier showing would otherwise be painted until the pointer moved.
    HoveredKindName.clear();
    update();
}

void TMonatGrafikForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QImage legend(size(), QImage::Format_ARGB32);
    // A transparent ground lets the dialog's own background show between the legend's parts.
    legend.fill(Qt::transparent);
    PainterBackend backend(&legend);
    Canvas c(&backend);
    PaintGraphicLegend(session_, c);
    if (!HoveredKindName.isEmpty()) {
        c.Font = CanvasFont{QStringLiteral("Arial"), logicalDpiY() > 96 ? 7 : 9, false, clBlack};
        c.BrushClear = true;
        // The box is looked up again from the stored position, because it decides where the name
        // goes: boxes 0 to 5 have theirs further right than the others.
        const int box = LegendBoxAt(hoverX_, hoverY_);
        c.TextOut(box >= 0 && box <= 5 ? kLegendLeft + 185 : kLegendLeft + 71, kLegendTop + 18,
                  HoveredKindName);
    }
    c.Flush();
    QPainter p(this);
    p.drawImage(0, 0, legend);
}

void TMonatGrafikForm::HoverAt(int x, int y) {
    const QString name = LegendKindName(session_, LegendBoxAt(x, y));
    // Moves that stay on the same name end here, so the dialog is not repainted for every pointer
    // step.
    if (name == HoveredKindName) return;
    hoverX_ = x;
    hoverY_ = y;
    HoveredKindName = name;
    update();
}

void TMonatGrafikForm::mouseMoveEvent(QMouseEvent* event) {
    QDialog::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    HoverAt(p.x(), p.y());
}
