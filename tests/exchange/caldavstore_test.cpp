/*
 * Checks how calendar items become iCalendar text and back, first on the text alone and then
 * through a running CalDAV server. FoldCases and FoldItem supply items whose texts meet the
 * 75-octet fold, and ExpectUnfoldedWhole judges the text the same way whether EventText or the
 * server produced it. The tests on the CalDav fixture share one server, so what a test saves it
 * deletes again before it ends. The last test needs no server and maps recurrence patterns to
 * RRULE strings and back.
 */
#include "exchange/caldavstore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "exchange/caldavevent.h"
#include "exchange/caldavfixture.h"
#include "staff/passwords.h"

namespace {

class CalDav : public CalDavTest {};

// Texts whose character at the 75th octet of its content line takes two,
// three or four octets, and texts that a fold inside a character turned
// into "?" on a server. "SUMMARY:" takes 8 octets and "DESCRIPTION:" 12.
struct FoldCase {
    const char* name;
    QString subject, body;
};
std::vector<FoldCase> FoldCases() {
    const QString emoji = QStringLiteral("\U0001F600");
    // Sixty emoji take 240 octets, so this text folds several times. After "SUMMARY:" sixteen of
    // them reach octet 72 and the next would span 73 to 76; on a continuation line with its
    // leading space eighteen reach octet 73.
    QString sixty;
    for (int i = 0; i < 60; ++i) sixty += emoji;
    // 8 + 66 octets end at 74, so the next character starts on octet 75 and has to move to the
    // next line whole; 22 euro signs also take 66, and 12 + 62 gives 74 for the description. The
    // texts hold no "?", comma, semicolon or backslash, so ExpectUnfoldedWhole can search for them
    // unescaped.
    return {
        {"two octets at the fold", QString(66, u'a') + QStringLiteral("äää"), "x"},
        {"three octets at the fold", QString(66, u'a') + QStringLiteral("€€€"), "x"},
        {"four octets at the fold", QString(66, u'a') + emoji + emoji, "x"},
        {"22 euro signs and an emoji", QString(22, QChar(0x20AC)) + emoji, "x"},
        {"60 emoji", sixty, "x"},
        {"an emoji at octet 75 of the description", "Termin",
         QString(62, u'd') + emoji + QStringLiteral("Ende")},
    };
}

CalendarItem FoldItem(const FoldCase& c, bool recurring) {
    CalendarItem item;
    item.Subject = c.subject;
    item.Body = c.body;
    item.Start = QDateTime(QDate(2024, 3, 4), QTime(6, 0));
    item.End = item.Start.addSecs(3600);
    item.Duration = 60;
    if (recurring) {
        RecurrencePattern& p = item.GetRecurrencePattern();
        p.RecurrenceType = 1;
        p.Interval = 1;
        // Monday to Friday: Sunday counts 1, Monday 2 and so on to Friday 32, and 2 + 4 + 8 + 16 +
        // 32 = 62.
        p.DayOfWeekMask = 62;
        p.PatternStartDate = item.Start.date();
        p.PatternEndDate = QDate(2024, 12, 31);
    }
    return item;
}

// The octets of the longest physical line of text.
qsizetype LongestLine(const QByteArray& text) {
    qsizetype longest = 0;
    // The limit of 75 octets does not count the line break, so the carriage return left by the
    // split is taken off.
    for (const QByteArray& line : text.split('\n'))
        longest = std::max(longest, line.size() - (line.endsWith('\r') ? 1 : 0));
    return longest;
}

// The content lines of text, unfolded on the octets as RFC 5545 reads them,
// hold the item's texts whole.
void ExpectUnfoldedWhole(const QByteArray& text, const FoldCase& c) {
    // Joining the octets before decoding allows a server to fold even inside a character; decoding
    // first would turn both halves into replacement characters.
    QByteArray unfolded = text;
    unfolded.replace("\r\n ", "").replace("\r\n\t", "");
    const QString lines = QString::fromUtf8(unfolded);
    EXPECT_FALSE(lines.contains(u'?') || lines.contains(QChar::ReplacementCharacter)) << text.toStdString();
    // The line breaks on both sides make the match cover the whole content line, so a text cut
    // short or extended fails.
    EXPECT_TRUE(lines.contains(QStringLiteral("\r\nSUMMARY:") + c.subject + QStringLiteral("\r\n")))
        << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("\r\nDESCRIPTION:") + c.body + QStringLiteral("\r\n")))
        << text.toStdString();
}

}  // namespace

