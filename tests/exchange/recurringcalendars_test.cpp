// Recurring appointments as other calendars see them: every rule kind the
// store holds, exported as a file, one by one from the day dialog and into a
// CalDAV calendar, must give exactly the plan's days at the plan's hours over
// 2020 to 2036, for dateutil (reading each calendar's own VTIMEZONE) and for
// Radicale's time-range queries; read back, each keeps its rule and hours.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <span>

#include "appointments/editorfixture.h"
#include "core/foldersettings.h"
#include "exchange/caldavevent.h"
#include "exchange/caldavfixture.h"
#include "exchange/directexchange.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarimport.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarverdict.h"
#include "exchange/icalendarwriter.h"
#include "exchange/itemlisting.h"
#include "exchange/itemverdict.h"
#include "exchange/peerlines.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringstore.h"
#include "session/session.h"

namespace {

struct RuleKind {
    const char* employee;    // at most ten slots each
    const char* slot;        // rule (19), kind, from, to, summary
    const char* exceptions;  // DDMMYYYY days
    bool inFile, inDirect;   // which exports can express it
};

// One of each kind the store holds, an employee for each kind of rule (and
// one for the days around the changes of summer time). 31.03.2024 02:00-03:00
// does not exist in Berlin, 27.10.2024 02:00-03:00 happens twice.
const RuleKind kKinds[] = {
    {"AB", "T010101202031122036E23002355Taeglich spaet", "", true, true},
    {"AB", "T000401202031122036E07300815Werktags", "", false, true},  // from a Saturday
    {"AB", "T020101202030062030E06000630Ohne Sonntag", "", false, true},
    {"KL", "W301511202331122036E00150100Mittwoch Nacht", "08012020160720253112203615112023", true, true},
    {"KL", "W110101202031122036E14001500Gerade Wochen", "", false, false},
    {"MN", "M110101202031122036I09001000Erster Montag", "", true, false},
    {"MN", "M440101202031122036I15001600Vierter Donnerstag", "", true, false},
    {"MN", "M550101202031122036I16001700Letzter Freitag", "31012020", true, false},  // its first day left out
    {"OP", "J000101202031122036S00000045Neujahr", "", true, true},
    {"OP", "J002902202031122036S12001300Schalttag", "", true, true},
    {"CD", "W703103202431122036E02300330Nachtzug", "", true, true},
    {"CD", "W702410202431122036E02300330Doppelstunde", "", true, true},  // from a Thursday
    {"CD", "T020103202431052024E08000900Fruehling", "", false, true},
};
const char* const kKindEmployees[] = {"AB", "KL", "MN", "OP", "CD"};

QString Summary(const RuleKind& k) {
    return QString::fromUtf8(k.slot).mid(28);
}

// The lines the outside readers' script prints for the arguments, once it
// has ended: its time depends on the machine's load, the test's limit bounds it.
QStringList SeriesCheck(const QStringList& arguments) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{SupportScript(QStringLiteral("series_check.py"))} + arguments);
    EXPECT_TRUE(py.waitForFinished(-1));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class RecurringCalendars : public CalDavTestOn<EditorTest> {
  protected:
    void SetUp() override {
        CalDavTestOn<EditorTest>::SetUp();
        QStringList lines;
        for (const char* employee : kKindEmployees) {
            QStringList entries, exceptions;
            for (const RuleKind& k : kKinds) {
                if (QLatin1String(employee) != QLatin1String(k.employee)) continue;
                entries << QString::fromUtf8(k.slot);
                exceptions << QString::fromUtf8(k.exceptions);
            }
            lines << QLatin1String(employee) + u'=' + entries.join(u'#') + u'#'
                  << u'_' + QLatin1String(employee) + u'=' + exceptions.join(u'#') + u'#';
        }
        WriteDataFile(QStringLiteral("dvwtermin.vld"), lines);
        WriteDataFile(QStringLiteral("wlockterm.vld"), {});
        ASSERT_FALSE(RereadRecurringList(session()));
    }

    // The plan of the kinds an export writes (of one employee, or of all with
    // an empty key), as the program lists their days.
    QString WritePlan(const QString& name, bool direct, const QString& employee,
                      std::span<const RuleKind> from = kKinds) {
        QList<RuleKind> kinds;
        for (const RuleKind& k : from)
            if ((direct ? k.inDirect : k.inFile) &&
                (employee.isEmpty() || employee == QLatin1String(k.employee)))
                kinds << k;
        return WritePlanOf(name, kinds);
    }
    QString WritePlanOf(const QString& name, const QList<RuleKind>& kinds) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const RuleKind& k : kinds) {
            const QString slot = QString::fromUtf8(k.slot);
            const RecurrenceRule rule = ParseRecurrenceRule(slot.left(19));
            const QVector<int> exceptions = ParseExceptionDays(QString::fromUtf8(k.exceptions));
            // The rule's own period: RecurringFallsOn names no day outside it.
            const auto day = [&](int at) {
                return QDate::fromString(slot.mid(at, 8), QStringLiteral("ddMMyyyy"));
            };
            for (QDate d = day(3); d <= day(11); d = d.addDays(1))
                if (RecurringFallsOn(rule, exceptions, d))
                    f.write(QStringLiteral("occ|%1|%2|%3|%4\n")
                                .arg(Summary(k), d.toString(QStringLiteral("yyyyMMdd")), slot.mid(20, 4),
                                     slot.mid(24, 4))
                                .toUtf8());
            for (const int ymd : exceptions)
                f.write("day|" + Summary(k).toUtf8() + '|' + QByteArray::number(ymd) + '\n');
        }
        return path;
    }

    // What the outside readers make of the jobs: one line per job and summary;
    // the server of port, the suite's with 0.
    QStringList Check(const QStringList& jobs, const QString& zone = QStringLiteral("Europe/Berlin"),
                      int port = 0) {
        return SeriesCheck(QStringList{zone} + jobs +
                           QStringList{QStringLiteral("--server"), Settings(kPassword, port).address,
                                       QStringLiteral("anna"), kPassword,
                                       certs->path() + QStringLiteral("/ca.pem")});
    }

    // The single-appointment export of a kind's slot, as the day dialog saves it.
    SingleIcsResult ExportSlot(const RuleKind& k, int slot, const IcsWriterContext& context) {
        const QString s = QString::fromUtf8(k.slot);
        const auto dotted = [&](int at) { return DottedDate(QStringView(s).mid(at, 8)); };
        const QString item =
            s.mid(20, 8) + s.left(3) + s[19] + QString::number(slot) + dotted(3) + dotted(11) + s.mid(28);
        return ExportAppointmentItem(session(), item, QStringLiteral("20240315"), QLatin1String(k.employee),
                                     context);
    }

    long Put(const QString& href, const QByteArray& body, int port = 0) {
        CalDavStore store(Settings(kPassword, port));
        return store.Request("PUT", href, body, {QByteArray("Content-Type: text/calendar; charset=utf-8")})
            .status;
    }

    QTemporaryDir dir;
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
};

