/*
 * Feeds calendar texts built in memory to the iCalendar reader and checks what comes out at each
 * stage. Most tests run the same path: Calendar() wraps an event body, ReadIcsBytes() fills an
 * IcsStores with raw lines and properties, ListIcsEvents() turns these into records for a given
 * zone, and DetailOfRecord() and JudgeIcsEvent() go on from one record. Records are fixed-width
 * text, so the tests cut fields out by position, and a change of the layout breaks these
 * positions. The duration, zone and stamp functions are also called directly. The tests share no
 * changing state.
 */
#include "exchange/icalendarreader.h"

#include <gtest/gtest.h>

#include <QDate>

#include "exchange/icalendarevents.h"
#include "exchange/icalendarverdict.h"

namespace {

// The zone in which most starts are expected: UTC+1 in winter and UTC+2 in summer, so 08:00Z on 5
// March reads 09:00. It is named here so that these results do not depend on the machine's own
// zone.
const IcsZone kBerlin = IcsZone::OfQt(QTimeZone("Europe/Berlin"));

// Lines in eventBody and extra need their own CRLF, otherwise the BEGIN or END line that follows
// is glued to the last value. extra goes between VERSION and the event, the place for a VTIMEZONE
// or a property of the calendar itself.
QByteArray Calendar(const QString& eventBody, const QString& extra = QString()) {
    return (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + extra +
            QStringLiteral("BEGIN:VEVENT\r\n") + eventBody +
            QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n"))
        .toUtf8();
}

// The ASSERT macros cannot be used in a function that returns a value, so a refused text only
// marks the test as failed and the stores are still returned. Where a status other than Read is
// expected, call ReadIcsBytes() directly.
IcsStores Read(const QByteArray& bytes) {
    IcsStores s;
    EXPECT_EQ(ReadIcsBytes(bytes, QStringLiteral("/tmp/x.ics"), s), IcsReadStatus::Read);
    return s;
}

// Cuts the start of the first event out of its record, 16 characters from position 30, as in
// "05.03.2024 09:00". With no event, value(0) gives an empty string, so the comparison fails
// instead of the test crashing.
QString StartOf(const IcsStores& s, const IcsZone& pc = kBerlin) {
    return ListIcsEvents(s, pc).records.value(0).mid(30, 16);
}

}  // namespace

TEST(IcsReader, FoldedLongAndOddLinesAreJoinedWholeWithTheirDiagnostics) {
    const QString longText(100, u'x');
    // 75 characters, but more octets and units: the length is told in characters.
    const QString umlauts = QStringLiteral("COMMENT:") + QString(67, u'ä');
    // U+1F600 does not fit into one QChar, so the loop appends it as a string. The line has 8 + 67
    // = 75 characters, but 8 + 67 * 2 = 142 UTF-16 units and 8 + 67 * 4 = 276 octets.
    QString emoji = QStringLiteral("COMMENT:");
    for (int i = 0; i < 67; ++i) emoji += QStringLiteral("\U0001F600");
    // The summary is folded twice, once with a space and once with a tab. Unfolding takes out the
    // line break and just that one character, so the three pieces close up without a gap.
    const IcsStores s =
        Read(Calendar(QStringLiteral("SUMMARY:Jahres\r\n gespr\r\n\täch\r\nDESCRIPTION:") + longText +
                      QStringLiteral("\r\nLOCATION:Raum 3\\, Haus B\r\nDTSTART;VALUE=DATE:20240501\r\n") +
                      umlauts + QStringLiteral("\r\n") + emoji + QStringLiteral("\r\n")));
    // The raw store keeps whole lines, with the key, an = and then the rest; the properties store
    // is asked by the key alone. The key joins the numbered component, here vev00001, and the
    // property name.
    EXPECT_TRUE(s.raw.Lines().contains(QStringLiteral("vev00001_SUMMARY=:Jahresgespräch")));
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_SUMMARY")), QStringLiteral("Jahresgespräch"));
    // The long line is whole up to the text cut, and reported by its index.
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_DESCRIPTION")), longText);
    EXPECT_EQ(s.properties.Lines()[0], QStringLiteral("Zeile 6 : Zeilenlänge größer als 75 Zeichen"));
    // Exactly 75 characters are still allowed, so neither COMMENT line is reported. Counting
    // octets would report both, counting UTF-16 units the emoji line.
    EXPECT_EQ(s.properties.Lines().Lines().filter(QStringLiteral("Zeilenlänge")).size(), 1);
    // The escaped comma loses its backslash on the way into the properties.
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_LOCATION")), QStringLiteral("Raum 3, Haus B"));
    // A parameter gets a key of its own: the key of its property with the parameter name added.
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_DTSTART_VALUE")), QStringLiteral("DATE"));
    // The event has neither an end nor a duration, and each gap is noted in the same store as the
    // properties.
    EXPECT_TRUE(s.properties.Lines().Lines().contains(QStringLiteral("Kein vev00001_DTEND vorhanden")));
    EXPECT_TRUE(s.properties.Lines().Lines().contains(QStringLiteral("Kein vev00001_DURATION vorhanden")));
}

TEST(IcsReader, HostileAndOddInputsGiveAMessageOrACleanList) {
    const QString event =
        QStringLiteral("DTSTART:20240305T080000Z\r\nDTEND:20240305T090000Z\r\nSUMMARY:a\r\n");
    // The X- parameters stand before TZID, and the zone is quoted, so the start is found only if
    // the reader gets past the whole parameter list.
    QString fifteen = QStringLiteral("DTSTART");
    for (int i = 0; i < 15; ++i) fifteen += QStringLiteral(";X-P%1=v").arg(i);
    fifteen += QStringLiteral(";TZID=\"Europe/Berlin\":20240305T090000\r\n");
    // For readable input, events is checked twice, as the reader's own count and as the number of
    // listed records. For refused input it is 0.
    struct Case {
        const char* name;
        QByteArray bytes;
        IcsReadStatus status;
        int events;
    };
    // The bytes are put in after toUtf8(), which would have encoded the letters properly. FC
    // cannot begin a UTF-8 sequence, so the whole text is refused.
    QByteArray latin1 = Calendar(QStringLiteral("SUMMARY:Gr")).replace("Gr", "Gr\xfc\xdf");
    QByteArray nul = Calendar(event);
    // Offset 20 falls inside VERSION, as the first line takes 17 bytes. A zero byte is valid UTF-8
    // in itself, yet it is refused with the same status.
    nul.insert(20, '\0');
    // Odd values do not cost the event: a date that does not exist, an unknown zone or COUNT=0
    // still gives 1. Component names are matched in exact case, so begin:vevent gives none, while
    // a VEVENT that is not closed counts. In the two cut cases C3 is the first byte of a two-byte
    // character. Unfolding puts an h behind it, which does not complete it; a real line end keeps
    // it apart from the BC on the next line.
    const Case cases[] = {
        {"empty", QByteArray(), IcsReadStatus::Read, 0},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\xff\xfe", 10), IcsReadStatus::NotUtf8, 0},
        {"latin-1", latin1, IcsReadStatus::NotUtf8, 0},
        {"NUL", nul, IcsReadStatus::NotUtf8, 0},
        // A fold joins the halves of a character; bytes that are no UTF-8 once joined stay refused.
        {"character cut by a fold, no rest",
         Calendar(QStringLiteral("SUMMARY:FrXhdienst\r\n")).replace("X", "\xC3\r\n h"),
         IcsReadStatus::NotUtf8, 0},
        {"character cut by a line end",
         Calendar(QStringLiteral("SUMMARY:FrX\r\n")).replace("X", "\xC3\r\nX-A:\xBC"), IcsReadStatus::NotUtf8,
         0},
        {"LF only", Calendar(event).replace("\r\n", "\n"), IcsReadStatus::Read, 1},
        {"CR only", Calendar(event).replace("\r\n", "\r"), IcsReadStatus::Read, 1},
        {"BOM", "\xEF\xBB\xBF" + Calendar(event), IcsReadStatus::Read, 1},
        {"100000 characters", Calendar(event + QStringLiteral("SUMMARY:") + QString(100000, u'y') + "\r\n"),
         IcsReadStatus::Read, 1},
        {"continuation first", " weiter\r\n" + Calendar(event), IcsReadStatus::Read, 1},
        {"unclosed BEGIN", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240305T080000Z\r\n",
         IcsReadStatus::Read, 1},
        {"lower-case BEGIN", Calendar(event).replace("BEGIN:VEVENT", "begin:vevent"), IcsReadStatus::Read, 0},
        {"15 parameters", Calendar(fifteen), IcsReadStatus::Read, 1},
        {"quoted colon", Calendar(QStringLiteral("ATTENDEE;CN=\"a:b\":mailto:x@y\r\n") + event),
         IcsReadStatus::Read, 1},
        {"missing values", Calendar(QStringLiteral("DTSTART\r\nDTEND:\r\nSUMMARY\r\n")), IcsReadStatus::Read,
         1},
        {"DURATION P", Calendar(QStringLiteral("DTSTART:20240305T080000Z\r\nDURATION:P\r\n")),
         IcsReadStatus::Read, 1},
        {"DURATION overflow",
         Calendar(QStringLiteral("DTSTART:20240305T080000Z\r\nDURATION:PT99999999999999M\r\n")),
         IcsReadStatus::Read, 1},
        {"TZOFFSETTO +2500",
         Calendar(QStringLiteral("DTSTART;TZID=Z1:20240305T080000\r\n"),
                  QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Z1\r\nBEGIN:STANDARD\r\nTZOFFSETTO:+2500\r\nEND:"
                                 "STANDARD\r\nEND:VTIMEZONE\r\n")),
         IcsReadStatus::Read, 1},
        {"unknown TZID", Calendar(QStringLiteral("DTSTART;TZID=Mars/Olympus:20240305T080000\r\n")),
         IcsReadStatus::Read, 1},
        {"COUNT=0", Calendar(event + QStringLiteral("RRULE:FREQ=MONTHLY;COUNT=0\r\n")), IcsReadStatus::Read,
         1},
        {"UNTIL 99991231", Calendar(event + QStringLiteral("RRULE:FREQ=DAILY;UNTIL=99991231\r\n")),
         IcsReadStatus::Read, 1},
        {"20240230", Calendar(QStringLiteral("DTSTART:20240230T080000\r\nDTEND:20240230T090000\r\n")),
         IcsReadStatus::Read, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IcsStores s;
        // Leaves the whole test at the first wrong status, because the checks below depend on
        // which way the reading went.
        ASSERT_EQ(ReadIcsBytes(c.bytes, QStringLiteral("/tmp/x.ics"), s), c.status);
        EXPECT_EQ(s.eventCount, c.events);
        if (c.status != IcsReadStatus::Read) {
            // A refusal leaves both stores empty, so no half-read calendar can be listed, and it
            // has a message to go with it.
            EXPECT_TRUE(s.raw.IsEmpty());
            EXPECT_TRUE(s.properties.Lines().IsEmpty());
            EXPECT_FALSE(IcsReadMessage(c.status).isEmpty());
            continue;
        }
        const IcsEventList list = ListIcsEvents(s, kBerlin);
        ASSERT_EQ(list.records.size(), c.events);
        for (const QString& r : list.records) {
            // Nothing is compared here. Each record, however odd its values, has to get through
            // detail and verdict without a crash.
            const IcsEventDetail d = DetailOfRecord(r);
            (void)JudgeIcsEvent(d, true);
        }
    }
    // The fifteenth parameter is passed over, the value still found; quotes do not hide the zone.
    const IcsStores s = Read(Calendar(fifteen));
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_DTSTART")), QStringLiteral("20240305T090000"));
    EXPECT_EQ(StartOf(s), QStringLiteral("05.03.2024 09:00"));
    // A duration that overflows or has no count is no end.
    EXPECT_EQ(
        ListIcsEvents(
            Read(Calendar(QStringLiteral("DTSTART:20240305T080000Z\r\nDURATION:PT99999999999999M\r\n"))),
            kBerlin)
            .records[0]
            .mid(47, 5),
        QStringLiteral("???*2"));
}

// Results are minutes: PT1H30M is 60 + 30, P1W is 7 * 24 * 60 = 10080. A negative duration and one
// too large to hold both give -1. P without a count gives 0, not -1; the verdict test below shows
// that an event with it is turned down all the same.
TEST(IcsReader, DurationsCountEveryDigit) {
    EXPECT_EQ(DurationMinutes(QStringLiteral("PT1H30M")), 90);
    EXPECT_EQ(DurationMinutes(QStringLiteral("PT1440M")), 1440);
    EXPECT_EQ(DurationMinutes(QStringLiteral("PT1H0M")), 60);
    EXPECT_EQ(DurationMinutes(QStringLiteral("P1W")), 10080);
    EXPECT_EQ(DurationMinutes(QStringLiteral("P")), 0);
    EXPECT_EQ(DurationMinutes(QStringLiteral("PT99999999999999M")), -1);
    EXPECT_EQ(DurationMinutes(QStringLiteral("-PT1H")), -1);
}

TEST(IcsReader, EveryExdateLineAndTheMovedOccurrencesCount) {
    QString body = QStringLiteral(
        "UID:u1\r\nDTSTART:20240304T080000\r\nDTEND:20240304T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n");
    // %1 is filled with two digits, 01 to 10, so ten separate EXDATE lines name 1 to 10 April.
    for (int i = 0; i < 10; ++i)
        body += QStringLiteral("EXDATE:202404%1T080000\r\n").arg(1 + i, 2, 10, QChar(u'0'));
    // Puts a second event with the same UID in front of the calendar's end. Its RECURRENCE-ID
    // names Monday 11 March, and its start moves that occurrence to Tuesday 12 March.
    const QByteArray moved =
        Calendar(body).replace("END:VCALENDAR",
                               "BEGIN:VEVENT\r\nUID:u1\r\nRECURRENCE-ID:20240311T080000\r\nDTSTART:"
                               "20240312T080000\r\nEND:VEVENT\r\nEND:VCALENDAR");
    const IcsStores s = Read(moved);
    // The ten lines are gathered under one key and joined by commas. Keeping just the first or the
    // last line would give 1.
    EXPECT_EQ(s.properties.Value(QStringLiteral("vev00001_EXDATE")).split(u',').size(), 10);
}

TEST(IcsZones, LocalTimesFollowTheSystemZoneAndTheFileZone) {
    // Berlin's rules as a file states them: +0200 from the last Sunday in March, +0100 from the
    // last Sunday in October.
    const QByteArray berlinBlock =
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:"
        "STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
        "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    // A row is one workstation zone, a column one event. winter08z, berlin9 and kolkata agree in
    // every row, because 08:00Z, 09:00 at +1 and 13:30 at +5:30 are the same moment.
    struct Case {
        const char* zone;
        const char* winter08z;  // DTSTART:20240305T080000Z
        const char* summer08z;  // DTSTART:20240705T080000Z
        const char* berlin9;    // DTSTART;TZID=Europe/Berlin:20240305T090000
        const char* newYork;    // DTSTART;TZID=America/New_York:20240315T090000 (US summer, EU winter)
        const char* kolkata;    // DTSTART;TZID=(UTC+05:30) Chennai:20240305T133000
    };
    // New York changed to summer time on 10 March 2024, Europe on the 31st, so on 15 March they
    // are five hours apart: 09:00 at -4 is 13:00Z and 14:00 in Berlin. The usual six hours would
    // give 15:00.
    const Case cases[] = {
        {"Europe/Berlin", "05.03.2024 09:00", "05.07.2024 10:00", "05.03.2024 09:00", "15.03.2024 14:00",
         "05.03.2024 09:00"},
        {"UTC", "05.03.2024 08:00", "05.07.2024 08:00", "05.03.2024 08:00", "15.03.2024 13:00",
         "05.03.2024 08:00"},
        {"America/New_York", "05.03.2024 03:00", "05.07.2024 04:00", "05.03.2024 03:00", "15.03.2024 09:00",
         "05.03.2024 03:00"},
        {"Asia/Kolkata", "05.03.2024 13:30", "05.07.2024 13:30", "05.03.2024 13:30", "15.03.2024 18:30",
         "05.03.2024 13:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const IcsZone pc = IcsZone::OfQt(QTimeZone(c.zone));
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART:20240305T080000Z\r\n")), pc), c.winter08z);
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART:20240705T080000Z\r\n")), pc), c.summer08z);
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART;TZID=Europe/Berlin:20240305T090000\r\n", berlinBlock)), pc),
                  c.berlin9);
        // No VTIMEZONE comes with this event, so the rules have to be found by the id alone.
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART;TZID=America/New_York:20240315T090000\r\n")), pc),
                  c.newYork);
        // The zone name holds a colon and a comma inside its quotes. The value begins only after
        // the colon that follows the closing quote.
        EXPECT_EQ(
            StartOf(Read(Calendar("DTSTART;TZID=\"(UTC+05:30) Chennai, Kolkata\":20240305T133000\r\n")), pc),
            c.kolkata);
        // A Windows name and a date that never shifts.
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART;TZID=W. Europe Standard Time:20240305T090000\r\n")), pc),
                  c.berlin9);
        // The same day at 00:05 is expected in each zone. Converting midnight UTC to New York, for
        // example, would land on 30 April.
        EXPECT_EQ(StartOf(Read(Calendar("DTSTART;VALUE=DATE:20240501\r\nDTEND;VALUE=DATE:20240502\r\n")), pc),
                  "01.05.2024 00:05");
    }
    // +0530 keeps its minutes in a file's own zone.
    const QByteArray india =
        "BEGIN:VTIMEZONE\r\nTZID:IST\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0530\r\n"
        "TZOFFSETTO:+0530\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // 13:30 less 5:30 is 08:00; an offset cut to whole hours would give 08:30.
    EXPECT_EQ(StartOf(Read(Calendar("DTSTART;TZID=IST:20240305T133000\r\n", india)),
                      IcsZone::OfQt(QTimeZone("UTC"))),
              "05.03.2024 08:00");
}

