// Counting and summing the appointments of a week and of a year.
#include "statistics/appointmentstatistics.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "printing/employeemonthlist.h"
#include "printing/weekoverview.h"
#include "recurring/recurringstore.h"
#include "support/testenv.h"

namespace {

// Feeds small, hand-made appointments to the week and year statistics and compares the text lines
// and list rows with numbers that can be worked out by hand. A day line is the date and employee
// key, "=", and items that each end in "#": a kind letter, start and end time, then the text. The
// week statistics get their lines passed in through WeekDaySources, whereas the year statistics
// read month files, so those tests save the files first with enciphering off. Recurring entries
// are handed over separately. The last two tests also compare the tables with the day gathering,
// the month list and the week overview.
class AppointmentStatistics : public VelorinTest {
  protected:
    // Ticks the first twelve kinds and leaves the last eight off. The keys serve as names too, and
    // privateMasked gets one entry per employee because it is looked up by the employee's
    // position.
    StatisticsChoice Choice(const QStringList& keys, StatisticsMeasure measure = StatisticsMeasure::Hours) {
        StatisticsChoice c;
        c.employees = keys;
        c.names = keys;
        c.privateMasked = QVector<bool>(keys.size(), false);
        c.kindFlags = QStringLiteral("11111111111100000000");
        c.measure = measure;
        c.fullDayHours = 7.5;
        return c;
    }
};

// Writes the bytes unchanged, which allows content that is not valid text. A failing ASSERT leaves
// only this helper, and the calling test carries on.
void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The item holds a view of the time string, so the string has to outlive the call. When the static
// list grows, the characters of earlier strings stay where they are, and older items remain valid.
StatisticsItem Item(const char* times, char kind) {
    static QStringList keep;  // the views point into these
    keep << QString::fromLatin1(times);
    return {keep.last(), u'T', QChar(kind), {}};
}

}  // namespace

TEST_F(AppointmentStatistics, EachItemCountsOneOrItsHoursRoundedToTwoDecimals) {
    struct Case {
        const char* times;
        char kind;
        StatisticsMeasure measure;
        double value;
    };
    // 08:00 to 08:20 is 20 / 60 = 0.333, rounded to 0.33. The pair 01:15 to 01:30 marks a whole
    // day, but only for absence kinds: U gets the 7.5 full-day hours, E its 15 minutes as 0.25. K
    // with 01:15 to 01:45 does not match the mark and counts 30 minutes. An end before the start
    // gives a negative value and is not cut off at 0.
    const Case cases[] = {
        {"08000820", 'E', StatisticsMeasure::Hours, 0.33},
        {"01150130", 'U', StatisticsMeasure::Hours, 7.5},  // all day: the full-day hours
        {"01150130", 'U', StatisticsMeasure::Count, 1},
        {"01150130", 'E', StatisticsMeasure::Hours, 0.25},  // not an absence kind: its minutes
        {"01150145", 'K', StatisticsMeasure::Hours, 0.5},
        {"10000900", 'E', StatisticsMeasure::Hours, -1},  // ends before it starts
        {"08000900", 'L', StatisticsMeasure::Count, 0},   // a letter without a box
    };
    for (const Case& c : cases) {
        const StatisticsChoice choice = Choice({}, c.measure);
        EXPECT_DOUBLE_EQ(ItemValue(Item(c.times, c.kind), choice), c.value) << c.times << c.kind;
    }
    // With every box unticked, even an ordinary hour counts 0.
    StatisticsChoice none = Choice({});
    none.kindFlags = QString(20, u'0');
    EXPECT_EQ(ItemValue(Item("08000900", 'E'), none), 0);
}

