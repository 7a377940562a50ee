#include <QFile>
#include <QFileInfo>

#include "core/employeelists.h"
#include "core/mainstate.h"
#include "core/shownmonth.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "plannerfixture.h"
#include "recurring/recurringslots.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "viewsgolden.h"

namespace {

// March 2024 starts on a Friday (position 5); 43 columns of 14 pixels.
constexpr int kX0 = 28 + 172;
int CellX(int day) {
    return kX0 + (day + 3) * 14;
}
int RowY(int r) {
    return 214 + 25 * (r + 1);
}

class MonthView : public PlannerTest {
  protected:
    // The filled rectangles drawn inside the day cell of row r.
    QVector<DrawOp> BarsIn(int r, int day) const {
        QVector<DrawOp> out;
        const int x = CellX(day), y = RowY(r);
        for (const DrawOp& op : OpsOf(DrawKind::Rectangle))
            if (op.filled && op.x1 >= x && op.x2 <= x + 14 && op.y1 >= y - 8 && op.y2 <= y + 16 &&
                op.y2 - op.y1 <= 4)
                out.append(op);
        return out;
    }
    // The cell shape of row r at day.
    DrawOp CellOf(int r, int day) const {
        for (const DrawOp& op : OpsOf(DrawKind::RoundRect))
            if (op.x1 == CellX(day) && op.y1 == RowY(r) - 4 && op.y2 == RowY(r) + 16) return op;
        return {};
    }
    static QString Colours(const DrawOp& op) { return QString::number(op.brush, 16); }
};

}  // namespace

TEST_F(MonthView, DrawsEachItemInItsCellInItsColours) {
    LoadFixture();
    PaintMonthViewOnCanvas(session());

    // Anna Mayer, 5 March: 09:00-11:00 external in the morning half, 13:00-16:00 internal in the afternoon.
    const auto mayer = BarsIn(0, 5);
    ASSERT_EQ(mayer.size(), 2);
    EXPECT_EQ(mayer[0].x1, CellX(5));
    EXPECT_EQ(mayer[0].x2, CellX(5) + 6);
    EXPECT_EQ(mayer[0].y1, RowY(0) + 12);
    EXPECT_EQ(mayer[0].brush, kKindFill[0]);
    EXPECT_EQ(mayer[1].x1, CellX(5) + 7);
    EXPECT_EQ(mayer[1].brush, kKindFill[1]);

    // Braun's vacation covers the whole cell on 18 to 20 March, not the 21st.
    for (int day : {18, 19, 20}) {
        const auto bars = BarsIn(1, day);
        ASSERT_EQ(bars.size(), 1) << day;
        EXPECT_EQ(bars[0].x2 - bars[0].x1, 13);
        EXPECT_EQ(bars[0].brush, kKindFill[4]);
    }
    EXPECT_TRUE(BarsIn(1, 21).isEmpty());

    // Jan Koch: the training on the 7th, the weekly team meeting on every Monday
    // with its inner mark in the kind's text colour; on no other day.
    ASSERT_EQ(BarsIn(2, 7).size(), 1);
    EXPECT_EQ(BarsIn(2, 7)[0].brush, kKindFill[2]);
    for (int day : {4, 11, 18, 25}) {
        const auto bars = BarsIn(2, day);
        ASSERT_EQ(bars.size(), 2) << day;
        EXPECT_EQ(bars[0].brush, kKindFill[11]);
        EXPECT_EQ(bars[1].brush, kKindText[11]);
        EXPECT_EQ(bars[1].x1, CellX(day) + 2);
    }
    EXPECT_TRUE(BarsIn(2, 5).isEmpty());
    EXPECT_TRUE(BarsIn(0, 4).isEmpty());

    // Good Friday is yellow in every row; a working day white; a Saturday silver.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(CellOf(r, 29).brush, clYellow) << r;
        EXPECT_EQ(CellOf(r, 28).brush, clWhite) << r;
        EXPECT_EQ(CellOf(r, 2).brush, clSilver) << r;
    }

    // School holidays: blue bars over Monday 25 to Friday 29, a gap after the Friday.
    int schoolBars = 0;
    for (const DrawOp& op : OpsOf(DrawKind::FillRect))
        if (op.brush == clBlue && op.y1 == 214 - 2) {
            ++schoolBars;
            EXPECT_GE(op.x1, CellX(25));
            EXPECT_LT(op.x1, CellX(30));
        }
    EXPECT_EQ(schoolBars, 5);

    // Names, with the long name where there is one; the presence lamp of Anna Mayer.
    const QStringList texts = Texts();
    for (const char* name : {"Anna Mayer", "BRAUN", "Jan Koch", "Monatsübersicht", "1-3"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(name))) << name;
    int limeDots = 0;
    for (const DrawOp& op : OpsOf(DrawKind::Ellipse)) limeDots += op.brush == clLime ? 1 : 0;
    EXPECT_EQ(limeDots, 1);
    EXPECT_EQ(session().planner.view.pageCaption, QStringLiteral(" 1 von 1 "));
    EXPECT_EQ(session().planner.displayList.pageCaption, QStringLiteral(" 1 von 1 "));
}

