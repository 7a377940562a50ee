/*
 * Exercises the export of an employee's appointments into a CalDAV calendar, with the change log
 * and the table of calendars that belong to it. The export tests supply slots as text, run
 * ExportOneTimeDays or ExportRecurring and compare the returned counts with what reached the
 * server. A repeated export deletes what the earlier one wrote and writes it anew, but leaves a
 * foreign item alone. The fixture empties the shared calendar before each test; tests that need
 * refusals or unusual answers start a server of their own.
 */
#include "exchange/directexchange.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/catalogue.h"
#include "exchange/caldavfixture.h"
#include "exchange/calendarchoice.h"
#include "platform/clock.h"
#include "support/qtprinters.h"

namespace {

const StringList kKinds{"Termin", "Intern", "Schulung", "Gleitzeit", "Urlaub"};

class DirectExchange : public CalDavTest {
  protected:
    void SetUp() override {
        // The base has to run first: it sets SSL_CERT_FILE, without which the store refuses the
        // server's certificate.
        CalDavTest::SetUp();
        store = std::make_unique<CalDavStore>(Settings());
        ASSERT_EQ(store->Connect(), StoreResult::Done);
        calendar = Calendar(*store, "Arbeit");
        ASSERT_NE(calendar, nullptr);
        // The server keeps items from one test to the next, while the counts and positions checked
        // in the tests assume an empty calendar.
        QVector<CalendarItem> items;
        ASSERT_EQ(calendar->Items(items), StoreResult::Done);
        for (const CalendarItem& item : items) ASSERT_EQ(calendar->Delete(item), StoreResult::Done);
    }
    QVector<CalendarItem> Items() {
        QVector<CalendarItem> items;
        // ASSERT cannot be used here, since it returns without a value. Sorting by start lets the
        // tests address items by position.
        EXPECT_EQ(calendar->Items(items), StoreResult::Done);
        std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.Start < b.Start; });
        return items;
    }

    std::unique_ptr<CalDavStore> store;
    // Found in the folder tree of store, so it is used only while store lives.
    CalendarFolder* calendar = nullptr;
};

}  // namespace

TEST_F(DirectExchange, ADayExportedTwiceKeepsOneCopyBesideAForeignEvent) {
    // A slot is a kind letter, start and end as hhmm, and a text up to "#": E08000900Besprechung
    // runs from 08:00 to 09:00. BERT's line of the same day has to stay out, which leaves ANNA's
    // three slots to write.
    WriteDataFile("dv202403.vld", {"20240305ANNA=E08000900Besprechung#U01150130Urlaub#I10001100~geheim#",
                                   "20240305BERT=E08000900Bert#"});
    WriteDataFile("de202403.vld", {"20240305ANNA08000900---E=Raum 4$§vOE Zeile$§zwei"});
    CalendarItem foreign = Timed("Fremd", QDateTime(QDate(2024, 3, 5), QTime(12, 0)), 30);
    ASSERT_EQ(calendar->Save(foreign), StoreResult::Done);
    // The dated entry picks the day to export; "wdhterm_ANNA" stands for the recurring
    // appointments and adds nothing to these counts.
    const QStringList table{"20240305ANNA=20240312_10h30", "wdhterm_ANNA"};
    ExportInput in{"ANNA", false, kKinds};

    ExchangeCounts first = ExportOneTimeDays(session(), *calendar, in, table);
    EXPECT_EQ(first.result, StoreResult::Done);
    EXPECT_EQ(first.deleted, 0);
    EXPECT_EQ(first.written, 3);
    // The second run deletes the three items of the first and writes them again; with the foreign
    // one the calendar then holds four.
    ExchangeCounts second = ExportOneTimeDays(session(), *calendar, in, table);
    EXPECT_EQ(second.deleted, 3);
    EXPECT_EQ(second.written, 3);

    const QVector<CalendarItem> items = Items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0].AllDayEvent);
    EXPECT_EQ(items[0].Subject, "Urlaub");
    EXPECT_EQ(items[1].Subject, "Besprechung");
    // The detail line in de202403.vld gives the place up to the first "$§" and the body after it,
    // where a further "$§" becomes a line break.
    EXPECT_EQ(items[1].Location, "Raum 4");
    EXPECT_EQ(items[1].Body,
              "vAE Zeile\r\nzwei");  // an imported item's detail goes back with its marker turned
    EXPECT_EQ(items[1].Categories, "Termin");
    EXPECT_EQ(items[2].Subject, "ausgeblendet");  // private, and the employee has a password
    EXPECT_EQ(items[2].Location, "ausgeblendet");
    EXPECT_EQ(items[2].Body, "vAE ausgeblendet");
    EXPECT_EQ(items[3].Subject, "Fremd");

    in.showsPrivate = true;
    ASSERT_EQ(ExportOneTimeDays(session(), *calendar, in, table).written, 3);
    // With private items shown, the slot goes out under its own text and keeps the "~" in front.
    EXPECT_EQ(Items()[2].Subject, "~geheim");
}

