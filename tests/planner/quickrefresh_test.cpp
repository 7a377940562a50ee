#include "planner/quickrefresh.h"

#include <QPainter>
#include <algorithm>
#include <functional>

#include "core/mainlayout.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/dayview.h"
#include "planner/navigation.h"
#include "planner/weekview.h"
#include "plannerfixture.h"
#include "session/session.h"
#include "staff/contacts.h"

namespace {

constexpr ViewMode kDay = ViewMode::Day, kMonth = ViewMode::Month, kWeek = ViewMode::Week;

class QuickRefresh : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        LoadFixture();
    }

    static void PaintView(PlannerLayer& session) {
        if (session.view.viewMode == kDay) PaintDayViewOnCanvas(session);
        if (session.view.viewMode == kMonth) PaintMonthViewOnCanvas(session);
        if (session.view.viewMode == kWeek) PaintWeekViewOnCanvas(session);
    }

    // What paint leaves on a copy of start.
    QImage Render(const std::function<void()>& paint, QImage start = QImage()) {
        if (start.isNull()) {
            start = QImage(1000, 700, QImage::Format_RGB32);
            start.fill(Qt::black);
        }
        {
            PainterBackend painter(&start);
            session().planner.canvas.SetBackend(&painter);
            paint();
            session().planner.canvas.Flush();
        }
        session().planner.canvas.SetBackend(&recording);
        return start;
    }
    // The calls of paint alone.
    QVector<DrawOp> Record(const std::function<void()>& paint) {
        recording.ops.clear();
        paint();
        return recording.ops;
    }
    // The same for a painter of the session.
    QImage Render(void (*paint)(PlannerLayer&), QImage start = QImage()) {
        return Render([&] { paint(session()); }, start);
    }
    QVector<DrawOp> Record(void (*paint)(PlannerLayer&)) {
        return Record([&] { paint(session()); });
    }

    // Full paint of view on day d of March 2024, then the quick-entry state for row r.
    void ShowView(ViewMode view, int d = 12) {
        session().view.viewMode = view;
        ShowMonth(2024, 3, d);
        PaintView(session());
    }
    void ClickRow(int r, const QString& key, int context = 0) {
        session().planner.view.ClickedRowOffset = session().windowLayout.rowHeight * (r + 1);
        session().planner.view.EdgeDayContext = context;
        session().view.currentEmployeeKey = key;
    }

    static bool SameIn(const QImage& a, const QImage& b, const QRect& area) {
        return a.copy(area) == b.copy(area);
    }
    // a and b agree outside area.
    static bool SameOutside(const QImage& a, const QImage& b, const QRect& area) {
        QImage x = a, y = b;
        for (QImage* i : {&x, &y}) {
            QPainter p(i);
            p.fillRect(area, Qt::magenta);
        }
        return x == y;
    }
    QRect DayAreaOfRow(int r) {
        const int y = RowBaseLine(session(), r);
        return QRect(QPoint(DayAreaLeft(session()) - 10, y - 6),
                     QPoint(DayAreaLeft(session()) + session().planner.geometry.DayAreaWidth + 9, y + 16));
    }

    static QVector<DrawOp> Find(const QVector<DrawOp>& ops, DrawKind kind, int x1, int y1) {
        QVector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == kind && op.x1 == x1 && op.y1 == y1) out << op;
        return out;
    }
};

}  // namespace

