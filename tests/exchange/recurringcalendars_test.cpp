// Recurring appointments as other calendars see them: every rule kind the
// store holds, exported as a file, one by one from the day dialog and into a
// CalDAV calendar, must give exactly the plan's days at the plan's hours over
// 2020 to 2036, for dateutil (reading each calendar's own VTIMEZONE) and for
// Radicale's time-range queries; read back, each keeps its rule and hours.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <ctime>
#include <span>

#include "appointments/editorfixture.h"
#include "core/foldersettings.h"
#include "exchange/caldavfixture.h"
#include "exchange/directexchange.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarimport.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarverdict.h"
#include "exchange/icalendarwriter.h"
#include "exchange/itemlisting.h"
#include "exchange/itemverdict.h"
#include "recurring/recurrencematch.h"
#include "session/session.h"
#include "support/testtime.h"

namespace {

struct RuleKind {
    const char* employee;    // at most ten slots each
    const char* slot;        // rule (19), kind, from, to, summary
    const char* exceptions;  // DDMMYYYY days
    bool inFile, inDirect;   // which exports can express it
};

// One of each kind the store holds. 31.03.2024 02:00-03:00 does not exist in
// Berlin, 27.10.2024 02:00-03:00 happens twice.
const RuleKind kKinds[] = {
    {"AB", "T010101202031122036E23002355Taeglich spaet", "", true, true},
    {"AB", "T000401202031122036E07300815Werktags", "", false, true},  // from a Saturday
    {"AB", "T020101202030062030E06000630Ohne Sonntag", "", false, true},
    {"AB", "W301511202331122036E00150100Mittwoch Nacht", "08012020160720253112203615112023", true, true},
    {"AB", "W110101202031122036E14001500Gerade Wochen", "", false, false},
    {"AB", "M110101202031122036I09001000Erster Montag", "", true, false},
    {"AB", "M440101202031122036I15001600Vierter Donnerstag", "", true, false},
    {"AB", "M550101202031122036I16001700Letzter Freitag", "31012020", true, false},  // its first day left out
    {"AB", "J000101202031122036S00000045Neujahr", "", true, true},
    {"AB", "J002902202031122036S12001300Schalttag", "", true, true},
    {"CD", "W703103202431122036E02300330Nachtzug", "", true, true},
    {"CD", "W702410202431122036E02300330Doppelstunde", "", true, true},  // from a Thursday
    {"CD", "T020103202431052024E08000900Fruehling", "", false, true},
};

QString Summary(const RuleKind& k) {
    return QString::fromUtf8(k.slot).mid(28);
}

// The lines the outside readers' script prints for the arguments.
QStringList SeriesCheck(const QStringList& arguments, int waitMs) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{SupportScript(QStringLiteral("series_check.py"))} + arguments);
    EXPECT_TRUE(py.waitForFinished(TestWait(waitMs)));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class RecurringCalendars : public CalDavTestOn<EditorTest> {
  protected:
    void SetUp() override {
        CalDavTestOn<EditorTest>::SetUp();
        QStringList lines;
        for (const QString employee : {QStringLiteral("AB"), QStringLiteral("CD")}) {
            QStringList entries, exceptions;
            for (const RuleKind& k : kKinds) {
                if (employee != QLatin1String(k.employee)) continue;
                entries << QString::fromUtf8(k.slot);
                exceptions << QString::fromUtf8(k.exceptions);
            }
            lines << employee + u'=' + entries.join(u'#') + u'#'
                  << u'_' + employee + u'=' + exceptions.join(u'#') + u'#';
        }
        WriteDataFile(QStringLiteral("dvwtermin.vld"), lines);
        WriteDataFile(QStringLiteral("wlockterm.vld"), {});
        ASSERT_FALSE(RereadRecurringList(session()));
    }

    // The plan of the kinds an export writes (of one employee, or of all with
    // an empty key), as the program lists their days.
    QString WritePlan(const QString& name, bool direct, const QString& employee,
                      std::span<const RuleKind> kinds = kKinds) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const RuleKind& k : kinds) {
            if (!(direct ? k.inDirect : k.inFile)) continue;
            if (!employee.isEmpty() && employee != QLatin1String(k.employee)) continue;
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

    // What the outside readers make of the jobs: one line per job and summary.
    QStringList Check(const QStringList& jobs, const QString& zone = QStringLiteral("Europe/Berlin")) {
        return SeriesCheck(
            QStringList{zone} + jobs +
                QStringList{QStringLiteral("--server"), Settings().address, QStringLiteral("anna"), kPassword,
                            certs->path() + QStringLiteral("/ca.pem")},
            900000);
    }

    long Put(const QString& href, const QByteArray& body) {
        CalDavStore store(Settings());
        return store.Request("PUT", href, body, {QByteArray("Content-Type: text/calendar; charset=utf-8")})
            .status;
    }

    QTemporaryDir dir;
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
};

