#include "exchange/icalendarimport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "appointments/editorfixture.h"
#include "core/changehistory.h"
#include "core/viewdate.h"
#include "exchange/caldavfixture.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/icalendarverdict.h"
#include "exchange/icalendarwriter.h"
#include "exchange/peerlines.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "support/sixtycharacters.h"

namespace {

const IcsZone kBerlin = IcsZone::OfQt(QTimeZone("Europe/Berlin"));
const QString kLockHeld = QStringLiteral(
    "Fehler bei Termindatei sperren (exists ~datei)\n\nInformieren Sie Ihren System-Administrator.\n\n"
    "Die gesperrte Datei kann mit Schalter 'Dateisperren aufheben' bei den System-Einstellungen wieder "
    "freigegeben werden.");

QByteArray Calendar(const QString& eventBody) {
    return (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n") + eventBody +
            QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n"))
        .toUtf8();
}

class IcsImport : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        session().staff.passwords.enteredPassword = kNoPasswordMarker;
        WriteDataFile(QStringLiteral("dvwtermin.vld"), {});
        WriteDataFile(QStringLiteral("wlockterm.vld"), {});
        ASSERT_FALSE(RereadRecurringList(session()));
    }

    // Reads bytes and asks for event i (in file order) with the kind.
    IcsImportRequest Request(const QByteArray& bytes, int kind,
                             const QString& employee = QStringLiteral("AB"), int event = 1) {
        EXPECT_EQ(ReadIcsBytes(bytes, QStringLiteral("/tmp/t.ics"), stores), IcsReadStatus::Read);
        const IcsEventList list = ListIcsEvents(stores, kBerlin);
        IcsImportRequest r;
        for (const QString& record : list.records)
            if (const IcsEventDetail d = DetailOfRecord(record); d.eventNumber == event) r.detail = d;
        r.kindIndex = kind;
        r.employeeKey = employee;
        r.fiveMinuteGrid = session().folderSettings.fiveMinuteGrid;
        MatchSourceSeries(r, stores, kBerlin);
        return r;
    }
    IcsImportOutcome Store(const QByteArray& bytes, int kind,
                           const QString& employee = QStringLiteral("AB")) {
        return ImportIcsEvent(session(), Request(bytes, kind, employee), IcsImportMode::Store).outcome;
    }
    QStringList Recurring() { return Lines(QStringLiteral("dvwtermin.vld")).Lines(); }

    IcsStores stores;
};

const QByteArray kTeam = Calendar(QStringLiteral(
    "DTSTART;TZID=Europe/Berlin:20240315T090000\r\nDTEND;TZID=Europe/Berlin:20240315T100000\r\n"
    "SUMMARY:Team#besprechung\r\nLOCATION:Raum 3\r\nDESCRIPTION:Erste Zeile\\nZweite Zeile\r\n"));
const QByteArray kEarly =
    Calendar(QStringLiteral("DTSTART:20240315T070000Z\r\nDTEND:20240315T073000Z\r\nSUMMARY:Früh\r\n"));
const QByteArray kWeekly = Calendar(QStringLiteral(
    "UID:s1\r\nDTSTART;TZID=Europe/Berlin:20240305T100000\r\nDTEND;TZID=Europe/Berlin:20240305T110000\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20241231T000000Z\r\nSUMMARY:Jour fixe\r\n"
    "EXDATE;TZID=Europe/Berlin:20240312T100000\r\nEXDATE;VALUE=DATE:20240319,20240326\r\n"));

}  // namespace

TEST_F(IcsImport, OneTimeEventsGoIntoTheDayInOrderOnceEach) {
    ASSERT_EQ(Store(kTeam, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{"20240315AB=E09001000Team besprechung#"});
    EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Value(QStringLiteral("20240315AB09001000---E")),
              QStringLiteral("Raum 3$§Erste Zeile$§Zweite Zeile"));
    const QStringList history = Lines(QStringLiteral("gv202403.vld")).Lines();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].section(u'#', 4, 4), QStringLiteral("IC"));

    ASSERT_EQ(Store(kEarly, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{"20240315AB=E08000830Früh#E09001000Team besprechung#"});
    // Again: found, by the probe as by the store, and nothing written.
    const QStringList before = Lines(QStringLiteral("dv202403.vld")).Lines();
    EXPECT_EQ(ImportIcsEvent(session(), Request(kTeam, 0), IcsImportMode::Probe).outcome,
              IcsImportOutcome::AlreadyStored);
    EXPECT_EQ(ImportIcsEvent(session(), Request(kTeam, 1), IcsImportMode::Probe).outcome,
              IcsImportOutcome::New);
    EXPECT_EQ(Store(kTeam, 0), IcsImportOutcome::AlreadyStored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), before);
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());
}

// A full day, and a month file that cannot be taken, come back as the
// refusal the window shows: the day in the notice window, the file in the
// message box. The import itself shows nothing and writes nothing.
TEST_F(IcsImport, AFullDayOrADamagedMonthComesBackAsItsRefusal) {
    QString items;
    for (int i = 0; i < 10; ++i) items += QString::asprintf("E%02d00%02d30Eins#", 10 + i, 10 + i);
    WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=" + items});
    const QByteArray before = ReadRaw(QStringLiteral("dv202403.vld"));
    const IcsImportResult full = ImportIcsEvent(session(), Request(kTeam, 0), IcsImportMode::Store);
    EXPECT_EQ(full.outcome, IcsImportOutcome::DayFull);
    ASSERT_EQ(full.refusals.size(), 1u);
    EXPECT_EQ(full.refusals[0].shownAs, ShownAs::Notice);
    EXPECT_EQ(RefusalText(full.refusals[0]),
              "Maximale Anzahl von einmaligen Terminen pro Tag (10) bereits vorhanden !");
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), before);

    QFile damaged(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The BOM, then the day's line with two bytes that are no UTF-8 (the BOM
    // stands apart so that its escape does not swallow the date's digits).
    damaged.write(
        "\xEF\xBB\xBF"
        "20240315AB=E\xFF\xFE#\r\n");
    damaged.close();
    const IcsImportResult probed = ImportIcsEvent(session(), Request(kTeam, 0), IcsImportMode::Probe);
    EXPECT_EQ(probed.outcome, IcsImportOutcome::Refused);
    ASSERT_EQ(probed.refusals.size(), 1u);
    EXPECT_EQ(probed.refusals[0].shownAs, ShownAs::MessageBox);
    EXPECT_EQ(RefusalText(probed.refusals[0]), DamagedFileNotice(QStringLiteral("dv202403.vld")));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The lock's own refusal, then the import's word on the appointment.
TEST_F(IcsImport, ADayEditedElsewhereComesBackAsItsRefusal) {
    WriteDataFile(QStringLiteral("lockterm.vld"), {QStringLiteral("20240315AB=xxx")});
    const IcsImportResult r = ImportIcsEvent(session(), Request(kTeam, 0), IcsImportMode::Store);
    EXPECT_EQ(r.outcome, IcsImportOutcome::Refused);
    QStringList texts;
    for (const Refusal& refusal : r.refusals) texts << RefusalText(refusal);
    EXPECT_EQ(texts, (QStringList{"Tagestermine von  Anna Berg  werden im Moment bearbeitet !",
                                  " Der Termin wird im Moment bearbeitet"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList{"20240315AB=xxx"});
}

// Writers that fold at 75 octets cut a character of two, three or four bytes
// wherever the limit falls; the fold is CR LF or LF, then a space or a tab.
TEST_F(IcsImport, ALineFoldedInsideACharacterImportsAtItsDayAndHour) {
    const struct {
        const char* summary;
        int cutAfter;  // bytes of the character's first before the fold
        const char* fold;
        const char* day;
        const char* from;
        const char* to;
    } cases[] = {
        {"Frühdienst", 1, "\r\n ", "20240304", "0800", "0900"},
        {"Kasse 5 €", 1, "\r\n ", "20240305", "0900", "1000"},
        {"Kasse 5 €", 2, "\n\t", "20240306", "1000", "1100"},
        {"Feier 🎉", 1, "\r\n\t", "20240307", "1100", "1200"},
        {"Feier 🎉", 2, "\n ", "20240308", "1200", "1300"},
        {"Feier 🎉", 3, "\r\n ", "20240311", "1300", "1400"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.summary) + " " + std::to_string(c.cutAfter));
        QByteArray summary = QByteArray("SUMMARY:") + c.summary;
        const auto character = std::find_if(summary.begin(), summary.end(), [](char b) { return b & 0x80; });
        summary.insert(character - summary.begin() + c.cutAfter, c.fold);
        const QByteArray day(c.day), from(c.from), to(c.to);
        ASSERT_EQ(Store("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;TZID=Europe/Berlin:" +
                            day + 'T' + from + "00\r\nDTEND;TZID=Europe/Berlin:" + day + 'T' + to + "00\r\n" +
                            summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                        0),
                  IcsImportOutcome::Stored);
        expected << QString::fromUtf8(day + "AB=E" + from + to + c.summary + '#');
    }
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), expected);
}