TEST(CalDavText, LinesFoldAtWholeCharactersWithinSeventyFiveOctets) {
    for (const FoldCase& c : FoldCases())
        for (const bool recurring : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (recurring ? ", recurring" : ""));
            const QString text = EventText(FoldItem(c, recurring), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
            EXPECT_LE(LongestLine(text.toUtf8()), 75) << text.toStdString();
            ExpectUnfoldedWhole(text.toUtf8(), c);
            CalendarItem back;
            ASSERT_TRUE(ReadEvent(text, back));
            EXPECT_EQ(back.Subject, c.subject);
            EXPECT_EQ(back.Body, c.body);
        }
}

// What the server stores and hands to every other client: it folds its
// answer its own way, so only the texts are compared.
TEST_F(CalDav, TextsFoldedAtWholeCharactersReachTheServerWhole) {
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    CalendarFolder* cal = Calendar(store, "Arbeit");
    ASSERT_NE(cal, nullptr);
    for (const FoldCase& c : FoldCases())
        for (const bool recurring : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (recurring ? ", recurring" : ""));
            CalendarItem item = FoldItem(c, recurring);
            ASSERT_EQ(cal->Save(item), StoreResult::Done);
            // The test sets no href itself but relies on Save to fill it in. The GET then shows
            // the stored octets, before ReadEvent has interpreted them.
            const CalDavStore::Reply got = store.Request("GET", item.href, {}, {});
            ASSERT_EQ(got.result, StoreResult::Done);
            ExpectUnfoldedWhole(got.body, c);
            CalendarItem back;
            ASSERT_TRUE(ReadEvent(QString::fromUtf8(got.body), back));
            EXPECT_EQ(back.Subject, c.subject);
            EXPECT_EQ(back.Body, c.body);
            // Leaves the calendar empty for the next pass and for later tests, as the server runs
            // on for the whole suite.
            EXPECT_EQ(cal->Delete(item), StoreResult::Done);
        }
}

TEST_F(CalDav, TwoCalendarsAreListedAndBoundByTheirIdentities) {
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    ASSERT_EQ(store.FolderCount(), 1);
    // Folders count from 1: Item(1) is the account, which holds the calendars but is none itself.
    CalendarFolder* account = store.Item(1);
    EXPECT_EQ(account->FolderPath(), "anna@127.0.0.1");
    EXPECT_FALSE(account->IsCalendar());
    ASSERT_EQ(account->FolderCount(), 2);
    QStringList paths;
    for (int i = 1; i <= 2; ++i) paths << account->Item(i)->FolderPath();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"anna@127.0.0.1\\Arbeit", "anna@127.0.0.1\\Privat"}));
    EXPECT_EQ(account->Item(3), nullptr);

    CalendarFolder* work = Calendar(store, "Arbeit");
    ASSERT_NE(work, nullptr);
    // This store binds the calendar by its two identities, without a Connect call before. Both
    // have to fit: an unknown folder or another account gives null.
    CalDavStore other(Settings());
    CalendarFolder* bound = other.GetFolderFromID(work->EntryID(), work->StoreID());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->Name(), "Arbeit");
    EXPECT_EQ(other.GetFolderFromID("/anna/gibtesnicht/", work->StoreID()), nullptr);
    EXPECT_EQ(other.GetFolderFromID(work->EntryID(), "bert@127.0.0.1"), nullptr);
}