// Every reader saw every planned summary, each exactly as planned.
void ExpectAsPlanned(const QStringList& lines, const QStringList& summaries, const QString& job,
                     bool server) {
    QStringList seen;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'|');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        if (f[1] != job) continue;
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

TEST_F(RecurringCalendars, EveryRuleKindKeepsItsDaysAndHoursInEveryExport) {
    CalDavStore store(Settings());
    ASSERT_EQ(store.Connect(), StoreResult::Done);
    const QStringList calendars{QStringLiteral("Arbeit"), QStringLiteral("Privat")};
    QStringList jobs, inFile;
    QMap<QString, QStringList> directOf;
    QMap<QString, QString> fileOf, singles;
    const QStringList employees{QStringLiteral("AB"), QStringLiteral("CD")};
    for (int e = 0; e < employees.size(); ++e) {
        const QString& key = employees[e];
        int slot = 0, fileEvents = 0;
        for (const RuleKind& k : kKinds) {
            if (key != QLatin1String(k.employee)) continue;
            if (k.inFile) inFile << Summary(k);
            if (k.inDirect) directOf[key] << Summary(k);
            fileEvents += k.inFile;
            // Each appointment alone, as the day dialog saves it.
            const QString s = QString::fromUtf8(k.slot);
            const auto dotted = [&](int at) { return DottedDate(QStringView(s).mid(at, 8)); };
            const QString item =
                s.mid(20, 8) + s.left(3) + s[19] + QString::number(slot) + dotted(3) + dotted(11) + s.mid(28);
            const SingleIcsResult one =
                ExportAppointmentItem(session(), item, QStringLiteral("20240315"), key, ctx);
            ASSERT_EQ(one.outcome == SingleIcsExport::Written, k.inFile) << item.toStdString();
            // Each in a calendar of its own, as a calendar program adds a file it is sent.
            if (k.inFile) {
                const QString collection = QStringLiteral("/anna/einzeln-%1%2/").arg(key).arg(slot);
                ASSERT_EQ(Put(collection, IcsFileBytes(one.calendar.lines)), 201);
                singles.insert(collection, Summary(k));
            }
            ++slot;
        }
        // The file of all recurring appointments.
        const IcsExport all = ExportRecurringAppointments(session(), key, ctx);
        ASSERT_EQ(all.events, fileEvents);
        fileOf[key] = dir.filePath(key + QStringLiteral(".ics"));
        ASSERT_TRUE(SaveIcsFile(fileOf[key], all.lines));
        jobs << "file=" + fileOf[key] + u'=' + WritePlan(key + QStringLiteral(".datei"), false, key);

        // Straight into a calendar of the server.
        CalendarFolder* calendar = Calendar(store, calendars[e]);
        ASSERT_NE(calendar, nullptr);
        const ExchangeCounts direct =
            ExportRecurring(*calendar, {key, true, StringList{QStringLiteral("Termin")}},
                            session().recurring.store.RecurringList);
        ASSERT_EQ(direct.result, StoreResult::Done);
        ASSERT_EQ(direct.written, directOf[key].size());
        jobs << "server=" + calendar->EntryID() + u'=' +
                    WritePlan(key + QStringLiteral(".direkt"), true, key);
    }
    const QString allPlan = WritePlan(QStringLiteral("einzeln"), false, QString());
    for (auto it = singles.begin(); it != singles.end(); ++it)
        jobs << "server=" + it.key() + u'=' + allPlan + u'=' + it.value();

    const QStringList lines = Check(jobs);
    ASSERT_EQ(singles.size(), inFile.size());
    for (auto it = singles.begin(); it != singles.end(); ++it)
        ExpectAsPlanned(lines, {it.value()}, it.key(), true);
    for (int e = 0; e < employees.size(); ++e) {
        QStringList own;
        for (const RuleKind& k : kKinds)
            if (k.inFile && employees[e] == QLatin1String(k.employee)) own << Summary(k);
        ExpectAsPlanned(lines, own, fileOf[employees[e]], false);
        ExpectAsPlanned(lines, directOf[employees[e]], Calendar(store, calendars[e])->EntryID(), true);
    }

    // Read back from the files, each series is the slot it came from, from
    // its rule's first day at its hours (the import ends a series by 2030 at
    // the latest, so the last day is not compared).
    const IcsZone berlin = IcsZone::OfQt(ctx.zone);
    QMap<QString, QString> imported, stored;
    for (const QString& key : employees) {
        IcsStores read;
        ASSERT_EQ(ReadIcsFile(fileOf[key], read), IcsReadStatus::Read);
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
        if (!k.inFile) continue;
        const QString s = QString::fromUtf8(k.slot);
        stored.insert(
            Summary(k),
            s.left(3) + FirstDayOfRule(s.left(19)).toString(QStringLiteral("ddMMyyyy")) + s.mid(19));
    }
    EXPECT_EQ(imported, stored);
    // And from the server's calendars: each item on its rule's first day, at the slot's hours.
    QMap<QString, QString> listed, planned;
    for (int e = 0; e < employees.size(); ++e) {
        QVector<CalendarItem> items;
        ASSERT_EQ(Calendar(store, calendars[e])->Items(items), StoreResult::Done);
        for (const CalendarItem& item : items) {
            const IcsEventDetail d = DetailOfItemLine(ItemLine(item), item.pattern.Instance);
            listed.insert(item.Subject, d.startDate + u' ' + d.startTime + u'-' + d.endTime);
        }
    }
    for (const RuleKind& k : kKinds) {
        if (!k.inDirect) continue;
        const QString s = QString::fromUtf8(k.slot);
        planned.insert(Summary(k), FirstDayOfRule(s.left(19)).toString(QStringLiteral("dd.MM.yyyy")) + u' ' +
                                       s.mid(20, 2) + u':' + s.mid(22, 2) + u'-' + s.mid(24, 2) + u':' +
                                       s.mid(26, 2));
    }
    EXPECT_EQ(listed, planned);
}

