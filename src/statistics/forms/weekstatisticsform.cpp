/*
 * Shows appointment totals per day for one calendar week of the shown month and exports them as a
 * workbook. The first show lays out the window, reads the neighbouring months into the session's
 * statistics and picks the starting week. Choosing another week, by label or arrow button, goes
 * through SelectWeek, which drops the old result and refills week_, the source for the headings,
 * the computation and the export. The computation joins the neighbouring months with the shown
 * month's entries, because a week can cross a month boundary.
 */
#include "statistics/forms/weekstatisticsform.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/onscreen.h"
#include "core/forms/storetelling.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "recurring/recurringstore.h"
#include "session/session.h"

namespace {

// The font size is set in pixels, not points, so the text keeps fitting its fixed rectangle
// whatever the screen's resolution. The label is a child of the parent, which deletes it.
QLabel* BoldText(QWidget* parent, const QString& text, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The day lines of a neighbouring month's file; a missing file gives none,
// an unreadable one was reported by the file store.
MonthDayLines ReadMonth(Session& session, int year, int month) {
    // A failed load ends as an empty set of day lines, so opening the window goes on without that
    // month.
    StringList lines;
    if (!LoadDataFile(session, MonthFilePath(session, year, month), lines)) return {};
    return MonthDayLines(lines);
}

}  // namespace

TWocheFO1Form::TWocheFO1Form(Session& session, QWidget* parent)
    : TStatisticsForm(session, parent, session.statistics.week) {
    setObjectName(QStringLiteral("WocheFO1Form"));
    resize(905, 492);
    ListView->setObjectName(QStringLiteral("WocheFo1ListView"));
    ListView->setColumnCount(11);
    // The seven 78-pixel day columns start at 32 + 134 = 166, and the week's total starts at 740
    // after the 28-pixel gap column. DrawDayHeader and the heading words below use fixed x
    // positions chosen for these widths, so change them together.
    const int widths[11] = {32, 134, 78, 78, 78, 78, 78, 78, 78, 28, 78};
    for (int c = 0; c < 11; ++c) ListView->setColumnWidth(c, widths[c]);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(220, 12, 212, 28);
    StaticText3 = BoldText(this, QStringLiteral("KW"), QRect(228, 18, 28, 18));
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    // Six labels are enough: a month of 31 days starting on a Sunday has one day in its first
    // week, 28 in the next four and two in a sixth. Their right edge is 256 + 28 * 6 = 424, inside
    // the bevel that ends at 432.
    for (int n = 0; n < 6; ++n) {
        KaW_SText[n] = BoldText(this, QString(), QRect(256 + 28 * n, 18, 28, 18));
        KaW_SText[n]->setObjectName(QStringLiteral("KaW%1_SText").arg(n));
        KaW_SText[n]->setAutoFillBackground(true);
        // A QLabel has no clicked signal, so the window watches its mouse presses in eventFilter.
        KaW_SText[n]->installEventFilter(this);
    }
    TvonbisSText = BoldText(this, QString(), QRect(440, 18, 136, 18));
    TvonbisSText->setObjectName(QStringLiteral("TvonbisSText"));
    TvonbisSText->setStyleSheet(QStringLiteral("background: #D8D8D8"));
    Label5->setGeometry(8, 46, 210, 34);
    FitLabelHeight(Label5);
    SuchFo2Edit->setGeometry(233, 54, 105, 22);
    DelSBtn->setGeometry(344, 55, 22, 21);
    Label8->setGeometry(372, 46, 89, 38);
    HilfeImage->move(730, 8);
    Label1->setGeometry(16, 90, 640, 16);
    Label2->setGeometry(16, 112, 640, 32);
    Image1->setGeometry(16, 158, 880, 18);
    Image1->setPixmap(HeadingBand(880, 18,
                                  {{35, QStringLiteral("Mitarbeiter")},
                                   {200, QStringLiteral("Montag")},
                                   {268, QStringLiteral("Dienstag")},
                                   {349, QStringLiteral("Mittwoch")},
                                   {408, QStringLiteral("Donnerstag")},
                                   {513, QStringLiteral("Freitag")},
                                   {579, QStringLiteral("Samstag")},
                                   {661, QStringLiteral("Sonntag")},
                                   {769, QStringLiteral("Summe")}}));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 176, 880, 18);
    ListView->setGeometry(16, 194, 857, 215);
    GroupBox1->move(16, 426);
    Label13 = new QLabel(QStringLiteral("KW"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setGeometry(152, 436, 39, 17);
    Label13->setAlignment(Qt::AlignCenter);
    Label13->setStyleSheet(QStringLiteral("background: white"));
    KWminusSBtn = new QToolButton(this);
    KWminusSBtn->setObjectName(QStringLiteral("KWminusSBtn"));
    KWminusSBtn->setArrowType(Qt::LeftArrow);
    KWminusSBtn->setGeometry(152, 456, 20, 16);
    KWplusSBtn = new QToolButton(this);
    KWplusSBtn->setObjectName(QStringLiteral("KWplusSBtn"));
    KWplusSBtn->setArrowType(Qt::RightArrow);
    KWplusSBtn->setGeometry(172, 456, 20, 16);
    ProgressBar1->setGeometry(200, 432, 185, 12);
    AnzeigeBtn->setGeometry(200, 448, 185, 25);
    SaveBtn->setGeometry(407, 447, 145, 25);
    CloseBtn->setGeometry(567, 447, 89, 25);
    x0_ = 580;
    y0_ = 12;

    connect(KWminusSBtn, &QToolButton::clicked, this, &TWocheFO1Form::KWminusSBtnClick);
    connect(KWplusSBtn, &QToolButton::clicked, this, &TWocheFO1Form::KWplusSBtnClick);
}

// FormShow runs before the base class handles the event, so weeks, headings and departments are
// filled in by then.
void TWocheFO1Form::showEvent(QShowEvent* event) {
    FormShow();
    TStatisticsForm::showEvent(event);
}

// A press on a week label, with any mouse button, selects that row and is consumed. Other events
// go on to the base class, whose own filter would otherwise be cut off.
bool TWocheFO1Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int n = 0; n < 6; ++n)
            if (watched == KaW_SText[n]) {
                KaW_STextClick(n);
                return true;
            }
    return TStatisticsForm::eventFilter(watched, event);
}