TEST_F(CalDav, ItemsGoInAndComeBackWithTheirPatternAndAreDeletedOnlyAsRead) {
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    CalendarFolder* cal = Calendar(store, "Privat");
    ASSERT_NE(cal, nullptr);

    // iCalendar text has to escape the comma, the semicolon and the line break, so comparing
    // subject and body after reading checks writing and reading together.
    CalendarItem day = Timed("Besprechung, \"Team\"; Raum", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 90);
    day.Location = "Haus 2";
    day.Body = "vAE Zeile 1\r\nZeile 2";
    day.Categories = "Termin";
    ASSERT_EQ(cal->Save(day), StoreResult::Done);
    CalendarItem allDay;
    allDay.Subject = "Urlaub";
    allDay.AllDayEvent = true;
    allDay.Start = QDateTime(QDate(2024, 3, 6), QTime(0, 0));
    allDay.End = allDay.Start;
    ASSERT_EQ(cal->Save(allDay), StoreResult::Done);
    CalendarItem weekly = Timed("Frühdienst", QDateTime(QDate(2024, 3, 4), QTime(6, 0)), 120);
    weekly.Body = "vAW ";
    RecurrencePattern& p = weekly.GetRecurrencePattern();
    p.RecurrenceType = 1;
    p.Interval = 1;
    p.DayOfWeekMask = 62;
    p.PatternStartDate = QDate(2024, 3, 4);
    p.PatternEndDate = QDate(2024, 12, 31);
    weekly.Duration = 120;
    ASSERT_EQ(cal->Save(weekly), StoreResult::Done);
    // The same identity again is refused, and nothing is overwritten.
    CalendarItem again = day;
    // The copy was taken after day was saved, so it names the same event; the three items counted
    // below show that no second one arose.
    EXPECT_NE(cal->Save(again), StoreResult::Done);

    QVector<CalendarItem> items;
    ASSERT_EQ(cal->Items(items), StoreResult::Done);
    ASSERT_EQ(items.size(), 3);
    // By start the series of 4 March comes first, then the appointment of 5 March and the holiday
    // of 6 March, whatever order the server answers in.
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.Start < b.Start; });
    EXPECT_EQ(items[0].Subject, "Frühdienst");
    EXPECT_TRUE(items[0].IsRecurring);
    EXPECT_EQ(items[0].pattern.RecurrenceType, 1);
    EXPECT_EQ(items[0].pattern.DayOfWeekMask, 62);
    EXPECT_EQ(items[0].pattern.PatternEndDate, QDate(2024, 12, 31));
    EXPECT_EQ(items[0].Duration, 120);
    EXPECT_EQ(items[1].Subject, day.Subject);
    EXPECT_EQ(items[1].Start, day.Start);  // a timed item at midnight stays timed
    EXPECT_FALSE(items[1].AllDayEvent);
    EXPECT_EQ(items[1].Body, day.Body);
    EXPECT_EQ(items[1].Location, "Haus 2");
    EXPECT_EQ(items[1].Categories, "Termin");
    EXPECT_TRUE(items[2].AllDayEvent);
    EXPECT_EQ(items[2].Start.date(), QDate(2024, 3, 6));
    EXPECT_TRUE(items[2].LastModificationTime.isValid());

    // Another client changes the item after it was read: its deletion is refused.
    CalendarItem changed = items[1];
    changed.Subject = "geändert";
    // This PUT goes past Save, so items[1] still holds the state from before the change, and
    // Delete has to answer Changed rather than remove the newer version.
    const CalDavStore::Reply put = store.Request("PUT", changed.href, EventText(changed, fixedNow).toUtf8(),
                                                 {"Content-Type: text/calendar; charset=utf-8"});
    ASSERT_EQ(put.result, StoreResult::Done);
    EXPECT_EQ(cal->Delete(items[1]), StoreResult::Changed);
    EXPECT_EQ(cal->Delete(items[2]), StoreResult::Done);
    EXPECT_EQ(cal->Delete(items[2]), StoreResult::Changed);  // gone already
    // Reading again fetches the current state of the changed item, so it and the series can now be
    // deleted.
    ASSERT_EQ(cal->Items(items), StoreResult::Done);
    EXPECT_EQ(items.size(), 2);
    for (const CalendarItem& item : items) EXPECT_EQ(cal->Delete(item), StoreResult::Done);
}

TEST_F(CalDav, RefusalsAreReportedWithoutThePassword) {
    CalDavStore wrong(Settings("falsch"));
    EXPECT_EQ(wrong.Connect(), StoreResult::LoginRefused);
    EXPECT_EQ(wrong.FolderCount(), 0);

    qunsetenv("SSL_CERT_FILE");  // the test CA is not trusted then
    CalDavStore untrusted(Settings());
    EXPECT_EQ(untrusted.Connect(), StoreResult::CertificateRefused);
    // Set again before the next stores are made, so that their failures come from the connection
    // and not from the certificate.
    qputenv("SSL_CERT_FILE", (certs->path() + "/ca.pem").toUtf8());

    int stoppedPort = 0;
    {
        // The second server only yields a port number: it ends with this block, and nothing
        // answers on stoppedPort afterwards.
        QTemporaryDir folder;
        PeerProcess second;
        const QString c = certs->path() + u'/';
        ASSERT_TRUE(second.StartScript(
            "caldav_server.py", {folder.path(), c + "server.pem", c + "server.key", "anna", kPassword, "A"}));
        stoppedPort = second.port();
    }
    CalDavStore gone(Settings(kPassword, stoppedPort));
    EXPECT_EQ(gone.Connect(), StoreResult::NoConnection);

    // Built by hand because Settings gives an https address; the password has to be inverted here
    // as it is there.
    CalDavStore plain({"http://127.0.0.1:1/", "anna", InvertWideChars(kPassword)});
    EXPECT_EQ(plain.Connect(), StoreResult::NoConnection);
    EXPECT_FALSE(IsCalendarServerAddress("https://anna:x@127.0.0.1/"));
    for (StoreResult r : {StoreResult::NoConnection, StoreResult::LoginRefused,
                          StoreResult::CertificateRefused, StoreResult::NoCalendar, StoreResult::Changed,
                          StoreResult::NoItemsTaken, StoreResult::SlowDown, StoreResult::Failed}) {
        EXPECT_FALSE(StoreResultText(r).isEmpty());
        EXPECT_FALSE(StoreResultText(r).contains(kPassword));
    }
}