TEST(IcsZoneBlock, DateutilReadsTheZoneDatabasesOffsetsFromTheFirstYearOn) {
    // Zones whose rules changed within the years, south of the equator, and one
    // that gave up summer time.
    const struct {
        const char* zone;
        int fromYear;
    } zones[] = {{"Europe/Berlin", 1990},    {"America/New_York", 2005},  {"Australia/Sydney", 2006},
                 {"America/Santiago", 2015}, {"America/Sao_Paulo", 2012}, {"Asia/Kolkata", 2020}};
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0")};
    QStringList specs;
    for (const auto& z : zones) {
        lines << ZoneBlock(QTimeZone(z.zone), z.fromYear);
        specs << QStringLiteral("%1:%2").arg(QLatin1String(z.zone)).arg(z.fromYear);
    }
    lines << QStringLiteral("END:VCALENDAR");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zonen.ics"));
    ASSERT_TRUE(SaveIcsFile(path, lines));
    const QStringList out = SeriesCheck(QStringList{QStringLiteral("zones"), path} + specs, 120000);
    ASSERT_EQ(out.size(), int(std::size(zones)));
    for (const QString& line : out) {
        EXPECT_GT(line.section(u'|', 1, 1).toInt(), 0) << line.toStdString();
        EXPECT_EQ(line.section(u'|', 2), QString()) << line.toStdString();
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
        const IcsZone pc = IcsZone::OfQt(QTimeZone::systemTimeZone());
        for (const QString& path : files) {
            IcsStores read;
            ASSERT_EQ(ReadIcsFile(path, read), IcsReadStatus::Read);
            for (const QString& record : ListIcsEvents(read, pc).records) {
                IcsImportRequest r;
                r.detail = DetailOfRecord(record);
                r.exceptionDays = IcsExceptionDays(read, r.detail.eventNumber, pc);
                EXPECT_EQ(Import(r, QStringLiteral("EF")), IcsImportOutcome::Stored)
                    << r.detail.summary.toStdString();
            }
        }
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