// With nothing changed, the repaint of all rows redraws each row's day area
// as the full paint did and leaves the header, captions and name fields alone.
TEST_F(QuickRefresh, RowsRepaintTheirDayAreaAsTheFullPaint) {
    for (const ViewMode view : {kDay, kMonth, kWeek}) {
        SCOPED_TRACE(int(view));
        session().view.viewMode = view;
        ShowMonth(2024, 3, 12);
        const QImage full = Render(PaintView);
        const QImage refreshed = Render(RefreshCurrentViewRows, full);

        const QRect header(0, 0, full.width(), session().windowLayout.gridRowsTop + 17);
        const QRect names(0, 0, session().windowLayout.gridLeft + NameColumnWidth - 12, full.height());
        EXPECT_TRUE(SameIn(full, refreshed, header));
        EXPECT_TRUE(SameIn(full, refreshed, names));
        if (view == kDay) {
            // The first row gets the day bar's gradient; the next-day column its plain working part.
            EXPECT_FALSE(SameIn(full, refreshed, DayAreaOfRow(0)));
            EXPECT_TRUE(SameIn(full, refreshed, DayAreaOfRow(1)));
            EXPECT_TRUE(SameIn(full, refreshed, DayAreaOfRow(2)));
        } else {
            EXPECT_EQ(full, refreshed);
        }

        // Every row is repainted, nothing is recorded and no name is written.
        session().planner.displayListLines.Clear();
        session().planner.displayList.recording = 1;
        const QVector<DrawOp> ops = Record(RefreshCurrentViewRows);
        session().planner.displayList.recording = 0;
        for (int r = 0; r < RowsOnPage(session()); ++r) {
            const int y = RowBaseLine(session(), r);
            EXPECT_TRUE(std::any_of(ops.begin(), ops.end(),
                                    [&](const DrawOp& op) {
                                        return (op.kind == DrawKind::Rectangle ||
                                                op.kind == DrawKind::RoundRect ||
                                                op.kind == DrawKind::FillRect) &&
                                               op.y1 >= y - 6 && op.y2 <= y + 17 &&
                                               op.x1 >= DayAreaLeft(session()) - 10;
                                    }))
                << "row " << r;
        }
        for (const DrawOp& op : ops)
            EXPECT_FALSE(op.kind == DrawKind::Text && op.text == QStringLiteral("BRAUN"));
        EXPECT_TRUE(session().planner.displayListLines.Lines().isEmpty());
    }
}

// A quick entry's cell repaint changes only that employee-day and draws it as
// a full paint of the changed month does. (Away from today: today's frame in
// the month view runs over the strip above the cell and the next cell's edge.)
TEST_F(QuickRefresh, CellRepaintChangesOnlyTheEmployeeDay) {
    const QString entry = QStringLiteral("20240314BRAUN=E10001200Neu#");
    for (const ViewMode view : {kDay, kMonth, kWeek}) {
        SCOPED_TRACE(int(view));
        session().view.viewMode = view;
        ShowMonth(2024, 3, 14);
        session().shownMonth.monthEntries.Lines().removeAll(entry);
        const QImage before = Render(PaintView);
        session().shownMonth.monthEntries.Add(entry);
        ClickRow(1, QStringLiteral("BRAUN"));
        const QImage after = Render(PaintAppointmentCells, before);
        const QImage fullAfter = Render(PaintView);

        const int y = RowBaseLine(session(), 1);
        QRect cell;
        if (view == kDay) {
            cell =
                QRect(QPoint(DayAreaLeft(session()) - 10, y - 9),
                      QPoint(DayAreaLeft(session()) + session().planner.geometry.DayAreaWidth + 9, y + 17));
        } else if (view == kMonth) {
            const int cx =
                MonthColumnLeft(session(), 14 + session().planner.geometry.MonthFirstDayPosition - 2);
            cell =
                QRect(QPoint(cx, y - 7), QPoint(cx + session().planner.geometry.MonthCellWidth - 1, y + 15));
        } else {
            const int cx = DayAreaLeft(session()) + 3 * session().planner.geometry.WeekDayColumnWidth;
            cell = QRect(QPoint(cx - 2, y - 4), QPoint(cx + session().planner.geometry.WeekBarWidth, y + 18));
        }
        EXPECT_FALSE(SameIn(before, after, cell));
        EXPECT_TRUE(SameOutside(before, after, cell));
        EXPECT_EQ(after, fullAfter);
    }
}

// Plan '2' keeps the morning half of a working day's cell and erases the
// afternoon half to silver; plan '3' the other way round; in both repaints.
TEST_F(QuickRefresh, MonthHalfDaysEraseTheirFreeHalf) {
    session().staff.weekPlans.WeekPlanList = StringList{"MAYER=2311144"};
    ShowView(kMonth);
    const int y = RowBaseLine(session(), 0), cw = session().planner.geometry.MonthCellWidth;
    struct Case {
        int day;
        int cellLeft, cellRight, eraseLeft, eraseRight;  // offsets from the cell's x
    };
    const Case cases[] = {{11, 0, cw / 2 - 1, cw / 2 - 1, cw - 1}, {12, cw / 2, cw - 1, 0, cw / 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.day);
        const int x =
            MonthColumnLeft(session(), k.day + session().planner.geometry.MonthFirstDayPosition - 2);
        session().view.shownDay = k.day;
        ClickRow(0, QStringLiteral("MAYER"));
        for (const auto& repaint : {std::function<void()>([&] { RefreshMonthViewRows(session()); }),
                                    std::function<void()>([&] { PaintAppointmentCells(session()); })}) {
            const QVector<DrawOp> ops = Record(repaint);
            const QVector<DrawOp> cell = Find(ops, DrawKind::RoundRect, x + k.cellLeft, y - 4);
            ASSERT_EQ(cell.size(), 1);
            EXPECT_EQ(cell[0].x2, x + k.cellRight);
            EXPECT_EQ(cell[0].brush, clWhite);
            const QVector<DrawOp> erase = Find(ops, DrawKind::Rectangle, x + k.eraseLeft, y - 4);
            ASSERT_EQ(erase.size(), 1);
            EXPECT_EQ(erase[0].x2, x + k.eraseRight);
            EXPECT_EQ(erase[0].brush, clSilver);
        }
    }
}