TEST_F(AppointmentStatistics, KindBoxesToggleOneOrAllAndNameTheTickedKinds) {
    const QString none(20, u'0');
    // Only the twelve kinds in use are ticked, while the string keeps its length of 20.
    const QString all = ToggledAllKinds(none);
    EXPECT_EQ(all, QStringLiteral("11111111111100000000"));
    EXPECT_EQ(ToggledAllKinds(all), none);
    EXPECT_EQ(ToggledAllKinds(ToggledKind(none, 3)), all);  // some ticked: all
    // The names are in kind order, but the boxes are not. The line below follows the box
    // positions, which is why "Zehn" comes before "Eins".
    const QStringList names{"Eins",   "Zwei", "Drei", "Vier", "Fuenf", "Sechs",
                            "Sieben", "Acht", "Neun", "Zehn", "Elf",   "Zwoelf"};
    // Positions 0 and 6 show kinds 10 and 1.
    EXPECT_EQ(ChosenKindsLine(ToggledKind(ToggledKind(none, 0), 6), names),
              QStringLiteral("  Zehn  + Eins "));
    EXPECT_EQ(ChosenKindsLine(none, names), QStringLiteral("  "));
}

TEST_F(AppointmentStatistics, WeekTableLinesAndListRowsShowZerosAsDashesAndSeparateEverySixEmployees) {
    QStringList keys;
    // Thirteen employees make two full groups of six and one left over, so both a complete and a
    // partial last group are covered.
    for (int i = 1; i <= 13; ++i) keys << QString::asprintf("MA%02d", i);
    keys[0] = QStringLiteral("Ann 0.00");  // a name is never rewritten
    const StatisticsMonthWeeks weeks = LayOutStatisticsWeeks(2024, 3);
    // Rows count from 0 and start on Monday. 1 March 2024 is a Friday, so row 0 begins on 26
    // February and row 2 on 11 March.
    const StatisticsWeek week = FillWeekDays(weeks, 2);  // 11.–17.03.2024
    // Each 20-minute item is rounded to 0.33 before adding, so the day shows 0.99 and not 1.00.
    // The second line runs from 10:00 to 09:00 and gives -1.00.
    const MonthDayLines march(StringList{QStringLiteral("20240311Ann 0.00=E08000820a#E08000820b#E08000820c#"),
                                         QStringLiteral("20240312MA02=E10000900rückwärts#")});
    WeekDaySources sources;
    // This week lies wholly in March, so one source is enough. It holds a pointer, so march has to
    // stay alive until the table is computed.
    sources.months[0] = {2024, 3, &march};
    const StatisticsTable t = ComputeWeekStatistics(Choice(keys), week, sources, StringList());
    // Thirteen employee lines, three separators and the totals line.
    ASSERT_EQ(t.text.size(), 13 + 3 + 1);
    EXPECT_EQ(t.text[0], QStringLiteral(" Ann 0.00             |        0.99         ---         ---         "
                                        "---         ---         ---         ---   =          0.99  "));
    EXPECT_EQ(t.text[0].size(), 127);
    // The name part takes 23 characters and each day 12, so Tuesday starts at 23 + 12 = 35.
    EXPECT_EQ(t.text[1].mid(35, 12), QStringLiteral("       -1.00"));
    for (int separator : {6, 13, 15}) EXPECT_TRUE(IsStatisticsSeparatorLine(t.text[separator])) << separator;
    EXPECT_EQ(t.text[6].size(), 128);
    EXPECT_TRUE(t.text.last().startsWith(QStringLiteral(" Summen               |        0.99       -1.00")));
    // The list has no separators between groups, just one blank row ahead of the totals.
    EXPECT_EQ(t.rows.size(), 13 + 2);
    // Eleven columns: running number, name, seven days, "=" and the total. Days therefore start at
    // column 2.
    EXPECT_EQ(t.rows[0], (QStringList{"1", "Ann 0.00", "    0.99", "---", "---", "---", "---", "---", "---",
                                      "=", "    0.99"}));
    EXPECT_EQ(t.rows[1][3], "---");  // negative: dashes in the list
    EXPECT_EQ(t.rows[13], QStringList(11, QString()));
    EXPECT_EQ(t.rows[14][1], "Summen");
}

