#include <gtest/gtest.h>

#include "core/stringlist.h"
#include "platform/registry.h"

TEST(StringList, NameLookupIgnoresCaseAndFirstMatchWins) {
    StringList l{QStringLiteral("Firma=Muster"), QStringLiteral("dbversion=13081"),
                 QStringLiteral("FIRMA=zweite"), QStringLiteral("ohneGleich")};
    EXPECT_EQ(l.IndexOfName(QStringLiteral("firma")), 0);
    EXPECT_EQ(l.Value(QStringLiteral("FiRmA")), QStringLiteral("Muster"));
    EXPECT_EQ(l.Value(QStringLiteral("ohneGleich")), QString());
    EXPECT_EQ(l.IndexOfName(QStringLiteral("fehlt")), -1);
    l.SetValue(QStringLiteral("neu"), QStringLiteral("x=y"));
    EXPECT_EQ(l[4], QStringLiteral("neu=x=y"));
    EXPECT_EQ(l.Value(QStringLiteral("neu")), QStringLiteral("x=y"));
    l.SetValue(QStringLiteral("firma"), QString());
    EXPECT_EQ(l.Value(QStringLiteral("firma")), QStringLiteral("zweite"));
}

TEST(StringList, TextSplitsAnyLineEndAndJoinsWithCrLf) {
    StringList l;
    l.SetText(QStringLiteral("a\r\nb\nc\rd\r\n\r\ne"));
    EXPECT_EQ(l.Lines(), (QStringList{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(l.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"));
    l.SetText(QString());
    EXPECT_TRUE(l.IsEmpty());
}

TEST(CAtoi, ReadsNumbersLikeC) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"12", 12}, {"  -1", -1}, {"+7x", 7}, {"abc", 0}, {"3.5", 3}, {"- 4", 0}, {"99999999999", 2147483647},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(CAtoi(QString::fromLatin1(text)), want) << text;
}