TEST(IcsZones, SkippedHourMovesForwardAndRepeatedHourIsSummerTime) {
    // A zone taken from Qt's database and one made from the European rule, with offsets of 60 and
    // 120 minutes, must treat both odd hours alike. LocalToUtc() works on minutes, so the stamp is
    // converted before and after the call.
    for (const IcsZone& z : {IcsZone::OfQt(QTimeZone("Europe/Berlin")), IcsZone::EuropeanRule(60, 120)}) {
        // 31.03.2024 02:30 does not exist: 03:30 summer time, 01:30 UTC.
        EXPECT_EQ(FormatStamp(StampOfMinutes(z.LocalToUtc(StampMinutes(Stamp{2024, 3, 31, 2, 30, 0}))),
                              StampForm::DateTime),
                  "20240331T013000");
        // 27.10.2024 02:30 happens twice: the first, in summer time, 00:30 UTC.
        EXPECT_EQ(FormatStamp(StampOfMinutes(z.LocalToUtc(StampMinutes(Stamp{2024, 10, 27, 2, 30, 0}))),
                              StampForm::DateTime),
                  "20241027T003000");
    }
}

TEST(IcsStamps, ArithmeticCarriesEverywhere) {
    EXPECT_EQ(FormatStamp(AddDaysToStamp(ParseStamp(u"20241231"), 1), StampForm::Display),
              "01.01.2025 00:00:00");
    // 2024 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(FormatStamp(AddDaysToStamp(ParseStamp(u"20240301"), -1), StampForm::Display),
              "29.02.2024 00:00:00");
    // The result is the last day of the target month, not the day passed in: 15 January plus 1
    // gives 29 February. Stepping over a year's end works in both directions, and 2031 has no 29
    // February.
    EXPECT_EQ(FormatStamp(AddMonthsToMonthEnd(ParseStamp(u"20240115"), 1), StampForm::Display),
              "29.02.2024 00:00:00");
    EXPECT_EQ(FormatStamp(AddMonthsToMonthEnd(ParseStamp(u"20240115"), -1), StampForm::Display),
              "31.12.2023 00:00:00");
    EXPECT_EQ(FormatStamp(AddMonthsToMonthEnd(ParseStamp(u"20301115"), 3), StampForm::Display),
              "28.02.2031 00:00:00");
    EXPECT_EQ(FormatStamp(AddMinutesToStamp(ParseStamp(u"20240131T230000"), 60), StampForm::Display),
              "01.02.2024 00:00:00");
    // The hours are local. Summer time begins at 2 on the last Sunday in March, and hour 2 on the
    // last Sunday in October still counts as summer, the same choice LocalToUtc() makes for the
    // repeated hour.
    EXPECT_TRUE(IsSummerTime(2024, 3, 31, 2));
    EXPECT_FALSE(IsSummerTime(2024, 3, 31, 1));
    EXPECT_TRUE(IsSummerTime(2024, 10, 27, 2));
    EXPECT_FALSE(IsSummerTime(2024, 10, 27, 3));
    EXPECT_EQ(WeekdayOfDate("29.02.2024"), 4);
}