// A title is cut to its field by characters: the 59 that show, then "~". A
// character outside the Basic Multilingual Plane counts as one and is never
// split, in the listed record as in the stored title and its change record.
TEST_F(IcsImport, ATitleIsCutToItsFieldAtWholeCharacters) {
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString summary, title;
        bool shortened;
    } cases[] = {
        {QString(58, u'a') + emoji + QStringLiteral(" Ende"), QString(58, u'a') + emoji + u'~', true},
        {emoji.repeated(40), emoji.repeated(40), false},  // 80 units, 40 characters: no cut
        {emoji.repeated(75), emoji.repeated(59) + u'~', true},
    };
    QStringList expected;
    int day = 18;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        const QString date = QStringLiteral("202403") + QString::number(day++);
        const QByteArray file =
            Calendar(QStringLiteral("DTSTART;TZID=Europe/Berlin:") + date +
                     QStringLiteral("T090000\r\nDTEND;TZID=Europe/Berlin:") + date +
                     QStringLiteral("T100000\r\nSUMMARY:") + c.summary + QStringLiteral("\r\n"));
        const IcsImportRequest request = Request(file, 0);
        EXPECT_EQ(request.detail.summary, c.title);
        EXPECT_EQ(JudgeIcsEvent(request.detail, false).text,
                  c.shortened ? QStringLiteral("Termin ist kompatibel, Feldlängen wurden angepasst (~)")
                              : QStringLiteral("Termin ist kompatibel"));
        ASSERT_EQ(Store(file, 0), IcsImportOutcome::Stored);
        expected << date + QStringLiteral("AB=E09001000") + c.title + u'#';
        EXPECT_EQ(Lines(QStringLiteral("gv202403.vld")).Lines().constLast().section(u'#', 9, 9), c.title);
    }
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), expected);
    QFile month(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(month.open(QIODevice::ReadOnly));
    const QByteArray bytes = month.readAll();
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD"));  // U+FFFD
}

