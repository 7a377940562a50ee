/*
 * Checks that events get the UTC offset in force at their own date, mostly by comparing the
 * reader's starts with results worked out in Python. Event() and CalendarText() build a file,
 * Starts() reads it into a map from summary to start, and PeerUtcStarts() makes the same map with
 * Python's icalendar package, so the two can be compared directly. One test goes through a CalDAV
 * store instead, and the last two take their expected instants from a support script and from
 * dateutil. Python with these packages must be installed, and summaries must be unique within a
 * file, since they are the keys.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "exchange/caldavevent.h"
#include "exchange/caldavfixture.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendaryearlyrule.h"
#include "exchange/peerlines.h"

namespace {

// A zone with its whole history, as some calendar programs write it: many
// observances, rules that ended long ago, one-off changes by RDATE.
const QString kBritishHistory = QStringLiteral(
    "BEGIN:VTIMEZONE\r\nTZID:%1\r\n"
    "BEGIN:STANDARD\r\nDTSTART:18471201T000000\r\nTZOFFSETFROM:-000115\r\nTZOFFSETTO:+0000\r\nEND:"
    "STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19180324T020000\r\nRRULE:FREQ=YEARLY;UNTIL=19190323T020000Z;BYMONTH=3;BYDAY="
    "4SU\r\n"
    "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19180930T030000\r\nRDATE:19190929T030000\r\nTZOFFSETFROM:+0100\r\n"
    "TZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19680218T020000\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19711031T030000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19720319T020000\r\nRRULE:FREQ=YEARLY;UNTIL=19800316T020000Z;BYMONTH=3;BYDAY="
    "3SU\r\n"
    "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19721029T030000\r\nRRULE:FREQ=YEARLY;UNTIL=19801026T020000Z;BYMONTH=10;BYDAY=-"
    "1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19810329T010000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19811025T020000\r\nRRULE:FREQ=YEARLY;UNTIL=19951022T010000Z;BYMONTH=10;BYDAY="
    "4SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19961027T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n");

// Berlin as a single observance from 1893: the file says nothing about summer time.
const QString kBerlinSince1893 = QStringLiteral(
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:18930401T000000\r\n"
    "TZOFFSETFROM:+005328\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");

// The start text doubles as the summary, under which Starts() and PeerUtcStarts() return the
// event, so two events with the same start in one file would collapse into one. n keeps the UIDs
// apart. tzid is added unquoted and must not contain a colon or semicolon.
QString Event(int n, const QString& tzid, const QString& start) {
    return QStringLiteral(
               "BEGIN:VEVENT\r\nUID:z%1\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:%2\r\nDTSTART;TZID=")
               .arg(QString::number(n), start) +
           tzid + u':' + start + QStringLiteral("\r\nDURATION:PT1H\r\nEND:VEVENT\r\n");
}

// zone may be empty, for an event whose TZID has no VTIMEZONE in the file. Both parts bring their
// own line ends.
QString CalendarText(const QString& zone, const QString& events) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Zonen//DE\r\n") + zone + events +
           QStringLiteral("END:VCALENDAR\r\n");
}

// Summary → start ("DD.MM.YYYY HH:MM") in the zone pc.
QMap<QString, QString> Starts(const QString& text, const IcsZone& pc) {
    IcsStores stores;
    EXPECT_EQ(ReadIcsBytes(text.toUtf8(), QStringLiteral("/tmp/z.ics"), stores), IcsReadStatus::Read);
    QMap<QString, QString> out;
    // The summary is 70 characters from position 183, padded and therefore trimmed; the start is
    // 16 characters from position 30. A later event with the same summary replaces the earlier
    // one.
    for (const QString& record : ListIcsEvents(stores, pc).records)
        out.insert(record.mid(183, 70).trimmed(), record.mid(30, 16));
    return out;
}

// Summary → UTC start as python3-icalendar reads the file.
QMap<QString, QString> PeerUtcStarts(const QString& text) {
    // The script prints summary|start for each event, with the start converted to UTC and written
    // in the same form as in a record. Everything after the first | is the value.
    QMap<QString, QString> out;
    for (const QString& line : PeerLines(
             QStringLiteral(
                 "import datetime, re, sys, icalendar\n"
                 "text = open(sys.argv[1], 'rb').read()\n"
                 "# This icalendar release cannot expand a zone rule whose UNTIL is in UTC; the rules here\n"
                 "# end far from any change, so a local UNTIL ends them alike.\n"
                 "text = re.sub(rb'(UNTIL=\\d{8}T\\d{6})Z', rb'\\1', text)\n"
                 "for e in icalendar.Calendar.from_ical(text).walk('VEVENT'):\n"
                 "    d = e.decoded('DTSTART').astimezone(datetime.timezone.utc)\n"
                 "    print(str(e.get('SUMMARY')) + '|' + d.strftime('%d.%m.%Y %H:%M'))\n"),
             text.toUtf8()))
        out.insert(line.section(u'|', 0, 0), line.section(u'|', 1));
    return out;
}

// Each date needs a different part of the history. On 15 January 1970 +0100 was in force, from 18
// February 1968 to 31 October 1971, so 12:00 is 11:00 UTC although it is winter. 1 December 1919
// needs the change given by RDATE. 01:30 on 31 March 2024 is skipped in London.
const QStringList kHistoryDates = {"19180701T120000", "19191201T120000", "19700115T120000", "19750701T120000",
                                   "19751201T120000", "19900701T120000", "19901201T120000", "20241023T150000",
                                   "20241215T090000", "20240331T013000"};

}  // namespace

TEST(IcsZoneHistory, EveryObservanceCountsAtItsOwnDatesAsThePeerReadsThem) {
    // Under an id of its own the file's observances decide; as Europe/London the system's zone database.
    for (const QString tzid : {QStringLiteral("Britische Zeit"), QStringLiteral("Europe/London")}) {
        SCOPED_TRACE(tzid.toStdString());
        QString events;
        for (int i = 0; i < kHistoryDates.size(); ++i) events += Event(i, tzid, kHistoryDates[i]);
        const QString text = CalendarText(kBritishHistory.arg(tzid), events);
        const QMap<QString, QString> peer = PeerUtcStarts(text);
        // Without this check two empty maps would compare equal, and the test would pass with
        // nothing read.
        ASSERT_EQ(peer.size(), kHistoryDates.size());
        // With UTC as the viewing zone, Starts() returns the instants in the form the peer prints
        // them.
        EXPECT_EQ(Starts(text, IcsZone::OfQt(QTimeZone::utc())), peer);
    }
}

TEST(IcsZoneHistory, KnownZoneIdsFollowTheSystemDatabaseOnABerlinWorkstation) {
    const IcsZone berlin = IcsZone::OfQt(QTimeZone("Europe/Berlin"));
    struct Case {
        const char* what;
        QString text;
        const char* start;  // on the Berlin workstation
    };
    // London is at +1 on 23 October, so 15:00 is 14:00Z and 16:00 in Berlin. The Berlin block
    // knows only +0100; following it in July would turn 10:00 into 09:00Z and show 11:00.
    // US/Eastern is at -4 in July, so 10:00 is 14:00Z and 16:00 in Berlin.
    const Case cases[] = {
        {"London with its whole history, in BST",
         CalendarText(kBritishHistory.arg(QStringLiteral("Europe/London")),
                      Event(1, QStringLiteral("Europe/London"), QStringLiteral("20241023T150000"))),
         "23.10.2024 16:00"},
        {"Berlin with one observance from 1893, in summer",
         CalendarText(kBerlinSince1893,
                      Event(1, QStringLiteral("Europe/Berlin"), QStringLiteral("20240715T100000"))),
         "15.07.2024 10:00"},
        {"Berlin with one observance from 1893, in winter",
         CalendarText(kBerlinSince1893,
                      Event(1, QStringLiteral("Europe/Berlin"), QStringLiteral("20240115T100000"))),
         "15.01.2024 10:00"},
        // A link of the zone database, and no VTIMEZONE at all.
        {"US/Eastern",
         CalendarText(QString(), Event(1, QStringLiteral("US/Eastern"), QStringLiteral("20240715T100000"))),
         "15.07.2024 16:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each text holds a single event, so the first entry is the only one.
        EXPECT_EQ(Starts(c.text, berlin).first(), c.start);
    }
}

namespace {

// TEST_F takes its suite name from the fixture class, so this empty subclass gives the test a name
// of its own while keeping what CalDavTest sets up.
class CalDavZones : public CalDavTest {};

}  // namespace

TEST_F(CalDavZones, TheCalendarReaderTakesTheZoneInForceAtTheEvent) {
    // The test programs fix the workstation in Berlin, whatever the machine's zone.
    ASSERT_EQ(QTimeZone::systemTimeZone().id(), QByteArray("Europe/Berlin"));
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    CalendarFolder* cal = Calendar(store, "Arbeit");
    ASSERT_NE(cal, nullptr);
    // The first id is one the system does not know, so the block in the file decides. The second
    // is known, and its block, which lacks summer time, must not decide.
    const struct {
        const char* name;
        QString text;
    } bodies[] = {
        {"london.ics",
         CalendarText(kBritishHistory.arg(QStringLiteral("Britische Zeit")),
                      Event(1, QStringLiteral("Britische Zeit"), QStringLiteral("20241023T150000")))},
        {"berlin.ics", CalendarText(kBerlinSince1893, Event(2, QStringLiteral("Europe/Berlin"),
                                                            QStringLiteral("20240715T100000")))},
    };
    for (const auto& b : bodies) {
        // If-None-Match: * lets the PUT succeed only if nothing is stored under that name yet, so
        // an older copy cannot be taken for this one.
        const CalDavStore::Reply put = store.Request(
            "PUT", cal->EntryID() + QLatin1String(b.name), b.text.toUtf8(),
            {QByteArray("Content-Type: text/calendar; charset=utf-8"), QByteArray("If-None-Match: *")});
        ASSERT_EQ(put.result, StoreResult::Done) << put.status << put.body.constData();
    }
    QVector<CalendarItem> items;
    ASSERT_EQ(cal->Items(items), StoreResult::Done);
    QMap<QString, QDateTime> starts;
    // The subject is the start text that Event() wrote as the summary, so the order in which
    // Items() returns the two does not matter.
    for (const CalendarItem& item : items) starts.insert(item.Subject, item.Start);
    // A QDateTime built without a zone is local time, which the check at the top has fixed as
    // Berlin. 15:00 at +1 is 14:00Z, and 16:00 there.
    EXPECT_EQ(starts.value("20241023T150000"), QDateTime(QDate(2024, 10, 23), QTime(16, 0)));
    // Taking the block's +0100 in July would give 11:00.
    EXPECT_EQ(starts.value("20240715T100000"), QDateTime(QDate(2024, 7, 15), QTime(10, 0)));
}

TEST(IcsZoneHistory, RulesOtherProgramsWriteGiveTheZoneDatabasesInstants) {
    // Zones with yearly rules on fixed dates, "weekday on or after day d",
    // changes at midnight and a skipped day, written under ids the database
    // does not know, so that only the file's rules count.
    const QStringList zones{"Asia/Karachi",  "Africa/Cairo",  "Asia/Tehran",
                            "Europe/Moscow", "Europe/London", "America/Santiago",
                            "America/Nuuk",  "Asia/Shanghai", "Pacific/Apia"};
    // The directory is deleted when dir goes out of scope, so dir has to live until ReadIcsFile()
    // has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zonen.ics"));
    QProcess py;
    // The script gets the path and the zone names. Its output is one line for each event,
    // summary|UTC start, and a last line with the forms of rule it wrote.
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{SupportScript(QStringLiteral("zone_rules.py")), path} + zones);
    // -1 waits without a time limit. The result is also false if Python could not be started.
    ASSERT_TRUE(py.waitForFinished(-1));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    // Empty parts are skipped because a line break at the end of the output would leave an empty
    // last entry, and the last entry is taken off below as the line of forms.
    QStringList expected = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(expected.isEmpty());
    // Every form the rules take was written at least once.
    const QString forms = expected.takeLast();
    // If the zones came to need fewer forms, all starts could still match with a form left
    // untested; this check would show it.
    for (const char* form : {"bare=", "fixed=", "monthday=", "yearday=", "window=", "lastwindow=",
                             "yearwindow=", "nth=", "last=", "COUNT=", "UNTIL="})
        EXPECT_TRUE(forms.contains(QLatin1String(form))) << form << " " << forms.toStdString();

    IcsStores stores;
    ASSERT_EQ(ReadIcsFile(path, stores), IcsReadStatus::Read);
    QMap<QString, QString> starts;
    for (const QString& record : ListIcsEvents(stores, IcsZone::OfQt(QTimeZone::utc())).records)
        starts.insert(record.mid(183, 70).trimmed(), record.mid(30, 16));
    // An event that is lost, or two with the same summary, would make the map smaller than the
    // list.
    ASSERT_EQ(starts.size(), expected.size());
    // The differences are gathered first, so one failure tells how many there are and shows up to
    // 20 of them. A missing summary gives an empty start and is listed too.
    QStringList wrong;
    for (const QString& line : expected) {
        const QString summary = line.section(u'|', 0, 0), utc = line.section(u'|', 1);
        if (starts.value(summary) != utc)
            wrong << summary + ": " + starts.value(summary) + " instead of " + utc;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, e.g.\n"
                                 << wrong.mid(0, 20).join(u'\n').toStdString();
}

TEST(IcsYearlyRule, ExpandsAsDateutilDoes) {
    // Rules whose DTSTART is one of their days (where dateutil and RFC 5545 agree on COUNT).
    const struct {
        // DTSTART of the rule. What the rule leaves open comes from it: plain FREQ=YEARLY from
        // 19900101T000000 means 1 January at 00:00 every year.
        const char* start;
        // From 29 February with COUNT=4, years without that day are not counted: 1992, 1996, 2000
        // and 2004. BYMONTHDAY and BYDAY together keep the days that meet both: 8 to 14 October
        // with MO,SU gives one Monday and one Sunday a year, in 1990 the 8th and the 14th.
        const char* rule;
    } rules[] = {
        {"19900325T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"},
        {"19900101T000000", "FREQ=YEARLY"},
        {"19920229T120000", "FREQ=YEARLY;COUNT=4"},
        {"19900415T000000", "FREQ=YEARLY;BYMONTH=4,9;BYMONTHDAY=15;INTERVAL=3"},
        {"19901008T030000",
         "FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=8,9,10,11,12,13,14;BYDAY=MO,SU;UNTIL=20101231T000000Z"},
        {"19900101T010000", "FREQ=YEARLY;BYYEARDAY=1,-1,100;COUNT=40"},
        {"19901230T000000", "FREQ=YEARLY;BYYEARDAY=-10,-9,-8,-7,-6,-5,-4;BYDAY=SU"},
        {"19900107T000000", "FREQ=YEARLY;BYDAY=1SU,-1SA,20WE"},
        {"19900129T000000", "FREQ=YEARLY;BYMONTH=1,2;BYMONTHDAY=-3,29;BYDAY=MO,TU,WE,TH,FR"},
        {"19900325T000000", "FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYMONTHDAY=-7,-6,-5,-4,-3,-2,-1;COUNT=12"},
    };
    // Prints one line for each rule, with its instants before 2041. Z is removed because dateutil
    // wants UNTIL without a zone when the start has none. The condition only filters; an open rule
    // ends by itself at the last year datetime can hold.
    QString script = QStringLiteral(
        "import datetime\nfrom dateutil import rrule\n"
        "end = datetime.datetime(2041, 1, 1)\n"
        "def show(start, rule):\n"
        "    first = datetime.datetime.strptime(start, '%Y%m%dT%H%M%S')\n"
        "    rule = rule.replace('Z', '')\n"
        "    print(','.join(d.strftime('%Y%m%dT%H%M') for d in rrule.rrulestr(rule, dtstart=first) if d < "
        "end))\n");
    // Start and rule go into single-quoted Python strings, so neither may contain a quote.
    for (const auto& r : rules)
        script += QStringLiteral("show('%1', '%2')\n").arg(QLatin1String(r.start), QLatin1String(r.rule));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    ASSERT_TRUE(py.waitForFinished(-1));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    // Empty parts are kept here, so that line i still belongs to rule i if a rule prints nothing.
    const QStringList peer = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n');
    int i = 0;
    for (const auto& r : rules) {
        SCOPED_TRACE(r.rule);
        YearlyRule rule;
        ASSERT_TRUE(
            YearlyRule::Parse(QString::fromLatin1(r.rule), ParseStamp(QString::fromLatin1(r.start)), rule));
        QStringList ours;
        // Covers the same years as the script. Years before the start must give nothing, such as
        // 1990 and 1991 for the rule from 1992. The loop applies until itself, with that instant
        // included, while COUNT needs no check here. left(13) drops the seconds, which the script
        // does not print.
        for (int year = 1990; year <= 2040; ++year)
            for (const qint64 at : rule.InYear(year))
                if (!rule.hasUntil || at <= rule.until)
                    ours << FormatStamp(StampOfMinutes(at), StampForm::DateTime).left(13);
        EXPECT_EQ(ours.join(u','), peer.value(i++));
    }
    // Parts no zone rule uses are refused rather than misread.
    YearlyRule refused;
    // Passing over BYSETPOS would make every Sunday in March a change, and reading MONTHLY as
    // YEARLY would lose most of the rule's days.
    EXPECT_FALSE(YearlyRule::Parse(u"FREQ=YEARLY;BYMONTH=3;BYDAY=SU;BYSETPOS=-1", Stamp{}, refused));
    EXPECT_FALSE(YearlyRule::Parse(u"FREQ=MONTHLY;BYDAY=-1SU", Stamp{}, refused));
}