TEST(IcsEvents, SeriesEndsAllDayAndMultiDayMarks) {
    struct Case {
        const char* body;
        // The ten characters at position 75: the day on which a series ends, a count such as 6x,
        // or blank for a single event.
        const char* lastDay;
        // In these cases s stands for a series and e for a single event, g for all day and m for
        // more than one day.
        const char* marks;  // positions 101-103
    };
    // Weekly from 4 March with COUNT=4 is the 4th, 11th, 18th and 25th. Daily from 28 February
    // with COUNT=10 takes in the 29th and ends on 8 March. The monthly series shows a month end.
    // With INTERVAL=2 the count stands in place of a day, and a series without COUNT or UNTIL
    // shows 31 December of its first year. DTEND of an all-day event is the day after it, so 31
    // May to 1 June is one day and gets no m.
    const Case cases[] = {
        {"DTSTART:20240304T100000\r\nDTEND:20240304T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=4\r\n",
         "25.03.2024", "s--"},
        {"DTSTART:20240228T100000\r\nDTEND:20240228T110000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n", "08.03.2024",
         "s--"},
        {"DTSTART:20241115T100000\r\nDTEND:20241115T110000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1;COUNT="
         "3\r\n",
         "31.01.2025", "s--"},
        {"DTSTART:20240410T100000\r\nDTEND:20240410T110000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=6\r\n",
         " 6x", "s--"},
        {"DTSTART:20240410T100000\r\nDTEND:20240410T110000\r\nRRULE:FREQ=WEEKLY\r\n", "31.12.2024", "s--"},
        {"DTSTART;VALUE=DATE:20240531\r\nDTEND;VALUE=DATE:20240601\r\n", "", "eg-"},
        {"DTSTART:20240501T090000\r\nDTEND:20240502T100000\r\n", "", "e-m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const QString r = ListIcsEvents(Read(Calendar(c.body)), kBerlin).records[0];
        // Trimming both sides drops the padding and lets a blank field match the empty text.
        EXPECT_EQ(r.mid(75, 10).trimmed(), QString::fromUtf8(c.lastDay).trimmed());
        EXPECT_EQ(r.mid(101, 3), c.marks);
    }
}

TEST(IcsVerdicts, TimesGridAndSeriesDecide) {
    struct Case {
        const char* body;
        // 09:10 is accepted only with this set; 09:00 and 10:30 pass without it.
        bool fiveMinuteGrid;
        // Compared in full, including the space that ends both refusal texts.
        const char* text;
    };
    // Refused as "Termin" are an event without length and one that runs into the next day; refused
    // as "Serientyp" are two weekdays in a week, a numbered weekday such as 1MO and every second
    // day. The last Monday of a month, written as BYDAY=MO with BYSETPOS=-1, is accepted.
    const Case cases[] = {
        {"DTSTART:20240305T090000\r\nDTEND:20240305T103000\r\n", false, "Termin ist kompatibel"},
        {"DTSTART:20240305T091000\r\nDTEND:20240305T100000\r\n", false, "Termin ist nicht kompatibel "},
        {"DTSTART:20240305T091000\r\nDTEND:20240305T100000\r\n", true, "Termin ist kompatibel"},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T100000\r\n", true, "Termin ist nicht kompatibel "},
        {"DTSTART:20240501T090000\r\nDTEND:20240502T100000\r\n", true, "Termin ist nicht kompatibel "},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n", true,
         "Termin ist kompatibel"},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n", true,
         "Serientyp ist nicht kompatibel "},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1\r\n",
         true, "Termin ist kompatibel"},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n", true,
         "Serientyp ist nicht kompatibel "},
        {"DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\n", true,
         "Serientyp ist nicht kompatibel "},
        {"DTSTART:20240305T100000\r\nDURATION:P\r\n", true, "Termin ist nicht kompatibel "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const IcsEventDetail d = DetailOfRecord(ListIcsEvents(Read(Calendar(c.body)), kBerlin).records[0]);
        EXPECT_EQ(JudgeIcsEvent(d, c.fiveMinuteGrid).text, c.text);
    }
    // A summary of 75 characters is cut to 59 and a ~ that marks the cut, 60 in all. The event
    // stays compatible, but the verdict then says that a field was shortened.
    const IcsEventDetail d = DetailOfRecord(
        ListIcsEvents(
            Read(Calendar(QStringLiteral("DTSTART:20240305T090000\r\nDTEND:20240305T100000\r\nSUMMARY:") +
                          QString(75, u's') + "\r\n")),
            kBerlin)
            .records[0]);
    EXPECT_EQ(d.summary, QString(59, u's') + u'~');
    EXPECT_EQ(JudgeIcsEvent(d, true).text, "Termin ist kompatibel, Feldlängen wurden angepasst (~)");
}