TEST_F(IcsImport, AllDayEventsTakeTheAbsenceMarkerOrTheWorkingDay) {
    const QByteArray allDay = Calendar(
        QStringLiteral("DTSTART;VALUE=DATE:20240315\r\nDTEND;VALUE=DATE:20240316\r\nSUMMARY:Frei\r\n"));
    session().folderSettings.fiveMinuteGrid = true;
    ASSERT_EQ(Store(allDay, 4), IcsImportOutcome::Stored);
    ASSERT_EQ(Store(allDay, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{"20240315AB=U01150130Frei#E08001600Frei#"});
}

TEST_F(IcsImport, ARefusedVerdictStaysRefusedWhateverKindIsChosen) {
    session().folderSettings.fiveMinuteGrid = false;
    const QByteArray offGrid =
        Calendar(QStringLiteral("DTSTART:20240315T081000Z\r\nDTEND:20240315T090000Z\r\n"));
    const QByteArray multiDay =
        Calendar(QStringLiteral("DTSTART:20240315T090000\r\nDTEND:20240316T100000\r\n"));
    const QByteArray noTimes = Calendar(QStringLiteral("DTSTART:20240315T090000\r\nDURATION:P\r\n"));
    const QByteArray twoDays = Calendar(QStringLiteral(
        "DTSTART:20240305T100000\r\nDTEND:20240305T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"));
    for (const QByteArray& bytes : {offGrid, multiDay, noTimes, twoDays}) {
        const IcsImportResult r = ImportIcsEvent(session(), Request(bytes, 0), IcsImportMode::Store);
        EXPECT_EQ(r.outcome, IcsImportOutcome::Incompatible);
        EXPECT_EQ(r.buttonEnabled, false);
    }
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dv202403.vld"))));
    EXPECT_EQ(Recurring(), QStringList());
}

TEST_F(IcsImport, EventsOutsideTheProgramsYearsAreRefusedByTheVerdictNotByTheStore) {
    session().folderSettings.fiveMinuteGrid = true;
    struct Case {
        const char* body;
        bool importable;
    };
    const Case cases[] = {
        {"DTSTART:20310115T090000\r\nDTEND:20310115T100000\r\n", false},
        {"DTSTART:19791231T090000\r\nDTEND:19791231T100000\r\n", false},
        {"DTSTART:20310107T090000\r\nDTEND:20310107T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n", false},
        {"DTSTART:20301231T090000\r\nDTEND:20301231T100000\r\n", true},
        {"DTSTART:19800102T090000\r\nDTEND:19800102T100000\r\n", true},
        // A series from an allowed year keeps its later end, cut at 2030 when stored.
        {"DTSTART:20240305T090000\r\nDTEND:20240305T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL="
         "20351231T000000Z\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const IcsImportRequest r = Request(Calendar(QString::fromLatin1(c.body)), 0);
        const IcsVerdict v = JudgeIcsEvent(r.detail, true);
        EXPECT_EQ(v.Importable(), c.importable);
        if (c.importable) continue;
        EXPECT_EQ(v.error, QStringLiteral("   Termin : Jahr muss >= 1980 und <= 2030 sein !"));
        EXPECT_EQ(v.text, QStringLiteral("Termin ist nicht kompatibel "));
        EXPECT_EQ(ImportIcsEvent(session(), r, IcsImportMode::Store).outcome, IcsImportOutcome::Incompatible);
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Recurring(), QStringList());
    // The last day of the range and a series running past it are stored.
    ASSERT_EQ(Store(Calendar(QString::fromLatin1(cases[3].body)), 0), IcsImportOutcome::Stored);
    ASSERT_EQ(Store(Calendar(QString::fromLatin1(cases[5].body)), 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv203012.vld")).Value(QStringLiteral("20301231AB")),
              QStringLiteral("E09001000#"));
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB")),
              QStringLiteral("W200503202431122030E09001000#"));
}

TEST_F(IcsImport, SeriesBecomeRecurringEntriesWithTheirExceptionDays) {
    ASSERT_EQ(Store(kWeekly, 0), IcsImportOutcome::Stored);
    // UNTIL, 31.12. 00:00 UTC, is 01:00 here: the series' last Tuesday is the 24th.
    EXPECT_EQ(Recurring(), (QStringList{"AB=W20050320242412"
                                        "2024E10001100Jour fixe#",
                                        "_AB=120320241903202426032024#", "AB_erw10001100W20E="}));
    EXPECT_EQ(Store(kWeekly, 0), IcsImportOutcome::AlreadyStored);
    EXPECT_EQ(Store(kWeekly, 4), IcsImportOutcome::SeriesAbsenceKind);
    // A moved occurrence of the same UID is an exception day too.
    const QByteArray moved = QByteArray(kWeekly).replace(
        "END:VCALENDAR",
        "BEGIN:VEVENT\r\nUID:s1\r\nRECURRENCE-ID;TZID=Europe/Berlin:20240402T100000\r\n"
        "DTSTART:20240403T100000\r\nDTEND:20240403T110000\r\nEND:VEVENT\r\nEND:VCALENDAR");
    EXPECT_EQ(Request(moved, 0).exceptionDays, (QStringList{"12032024", "19032024", "26032024", "02042024"}));
}

namespace {

// The occurrences an outside reader keeps of each series of the file, with
// the zone of this computer for each in file order: icalendar reads it,
// dateutil expands its rule in the zone of its DTSTART, and an EXDATE takes
// the occurrence of its instant (a date the one of its day). The stored
// series keeps its first occurrence's time of day here, so every occurrence
// moves by the days the first one moves. A monthly series gets the weekday
// and place in the month (its own place first) that every moved day keeps,
// a yearly one the day of its first in every year, "-" when none does. One
// line per series: "summary|occurrences|kept days here|monthly or yearly rhythm".
QStringList KeptByOutsideReader(const QString& path, const QStringList& zonesHere) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{
                 QStringLiteral("-c"),
                 QStringLiteral(
                     "import sys, calendar, datetime, icalendar\n"
                     "from dateutil import rrule\n"
                     "from zoneinfo import ZoneInfo\n"
                     "utc = datetime.timezone.utc\n"
                     "events = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read()).walk('VEVENT')\n"
                     "for e, here in zip(events, sys.argv[2:]):\n"
                     "    start = e.get('DTSTART')\n"
                     "    zone = ZoneInfo(start.params['TZID'])\n"
                     "    first = start.dt.replace(tzinfo=zone)\n"
                     "    rule = e.get('RRULE')\n"
                     "    starts = list(rrule.rrulestr(rule.to_ical().decode(), dtstart=first))\n"
                     "    shift = first.astimezone(ZoneInfo(here)).date() - first.date()\n"
                     "    ex = e.get('EXDATE') or []\n"
                     "    instants, days = set(), set()\n"
                     "    for prop in (ex if isinstance(ex, list) else [ex]):\n"
                     "        tzid = prop.params.get('TZID')\n"
                     "        for d in prop.dts:\n"
                     "            v = d.dt\n"
                     "            if not isinstance(v, datetime.datetime):\n"
                     "                days.add(v)\n"
                     "            elif tzid:\n"
                     "                instants.add(v.replace(tzinfo=ZoneInfo(tzid)).astimezone(utc))\n"
                     "            else:\n"
                     "                instants.add(v.astimezone(utc))\n"
                     "    here_days = [s.date() + shift for s in starts]\n"
                     "    kept = [d.isoformat() for s, d in zip(starts, here_days)\n"
                     "            if s.astimezone(utc) not in instants and s.date() not in days]\n"
                     "    fit = ''\n"
                     "    if rule['FREQ'] == ['MONTHLY']:\n"
                     "        def place(d, p):\n"
                     "            return (d.day - 1) // 7 + 1 == p if p < 5 else d.day + 7 > "
                     "calendar.monthrange(d.year, d.month)[1]\n"
                     "        own = rule['BYSETPOS'][0] % 6\n"
                     "        weekday = here_days[0].weekday()\n"
                     "        places = [p for p in [own] + list(range(1, 6))\n"
                     "                  if all(d.weekday() == weekday and place(d, p) for d in here_days)]\n"
                     "        fit = 'M%d%d' % (weekday + 1, places[0]) if places else '-'\n"
                     "    if rule['FREQ'] == ['YEARLY']:\n"
                     "        every = []\n"
                     "        for year in range(here_days[0].year, here_days[-1].year + 1):\n"
                     "            try:\n"
                     "                every.append(here_days[0].replace(year=year))\n"
                     "            except ValueError:\n"
                     "                pass\n"
                     "        fit = 'J00' if every == here_days else '-'\n"
                     "    print('%s|%d|%s|%s' % (e.get('SUMMARY'), len(starts), ','.join(kept), fit))\n"),
                 path} +
                 zonesHere);
    EXPECT_TRUE(py.waitForFinished(-1));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The same line of a stored series: its entry's days, and the days its
// exception field leaves.
QString KeptByStoredSeries(const QString& summary, const QString& entry, const QString& exceptionField) {
    const RecurrenceRule rule = ParseRecurrenceRule(entry.left(19));
    const QVector<int> exceptions = ParseExceptionDays(exceptionField);
    const auto day = [&](int at) { return QDate::fromString(entry.mid(at, 8), QStringLiteral("ddMMyyyy")); };
    int n = 0;
    QStringList kept;
    for (QDate d = day(3); d.isValid() && d <= day(11); d = d.addDays(1)) {
        if (!RuleFallsOn(rule, DescribeRecurrenceDay(d))) continue;
        ++n;
        if (RecurringFallsOn(rule, exceptions, d)) kept << d.toString(Qt::ISODate);
    }
    return summary + u'|' + QString::number(n) + u'|' + kept.join(u',') + u'|' +
           (entry.startsWith(u'M') || entry.startsWith(u'J') ? entry.left(3) : QString());
}

struct ZoneSeriesCase {
    const char* summary;
    const char* here;    // this computer's zone
    const char* source;  // the event's lines after SUMMARY
    const char* days;    // the stored exception field
    // A series no stored rhythm holds here: the first day the import names.
    const char* refusedFrom = "";
};

// A series of another zone keeps its local time here only until one of the
// two zones changes its offset; from then on an exception's instant falls on
// another day than the occurrence it names.
const ZoneSeriesCase kZoneSeries[] = {
    // New York changes on 10.03., Berlin on 31.03.
    {"New York Maerz", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240305T183000\r\nDTEND;TZID=America/New_York:20240305T193000\r\n"
     "RRULE:FREQ=DAILY;UNTIL=20240315T223000Z\r\n"
     "EXDATE;TZID=America/New_York:20240307T183000,20240312T183000\r\n",
     "0803202413032024"},
    // Each EXDATE line in its own zone, as two clients wrote them: the
    // Tokyo morning of the 13th is the evening of the 12th in New York.
    {"New York und Tokio", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240305T183000\r\nDTEND;TZID=America/New_York:20240305T193000\r\n"
     "RRULE:FREQ=DAILY;UNTIL=20240315T223000Z\r\n"
     "EXDATE;TZID=America/New_York:20240307T183000\r\nEXDATE;TZID=\"Asia/Tokyo\":20240313T073000\r\n",
     "0803202413032024"},
    // A first line in UTC, then one of Tokyo and a date.
    {"UTC und Tokio", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240305T183000\r\nDTEND;TZID=America/New_York:20240305T193000\r\n"
     "RRULE:FREQ=DAILY;UNTIL=20240315T223000Z\r\n"
     "EXDATE:20240307T233000Z\r\nEXDATE;TZID=Asia/Tokyo:20240313T073000\r\n"
     "EXDATE;VALUE=DATE:20240314\r\n",
     "080320241303202415032024"},
    // Before the change and after it, both instants fall on 10.03. here.
    {"New York Wechsel", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240305T183000\r\nDTEND;TZID=America/New_York:20240305T193000\r\n"
     "RRULE:FREQ=DAILY;COUNT=12\r\nEXDATE;TZID=America/New_York:20240309T183000,20240310T183000\r\n",
     "1003202411032024"},
    // Autumn: Berlin changes first (27.10.), New York on 03.11.
    {"New York Herbst", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20241022T183000\r\nDTEND;TZID=America/New_York:20241022T193000\r\n"
     "RRULE:FREQ=DAILY;UNTIL=20241108T233000Z\r\n"
     "EXDATE;TZID=America/New_York:20241025T183000,20241029T183000\r\n"
     "EXDATE:20241101T223000Z,20241105T233000Z\r\n",
     "26102024301020240211202406112024"},
    // The other way round: a Berlin series early in the morning, here the evening before.
    {"Berlin frueh", "America/New_York",
     "DTSTART;TZID=Europe/Berlin:20240306T003000\r\nDTEND;TZID=Europe/Berlin:20240306T013000\r\n"
     "RRULE:FREQ=DAILY;UNTIL=20240405T225959Z\r\n"
     "EXDATE;TZID=Europe/Berlin:20240312T003000,20240402T003000\r\n",
     "1103202401042024"},
    // A weekly series whose Tuesday evening there is Wednesday night here.
    {"Dienstag abends", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240227T183000\r\nDTEND;TZID=America/New_York:20240227T193000\r\n"
     "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20240430T223000Z\r\n"
     "EXDATE;TZID=America/New_York:20240312T183000,20240402T183000\r\n",
     "1303202403042024"},
    // A weekly series that stays on its day, one exception in UTC.
    {"Dienstags", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240227T100000\r\nDTEND;TZID=America/New_York:20240227T110000\r\n"
     "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20240430T140000Z\r\n"
     "EXDATE:20240312T140000Z\r\nEXDATE;TZID=America/New_York:20240402T100000\r\n",
     "1203202402042024"},
    // The second Tuesday there, the day after it here: the second Wednesday
    // while the month does not begin on a Wednesday.
    {"Zweiter Dienstag", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240109T200000\r\nDTEND;TZID=America/New_York:20240109T210000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;UNTIL=20240410T000000Z\r\n"
     "EXDATE;TZID=America/New_York:20240213T200000\r\nEXDATE:20240313T000000Z\r\n",
     "1402202413032024"},
    // May begins on a Wednesday: its second Tuesday is the 14th, the 15th here a third Wednesday.
    {"Zweiter Dienstag bis Juni", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240109T200000\r\nDTEND;TZID=America/New_York:20240109T210000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;COUNT=6\r\n",
     "", "15.05.2024"},
    // The last Friday there, the last Saturday here, while no last Friday ends its month.
    {"Letzter Freitag", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240126T200000\r\nDTEND;TZID=America/New_York:20240126T210000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1;COUNT=4\r\n"
     "EXDATE;TZID=America/New_York:20240329T200000\r\n",
     "30032024"},
    // 31.05. is a Friday: here the 1st of June.
    {"Letzter Freitag bis Juni", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240126T200000\r\nDTEND;TZID=America/New_York:20240126T210000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1;COUNT=6\r\n",
     "", "01.06.2024"},
    // A Berlin Monday after midnight is a Sunday evening in New York: of
    // these six last Mondays each falls here on a fourth Sunday, not always the last.
    {"Berlin letzter Montag", "America/New_York",
     "DTSTART;TZID=Europe/Berlin:20240129T003000\r\nDTEND;TZID=Europe/Berlin:20240129T013000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1;COUNT=6\r\n"
     "EXDATE;TZID=Europe/Berlin:20240325T003000\r\n",
     "24032024"},
    // The first Monday of April is the 1st: here the last day of March.
    {"Berlin erster Montag", "America/New_York",
     "DTSTART;TZID=Europe/Berlin:20240205T003000\r\nDTEND;TZID=Europe/Berlin:20240205T013000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1;COUNT=5\r\n",
     "", "31.03.2024"},
    // The fourth Wednesday there: here the 29th of February, a fifth
    // Thursday; each of the three is here the last Thursday.
    {"Vierter Mittwoch", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240124T203000\r\nDTEND;TZID=America/New_York:20240124T213000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=WE;BYSETPOS=4;COUNT=3\r\nEXDATE:20240229T013000Z\r\n",
     "29022024"},
    // The last day of February there: here the 1st of March, and the 29th in a leap year.
    {"Ende Februar", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20230228T200000\r\nDTEND;TZID=America/New_York:20230228T210000\r\n"
     "RRULE:FREQ=YEARLY;COUNT=3\r\n",
     "", "29.02.2024"},
    // A monthly series that stays on its day.
    {"Zweiter Dienstag vormittags", "Europe/Berlin",
     "DTSTART;TZID=America/New_York:20240109T100000\r\nDTEND;TZID=America/New_York:20240109T110000\r\n"
     "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;COUNT=6\r\n"
     "EXDATE;TZID=America/New_York:20240514T100000\r\n",
     "14052024"},
};

}  // namespace

// An exception names the n-th occurrence of the source; the stored series
// leaves out its own n-th, so it keeps exactly the occurrences the source
// keeps, as an outside reader counts them.
TEST_F(IcsImport, ASeriesOfAnotherZoneKeepsItsExceptionsOnTheOccurrencesTheyName) {
    QTemporaryDir dir;
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (const ZoneSeriesCase& c : kZoneSeries)
        file += QByteArray("BEGIN:VEVENT\r\nUID:") + c.summary + "\r\nSUMMARY:" + c.summary + "\r\n" +
                c.source + "END:VEVENT\r\n";
    file += "END:VCALENDAR\r\n";
    const QString path = dir.filePath(QStringLiteral("zonen.ics"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    QStringList zonesHere;
    for (const ZoneSeriesCase& c : kZoneSeries) zonesHere << QLatin1String(c.here);
    const QStringList outside = KeptByOutsideReader(path, zonesHere);
    ASSERT_EQ(outside.size(), qsizetype(std::size(kZoneSeries)));

    ASSERT_EQ(ReadIcsBytes(file, path, stores), IcsReadStatus::Read);
    QStringList kept;
    for (const ZoneSeriesCase& c : kZoneSeries) {
        SCOPED_TRACE(c.summary);
        const IcsZone here = IcsZone::OfQt(QTimeZone(c.here));
        IcsImportRequest r;
        for (const QString& record : ListIcsEvents(stores, here).records)
            if (const IcsEventDetail d = DetailOfRecord(record); d.summary == QLatin1String(c.summary))
                r.detail = d;
        MatchSourceSeries(r, stores, here);
        EXPECT_EQ(r.exceptionDays.join(QString()), QLatin1String(c.days));
        EXPECT_EQ(r.unansweredExceptions, QStringList());
        EXPECT_EQ(r.daysNoRhythmHolds, QLatin1String(c.refusedFrom));
        // One employee holds ten series at most.
        const QStringList held =
            Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB")).split(u'#');
        const QString employee =
            held.size() > MaxRecurringPerEmployee ? QStringLiteral("CD") : QStringLiteral("AB");
        r.kindIndex = 0;
        r.employeeKey = employee;
        r.fiveMinuteGrid = true;
        const QStringList before = Recurring();
        const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
        if (*c.refusedFrom) {
            // Not taken, and the window says from which day.
            EXPECT_EQ(stored.outcome, IcsImportOutcome::Incompatible);
            EXPECT_EQ(stored.verdictText, QStringLiteral("Serientyp ist nicht kompatibel "));
            EXPECT_TRUE(stored.errorText.contains(QLatin1String(c.refusedFrom)))
                << stored.errorText.toStdString();
            EXPECT_EQ(stored.buttonEnabled, false);
            EXPECT_EQ(Recurring(), before);
            kept << QLatin1String(c.summary) + QStringLiteral("|-");
            continue;
        }
        EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored);
        EXPECT_EQ(stored.errorText, QString());
        ASSERT_FALSE(RereadRecurringList(session()));
        const StringList& list = session().recurring.store.RecurringList;
        const QStringList entries = list.Value(employee).split(u'#', Qt::SkipEmptyParts);
        const QStringList fields = list.Value(u'_' + employee).split(u'#');
        ASSERT_GT(entries.size(), 0);
        kept << KeptByStoredSeries(QLatin1String(c.summary), entries.last(),
                                   fields.value(entries.size() - 1));
    }
    // A series the outside reader finds no rhythm for is not taken.
    QStringList expected;
    for (const QString& line : outside)
        expected << (line.endsWith(u"|-") ? line.section(u'|', 0, 0) + QStringLiteral("|-") : line);
    expected.sort();
    kept.sort();
    EXPECT_EQ(kept.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const QString ab = Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB"));
    // The issue's series begins here at 00:30 on the 6th and ends on the 16th, its eleventh occurrence.
    EXPECT_TRUE(ab.startsWith(QStringLiteral("T010603202416032024E00300130New York Maerz#")))
        << ab.toStdString();
    // Tuesday evening there is Wednesday night here, every week.
    EXPECT_TRUE(ab.contains(QStringLiteral("#W302802202401052024E00300130Dienstag abends#")))
        << ab.toStdString();
    // The second Tuesday evening there is the second Wednesday night here.
    EXPECT_TRUE(ab.contains(QStringLiteral("#M321001202410042024E02000300Zweiter Dienstag#")))
        << ab.toStdString();
}

namespace {

struct ChangeSpanningSeries {
    const char* summary;
    const char* here;
    const char* zone;   // the source's
    const char* start;  // its first occurrence, 15 minutes
    const char* end;
    const char* day;    // BYDAY
    const char* entry;  // as stored here
};

// Weekly series (three occurrences) whose first occurrence spans a change of
// summer time here, of its own zone, or of both: every occurrence keeps the
// event's exact 15 minutes (RFC 5545 gives DTSTART to DTEND's exact time to
// every occurrence), also in this computer's own zone, where the clock says 75.
const ChangeSpanningSeries kChangeSpanning[] = {
    {"Santiago", "Europe/Berlin", "America/Santiago", "20240330T215000", "20240330T220500", "SA",
     "W703103202414042024E01500205Santiago"},
    {"New York Herbst", "Europe/Berlin", "America/New_York", "20241026T205000", "20241026T210500", "SA",
     "W702710202410112024E02500305New York Herbst"},
    {"Berlin in New York", "America/New_York", "Europe/Berlin", "20240310T075000", "20240310T080500", "SU",
     "W701003202424032024E01500205Berlin in New York"},
    {"Berlin im New Yorker Herbst", "America/New_York", "Europe/Berlin", "20241103T065000", "20241103T070500",
     "SU", "W700311202417112024E01500205Berlin im New Yorker Herbst"},
    {"Berlin in Sydney", "Australia/Sydney", "Europe/Berlin", "20240406T175000", "20240406T180500", "SA",
     "W700704202421042024E02500305Berlin in Sydney"},
    {"Berlin selbst", "Europe/Berlin", "Europe/Berlin", "20240331T015000", "20240331T030500", "SU",
     "W703103202414042024E01500205Berlin selbst"},
    {"New York selbst", "Europe/Berlin", "America/New_York", "20240310T015000", "20240310T030500", "SU",
     "W701003202424032024E07500805New York selbst"},
    // 80 minutes on the clock would end past midnight in Tokyo.
    {"Chatham", "Asia/Tokyo", "Pacific/Chatham", "20240929T023000", "20240929T035000", "SU",
     "W602809202412102024E22452305Chatham"},
};

}  // namespace

TEST_F(IcsImport, ASeriesWhoseFirstOccurrenceSpansAChangeHereKeepsItsLength) {
    for (const ChangeSpanningSeries& c : kChangeSpanning) {
        SCOPED_TRACE(c.summary);
        const QString zone = QLatin1String(c.zone);
        const QByteArray bytes =
            Calendar(QStringLiteral("UID:%1\r\nSUMMARY:%1\r\nDTSTART;TZID=%2:%3\r\nDTEND;TZID=%2:%4\r\n"
                                    "RRULE:FREQ=WEEKLY;BYDAY=%5;COUNT=3\r\n")
                         .arg(QLatin1String(c.summary), zone, QLatin1String(c.start), QLatin1String(c.end),
                              QLatin1String(c.day)));
        ASSERT_EQ(ReadIcsBytes(bytes, QStringLiteral("/tmp/t.ics"), stores), IcsReadStatus::Read);
        const IcsZone here = IcsZone::OfQt(QTimeZone(c.here));
        IcsImportRequest r;
        r.detail = DetailOfRecord(ListIcsEvents(stores, here).records.value(0));
        r.kindIndex = 0;
        r.employeeKey = QStringLiteral("AB");
        r.fiveMinuteGrid = true;
        MatchSourceSeries(r, stores, here);
        const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
        EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored) << stored.errorText.toStdString();
        const QString ab = Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("AB"));
        EXPECT_TRUE(ab.contains(QLatin1String(c.entry) + u'#')) << ab.toStdString();
    }
}

// An exception that names no occurrence of the source (a day it does not
// have, or one past its end) is no day of the stored series: the import
// takes the series and says which it left.
TEST_F(IcsImport, AnExceptionWithoutAnOccurrenceIsToldNotStored) {
    const QByteArray bytes = Calendar(QStringLiteral(
        "UID:w\r\nSUMMARY:Dienstags\r\nDTSTART;TZID=Europe/Berlin:20240305T100000\r\n"
        "DTEND;TZID=Europe/Berlin:20240305T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20240402T080000Z\r\n"
        "EXDATE;TZID=Europe/Berlin:20240312T100000,20240313T100000,20240409T100000\r\n"));
    const IcsImportRequest r = Request(bytes, 0);
    EXPECT_EQ(r.exceptionDays, QStringList{"12032024"});
    EXPECT_EQ(r.unansweredExceptions, (QStringList{"13.03.2024 10:00", "09.04.2024 10:00"}));
    const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
    EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored);
    EXPECT_EQ(stored.errorText, QStringLiteral("Ausnahme(n) ohne Serientermin nicht übernommen: "
                                               "13.03.2024 10:00, 09.04.2024 10:00"));
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("_AB")),
              QStringLiteral("12032024#"));
}

