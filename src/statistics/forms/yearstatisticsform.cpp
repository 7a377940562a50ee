/*
 * Shows appointment totals per month and for the whole shown year, and exports them as a workbook.
 * The constructor places the controls and draws one fixed heading band; the first show adds the
 * title, the final sizes and the departments. A computation passes the session itself on, reports
 * what could not be read and then fills the list.
 */
#include "statistics/forms/yearstatisticsform.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/busycursor.h"
#include "core/forms/onscreen.h"
#include "core/forms/refusalview.h"
#include "core/viewdate.h"
#include "recurring/recurringstore.h"
#include "session/session.h"

namespace {

// Number, name, twelve months, a narrow gap and the year's total, 994 pixels in all, which the
// 1040-pixel heading band covers.
constexpr int kColumnWidths[16] = {32, 134, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 20, 88};

}  // namespace

TMonatFO2Form::TMonatFO2Form(Session& session, QWidget* parent)
    : TStatisticsForm(session, parent, session.statistics.year) {
    setObjectName(QStringLiteral("MonatFO2Form"));
    resize(726, 547);
    ListView->setObjectName(QStringLiteral("MonatFo2ListView"));
    ListView->setColumnCount(16);
    for (int c = 0; c < 16; ++c) ListView->setColumnWidth(c, kColumnWidths[c]);
    Label5->setGeometry(199, 8, 210, 38);
    FitLabelHeight(Label5);
    SuchFo2Edit->setGeometry(424, 16, 105, 22);
    DelSBtn->setGeometry(535, 17, 22, 21);
    Label8->setGeometry(563, 8, 89, 38);
    HilfeImage->move(683, 8);
    Label1->setGeometry(16, 72, 681, 16);
    Label2->setGeometry(16, 92, 681, 32);
    // Each heading over its column: the name over the second, the months
    // over theirs, the year over the last.
    QVector<QPair<int, QString>> words{{40, QStringLiteral("Mitarbeiter")}};
    static const char* const kMonths[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // The months start at 32 + 134 = 166, so "Jan" is written at 196 and "Dez" at 856. After the
    // loop x is 886; the 20-pixel gap and 8 pixels of indent put the total's heading at 914. The
    // step of 60 must match the month widths in kColumnWidths.
    int x = kColumnWidths[0] + kColumnWidths[1];
    for (int m = 0; m < 12; ++m, x += 60) words.append({x + 30, QString::fromUtf8(kMonths[m])});
    words.append({x + 20 + 8, QStringLiteral("Summe Jahr")});
    Image1->setGeometry(16, 130, 1040, 26);
    Image1->setPixmap(HeadingBand(1040, 26, words));
    ListView->setGeometry(16, 156, 680, 318);
    GroupBox1->move(16, 492);
    ProgressBar1->setGeometry(152, 496, 177, 12);
    AnzeigeBtn->setGeometry(152, 512, 177, 25);
    SaveBtn->setGeometry(349, 510, 137, 25);
    CloseBtn->setGeometry(563, 510, 81, 25);
}

void TMonatFO2Form::showEvent(QShowEvent* event) {
    FormShow();
    TStatisticsForm::showEvent(event);
}

void TMonatFO2Form::FormShow() {
    // The kind boxes hang 400 pixels from the right edge, so their origin is worked out on each
    // show, before the guard: a width of 726 gives 326.
    x0_ = width() - 400;
    y0_ = 8;
    if (initialised_) return;
    initialised_ = true;
    setWindowTitle(QString::asprintf("  Auswertung - Monate und Jahr  %i", session_.view.shownYear));
    LayOutBelowList(156);
    FillDepartments();
}

void TMonatFO2Form::AnzeigeBtnClick() {
    const BusyCursorScope busy;
    const StatisticsChoice choice = CurrentChoice();
    const ViewState& v = session_.view;
    // NoKindChosen looks at the message StartComputation leaves in Label2, so the order of the two
    // tests matters. Unlike the week window, this one stops without a table when no kind is
    // ticked.
    if (!StartComputation(choice, YearInfoLine(v.shownYear, QDate(v.todayYear, v.todayMonth, v.todayDay),
                                               static_cast<int>(choice.employees.size()), choice.search)) ||
        NoKindChosen())
        return;
    const StatisticsTable table =
        ComputeYearStatistics(session_, choice, v.shownYear, session_.recurring.store.RecurringList);
    // Refusals do not stop the result: they are shown first, then the table with what was
    // computed.
    for (const Refusal& refusal : table.unread) ShowRefusal(refusal);
    ShowTable(table);
}

void TMonatFO2Form::SaveBtnClick() {
    Export(YearSheetLayout(),
           [this](const QDateTime& now) { return YearWorkbookStem(session_.view.shownYear, now); });
}