TEST_F(DirectExchange, AnAppointmentInTheSkippedHourGoesInWithItsLength) {
    // 31.03.2024: 02:00 to 03:00 does not exist on the Berlin workstation.
    WriteDataFile("dv202403.vld", {"20240331ANNA=E02300330Nachtzug#E01300230Davor#"});
    ASSERT_EQ(ExportOneTimeDays(session(), *calendar, {"ANNA", true, kKinds}, {"20240331ANNA=x"}).written, 2);
    const QVector<CalendarItem> items = Items();
    ASSERT_EQ(items.size(), 2);
    const QDate day(2024, 3, 31);
    EXPECT_EQ(items[0].Subject, "Davor");
    EXPECT_EQ(items[0].Start, QDateTime(day, QTime(1, 30)));
    // The end at 02:30 does not exist; one hour after 01:30 the clock shows 03:30.
    EXPECT_EQ(items[0].End, QDateTime(day, QTime(3, 30)));
    EXPECT_EQ(items[1].Subject, "Nachtzug");
    // The start at 02:30 lies in the gap and moves to 03:30, and the end moves along to 04:30, so
    // the appointment keeps its hour.
    EXPECT_EQ(items[1].Start, QDateTime(day, QTime(3, 30)));
    EXPECT_EQ(items[1].End, QDateTime(day, QTime(4, 30)));
}