// A stored series holds six exception days: the others are named, as are
// the extra dates of a single event, which no one-time appointment holds.
TEST_F(IcsImport, WhatNoStoredAppointmentHoldsIsToldNotDropped) {
    const IcsImportRequest r = Request(
        Calendar(QStringLiteral(
            "UID:w\r\nSUMMARY:Dienstags\r\nDTSTART;TZID=Europe/Berlin:20240305T100000\r\n"
            "DTEND;TZID=Europe/"
            "Berlin:20240305T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20240630T080000Z\r\n"
            "EXDATE;TZID=Europe/Berlin:20240312T100000,20240319T100000,20240326T100000,20240402T100000\r\n"
            "EXDATE;TZID=Europe/Berlin:20240409T100000,20240416T100000,20240423T100000,20240430T100000\r\n")),
        0);
    const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
    EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored);
    EXPECT_EQ(stored.errorText,
              QStringLiteral("Ausnahme(n) über sechs nicht übernommen: 23.04.2024 10:00, 30.04.2024 10:00"));
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("_AB")),
              QStringLiteral("120320241903202426032024020420240904202416042024#"));

    const IcsImportResult single = ImportIcsEvent(
        session(),
        Request(Calendar(QStringLiteral("UID:e\r\nSUMMARY:Zweimal\r\nDTSTART:20240315T090000Z\r\n"
                                        "DTEND:20240315T100000Z\r\nRDATE;VALUE=DATE:20240318\r\n"
                                        "RDATE:20240320T090000Z/PT1H\r\n")),
                0),
        IcsImportMode::Store);
    EXPECT_EQ(single.outcome, IcsImportOutcome::Stored);
    EXPECT_EQ(single.errorText,
              QStringLiteral("Zusatztermin(e) nicht übernommen: 18.03.2024, 20.03.2024 09:00"));
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Value(QStringLiteral("20240315AB")),
              QStringLiteral("E10001100Zweimal#"));
}

