/*
 * Feeds hand-written recurring appointment strings to the parser, the day matcher, the exception
 * day reader and the rule formatter, and compares their exact results. The lines go straight into
 * the session's RecurringList, so these tests need no data file. Order matters for the day items:
 * LoadRecurringSlots first fills loadedSlots for one employee, then MatchRecurringOnDay answers
 * for a date. Exception days pass through a cache in the same store, which the fixture resets
 * before and after a test.
 */
#include "recurring/recurringslots.h"

#include <gtest/gtest.h>

#include "recurring/recurringstore.h"
#include "session/session.h"
#include "support/qtprinters.h"

namespace {

class RecurringSlots_ : public ::testing::Test {
  protected:
    void SetUp() override { session().recurring.store = RecurringAppointmentsState{}; }
    void TearDown() override { session().recurring.store = RecurringAppointmentsState{}; }
    Session& session() { return session_; }

  private:
    Session session_;
};

}  // namespace

TEST_F(RecurringSlots_, EntriesAreReadByPosition) {
    const QString longText(70, u'x');
    // Fields sit at fixed offsets: rule letter at 0, two parameters at 1, start date at 3, end
    // date at 11, type letter at 19, times at 20 and 24, text from 28 on. The tail "unvollst" is
    // too short for that and has no closing #; it yields no entry, so the size is 3.
    const auto e = ParseRecurringEntries(QStringLiteral("W100101202431122024E08001000Teamrunde#"
                                                        "M550101202431122024R13002400") +
                                         longText + QStringLiteral("#T000101202431122024G00000000#unvollst"));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].RuleLetter, u"W");
    EXPECT_EQ(e[0].RuleParams, u"10");
    EXPECT_EQ(e[0].StartDate, u"01.01.2024");
    EXPECT_EQ(e[0].EndDate, u"31.12.2024");
    EXPECT_EQ(e[0].TypeLetter, u"E");
    EXPECT_EQ(e[0].TypeIndex, 0);
    EXPECT_EQ(e[0].FromHour + e[0].FromMinute + u'-' + e[0].ToHour + e[0].ToMinute, u"0800-1000");
    EXPECT_EQ(e[0].Description, u"Teamrunde");
    EXPECT_EQ(e[1].TypeIndex, 8);
    EXPECT_EQ(e[1].ToHour, u"24");
    EXPECT_EQ(e[1].Description, longText.left(60));
    // Type E has index 0 as well (see e[0]), so the index alone cannot tell an unknown letter from
    // E.
    EXPECT_EQ(e[2].TypeIndex, 0);  // not a recurring kind
    EXPECT_EQ(e[2].Description, QString());
}

