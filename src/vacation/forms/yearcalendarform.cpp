/*
 * Lays out the twelve months of the shown year at each showing, paints them from that layout and
 * maps mouse positions back to a month, week or day through the same layout. A click only stores
 * its hit and accepts the dialog; the hide event that follows writes the hit into the session's
 * view and repaints the main window. The print button sends the same layout to a printer. FormShow
 * has to run first, since painting, hit testing and printing all read the calendar it fills.
 */
#include "vacation/forms/yearcalendarform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/calendar.h"
#include "core/forms/modal.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/minicalendar.h"
#include "session/session.h"
#include "vacation/yearappointmentschart.h"

TJahrKalForm::TJahrKalForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("JahrKalForm"));
    // Without mouse tracking, move events arrive only while a button is held down, and the hint
    // and the hand cursor would not follow a free pointer.
    setMouseTracking(true);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    DruKalBtn = new QPushButton(QStringLiteral("&Drucken"), this);
    DruKalBtn->setObjectName(QStringLiteral("DruKalBtn"));
    for (QPushButton* b : {CloseBtn, DruKalBtn}) {
        b->setAutoDefault(false);
        b->resize(90, 25);
    }
    CloseBtn->move(344, kYearCalendarButtonsTop);
    DruKalBtn->move(CloseBtn->x() + CloseBtn->width() + 8, kYearCalendarButtonsTop);
    HintLabel = new QLabel(this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    // The label's right edge is fixed at 160 pixels past the legend, so starting 4 pixels past it
    // leaves a width of 156.
    const int left = kYearCalendarLegendLeft + kYearCalendarLegendWidth + 4;
    HintLabel->setGeometry(left, kYearCalendarLegendTop + 4,
                           kYearCalendarLegendLeft + kYearCalendarLegendWidth + 160 - left, 16);
    HintLabel->setAutoFillBackground(true);
    QPalette palette = HintLabel->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    palette.setColor(QPalette::WindowText, Qt::black);
    HintLabel->setPalette(palette);
    HintLabel->hide();
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DruKalBtn, &QPushButton::clicked, this, [this] { DruKalBtnClick(); });
}

// Sized in pixels of the calendar, so the printout scales it with the drawing.
QFont TJahrKalForm::CanvasFont() const {
    QFont font = OverviewFont(10);
    font.setPixelSize(logicalDpiY() > 96 ? 11 : 13);
    return font;
}

void TJahrKalForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would lay the calendar out again and clear the stored
    // choice.
    if (!event->spontaneous()) FormShow();
}

void TJahrKalForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) FormClose();
}

void TJahrKalForm::FormShow() {
    const ViewState& v = session_.view;
    calendar = LayOutYearCalendar(v.shownYear);
    calendar.todayYear = v.todayYear;
    calendar.todayMonth = v.todayMonth;
    calendar.todayDay = v.todayDay;
    chosen = {};
    HolidayHints.Clear();
    HintLabel->hide();
    setWindowTitle(YearCalendarCaption(v.shownYear));
    // The names are collected without writing them on the main window.
    session_.publicHolidays.yearCalendarPaintDone = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= calendar.months[m - 1].DayCount; ++d) {
            // Months are stored from index 0 but days under their own number, so 3 October is at
            // [9][3]. Mind the argument order too: this call takes the month first, the holiday
            // calls below take the day first.
            calendar.schoolHoliday[m - 1][d] =
                IsInSchoolHolidays(session_.schoolHolidays.periods, v.shownYear, m, d) != 0;
            if (IsHoliday(session_, d, m) == 0) continue;
            calendar.holiday[m - 1][d] = true;
            SetHolidayName(session_, d, m);
            // The hint line uses the name that SetHolidayName has just left in the shared caption,
            // so the two calls must stay together and in this order.
            HolidayHints.Add(HolidayHintLine(d, m, session_.publicHolidays.caption));
        }
    ClearHolidayName(session_);
    session_.publicHolidays.yearCalendarPaintDone = 1;
    update();
}

void TJahrKalForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintYearCalendar(painter, calendar, CalendarOutput::Window, CanvasFont());
}

void TJahrKalForm::mouseMoveEvent(QMouseEvent* event) {
    const CalendarHit hit = CalendarHitAt(calendar, event->position().toPoint(), CalendarPointer::Hover);
    // Hidden first and shown again only for a holiday, so the hint goes as soon as the pointer
    // leaves the day.
    HintLabel->hide();
    if (hit.view == CalendarView::Day) {
        // Day and month are padded to two digits each to match the stored names: 3 October is
        // looked up as "0310".
        const int line = HolidayHints.IndexOfName(QString::asprintf("%2.2i%2.2i", hit.day, hit.month));
        if (line >= 0) {
            HintLabel->setText(HolidayHints.ValueFromIndex(line));
            HintLabel->show();
        }
    }
    setCursor(hit.view == CalendarView::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void TJahrKalForm::mousePressEvent(QMouseEvent* event) {
    const CalendarHit hit = CalendarHitAt(calendar, event->position().toPoint(), CalendarPointer::Click);
    if (hit.view == CalendarView::None) return;
    // The choice must be stored before accept(), because accepting hides the dialog and FormClose
    // reads the choice from within the hide event.
    chosen = hit;
    accept();
}

void TJahrKalForm::FormClose() {
    ViewState& v = session_.view;
    setCursor(Qt::ArrowCursor);
    // Closing without a click leaves month, day and view mode as they were; the repaints below run
    // either way.
    if (chosen.view != CalendarView::None) {
        v.shownMonth = chosen.month;
        v.shownDay = chosen.day;
        // The cast needs the numbers of CalendarView and ViewMode to agree; a value added to one
        // of them must fit the other.
        v.viewMode = static_cast<ViewMode>(chosen.view);
        // The next poll reloads the month file of the new month.
        session_.poll.monthFileSeenTime = QStringLiteral("0");
        ComputeMonthLayout(session_, DateCaptions::Update);
    }
    PaintMiniCalendar(session_);
    RepaintByViewMode(session_);
    // Again after the paint: the week's caption takes its number from the week view's paint.
    ComputeMonthLayout(session_, DateCaptions::Update);
}

void TJahrKalForm::SetUpPrinter(QPrinter& printer) const {
    printer.setDocName(QStringLiteral("jahreskalender_") + QString::number(calendar.year));
    printer.setPageOrientation(QPageLayout::Landscape);
}

void TJahrKalForm::DruKalBtnClick() {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (ShowModal(dialog) != QDialog::Accepted) return;
    // Applied a second time because the dialog can change the printer and its page settings, and
    // PrintTo expects landscape.
    SetUpPrinter(printer);
    PrintTo(printer);
}

void TJahrKalForm::PrintTo(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRect page = painter.viewport();
    // The smaller ratio makes the whole calendar fit without distortion: if the width allowed a
    // factor of 3.0 and the height 2.5, both directions would be scaled by 2.5.
    const double scale =
        std::min(page.width() / double(kYearCalendarWidth), page.height() / double(kYearCalendarHeight));
    painter.scale(scale, scale);
    PaintYearCalendar(painter, calendar, CalendarOutput::Printout, CanvasFont());
    painter.end();
}