TEST_F(IcsImport, AShortExceptionLineIsPaddedSoNoEntryTakesAnothersDays) {
    WriteDataFile(QStringLiteral("dvwtermin.vld"),
                  {"AB=T010101202431122024E08000900Eins#J000101202431122024E09001000Zwei#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    ASSERT_EQ(Store(kWeekly, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")).Value(QStringLiteral("_AB")),
              QStringLiteral("##120320241903202426032024#"));
}

TEST_F(IcsImport, AHeldRecurringLockLeavesTheFileAsItWas) {
    WriteDataFile(QStringLiteral("~dvwtermin.vld"), {});
    // Left long ago: the advice to clear the locks.
    SetModified(QStringLiteral("~dvwtermin.vld"), QDateTime::currentDateTime().addSecs(-600));
    const IcsImportResult refused =
        ImportIcsEvent(session(), Request(kWeekly, 0, QStringLiteral("AB")), IcsImportMode::Store);
    EXPECT_EQ(refused.outcome, IcsImportOutcome::Refused);
    EXPECT_EQ(Recurring(), QStringList());
    QStringList texts;
    for (const Refusal& r : refused.refusals) texts << RefusalText(r);
    EXPECT_TRUE(texts.contains(kLockHeld));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));
}

TEST_F(IcsImport, CloudModeWritesARecurringChangeFile) {
    SynchronisedCloud();
    ASSERT_EQ(Store(kWeekly, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Recurring(), QStringList());
    const QStringList files = QDir(dataFolder).entryList({QStringLiteral("dx_*_6*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_wdk_01AB.vld")));
}

TEST_F(IcsImport, TwoWorkstationsImportingIntoOneDayLoseNothing) {
    WriteDataFile(QStringLiteral("dv202403.vld"), {});
    session().poll.monthFileSeenTime.clear();
    ASSERT_FALSE(RereadMonthIfChanged(session(), false));
    // The other workstation stores first; this one's month in memory is older.
    const pid_t other = RunInChild([this] { return Store(kEarly, 0) == IcsImportOutcome::Stored ? 0 : 1; });
    ASSERT_EQ(ExitCodeOf(other), 0);
    ASSERT_EQ(Store(kTeam, 0), IcsImportOutcome::Stored);
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(),
              QStringList{"20240315AB=E08000830Früh#E09001000Team besprechung#"});
}