TEST_F(AppointmentStatistics, WeekDaysOfNeighbouringMonthsComeFromTheirOwnLines) {
    struct Case {
        int year, month, row;
        QString range;
        QDate before, inside;  // a day of the month before or after, and one of the month
    };
    // The first case reaches back into the month before, the second also back into the year
    // before, and the third forward into the next year.
    const Case cases[] = {
        {2024, 6, 0, "27.05. - 02.06.", QDate(2024, 5, 31), QDate(2024, 6, 1)},
        {2021, 1, 0, "28.12. - 03.01.", QDate(2020, 12, 28), QDate(2021, 1, 3)},
        {2024, 12, 5, "30.12. - 05.01.", QDate(2025, 1, 2), QDate(2024, 12, 31)},
    };
    for (const Case& c : cases) {
        const StatisticsWeek week = FillWeekDays(LayOutStatisticsWeeks(c.year, c.month), c.row);
        EXPECT_EQ(week.RangeText(), c.range);
        auto line = [](const QDate& d) {
            return QString::asprintf("%4i%2.2i%2.2iAB=E08000900x#", d.year(), d.month(), d.day());
        };
        // Each set of lines holds just one day. A day looked up in the wrong month finds nothing,
        // and the count of 2 below is missed.
        const MonthDayLines other(StringList{line(c.before)}), shown(StringList{line(c.inside)});
        WeekDaySources sources;
        sources.months = {{{c.before.year(), c.before.month(), &other}, {c.year, c.month, &shown}}};
        const StatisticsTable t = ComputeWeekStatistics(
            Choice({QStringLiteral("AB")}, StatisticsMeasure::Count), week, sources, StringList());
        int counted = 0;
        // Adds 1 for each of the seven day columns that shows exactly one appointment.
        for (int k = 0; k < 7; ++k) counted += t.rows[0][2 + k] == QStringLiteral("    1.00");
        EXPECT_EQ(counted, 2) << c.range.toStdString();
        EXPECT_EQ(t.rows[0][10], QStringLiteral("    2.00"));
    }
}

TEST_F(AppointmentStatistics, YearReadsTheMonthFilesAndAddsExactYearTotals) {
    // Plain files, so that the damaged bytes written below are met as they stand.
    session().folderSettings.encipherAppointmentFiles = false;
    ASSERT_TRUE(SaveListToFile(
        MonthFilePath(session(), 2024, 1),
        StringList{QStringLiteral("20240102AB=U01150130#"), QStringLiteral("20240103AB=U01150130#")}));
    ASSERT_TRUE(SaveListToFile(MonthFilePath(session(), 2024, 2),
                               StringList{QStringLiteral("20240229AB=E08000815Schalttag#")}));
    // A month the file store cannot take: its refusal, and the month counts as empty.
    WriteRaw(MonthFilePath(session(), 2024, 3), QByteArray("20240301AB=E08000900\xff\xfe kaputt#\r\n"));
    StatisticsChoice c = Choice({QStringLiteral("AB"), QStringLiteral("CD")});
    c.fullDayHours = 5000.13;  // two days: 10000.26, wider than the table's month field
    // CD: a recurring entry on every Friday of the year.
    const StringList recurring{QStringLiteral("CD=W500101202431122024I09001000Runde#")};
    // The damaged March file takes away only that month's day lines. The recurring entry still
    // counts on March's Fridays, otherwise CD could not reach 52.
    const StatisticsTable t = ComputeYearStatistics(session(), c, 2024, recurring);
    EXPECT_EQ(t.text[0].size(), 131);
    // The month field has seven characters, so 10000.26 loses its last digit here. The list row
    // checked below keeps the full number.
    EXPECT_EQ(t.text[0].mid(24, 7), QStringLiteral("10000.2"));
    EXPECT_EQ(t.text[0].mid(32, 7), QStringLiteral("   0.25"));
    EXPECT_EQ(t.text[0].mid(44, 3), QStringLiteral("---"));  // March
    // The year total adds the exact values, 10000.26 + 0.25 = 10000.51, and not the shortened text
    // of the month fields.
    EXPECT_EQ(t.text[0].mid(122, 9), QStringLiteral(" 10000.51"));
    EXPECT_EQ(t.text[1].mid(122, 9), QStringLiteral("    52.00"));  // 52 Fridays in 2024
    EXPECT_EQ(t.rows[0][2], QStringLiteral("10000.26"));
    EXPECT_EQ(t.rows[0][4], QStringLiteral("      ---"));
    EXPECT_EQ(t.rows[0][15], QStringLiteral(" 10000.51"));
    // Both employees together: 10000.51 + 52.00.
    EXPECT_EQ(t.text.last().mid(122, 9), QStringLiteral(" 10052.51"));
    EXPECT_EQ(t.rows.last()[15], QStringLiteral(" 10052.51"));
    // The refusal is handed back with the table instead of being shown, so it is up to the caller
    // to tell the user.
    ASSERT_EQ(t.unread.size(), 1u);
    EXPECT_EQ(RefusalText(t.unread.front()), DamagedFileNotice(QStringLiteral("dv202403.vld")));
    EXPECT_TRUE(messages.Shown().empty());
}