// Every reader saw every planned summary, each exactly as planned.
// serverCopy false: the server's copy of the items is not read by dateutil
// (the server rewrote their zone), only its time-range answers count.
void ExpectAsPlanned(const QStringList& lines, const QStringList& summaries, const QString& job, bool server,
                     bool serverCopy = true) {
    QStringList seen;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'|');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        if (f[1] != job) continue;
        if (server && !serverCopy && f[0] == u"dateutil") {
            seen << f[0] + u' ' + f[2];
            continue;
        }
        seen << f[0] + u' ' + f[2];
        EXPECT_EQ(f[5].toStdString(), "")
            << f[0].toStdString() << " " << job.toStdString() << " " << f[2].toStdString();
    }
    QStringList readers{QStringLiteral("dateutil")};
    if (server) readers << QStringLiteral("radicale");
    for (const QString& reader : readers)
        for (const QString& s : summaries)
            EXPECT_TRUE(seen.contains(reader + u' ' + s)) << reader.toStdString() << " " << s.toStdString();
}

}  // namespace

// One employee's kinds of rule at a time, each part well within a test's limit.
class EveryRuleKind : public RecurringCalendars, public testing::WithParamInterface<const char*> {};

TEST_P(EveryRuleKind, KeepsItsDaysAndHoursInEveryExport) {
    const QString key = QLatin1String(GetParam());
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    QStringList jobs, inFile, direct;
    QMap<QString, QString> singles;
    int slot = 0, fileEvents = 0;
    for (const RuleKind& k : kKinds) {
        if (key != QLatin1String(k.employee)) continue;
        if (k.inFile) inFile << Summary(k);
        if (k.inDirect) direct << Summary(k);
        fileEvents += k.inFile;
        // Each appointment alone, as the day dialog saves it.
        const SingleIcsResult one = ExportSlot(k, slot, ctx);
        ASSERT_EQ(one.outcome == SingleIcsExport::Written, k.inFile) << k.slot;
        // Each in a calendar of its own, as a calendar program adds a file it is sent.
        if (k.inFile) {
            const QString collection = QStringLiteral("/anna/einzeln-%1%2/").arg(key).arg(slot);
            ASSERT_EQ(Put(collection, IcsFileBytes(one.calendar.lines)), 201);
            singles.insert(collection, Summary(k));
        }
        ++slot;
    }
    // The file of all the employee's recurring appointments.
    const IcsExport all = ExportRecurringAppointments(session(), key, ctx);
    ASSERT_EQ(all.events, fileEvents);
    const QString file = dir.filePath(key + QStringLiteral(".ics"));
    if (fileEvents > 0) {
        ASSERT_TRUE(SaveIcsFile(file, all.lines));
        jobs << "file=" + file + u'=' + WritePlan(key + QStringLiteral(".datei"), false, key);
    }

    // Straight into a calendar of the server.
    CalendarFolder* calendar = Calendar(store, QStringLiteral("Arbeit"));
    ASSERT_NE(calendar, nullptr);
    const ExchangeCounts exported =
        ExportRecurring(*calendar, {key, true, StringList{QStringLiteral("Termin")}},
                        session().recurring.store.RecurringList);
    ASSERT_EQ(exported.result, StoreResult::Done);
    ASSERT_EQ(exported.written, direct.size());
    jobs << "server=" + calendar->EntryID() + u'=' + WritePlan(key + QStringLiteral(".direkt"), true, key);
    const QString allPlan = WritePlan(QStringLiteral("einzeln"), false, key);
    for (auto it = singles.begin(); it != singles.end(); ++it)
        jobs << "server=" + it.key() + u'=' + allPlan + u'=' + it.value();

    const QStringList lines = Check(jobs);
    ASSERT_EQ(singles.size(), inFile.size());
    for (auto it = singles.begin(); it != singles.end(); ++it)
        ExpectAsPlanned(lines, {it.value()}, it.key(), true);
    if (fileEvents > 0) ExpectAsPlanned(lines, inFile, file, false);
    ExpectAsPlanned(lines, direct, calendar->EntryID(), true);

    // Read back from the file, each series is the slot it came from, from
    // its rule's first day at its hours (the import ends a series by 2030 at
    // the latest, so the last day is not compared).
    const IcsZone berlin = IcsZone::OfQt(ctx.zone);
    QMap<QString, QString> imported, stored;
    if (fileEvents > 0) {
        IcsStores read;
        ASSERT_EQ(ReadIcsFile(file, read), IcsReadStatus::Read);
        for (const QString& record : ListIcsEvents(read, berlin).records) {
            IcsImportRequest r;
            r.detail = DetailOfRecord(record);
            for (int i = 0; i < 12; ++i)
                if (KindName(session().folderSettings, i) == r.detail.category) r.kindIndex = i;
            r.employeeKey = key;
            r.fiveMinuteGrid = true;
            const IcsAppointmentParts parts = PartsOfEvent(session(), r);
            imported.insert(r.detail.summary, parts.rule.left(11) + parts.item);
        }
    }
    for (const RuleKind& k : kKinds) {
        if (!k.inFile || key != QLatin1String(k.employee)) continue;
        const QString s = QString::fromUtf8(k.slot);
        stored.insert(
            Summary(k),
            s.left(3) + FirstDayOfRule(s.left(19)).toString(QStringLiteral("ddMMyyyy")) + s.mid(19));
    }
    EXPECT_EQ(imported, stored);
    // And from the server's calendar: each item on its rule's first day, at the slot's hours.
    QMap<QString, QString> listed, planned;
    QVector<CalendarItem> items;
    ASSERT_EQ(calendar->Items(items), StoreResult::Done);
    for (const CalendarItem& item : items) {
        const IcsEventDetail d = DetailOfItemLine(ItemLine(item), item.pattern.Instance);
        listed.insert(item.Subject, d.startDate + u' ' + d.startTime + u'-' + d.endTime);
    }
    for (const RuleKind& k : kKinds) {
        if (!k.inDirect || key != QLatin1String(k.employee)) continue;
        const QString s = QString::fromUtf8(k.slot);
        planned.insert(Summary(k), FirstDayOfRule(s.left(19)).toString(QStringLiteral("dd.MM.yyyy")) + u' ' +
                                       s.mid(20, 2) + u':' + s.mid(22, 2) + u'-' + s.mid(24, 2) + u':' +
                                       s.mid(26, 2));
    }
    EXPECT_EQ(listed, planned);
}

