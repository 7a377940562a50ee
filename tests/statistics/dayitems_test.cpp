// The appointments of one employee-day that the statistics count.
#include <gtest/gtest.h>

#include "statistics/statisticsdayitems.h"
#include "support/testenv.h"

namespace {

// Checks which items an employee has on one day and in what order they come. RecurringOfEmployee
// picks the entries and exceptions of one key, DescribeRecurrenceDay works out the calendar facts
// of the date, and AppendDayItems adds the recurring entries that fall on it, followed by the
// items of the day line, leaving out what the filter rejects. Each case here pairs a rule and its
// exception dates with a day and says whether the entry falls on it.
struct RuleCase {
    const char* entry;       // rule of 19
    const char* exceptions;  // the entry's exception field
    QDate day;
    bool falls;
};

// Turns the items into text such as "11001200WIPlanung": start, end, W for recurring or T for
// one-time, the kind letter and the description.
QStringList ItemLines(const EmployeeRecurring& r, const QDate& day, QStringView value,
                      const DayItemFilter& f) {
    QVector<StatisticsItem> items;
    AppendDayItems(r, DescribeRecurrenceDay(day), value, f, items);
    QStringList lines;
    for (const StatisticsItem& i : items) lines << i.Line();
    return lines;
}

}  // namespace

TEST(StatisticsDayItems, RecurringRulesDecideByTheDaysOwnCalendar) {
    // A rule is a letter, two digits, then the first and last day as ddmmyyyy. Around the turn of
    // 2020 the weeks run 52, 53, 1, 2, so two odd weeks follow each other: the even rule skips
    // both 28 December and 4 January, and the odd rule takes both.
    const RuleCase cases[] = {
        // Yearly from 29 February: only on 29 February.
        {"J002902202431122030", "", QDate(2024, 2, 29), true},
        {"J002902202431122030", "", QDate(2025, 2, 28), false},
        {"J002902202431122030", "", QDate(2025, 3, 1), false},
        {"J002902202431122030", "", QDate(2028, 2, 29), true},
        // The last Monday: the fifth in July 2024, the fourth in June 2024.
        {"M150101202431122030", "", QDate(2024, 7, 29), true},
        {"M150101202431122030", "", QDate(2024, 7, 22), false},
        {"M150101202431122030", "", QDate(2024, 6, 24), true},
        // Even and odd weeks across KW 52, 53, 01, 02.
        {"W110101202031122030", "", QDate(2020, 12, 21), true},
        {"W110101202031122030", "", QDate(2020, 12, 28), false},
        {"W110101202031122030", "", QDate(2021, 1, 4), false},
        {"W110101202031122030", "", QDate(2021, 1, 11), true},
        {"W120101202031122030", "", QDate(2020, 12, 28), true},
        {"W120101202031122030", "", QDate(2021, 1, 4), true},
        // Daily without and with the weekend.
        {"T000101202431122030", "", QDate(2024, 3, 16), false},
        {"T000101202431122030", "", QDate(2024, 3, 15), true},
        {"T010101202431122030", "", QDate(2024, 3, 16), true},
        // Both ends of the period count.
        {"T010103202431032024", "", QDate(2024, 3, 1), true},
        {"T010103202431032024", "", QDate(2024, 3, 31), true},
        {"T010103202431032024", "", QDate(2024, 2, 29), false},
        {"T010103202431032024", "", QDate(2024, 4, 1), false},
        // An exception day drops the entry.
        {"T010101202431122030", "14032024", QDate(2024, 3, 14), false},
        {"T010101202431122030", "14032024", QDate(2024, 3, 15), true},
    };
    for (const RuleCase& c : cases) {
        const QString entry = QString::fromLatin1(c.entry) + QStringLiteral("E09001000Runde#");
        StringList list{QStringLiteral("AB=") + entry,
                        QStringLiteral("_AB=") + QString::fromLatin1(c.exceptions) + u'#'};
        const EmployeeRecurring r = RecurringOfEmployee(list, QStringLiteral("AB"));
        // The day line and the filter are empty, so any item found can come only from the
        // recurring entry.
        const QStringList items = ItemLines(r, c.day, {}, {});
        EXPECT_EQ(items.size(), c.falls ? 1 : 0) << c.entry << " " << c.day.toString().toStdString();
    }
}

TEST(StatisticsDayItems, AnExceptionDropsOneEntryAndOneTimeItemsFollowTheRecurringOnes) {
    // Exception fields follow the order of the entries. Here the first entry is dropped on 15
    // March, and the empty second field leaves the second entry alone.
    const StringList list{
        QStringLiteral("AB=T010101202431122030E09001000Runde#W500101202431122030I11001200Planung#"),
        QStringLiteral("_AB=15032024##")};
    const EmployeeRecurring r = RecurringOfEmployee(list, QStringLiteral("AB"));
    const QString day = QStringLiteral("S13001500Kunde Nord#K01150130#");
    EXPECT_EQ(ItemLines(r, QDate(2024, 3, 15), day, {}),
              (QStringList{"11001200WIPlanung", "13001500TSKunde Nord", "01150130TK"}));
    // 14 March is a Thursday without an exception, so the daily entry appears and the Friday entry
    // does not.
    EXPECT_EQ(ItemLines(r, QDate(2024, 3, 14), {}, {}), QStringList{"09001000WERunde"});
}

TEST(StatisticsDayItems, TheSearchIgnoresCaseAndNeverLooksIntoAnotherEmployeesPrivateText) {
    struct Case {
        const char* search;
        bool masked;
        QStringList expected;
    };
    const QString day = QStringLiteral("E08000900Kundentermin NORD#I10001100~Arzt Besuch#");
    // For a masked employee a private text, marked by "~", is searched by its replacement: "arzt"
    // finds nothing, but "ausgeb" does. The filter decides only whether an item is kept, and the
    // text of a kept item is unchanged.
    const Case cases[] = {
        {"", false, {"08000900TEKundentermin NORD", "10001100TI~Arzt Besuch"}},
        {"nord", false, {"08000900TEKundentermin NORD"}},
        {"Kundentermin NORD x", false, {}},  // longer than the text
        {"arzt", false, {"10001100TI~Arzt Besuch"}},
        {"arzt", true, {}},
        {"ausgeb", true, {"10001100TI~Arzt Besuch"}},
        {"ausgeb", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemLines({}, QDate(2024, 3, 15), day, {QString::fromUtf8(c.search), c.masked}), c.expected)
            << c.search << " " << c.masked;
}

TEST(StatisticsDayItems, DayLinesAreFoundByKeyIgnoringCaseFirstLineWinning) {
    const MonthDayLines lines(StringList{QStringLiteral("20240315Ab=E08000900Eins#"),
                                         QStringLiteral("20240315AB=E08000900Zwei#"),
                                         QStringLiteral("20240316CD=E08000900Drei#")});
    // "Ab" and "AB" count as the same key, so the first of the two lines answers and "Zwei" is
    // never reached.
    EXPECT_EQ(lines.Find(u"20240315AB"), u"E08000900Eins#");
    // Date and key have to match together: CD has a line, but on the 16th.
    EXPECT_TRUE(lines.Find(u"20240315CD").isNull());
    // The result is indexed by the day of the month itself, so 16 is the 16th.
    EXPECT_EQ(lines.DaysOf(u"cd", 2024, 3)[16], u"E08000900Drei#");
}