// April 2016 begins on a Friday: its first four columns hold 28 (Easter Monday)
// to 31 March. A quick entry there repaints them light grey, the holiday in
// its pale yellow, at the column the shown month's layout gives.
TEST_F(QuickRefresh, PreviousMonthEdgeCellsInTheMonthView) {
    session().view.viewMode = kMonth;
    ShowMonth(2016, 4, 1);
    PaintView(session());
    ShowMonth(2016, 3, 28);  // the click steps into the month before
    const int y = RowBaseLine(session(), 1);
    for (const int day : {28, 29}) {
        session().view.shownDay = day;
        ClickRow(1, QStringLiteral("BRAUN"), 1);
        const QVector<DrawOp> cell = Find(Record(PaintAppointmentCells), DrawKind::RoundRect,
                                          MonthColumnLeft(session(), day - 28), y - 4);
        ASSERT_EQ(cell.size(), 1) << day;
        EXPECT_EQ(cell[0].brush, day == 28 ? kNeighbourHolidayColour : kLightGrey);
    }
    const QVector<DrawOp> ops = Record(RefreshMonthViewRows);
    for (int r = 0; r < RowsOnPage(session()); ++r) {
        for (int column = 0; column < 4; ++column) {
            const QVector<DrawOp> cell = Find(ops, DrawKind::RoundRect, MonthColumnLeft(session(), column),
                                              RowBaseLine(session(), r) - 4);
            ASSERT_EQ(cell.size(), 1);
            EXPECT_EQ(cell[0].brush, column == 0 ? kNeighbourHolidayColour : kLightGrey);
        }
        EXPECT_TRUE(
            Find(ops, DrawKind::RoundRect, MonthColumnLeft(session(), 4), RowBaseLine(session(), r) - 4)
                .isEmpty());
    }
}

// April 2024 begins on a Monday: it shows no day of March, so a repaint for
// March's edge days has no column to paint and paints nothing into April's.
TEST_F(QuickRefresh, NoPreviousMonthColumnsNoRepaint) {
    session().view.viewMode = kMonth;
    ShowMonth(2024, 4, 1);
    PaintView(session());
    ShowMonth(2024, 3, 25);
    session().planner.view.EdgeDayContext = 1;
    for (const DrawOp& op : Record(RefreshMonthViewRows)) EXPECT_EQ(op.kind, DrawKind::Line);
}

// February 2024 ends on a Thursday: a quick entry on the 1st to 3rd March
// shown at the right of the week repaints those three columns with light grey lines.
TEST_F(QuickRefresh, NextMonthEdgeColumnsInTheWeekView) {
    session().view.viewMode = kWeek;
    ShowMonth(2024, 2, 29);
    PaintView(session());
    ASSERT_EQ(session().planner.geometry.WeekEndColumn, 4);
    ShowMonth(2024, 3, 1);
    session().planner.view.EdgeDayContext = 2;
    const QVector<DrawOp> ops = Record(RefreshWeekViewRows);
    EXPECT_EQ(session().planner.geometry.WeekRow, 0);
    const int y = RowBaseLine(session(), 2);
    for (int k = 0; k < 7; ++k) {
        const int cx = DayAreaLeft(session()) + k * session().planner.geometry.WeekDayColumnWidth;
        const QVector<DrawOp> lines = Find(ops, DrawKind::Line, cx - 1, y - 4);
        if (k < 4) {
            EXPECT_TRUE(lines.isEmpty()) << k;
        } else {
            ASSERT_EQ(lines.size(), 1) << k;
            EXPECT_EQ(lines[0].pen, kLightGrey);
        }
    }
}