// The year adds every day's items as the day's own gathering hands them out:
// exception days, a search with private texts masked, keys in other case, a
// day line of another month, a second line of a day, unticked kinds, and a
// long line whose items end on every edge of the blocks it is searched in,
// with empty items, times that are not digits and a tail without "#".
TEST_F(AppointmentStatistics, YearMonthsAddWhatEachDayGathers) {
    session().folderSettings.encipherAppointmentFiles = false;
    QString longValue;
    // Each number is the index at which a "#" is placed. For 15 an item of 15 characters fills
    // indexes 0 to 14. For 16, 64 and 128 the text already has that length, so the "#" directly
    // follows another and makes an empty item.
    for (const int end : {15, 16, 63, 64, 80, 127, 128, 150}) {
        if (end > longValue.size())
            longValue += QStringLiteral("U%1Runde")
                             .arg(800 + end, 8, 10, QLatin1Char('0'))
                             .leftJustified(end - longValue.size(), u'.');
        longValue += u'#';
    }
    longValue += QStringLiteral("E08:0x900Runde Zeiten#E08000900Runde ohne Ende");
    const StringList march{QStringLiteral("20240304ab=E08000930Runde Nord#I10001015~Runde privat#"),
                           QStringLiteral("20240304AB=E08001200Runde doppelt#"),
                           QStringLiteral("20240405AB=E08001200Runde April#"),
                           QStringLiteral("20240311CD=S13001445runde#M09001000Runde ohne Kasten#"),
                           QStringLiteral("20240312CD=K01150130Runde ganztags#"),
                           QStringLiteral("20240313CD=") + longValue};
    ASSERT_TRUE(SaveListToFile(MonthFilePath(session(), 2024, 3), march));
    // The key is written as "ab" here and "_AB" below, yet both belong to AB. The exception drops
    // the daily entry on 5 March, and "Keine" does not match the search.
    const StringList recurring{
        QStringLiteral("ab=T000101202431122024E07000745Runde früh#W300101202431122024M11001200Runde M#"
                       "W200101202431122024I15001620Keine#"),
        QStringLiteral("_AB=05032024#"), QStringLiteral("CD=W110101202431122024P09000930~Runde geheim#")};
    for (const StatisticsMeasure measure : {StatisticsMeasure::Hours, StatisticsMeasure::Count}) {
        StatisticsChoice c = Choice({QStringLiteral("AB"), QStringLiteral("CD")}, measure);
        c.search = QStringLiteral("RUNDE");
        // Only CD is masked, so its private entry "~Runde geheim" is not found by the search,
        // while AB's "~Runde privat" is.
        c.privateMasked = {false, true};
        const StatisticsTable t = ComputeYearStatistics(session(), c, 2024, recurring);
        const MonthDayLines lines(march);
        for (int i = 0; i < 2; ++i) {
            const QString& key = c.employees[i];
            const EmployeeRecurring r = RecurringOfEmployee(recurring, key);
            const DayItemFilter filter{c.search, c.privateMasked[i]};
            double expected = 0;
            // Builds the expected sum day by day through the shared gathering, so both ways of
            // counting have to agree on every item.
            for (QDate day(2024, 3, 1); day.month() == 3; day = day.addDays(1))
                ForEachDayItem(r, DescribeRecurrenceDay(day), lines.Find(day.toString(u"yyyyMMdd") + key),
                               filter, [&](const StatisticsItem& item) { expected += ItemValue(item, c); });
            // Guards against a comparison of two empty months, which would say nothing about the
            // adding.
            EXPECT_GT(expected, 0);
            EXPECT_EQ(t.rows[i][4], QString::asprintf("%7.2f", expected)) << key.toStdString();
        }
    }
}