INSTANTIATE_TEST_SUITE_P(Employees, EveryRuleKind, testing::ValuesIn(kKindEmployees));

// Zones whose rules changed within the years, south of the equator, one that
// gave up summer time, one whose summer is half an hour, one with summer time
// below standard time, and one that skipped a whole day. dateutil's way from
// UTC to wall time assumes a fixed standard offset around a change, so it
// misreads the hours of a change of standard time (London 1971, Casablanca
// 1985, Nuuk 2023, and the hours after Apia leapt over 30.12.2011): those
// years are compared from their wall times in the other tests only.
// Casablanca's changes with Ramadan are listed one by one up to 2087, its
// years are compared beyond. Every zone is compared up to the last year a
// series can name, 2100: the zone file lists the changes up to 2037 and its
// rule goes on, in Jerusalem on the Friday before the last Sunday of March,
// in Cairo on the Friday after the last Thursday of October (1 November in
// some years), in Nuuk and Scoresbysund on the Saturday before the last
// Sunday of March, in Gaza and Hebron, after the changes listed with Ramadan
// up to 2086, on the Saturday after the fourth Thursday.
struct ZoneYears {
    const char* zone;
    int fromYear;
    int passedOver = 0;  // a year dateutil misreads
};
const ZoneYears kZoneYears[] = {
    {"Europe/Berlin", 1970},       {"America/New_York", 1970},     {"Australia/Sydney", 1970},
    {"America/Santiago", 1970},    {"America/Sao_Paulo", 1970},    {"Asia/Kolkata", 1970},
    {"Australia/Lord_Howe", 1970}, {"Africa/Casablanca", 1986},    {"Pacific/Apia", 2012},
    {"Europe/London", 1972},       {"Asia/Jerusalem", 1970},       {"Africa/Cairo", 1970},
    {"America/Nuuk", 1970, 2023},  {"America/Scoresbysund", 1970}, {"Asia/Gaza", 1970},
    {"Asia/Hebron", 1970}};

class IcsZoneBlock : public testing::TestWithParam<ZoneYears> {};