// With rows in department colours, an employee without a colour gets a white
// day area in the day and month views and a silver one in the week view.
TEST_F(QuickRefresh, CellRepaintWithoutDepartmentColour) {
    session().workstation.departmentColours = session().workstation.departmentColoursInAppointmentArea = true;
    session().staff.contacts.EmployeeColours = StringList{"MAYER=clAqua"};
    struct Case {
        ViewMode view;
        int row;
        const char* key;
        TColor colour;
    };
    const Case cases[] = {{kDay, 0, "MAYER", 0xFFFF00},   {kDay, 1, "BRAUN", clWhite},
                          {kMonth, 0, "MAYER", 0xFFFF00}, {kMonth, 1, "BRAUN", clWhite},
                          {kWeek, 0, "MAYER", 0xFFFF00},  {kWeek, 1, "BRAUN", clSilver}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        SCOPED_TRACE(int(k.view));
        ShowView(k.view, 13);
        ClickRow(k.row, QString::fromLatin1(k.key));
        const QVector<DrawOp> ops = Record(PaintAppointmentCells);
        const int y = RowBaseLine(session(), k.row);
        QVector<DrawOp> area;
        if (k.view == kDay) area = Find(ops, DrawKind::FillRect, DayAreaLeft(session()), y - 5);
        if (k.view == kMonth)
            area = Find(ops, DrawKind::RoundRect,
                        MonthColumnLeft(session(), 13 + session().planner.geometry.MonthFirstDayPosition - 2),
                        y - 4);
        if (k.view == kWeek)
            area =
                Find(ops, DrawKind::FillRect,
                     DayAreaLeft(session()) + 2 * session().planner.geometry.WeekDayColumnWidth - 1, y - 4);
        ASSERT_EQ(area.size(), 1);
        EXPECT_EQ(area[0].brush, k.colour);
    }
}

// The day view: the first row of the page gets the day bar's gradient, the
// core-time lines of every row start 8 pixels above it, and on today's date
// the current-time line is drawn over the repainted rows.
TEST_F(QuickRefresh, DayViewBarAndTimeLine) {
    auto bars = [](const QVector<DrawOp>& ops) {
        QVector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == DrawKind::Image && op.text == QStringLiteral("DayBarBitmap")) out << op;
        return out;
    };
    auto timeLines = [](const QVector<DrawOp>& ops) {
        QVector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == DrawKind::FillRect && op.brush == clBlack && op.x2 - op.x1 == 2) out << op;
        return out;
    };
    ShowView(kDay, 12);
    const int xn = TimeMarkerX(session());
    ASSERT_GT(xn, DayAreaLeft(session()));

    for (int r = 0; r < 3; ++r) {
        ClickRow(r, QStringLiteral("KOCH"));
        const QVector<DrawOp> ops = Record(PaintAppointmentCells);
        const int y = RowBaseLine(session(), r);
        EXPECT_EQ(bars(ops).size(), r == 0 ? 1 : 0);
        const QVector<DrawOp> line = timeLines(ops);
        ASSERT_EQ(line.size(), 1);
        EXPECT_EQ(line[0].x1, xn);
        EXPECT_EQ(line[0].y1, y - 9);
        EXPECT_EQ(line[0].y2, y + 18);
    }
    QVector<DrawOp> ops = Record(RefreshDayViewRows);
    for (int r = 0; r < 3; ++r) {
        const int y = RowBaseLine(session(), r);
        const auto coreTime = std::count_if(ops.begin(), ops.end(), [&](const DrawOp& op) {
            return op.kind == DrawKind::Line && op.pen == kCaptionColour && op.y1 == y - 8 && op.y2 == y + 24;
        });
        EXPECT_EQ(coreTime, 2) << "row " << r;
    }
    ASSERT_EQ(bars(ops).size(), 1);
    EXPECT_EQ(bars(ops)[0].x1, DayAreaLeft(session()) - 10);
    EXPECT_EQ(bars(ops)[0].y1, RowBaseLine(session(), 0) - 7);
    ASSERT_EQ(timeLines(ops).size(), 1);
    EXPECT_EQ(timeLines(ops)[0].y1, session().windowLayout.gridRowsTop + 20);
    EXPECT_EQ(timeLines(ops)[0].y2, RowBaseLine(session(), 2) + 20);

    ShowView(kDay, 13);
    ClickRow(1, QStringLiteral("KOCH"));
    EXPECT_TRUE(timeLines(Record(PaintAppointmentCells)).isEmpty());
    EXPECT_TRUE(timeLines(Record(RefreshDayViewRows)).isEmpty());
}