void TWocheFO1Form::FormShow() {
    // Showing the same window object again keeps its week and the neighbouring months as first
    // read.
    if (initialised_) return;
    initialised_ = true;
    const ViewState& v = session_.view;
    setWindowTitle(
        QString::asprintf("  Auswertung - Tage und Wochen in Monat  %2.2i/%i", v.shownMonth, v.shownYear));
    LayOutBelowList(194);
    Image2->setGeometry(16, 176, ListView->width(), 18);
    // The week stepper hangs below the progress bar, so it is placed after LayOutBelowList has
    // done its sizing. With the bar at y 432 the label sits at 434 and, being 17 high, puts the
    // arrows at 453.
    Label13->move(Label13->x(), ProgressBar1->y() + 2);
    KWminusSBtn->move(KWminusSBtn->x(), Label13->y() + Label13->height() + 2);
    KWplusSBtn->move(KWplusSBtn->x(), Label13->y() + Label13->height() + 2);

    // The neighbouring months, read once per opening.
    weeks_ = LayOutStatisticsWeeks(v.shownYear, v.shownMonth);
    // Counting from the first of the month keeps the step exact in short months and carries over
    // the year: January's previous month is December of the year before.
    const QDate first(v.shownYear, v.shownMonth, 1);
    const QDate previous = first.addMonths(-1), next = first.addMonths(1);
    StatisticsSession& statistics = session_.statistics;
    statistics.previousMonth = ReadMonth(session_, previous.year(), previous.month());
    statistics.nextMonth = ReadMonth(session_, next.year(), next.month());

    // The value -1 matches no label, so no week is framed unless the shown month is the current
    // one.
    todayRow_ = v.shownMonth == v.todayMonth && v.shownYear == v.todayYear ? weeks_.RowOfDay(v.todayDay) : -1;
    const int shownRow = weeks_.RowOfDay(v.shownDay);
    // The window opens on the week of the shown day, or on the first week if that day has no row.
    weekIndex_ = shownRow < 0 ? 0 : shownRow;
    ShowWeekButtons();
    week_ = FillWeekDays(weeks_, weekIndex_);
    TvonbisSText->setText(week_.RangeText());
    DrawDayHeader();
    FillDepartments();
}