TEST_F(IcsImport, ExportAndImportForAnotherEmployeeGiveTheSameAppointments) {
    QString sixty = QStringLiteral("Sechzig, Zeichen; mit \\ Rückstrich und 🙂 Ende ");
    sixty += QString(60 - sixty.size(), u'x');
    ASSERT_EQ(sixty.size(), 60);
    WriteDataFile(QStringLiteral("dv202403.vld"),
                  {"20240315AB=U01150130#E09001000" + sixty + "#E10301100Ärztin#", "20240329AB=E14001500#"});
    WriteDataFile(QStringLiteral("de202403.vld"),
                  {"20240315AB10301100---E=Praxis, Süd$§Erste Zeile; mit \\$§Zweite Zeile 🙂"});
    WriteDataFile(QStringLiteral("dvwtermin.vld"),
                  {"AB=T010101202431122024E07000730Täglich#W100104202430062024E08000900Montags#"
                   "M750101202431122025I09001000Letzter Sonntag#J000101202431122030S12001300" +
                       sixty + "#",
                   "_AB=###080120241501202422012024#", "AB_erw08000900W10E=Raum 1$§Zeile eins$§Zeile zwei"});
    ASSERT_FALSE(RereadRecurringList(session()));

    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
    IcsExport oneTime = ExportOneTimeDays(session(), {"20240315AB", "20240329AB"}, ctx);
    const IcsExport recurring = ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx);
    ASSERT_EQ(oneTime.events, 4);
    ASSERT_EQ(recurring.events, 4);
    QTemporaryDir dir;
    const QString onePath = dir.filePath(QStringLiteral("e.ics")),
                  wdkPath = dir.filePath(QStringLiteral("w.ics"));
    ASSERT_TRUE(SaveIcsFile(onePath, oneTime.lines));
    ASSERT_TRUE(SaveIcsFile(wdkPath, recurring.lines));

    for (const QString& path : {onePath, wdkPath}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        for (const QByteArray& line : bytes.split('\n')) {
            EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.constData();
            EXPECT_LE(line.size() - 1, 75) << line.constData();
        }
        // An independent reader sees the same texts.
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, icalendar\n"
                                 "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                 "for e in c.walk('VEVENT'):\n"
                                 "    print(str(e.get('SUMMARY')) + '|' + str(e.get('LOCATION', '')) + '|' + "
                                 "str(e.get('DESCRIPTION', '')).replace('\\n', '/') + '|' + "
                                 "e.decoded('DTSTART').isoformat() + '|' + "
                                 "(e.get('RRULE').to_ical().decode() if e.get('RRULE') else ''))\n"),
                  path});
        ASSERT_TRUE(py.waitForFinished(-1));
        const QString out = QString::fromUtf8(py.readAllStandardOutput());
        ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
        if (path == onePath) {
            EXPECT_TRUE(out.contains(sixty + "|||2024-03-15T08:00:00+00:00|")) << out.toStdString();
            EXPECT_TRUE(out.contains(
                "Ärztin|Praxis, Süd|Erste Zeile; mit \\/Zweite Zeile 🙂|2024-03-15T09:30:00+00:00|"))
                << out.toStdString();
            EXPECT_TRUE(out.contains("|2024-03-15|")) << out.toStdString();
        } else {
            EXPECT_TRUE(
                out.contains("Montags|Raum 1|Zeile eins/Zeile zwei|2024-04-01T08:00:00+02:00|"
                             "FREQ=WEEKLY;UNTIL=20240630T215959Z;INTERVAL=1;BYDAY=MO"))
                << out.toStdString();
            EXPECT_TRUE(out.contains("FREQ=MONTHLY;UNTIL=20251231T225959Z;INTERVAL=1;BYDAY=SU;BYSETPOS=-1"))
                << out.toStdString();
        }
    }

    // Imported for CD, every appointment comes back alike.
    IcsStores read;
    QStringList untaken;
    for (const QString& path : {onePath, wdkPath}) {
        ASSERT_EQ(ReadIcsFile(path, read), IcsReadStatus::Read);
        for (int k = 1; k <= read.eventCount; ++k) {
            stores = read;
            IcsImportRequest r;
            for (const QString& record : ListIcsEvents(read, kBerlin).records)
                if (const IcsEventDetail d = DetailOfRecord(record); d.eventNumber == k) r.detail = d;
            const QString category = r.detail.category;
            for (int i = 0; i < 12; ++i)
                if (KindName(session().folderSettings, i) == category) r.kindIndex = i;
            if (r.detail.allDay) r.kindIndex = 4;
            r.employeeKey = QStringLiteral("CD");
            r.fiveMinuteGrid = true;
            MatchSourceSeries(r, read, kBerlin);
            const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
            EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored) << k;
            if (!stored.errorText.isEmpty()) untaken << stored.errorText;
        }
    }
    // The yearly series' exception days name none of its days: they are told, not taken.
    EXPECT_EQ(untaken, QStringList{"Ausnahme(n) ohne Serientermin nicht übernommen: 08.01.2024 12:00, "
                                   "15.01.2024 12:00, 22.01.2024 12:00"});
    const StringList month = Lines(QStringLiteral("dv202403.vld"));
    EXPECT_EQ(month.Value(QStringLiteral("20240315CD")), month.Value(QStringLiteral("20240315AB")));
    EXPECT_EQ(month.Value(QStringLiteral("20240329CD")), month.Value(QStringLiteral("20240329AB")));
    EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Value(QStringLiteral("20240315CD10301100---E")),
              QStringLiteral("Praxis, Süd$§Erste Zeile; mit \\$§Zweite Zeile 🙂"));
    const StringList wdk = Lines(QStringLiteral("dvwtermin.vld"));
    QStringList ab = wdk.Value(QStringLiteral("AB")).split(u'#'),
                cd = wdk.Value(QStringLiteral("CD")).split(u'#');
    // The export writes only the compatible ones; the daily rule with weekends is one.
    // Each comes back from the first day its rule names (the last Sunday from 28.01.).
    for (QString& slot : ab) {
        if (slot.size() < 19) continue;
        const RecurrenceRule rule = ParseRecurrenceRule(slot.left(19));
        QDate d = QDate::fromString(slot.mid(3, 8), QStringLiteral("ddMMyyyy"));
        while (!RuleFallsOn(rule, DescribeRecurrenceDay(d))) d = d.addDays(1);
        slot.replace(3, 8, d.toString(QStringLiteral("ddMMyyyy")));
    }
    EXPECT_EQ(cd, ab);
    EXPECT_TRUE(cd.contains(QStringLiteral("M752801202431122025I09001000Letzter Sonntag")));
    EXPECT_EQ(wdk.Value(QStringLiteral("_CD")), QStringLiteral("####"));
    EXPECT_EQ(wdk.Value(QStringLiteral("CD_erw08000900W10E")),
              QStringLiteral("Raum 1$§Zeile eins$§Zeile zwei"));
}

// A file written elsewhere may hold more than a day's ten items or an
// employee's ten recurring entries: the export writes the ten every view shows.
TEST_F(IcsImport, TheExportTakesTenItemsOfADayAndTenRecurringEntries) {
    QString day = QStringLiteral("20240315AB="), recurring = QStringLiteral("AB=");
    for (int n = 0; n < 12; ++n) {
        day += QString::asprintf("E%02d00%02d30Termin %d#", n + 8, n + 8, n + 1);
        recurring += QString::asprintf("T010101202431122024E%02d00%02d30Serie %d#", n + 8, n + 8, n + 1);
    }
    WriteDataFile(QStringLiteral("dv202403.vld"), {day});
    WriteDataFile(QStringLiteral("dvwtermin.vld"), {recurring});
    ASSERT_FALSE(RereadRecurringList(session()));
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
    for (const IcsExport& ex : {ExportOneTimeDays(session(), {"20240315AB"}, ctx),
                                ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx)}) {
        EXPECT_EQ(ex.events, 10);
        const QString text = ex.lines.join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral(" 10"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(" 11"))) << text.toStdString();
    }
}

// A description written elsewhere past its sixty characters: both exports
// write the sixty every view shows, cut at a whole character.
TEST_F(IcsImport, TheExportTakesTheSixtyCharactersOfADescriptionEveryViewShows) {
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
    for (const SixtyCharacters& c : SixtyCharacterDescriptions()) {
        SCOPED_TRACE(c.name);
        const QString longer = c.text + QStringLiteral("\U0001F600x");
        WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=E08000900" + longer + u'#'});
        WriteDataFile(QStringLiteral("dvwtermin.vld"), {"AB=T010101202431122024E08000900" + longer + u'#'});
        ASSERT_FALSE(RereadRecurringList(session()));
        for (const IcsExport& ex : {ExportOneTimeDays(session(), {"20240315AB"}, ctx),
                                    ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx)}) {
            ASSERT_EQ(ex.events, 1);
            EXPECT_TRUE(ex.lines.contains(QStringLiteral("SUMMARY:") + c.text))
                << ex.lines.join(u'\n').toStdString();
        }
    }
}

TEST_F(IcsImport, AnotherEmployeesPrivateRowIsNotExportedInClear) {
    session().staff.passwords.passwordLines.SetValue(QStringLiteral("CD"),
                                                     InvertWideChars(QStringLiteral("geheim")));
    WriteDataFile(QStringLiteral("dv202403.vld"),
                  {"20240315AB=E09001000~offen#", "20240315CD=E09001000~privat#"});
    WriteDataFile(QStringLiteral("de202403.vld"), {"20240315CD09001000---E=Geheimer Ort$§Geheim"});
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
    const QString text = ExportOneTimeDays(session(), {"20240315AB", "20240315CD"}, ctx).lines.join(u'\n');
    EXPECT_TRUE(text.contains("SUMMARY:~offen"));
    EXPECT_TRUE(text.contains("SUMMARY:ausgeblendet\nLOCATION:ausgeblendet\nDESCRIPTION:ausgeblendet"));
    EXPECT_FALSE(text.contains("privat"));
    EXPECT_FALSE(text.contains("Geheim"));
}