TEST_F(RecurringSlots_, DayItemsHonourTheEmployeesExceptionDays) {
    auto& w = session().recurring.store;
    // Exception fields pair with entries by position: in _AB=#15012024# the first field is empty,
    // so the daily entry keeps its days, and the second takes 15 January from the weekly one. Both
    // dates asked for are Mondays, so W10 would otherwise match on either. The ABC line must stay
    // out although its key begins with AB.
    w.RecurringList = StringList{
        QStringLiteral("AB=T010101202431122024S07300800Früh#W100101202431122024E08001000Teamrunde#"),
        QStringLiteral("_AB=#15012024#"),
        QStringLiteral("ABC=W100101202431122024I09000930Andere#"),
    };
    QStringList items;
    LoadRecurringSlots(session(), QStringLiteral("AB"));
    EXPECT_EQ(session().recurring.loadedSlots.count, 2);
    MatchRecurringOnDay(session(), QStringLiteral("AB"), QDate(2024, 1, 8), items);
    EXPECT_EQ(items, (QStringList{"07300800T01SFrüh", "08001000W10ETeamrunde"}));
    items.clear();
    MatchRecurringOnDay(session(), QStringLiteral("AB"), QDate(2024, 1, 15), items);
    EXPECT_EQ(items, (QStringList{"07300800T01SFrüh"}));

    LoadRecurringSlots(session(), QStringLiteral("NIEMAND"));
    EXPECT_EQ(session().recurring.loadedSlots.count, 0);
    items.clear();
    MatchRecurringOnDay(session(), QStringLiteral("NIEMAND"), QDate(2024, 1, 8), items);
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(RecurringSlots_, ExceptionCacheReadsOncePerEmployeeUntilCleared) {
    auto& w = session().recurring.store;
    w.RecurringList = StringList{QStringLiteral("_AB=08012024#"), QStringLiteral("_ABC=#0901202410012024#")};
    // The second field's 16 digits are two days of eight, ddMMyyyy, and are also kept as yyyyMMdd
    // numbers: 09012024 becomes 20240109.
    LoadRecurringExceptions(session(), QStringLiteral("ABC"));
    EXPECT_EQ(w.RecurringExceptionDays, (QStringList{"", "0901202410012024"}));
    EXPECT_EQ(w.RecurringExceptionDayNumbers[1], (QVector<int>{20240109, 20240110}));

    w.RecurringList[1] = QStringLiteral("_ABC=11012024#");
    LoadRecurringExceptions(session(), QStringLiteral("ABC"));
    EXPECT_EQ(w.RecurringExceptionDays, (QStringList{"", "0901202410012024"}));
    // The cache is bound to the employee named here, so asking for ABC again did not notice the
    // changed line. Emptying the name forces a fresh read.
    w.RecurringExceptionsEmployee.clear();
    LoadRecurringExceptions(session(), QStringLiteral("ABC"));
    EXPECT_EQ(w.RecurringExceptionDays, (QStringList{"11012024"}));

    // A field longer than six days, written by another program, keeps every day.
    const QString many = QStringLiteral("01012024").repeated(9);
    w.RecurringList = StringList{QStringLiteral("_AB=") + many};
    LoadRecurringExceptions(session(), QStringLiteral("AB"));
    EXPECT_EQ(w.RecurringExceptionDays, QStringList{many});
    EXPECT_EQ(w.RecurringExceptionDayNumbers[0].size(), 9);
}

TEST_F(RecurringSlots_, ReadableRule) {
    struct Case {
        const char* rule;
        const char* text;
    };
    // For W the first digit is the weekday, 1 for Monday to 7 for Sunday, and the second picks
    // weekly (0), even weeks (1) or odd weeks (2). For M the digits are weekday and occurrence,
    // with 5 for the last: M41 is the first Thursday, M55 the last Friday. The runs of blanks are
    // part of the compared text.
    const Case cases[] = {
        {"W100101202431122024", " Rhythmus  wöchentlich,    Montag im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"W210101202431122024",
         " Rhythmus  14-tägig gerade KW,    Dienstag im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"W720101202431122024",
         " Rhythmus  14-tägig ungerade KW,    Sonntag im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"T020101202431122024", " Rhythmus  täglich, außer So    im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"T000101202431122024", " Rhythmus  täglich, außer Sa+So   im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"M550101202431122024",
         " Rhythmus  monatlich,   jeden letzten  Freitag im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"M410101202431122024",
         " Rhythmus  monatlich,   jeden 1.  Donnerstag im Zeitraum von 01.01.2024 - 31.12.2024"},
        {"J001503202431122030", " Rhythmus  jährlich,    im Zeitraum von 15.03.2024 - 31.12.2030"},
    };
    for (const Case& c : cases) {
        StringList clip;
        FormatRuleWithExceptions(QString::fromLatin1(c.rule), QString(), clip);
        EXPECT_EQ(clip.Lines(), QStringList{QString::fromUtf8(c.text)}) << c.rule;
    }
    StringList clip{QStringLiteral("erste Zeile")};
    // The formatter appends: the line already there stays at index 0, the rule becomes 1 and the
    // exception days 2. With an empty exception string, as in the loop above, the third line is
    // left out.
    FormatRuleWithExceptions(QStringLiteral("W100101202431122024"), QStringLiteral("0801202415012024"), clip);
    ASSERT_EQ(clip.Count(), 3);
    EXPECT_EQ(clip[2], QStringLiteral("Ausnahmetage 08.01.2024 15.01.2024    "));
}
