/*
 * Shows one employee's month as a picture, with a time strip above it, the sum of hours and a
 * colour legend of the kinds. ShowFor stores name and key in labels, has DrawMonthGraphic gather
 * the settings, bookings and month entries into one input for DrawTimeGraphic, and then opens the
 * dialog. The two images are drawn once per call and shown as pixmaps, whereas the legend is
 * painted straight onto the dialog by paintEvent. Mouse moves look up the legend box under the
 * pointer, and paintEvent then writes its name.
 */
#include "timerec/forms/timegraphicform.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/mainlayout.h"
#include "core/publicholidays.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/viewinputs.h"
#include "platform/clock.h"
#include "printing/employeemonthlist.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/passwords.h"
#include "timerec/bookingdisplay.h"
#include "timerec/timegraphic.h"
#include "timerec/timerecordingsession.h"

namespace {

// Kinds count from 1 while the letters count from 0, so kind 1 uses kKindLetters[0]. A kind of 0
// must not be passed, as it would read before the start of the letters.
QColor KindFill(Session& session, int kind) {
    return ToQColor(KindColoursOf(session, kKindLetters[kind - 1]).fill);
}

}  // namespace

TMonatGrafikZeForm::TMonatGrafikZeForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("MonatGrafikZeForm"));
    setWindowTitle(QStringLiteral(
        "  Grafische Monatsübersicht der Zeitbuchungen, externen Zeiten, Urlaub- und Krankzeiten"));
    // Without tracking, Qt sends move events only while a button is held, and the legend names
    // would not appear on mere pointing.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(216, 216, 216));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    CloseBtn = PlainButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    ZeigMonatJahrSText = new QLabel(this);
    ZeigMonatJahrSText->setObjectName(QStringLiteral("ZeigMonatJahrSText"));
    StaticText6 = new QLabel(this);
    StaticText6->setObjectName(QStringLiteral("StaticText6"));
    // The legend begins at the right edge of this label, so a fixed width keeps a long or short
    // employee name from shifting it.
    StaticText6->setFixedWidth(160);
    StaticText3 = new QLabel(this);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    // Never shown: the label only carries the employee's key from ShowFor to DrawMonthGraphic.
    StaticText3->hide();
    FirmBezLabel = new QLabel(this);
    FirmBezLabel->setObjectName(QStringLiteral("FirmBezLabel"));
    FirmBezLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(CloseBtn);
    top->addWidget(ZeigMonatJahrSText);
    top->addWidget(StaticText6);
    top->addStretch(1);
    top->addWidget(FirmBezLabel);
    box->addLayout(top);
    // The legend is painted and not a widget, so the layout does not know of it. This gap keeps
    // room for its lower part.
    box->addSpacing(40);
    auto* sums = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Ist-Zeit bis einschl. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("000,00 "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("?"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 0 4px"));
    Label3->hide();
    InfoImage1 = InfoImage(QStringLiteral("InfoImage1"), this);
    OnClick(InfoImage1, [] {
        ShowMessageDialog(
            QStringLiteral("Bewegen Sie die Maus über die Terminart-Farbfelder,\num die Bezeichnungen der "
                           "Terminarten angezeigt zu "
                           "bekommen.\n\nDie schmalen Balken in der Zeitleiste stehen für Pausen "
                           "(dunkelgrau) und die\nzugeordneten "
                           "Pausenzeiträume (weiss).\n\nDie 2 weißen senkrechten Linien sind die "
                           "Kernarbeitszeit-Grenzen.\n\nDie 2 "
                           "roten senkrechten Linien sind die Buchungszeit-Grenzen.\n"));
    });
    sums->addStretch(1);
    sums->addWidget(Label1);
    sums->addWidget(Label2);
    sums->addWidget(Label3);
    box->addLayout(sums);
    ZEImage = new QLabel(this);
    ZEImage->setObjectName(QStringLiteral("ZEImage"));
    box->addWidget(ZEImage);
    MUPanel = new QScrollArea(this);
    MUPanel->setObjectName(QStringLiteral("MUPanel"));
    MUImage = new QLabel(MUPanel);
    MUImage->setObjectName(QStringLiteral("MUImage"));
    MUPanel->setWidget(MUImage);
    // DrawMonthGraphic makes the panel wider than the picture, so only vertical scrolling is
    // needed.
    MUPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->addWidget(MUPanel, 1);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Painting and hit testing both start from this point, so the boxes seen and the boxes found under
// the mouse agree. QRect::right() is the last pixel inside the label: with left 200 and width 160
// it gives 359, and the legend starts at 360.
QPoint TMonatGrafikZeForm::LegendOrigin() const {
    return QPoint(StaticText6->geometry().right() + 1, 20);
}

// The key must be in its label before DrawMonthGraphic runs, since that is where it reads the
// employee from.
void TMonatGrafikZeForm::ShowFor(const QString& name, const QString& key) {
    StaticText6->setText(name);
    StaticText3->setText(key);
    DrawMonthGraphic();
    ShowModal(*this);
}

// The month entries and the week plan are looked up by key, but bookings, target per day and last
// day of the period come from lastAccount. That account must therefore already belong to the same
// employee and month when this runs.
void TMonatGrafikZeForm::DrawMonthGraphic() {
    const SystemSettingsState& s = session_.systemSettings;
    const WorkstationSettings& w = session_.workstation;
    const TimeRecordingSession& tr = session_.timeRecording;
    const int year = session_.view.shownYear, month = session_.view.shownMonth;
    const QString key = StaticText3->text();
    const TimeAxis axis = MakeTimeAxis(s.viewHoursFrom, s.viewHoursTo);
    ZeigMonatJahrSText->setText(QString::asprintf("%2.2i / %4.4i", month, year));
    FirmBezLabel->setText(ApplicationTitle());
    TimeGraphicInput in;
    in.year = year;
    in.month = month;
    // The clock is read once, so date and time belong together even around midnight. The time is
    // packed as hours times 100 plus minutes: 13:45 becomes 1345.
    const QDateTime now = Clock::Now();
    in.today = now.date();
    in.nowHhmm = now.time().hour() * 100 + now.time().minute();
    in.bookingLines = BookingLinesWithDays(DisplayLines(tr.lastAccount.lines, true));
    in.monthList = BuildEmployeeMonthList(session_, key, year, month, session_.shownMonth.monthEntries);
    in.externalFlags = s.externalTimeTypeFlags;
    in.viewHoursFrom = axis.fromHhmm;
    in.viewHoursTo = axis.toHhmm;
    in.workHoursFrom = s.workHoursFrom;
    in.workHoursTo = s.workHoursTo;
    // The limits are stored from index 0 for January. A month outside 1 to 12 would read beyond
    // them, so the input then keeps its initial limits.
    if (month >= 1 && month <= 12) {
        in.limitFrom = tr.bookingLimitFrom[month - 1];
        in.limitTo = tr.bookingLimitTo[month - 1];
    }
    in.breakWindows = {s.breakWindow1, s.breakWindow2, s.breakWindow3};
    in.weekPlan = WeekPlanOf(session_, key);
    in.isHoliday = [this, month](int d) { return IsHoliday(session_, d, month) == 1; };
    in.weekPlanApplies = [this](int wd, bool holiday) {
        return WeekPlanApplies(session_, wd, holiday ? 1 : 0) == 1;
    };
    in.targetPerDay = tr.lastAccount.labels.targetPerDay;
    in.periodLastDay = tr.lastAccount.periodLastDay;
    in.kindFill = [this](int kind) { return KindFill(session_, kind); };
    in.kindText = [this](int kind) { return ToQColor(KindColoursOf(session_, kKindLetters[kind - 1]).text); };
    in.frameColour = ToQColor(FrameColour(session_));
    in.fiveMinuteTicks = w.fiveMinuteTimeAxes;
    in.coreTimeLines = w.coreWorkingTimeLines;
    in.descriptions = w.descriptionsInDayView;
    for (int i = 0; i < 12; ++i) in.kindNames << KindName(session_.folderSettings, i);
    in.showPrivate = EmployeeHasNoPassword(session_, key);
    const MonthRows rows = LayOutMonthRows(year, month);
    // With a client width of 1000 the images are 952 wide and the panel at least 972, which leaves
    // 20 for the vertical scroll bar and 28 for the margins of the dialog.
    const int width = axis.clientWidth - 48;
    // QImage does not initialise its pixels, so DrawTimeGraphic has to cover both images
    // completely. The minimum height of 1 avoids a null image, which cannot be painted on.
    QImage strip(width, 56, QImage::Format_RGB32),
        picture(width, std::max(1, rows.PictureHeight()), QImage::Format_RGB32);
    const TimeGraphicResult r = DrawTimeGraphic(in, axis, strip, picture);
    ZEImage->setPixmap(QPixmap::fromImage(strip));
    MUImage->setPixmap(QPixmap::fromImage(picture));
    // The scroll area does not resize its widget by itself, so the label must take the size of the
    // new picture for the scroll range to fit.
    MUImage->resize(picture.size());
    MUPanel->setMinimumWidth(width + 20);
    Label1->setText(r.totalCaption);
    Label2->setText(r.totalText);
    Label3->setVisible(r.overlap);
    KindNameShown.clear();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 1040 pixels available the limit is 960: a picture 600 high gives a window of 820, while
    // one of 900 is held at 960 and scrolls. Without a screen the limit is 700.
    const int workHeight = screen ? screen->availableGeometry().height() - 80 : 700;
    // A month that fits needs no more height than its picture.
    resize(axis.clientWidth, std::min(workHeight, picture.height() + 220));
}

void TMonatGrafikZeForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QPoint o = LegendOrigin();
    for (int i = 0; i < 12; ++i) {
        p.setPen(QColor(216, 216, 216));
        p.setBrush(KindFill(session_, kLegendKinds[i]));
        p.drawRect(LegendBox(i, o));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::white);
    // With a pen one pixel wide, drawRect reaches one pixel past the rectangle, so the white frame
    // ends at x + 299 and y + 36. The two grey lines below cover exactly these right and bottom
    // edges and must be drawn after it.
    p.drawRect(QRect(QPoint(o.x() + 47, o.y()), QPoint(o.x() + 298, o.y() + 35)));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(o.x() + 48, o.y() + 36, o.x() + 299, o.y() + 36);
    p.drawLine(o.x() + 299, o.y() + 36, o.x() + 299, o.y());
    p.fillRect(QRect(QPoint(o.x() + 53, o.y() + 42), QPoint(o.x() + 76, o.y() + 57)), QColor(255, 255, 198));
    p.setPen(Qt::black);
    p.drawText(o.x() + 85, o.y() + 54, QStringLiteral("= Zeitbuchungen"));
    if (!KindNameShown.isEmpty()) {
        // The pointer is read again because a paint event carries no mouse position. Over boxes 0
        // to 5 the name starts at 185, otherwise at 71; both lie within the frame, which runs from
        // 47 to 299.
        const int box = LegendBoxAt(mapFromGlobal(QCursor::pos()), o);
        p.drawText(o.x() + (box >= 0 && box < 6 ? 185 : 71), o.y() + 30, KindNameShown);
    }
    // The info image is in no layout and follows the legend from here, 8 pixels to the right of
    // the frame.
    InfoImage1->move(o.x() + 307, o.y());
}

void TMonatGrafikZeForm::mouseMoveEvent(QMouseEvent* event) {
    const int box = LegendBoxAt(event->position().toPoint(), LegendOrigin());
    // A negative box means that the pointer is on none, which clears the name. The legend holds
    // kinds counted from 1, while KindName counts from 0, hence the minus 1.
    const QString name = box < 0 ? QString() : KindName(session_.folderSettings, kLegendKinds[box] - 1);
    // Repaints only when the name changes, not on each movement of the mouse within a box.
    if (name != KindNameShown) {
        KindNameShown = name;
        update();
    }
    QDialog::mouseMoveEvent(event);
}