TEST(IcsWriter, FoldingKeepsUtf8SequencesWholeAndZonesTheirRules) {
    const QString line =
        QStringLiteral("DESCRIPTION:") + QString(70, QChar(0x00E4)) + QStringLiteral("🙂🙂");
    const QByteArray folded = FoldedLine(line).toUtf8();
    for (const QByteArray& piece : folded.split('\n'))
        EXPECT_LE(piece.endsWith('\r') ? piece.size() - 1 : piece.size(), 75);
    EXPECT_EQ(QString::fromUtf8(folded).remove(QStringLiteral("\r\n ")), line);
    EXPECT_EQ(EscapedText(QStringLiteral("a\\b;c,d\ne")), QStringLiteral("a\\\\b\\;c\\,d\\ne"));

    // From 1970 on, whatever the years of the export, with each rule of the
    // zone for its own years.
    struct Case {
        const char* zone;
        QStringList expected;
    };
    const Case cases[] = {
        {"Europe/Berlin",
         {"TZID:Europe/Berlin", "BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:+0100",
          "TZOFFSETTO:+0100", "DTSTART:19810329T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
          "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200",
          // Until 1995 summer time ended in September.
          "DTSTART:19800928T030000", "RRULE:FREQ=YEARLY;BYMONTH=9;BYDAY=-1SU;UNTIL=19950925T235959Z",
          "DTSTART:19961027T030000", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"}},
        // Until 2006 from the first Sunday of April to the last of October.
        {"America/New_York",
         {"DTSTART:19870405T020000", "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060403T235959Z",
          "DTSTART:20070311T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "TZOFFSETFROM:-0500",
          "TZOFFSETTO:-0400", "DTSTART:20071104T020000", "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU",
          "TZOFFSETFROM:-0400", "TZOFFSETTO:-0500"}},
        // A day skipped in summer time: readers refuse a summer's share of
        // 24 hours, so its onset, 30.12.2011 10:00 UTC, is written from +13.
        {"Pacific/Apia", {"BEGIN:DAYLIGHT\nDTSTART:20111230T230000\nTZOFFSETFROM:+1300\nTZOFFSETTO:+1400"}},
        // Summer time below standard time is written the other way round.
        {"Africa/Casablanca",
         {"BEGIN:STANDARD\nDTSTART:20240310T030000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0000",
          "BEGIN:DAYLIGHT\nDTSTART:20240414T020000\nTZOFFSETFROM:+0000\nTZOFFSETTO:+0100"}},
        {"Asia/Kolkata", {"TZID:Asia/Kolkata", "TZOFFSETFROM:+0530", "TZOFFSETTO:+0530"}},
        {"UTC", {"BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:+0000", "TZOFFSETTO:+0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const QStringList block = ZoneBlock(QTimeZone(c.zone));
        for (const QString& e : c.expected)
            EXPECT_TRUE(block.join(u'\n').contains(e)) << e.toStdString() << "\n"
                                                       << block.join(u'\n').toStdString();
        EXPECT_EQ(block.contains(QStringLiteral("BEGIN:DAYLIGHT")),
                  QString(c.zone).contains(u'/') && QString(c.zone) != "Asia/Kolkata");
    }
}

namespace {

class IcsExportToServer : public CalDavTestOn<IcsImport> {
  protected:
    // What python3-icalendar reads from the exported lines: per event
    // "UID|SUMMARY|start UTC|end UTC".
    static QStringList PeerEvents(const QStringList& lines) {
        return PeerLines(
            QStringLiteral(
                "import datetime, sys, icalendar\n"
                "utc = datetime.timezone.utc\n"
                "for e in icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read()).walk('VEVENT'):\n"
                "    print('|'.join([str(e.get('UID')), str(e.get('SUMMARY')),\n"
                "        e.decoded('DTSTART').astimezone(utc).strftime('%Y%m%dT%H%M'),\n"
                "        (e.decoded('DTEND') if 'DTEND' in e else e.decoded('DTSTART') +\n"
                "         e.decoded('DURATION')).astimezone(utc).strftime('%Y%m%dT%H%M')]))\n"),
            IcsFileBytes(lines));
    }
    static QStringList Uids(const QStringList& peerEvents) {
        QStringList uids;
        for (const QString& e : peerEvents) uids << e.section(u'|', 0, 0);
        return uids;
    }
    // Uploads the whole calendar as a new collection, as a calendar program does.
    static long Upload(const QString& collection, const QStringList& lines) {
        CalDavStore store(Settings());
        return store
            .Request("PUT", QStringLiteral("/anna/") + collection + u'/', IcsFileBytes(lines),
                     {QByteArray("Content-Type: text/calendar; charset=utf-8")})
            .status;
    }
    const IcsWriterContext ctx{QTimeZone("Europe/Berlin"), QDateTime(QDate(2024, 3, 12), QTime(10, 30))};
};

}  // namespace

TEST_F(IcsExportToServer, EveryUidIsUniqueAndStaysWithItsAppointment) {
    // Two slots that differ only in their description, and one just like the first.
    const QString rule = QStringLiteral("W100104202430062024E08000900");
    WriteDataFile(QStringLiteral("dvwtermin.vld"),
                  {"AB=" + rule + "Team#" + rule + "Team Nord#" + rule + "Team#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=E09001000Alpha#E09001000Beta#"});
    const IcsExport recurring = ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx);
    const IcsExport oneTime = ExportOneTimeDays(session(), {"20240315AB"}, ctx);
    const QStringList recurringUids = Uids(PeerEvents(recurring.lines));
    const QStringList oneTimeUids = Uids(PeerEvents(oneTime.lines));
    ASSERT_EQ(recurringUids.size(), 3);
    ASSERT_EQ(oneTimeUids.size(), 2);
    for (const QStringList& uids : {recurringUids, oneTimeUids})
        EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), uids.size())
            << uids.join(u'\n').toStdString();
    EXPECT_EQ(Upload(QStringLiteral("wdk"), recurring.lines), 201);
    EXPECT_EQ(Upload(QStringLiteral("einmal"), oneTime.lines), 201);

    // Later, without the first slot and without Alpha: the others keep their UIDs.
    WriteDataFile(QStringLiteral("dvwtermin.vld"), {"AB=" + rule + "Team Nord#" + rule + "Team#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=E09001000Beta#"});
    const IcsWriterContext later{ctx.zone, ctx.now.addDays(30)};
    EXPECT_EQ(Uids(PeerEvents(ExportRecurringAppointments(session(), QStringLiteral("AB"), later).lines)),
              (QStringList{recurringUids[1], recurringUids[0]}));
    EXPECT_EQ(Uids(PeerEvents(ExportOneTimeDays(session(), {"20240315AB"}, later).lines)),
              QStringList{oneTimeUids[1]});
}

TEST_F(IcsExportToServer, AnAppointmentInTheSkippedHourKeepsItsLength) {
    // 31.03.2024: 02:00 to 03:00 does not exist in Berlin.
    WriteDataFile(QStringLiteral("dv202403.vld"),
                  {"20240331AB=E01300230Davor#E02300330Nachtzug#E03300430Danach#"});
    QStringList events = PeerEvents(ExportOneTimeDays(session(), {"20240331AB"}, ctx).lines);
    for (QString& e : events) e = e.section(u'|', 1);
    EXPECT_EQ(events,
              (QStringList{"Davor|20240331T0030|20240331T0130", "Nachtzug|20240331T0130|20240331T0230",
                           "Danach|20240331T0130|20240331T0230"}));
}

namespace {

// The days of the recurring slots "<rule 19><kind><from><to><summary>" with
// the exception fields, as the program lists them.
QMap<QString, QList<QDate>> ProgramDays(const QStringList& slotTexts, const QStringList& exceptionFields) {
    QMap<QString, QList<QDate>> out;
    for (int i = 0; i < slotTexts.size(); ++i) {
        const RecurrenceRule rule = ParseRecurrenceRule(slotTexts[i].left(19));
        const QVector<int> exceptions = ParseExceptionDays(exceptionFields.value(i));
        QList<QDate>& days = out[slotTexts[i].mid(28)];
        const QDate first = QDate::fromString(QString::number(rule.startYmd), QStringLiteral("yyyyMMdd"));
        const QDate last = QDate::fromString(QString::number(rule.endYmd), QStringLiteral("yyyyMMdd"));
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (RecurringFallsOn(rule, exceptions, d)) days << d;
    }
    return out;
}

}  // namespace

TEST_F(IcsExportToServer, EveryRuleStartsOnItsFirstDayForDateutilAndTheServer) {
    // Each period begins on a day its rule does not name: 01.03.2024 is a Friday.
    const QStringList slotTexts{
        "T010103202431052024E08000900Taeglich",           "W100103202431052024E08000900Montags",
        "W700103202431052024E08000900Sonntags",           "M110103202431052024E08000900Erster Montag",
        "M440103202431052024E08000900Vierter Donnerstag", "M550103202431052024E08000900Letzter Freitag",
        "J002902202431122028E08000900Schalttag",          "J001503202431122027E08000900Jahrestag"};
    // An exception on the last Friday's first day leaves DTSTART out as well.
    const QStringList exceptionFields{"", "08042024", "", "", "", "29032024", "", ""};
    WriteDataFile(QStringLiteral("dvwtermin.vld"),
                  {"AB=" + slotTexts.join(u'#') + u'#', "_AB=" + exceptionFields.join(u'#') + u'#'});
    ASSERT_FALSE(RereadRecurringList(session()));
    const IcsExport ex = ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx);
    ASSERT_EQ(ex.events, slotTexts.size());
    const QMap<QString, QList<QDate>> program = ProgramDays(slotTexts, exceptionFields);

    // dateutil expands each event; DTSTART is an occurrence of its own, as RFC 5545 counts it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.ics"));
    ASSERT_TRUE(SaveIcsFile(path, ex.lines));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral(
                  "import sys, icalendar\n"
                  "from dateutil import rrule\n"
                  "from zoneinfo import ZoneInfo\n"
                  "for e in icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read()).walk('VEVENT'):\n"
                  "    start = e.get('DTSTART')\n"
                  "    zone = ZoneInfo(start.params['TZID'])\n"
                  "    first = start.dt.replace(tzinfo=zone)\n"
                  "    days = {first.date()} | {d.date() for d in rrule.rrulestr(\n"
                  "        e.get('RRULE').to_ical().decode(), dtstart=first)}\n"
                  "    ex = e.get('EXDATE')\n"
                  "    for d in (ex.dts if ex else []):\n"
                  "        days.discard(d.dt.date())\n"
                  "    print(str(e.get('SUMMARY')) + '|' + ','.join(sorted(d.isoformat() for d in days)))\n"),
              path});
    ASSERT_TRUE(py.waitForFinished(-1));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    QMap<QString, QList<QDate>> peer;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        for (const QString& day : line.section(u'|', 1).split(u','))
            peer[line.section(u'|', 0, 0)] << QDate::fromString(day, Qt::ISODate);
    EXPECT_EQ(peer, program);
    // Read back for the same employee, each series is the one already stored.
    const QByteArray bytes = IcsFileBytes(ex.lines);
    for (int k = 1; k <= slotTexts.size(); ++k)
        EXPECT_EQ(ImportIcsEvent(session(), Request(bytes, 0, QStringLiteral("AB"), k), IcsImportMode::Probe)
                      .outcome,
                  IcsImportOutcome::AlreadyStored)
            << slotTexts[k - 1].toStdString();

    // The server's time-range query, day by day over the spring and around every listed day.
    ASSERT_EQ(Upload(QStringLiteral("regeln"), ex.lines), 201);
    QSet<QDate> asked;
    for (QDate d(2024, 3, 1); d <= QDate(2024, 5, 31); d = d.addDays(1)) asked << d;
    for (const QList<QDate>& days : program)
        for (const QDate& d : days) asked << d.addDays(-1) << d << d.addDays(1);
    CalDavStore store(Settings());
    QMap<QString, QList<QDate>> server;
    QList<QDate> sortedAsked(asked.begin(), asked.end());
    std::sort(sortedAsked.begin(), sortedAsked.end());
    static const QRegularExpression summary(QStringLiteral("SUMMARY:([^\\r\\n<]*)"));
    for (const QDate& d : sortedAsked) {
        const auto utc = [](const QDateTime& t) {
            return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        const QString from = utc(QDateTime(d, QTime(0, 0), ctx.zone));
        const QString to = utc(QDateTime(d.addDays(1), QTime(0, 0), ctx.zone));
        const QByteArray query =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:prop><c:calendar-data/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\">"
            "<c:comp-filter name=\"VEVENT\"><c:time-range start=\"" +
            from.toLatin1() + "\" end=\"" + to.toLatin1() +
            "\"/></c:comp-filter></c:comp-filter></c:filter></c:calendar-query>";
        const CalDavStore::Reply reply =
            store.Request("REPORT", QStringLiteral("/anna/regeln/"), query, {"Depth: 1"});
        ASSERT_EQ(reply.status, 207) << reply.body.constData();
        auto it = summary.globalMatch(QString::fromUtf8(reply.body));
        while (it.hasNext()) server[it.next().captured(1).trimmed()] << d;
    }
    for (auto it = program.begin(); it != program.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(server.value(it.key()), it.value());
    }
}