TEST(IcsEvents, TenThousandEventsAreListedNewestChangeFirst) {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\n");
    // The change dates run through 300 days from 1 January again and again, so 33 or 34 events
    // share each day and the order in the file is not the order expected.
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral(
                    "BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:20240305T080000Z\r\nDTEND:20240305T090000Z\r\n"
                    "LAST-MODIFIED:2024%2T100000Z\r\nSUMMARY:%3 %1\r\nEND:VEVENT\r\n")
                    .arg(i)
                    .arg(QDate(2024, 1, 1).addDays(i % 300).toString(QStringLiteral("MMdd")))
                    .arg(i % 2 ? QStringLiteral("termin") : QStringLiteral("Termin"));
    text += QStringLiteral("END:VCALENDAR\r\n");
    IcsStores s;
    ASSERT_EQ(ReadIcsBytes(text.toUtf8(), QStringLiteral("/tmp/big.ics"), s), IcsReadStatus::Read);
    const IcsEventList list = ListIcsEvents(s, kBerlin);
    ASSERT_EQ(list.display.size(), 10000);
    // 26.10. is the last day changed (i % 300 == 299); within a day, case does not order.
    EXPECT_TRUE(list.display.first().startsWith(u"26.10.2024 12:00")) << list.display.first().toStdString();
    // A displayed line begins with the time of change in Berlin: 10:00Z is 12:00 on 26 October,
    // the day before summer time ends, and 11:00 on 1 January.
    EXPECT_TRUE(list.display.last().startsWith(u"01.01.2024 11:00")) << list.display.last().toStdString();
    // Comparing neighbours is enough to prove the whole order. Equal records are allowed.
    for (qsizetype i = 1; i < list.records.size(); ++i)
        ASSERT_LE(list.records[i - 1].compare(list.records[i], Qt::CaseInsensitive), 0) << i;
}

