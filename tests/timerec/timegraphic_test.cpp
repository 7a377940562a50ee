// The time graphic's geometry and the external-times table and workbook.
#include "timerec/timegraphic.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "timerec/externaltimes.h"

// Checks the calculations behind the time graphic and the external times, mostly on plain values
// without a window. The graphic's tests go from the time axis and the month's rows to the finished
// drawing, which needs both and returns the day sums and overlaps. The external times are tested
// the same way: conversions first, then the text table, then the workbook made from that table,
// whose cells are read back with Python. Clock times are passed as numbers such as 1230 for 12:30,
// while sums are in minutes.
TEST(TimeGraphic, AxisFollowsTheShownHours) {
    const struct {
        int from, to, steps, pixels, width, client;
    } cases[] = {
        {800, 1600, 96, 8, 768, 962},
        {600, 2200, 192, 4, 768, 962},
        {800, 830, 12, 71, 852, 1046},  // shorter than one hour: one hour
        {800, 800, 12, 71, 852, 1046},
    };
    for (const auto& c : cases) {
        // A step is five minutes: 08:00 to 16:00 gives 8 * 12 = 96 steps, at 8 pixels each 768.
        // Twice the hours halve the pixels per step. The client width is 194 more than the axis in
        // each case.
        const TimeAxis a = MakeTimeAxis(c.from, c.to);
        EXPECT_EQ(a.steps, c.steps) << c.from << "-" << c.to;
        EXPECT_EQ(a.pixelsPerStep, c.pixels);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.clientWidth, c.client);
    }
    // 12:30 is four and a half hours after 08:00, that is 54 steps of 8 pixels, added to the left
    // margin of 66.
    EXPECT_EQ(MakeTimeAxis(800, 1600).XOf(1230), 66 + 54 * 8);
}

TEST(TimeGraphic, RowsLeaveRoomForWeekHeaders) {
    const MonthRows april = LayOutMonthRows(2024, 4);  // the 1st is a Monday
    EXPECT_TRUE(april.firstIsMonday);
    EXPECT_EQ(april.rowTop[1], 37);           // the empty header strip above
    // Rows are 25 pixels high and start at 12. Seven days and two Monday headers lie above or at
    // the 8th, so it starts at 12 + 225 = 237.
    EXPECT_EQ(april.rowTop[8], 12 + 25 * 9);  // two headers before the 8th
    EXPECT_EQ(april.mondays.size(), 5u);
    EXPECT_EQ(april.PictureHeight(), 37 * 25);
    const MonthRows march = LayOutMonthRows(2024, 3);  // a Friday
    EXPECT_EQ(march.rowTop[1], 12);
    // The 4th is the first Monday: three days and one header come before it.
    EXPECT_EQ(march.rowTop[4], 12 + 25 * 4);
}

TEST(TimeGraphic, TotalsOverlapsAndBarTexts) {
    EXPECT_EQ(MonthTotalText(123 * 60 + 5), QStringLiteral("123:05 "));
    // Hours have at least two digits and are padded to three places, so totals below and above 100
    // hours line up.
    EXPECT_EQ(MonthTotalText(7 * 60 + 5), QStringLiteral(" 07:05 "));
    EXPECT_TRUE(SpansOverlap({{800, 1200}, {1130, 1300}}));
    // Spans that merely touch do not overlap: a go at 12:00 and a come at 12:00 are fine.
    EXPECT_FALSE(SpansOverlap({{800, 1200}, {1200, 1300}}));
    std::vector<std::pair<int, int>> many;
    // Eleven separate spans, from 07:00-07:30 to 17:00-17:30. The one added after them lies inside
    // the last, so a check that stopped early would miss it.
    for (int i = 0; i < 11; ++i) many.push_back({700 + 100 * i, 730 + 100 * i});
    many.push_back({1710, 1720});  // the twelfth span of the day overlaps the eleventh
    EXPECT_TRUE(SpansOverlap(many));
    // A text starting with ~ is hidden unless the last argument is true. An empty text is replaced
    // by the second argument with a space in front.
    EXPECT_EQ(AppointmentBarText(QStringLiteral("~Arzt"), QStringLiteral("Urlaub"), false),
              QStringLiteral("ausgeblendet"));
    EXPECT_EQ(AppointmentBarText(QStringLiteral("~Arzt"), QStringLiteral("Urlaub"), true),
              QStringLiteral("~Arzt"));
    EXPECT_EQ(AppointmentBarText(QString(), QStringLiteral("Schulung"), false), QStringLiteral(" Schulung"));
    const QPoint origin(300, 20);
    EXPECT_EQ(LegendBoxAt(QPoint(300 + 53 + 5, 30), origin), 0);
    EXPECT_EQ(LegendBoxAt(QPoint(300 + 12 + 19 * 11 + 60, 30), origin), 11);
    EXPECT_EQ(LegendBoxAt(QPoint(300 + 53, 30), origin), -1);  // on the edge
    // The point is 20 pixels below the origin and misses the row of boxes, while 10 pixels below
    // hits it.
    EXPECT_EQ(LegendBoxAt(QPoint(300 + 60, 40), origin), -1);
}

