/*
 * Pins the exact results of small text helpers: digits and time fields, German weekday
 * abbreviations, kind names looked up by letter, and the wrapping of paragraphs to a pixel width.
 * Each test calls free functions on literal input and compares the returned text or number.
 * Nothing is shared between the tests; the settings, lists and fonts they need are built locally.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

#include <QFont>

#include "core/foldersettings.h"

TEST(Texts, NumbersAndWeekdays) {
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(123), "123");
    // Characters that are not digits are skipped and do not end the number, so the digits 1, 2 and
    // 3 join to 123.
    EXPECT_EQ(DigitsValue(u"1 2a3"), 123);
    EXPECT_EQ(DigitsValue(u"--"), 0);
    EXPECT_EQ(TimeFieldValue(QStringLiteral(" 9:30")), 9);
    // Without a colon the value is cut after two digits: 12, not 123.
    EXPECT_EQ(TimeFieldValue(QStringLiteral("123")), 12);
    EXPECT_EQ(TwoDigitField(QStringLiteral("5")), "05");
    EXPECT_EQ(TwoDigitField(QString()), "00");
    EXPECT_EQ(WeekdayAbbreviation(QDate(2026, 12, 14)), "Mo");
    EXPECT_EQ(WeekdayAbbreviation(QDate(2026, 12, 20)), "So");
    EXPECT_EQ(WeekdayAbbreviation(QDate()), "??");
}

// Only kinds 1..12 are named from the settings; a list of names answers for
// every letter it has an item for.
TEST(Texts, KindNamesOfLetters) {
    FolderSettings settings;
    // Thirteen names, one more than the kinds in use; no letter below may yield "Art 13".
    for (int i = 0; i < 13; ++i) settings.KindNames.Add(QStringLiteral("Art %1").arg(i + 1));
    StringList shortList;
    shortList.Add(QStringLiteral("Extern"));
    shortList.Add(QString());
    const struct {
        QChar letter;
        QString inUse, inList;
    } cases[] = {
        {u'E', QStringLiteral("Art 1"), QStringLiteral("Extern")},
        {u'I', QStringLiteral("Art 2"), QString()},
        {u'R', QStringLiteral("Art 12"), QStringLiteral("???")},
        {u'L', QStringLiteral("???"), QStringLiteral("???")},
        {u'e', QStringLiteral("???"), QStringLiteral("???")},
        {QChar(), QStringLiteral("???"), QStringLiteral("???")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindNameOfLetterInUse(settings, c.letter), c.inUse) << int(c.letter.unicode());
        EXPECT_EQ(KindNameInList(shortList, QString(c.letter)), c.inList) << int(c.letter.unicode());
    }
    // The lookup takes a single letter, so two known letters together match nothing.
    EXPECT_EQ(KindNameInList(shortList, QStringLiteral("EI")), "???");
    settings.KindNames.Clear();
    EXPECT_EQ(KindNameOfLetterInUse(settings, u'E'), QString());
}

// Paragraphs split only at the given separator; a narrow field breaks inside
// words and drops the blanks at a break.
TEST(Texts, WrappedParagraphs) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    EXPECT_EQ(WrappedParagraphs(QStringLiteral("eins zwei\n\ndrei"), QStringLiteral("\n"), font, 1000),
              (QStringList{"eins zwei", "", "drei"}));
    EXPECT_EQ(WrappedParagraphs(QStringLiteral("eins\nzwei\r\ndrei"), QStringLiteral("\r\n"), font, 1000),
              (QStringList{"eins\nzwei", "drei"}));
    const QStringList narrow =
        WrappedParagraphs(QStringLiteral("Terminbeschreibung lang"), QStringLiteral("\n"), font, 40);
    EXPECT_GT(narrow.size(), 2);
    // Joining the pieces shows that wrapping lost nothing but the blank.
    EXPECT_EQ(narrow.join(QString()), QStringLiteral("Terminbeschreibunglang"));
}