// Reads weeks_, weekIndex_ and todayRow_, so all three must be set first. With lastWeekIndex 4 the
// sixth label is hidden and the right arrow goes grey on row 4.
void TWocheFO1Form::ShowWeekButtons() {
    for (int n = 0; n < 6; ++n) {
        QLabel* b = KaW_SText[n];
        b->setText(weeks_.grid.WeekNumbers[n]);
        b->setVisible(n <= weeks_.lastWeekIndex);
        const bool selected = n == weekIndex_;
        // Today's week is framed, the selected one light with black type.
        b->setStyleSheet((selected ? QStringLiteral("background: #D8D8D8; color: black;")
                                   : QStringLiteral("background: #C0C0C0; color: #808080;")) +
                         (n == todayRow_ ? QStringLiteral(" border: 1px solid black;") : QString()));
    }
    KWminusSBtn->setEnabled(weekIndex_ > 0);
    KWplusSBtn->setEnabled(weekIndex_ < weeks_.lastWeekIndex);
}

// The old result is dropped before the row is checked, so a row out of range, such as the -1 from
// the arrow handlers at either end, still clears it but leaves the week as it was. Picking the
// selected week again clears it too.
void TWocheFO1Form::SelectWeek(int row) {
    StundenRBtnClick();
    if (row < 0 || row > weeks_.lastWeekIndex) return;
    weekIndex_ = row;
    ShowWeekButtons();
    week_ = FillWeekDays(weeks_, weekIndex_);
    TvonbisSText->setText(week_.RangeText());
    ListView->setRowCount(0);
    DrawDayHeader();
}

void TWocheFO1Form::KaW_STextClick(int row) {
    SelectWeek(row);
}
void TWocheFO1Form::KWminusSBtnClick() {
    SelectWeek(weekIndex_ > 0 ? weekIndex_ - 1 : -1);
}
void TWocheFO1Form::KWplusSBtnClick() {
    SelectWeek(weekIndex_ < weeks_.lastWeekIndex ? weekIndex_ + 1 : -1);
}

void TWocheFO1Form::DrawDayHeader() {
    // A pixmap of width 0 is null and cannot be painted on, hence the minimum of 1.
    QPixmap band(std::max(1, ListView->width()), 18);
    band.fill(QColor(0x5C, 0x5C, 0x5C));
    QPainter p(&band);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    const auto captions = week_.DayCaptions();
    // Captions start 38 pixels into their columns: Monday's column begins at 166 and its text at
    // 204, Tuesday's at 244 and 282.
    for (int k = 0; k < 7; ++k)
        p.drawText(204 + 78 * k, 1, 70, 16, Qt::AlignLeft | Qt::AlignTop, captions[k]);
    p.drawText(774, 1, 70, 16, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Woche"));
    // The painter has to release the pixmap before the label takes it over.
    p.end();
    Image2->setPixmap(band);
}

void TWocheFO1Form::AnzeigeBtnClick() {
    const BusyCursorScope busy;
    const StatisticsChoice choice = CurrentChoice();
    const ViewState& v = session_.view;
    // Without a ticked kind the table still comes, all "---".
    if (!StartComputation(choice, WeekInfoLine(week_, QDate(v.todayYear, v.todayMonth, v.todayDay),
                                               static_cast<int>(choice.employees.size()), choice.search)))
        return;
    // Parsed anew at each click from the entries in memory, while the neighbouring months stay as
    // FormShow read them. The sources hold its address, so it must live until the computation
    // returns.
    const MonthDayLines shownMonth(session_.shownMonth.monthEntries);
    const QDate first(v.shownYear, v.shownMonth, 1);
    const QDate previous = first.addMonths(-1), next = first.addMonths(1);
    StatisticsSession& statistics = session_.statistics;
    WeekDaySources sources;
    // For a week from the 29th of a 31-day month to the 4th, the first three days are in the shown
    // month and the last four in the next.
    sources.months = {{{previous.year(), previous.month(), &statistics.previousMonth},
                       {v.shownYear, v.shownMonth, &shownMonth},
                       {next.year(), next.month(), &statistics.nextMonth}}};
    ShowTable(ComputeWeekStatistics(choice, week_, sources, session_.recurring.store.RecurringList));
}

void TWocheFO1Form::SaveBtnClick() {
    const auto captions = week_.DayCaptions();
    // The name takes its year from the week, not from the view, since a week at the turn of the
    // year can carry number 1 while December is shown.
    Export(WeekSheetLayout(QStringList(captions.begin(), captions.end())),
           [this](const QDateTime& now) { return WeekWorkbookStem(week_.number, week_.NumberYear(), now); });
}