TEST_F(IcsExportToServer, ASeriesFromTheSkippedHourKeepsItsHoursAndASingleEventMoves) {
    // Sundays 02:30 to 03:30 from 31.03.2024, the day Berlin skips 02:00 to 03:00.
    WriteDataFile(QStringLiteral("dvwtermin.vld"), {"AB=W703103202430062024E02300330Nachtzug#"});
    ASSERT_FALSE(RereadRecurringList(session()));
    const IcsExport ex = ExportRecurringAppointments(session(), QStringLiteral("AB"), ctx);
    ASSERT_EQ(ex.events, 1);
    // python3-icalendar reads the first occurrence as 01:30 UTC, 03:30 on the clock.
    EXPECT_EQ(PeerEvents(ex.lines).value(0).section(u'|', 2, 2), QStringLiteral("20240331T0130"));
    // Only that one moves: the series comes back at 02:30, as it was planned.
    const QByteArray bytes = IcsFileBytes(ex.lines);
    IcsImportRequest r = Request(bytes, 0, QStringLiteral("CD"));
    EXPECT_EQ(r.detail.startDate + u' ' + r.detail.startTime + u'-' + r.detail.endTime,
              QStringLiteral("31.03.2024 02:30-03:30"));
    EXPECT_TRUE(JudgeIcsEvent(r.detail, true).Importable())
        << JudgeIcsEvent(r.detail, true).error.toStdString();
    EXPECT_EQ(ImportIcsEvent(session(), r, IcsImportMode::Store).outcome, IcsImportOutcome::Stored);
    EXPECT_TRUE(Lines(QStringLiteral("dvwtermin.vld"))
                    .Value(QStringLiteral("CD"))
                    .contains(u"W703103202430062024E02300330Nachtzug"));
    // Written in a zone only the file describes, London's 01:30 skipped the same night is 02:30 here.
    const QString london = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Inselzeit\r\nBEGIN:DAYLIGHT\r\n"
        "DTSTART:19960331T010000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0000\r\n"
        "TZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:19961027T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:"
        "STANDARD\r\n"
        "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:l1\r\nDTSTART;TZID=Inselzeit:20240331T013000\r\n"
        "DTEND;TZID=Inselzeit:20240331T023000\r\nRRULE:FREQ=WEEKLY;BYDAY=SU;UNTIL=20240630T000000Z\r\n"
        "SUMMARY:Fähre\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const IcsImportRequest ferry = Request(london.toUtf8(), 0, QStringLiteral("CD"));
    EXPECT_EQ(ferry.detail.startDate + u' ' + ferry.detail.startTime + u'-' + ferry.detail.endTime,
              QStringLiteral("31.03.2024 02:30-03:30"));

    // A one-time event another program wrote, in Berlin and in a zone only its file describes.
    for (const QString tzid : {QStringLiteral("Europe/Berlin"), QStringLiteral("Mitteleuropa")}) {
        SCOPED_TRACE(tzid.toStdString());
        const QString zone = QStringLiteral(
            "BEGIN:VTIMEZONE\r\nTZID:Mitteleuropa\r\nBEGIN:DAYLIGHT\r\nDTSTART:19810329T020000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:"
            "DAYLIGHT\r\n"
            "BEGIN:STANDARD\r\nDTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
        const QByteArray file =
            (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + zone +
             QStringLiteral(
                 "BEGIN:VEVENT\r\nUID:g1\r\nDTSTART;TZID=%1:20240331T023000\r\n"
                 "DTEND;TZID=%1:20240331T033000\r\nSUMMARY:Fremd\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                 .arg(tzid))
                .toUtf8();
        const IcsImportRequest one = Request(file, 0, QStringLiteral("CD"));
        EXPECT_EQ(one.detail.startDate + u' ' + one.detail.startTime + u'-' + one.detail.endTime,
                  QStringLiteral("31.03.2024 03:30-04:30"));
        EXPECT_TRUE(JudgeIcsEvent(one.detail, true).Importable());
    }
}