TEST(TimeGraphic, DrawingSumsDaysAndMarksOverlaps) {
    TimeGraphicInput in;
    in.year = 2024;
    in.month = 4;
    in.today = QDate(2024, 4, 30);
    in.periodLastDay = 29;
    // Display lines carrying their day: come at 10, go at 18, SumToZP at 53 on the day's last line.
    auto line = [](int day, const char* come, const char* go, const char* sum) {
        QString l = QString::asprintf("%.2i.04. ", day).leftJustified(60, u' ');
        l.replace(10, 5, QString::fromLatin1(come));
        l.replace(18, 5, QString::fromLatin1(go));
        if (sum) l.replace(53, 5, QString::fromLatin1(sum));
        return l;
    };
    // The spans of the 2nd add up to 5:30, but half an hour is covered twice and the day's sum
    // says 05:00. The 3rd has touching spans and the same sum.
    in.bookingLines = {line(2, "08:00", "12:00", nullptr), line(2, "11:30", "13:00", "05:00"),
                       line(3, "08:00", "12:00", nullptr), line(3, "12:00", "13:00", "05:00")};
    in.monthList = {QStringLiteral("04 Di      11:00 - 11:45-G ~Arzt"),
                    QStringLiteral("06 Sa      ganztags     -U Urlaub")};  // a Saturday: no target
    in.targetPerDay = QStringLiteral("   8:00");
    in.externalFlags = QStringLiteral("000100000000");
    in.descriptions = true;
    // The axis is just one hour long, so most of the bookings fall outside it. Overlaps and totals
    // must still take in the whole day.
    const TimeAxis axis = MakeTimeAxis(800, 830);
    QImage strip(axis.clientWidth, 56, QImage::Format_RGB32),
        month(axis.clientWidth, 37 * 25, QImage::Format_RGB32);
    const TimeGraphicResult r = DrawTimeGraphic(in, axis, strip, month);
    EXPECT_TRUE(r.dayOverlaps[2]);
    EXPECT_FALSE(r.dayOverlaps[3]);
    EXPECT_TRUE(r.overlap);
    EXPECT_EQ(r.dayMinutes[4], 45);
    EXPECT_EQ(r.dayMinutes[6], 0);
    // Two days of 5 hours from the sum fields plus the appointment of 45 minutes on the 4th. The
    // whole-day entry on Saturday adds nothing.
    EXPECT_EQ(r.totalMinutes, 10 * 60 + 45);
    EXPECT_EQ(r.totalText, QStringLiteral(" 10:45 "));
    EXPECT_EQ(r.totalCaption, QStringLiteral(" Summe Ist-Zeit bis einschl. 29.4. "));
}