TEST(CalDavRule, PatternsAndRulesMapBothWays) {
    struct Case {
        // The mask adds up weekdays from Sunday 1 to Saturday 64. Instance 5 means the last such
        // weekday of the month and becomes -1 in the rule. The yearly types 5 and 6 count their
        // interval in months, so 12 turns into INTERVAL=1.
        int type, interval, mask, dayOfMonth, instance, month;
        const char* rule;
    };
    const QDate start(2024, 3, 4);  // a Monday
    const Case cases[] = {
        {0, 2, 0, 0, 0, 0, "FREQ=DAILY;INTERVAL=2"},
        {1, 1, 62, 0, 0, 0, "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,TU,WE,TH,FR"},
        {1, 1, 1, 0, 0, 0, "FREQ=WEEKLY;INTERVAL=1;BYDAY=SU"},
        {2, 1, 0, 4, 0, 0, "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=4"},
        {3, 1, 2, 0, 1, 0, "FREQ=MONTHLY;INTERVAL=1;BYDAY=1MO"},
        {3, 2, 32, 0, 5, 0, "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR"},
        {5, 12, 0, 4, 0, 3, "FREQ=YEARLY;INTERVAL=1;BYMONTH=3;BYMONTHDAY=4"},
        {6, 12, 2, 0, 1, 3, "FREQ=YEARLY;INTERVAL=1;BYMONTH=3;BYDAY=1MO"},
    };
    for (const Case& c : cases) {
        RecurrencePattern p;
        p.RecurrenceType = c.type;
        p.Interval = c.interval;
        p.DayOfWeekMask = c.mask;
        p.DayOfMonth = c.dayOfMonth;
        p.Instance = c.instance;
        p.MonthOfYear = c.month;
        // Without an end date the rule gets no UNTIL, and reading such a rule gives 31.12.4500 as
        // the end.
        p.NoEndDate = true;
        EXPECT_EQ(RRuleOfPattern(p, start), c.rule);
        const RecurrencePattern back = PatternOfRRule(c.rule, start);
        EXPECT_EQ(back.RecurrenceType, c.type) << c.rule;
        EXPECT_EQ(back.Interval, c.interval) << c.rule;
        EXPECT_EQ(back.DayOfWeekMask, c.mask) << c.rule;
        EXPECT_EQ(back.Instance, c.instance) << c.rule;
        EXPECT_EQ(back.PatternEndDate, QDate(4500, 12, 31)) << c.rule;
    }
    // An UNTIL in UTC is an instant: its day is the local one.
    const QString utcUntil =
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)).toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
    // One hour ahead of UTC, the local 23:59:59 is written as 20241231T225959Z and still has to
    // read back as 31 December.
    EXPECT_EQ(PatternOfRRule("FREQ=WEEKLY;UNTIL=" + utcUntil, start).PatternEndDate, QDate(2024, 12, 31));
    EXPECT_EQ(PatternOfRRule("FREQ=WEEKLY;UNTIL=20241231T235959", start).PatternEndDate, QDate(2024, 12, 31));
    EXPECT_EQ(PatternOfRRule("FREQ=WEEKLY;UNTIL=20241231", start).PatternEndDate, QDate(2024, 12, 31));
    // A rule that ends after a number of occurrences is not turned into a pattern; type -1 marks
    // it, a value none of the cases above uses.
    EXPECT_EQ(PatternOfRRule("FREQ=DAILY;COUNT=3", start).RecurrenceType, -1);
}