TEST_P(IcsZoneBlock, DateutilReadsTheZoneDatabasesOffsetsUpTo2100) {
    const ZoneYears& z = GetParam();
    const QStringList lines = QStringList{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0")} +
                              ZoneBlock(QTimeZone(z.zone)) + QStringList{QStringLiteral("END:VCALENDAR")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zone.ics"));
    ASSERT_TRUE(SaveIcsFile(path, lines));
    const auto years = [&](int from, int end) {
        return QStringLiteral("%1:%2:%3").arg(QLatin1String(z.zone)).arg(from).arg(end);
    };
    const QStringList ranges =
        z.passedOver ? QStringList{years(z.fromYear, z.passedOver), years(z.passedOver + 1, 2101)}
                     : QStringList{years(z.fromYear, 2101)};
    const QStringList out = SeriesCheck(QStringList{QStringLiteral("zones"), path} + ranges);
    ASSERT_EQ(out.size(), ranges.size());
    for (const QString& line : out) {
        EXPECT_GT(line.section(u'|', 1, 1).toInt(), 0) << line.toStdString();
        EXPECT_EQ(line.section(u'|', 2).toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, IcsZoneBlock, testing::ValuesIn(kZoneYears),
                         [](const testing::TestParamInfo<ZoneYears>& info) {
                             std::string name = info.param.zone;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

namespace {

// The VTIMEZONE lines of an export.
QStringList ZoneLines(const QStringList& lines) {
    const qsizetype from = lines.indexOf(QStringLiteral("BEGIN:VTIMEZONE"));
    const qsizetype to = lines.indexOf(QStringLiteral("END:VTIMEZONE"));
    return from < 0 || to < from ? QStringList() : lines.mid(from, to - from + 1);
}

}  // namespace

namespace {

// Each occurrence of the recurring events of a calendar text as python3-icalendar
// reads the event and dateutil expands its rule: "summary|YYYYMMDD|HHMM|minutes",
// its start on the wall of DTSTART's zone and its exact length (DTSTART to
// DTEND, or DURATION, as RFC 5545 gives it to every occurrence), sorted.
QStringList PeerOccurrences(const QString& calendarText) {
    QStringList lines = PeerLines(
        QStringLiteral(
            "import sys, icalendar\n"
            "from zoneinfo import ZoneInfo\n"
            "from dateutil import rrule\n"
            "for e in icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read()).walk('VEVENT'):\n"
            "    start = e.decoded('DTSTART')\n"
            "    length = e.decoded('DURATION') if 'DURATION' in e else e.decoded('DTEND') - start\n"
            "    zone = ZoneInfo(str(e['DTSTART'].params['TZID']))\n"
            "    first = start.replace(tzinfo=None).replace(tzinfo=zone)\n"
            "    for s in rrule.rrulestr(e['RRULE'].to_ical().decode(), dtstart=first):\n"
            "        print('%s|%s|%d' % (e['SUMMARY'], s.strftime('%Y%m%d|%H%M'),\n"
            "                            length.total_seconds() // 60))\n"),
        calendarText.toUtf8());
    lines.sort();
    return lines;
}

}  // namespace

// A series whose first day is a day of change, Berlin's autumn night (02:50
// there is summer time, 03:05 winter time) or its spring night (01:50 winter
// time, 03:05 summer time), keeps its stored start and length on every day
// for other calendars, from the file export and from the calendar server's.
TEST_F(RecurringCalendars, ASeriesFromADayOfChangeKeepsItsHoursInOtherCalendars) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"),
                  {"EF=W702710202410112024E02500305Herbstnacht#W703103202428042024E01500305Fruehlingsnacht#",
                   "_EF=##"});
    ASSERT_FALSE(RereadRecurringList(session()));
    QStringList expected;
    for (const char* day : {"20241027", "20241103", "20241110"})
        expected << QStringLiteral("Herbstnacht|%1|0250|15").arg(QLatin1String(day));
    for (const char* day : {"20240331", "20240407", "20240414", "20240421", "20240428"})
        expected << QStringLiteral("Fruehlingsnacht|%1|0150|75").arg(QLatin1String(day));
    expected.sort();

    const IcsExport file = ExportRecurringAppointments(session(), QStringLiteral("EF"), ctx);
    ASSERT_EQ(file.events, 2);
    EXPECT_EQ(PeerOccurrences(IcsText(file.lines)), expected);

    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    CalendarFolder* calendar = Calendar(store, QStringLiteral("Privat"));
    ASSERT_NE(calendar, nullptr);
    const ExchangeCounts exported =
        ExportRecurring(*calendar, {QStringLiteral("EF"), true, StringList{QStringLiteral("Termin")}},
                        session().recurring.store.RecurringList);
    ASSERT_EQ(exported.written, 2);
    QVector<CalendarItem> items;
    ASSERT_EQ(calendar->Items(items), StoreResult::Done);
    QStringList server;
    for (const CalendarItem& item : items)
        if (item.Body.startsWith(QLatin1String("vAW"))) server += PeerOccurrences(item.calendarText);
    server.sort();
    EXPECT_EQ(server, expected);
}

// A server that keeps the first definition of a zone name it meets for every
// later object (as Radicale does for its whole life) reads each series right
// only when every export defines the zone alike, whatever the series' years.
TEST_F(RecurringCalendars, SeriesOfDifferentYearsShareOneZoneDefinitionInOneServer) {
    QTemporaryDir folder;
    PeerProcess fresh;
    StartRadicale(fresh, folder.path());
    // The later series first: before, its definition began in its own year
    // and the earlier series was read with it. Radicale hands Apia's items
    // back with a definition of its own making that loses changes, so there
    // only its answers to time ranges count.
    const struct {
        const char* zone;
        QList<RuleKind> kinds;
    } zones[] = {
        {"Europe/London",
         {{"EF", "W700501202431122030E10001100London 2024", "", true, false},
          {"EF", "W700501202031122030E10001100London 2020", "", true, false},
          {"EF", "W600501202031122030E23302350London Samstag", "", true, false}}},
        {"Europe/Berlin",
         {{"EF", "W700501202431122030E00150045Berlin 2024", "", true, false},
          {"EF", "W700501202031122030E00150045Berlin 2020", "", true, false},
          {"EF", "W300101202031122030E23302355Berlin Mittwoch", "", true, false}}},
        {"Pacific/Apia",
         {{"EF", "W700501202431122030E10001100Apia 2024", "", true, false},
          {"EF", "W700501201031122030E10001100Apia 2010", "", true, false},
          // Begins on the day the zone skipped: servers must take it.
          {"EF", "J003012201131122030E09001000Apia Jahrestag", "", true, false}}},
    };
    int collection = 0;
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        const IcsWriterContext here{QTimeZone(z.zone), ctx.now};
        QStringList jobs, files, block;
        const QString plan = WritePlanOf(QString::fromLatin1(z.zone).replace(u'/', u'-'), z.kinds);
        for (const RuleKind& k : z.kinds) {
            const SingleIcsResult one = ExportSlot(k, 0, here);
            ASSERT_EQ(one.outcome, SingleIcsExport::Written);
            // One definition, byte for byte, in every export of the zone.
            if (block.isEmpty()) block = ZoneLines(one.calendar.lines);
            EXPECT_EQ(ZoneLines(one.calendar.lines), block);
            const QString href = QStringLiteral("/anna/zone-%1/").arg(++collection);
            ASSERT_EQ(Put(href, IcsFileBytes(one.calendar.lines), fresh.port()), 201) << k.slot;
            if (QString::fromUtf8(k.slot).startsWith(u'J')) continue;  // its first day has no one reading
            jobs << "server=" + href + u'=' + plan + u'=' + Summary(k);
            const QString file = dir.filePath(QStringLiteral("zone-%1.ics").arg(collection));
            ASSERT_TRUE(SaveIcsFile(file, one.calendar.lines));
            files << "file=" + file + u'=' + plan + u'=' + Summary(k);
        }
        ASSERT_FALSE(block.isEmpty());
        const QStringList lines = Check(jobs + files, QString::fromLatin1(z.zone), fresh.port());
        const bool apia = QLatin1String(z.zone) == QLatin1String("Pacific/Apia");
        for (const QString& job : jobs)
            ExpectAsPlanned(lines, {job.section(u'=', 3)}, job.section(u'=', 1, 1), true, !apia);
        for (const QString& job : files)
            ExpectAsPlanned(lines, {job.section(u'=', 3)}, job.section(u'=', 1, 1), false);
    }

    // The direct exchange's items carry the same definition: written into the
    // same server after the files, the workstation's series keep their days.
    CalDavStore store(Settings(kPassword, fresh.port()));
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    CalendarFolder* calendar = Calendar(store, QStringLiteral("Arbeit"));
    ASSERT_NE(calendar, nullptr);
    const QList<RuleKind> direct{{"GH", "W700501202031122030E00150045Direkt 2020", "", false, true},
                                 {"GH", "W700501202431122030E23302355Direkt 2024", "", false, true}};
    StringList recurring{QStringLiteral("GH=") + QString::fromUtf8(direct[1].slot) + u'#' +
                         QString::fromUtf8(direct[0].slot) + u'#'};
    const ExchangeCounts written =
        ExportRecurring(*calendar, {"GH", true, StringList{QStringLiteral("Termin")}}, recurring);
    ASSERT_EQ(written.written, 2);
    QVector<CalendarItem> items;
    ASSERT_EQ(calendar->Items(items), StoreResult::Done);
    for (const CalendarItem& item : items)
        EXPECT_EQ(
            ZoneLines(EventText(item, ctx.now).remove(QStringLiteral("\r\n ")).split(QStringLiteral("\r\n"))),
            ZoneBlock(QTimeZone::systemTimeZone()));
    const QStringList lines =
        Check({"server=" + calendar->EntryID() + u'=' + WritePlanOf(QStringLiteral("direkt"), direct)},
              QStringLiteral("Europe/Berlin"), fresh.port());
    ExpectAsPlanned(lines, {Summary(direct[0]), Summary(direct[1])}, calendar->EntryID(), true);
}

// UNTIL ends the series' last day: a last start in the hour the zone skips
// lies before it however a reader places that start (moved forward as RFC
// 5545 says, or read with the offset after the change as dateutil does).
TEST_F(RecurringCalendars, ASeriesWhoseLastStartLiesInTheSkippedHourKeepsIt) {
    const struct {
        const char* zone;
        RuleKind kind;
    } cases[] = {
        {"Europe/Berlin", {"GH", "W700101202431032024E02300300Bis in die Luecke", "", true, false}},
        {"Europe/Berlin", {"GH", "W700101202431032024E02000215Luecke kurz", "", true, false}},
        {"Africa/Casablanca", {"GH", "W700101202414042024E02300300Casablanca Luecke", "", true, false}},
        {"Africa/Casablanca", {"GH", "T010101202414042024E02450400Casablanca taeglich", "", true, false}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString slot = QString::fromUtf8(c.kind.slot);
        SCOPED_TRACE(slot.toStdString());
        const QTimeZone zone(c.zone);
        const SingleIcsResult one = ExportSlot(c.kind, 0, {zone, ctx.now});
        ASSERT_EQ(one.outcome, SingleIcsExport::Written);
        const QString rule = one.calendar.lines.filter(QStringLiteral("RRULE:")).last();  // the event's
        const QDateTime until = QDateTime::fromString(rule.section(QStringLiteral("UNTIL="), 1).left(15),
                                                      QStringLiteral("yyyyMMdd'T'HHmmss"))
                                    .toTimeZone(QTimeZone::utc());
        // The last start's two readings: the wall time in the offsets before and after the gap.
        const QDate last = QDate::fromString(slot.mid(11, 8), QStringLiteral("ddMMyyyy"));
        const QTime start(slot.mid(20, 2).toInt(), slot.mid(22, 2).toInt());
        const QDateTime wall(last, start, QTimeZone::utc());
        const int before = zone.offsetFromUtc(QDateTime(last.addDays(-1), start, zone));
        const int after = zone.offsetFromUtc(QDateTime(last.addDays(1), start, zone));
        EXPECT_GE(until, wall.addSecs(-std::min(before, after))) << rule.toStdString();
        EXPECT_LT(until, QDateTime(last.addDays(1), QTime(0, 0), zone)) << rule.toStdString();

        // dateutil and Radicale see every planned day, the last one too.
        const QString href = QStringLiteral("/anna/luecke-%1/").arg(++n);
        ASSERT_EQ(Put(href, IcsFileBytes(one.calendar.lines)), 201);
        const QString plan = WritePlanOf(QStringLiteral("luecke-%1").arg(n), {c.kind});
        const QString file = dir.filePath(QStringLiteral("luecke-%1.ics").arg(n));
        ASSERT_TRUE(SaveIcsFile(file, one.calendar.lines));
        const QStringList lines = Check({"file=" + file + u'=' + plan, "server=" + href + u'=' + plan},
                                        QString::fromLatin1(c.zone));
        ExpectAsPlanned(lines, {Summary(c.kind)}, file, false);
        ExpectAsPlanned(lines, {Summary(c.kind)}, href, true);
    }
}

namespace {

// This computer's zone while the object lives; the test programs' Berlin after.
class WorkstationZone {
  public:
    explicit WorkstationZone(const char* id) { Set(id); }
    ~WorkstationZone() { Set("Europe/Berlin"); }
    WorkstationZone(const WorkstationZone&) = delete;
    WorkstationZone& operator=(const WorkstationZone&) = delete;

  private:
    static void Set(const char* id) {
        qputenv("TZ", id);
        tzset();
    }
};

// Sunday series on the day their zone skips an hour: Berlin and New York
// 02:00-03:00 (31.03.2024, 10.03.2024), London 01:00-02:00 (31.03.2024),
// Moscow 02:00-03:00 in its last year of summer time (28.03.2010), Apia
// 03:00-04:00 (30.09.2012), Casablanca 02:00-03:00 at the end of Ramadan
// (14.04.2024). London and Casablanca run at offset 0 before the gap.
// In the first ten the first occurrence ends in the gap, in the last four it
// starts there. Each series goes to an employee and a calendar of its own: Radicale reads
// a time the zone skipped an hour early instead of moving it forward (a
// start, or the end it adds to the first start), and would meet that
// occurrence in another series' minutes; its own day and start it answers
// right.
struct ZoneSeries {
    const char* zone;
    const char* slot;  // rule (19), kind, from, to, summary
};
const ZoneSeries kGapSeries[] = {
    {"Europe/Berlin", "W703103202430062024E01300200Berlin bis 2"},
    {"Europe/Berlin", "W703103202430062024E01450230Berlin bis 2.30"},
    {"America/New_York", "W701003202430062024E01300200New York bis 2"},
    {"America/New_York", "W701003202430062024E01450230New York bis 2.30"},
    {"Europe/London", "W703103202430062024E00300100London bis 1"},
    {"Europe/London", "W703103202430062024E00450130London bis 1.30"},
    {"Europe/Moscow", "W702803201030062010E01300200Moskau bis 2"},
    {"Europe/Moscow", "W702803201030062010E01450230Moskau bis 2.30"},
    {"Pacific/Apia", "W703009201231122012E02300300Apia bis 3"},
    {"Pacific/Apia", "W703009201231122012E02450330Apia bis 3.30"},
    {"Europe/Berlin", "W703103202430062024E02300330Berlin ab 2.30"},
    {"Europe/London", "W703103202430062024E01300200London ab 1.30"},
    {"Africa/Casablanca", "W701404202430062024E02300300Casablanca ab 2.30"},
    {"Africa/Casablanca", "W701404202430062024E02150330Casablanca ab 2.15"},
};

class SkippedHourSeries : public RecurringCalendars {
  protected:
    void SetUp() override {
        RecurringCalendars::SetUp();
        session().staff.passwords.enteredPassword = kNoPasswordMarker;
        session().staff.passwords.passwordLines =
            StringList{QStringLiteral("EF=mivo"), QStringLiteral("GH=mivo")};
    }

    // The employee's stored series without their last days (the file's
    // import ends a series by 2030, the server's UNTIL is read back as a day
    // of its own zone): rule head, first day, kind, hours, summary.
    QStringList StoredSeries(const QString& employee) {
        EXPECT_FALSE(RereadRecurringList(session()));
        QStringList out;
        for (const QString& entry :
             session().recurring.store.RecurringList.Value(employee).split(u'#', Qt::SkipEmptyParts))
            out << entry.left(11) + entry.mid(19);
        out.sort();
        return out;
    }

    // Every event of the file imported for the employee, on this computer's zone.
    void ImportFile(const QString& path, const QString& employee) {
        const IcsZone pc = IcsZone::OfQt(QTimeZone::systemTimeZone());
        IcsStores read;
        ASSERT_EQ(ReadIcsFile(path, read), IcsReadStatus::Read);
        for (const QString& record : ListIcsEvents(read, pc).records) {
            IcsImportRequest r;
            r.detail = DetailOfRecord(record);
            MatchSourceSeries(r, read, pc);
            EXPECT_EQ(Import(r, employee), IcsImportOutcome::Stored) << r.detail.summary.toStdString();
        }
    }

    IcsImportOutcome Import(IcsImportRequest r, const QString& employee) {
        r.kindIndex = 0;
        r.employeeKey = employee;
        r.fiveMinuteGrid = true;
        return ImportIcsEvent(session(), r, IcsImportMode::Store).outcome;
    }
};

}  // namespace

TEST_F(SkippedHourSeries, KeepTheirWallTimesThroughFileAndServerInEveryZone) {
    // Employees Z1, Z2 … and their calendars "Lücke 1", "Lücke 2" …
    static const char* const kEmployees[] = {"Z1", "Z2", "Z3"};
    CalDavStore store(Settings());
    for (int i = 1; i <= int(std::size(kEmployees)); ++i) {
        const QByteArray body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><c:mkcalendar xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop><d:displayname>"
            "L\xc3\xbc"
            "cke " +
            QByteArray::number(i) + "</d:displayname></d:prop></d:set></c:mkcalendar>";
        ASSERT_EQ(store.Request("MKCALENDAR", QStringLiteral("/anna/luecke%1/").arg(i), body, {}).status,
                  201);
    }
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    QStringList zones;
    for (const ZoneSeries& z : kGapSeries)
        if (!zones.contains(QLatin1String(z.zone))) zones << QLatin1String(z.zone);
    for (const QString& zone : zones) {
        SCOPED_TRACE(zone.toStdString());
        const WorkstationZone here(zone.toUtf8().constData());
        ASSERT_EQ(QTimeZone::systemTimeZone().id(), zone.toUtf8());
        std::vector<RuleKind> kinds;
        QStringList lines, planned;
        for (const ZoneSeries& z : kGapSeries) {
            if (zone != QLatin1String(z.zone)) continue;
            const char* employee = kEmployees[kinds.size()];
            kinds.push_back({employee, z.slot, "", true, true});
            const QString slot = QString::fromUtf8(z.slot);
            lines << QLatin1String(employee) + u'=' + slot + u'#';
            planned << slot.left(3) + FirstDayOfRule(slot.left(19)).toString(QStringLiteral("ddMMyyyy")) +
                           slot.mid(19);
        }
        planned.sort();
        WriteDataFile(QStringLiteral("dvwtermin.vld"), lines);
        ASSERT_FALSE(RereadRecurringList(session()));

        // Each series' file and server calendar mean the plan, for dateutil and Radicale.
        const IcsWriterContext local{QTimeZone(zone.toUtf8()), fixedNow};
        QStringList jobs, files;
        QList<CalendarFolder*> calendars;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const QString key = QLatin1String(kinds[i].employee);
            const IcsExport file = ExportRecurringAppointments(session(), key, local);
            ASSERT_EQ(file.events, 1);
            files << dir.filePath(key + QStringLiteral(".ics"));
            ASSERT_TRUE(SaveIcsFile(files.last(), file.lines));
            calendars << Calendar(store, QStringLiteral("Lücke %1").arg(i + 1));
            ASSERT_NE(calendars.last(), nullptr);
            const ExchangeCounts direct =
                ExportRecurring(*calendars.last(), {key, true, StringList{QStringLiteral("Termin")}},
                                session().recurring.store.RecurringList);
            ASSERT_EQ(direct.result, StoreResult::Done);
            ASSERT_EQ(direct.written, 1);
            const QString plan = WritePlan(key + QStringLiteral(".plan"), false, key, kinds);
            jobs << "file=" + files.last() + u'=' + plan
                 << "server=" + calendars.last()->EntryID() + u'=' + plan;
        }
        const QStringList seen = Check(jobs, zone);
        for (size_t i = 0; i < kinds.size(); ++i) {
            ExpectAsPlanned(seen, {Summary(kinds[i])}, files[int(i)], false);
            ExpectAsPlanned(seen, {Summary(kinds[i])}, calendars[int(i)]->EntryID(), true);
        }

        // Read back through the file's import (into EF) and the server's
        // listing (into GH), each series is stored as it was planned.
        for (const QString& path : files) ImportFile(path, QStringLiteral("EF"));
        EXPECT_EQ(StoredSeries(QStringLiteral("EF")).join(u'\n').toStdString(),
                  planned.join(u'\n').toStdString());
        for (CalendarFolder* calendar : calendars) {
            QVector<CalendarItem> items;
            ASSERT_EQ(calendar->Items(items), StoreResult::Done);
            for (const CalendarItem& item : items) {
                IcsImportRequest r;
                r.style = ListedItemImportStyle();
                r.detail = DetailOfItemLine(ItemLine(item), item.pattern.Instance);
                EXPECT_EQ(Import(r, QStringLiteral("GH")), IcsImportOutcome::Stored)
                    << item.Subject.toStdString();
            }
        }
        EXPECT_EQ(StoredSeries(QStringLiteral("GH")).join(u'\n').toStdString(),
                  planned.join(u'\n').toStdString());
    }
}

namespace {

// The days of a stored series (its entry and exception field) that the zone has.
QStringList DaysInZone(const QString& entry, const QVector<int>& exceptions, const QTimeZone& zone) {
    const RecurrenceRule rule = ParseRecurrenceRule(entry.left(19));
    const auto day = [&](int at) { return QDate::fromString(entry.mid(at, 8), QStringLiteral("ddMMyyyy")); };
    // The zone has the day when some hour of UTC falls on it there.
    const auto has = [&](const QDate& d) {
        for (QDateTime t(d.addDays(-1), QTime(0, 0), QTimeZone::utc()); t.date() <= d.addDays(1);
             t = t.addSecs(3600))
            if (t.toTimeZone(zone).date() == d) return true;
        return false;
    };
    QStringList days;
    for (QDate d = day(3); d.isValid() && d <= day(11); d = d.addDays(1))
        if (has(d) && RecurringFallsOn(rule, exceptions, d)) days << d.toString(QStringLiteral("yyyyMMdd"));
    return days;
}

}  // namespace

// Apia leapt from 29.12.2011 to 31.12.2011. An exception on the day it skipped
// names no time of the zone: written at the series' hour it is read as that
// hour of 31.12. (a skipped time moves forward by the gap) and takes that
// day's occurrence. Every export keeps the days the zone has, and the import
// keeps an exception on the day it was written for.
TEST_F(SkippedHourSeries, AnExceptionOnTheDayApiaSkippedTakesNoOtherDay) {
    const WorkstationZone here("Pacific/Apia");
    const QTimeZone apia("Pacific/Apia");
    ASSERT_EQ(QTimeZone::systemTimeZone().id(), apia.id());
    const std::vector<RuleKind> kinds{
        {"Z1", "W500212201127012012E12001300Apia freitags", "3012201113012012", true, true},
        {"Z2", "T012612201105012012E09000930Apia taeglich", "30122011", true, true},
    };
    QStringList lines;
    for (const RuleKind& k : kinds)
        lines << QLatin1String(k.employee) + u'=' + QLatin1String(k.slot) + u'#'
              << u'_' + QLatin1String(k.employee) + u'=' + QLatin1String(k.exceptions) + u'#';
    WriteDataFile(QStringLiteral("dvwtermin.vld"), lines);
    ASSERT_FALSE(RereadRecurringList(session()));

    CalDavStore store(Settings());
    const IcsWriterContext local{apia, fixedNow};
    QStringList jobs;
    QMap<QString, QStringList> fileLines;
    QStringList planned;  // summary: the plan's days the zone has
    for (const RuleKind& k : kinds) {
        const QString key = QLatin1String(k.employee);
        const IcsExport file = ExportRecurringAppointments(session(), key, local);
        ASSERT_EQ(file.events, 1);
        fileLines[key] = file.lines;
        const QString path = dir.filePath(key + QStringLiteral(".ics"));
        ASSERT_TRUE(SaveIcsFile(path, file.lines));
        const QString href = QStringLiteral("/anna/apia-%1/").arg(key);
        ASSERT_EQ(store.Request("MKCALENDAR", href, {}, {}).status, 201);
        CalendarFolder* calendar = store.GetFolderFromID(href, store.AccountName());
        ASSERT_NE(calendar, nullptr);
        const ExchangeCounts direct =
            ExportRecurring(*calendar, {key, true, StringList{QStringLiteral("Termin")}},
                            session().recurring.store.RecurringList);
        ASSERT_EQ(direct.result, StoreResult::Done);
        ASSERT_EQ(direct.written, 1);
        const QString plan = WritePlan(key + QStringLiteral(".plan"), false, key, kinds);
        jobs << "file=" + path + u'=' + plan + u'=' + Summary(k)
             << "server=" + href + u'=' + plan + u'=' + Summary(k);
        planned << Summary(k) + u':' +
                       DaysInZone(QLatin1String(k.slot),
                                  ParseExceptionDays(QString::fromLatin1(k.exceptions)), apia)
                           .join(u' ');
    }
    // Radicale hands Apia's items back with a zone of its own making: its time-range answers count.
    const QStringList seen = Check(jobs, QStringLiteral("Pacific/Apia"));
    for (const QString& job : jobs)
        ExpectAsPlanned(seen, {job.section(u'=', 3)}, job.section(u'=', 1, 1), job.startsWith(u's'), false);

    // Read back from the files, each series has the plan's days.
    const auto import = [&](const QStringList& calendar, const QString& employee) {
        const QString path = dir.filePath(employee + QStringLiteral("-wieder.ics"));
        ASSERT_TRUE(SaveIcsFile(path, calendar));
        ImportFile(path, employee);
    };
    const auto copies = [&](const QString& employee) {
        EXPECT_FALSE(RereadRecurringList(session()));
        const StringList& list = session().recurring.store.RecurringList;
        const QStringList entries = list.Value(employee).split(u'#', Qt::SkipEmptyParts);
        const QVector<QVector<int>> exceptions = ExceptionDaysOf(list, employee);
        QStringList out;
        for (int i = 0; i < entries.size(); ++i)
            out << entries[i].mid(28) + u':' + DaysInZone(entries[i], exceptions.value(i), apia).join(u' ');
        out.sort();
        return out.join(u'\n').toStdString();
    };
    for (const RuleKind& k : kinds) import(fileLines[QLatin1String(k.employee)], QStringLiteral("EF"));
    planned.sort();
    EXPECT_EQ(copies(QStringLiteral("EF")), planned.join(u'\n').toStdString());

    // An exception another calendar wrote on the skipped day stays there.
    QStringList written = fileLines[QStringLiteral("Z1")];
    written.insert(written.indexOf(QStringLiteral("END:VEVENT")),
                   QStringLiteral("EXDATE;TZID=Pacific/Apia:20111230T120000"));
    import(written, QStringLiteral("GH"));
    ASSERT_FALSE(RereadRecurringList(session()));
    QVector<int> kept =
        ExceptionDaysOf(session().recurring.store.RecurringList, QStringLiteral("GH")).value(0);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QVector<int>{20111230, 20120113}));
}