TEST(ExternalTimes, ConversionsAndFlags) {
    const struct {
        int minutes;
        const char* clock;
        double hours;
    } cases[] = {{510, "   8:30", 8.5}, {20, "   0:20", 0.33}, {3, "   0:03", 0.05}, {0, "   0:00", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExternalClockText(c.minutes), QString::fromLatin1(c.clock));
        // Hours are rounded to two decimals: 20 minutes are 0.333 hours and give 0.33.
        EXPECT_DOUBLE_EQ(ExternalDecimalHours(c.minutes), c.hours);
    }
    const QString flags = QStringLiteral("100100000000");
    EXPECT_EQ(ExternalPositionNumber(1, flags), QStringLiteral("1 *"));
    // Position 7 shows kind 4, so its star comes from the fourth flag. Positions 4 to 6 hold kinds
    // 7 to 9.
    EXPECT_EQ(ExternalPositionNumber(7, flags), QStringLiteral("7 *"));
    EXPECT_EQ(ExternalPositionNumber(2, flags), QStringLiteral("2"));

    ExternalTimesInput in;
    in.flags = flags;
    in.names = {QStringLiteral("anna")};
    in.minuteLines = {QStringLiteral("  510    20     3    60     0     0     0")};  // kinds 1 2 3 4 7 8 9
    const QStringList dec = BuildExternalTimesTable(in, EvaluationUnit::Decimal);
    // Kind 4 is fourth in the input but last in the table, before the sum. The sum takes in
    // flagged kinds only: 8.50 + 1.00 = 9.50, without 0.33 and 0.05.
    EXPECT_EQ(dec[0].mid(22),
              QStringLiteral("|     8.50     0.33     0.05        0        0        0     1.00     9.50"));
    const QStringList clock = BuildExternalTimesTable(in, EvaluationUnit::HoursMinutes);
    EXPECT_EQ(clock[0].mid(22),
              QStringLiteral("|     8:30     0:20     0:03        0        0        0     1:00     9:30"));
    EXPECT_EQ(clock.size(), 2);  // no sums
}

namespace {
// Saving a workbook needs a session and a folder for the file, so this test uses a fixture where
// the others do not.
class ExternalTimesWorkbook : public VelorinTest {};
}  // namespace

TEST_F(ExternalTimesWorkbook, RowsSumsAndFormulas) {
    QTemporaryDir& dir = tempRoot;
    ExternalTimesInput in;
    for (int i = 1; i <= 8; ++i) {
        in.names << QStringLiteral("m%1").arg(i);
        in.minuteLines << QStringLiteral("   60     0     0    30     0     0     0");
    }
    QStringList names;
    for (int k = 1; k <= 12; ++k) names << QStringLiteral("Art%1").arg(k);
    auto save = [&](const QString& flags) {
        // The flags must be set before the table is built, as the table and the workbook both
        // depend on them. They also name the file, so the two calls write separate workbooks.
        in.flags = flags;
        const QString path = dir.path() + QStringLiteral("/") + flags + QStringLiteral(".xlsx");
        EXPECT_TRUE(SaveExternalTimesWorkbook(
            session(), path, 2024, 3, BuildExternalTimesTable(in, EvaluationUnit::Decimal), flags, names));
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                      "print(ws['D5'].value, ws['J5'].value, ws['J4'].value, ws['K7'].value, ws['L7'].value,"
                      " ws['B14'].value, type(ws['D14'].value).__name__, ws['K16'].value, ws['C17'].value,"
                      " ws['L17'].value, ws['C2'].value)"),
                  path});
        EXPECT_TRUE(py.waitForFinished(TestWait(60000)));
        return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    };
    // Eight employees fill rows 7 to 14. Column K adds the flagged positions, here D and J, and
    // column L adds all seven. D14 is read as int, which shows that values are stored as numbers
    // and not as text.
    EXPECT_EQ(
        save(QStringLiteral("100100000000")),
        QStringLiteral("*1 *7 Art4 =+D7+J7 =D7+E7+F7+G7+H7+I7+J7 8 int =SUM(K7:K14) Kontrolle horizontal "
                       "=D16+E16+F16+G16+H16+I16+J16 Monatsübersicht Terminarten  März 2024"));
    // Without flags there is nothing to add, so K7 holds a plain 0 instead of a formula and the
    // stars are missing.
    EXPECT_TRUE(save(QStringLiteral("000000000000")).startsWith(QStringLiteral("1 7 Art4 0 ")));
}