TEST_F(DirectExchange, RecurringSlotsGoInWithTheirPatternMonthlyAndEvenWeeksAreCounted) {
    CalendarItem old = Timed("alt", QDateTime(QDate(2023, 1, 2), QTime(8, 0)), 60);
    // ExportRecurring starts the bodies of its own items with "vAW", and the run below counts this
    // item as the one it deleted.
    old.Body = "vAW von früher";
    ASSERT_EQ(calendar->Save(old), StoreResult::Done);
    // Before the usual slot stand the rule and the first and last day as ddmmyyyy: T00, 01032024,
    // 31122024, then E08001000Früh.
    const StringList recurring{
        "ANNA=T000103202431122024E08001000Früh#W700103202431122024E09001000Sonntag#"
        "W110103202431122024E10001100Gerade#M120103202431122024E11001200Monat#"
        "J000103202431122024S12001300Jahr#"};
    const ExchangeCounts c = ExportRecurring(*calendar, {"ANNA", true, kKinds}, recurring);
    EXPECT_EQ(c.result, StoreResult::Done);
    EXPECT_EQ(c.deleted, 1);
    EXPECT_EQ(c.written, 3);
    // The even-week slot "Gerade" and the monthly slot "Monat" are not written, only counted, so 3
    // + 2 gives the 5 slots.
    EXPECT_EQ(c.notWritten, 2);
    EXPECT_EQ(c.slotCount, 5);
    const QVector<CalendarItem> items = Items();
    ASSERT_EQ(items.size(), 3);
    // Each begins on its rule's first day: the Sundays on 03.03., the others on Friday 01.03.
    EXPECT_EQ(items[0].Subject, "Früh");
    EXPECT_EQ(items[0].Start, QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    // T00 goes out as Monday to Friday, 2 + 4 + 8 + 16 + 32 = 62, and W70 as Sunday alone, mask 1.
    EXPECT_EQ(items[0].pattern.DayOfWeekMask, 62);
    EXPECT_EQ(items[0].pattern.PatternEndDate, QDate(2024, 12, 31));
    EXPECT_EQ(items[0].Duration, 120);
    EXPECT_EQ(items[0].Body, "vAW ");
    EXPECT_EQ(items[1].Subject, "Jahr");
    EXPECT_EQ(items[1].Categories, "Schulung");
    EXPECT_EQ(items[1].pattern.RecurrenceType, 5);
    // A yearly pattern counts its interval in months, so 12 means once a year.
    EXPECT_EQ(items[1].pattern.Interval, 12);
    EXPECT_EQ(items[2].Subject, "Sonntag");
    EXPECT_EQ(items[2].Start, QDateTime(QDate(2024, 3, 3), QTime(9, 0)));
    EXPECT_EQ(items[2].pattern.DayOfWeekMask, 1);
}

TEST_F(DirectExchange, AnItemTheServerRefusesIsToldWithItsSlotAndTheRestIsWritten) {
    // A server with a rule of its own refuses what holds "ABLEHNEN" with 400.
    QTemporaryDir folder;
    PeerProcess strict;
    StartRadicale(strict, folder.path(), {"--refuse=ABLEHNEN"});
    CalDavStore server(Settings(kPassword, strict.port()));
    ASSERT_EQ(server.Connect(), StoreResult::Done);
    CalendarFolder* arbeit = Calendar(server, "Arbeit");
    ASSERT_NE(arbeit, nullptr);
    const ExportInput in{"ANNA", true, kKinds};
    WriteDataFile("dv202403.vld", {"20240305ANNA=E08000900Vorher#E10001100ABLEHNEN bitte#E12001300Nachher#",
                                   "20240306ANNA=U01150130ABLEHNEN ganz#E08000900Zweiter Tag#"});
    const StringList recurring{
        "ANNA=W700103202431122024E09001000Sonntag#W200103202431122024E09301000ABLEHNEN Dienstag#"
        "J000103202431122024S12001300Jahr#"};

    const ExchangeCounts days =
        ExportOneTimeDays(session(), *arbeit, in, {"20240305ANNA=x", "20240306ANNA=x"});
    const ExchangeCounts series = ExportRecurring(*arbeit, in, recurring);
    // A refused item does not end the run: the result stays Done and the item goes into refused
    // instead of written. Three of five one-time slots and two of three series get through.
    for (const ExchangeCounts& c : {days, series}) EXPECT_EQ(c.result, StoreResult::Done);
    EXPECT_EQ(days.written, 3);
    EXPECT_EQ(series.written, 2);
    const auto told = [](const ExchangeCounts& c) {
        QStringList out;
        for (const RefusedItem& r : c.refused) out << r.slot + u'|' + r.answer;
        return out;
    };
    EXPECT_EQ(told(days), (QStringList{"05.03.2024 10:00-11:00 ABLEHNEN bitte|HTTP 400: Bad Request",
                                       "06.03.2024 ganztags ABLEHNEN ganz|HTTP 400: Bad Request"}));
    // A series is told with its own first day: the slot begins on Friday 1 March, but its first
    // Tuesday is 5 March.
    EXPECT_EQ(told(series),
              QStringList{"05.03.2024-31.12.2024 09:30-10:00 ABLEHNEN Dienstag|HTTP 400: Bad Request"});
    QVector<CalendarItem> items;
    ASSERT_EQ(arbeit->Items(items), StoreResult::Done);
    QStringList subjects;
    for (const CalendarItem& item : items) subjects << item.Subject;
    subjects.sort();
    // The one-time items are still there although ExportRecurring ran on the same calendar after
    // them.
    EXPECT_EQ(subjects, (QStringList{"Jahr", "Nachher", "Sonntag", "Vorher", "Zweiter Tag"}));
}

// Answers Radicale never gives, from a server that answers each item as its
// summary says: a 429 is waited out as asked (a long wait cut short) and the
// item tried again; a second 429 and a 405 end the run with their own
// message; a 403 names the condition the item failed, and one without such a
// condition ends the run as the 405 does.
TEST_F(DirectExchange, SlowingDownTakingNoItemsAndFailedConditionsAreToldApart) {
    PeerProcess answering;
    const QString c = certs->path() + u'/';
    ASSERT_TRUE(answering.StartScript("caldav_answering.py", {c + "server.pem", c + "server.key"}))
        << answering.error().toStdString();
    CalDavStore server(Settings(kPassword, answering.port()));
    // Bound by its path without a Connect call; the account name serves as the store's identity.
    CalendarFolder* arbeit = server.GetFolderFromID("/anna/arbeit/", server.AccountName());
    ASSERT_NE(arbeit, nullptr);
    const struct {
        // Becomes the text of the middle slot and tells the server what to answer; "Vorher" and
        // "Nachher" around it show whether the run went on.
        const char* summary;
        StoreResult result;
        // 3 means the retry succeeded, 2 that the middle item was refused and "Nachher" still
        // written, 1 that the run ended at the middle item.
        int written;
        qint64 waited;    // seconds
        const char* log;  // the server's PUTs after "Vorher|201"
        const char* refused;
    } cases[] = {
        // The fixed clock stands at 09:30:00 UTC; each wait moves it on.
        {"Belegt Tue, 12 Mar 2024 09:30:20 GMT", StoreResult::Done, 3, 20,
         "Belegt Tue, 12 Mar 2024 09:30:20 GMT|429 Belegt Tue, 12 Mar 2024 09:30:20 GMT|201 Nachher|201", ""},
        {"Belegt 7", StoreResult::Done, 3, 7, "Belegt 7|429 Belegt 7|201 Nachher|201", ""},
        {"Belegt 3600", StoreResult::Done, 3, 30, "Belegt 3600|429 Belegt 3600|201 Nachher|201", ""},
        {"Ueberlastet", StoreResult::SlowDown, 1, 2, "Ueberlastet|429 Ueberlastet|429", ""},
        {"Gesperrt", StoreResult::NoItemsTaken, 1, 0, "Gesperrt|405", ""},
        {"Ungueltig", StoreResult::Done, 2, 0, "Ungueltig|403 Nachher|201",
         "05.03.2024 10:00-11:00 Ungueltig|HTTP 403: valid-calendar-data"},
        {"Doppelt", StoreResult::Done, 2, 0, "Doppelt|403 Nachher|201",
         "05.03.2024 10:00-11:00 Doppelt|HTTP 403: no-uid-conflict /anna/arbeit/alt.ics"},
        // A 403 that names no condition of the item forbids writing at all, whoever logged in.
        {"Verboten", StoreResult::NoItemsTaken, 1, 0, "Verboten|403", ""},
        {"Ohne Recht", StoreResult::NoItemsTaken, 1, 0, "Ohne Recht|403", ""},
    };
    // The server's log grows over the cases, so this marks where the entries of the current one
    // begin.
    qsizetype logged = 0;
    // The first case has to stay first: its date lies 20 seconds after the start of the clock,
    // which is not set back between the cases.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.summary);
        WriteDataFile("dv202403.vld",
                      {QStringLiteral("20240305ANNA=E08000900Vorher#E10001100%1#E12001300Nachher#")
                           .arg(QString::fromUtf8(k.summary))});
        const QDateTime before = Clock::Now();
        const ExchangeCounts counts =
            ExportOneTimeDays(session(), *arbeit, {"ANNA", true, kKinds}, {"20240305ANNA=x"});
        EXPECT_EQ(counts.result, k.result);
        EXPECT_EQ(counts.written, k.written);
        // The wait is read off the program's own clock; for the 3600 seconds asked for it moves on
        // by 30.
        EXPECT_EQ(before.secsTo(Clock::Now()), k.waited);
        QStringList refused;
        for (const RefusedItem& r : counts.refused) refused << r.slot + u'|' + r.answer;
        EXPECT_EQ(refused.join(u' '), QString::fromUtf8(k.refused));
        const QStringList log =
            QString::fromUtf8(server.Request("GET", "/log", {}, {}).body).split(u'\n', Qt::SkipEmptyParts);
        // An item tried again appears twice in the log, for example "Belegt 7|429" and then
        // "Belegt 7|201".
        EXPECT_EQ(log.mid(logged).join(u' '), "Vorher|201 " + QString::fromUtf8(k.log));
        logged = log.size();
    }
}

