/*
 * Checks the stored text of a month file in both directions. A day's value is a row of items, each
 * a kind letter, four digits from, four digits to, a description and a closing "#"; it is split
 * into DayItem values and joined again. Day lines are found by a key of date and employee, and
 * extended descriptions by that key with the item's times and kind added. The last tests cover
 * line breaks in extended descriptions and the masking of private ones.
 */
#include "appointments/monthfile.h"

#include <gtest/gtest.h>

#include "core/stringlist.h"
#include "support/qtprinters.h"

namespace {

// One row of the table: value is both the text to split and the text that joining must give back,
// and allDay holds one flag per item in the same order.
struct ItemCase {
    const char* name;
    QString value;
    QVector<DayItem> items;
    QVector<bool> allDay;
};

// With 60 characters of description an item takes 1 + 4 + 4 + 60 + 1 = 70 characters.
const QString k60 = QString(60, u'x');

QVector<DayItem> TenItems() {
    QVector<DayItem> items;
    // Half-hour items from 08:00 to 17:30; the padded format keeps hours below ten at two digits.
    for (int i = 0; i < 10; ++i) {
        const QString from = QString::asprintf("%2.2i00", 8 + i);
        items.append({u'S', from, QString::asprintf("%2.2i30", 8 + i), k60});
    }
    return items;
}

}  // namespace

TEST(MonthFileFormat, ItemsSplitAndJoinAsStored) {
    const QVector<ItemCase> cases = {
        {"all-day vacation without description",
         QStringLiteral("U01150130#"),
         {{u'U', "0115", "0130", ""}},
         {true}},
        {"vacation, private and plain item",
         QStringLiteral("U01150130#E08300945~Zahnarzt#S10001130Besprechung#"),
         {{u'U', "0115", "0130", ""},
          {u'E', "0830", "0945", "~Zahnarzt"},
          {u'S', "1000", "1130", "Besprechung"}},
         {true, false, false}},
        {"'=' inside a description",
         QStringLiteral("E08000900a=b = c#"),
         {{u'E', "0800", "0900", "a=b = c"}},
         {false}},
        {"end hour 24",
         QStringLiteral("E22002400Nachtdienst#"),
         {{u'E', "2200", "2400", "Nachtdienst"}},
         {false}},
        {"two items starting together",
         QStringLiteral("E08000900eins#I08001000zwei#"),
         {{u'E', "0800", "0900", "eins"}, {u'I', "0800", "1000", "zwei"}},
         {false, false}},
        {"the all-day times on a kind that is no absence",
         QStringLiteral("E01150130x#"),
         {{u'E', "0115", "0130", "x"}},
         {true}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<DayItem> items = SplitDayValue(c.value);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(JoinDayValue(items), c.value);
        // Both sizes bound the loop, so a wrong number of items fails in the comparison above
        // instead of reading past the end. The table's last row shows that the times 01:15 to
        // 01:30 alone make an item all-day, whatever its kind.
        for (int i = 0; i < items.size() && i < c.allDay.size(); ++i)
            EXPECT_EQ(IsAllDayItem(items[i]), c.allDay[i]);
    }

    const QString ten = JoinDayValue(TenItems());
    // Ten items of 70 characters, none shortened.
    EXPECT_EQ(ten.size(), 700);
    EXPECT_EQ(SplitDayValue(ten), TenItems());
    EXPECT_TRUE(SplitDayValue(QString()).isEmpty());
    EXPECT_TRUE(SplitDayValue(QStringLiteral("E0800")).isEmpty());  // no closing "#": no item
}

TEST(MonthFileFormat, DayLinesAreFoundByKeyIgnoringCaseAndKeepTheirDescriptions) {
    const QString key = DayKey(2024, 3, 15, QStringLiteral("AB"));
    EXPECT_EQ(key, QStringLiteral("20240315AB"));
    EXPECT_EQ(DayKeyEmployee(key), QStringLiteral("AB"));
    // Only the first "=" ends the key; the later one belongs to the description and must survive
    // the lookup.
    const StringList month{QStringLiteral("20240314AB=E08000900x#"), key + QStringLiteral("=E08000900a=b#")};
    EXPECT_EQ(month.Value(QStringLiteral("20240315ab")), QStringLiteral("E08000900a=b#"));
    EXPECT_EQ(month.Value(QStringLiteral("20240316AB")), QString());  // no line: an empty day
}

TEST(MonthFileFormat, ExtendedDescriptionsAndTheirKeys) {
    const QString day = DayKey(2024, 3, 15, QStringLiteral("AB"));
    // The key is the day key, both times, "---" and the kind letter. The description is not part
    // of it, so rewording an item keeps its extended description.
    EXPECT_EQ(DescriptionKey(day, {u'S', "1000", "1130", "x"}), QStringLiteral("20240315AB10001130---S"));
    EXPECT_EQ(DescriptionKey(day, {u'U', "0115", "0130", ""}), QStringLiteral("20240315AB01150130---U"));
    // A changed end time gives another key: the old one no longer finds it.
    EXPECT_NE(DescriptionKey(day, {u'S', "1000", "1200", "x"}),
              DescriptionKey(day, {u'S', "1000", "1130", "x"}));

    // "$§" separates the place from the text and also the lines of the text: the first part is the
    // place, the others are joined with line feeds.
    const ExtendedDescription e = SplitExtendedDescription(QStringLiteral("Raum 4$§Zeile eins$§Zeile zwei"));
    EXPECT_EQ(e.place, QStringLiteral("Raum 4"));
    EXPECT_EQ(e.detail, QStringLiteral("Zeile eins\nZeile zwei"));
    // Windows line ends are accepted too and give one separator each, with no carriage return left
    // over.
    EXPECT_EQ(JoinExtendedDescription(e.place, QStringLiteral("Zeile eins\r\nZeile zwei")),
              QStringLiteral("Raum 4$§Zeile eins$§Zeile zwei"));
    // An empty place still gets its separator, otherwise the text would be read back as the place,
    // as the last check here shows. With both parts empty nothing is stored.
    EXPECT_EQ(JoinExtendedDescription(QString(), QStringLiteral("nur Text")), QStringLiteral("$§nur Text"));
    EXPECT_EQ(JoinExtendedDescription(QString(), QString()), QString());
    EXPECT_EQ(SplitExtendedDescription(QStringLiteral("nur Ort")).place, QStringLiteral("nur Ort"));
}

TEST(MonthFileFormat, PrivateDescriptionsAreMasked) {
    EXPECT_EQ(MaskedDescription(QStringLiteral("~Zahnarzt"), false), QStringLiteral("ausgeblendet"));
    EXPECT_EQ(MaskedDescription(QStringLiteral("~Zahnarzt"), true), QStringLiteral("~Zahnarzt"));
    // Only a "~" at the very start marks a description as private.
    EXPECT_EQ(MaskedDescription(QStringLiteral("Zahn~arzt"), false), QStringLiteral("Zahn~arzt"));
}
