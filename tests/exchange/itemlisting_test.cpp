/*
 * Checks the text form of calendar items and their selection by last change. An item becomes one
 * long line with fixed columns, and the display line is made from that line, so a shifted column
 * breaks both. The second test sends whole items through the period filter and then checks the
 * period as it is typed.
 */
#include "exchange/itemlisting.h"

#include <gtest/gtest.h>

#include "support/qtprinters.h"

namespace {

// End and Duration both come from minutes, so a test that moves End has to set Duration too, as
// the two-day case does.
CalendarItem Item(const QString& subject, const QDateTime& changed, const QDateTime& start, int minutes) {
    CalendarItem item;
    item.Subject = subject;
    item.LastModificationTime = changed;
    item.Start = start;
    item.End = start.addSecs(minutes * 60);
    item.Duration = minutes;
    return item;
}

const QDate kDay(2024, 3, 5);

}  // namespace

TEST(ItemListing, ItemLinesHoldTheirColumns) {
    CalendarItem timed = Item("Besprechung", QDateTime(kDay, QTime(9, 7)), QDateTime(kDay, QTime(0, 0)), 90);
    timed.Categories = "Termin";
    timed.Location = "Raum 4";
    timed.Body = "vAE Text";
    const QString line = ItemLine(timed);
    EXPECT_EQ(line.left(12), "202403050907");
    EXPECT_EQ(line.mid(13, 16), "05.03.2024 09:07");
    EXPECT_EQ(line.mid(30, 16), "05.03.2024 00:00");  // a timed item at midnight keeps its time
    EXPECT_EQ(line.mid(47, 16), "05.03.2024 01:30");
    // Columns 64 to 84 hold a series' first and last day with a blank between; a single item
    // leaves them empty.
    EXPECT_EQ(line.mid(64, 21), QString(21, u' '));
    EXPECT_EQ(line.mid(86, 3), "e--");
    EXPECT_EQ(line.mid(89, 7), QString(7, u' '));
    // Text fields are 70 wide with a blank after each: 97 + 70 = 167, 168 + 70 = 238, 239 + 70 =
    // 309. The body runs from 310 to the line's end.
    for (int blank : {12, 29, 46, 63, 74, 85, 96, 167, 238, 309}) EXPECT_EQ(line[blank], u' ') << blank;
    EXPECT_EQ(line.mid(97, 70).trimmed(), "Termin");
    EXPECT_EQ(line.mid(168, 70).trimmed(), "Besprechung");
    EXPECT_EQ(line.mid(239, 70).trimmed(), "Raum 4");
    EXPECT_EQ(line.mid(310), "vAE Text");
    EXPECT_EQ(DisplayLine(line),
              "05.03.2024 09:07     05.03.2024 00:00 - 05.03.2024 01:30  " + line.mid(168, 70));

    CalendarItem allDay = Item("Urlaub", QDateTime(kDay, QTime(9, 7)), QDateTime(kDay, QTime(0, 0)), 1440);
    allDay.AllDayEvent = true;
    // The item ends at 00:00 on 06.03.2024, yet its line shows 00:05 to 23:55 of the first day.
    EXPECT_EQ(ItemLine(allDay).mid(30, 33), "05.03.2024 00:05 05.03.2024 23:55");
    EXPECT_EQ(ItemLine(allDay).mid(86, 3), "eg-");
    allDay.End = allDay.Start.addDays(2);
    allDay.Duration = 2880;
    EXPECT_EQ(ItemLine(allDay).mid(86, 3), "egm");

    CalendarItem series = Item("Früh", QDateTime(kDay, QTime(9, 7)), QDateTime(kDay, QTime(6, 0)), 120);
    RecurrencePattern& p = series.GetRecurrencePattern();
    p.RecurrenceType = 1;
    p.Interval = 100;  // three digits: the first two enter the line
    p.DayOfWeekMask = 62;
    p.PatternStartDate = kDay;
    p.PatternEndDate = QDate(2024, 12, 31);
    const QString s = ItemLine(series);
    EXPECT_EQ(s.mid(64, 21), "05.03.2024 31.12.2024");
    // After the flags and a blank come type 1, the interval cut to 10, a blank and the mask 62.
    EXPECT_EQ(s.mid(86, 10), "s-- 110 62");
    EXPECT_TRUE(DisplayLine(s).startsWith("05.03.2024 09:07  S  05.03.2024 06:00 - "));
}

TEST(ItemListing, ThePeriodsBoundsAreExclusiveAndTheLatestChangeComesFirst) {
    // The first item is dropped although it changed thirty seconds after midnight; 00:02 and 23:58
    // are inside.
    const QVector<CalendarItem> items{
        Item("zu früh", QDateTime(kDay, QTime(0, 0, 30)), QDateTime(kDay, QTime(8, 0)), 60),
        Item("erster", QDateTime(kDay, QTime(0, 2)), QDateTime(kDay, QTime(8, 0)), 60),
        Item("letzter", QDateTime(kDay.addDays(1), QTime(23, 58)), QDateTime(kDay, QTime(9, 0)), 60),
        Item("gleiche Minute", QDateTime(kDay.addDays(1), QTime(23, 58)), QDateTime(kDay, QTime(10, 0)), 60),
        Item("zu spät", QDateTime(kDay.addDays(1), QTime(23, 59, 30)), QDateTime(kDay, QTime(8, 0)), 60),
    };
    const ItemListing l = ListChangedItems(items, kDay, kDay.addDays(1));
    ASSERT_EQ(l.displayLines.size(), 3);
    // Both changed at 23:58. The winner has the later start and also the later place in the input;
    // this data does not separate the two.
    EXPECT_EQ(l.displayLines[0].mid(58).trimmed(), "gleiche Minute");
    EXPECT_EQ(l.displayLines[1].mid(58).trimmed(), "letzter");
    EXPECT_EQ(l.displayLines[2].mid(58).trimmed(), "erster");
    EXPECT_EQ(ListChangedItems(items, kDay, kDay).displayLines.size(), 1);  // equal dates pass

    struct Case {
        QString key, from, to;
        PeriodCheck check;
    };
    // Each failing case has a single thing wrong. The reversed end has the later month but the
    // earlier year, so the year must count first.
    for (const Case& c : {Case{"", "05.03.2024", "06.03.2024", PeriodCheck::NoEmployee},
                          Case{"anna", "", "06.03.2024", PeriodCheck::NoStart},
                          Case{"anna", "05.03.2024", "", PeriodCheck::NoEnd},
                          Case{"anna", "05.03.2024", "04.04.2023", PeriodCheck::Reversed},
                          Case{"anna", "05.03.2024", "05.03.2024", PeriodCheck::Ready}})
        EXPECT_EQ(CheckPeriod(c.key, c.from, c.to), c.check) << c.from.toStdString();
    EXPECT_EQ(PeriodCheckText(PeriodCheck::Reversed), "Bis-Datum muss größer als Von-Datum sein");
}