TEST_F(DirectExchange, TheChangeLogIsReadAndPrunedUnderItsLock) {
    BuildCatalogue(session());
    ChangeLogListing missing = ReadChangeLog(session(), "ANNA");
    EXPECT_EQ(missing.status, ChangeLogStatus::Read);  // created empty
    EXPECT_TRUE(QFile::exists(DataPath("ltANNA.vld")));
    WriteDataFile("ltANNA.vld",
                  {"20240305ANNA=20240312_10h30", "wdhterm_ANNA", "20240307ANNA=20240312_11h00"});
    // The dated lines become days and the "wdhterm" line sets recurringChanged. The lines are kept
    // as read, because they decide later what pruning takes out.
    const ChangeLogListing log = ReadChangeLog(session(), "ANNA");
    EXPECT_EQ(log.days, (QStringList{"05.03.2024", "07.03.2024"}));
    EXPECT_TRUE(log.recurringChanged);

    // Meanwhile another workstation records a new change of the same day.
    WriteDataFile("ltANNA.vld", {"20240305ANNA=20240312_10h30", "wdhterm_ANNA", "20240307ANNA=20240312_11h00",
                                 "20240308ANNA=20240312_11h30"});
    // The lock is the existence of this file, not an open handle: it is closed at once and still
    // blocks the pruning until it is removed.
    QFile lock(DataPath("~ltANNA.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const ChangeLogPruning refused = PruneChangeLog(session(), "ANNA", log.lines);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(RefusalText(refused.refusal), "Datei ist momentan gesperrt ! ( ~ltANNA.vld )");
    // The refusal is handed back to the caller; no message was shown.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    ASSERT_TRUE(QFile::remove(DataPath("~ltANNA.vld")));
    // Only the lines read earlier are taken out. The entry for 8 March came in after that reading,
    // so it has to survive, or its change would never be exported.
    const ChangeLogPruning pruned = PruneChangeLog(session(), "ANNA", log.lines);
    ASSERT_TRUE(pruned.done);
    EXPECT_FALSE(pruned.refusal.Refused());
    EXPECT_EQ(pruned.remaining, QStringList{"20240308ANNA=20240312_11h30"});
    EXPECT_EQ(pruned.remainingDays, QStringList{"08.03.2024"});
    EXPECT_FALSE(QFile::exists(DataPath("~ltANNA.vld")));
    EXPECT_EQ(ChangeLogName(session(), "../x"), "lt.._x.vld");
}

TEST_F(DirectExchange, TheChooserTableBindsByPositionAndAStoppedServerEndsAnExportWithItsCounts) {
    const StringList table = CalendarTableOf(*store);
    ASSERT_EQ(table.Count(), 2);
    // The digits are positions counted from 1, two for the account and two for the calendar in it,
    // so 0102 means Item(1)->Item(2). The server's order decides which one "Arbeit" has, so the
    // test asks the store.
    EXPECT_EQ(table[0], "anna@127.0.0.1\\Arbeit=" +
                            QString(store->Item(1)->Item(1)->Name() == "Arbeit" ? "0101--" : "0102--"));
    EXPECT_EQ(CalendarSelectionProblem(false, table, {}), "Es ist kein Kalender ausgewählt !");
    EXPECT_EQ(CalendarSelectionProblem(true, table, "x"), "Es ist keine Kalender-ID vorhanden !");
    const BoundCalendar bound = OpenChosenCalendar(*store, table, "anna@127.0.0.1\\Privat");
    ASSERT_EQ(bound.binding, CalendarBinding::Bound);
    EXPECT_EQ(bound.folder->Name(), "Privat");
    EXPECT_EQ(OpenChosenCalendar(*store, table, "fehlt").binding, CalendarBinding::NotInList);
    // The name is in the table, but the account has no ninth calendar: that gives Failed, while a
    // name missing from the table gives NotInList.
    StringList broken{"anna@127.0.0.1\\Arbeit=0109--"};
    EXPECT_EQ(OpenChosenCalendar(*store, broken, "anna@127.0.0.1\\Arbeit").binding, CalendarBinding::Failed);

    // The server stops after the first of two days: what was written stays counted.
    WriteDataFile("dv202403.vld",
                  {"20240305ANNA=E08000900Besprechung#", "20240306ANNA=E08000900Zweiter Tag#"});
    CalDavStore again(Settings());
    ASSERT_EQ(again.Connect(), StoreResult::Done);
    CalendarFolder* folder = Calendar(again, "Arbeit");
    ASSERT_NE(folder, nullptr);
    const ExchangeCounts midway = ExportOneTimeDays(session(), *folder, {"ANNA", true, kKinds},
                                                    {"20240305ANNA=x", "20240306ANNA=x"}, [](int done, int) {
                                                        // Stopping the server once the first day is done
                                                        // makes the second fail. From here radicale is null,
                                                        // so Settings() must not be called without a port
                                                        // until the server has been started again.
                                                        if (done == 1) radicale.reset();
                                                    });
    EXPECT_EQ(midway.result, StoreResult::NoConnection);
    EXPECT_EQ(midway.written, 1);

    // A calendar on a server that is gone: nothing is counted, the failure is said.
    const ExchangeCounts c =
        ExportOneTimeDays(session(), *folder, {"ANNA", true, kKinds}, {"20240305ANNA=x"});
    EXPECT_EQ(c.result, StoreResult::NoConnection);
    EXPECT_EQ(c.deleted + c.written, 0);
    // Creates new certificates and a new server; the SetUp of the next test points SSL_CERT_FILE
    // at them and connects to the new port.
    SetUpTestSuite();  // for the tests after this one
}
