// The month's time chart on a recording canvas.
#include "printing/monthgraphic.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// Paints a month of appointment lines onto a recording backend and checks the drawing operations
// it leaves: where a day's row lies, how bars are clipped to the viewed hours and stacked, and
// which week labels appear. March builds the input, Draw paints it and hands back the recorded
// operations, and Bars and HasText pick out what a test compares. Geometry and legend hit testing
// are also checked as plain functions. Coordinates are exact pixels, so a change in the chart's
// layout shows up here as changed numbers.
class MonthGraphic : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
    // from and to reach only the geometry. The input carries its own viewHoursFrom and
    // viewHoursTo, which March sets to 700 and 1800, so a test that draws another range has to
    // change both to keep them in step.
    QVector<DrawOp> Draw(const MonthGraphicInput& in, int from = 700, int to = 1800) {
        RecordingBackend rec;
        Canvas c(&rec);
        (void)PaintMonthGraphic(session(), c, MonthGraphicGeometryOf(from, to), in);
        return rec.ops;
    }
    static MonthGraphicInput March(const QStringList& lines) {
        MonthGraphicInput in;
        in.monthList = lines;
        in.employee = QStringLiteral("LN");
        in.year = 2024;
        in.month = 3;
        in.viewHoursFrom = 700;
        in.viewHoursTo = 1800;
        return in;
    }
    static QVector<DrawOp> Bars(const QVector<DrawOp>& ops) {
        QVector<DrawOp> bars;
        for (const DrawOp& op : ops)
            if (op.kind == DrawKind::RoundRect) bars << op;
        return bars;
    }
    static bool HasText(const QVector<DrawOp>& ops, const QString& text, int x) {
        return std::any_of(ops.begin(), ops.end(), [&](const DrawOp& o) {
            return o.kind == DrawKind::Text && o.text == text && o.x1 == x;
        });
    }
};

TEST_F(MonthGraphic, Geometry) {
    struct Case {
        int from, to, f, axis, width;
    } cases[] = {
        {700, 1800, 6, 792, 918},
        {800, 1600, 8, 768, 894},
        {900, 900, 69, 828, 954},  // equal ends: one hour, no division by zero
    };
    // Times are HHMM numbers. 700 to 1800 is 11 hours of 12 five-minute steps, so 132 steps of 6
    // pixels give the axis of 792; 800 to 1600 gives 96 steps of 8, or 768. The client width is
    // the axis plus 126.
    for (const Case& c : cases) {
        const MonthGraphicGeometry g = MonthGraphicGeometryOf(c.from, c.to);
        EXPECT_EQ(g.fiveMinuteWidth, c.f) << c.from;
        EXPECT_EQ(g.axisWidth, c.axis) << c.from;
        EXPECT_EQ(g.clientWidth, c.width) << c.from;
    }
    RecordingBackend rec;
    Canvas canvas(&rec);
    (void)PaintMonthGraphic(session(), canvas, MonthGraphicGeometryOf(900, 900),
                            March({QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde")}));
}

TEST_F(MonthGraphic, BarsAreClippedAndStacked) {
    // Tuesday 05.03.2024 lies in row 4 + the Mondays 4.3. (and none before): k = 5.
    const QVector<DrawOp> ops = Draw(March({QStringLiteral("05.03. Di u06:00 - 08:30-E früh"),
                                            QStringLiteral("05.03. Di u09:00 - 10:00-E zwei"),
                                            QStringLiteral("05.03. Di u09:30 - 11:00-E drei"),
                                            QStringLiteral("06.03. Mi u19:00 - 20:00-E spät")}));
    const QVector<DrawOp> bars = Bars(ops);
    ASSERT_EQ(bars.size(), 3);  // the one after the period has no bar
    const int y = 12 + 5 * 25;
    // The view starts at 07:00, so the hour from 06:00 is cut off and 90 minutes remain: 18 steps
    // of 6 pixels. Each later bar of the day sits 2 pixels higher, even where the times do not
    // overlap.
    EXPECT_EQ(bars[0].x1, 66);  // from 07:00
    EXPECT_EQ(bars[0].x2, 66 + 18 * 6 + 1);
    EXPECT_EQ(bars[0].y1, y + 2 + 4);
    EXPECT_EQ(bars[1].y1, y + 2 + 2);
    EXPECT_EQ(bars[2].y1, y + 2);
    EXPECT_TRUE(HasText(ops, QStringLiteral("<"), 58));
    EXPECT_TRUE(HasText(ops, QStringLiteral(">"), 66 + 792 + 2));
}

TEST_F(MonthGraphic, AMonthBeginningOnAMondayLeavesItsFirstRowFree) {
    // April 2024 begins on a Monday: the 1st stands in row 1, the 8th in row 9.
    MonthGraphicInput in = March(
        {QStringLiteral("01.04. Mo u08:00 - 09:00-E a"), QStringLiteral("08.04. Mo u08:00 - 09:00-E b")});
    in.month = 4;
    const QVector<DrawOp> ops = Draw(in);
    const QVector<DrawOp> bars = Bars(ops);
    ASSERT_EQ(bars.size(), 2);
    // A row index is the day less one plus the Mondays up to and including it: 0 + 1 for the 1st,
    // 7 + 2 for the 8th.
    EXPECT_EQ(bars[0].y1, 12 + 1 * 25 + 6);
    EXPECT_EQ(bars[1].y1, 12 + 9 * 25 + 6);
    QStringList bands;
    for (const DrawOp& o : ops)
        if (o.kind == DrawKind::Text && o.text.startsWith(QStringLiteral("KW "))) bands << o.text;
    EXPECT_EQ(bands, QStringList({"KW 15", "KW 16", "KW 17", "KW 18"}));
}

TEST_F(MonthGraphic, TheLegendNamesTheKindUnderThePointer) {
    struct Case {
        int x, y, box;
    } cases[] = {
        {kLegendLeft + 53 + 1, kLegendTop + 10, 0},           // kind 10
        {kLegendLeft + 4 + 19 * 3 + 60, kLegendTop + 10, 3},  // after the first gap
        {kLegendLeft + 12 + 19 * 11 + 60, kLegendTop + 10, 11},
        {kLegendLeft + 53, kLegendTop + 10, -1},  // on the edge
        {kLegendLeft + 60, kLegendTop + 20, -1},  // below the boxes
    };
    for (const Case& c : cases) EXPECT_EQ(LegendBoxAt(c.x, c.y), c.box) << c.x;
    session().folderSettings.KindNames =
        StringList{"E", "I", "S", "Gleitfrei", "Urlaub", "Krank", "O", "F", "T", "P", "A", "R"};
    EXPECT_EQ(LegendKindName(session(), 0), QStringLiteral("P"));  // kinds P, A, R first
    // The remaining names do not simply follow in list order: that would put Urlaub, the fifth
    // name, in box 7 and not in box 10.
    EXPECT_EQ(LegendKindName(session(), 10), QStringLiteral("Urlaub"));
    EXPECT_EQ(LegendKindName(session(), -1), QString());
}

}  // namespace
