/*
 * Tests the year calendar in two stages: first the bare geometry, where a laid-out year, a point
 * and a kind of pointer give a view and a date, then the real window under simulated mouse and key
 * input. Both stages take their points from the same helpers, which count from
 * CalendarMonthOrigin, so the points follow when a month's origin moves. The window tests read the
 * outcome from the session's view and poll state, which the fixture fills before it makes the
 * form. The last test also prints to a PDF file and reads its text back.
 */
#include "vacation/yearcalendar.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "core/calendar.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "support/pdfpages.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "vacation/forms/yearcalendarform.h"

namespace {
// The middle of week number row j of month m (1..12) and of day cell (i, j).
QPoint WeekNumberAt(int m, int j) {
    // CalendarMonthOrigin counts months from 0, these helpers from 1. Rows are 18 pixels apart, so
    // the middle of row 5 lies 18 * 5 + 8 = 98 below the origin.
    const QPoint o = CalendarMonthOrigin(m - 1);
    return {o.x() - 20, o.y() + 18 * j + 8};
}
QPoint CellAt(int m, int i, int j) {
    const QPoint o = CalendarMonthOrigin(m - 1);
    // Column 0 is Monday. Column 4 in row 3 lies at the origin plus (21 * 4 + 12, 18 * 3 + 8) =
    // (96, 62).
    return {o.x() + 21 * i + 12, o.y() + 18 * j + 8};
}
QPoint TitleAt(int m) {
    const QPoint o = CalendarMonthOrigin(m - 1);
    return {o.x() + 60, o.y() - 36};
}
}  // namespace

TEST(YearCalendarHits, RowsInUseWeekNumbersTitlesAndDays) {
    // January 2022 (31 days) and April 2023 (30 days) begin on a Saturday;
    // February 2021 has 28 days from a Monday.
    const YearCalendar y2022 = LayOutYearCalendar(2022);
    // Two days in the first row and four full weeks make exactly 30, so April 2023 ends in row 4,
    // while 31 January 2022 opens row 5.
    const YearCalendar y2023 = LayOutYearCalendar(2023);
    const YearCalendar y2021 = LayOutYearCalendar(2021);
    struct Case {
        const YearCalendar* calendar;
        QPoint point;
        CalendarView view;
        int month, day;
    };
    // A week hit carries the Monday of its row: row 3 of February 2021 begins on 1 + 3 * 7 = 22. A
    // title hit carries the 1st.
    const Case cases[] = {
        {&y2022, WeekNumberAt(1, 5), CalendarView::Week, 1, 31},  // the sixth row holds 31 January
        {&y2023, WeekNumberAt(4, 5), CalendarView::None, 0, 0},   // no sixth row in April 2023
        {&y2021, WeekNumberAt(2, 4), CalendarView::None, 0, 0},   // the short February's fifth row
        {&y2021, WeekNumberAt(2, 3), CalendarView::Week, 2, 22},
        {&y2021, WeekNumberAt(3, 0), CalendarView::Week, 3, 1},
        {&y2021, TitleAt(3), CalendarView::Month, 3, 1},
        {&y2022, CellAt(1, 5, 0), CalendarView::Day, 1, 1},   // Saturday 1 January 2022
        {&y2022, CellAt(1, 0, 0), CalendarView::None, 0, 0},  // before the 1st
    };
    for (const Case& c : cases) {
        for (CalendarPointer pointer : {CalendarPointer::Hover, CalendarPointer::Click}) {
            const CalendarHit hit = CalendarHitAt(*c.calendar, c.point, pointer);
            EXPECT_EQ(hit.view, c.view) << c.calendar->year << " " << c.point.x() << "," << c.point.y();
            // A miss is judged by its view alone; the zeros in the table are not compared.
            if (c.view == CalendarView::None) continue;
            EXPECT_EQ(hit.month, c.month);
            EXPECT_EQ(hit.day, c.day);
        }
    }
}

namespace {
class YearCalendarWindow : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // 9 June is none of the dates the clicks below lead to, so a view date left unchanged
        // cannot pass for a hit.
        session().view.shownYear = 2021;
        session().view.shownMonth = 6;
        session().view.shownDay = 9;
        session().view.viewMode = ViewMode::Month;
        session().poll.monthFileSeenTime = QStringLiteral("2021-06-09");
        form = std::make_unique<TJahrKalForm>(session());
        form->setFixedSize(kYearCalendarWidth, kYearCalendarHeight);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), TestWait(5000)));
    }
    void TearDown() override {
        // Only hidden here: the unique_ptr destroys the form with the fixture, after the base's
        // TearDown has run.
        form->hide();
        VelorinTest::TearDown();
    }
    void Click(QPoint at) { QTest::mouseClick(form.get(), Qt::LeftButton, {}, at); }
    std::unique_ptr<TJahrKalForm> form;
};
}  // namespace

TEST_F(YearCalendarWindow, ClicksChooseTheView) {
    Click(WeekNumberAt(2, 4));  // no days in that row: nothing happens
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(session().view.shownDay, 9);

    Click(TitleAt(3));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(session().view.shownMonth, 3);
    EXPECT_EQ(session().view.shownDay, 1);
    EXPECT_EQ(session().view.viewMode, ViewMode::Month);

    // The hit before has hidden the form, so it must be shown again to take the next click.
    form->show();
    Click(WeekNumberAt(2, 3));
    EXPECT_EQ(session().view.shownMonth, 2);
    EXPECT_EQ(session().view.shownDay, 22);
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);

    form->show();
    // Set anew after the earlier clicks, so that the "0" expected below can only come from this
    // one.
    session().poll.monthFileSeenTime = QStringLiteral("2021-02-22");
    Click(CellAt(12, 4, 3));  // Friday 24 December 2021
    EXPECT_EQ(session().view.shownMonth, 12);
    EXPECT_EQ(session().view.shownDay, 24);
    EXPECT_EQ(session().view.viewMode, ViewMode::Day);
    EXPECT_EQ(session().poll.monthFileSeenTime, QStringLiteral("0"));
    EXPECT_EQ(session().view.shownYear, 2021);
}

TEST_F(YearCalendarWindow, EscapeChangesNothingAndThePrintoutIsLandscape) {
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(session().view.shownMonth, 6);
    EXPECT_EQ(session().view.shownDay, 9);
    EXPECT_EQ(session().view.viewMode, ViewMode::Month);
    EXPECT_EQ(session().poll.monthFileSeenTime, QStringLiteral("2021-06-09"));

    form->FormShow();
    const QString pdf = dataFolder + "kalender.pdf";
    QPrinter printer(QPrinter::HighResolution);
    form->SetUpPrinter(printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("jahreskalender_2021"));
    // The output goes to a file only after SetUpPrinter, so the page measured below has the
    // orientation the form chose.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    form->PrintTo(printer);
    const PdfFacts facts = ReadPdfFacts(pdf);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_GT(facts.pageSize.width(), facts.pageSize.height());
    QProcess text;
    // The "-" sends the text to standard output. Where pdftotext cannot be started,
    // waitForFinished returns false and the test stops there.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(TestWait(30000)));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Finding a month name shows that the page holds readable text; without that, the two absence
    // checks below would pass on an empty result as well.
    EXPECT_TRUE(printed.contains(QStringLiteral("Dezember")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Drucken")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Klick auf")));
}