TEST(IcsReader, NamesAreFoundIgnoringCaseFirstLineWinningInTheirOwnComponent) {
    // The same name comes twice, in lower case first, so the checks can tell that the first line
    // wins and keeps its own spelling.
    QString body = QStringLiteral("DTSTART:20240305T080000Z\r\nx-wide-0:first\r\nX-WIDE-0:second\r\n");
    // More names than a component scans; the later ones are still found.
    for (int i = 1; i < 100; ++i) body += QStringLiteral("X-WIDE-%1:v%1\r\n").arg(i);
    IcsStores s = Read(Calendar(body, QStringLiteral("X-CAL:c\r\n")));
    const struct {
        const char* name;
        // Only the sign is used below: 0 asks for a hit, which is then checked by its text, and -1
        // for none.
        int line;  // raw line expected, -1 none
        const char* text;
    } cases[] = {
        {"vev00001_X-WIDE-0", 0, "vev00001_x-wide-0=:first"},
        {"VEV00001_x-wide-0", 0, "vev00001_x-wide-0=:first"},
        {"vev00001_X-WIDE-99", 0, "vev00001_X-WIDE-99=:v99"},
        {"vev00002_DTSTART", -1, ""},
        {"vev00001_DTEND", -1, ""},
        {"vca_X-CAL", 0, "vca_X-CAL=:c"},
    };
    // Insert() gets the list, a line number and the length of the name, and Find() gets the list
    // again, so both have to see the same lines.
    IcsNameIndex index;
    for (int i = 0; i < s.raw.Count(); ++i) {
        // The first = ends the name; a later one belongs to the value. Lines without =, or with
        // nothing before it, have no name to enter.
        const int eq = int(s.raw[i].indexOf(u'='));
        if (eq > 0) index.Insert(s.raw, i, eq);
    }
    for (const auto& c : cases) {
        const int found = index.Find(QString::fromLatin1(c.name), s.raw);
        if (c.line < 0) {
            EXPECT_EQ(found, -1) << c.name;
        } else {
            // Stops here so that a -1 is not used as an index in the next check.
            ASSERT_GE(found, 0) << c.name;
            EXPECT_EQ(s.raw[found], QString::fromLatin1(c.text)) << c.name;
        }
    }
    // The properties store ignores case in names just as the index does.
    EXPECT_EQ(s.properties.Value(u"VEV00001_dtstart"), "20240305T080000Z");
    EXPECT_FALSE(s.properties.Has(u"vev00001_DTEND"));
}