TEST_F(MonthView, PrivateDescriptionsShowOnlyForEmployeesWithoutPassword) {
    LoadFixture();
    EXPECT_EQ(ShownDescription(session(), "MAYER", "~Arzt"), QStringLiteral("ausgeblendet"));
    EXPECT_EQ(ShownDescription(session(), "KOCH", "~Arzt"), QStringLiteral("~Arzt"));
    EXPECT_EQ(ShownDescription(session(), "BRAUN", "~Arzt"),
              QStringLiteral("ausgeblendet"));  // no password line
    EXPECT_EQ(ShownDescription(session(), "MAYER", "Kundentermin"), QStringLiteral("Kundentermin"));
    // The month view shows no descriptions at all.
    PaintMonthViewOnCanvas(session());
    for (const QString& t : Texts()) EXPECT_FALSE(t.contains(QStringLiteral("Arzt")));
}

TEST_F(MonthView, DisplayListEqualsGolden) {
    LoadFixture();
    session().view.showPreviousMonthDays = session().view.showNextMonthDays = 1;
    session().workstation.weekSeparatorLines = true;
    const QStringList lines = RecordMonthView();
    EXPECT_EQ(session().planner.displayList.recording, 0);

    ExpectGolden(lines, QStringLiteral("month_view_golden.txt"));
}

TEST_F(MonthView, DisplayListRecordsPerRowAndOnlyWhileRecording) {
    LoadFixture();
    WriteEmployees({"A", "B", "C", "D", "E", "F", "G"});
    session().view.rowsPerPage = 5;
    const QStringList lines = RecordMonthView();
    auto count = [&](QChar letter) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.at(0) == letter; });
    };
    EXPECT_EQ(count(u'f'), 5);
    EXPECT_EQ(count(u'h'), 5);
    EXPECT_EQ(count(u's'), 5);
    EXPECT_EQ(session().planner.view.pageCaption, QStringLiteral(" 1 von 2 "));
    EXPECT_TRUE(session().main.status.nextPageEnabled);

    // 'c' carries the day number in its third field; 'k' leaves x2 unused.
    DisplayRecord rec;
    for (const QString& l : lines) {
        if (l.startsWith(u'c') && ParseDisplayListLine(l, rec, kWeekMonthTextLength) && rec.x2 == 17) break;
    }
    EXPECT_EQ(rec.x2, 17);
    EXPECT_EQ(rec.x1, CellX(17));
    EXPECT_EQ(rec.text, kNoText);

    session().planner.displayListLines.Clear();
    PaintMonthViewOnCanvas(session());
    EXPECT_TRUE(session().planner.displayListLines.IsEmpty());
}

TEST_F(MonthView, OnlyVacationCaptionComesFirstAndHidesOtherBars) {
    LoadFixture();
    session().workstation.monthShowsOnlyVacation = true;
    const QStringList lines = RecordMonthView();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u'a'));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";nur Urlaub")));
    EXPECT_TRUE(lines[1].startsWith(u'b'));
    recording.ops.clear();
    PaintMonthViewOnCanvas(session());
    EXPECT_TRUE(BarsIn(0, 5).isEmpty());
    EXPECT_EQ(BarsIn(1, 18).size(), 1);
    EXPECT_EQ(CellOf(0, 29).brush, clYellow);
}

