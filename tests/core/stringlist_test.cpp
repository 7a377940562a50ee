/*
 * Compares lookup by name in a list of name=value lines with a linear scan written here, so that
 * whatever index the list keeps must give the very line the scan gives. The big test fills a list
 * at random, changes it in one way after another and asks the same names again after each change.
 * Two smaller tests fix how text is split into lines and joined again, and how a number is read
 * from text.
 */
#include "core/stringlist.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "platform/registry.h"

TEST(StringList, NameLookupIgnoresCaseAndFirstMatchWins) {
    StringList l{QStringLiteral("Firma=Muster"), QStringLiteral("dbversion=13081"),
                 QStringLiteral("FIRMA=zweite"), QStringLiteral("ohneGleich")};
    EXPECT_EQ(l.IndexOfName(QStringLiteral("firma")), 0);
    EXPECT_EQ(l.Value(QStringLiteral("FiRmA")), QStringLiteral("Muster"));
    EXPECT_EQ(l.Value(QStringLiteral("ohneGleich")), QString());
    EXPECT_EQ(l.IndexOfName(QStringLiteral("fehlt")), -1);
    // The name is new, so the line goes to the end at index 4; the value starts after the first
    // equals sign and keeps the second.
    l.SetValue(QStringLiteral("neu"), QStringLiteral("x=y"));
    EXPECT_EQ(l[4], QStringLiteral("neu=x=y"));
    EXPECT_EQ(l.Value(QStringLiteral("neu")), QStringLiteral("x=y"));
    l.SetValue(QStringLiteral("firma"), QString());
    EXPECT_EQ(l.Value(QStringLiteral("firma")), QStringLiteral("zweite"));
}

// The first line whose name equals name ignoring case, as a plain scan finds it.
int FirstNamed(const QStringList& lines, const QString& name) {
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = int(lines[i].indexOf(u'='));
        // The test of eq comes first because left(-1) returns the whole line, and a bare line
        // "kunde" would then pass as the name kunde.
        if (eq >= 0 && lines[i].left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// A list asked many times answers from its index: the same line as the scan
// for names that differ in case (Kelvin sign, long s, letters beyond the
// basic plane), repeated names and lines without a name, also after the list
// was changed through each of its ways of changing.
TEST(StringList, RepeatedLookupsFindWhatTheScanFinds) {
    const QString deseretUpper = QString::fromUcs4(U"\U00010400"),
                  deseretLower = QString::fromUcs4(U"\U00010428");
    const QStringList names{"20240305MA001",
                            "20240305ma001",
                            "STRASSE",
                            "straße",
                            QString::fromUtf16(u"\u212Aunde"),
                            "kunde",
                            QString::fromUtf16(u"\u017Fonne"),
                            "Sonne",
                            deseretUpper + "x",
                            deseretLower + "X",
                            "",
                            "x=y",
                            "20240306MA001",
                            "ÄPFEL",
                            "äpfel"};
    QRandomGenerator random(7);
    StringList list;
    for (int i = 0; i < 400; ++i) {
        const QString& name = names[random.bounded(int(names.size()))];
        list.Add(random.bounded(9) == 0 ? name : name + u'=' + QString::number(i));
    }
    const auto expectSameAsScan = [&](const char* step) {
        // Three rounds over 17 names make 51 lookups a step; 20240305MA00 is only the beginning of
        // a stored name and must not match it.
        for (int round = 0; round < 3; ++round)
            for (const QString& name : names + QStringList{"fehlt", "20240305MA00"})
                EXPECT_EQ(list.IndexOfName(name), FirstNamed(list.Lines(), name))
                    << step << " " << name.toStdString();
    };
    expectSameAsScan("built");
    const StringList copy = list;
    list[0] = "kunde=neu";
    expectSameAsScan("operator[]");
    list.Lines().prepend("SONNE=vorn");
    expectSameAsScan("Lines()");
    QStringList& held = list.Lines();
    (void)list.Value("sonne");
    // One line goes and one comes, so the count is the same as at the lookup before; an index
    // checked by size alone would give stale positions.
    held.removeAt(0);
    held.insert(3, QString::fromUtf16(u"\u212AUNDE=eingeschoben"));
    expectSameAsScan("a reference taken before the index");
    list.Insert(1, "STRASSE=eingefügt");
    expectSameAsScan("Insert");
    list.Delete(1);
    list.SetValue("20240305MA001", QString());
    expectSameAsScan("Delete and SetValue");
    list.SetText("a=1\r\n" + copy.Text());
    expectSameAsScan("SetText");
    EXPECT_EQ(copy.IndexOfName("kunde"), FirstNamed(copy.Lines(), "kunde")) << "a copy keeps its own answers";
}

TEST(StringList, TextSplitsAnyLineEndAndJoinsWithCrLf) {
    StringList l;
    // CR LF together ends one line, not two, so just one empty line stands between d and e.
    l.SetText(QStringLiteral("a\r\nb\nc\rd\r\n\r\ne"));
    EXPECT_EQ(l.Lines(), (QStringList{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(l.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"));
    l.SetText(QString());
    EXPECT_TRUE(l.IsEmpty());
}

TEST(CAtoi, ReadsNumbersLikeC) {
    // Reading stops at the first character that does not fit, a blank after the sign leaves 0, and
    // a number too large for int ends at its highest value.
    const std::pair<const char*, int> cases[] = {
        {"", 0},    {"12", 12}, {"  -1", -1}, {"+7x", 7},
        {"abc", 0}, {"3.5", 3}, {"- 4", 0},   {"99999999999", 2147483647},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(CAtoi(QString::fromLatin1(text)), want) << text;
}