// A day line of twelve items and an employee of eleven recurring entries,
// as a program elsewhere may have written them: the month list, the week
// overview and both statistics take the first ten of each.
TEST_F(AppointmentStatistics, EveryReaderTakesTenItemsOfADayAndTenRecurringEntries) {
    session().folderSettings.encipherAppointmentFiles = false;
    QString day, entries;
    // Item k starts at hour 6 + k, so item 1 runs from 07:00 to 07:30 and item 12 from 18:00 to
    // 18:30.
    for (int k = 1; k <= 12; ++k) day += QString::asprintf("E%02d00%02d30Punkt %d#", 6 + k, 6 + k, k);
    for (int k = 1; k <= 11; ++k)
        entries += QString::asprintf("T010101202431122024E%02d00%02d30Serie %d#", 6 + k, 6 + k, k);
    const StringList march{QStringLiteral("20240305AB=") + day};
    ASSERT_TRUE(SaveListToFile(MonthFilePath(session(), 2024, 3), march));
    const StringList recurring{QStringLiteral("CD=") + entries};
    // The statistics get the recurring entries as an argument, but the month list and the week
    // overview are given only the session, so the same entries are put there too.
    session().recurring.store.RecurringList = recurring;

    const StatisticsChoice choice =
        Choice({QStringLiteral("AB"), QStringLiteral("CD")}, StatisticsMeasure::Count);
    const MonthDayLines lines(march);
    WeekDaySources sources;
    sources.months[0] = {2024, 3, &lines};
    // Row 1 is 4 to 10 March, which puts the filled 5 March in the Tuesday column.
    const StatisticsTable week =
        ComputeWeekStatistics(choice, FillWeekDays(LayOutStatisticsWeeks(2024, 3), 1), sources, recurring);
    const StatisticsTable year = ComputeYearStatistics(session(), choice, 2024, recurring);
    struct Case {
        const char* key;
        const char* first;  // the first item's description and those past the tenth
        QStringList beyond;
        int monthListItems;  // in March
        const char *tuesday, *march;
    };
    // AB has ten counted items on a single day. CD's entries fall on every day including weekends,
    // so March gives 31 * 10 = 310.
    const Case cases[] = {
        {"AB", "Punkt", {"Punkt 11", "Punkt 12"}, 10, "   10.00", "  10.00"},
        {"CD", "Serie", {"Serie 11"}, 310, "   10.00", " 310.00"},
    };
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        const QStringList monthList = BuildEmployeeMonthList(session(), key, 2024, 3, march);
        EXPECT_EQ(monthList.filter(QString::fromLatin1(c.first)).size(), c.monthListItems);
        const WeekBuild overview = BuildWeek(session(), {key, 2024, 3, 1, &march, &march, &march});
        EXPECT_EQ(overview.days[1].items.size(), 10);
        for (const QString& beyond : c.beyond) {
            // Compares the end of the line, so an item past the tenth is recognised by its full
            // description.
            for (const QString& line : monthList + overview.weekList) EXPECT_FALSE(line.endsWith(beyond));
        }
        EXPECT_EQ(week.rows[i][3], QString::fromLatin1(c.tuesday));
        EXPECT_EQ(year.rows[i][4], QString::fromLatin1(c.march));
    }
}