// Bars of one cell by start and end: the halves, the all-day span and the
// cut at five bars per half with a tick above.
TEST_F(MonthView, RowBarsByTimes) {
    ShowMonth(2024, 3);
    session().planner.geometry.MonthCellWidth = 14;
    struct Case {
        QStringList items;
        QString halves;  // per bar drawn: M morning, A afternoon, F full
        int ticks;
    };
    const QList<Case> cases = {
        {{"09001200---Ex"}, "M", 0},
        {{"11001400---Ex"}, "A", 0},
        {{"11001300---Ex"}, "M", 0},
        {{"10001500---Ex"}, "F", 0},
        {{"01150130---U"}, "F", 0},
        {{"08000900---E", "08150900---E", "08300900---E", "08450900---E", "09000930---E", "09151000---E",
          "10001100---E"},
         "MMMMM",
         1},
    };
    for (const Case& c : cases) {
        recording.ops.clear();
        session().planner.view.appointmentItems.Clear();
        for (const QString& item : c.items) session().planner.view.appointmentItems.Add(item);
        PaintMonthRow(session(), 25, 5, 1);
        QString halves;
        for (const DrawOp& op : OpsOf(DrawKind::Rectangle)) {
            const int dx = op.x1 - CellX(1);
            halves += op.x2 - op.x1 == 13 ? u'F' : dx == 0 ? u'M' : u'A';
        }
        EXPECT_EQ(halves, c.halves) << c.items.join(u',').toStdString();
        EXPECT_EQ(OpsOf(DrawKind::Line).size(), c.ticks) << c.items.join(u',').toStdString();
    }

    // Stacked from the bottom in steps of four pixels.
    recording.ops.clear();
    session().planner.view.appointmentItems.Clear();
    session().planner.view.appointmentItems.Add("08000900---E");
    session().planner.view.appointmentItems.Add("09000930---E");
    PaintMonthRow(session(), 25, 5, 1);
    const auto bars = OpsOf(DrawKind::Rectangle);
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0].y1, RowY(0) + 12);
    EXPECT_EQ(bars[1].y1, RowY(0) + 8);

    // An all-day vacation becomes an afternoon bar when the period starts at 11:00.
    session().systemSettings.viewHoursFrom = 1100;
    recording.ops.clear();
    session().planner.view.appointmentItems.Clear();
    session().planner.view.appointmentItems.Add("01150130---U");
    PaintMonthRow(session(), 25, 5, 1);
    ASSERT_EQ(OpsOf(DrawKind::Rectangle).size(), 1);
    EXPECT_EQ(OpsOf(DrawKind::Rectangle)[0].x1, CellX(1) + 7);
}

TEST_F(MonthView, ColumnsFollowTheFreeWidth) {
    LoadFixture();
    session().planner.geometry.GridRight = 28 + 172 + 618;
    PaintMonthViewOnCanvas(session());
    EXPECT_EQ(session().planner.geometry.MonthColumnCount, 43);
    EXPECT_EQ(session().planner.geometry.MonthCellWidth, 14);

    // A 30-day month starting on a Wednesday.
    ShowMonth(2026, 4, 1);
    session().planner.geometry.GridRight = 28 + 172 + 1100;
    PaintMonthViewOnCanvas(session());
    EXPECT_EQ(session().planner.geometry.MonthColumnCount, 63);
    EXPECT_EQ(session().planner.geometry.MonthCellWidth, 16);
    EXPECT_EQ(session().planner.geometry.MonthFirstDayLeft, kX0 + 2 * 16 - 1);
    EXPECT_EQ(session().planner.geometry.MonthLastDayRight, kX0 + 32 * 16 - 1);
}

TEST_F(MonthView, NeighbourMonths) {
    LoadFixture();
    session().view.showPreviousMonthDays = 1;
    // April 2024 starts on a Monday: no previous-month columns, no bracket.
    ShowMonth(2024, 4, 1);
    QStringList lines = RecordMonthView();
    EXPECT_FALSE(
        std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u'p'); }));
    EXPECT_EQ(session().view.shownMonth, 4);

    // January 2023 starts on a Sunday: its first column is 26 December 2022, a holiday in every row.
    ShowMonth(2023, 1, 15);
    lines = RecordMonthView();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u'p'); }));
    EXPECT_EQ(session().planner.view.previousMonthHint, QStringLiteral("Dezember"));
    EXPECT_EQ(session().view.shownYear, 2023);
    EXPECT_EQ(session().view.shownMonth, 1);
    EXPECT_EQ(session().view.shownDay, 15);
    EXPECT_EQ(session().shownMonth.grid.FirstWeekday, 7);
    int holidayCells = 0;
    for (const QString& l : lines) {
        DisplayRecord rec;
        if (l.startsWith(u'g') && ParseDisplayListLine(l, rec, kWeekMonthTextLength) &&
            rec.value1 == clYellow && rec.x1 == kX0)
            ++holidayCells;
    }
    EXPECT_EQ(holidayCells, 3);

    // January 1981 shows the last days of December 1980 with their appointments.
    WriteDataFile("dv198012.vld", {"19801231KOCH=E09001000Silvester#"});
    ShowMonth(1981, 1, 15);
    recording.ops.clear();
    PaintMonthViewOnCanvas(session());
    bool barOn31st = false;
    for (const DrawOp& op : OpsOf(DrawKind::Rectangle))
        barOn31st |= op.filled && op.brush == kKindFill[0] && op.x1 == kX0 + 2 * 14 && op.y1 == RowY(2) + 12;
    EXPECT_TRUE(barOn31st);
}

TEST_F(MonthView, EmptyEmployeeListShowsOneEmptyRow) {
    WriteEmployees({});
    ShowMonth(2024, 3);
    const QStringList lines = RecordMonthView();
    EXPECT_EQ(session().employeeLists.shownEmployees.Count(), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u'f'); }),
              1);
}

TEST_F(MonthView, DepartmentColoursColourTheNameBoxAndOptionallyTheCells) {
    LoadFixture();
    session().staff.contacts.EmployeeColours = StringList{"MAYER=clAqua", "BRAUN=clWhite"};
    session().workstation.departmentColours = true;
    PaintMonthViewOnCanvas(session());
    bool aquaBox = false;
    for (const DrawOp& op : OpsOf(DrawKind::FillRect))
        aquaBox |= op.brush == 0xFFFF00 && op.x1 == 28 && op.y1 == RowY(0) - 5 && op.x2 == 28 + 156;
    EXPECT_TRUE(aquaBox);
    EXPECT_EQ(CellOf(0, 28).brush, clWhite);
    // A white department keeps the name tile.
    int nameTiles = 0;
    for (const DrawOp& op : OpsOf(DrawKind::Image)) nameTiles += op.text == QLatin1String("NameTileBitmap");
    EXPECT_EQ(nameTiles, 2);

    session().workstation.departmentColoursInAppointmentArea = true;
    recording.ops.clear();
    PaintMonthViewOnCanvas(session());
    EXPECT_EQ(CellOf(0, 28).brush, 0xFFFF00);
    EXPECT_EQ(CellOf(0, 29).brush, clYellow);
    EXPECT_EQ(CellOf(1, 28).brush, clWhite);
}

// An employee's day lines are those whose key part (after the day key, up to
// "=", at most 10 characters) is the key exactly, painted in list order, then
// the days without a line; a change of the list is seen at the next paint.
TEST_F(MonthView, DayLinesOfAnEmployeeAreFoundByTheirExactKey) {
    LoadFixture();
    StringList month;
    for (int d = 1; d <= 28; ++d)
        for (const char* key : {"QX", "qx", "QXY", "QXQXQXQXQXQX", "QXQXQXQXQX"})
            month.Add(QStringLiteral("202403%1").arg(d, 2, 10, QChar(u'0')) + QLatin1String(key) + u'=' +
                      QStringLiteral("E08001000%1#").arg(QLatin1String(key)));
    // A key that ends in a character beyond the basic plane is cut after it.
    for (const char* key : {"Schneider\U0001F600", "Schneider\U0001F600XY"})
        month.Add(QStringLiteral("20240304") + QString::fromUtf8(key) + QStringLiteral("=E08001000Bad#"));
    month.Add(QStringLiteral("20240305QX"));                    // no "=": no day line
    month.Add(QStringLiteral("20240303QX=I10001100zweimal#"));  // a second line of day 3
    // The model: a plain scan of the list by the rule above.
    using Cells = QList<std::pair<int, QStringList>>;
    const auto expected = [&month](const QString& key, int first, int last) {
        Cells cells;
        QList<bool> marked(33, false);
        for (const QString& line : month.Lines()) {
            const int eq = line.indexOf(u'=', 8);
            if (eq < 8 || CutEmployeeKey(line.mid(8, eq - 8)) != key) continue;
            const int d = line.mid(6, 2).toInt();
            if (d < first || d > last) continue;
            marked[d] = true;
            cells.append({d, MonthItemsOfDayEntries(line.mid(eq + 1))});
        }
        for (int d = first; d <= last; ++d)
            if (!marked[d]) cells.append({d, QStringList()});
        return cells;
    };
    const auto painted = [this, &month](const QString& key, int first, int last) {
        Cells cells;
        PaintDaysOfMonthList(session(), month, key, first, last, [&](int d) {
            cells.append({d, session().planner.view.appointmentItems.Items()});
        });
        return cells;
    };
    for (int round = 0; round < 2; ++round) {
        for (const QString& key : {QStringLiteral("QX"), QStringLiteral("qx"), QStringLiteral("QXQXQXQXQX"),
                                   QStringLiteral("QXQXQXQXQXQX"), QStringLiteral("Q"),
                                   QString::fromUtf8("Schneider\U0001F600")}) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(painted(key, 1, 31), expected(key, 1, 31));
            EXPECT_EQ(painted(key, 3, 6), expected(key, 3, 6));
        }
        month[0] = QStringLiteral("20240307QX=G14001500geändert#");
        month.Delete(1);
    }
}
