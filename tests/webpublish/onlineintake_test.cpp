// Online entries into the plan: the store of one appointment, the checks, the
// intake log and the walk over the fetched files, and the fetch from pyftpdlib
// and OpenSSH on 127.0.0.1.
#include "webpublish/onlineintake.h"

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <thread>

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/editorfixture.h"
#include "appointments/locklists.h"
#include "core/catalogue.h"
#include "core/changejournal.h"
#include "core/employeelists.h"
#include "core/lockfiles.h"
#include "office/forms/serverkeyquestions.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/noreplacemove.h"
#include "support/childprocess.h"
#include "support/sixtycharacters.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "webpublish/intakelog.h"
#include "webpublish/intakemarker.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentryphp.h"

namespace {

const QString kName = QStringLiteral("otermin_20240312_101500_AB_0123456789abcdef0123456789abcdef.vld");
const QString kLog = QStringLiteral("webprotokoll_20240312.vld");

void WriteRaw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The fields of a change that name the entry it replaces: AB's "Alt" on 15 March, 9 to 10.
QStringList FormerEntry() {
    return {"LVelWebTerminDatum=15.03.2024", "LVelWebTerminTerminart=E  Extern",
            "LVelWebTerminMitarbeiter=AB",   "LVelWebTerminUzVonStd=09",
            "LVelWebTerminUzVonMin=00",      "LVelWebTerminUzBisStd=10",
            "LVelWebTerminUzBisMin=00",      "LVelWebTerminBeschreibung=Alt"};
}

// One entry as the receiver stores it, with fields replaced or added.
QStringList Entry(const QList<QPair<QString, QString>>& changes = {}) {
    QList<QPair<QString, QString>> f{
        {"VelWebTerminErfassung", "Online"},      {"VelWebTerminAktion", "N  Neu"},
        {"VelWebTerminOnlineCode", "1234"},       {"VelWebTerminMitarbeiter", "AB"},
        {"VelWebTerminDatum", "2024-03-15"},      {"VelWebTerminTerminart", "E  Extern"},
        {"VelWebTerminUzVonStd", "09"},           {"VelWebTerminUzVonMin", "00"},
        {"VelWebTerminUzBisStd", "10"},           {"VelWebTerminUzBisMin", "00"},
        {"VelWebTerminBeschreibung", "Besuch"},   {"VelWebTerminErwBeschreibung", "Halle"},
        {"VelWebTerminErwBeschreibung2", "Tor 2"}};
    for (const auto& [name, value] : changes) {
        auto it = std::find_if(f.begin(), f.end(), [&](const auto& p) { return p.first == name; });
        if (it == f.end())
            f.append({name, value});
        else if (value == u"<weg>")
            f.erase(it);
        else
            it->second = value;
    }
    QStringList lines;
    for (const auto& [name, value] : f) lines << name + u'=' + value;
    return lines;
}

class OnlineIntake : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteDataFile(QStringLiteral("dvma3.vld"), {"AB", "CD"});
        session().employeeLists.allEmployees = StringList{QStringLiteral("AB"), QStringLiteral("CD")};
        session().employeeLists.shownEmployees = StringList{QStringLiteral("AB")};  // CD is filtered out
        WriteDataFile(QStringLiteral("dvmawebid.vld"), {"AB=1234", "CD=5678", "XY=1234"});
        session().webPublish.webSettings.intakeEmployeeKey = QStringLiteral("AB");
        run.noticeEmployee = QStringLiteral("AB");
        session().folderSettings.fiveMinuteGrid = false;
    }
    void TearDown() override {
        // No lock of any kind stays behind.
        EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        EditorTest::TearDown();
    }
    // A month as the folder holds it when a case starts: unread here, and
    // without the history of an earlier case's saves, which would tell the
    // lines it lacks as lost.
    void Month(const QStringList& lines) {
        WriteDataFile(QStringLiteral("dv202403.vld"), lines);
        QFile::remove(DataPath(QStringLiteral("gv202403.vld")));
        session().fileStore.wholeFiles.reset();
        session().poll.monthFileSeenTime.clear();
    }
    QString DayValue(const QString& key = QStringLiteral("20240315AB")) {
        return Lines("dv202403.vld").Value(key);
    }
    void Pending(const QString& name, const QStringList& lines) {
        WriteRaw(dataFolder + "online-termine/" + name, Utf8FileBytes(lines));
    }
    ImportCounts Import() { return ImportOnlineEntryFiles(session(), web(), run); }
    // A month and an event log without lines, and count entries waiting, a visit
    // each from 08:00 on; the day as it holds them all once.
    QString FreshMonthWithVisitsWaiting(int count) {
        Month({});
        QFile::remove(DataPath(kLog));
        QDir(dataFolder + "online-termine").removeRecursively();
        QString expected;
        for (int i = 0; i < count; ++i) {
            Pending(QString(kName).replace("101500", QString::asprintf("1015%.2i", i)),
                    Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", 8 + i)},
                           {"VelWebTerminUzBisStd", QString::asprintf("%.2i", 9 + i)},
                           {"VelWebTerminBeschreibung", QStringLiteral("Besuch %1").arg(i)}}));
            expected += QString::asprintf("E%.2i00%.2i00Besuch %i#", 8 + i, 9 + i, i);
        }
        return expected;
    }
    // An intake in another process that the system kills where a file it
    // writes grows past bytes; its exit code.
    int ImportKilledPastFileSize(rlim_t bytes) {
        const pid_t child = RunInChild([&] {
            const rlimit noCore{0, 0}, limit{bytes, bytes};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
            (void)Import();
            return 0;
        });
        return ExitCodeOf(child);
    }
    // Time passes on the folder's clock: every lock there grows older.
    void AgeLocks(qint64 seconds) {
        const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
        for (const QString& name :
             QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden))
            SetModified(name, then);
    }
    WebUploadState& web() { return session().webPublish.webUpload; }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& l : web().log) out << l.text;
        return out;
    }
    // The intake log's lines from column 19 on.
    QStringList Outcomes() {
        QStringList out;
        const StringList log = Lines(kLog);
        for (const QString& l : log.Lines()) out << l.mid(18);
        return out;
    }
    IntakeRun run;
};

}  // namespace

TEST_F(OnlineIntake, StoreInsertsDeletesAndReplacesOnOneDay) {
    struct Case {
        const char* day;  // the stored value; empty: no line
        StoreMode mode;
        const char* entry;
        StoreResult result;
        const char* after;
    };
    const QString ten = [] {
        QString v;
        for (int i = 0; i < 10; ++i) v += QString::asprintf("E%2.2i00%2.2i30T%d#", 7 + i, 7 + i, i);
        return v;
    }();
    const QString tenAfterDelete = QString(ten).remove(QStringLiteral("E09000930T2#"));
    const std::vector<Case> cases{
        {"", StoreMode::Insert, "E09001000Neu", StoreResult::Stored, "E09001000Neu#"},
        {"E08000900A#E10001100B#", StoreMode::Insert, "E09001000C", StoreResult::Stored,
         "E08000900A#E09001000C#E10001100B#"},
        {"E09001000Alt#", StoreMode::Insert, "E09001000Neu", StoreResult::Updated, "E09001000Neu#"},
        {"E09001000Alt#", StoreMode::Insert, "E09001000Alt", StoreResult::Unchanged, "E09001000Alt#"},
        {"E09001000Alt#", StoreMode::Delete, "E09001000Alt", StoreResult::Stored, ""},
        {"E09001000Alt#", StoreMode::Delete, "E10001100Alt", StoreResult::Unchanged, "E09001000Alt#"},
        {"", StoreMode::Delete, "E10001100Alt", StoreResult::Unchanged, ""},
        {"", StoreMode::Insert, "", StoreResult::NotDone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " / " + c.entry);
        Month(QString(c.day).isEmpty() ? QStringList{} : QStringList{QStringLiteral("20240315AB=") + c.day});
        ShowDay(15);
        session().appointments.clipboard.AppointmentClipboardEntry = QString::fromUtf8(c.entry);
        QStringList log;
        EXPECT_EQ(StoreOneTimeAppointment(session(), c.mode, log), c.result);
        EXPECT_EQ(DayValue(), QString::fromUtf8(c.after));
    }
    // A full day refuses a new entry, still takes the texts of one it holds,
    // and still loses an entry.
    Month({QStringLiteral("20240315AB=") + ten});
    session().appointments.clipboard.AppointmentClipboardEntry = QStringLiteral("E20002030X");
    QStringList log;
    EXPECT_EQ(StoreOneTimeAppointment(session(), StoreMode::Insert, log), StoreResult::NotDone);
    EXPECT_EQ(
        log, QStringList{QString(16, u' ') + ": Es können max.10 einmalige Termine am Tag verwaltet werden"});
    session().appointments.clipboard.AppointmentClipboardEntry = QStringLiteral("E12001230X");
    EXPECT_EQ(StoreOneTimeAppointment(session(), StoreMode::Insert, log), StoreResult::Updated);
    session().appointments.clipboard.AppointmentClipboardEntry = QStringLiteral("E09000930T2");
    EXPECT_EQ(StoreOneTimeAppointment(session(), StoreMode::Delete, log), StoreResult::Stored);
    EXPECT_EQ(DayValue(),
              QString(tenAfterDelete).replace(QStringLiteral("E12001230T5#"), QStringLiteral("E12001230X#")));
    // Each change of the full day left its record with the web's code.
    const QStringList history = Lines("gv202403.vld").Lines();
    EXPECT_EQ(
        history.filter(QRegularExpression("^[12]00000#12\\.03\\. 10:30#tester#.#WE#AB#15\\.03\\.24#")).size(),
        2)
        << history.join('\n').toStdString();
    EXPECT_TRUE(history.last().startsWith("100000#")) << history.last().toStdString();
}

TEST_F(OnlineIntake, HeldDayLockOrFailedSaveLetsTheFileWaitForTheNextRun) {
    Month({});
    WriteDataFile(QStringLiteral("lockterm.vld"), {"20240315AB=xxx"});
    Pending(kName, Entry());
    ImportCounts counts = Import();
    EXPECT_EQ(counts.found, 1);
    EXPECT_EQ(counts.stored, 0);
    EXPECT_TRUE(QFile::exists(dataFolder + "online-termine/" + kName));
    EXPECT_FALSE(QFile::exists(dataFolder + "online-termine/" + QString(kName).replace(".vld", ".bkp")));
    EXPECT_EQ(Outcomes().mid(4), (QStringList{"! Termin wird beim nächsten Abruf erneut verarbeitet",
                                              QString(88, u'-').mid(18)}));
    EXPECT_EQ(DayValue(), QString());
    // The window's log says so too, not only the protocol file.
    EXPECT_EQ(
        LogTexts().filter("Termin(e)"),
        (QStringList{"  1 Termin(e) wurde(n) gefunden", "  0 Termin(e) wurde(n) in die Datenbank übernommen",
                     "  1 Termin(e) wurde(n) zurückgestellt, Übernahme beim nächsten Abruf"}));

    // The month's save lock held by another workstation: no "#" line either.
    WriteDataFile(QStringLiteral("lockterm.vld"), {});
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    counts = Import();
    QFile::remove(DataPath("~dv202403.vld"));
    EXPECT_EQ(counts.stored, 0);
    EXPECT_TRUE(Outcomes().filter(QRegularExpression("^#")).isEmpty());

    counts = Import();
    EXPECT_EQ(counts.stored, 1);
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
    EXPECT_EQ(Outcomes().filter(QRegularExpression("^#")),
              QStringList{"# Termin wurde in Datenbank eingetragen"});
    const QString twin = dataFolder + "online-termine/" + QString(kName).replace(".vld", ".bkp");
    EXPECT_FALSE(QFile::exists(dataFolder + "online-termine/" + kName));
    const QByteArray twinBytes = FileBytes(twin);
    EXPECT_TRUE(twinBytes.contains("VelWebTerminOnlineCode=****"));
    EXPECT_FALSE(twinBytes.contains("1234"));
    // A twin is never taken in again.
    EXPECT_EQ(Import().found, 0);
}

TEST_F(OnlineIntake, ChecksRefuseInTheirOrder) {
    struct Case {
        QList<QPair<QString, QString>> changes;
        const char* text;  // empty: passes
    };
    const std::vector<Case> cases{
        {{{"VelWebTerminDatum", "12,3,24"}}, ""},
        {{{"VelWebTerminDatum", "29.02.2023"}}, "29.02.2023 Termin-Datum ist fehlerhaft"},
        {{{"VelWebTerminDatum", "29.02.2024"}}, ""},
        {{{"VelWebTerminDatum", "31.04.2024"}}, "31.04.2024 Termin-Datum ist fehlerhaft"},
        {{{"VelWebTerminDatum", "01.01.2031"}}, "01.01.2031 Termin-Datum ist fehlerhaft"},
        {{{"VelWebTerminUzVonMin", "05"}}, "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich"},
        {{{"VelWebTerminUzVonStd", "8a"}}, "Uhrzeit von : Stunde ist kein Ganzzahlwert"},
        {{{"VelWebTerminUzVonStd", "25"}}, "Uhrzeit von : Stunde muss >= 0 und <= 23 sein"},
        {{{"VelWebTerminUzBisStd", "-1"}}, "Uhrzeit bis : Stunde muss >= 0 sein"},
        {{{"VelWebTerminUzBisStd", "24"}}, ""},
        {{{"VelWebTerminUzBisStd", "24"}, {"VelWebTerminUzBisMin", "30"}},
         "Uhrzeit bis : nach 24 Uhr nur 24:00 möglich"},
        {{{"VelWebTerminUzBisStd", "09"}}, "Termin : Uhrzeit von-Wert muss < bis-Wert sein !"},
        {{{"VelWebTerminTerminart", "M  Frei"}}, "Terminart fehlt!"},
        {{{"VelWebTerminUzVonStd", ""},
          {"VelWebTerminUzVonMin", ""},
          {"VelWebTerminUzBisStd", ""},
          {"VelWebTerminUzBisMin", ""},
          {"VelWebTerminTerminart", "M  Frei"}},
         "Termin : Uhrzeit von fehlt!"},
        {{{"VelWebTerminUzBisStd", ""}, {"VelWebTerminUzBisMin", ""}}, "Termin : Uhrzeit bis fehlt!"},
        {{{"VelWebTerminUzVonStd", ""}, {"VelWebTerminUzVonMin", ""}}, "Termin : Uhrzeit von fehlt!"},
        {{{"VelWebTerminUzVonStd", ""}, {"VelWebTerminUzVonMin", ""}, {"VelWebTerminTerminart", "M  Frei"}},
         "Termin : Uhrzeit von fehlt !"},
        {{{"VelWebTerminUzBisMin", ""}}, "Termin : Uhrzeit bis nicht vollständig!"},
        {{{"VelWebTerminBeschreibung", "a#b"}}, "Beschreibung : Das Zeichen # darf nicht verwendet werden!"},
        {{{"VelWebTerminErwBeschreibung", "Ort$§x"}},
         "Ort : Die Zeichen $§ und Steuerzeichen sind nicht erlaubt!"},
        {{{"VelWebTerminErwBeschreibung", "Ort#1"}}, ""},
        {{{"VelWebTerminMitarbeiter", "XY"}}, "Mitarbeiter nicht gefunden"},
        {{{"VelWebTerminMitarbeiter", "EF"}}, "Keine Online-ID für Abgleich in Datenbank vorhanden"},
        // A PIN is an employee's by the exact key.
        {{{"VelWebTerminOnlineCode", "1234"}, {"VelWebTerminMitarbeiter", "ab"}},
         "Keine Online-ID für Abgleich in Datenbank vorhanden"},
        {{{"VelWebTerminMitarbeiter", "CD"}, {"VelWebTerminOnlineCode", "5678"}},
         ""},  // filtered out, still stored
        {{{"VelWebTerminOnlineCode", "1234  "}}, ""},
        {{{"VelWebTerminOnlineCode", "01234"}}, "Keine übereinstimmende Online-ID des Mitarbeiters"},
        {{{"VelWebTerminOnlineCode", "4321"}}, "Keine übereinstimmende Online-ID des Mitarbeiters"},
        {{{"VelWebTerminUzBisMin", "<weg>"}}, "Termin in Mail-Nachricht ist nicht vollständig"},
    };
    int line = 0, refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Month({});
        StringList fields(Entry(c.changes));
        fields.Add("VelWebDateiName=" + kName);
        const ApplyOutcome outcome = ApplyOnlineEntry(session(), fields, ApplyMode::FromFile, run);
        const QStringList log = Lines(kLog).Lines().mid(line);
        line += int(log.size());
        if (QString(c.text).isEmpty()) {
            EXPECT_EQ(outcome, ApplyOutcome::Stored)
                << log.join('\n').toStdString() << messages.Texts().join('\n').toStdString();
            // The filter hides CD's row; the entry is stored all the same.
            if (fields.Lines().contains("VelWebTerminMitarbeiter=CD"))
                EXPECT_EQ(DayValue("20240315CD"), "E09001000Besuch#");
            continue;
        }
        EXPECT_EQ(outcome, ApplyOutcome::Refused);
        ++refused;
        ASSERT_EQ(log.size(), 7) << log.join('\n').toStdString();
        EXPECT_EQ(log[4].mid(18), QString::fromUtf8(c.text));
        EXPECT_EQ(log[5].mid(18), "! Termin wird nicht eingetragen");
        EXPECT_EQ(DayValue("20240315AB"), QString());
    }
    // The T1 line of the last block.
    EXPECT_TRUE(Lines(kLog).Lines().contains(
        "                : (T1) AB         15.03.2024 E  Extern          09:00 10:99 N  Neu"));
    // One hint per refusal, but only one for the two wrong PINs of AB in this run.
    EXPECT_EQ(Lines("dvthinw.vld").Count(), refused - 1);
    EXPECT_EQ(Lines("dvthinw.vld")[0],
              "AB=12.03. 10:30:00  Online-Termin konnte nicht eingetragen werden -> mit "
              "Doppelklick Protokoll öffnen");
}

TEST_F(OnlineIntake, ChangeGivesTwoBlocksAndOneTwinAndAllDayKeepsTheMarker) {
    Month({"20240315AB=E09001000Alt#"});
    session().systemSettings.workHoursFrom = 800;
    session().systemSettings.workHoursTo = 1600;
    QStringList change = Entry({{"VelWebTerminAktion", "A  Ändern"},
                                {"VelWebTerminTerminart", "U  Überstunden"},
                                {"VelWebTerminUzVonStd", "08"},
                                {"VelWebTerminUzBisStd", "16"}});
    change << "T0=-" << FormerEntry();
    Pending(kName, change);
    const ImportCounts counts = Import();
    EXPECT_EQ(counts.found, 1);
    EXPECT_EQ(counts.stored, 1);
    EXPECT_EQ(DayValue(), "U01150130Besuch#");
    EXPECT_EQ(Outcomes().filter(QRegularExpression("^#|^\\(T1\\)")),
              (QStringList{"(T1) AB         15.03.2024 E  Extern          09:00 10:00 L  Ändern",
                           "# Termin in VELORIN-Datenbank gelöscht",
                           "(T1) AB         15.03.2024 U  Überstunden     08:00 16:00 N  Ändern",
                           "# Termin wurde in Datenbank eingetragen"}));
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList(QDir::Files),
              QStringList{QString(kName).replace(".vld", ".bkp")});
    EXPECT_EQ(Lines("de202403.vld").Value("20240315AB01150130---U"), "Halle$§Tor 2");
}

// An entry in the plan with its record, whose extended description a run
// stopped after the month and its records left out: the next run adds the
// description and appends no second record for the entry.
TEST_F(OnlineIntake, AnEntryStoppedBeforeItsExtendedDescriptionGetsItWithoutASecondRecord) {
    Month({});
    Pending(kName, Entry());
    EXPECT_EQ(Import().stored, 1);
    const QStringList history = Lines("gv202403.vld").Lines();
    ASSERT_EQ(history.filter("#WE#").size(), 1) << history.join('\n').toStdString();
    const QString descriptions = QFileInfo(DescriptionFilePath(session(), 2024, 3)).fileName();
    ASSERT_FALSE(Lines(descriptions).IsEmpty());
    WriteDataFile(descriptions, {});
    session().fileStore.wholeFiles.reset();
    session().poll.monthFileSeenTime.clear();
    QFile::remove(dataFolder + "online-termine/" + QString(kName).replace(".vld", ".bkp"));
    Pending(kName, Entry());
    EXPECT_EQ(Import().stored, 1);
    EXPECT_EQ(Outcomes().filter("# Termin wurde in Datenbank aktualisiert").size(), 1);
    EXPECT_EQ(Lines(descriptions).Lines().filter("Halle").size(), 1);
    EXPECT_EQ(Lines("gv202403.vld").Lines(), history);
}

// An entry file found beside its twin (a run stopped between the twin's
// write and the file's removal, or a file fetched twice) was taken in: it
// goes once, and the log says so. One that is not its twin's entry stays,
// untaken, and is told in red each run.
TEST_F(OnlineIntake, AnEntryFileBesideItsTwinIsFinishedOnce) {
    Month({});
    const QString other = QString(kName).replace("101500", "101600");
    Pending(kName, Entry());
    Pending(other, Entry({{"VelWebTerminUzVonStd", "11"}, {"VelWebTerminUzBisStd", "12"}}));
    EXPECT_EQ(Import().stored, 2);
    const QStringList history = Lines("gv202403.vld").Lines();
    Pending(kName, Entry());
    Pending(other, Entry({{"VelWebTerminBeschreibung", "Anders"}}));
    web().log.clear();
    EXPECT_EQ(Import().found, 0);
    EXPECT_EQ(LogTexts().filter("Datei '"),
              QStringList({"  Datei '" + kName + "' war bereits übernommen und wurde entfernt",
                           "  Datei '" + other +
                               "' liegt neben einer bereits übernommenen Datei gleichen Namens und wird "
                               "nicht übernommen"}));
    const QString folder = dataFolder + "online-termine/";
    EXPECT_FALSE(QFile::exists(folder + kName));
    EXPECT_TRUE(QFile::exists(folder + other));
    EXPECT_EQ(DayValue(), "E09001000Besuch#E11001200Besuch#");
    EXPECT_EQ(Lines("gv202403.vld").Lines(), history);
    web().log.clear();
    EXPECT_EQ(Import().found, 0);
    EXPECT_EQ(LogTexts().filter("Datei '").size(), 1);
}

TEST_F(OnlineIntake, UnsafeNamesAndUnmarkedFilesAreNotTakenIn) {
    Month({});
    Pending("otermin_20240312_101500_A\\B.vld", Entry());
    Pending("otermin_x.vld", Entry());
    const QString unmarked = "otermin_20240312_101501_AB.vld";
    Pending(unmarked, Entry({{"VelWebTerminErfassung", "Mail"}}));
    // Dots inside a name leave no folder: the receiver writes such names, so they are taken in.
    Pending("otermin_20240312_101502_A..B_0123456789abcdef0123456789abcdef.vld", Entry());
    const ImportCounts counts = Import();
    EXPECT_EQ(counts.found, 2);
    EXPECT_EQ(counts.stored, 1);
    EXPECT_EQ(LogTexts().filter("ungültigem Namen").size(), 2);
    EXPECT_TRUE(QFile::exists(dataFolder + "online-termine/" + unmarked));
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
}

TEST_F(OnlineIntake, AnotherWorkstationsWalkKeepsTheFilesForLaterAndADeadOnesIsTakenOver) {
    Month({});
    Pending(kName, Entry());
    const QString marker = DataPath("~online-termine");
    const auto markerWritten = [&](qint64 secondsAgo) {
        WriteDataFile(QStringLiteral("~online-termine"), {});
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    };
    // Renewed 29 minutes ago: a live intake elsewhere.
    markerWritten(29 * 60);
    EXPECT_EQ(Import().found, 0);
    EXPECT_EQ(LogTexts().filter("Arbeitsplatz").size(), 1);
    EXPECT_TRUE(
        LogTexts().contains("  Online-Termine werden gerade an einem anderen Arbeitsplatz übernommen"));
    EXPECT_TRUE(QFile::exists(marker));
    // Untouched for 31 minutes: a dead intake, whose day lock goes with it; an editor's stays.
    markerWritten(31 * 60);
    WriteDataFile(QStringLiteral("lockterm.vld"), {"20240315AB=online-termine", "20240316CD=xxx"});
    web().log.clear();
    EXPECT_EQ(Import().stored, 1);
    EXPECT_EQ(LogTexts()
                  .filter(QRegularExpression(
                      "^  Die Sperre eines abgebrochenen Abrufs vom \\d\\d\\.\\d\\d\\.\\d{4} "
                      "\\d\\d:\\d\\d:\\d\\d wurde übernommen$"))
                  .size(),
              1)
        << LogTexts().join('\n').toStdString();
    EXPECT_EQ(Lines("lockterm.vld").Lines(), QStringList{"20240316CD=xxx"});
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
    EXPECT_EQ(Import().found, 0);
}

// The change journal's and the hints' locks that a dead intake left go with
// its marker, each with its line: the stored day reaches the journal the
// site's change run reads, the refused entry its hint.
TEST_F(OnlineIntake, ADeadIntakesJournalAndHintLocksAreTakenOver) {
    Month({});
    Pending(kName, Entry());
    Pending(QString(kName).replace("101500", "101600"), Entry({{"VelWebTerminOnlineCode", "9999"}}));
    for (const char* name : {"~online-termine", "~zureride.vld", "~dvthinw.vld"})
        WriteDataFile(QLatin1String(name), {});
    AgeLocks(31 * 60);
    const ImportCounts counts = Import();
    EXPECT_EQ(counts.stored, 1);
    EXPECT_EQ(counts.refused, 1);
    EXPECT_EQ(LogTexts().filter("des abgebrochenen Abrufs wurde aufgehoben"),
              QStringList({"  Die Sperrdatei '~dvthinw.vld' des abgebrochenen Abrufs wurde aufgehoben",
                           "  Die Sperrdatei '~zureride.vld' des abgebrochenen Abrufs wurde aufgehoben"}))
        << LogTexts().join('\n').toStdString();
    EXPECT_GE(Lines("zureride.vld").IndexOfName("20240315AB"), 0)
        << Lines("zureride.vld").Text().toStdString();
    EXPECT_EQ(
        Lines("dvthinw.vld").Lines().filter("AB=").filter("Online-Termin konnte nicht eingetragen").size(), 1)
        << Lines("dvthinw.vld").Lines().join('\n').toStdString();
}

// Another writer holds the change journal's young lock while entries are
// stored: a lock given back before the run ends (by a second thread on the
// real clock, once the entries are in the plan) takes the days at the end of
// the run; one that stays is told with each day, and the days wait with
// this workstation for its next journal write.
TEST_F(OnlineIntake, DaysAJournalLockKeptOutAreWrittenAtTheEndOrTold) {
    for (const bool givenBack : {true, false}) {
        SCOPED_TRACE(givenBack);
        Month({});
        WriteDataFile(QStringLiteral("zureride.vld"), {});
        web().log.clear();
        session().changeJournal.unrecorded.clear();
        QDir(dataFolder + "online-termine").removeRecursively();
        QFile::remove(DataPath(kLog));
        Pending(kName, Entry());
        Pending(QString(kName).replace("101500", "101600"), Entry({{"VelWebTerminDatum", "2024-03-16"}}));
        WriteDataFile(QStringLiteral("~zureride.vld"), {});
        Clock::SetInstantWaits(!givenBack);
        std::thread other;
        if (givenBack)
            other = std::thread([this] {
                for (int i = 0; i < 1000 && ReadRaw(kLog).count("in Datenbank eingetragen") < 2; ++i)
                    usleep(10000);
                QFile::remove(DataPath("~zureride.vld"));
            });
        EXPECT_EQ(Import().stored, 2);
        if (other.joinable()) other.join();
        Clock::SetInstantWaits(true);
        const QStringList told = LogTexts().filter("zureride.vld eingetragen");
        const StringList journal = Lines("zureride.vld");
        if (givenBack) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            EXPECT_GE(journal.IndexOfName("20240315AB"), 0);
            EXPECT_GE(journal.IndexOfName("20240316AB"), 0);
        } else {
            EXPECT_EQ(told, QStringList({"  Tag 15.03.2024 von 'AB' konnte nicht in Datei zureride.vld "
                                         "eingetragen werden",
                                         "  Tag 16.03.2024 von 'AB' konnte nicht in Datei zureride.vld "
                                         "eingetragen werden"}))
                << LogTexts().join('\n').toStdString();
            EXPECT_TRUE(journal.IsEmpty());
            QFile::remove(DataPath("~zureride.vld"));
            EXPECT_EQ(RecordChangedDay(session(), "20240320CD").value, JournalWrite::Written);
            EXPECT_EQ(Lines("zureride.vld").Lines(),
                      QStringList({"20240315AB=1", "20240316AB=1", "20240320CD=1"}));
        }
    }
}

// Two workstations find one dead intake's marker while its removal answers
// late (2 s, as a share that answers late): exactly one takes it over and
// takes the entries in; the other says another workstation does, as for a
// live intake. Two real processes, the second a moment after the first.
TEST_F(OnlineIntake, OfTwoWorkstationsThatFindADeadMarkerOneTakesItOver) {
    Month({});
    Clock::SetInstantWaits(false);
    SetMarkerStepHook([](MarkerStep step) {
        if (step == MarkerStep::Removal) usleep(2000000);
    });
    QString expected;
    for (const int lagMs : {0, 150}) {
        SCOPED_TRACE(lagMs);
        const int hour = lagMs == 0 ? 8 : 9;
        Pending(QString(kName).replace("101500", QString::asprintf("1015%.2i", hour)),
                Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", hour)},
                       {"VelWebTerminUzBisStd", QString::asprintf("%.2i", hour + 1)}}));
        expected += QString::asprintf("E%.2i00%.2i00Besuch#", hour, hour + 1);
        WriteDataFile(QStringLiteral("~online-termine"), {});
        AgeLocks(31 * 60);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        // 1: took the marker over and took the entry in; 2: left it to the other.
        const auto taker = [&](int waitMs) {
            return RunInChild([&, waitMs] {
                char c = 0;
                if (read(go[0], &c, 1) != 1) return 9;
                usleep(waitMs * 1000);
                const ImportCounts counts = Import();
                const QStringList log = LogTexts();
                if (!log.filter("Die Sperre eines abgebrochenen Abrufs").isEmpty())
                    return counts.stored == 1 ? 1 : 3;
                return log.contains(
                           "  Online-Termine werden gerade an einem anderen Arbeitsplatz übernommen") &&
                               counts.found == 0
                           ? 2
                           : 4;
            });
        };
        const pid_t first = taker(0), second = taker(lagMs);
        ASSERT_EQ(write(go[1], "GG", 2), 2);
        QList<int> codes{ExitCodeOf(first), ExitCodeOf(second)};
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, QList<int>({1, 2}));
        for (int fd : go) close(fd);
        EXPECT_EQ(DayValue(), expected);
        EXPECT_EQ(Outcomes().filter("# Termin wurde in Datenbank eingetragen").size(), expected.count(u'#'));
    }
    SetMarkerStepHook({});
}

// One byte through a pipe: a process tells another that a step came.
void Tell(int fd) {
    const char c = 'x';
    EXPECT_EQ(write(fd, &c, 1), 1);
}
bool Heard(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, TestWait(30000)) == 1 && read(fd, &c, 1) == 1;
}

// The lines of a marker whose run's process is gone from this machine.
QByteArray GoneRunsMarker() {
    const pid_t ended = RunInChild([] { return 0; });
    EXPECT_EQ(ExitCodeOf(ended), 0);
    QStringList stamp = Identity::ProcessStamp().split(u'/');
    stamp[3] = QString::number(ended);
    return "kennung=5eed\nprozess=" + stamp.join(u'/').toUtf8() + '\n';
}

// A dead intake's marker holds its day lock while a share answers the
// takeover's steps late, so that the runs meet: the first moves the dead
// marker only once a second made its own, and so moves the second's live
// marker, which a third finds away; or the first makes its own only once
// the second made its own and found the dead one aside. Whichever run
// removes the dead marker ends its run: the day lock goes and the takeover
// is logged once. Each entry is taken in once, by one walk, no marker stays
// that nobody holds, and the day is free for the office's editor.
TEST_F(OnlineIntake, ATakeoverAnsweredLateLeavesNoMarkerThatNobodyHolds) {
    Clock::SetInstantWaits(false);
    constexpr int kFiles = 5;
    enum class Late { Move, Create };
    const bool machineKnown = !QSysInfo::machineUniqueId().isEmpty();
    const struct {
        int workstations;
        Late late;
        bool goneProcess;  // else an older version's empty marker, untouched for 31 minutes
    } rounds[] = {{2, Late::Move, false}, {3, Late::Move, machineKnown}, {2, Late::Create, machineKnown}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(testing::Message()
                     << round.workstations << " late " << int(round.late) << " gone " << round.goneProcess);
        const QString expected = FreshMonthWithVisitsWaiting(kFiles);
        WriteDataFile(QStringLiteral("lockterm.vld"), {"20240315AB=online-termine", "20240316CD=xxx"});
        WriteRaw(DataPath("~online-termine"), round.goneProcess ? GoneRunsMarker() : QByteArray());
        AgeLocks(round.goneProcess ? 0 : 31 * 60);
        // go: each workstation's start; held: the second's marker is made and the
        // dead one aside; aside: the second's live marker is away; yielded: the
        // third made its own and leaves.
        enum { kGo1, kGo2, kGo3, kHeld, kAside, kYielded, kPipes };
        int pipes[kPipes][2];
        for (auto& p : pipes) ASSERT_EQ(pipe(p), 0);
        // Its exit code: the entries it stored, 10 for each takeover logged, 100
        // when a file stayed unmarked, 200 when the steps did not meet.
        const auto workstation = [&](int go, const std::function<void(MarkerStep)>& late) {
            return RunInChild([&, go, late] {
                if (!Heard(pipes[go][0])) return 99;
                SetMarkerStepHook(late);
                const int stored = Import().stored;
                const QStringList log = LogTexts();
                return stored + 10 * int(log.filter("Die Sperre eines abgebrochenen Abrufs").size()) +
                       (log.filter("konnte nicht umbenannt werden").isEmpty() ? 0 : 100);
            });
        };
        bool met = true;
        int firstSteps = 0, secondSteps = 0;
        const auto first = [&](MarkerStep step) {
            if (step == (round.late == Late::Move ? MarkerStep::Move : MarkerStep::Create) && !firstSteps++) {
                Tell(pipes[kGo2][1]);
                met = met && Heard(pipes[kHeld][0]);
            } else if (step == MarkerStep::PutBack && firstSteps++ == 1) {
                Tell(pipes[kAside][1]);
                if (round.workstations == 3) met = met && Heard(pipes[kYielded][0]);
            }
            if (!met) _exit(200);
        };
        const auto second = [&](MarkerStep step) {
            if (step != MarkerStep::Removal || secondSteps++) return;
            Tell(pipes[kHeld][1]);
            usleep(500000);
        };
        int thirdSteps = 0;
        const auto third = [&](MarkerStep step) {
            if (step != MarkerStep::Move || thirdSteps++) return;
            Tell(pipes[kYielded][1]);
            usleep(300000);
        };
        QList<pid_t> pids{workstation(kGo1, first), workstation(kGo2, second)};
        Tell(pipes[kGo1][1]);
        if (round.workstations == 3) {
            EXPECT_TRUE(Heard(pipes[kAside][0]));
            pids << workstation(kGo3, third);
            Tell(pipes[kGo3][1]);
        }
        int stored = 0, takeovers = 0;
        for (const pid_t pid : pids) {
            const int code = ExitCodeOf(pid);
            EXPECT_LT(code, 100);
            stored += code % 10;
            takeovers += code % 100 / 10;
        }
        for (auto& p : pipes)
            for (int fd : p) close(fd);
        EXPECT_EQ(stored, kFiles);
        EXPECT_EQ(takeovers, 1);
        EXPECT_EQ(DayValue(), expected);
        const QStringList outcomes = Outcomes();
        EXPECT_EQ(outcomes.filter(QRegularExpression("^\\(T1\\) AB ")).size(), kFiles)
            << outcomes.join('\n').toStdString();
        EXPECT_EQ(QDir(dataFolder).entryList({"~online-termine*"}, QDir::Files | QDir::Hidden),
                  QStringList());
        EXPECT_EQ(Lines("lockterm.vld").Lines(), QStringList{"20240316CD=xxx"});
        const LockListEntering editor =
            AddToLockList(session(), session().catalogue.DayLocksFilePath,
                          session().catalogue.DayLocksLockPath, "20240315AB", "xxx", DayLockTexts());
        EXPECT_EQ(editor.entry, LockListEntry::Entered);
        web().log.clear();
        EXPECT_EQ(Import().found, 0);
        EXPECT_TRUE(LogTexts().filter("Arbeitsplatz").isEmpty()) << LogTexts().join('\n').toStdString();
    }
}

// The run that holds the marker is known from it. While its process runs,
// the next intake leaves the young marker alone; once the process is gone
// (killed, not yet reaped), the next takes it over at once, as an aborted
// run's. A marker that a late move put back after its run had ended is
// taken over at once too, and is no aborted run's.
TEST_F(OnlineIntake, AMarkerWhoseRunIsGoneIsTakenOverAtOnce) {
    if (QSysInfo::machineUniqueId().isEmpty()) GTEST_SKIP() << "a machine without a machine id";
    Month({});
    const QString marker = DataPath("~online-termine"), aside = marker + "-5eed.vld";
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    // Holds the marker as an intake does, from the moment it says so until told to end.
    const auto holder = [&] {
        const pid_t pid = RunInChild([&] {
            RunMarkerFile held(marker);
            char c = 'T';
            if (held.Take(1, 0) != MarkerFile::Created || write(toParent[1], &c, 1) != 1) return 1;
            return read(toChild[0], &c, 1) == 1 ? 0 : 2;
        });
        char c = 0;
        EXPECT_EQ(read(toParent[0], &c, 1), 1);
        return pid;
    };
    const auto takenIn = [&](const char* start) {
        Pending(QString(kName).replace("101500", start),
                Entry({{"VelWebTerminUzVonStd", QString(start).left(2)}}));
        web().log.clear();
        return Import().stored;
    };
    const pid_t killed = holder();
    EXPECT_EQ(takenIn("080000"), 0);
    EXPECT_TRUE(
        LogTexts().contains("  Online-Termine werden gerade an einem anderen Arbeitsplatz übernommen"));
    kill(killed, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, killed, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(takenIn("070000"), 2);
    EXPECT_EQ(LogTexts().filter("Die Sperre eines abgebrochenen Abrufs").size(), 1)
        << LogTexts().join('\n').toStdString();
    EXPECT_EQ(ExitCodeOf(killed), -1);

    const pid_t ended = holder();
    ASSERT_TRUE(QFile::rename(marker, aside));
    ASSERT_EQ(write(toChild[1], "E", 1), 1);
    EXPECT_EQ(ExitCodeOf(ended), 0);
    EXPECT_FALSE(QFile::exists(marker));
    ASSERT_TRUE(QFile::rename(aside, marker));
    EXPECT_EQ(takenIn("060000"), 1);
    EXPECT_TRUE(LogTexts().filter("Sperre eines abgebrochenen Abrufs").isEmpty())
        << LogTexts().join('\n').toStdString();
    EXPECT_EQ(DayValue(), "E06001000Besuch#E07001000Besuch#E08001000Besuch#");
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// Another workstation that judged the dead marker moves the new one aside
// for a moment, just after its creation, and puts it back: the run that made
// it still writes itself into it, ends the dead run and removes its own
// marker at the end, so that none is left that nobody holds.
TEST_F(OnlineIntake, AMarkerMovedAsideJustAfterItsCreationStaysItsRuns) {
    Month({});
    const QString marker = DataPath("~online-termine"), aside = marker + "-5eed.vld";
    WriteDataFile(QStringLiteral("~online-termine"), {});
    AgeLocks(31 * 60);
    Pending(kName, Entry());
    QByteArray linesAside;
    SetMarkerStepHook([&](MarkerStep step) {
        if (step == MarkerStep::Lines) EXPECT_TRUE(QFile::rename(marker, aside));
        if (step == MarkerStep::Move && QFile::exists(aside)) {
            linesAside = ReadRaw(QStringLiteral("~online-termine-5eed.vld"));
            EXPECT_TRUE(QFile::rename(aside, marker));
        }
    });
    EXPECT_EQ(Import().stored, 1);
    SetMarkerStepHook({});
    EXPECT_TRUE(linesAside.contains("prozess=")) << linesAside.toStdString();
    EXPECT_EQ(LogTexts().filter("Die Sperre eines abgebrochenen Abrufs").size(), 1)
        << LogTexts().join('\n').toStdString();
    const QStringList left = QDir(dataFolder).entryList({"~online-termine*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// What a marker's lines tell decides at once where they can: a run that
// ended or whose process is gone from this machine is taken over, one whose
// process runs here is told busy. Another machine's run, or an older
// version's marker, has the ten tries (4.5 s) to go before its age decides.
TEST_F(OnlineIntake, AMarkerTellsAtOnceWhatItsLinesCanTell) {
    if (QSysInfo::machineUniqueId().isEmpty()) GTEST_SKIP() << "a machine without a machine id";
    const QByteArray running = "kennung=5eed\nprozess=" + Identity::ProcessStamp().toUtf8() + '\n';
    QStringList elsewhere = Identity::ProcessStamp().split(u'/');
    elsewhere[1] = "anderer-rechner";
    const struct {
        QByteArray marker;
        qint64 ageSeconds;
        bool taken, logged;
        qint64 waitedMs;
    } cases[] = {
        {GoneRunsMarker(), 0, true, true, 0},
        {running + "beendet=ja\n", 0, true, false, 0},
        {running, 0, false, false, 0},
        {"kennung=5eed\nprozess=" + elsewhere.join(u'/').toUtf8() + '\n', 0, false, false, 4500},
        {QByteArray(), 0, false, false, 4500},
        {QByteArray(), 31 * 60, true, true, 4500},
    };
    int hour = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker.toStdString() + " age " + std::to_string(c.ageSeconds));
        Month({});
        QDir(dataFolder + "online-termine").removeRecursively();
        Pending(kName, Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", hour)},
                              {"VelWebTerminUzBisStd", QString::asprintf("%.2i", hour + 1)}}));
        ++hour;
        WriteRaw(DataPath("~online-termine"), c.marker);
        AgeLocks(c.ageSeconds);
        web().log.clear();
        const QDateTime start = Clock::Now();
        EXPECT_EQ(Import().stored, c.taken ? 1 : 0);
        EXPECT_EQ(start.msecsTo(Clock::Now()), c.waitedMs);
        EXPECT_EQ(LogTexts().filter("Die Sperre eines abgebrochenen Abrufs").size(), c.logged ? 1 : 0);
        EXPECT_EQ(LogTexts().filter("an einem anderen Arbeitsplatz").size(), c.taken ? 0 : 1);
        EXPECT_EQ(QFile::exists(DataPath("~online-termine")), !c.taken);
        QFile::remove(DataPath("~online-termine"));
    }
}

// A stamp tells a run gone only where the looker sees the process table it
// ran in: a process id now held by a process started later is not the
// stamped one's; another machine's, another boot's (a cloned machine's) or
// another PID namespace's process is not known here.
TEST(ProcessStamp, TellsARunGoneOnlyOnItsOwnMachine) {
    if (QSysInfo::machineUniqueId().isEmpty()) GTEST_SKIP() << "a machine without a machine id";
    using Identity::ProcessState;
    const QStringList own = Identity::ProcessStamp().split(u'/');
    ASSERT_EQ(own.size(), 6);
    const pid_t ended = RunInChild([] { return 0; });
    ASSERT_EQ(ExitCodeOf(ended), 0);
    const auto with = [&](int field, const QString& value) {
        QStringList s = own;
        s[field] = value;
        return s.join(u'/');
    };
    const struct {
        QString stamp;
        ProcessState state;
    } cases[] = {
        {own.join(u'/'), ProcessState::Running},
        {with(3, QString::number(ended)), ProcessState::Gone},
        {with(4, own[4] + u'7'), ProcessState::Gone},
        {with(0, "0123456789abcdef0123456789abcdef"), ProcessState::Unknown},
        {with(2, "0b0b0b0b-1111-2222-3333-444444444444"), ProcessState::Unknown},
        {with(5, "pid:[4026531111]"), ProcessState::Unknown},
        {with(1, "anderer-rechner"), ProcessState::Unknown},
        {with(3, "x"), ProcessState::Unknown},
        {QString(), ProcessState::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Identity::StateOfProcess(c.stamp), c.state) << c.stamp.toStdString();
}

// A looker that the system does not let see the process (another user,
// with /proc mounted to hide other users' processes) finds it alive: only
// "no such process" tells a run gone.
TEST(ProcessStamp, AProcessHiddenFromTheLookerIsNotGone) {
    if (QSysInfo::machineUniqueId().isEmpty()) GTEST_SKIP() << "a machine without a machine id";
    const QString own = Identity::ProcessStamp();
    const pid_t ended = RunInChild([] { return 0; });
    ASSERT_EQ(ExitCodeOf(ended), 0);
    QStringList endedStamp = own.split(u'/');
    endedStamp[3] = QString::number(ended);
    constexpr int kCannot = 77;
    const pid_t looker = RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("proc", "/proc", "proc", 0, "hidepid=2") != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0)
            return kCannot;
        // The test's own process can no longer be read here.
        if (QFile(QStringLiteral("/proc/%1/stat").arg(::getppid())).open(QIODevice::ReadOnly)) return kCannot;
        return (Identity::StateOfProcess(own) == Identity::ProcessState::Running ? 0 : 1) +
               (Identity::StateOfProcess(endedStamp.join(u'/')) == Identity::ProcessState::Gone ? 0 : 2);
    });
    const int code = ExitCodeOf(looker);
    if (code == kCannot) GTEST_SKIP() << "a mount namespace with a hiding /proc needs root";
    EXPECT_EQ(code, 0);
}

// A workstation whose clock runs half an hour fast (a second process on the
// program's clock seam) never takes a live intake's marker: its age is told
// by the folder's clock. Nor does one that runs slow.
TEST_F(OnlineIntake, AWorkstationWithAWrongClockLeavesALiveIntakeAlone) {
    Month({});
    Pending(kName, Entry());
    WriteDataFile(QStringLiteral("~online-termine"), {});  // renewed just now elsewhere
    for (const qint64 offset : {31 * 60, -31 * 60}) {
        const pid_t other = RunInChild([&] {
            Clock::SetFixed(QDateTime::currentDateTime().addSecs(offset));
            const bool leftAlone =
                Import().found == 0 && LogTexts().contains(
                                           "  Online-Termine werden gerade an einem anderen "
                                           "Arbeitsplatz übernommen");
            return leftAlone ? 0 : 1;
        });
        EXPECT_EQ(ExitCodeOf(other), 0) << offset;
        EXPECT_TRUE(QFile::exists(DataPath("~online-termine")));
    }
    QFile::remove(DataPath("~online-termine"));
    EXPECT_EQ(DayValue(), "");
}

// A month lock left behind refuses every entry of the month: one refusal kept
// for the window to show, one line in the action log with how often, and the entries wait.
TEST_F(OnlineIntake, ARefusalOfEveryEntryShowsOnceAndLogsEach) {
    Month({});
    Pending(kName, Entry());
    Pending(QString(kName).replace("101500", "101600"),
            Entry({{"VelWebTerminUzVonStd", "11"}, {"VelWebTerminUzBisStd", "12"}}));
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    SetModified(QStringLiteral("~dv202403.vld"), Clock::Now().addSecs(-3600));
    const ImportCounts counts = Import();
    QFile::remove(DataPath("~dv202403.vld"));
    EXPECT_EQ(counts.found, 2);
    EXPECT_EQ(counts.stored, 0);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    // Both entries met it: the window shows it once.
    const QStringList shown = RefusalTextsToShow(web());
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith("Fehler bei Termindatei sperren (exists ~datei)"));
    // Both in one line that says how often.
    const QStringList lines =
        LogTexts().filter("Fehler bei Termindatei sperren (exists ~datei) Informieren Sie");
    ASSERT_EQ(lines.size(), 1) << LogTexts().join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(" (2×)")) << lines[0].toStdString();
    EXPECT_EQ(Import().stored, 2);
}

// What the receiver takes as a description of at most 60 characters, its
// own check run by PHP, the intake stores whole; what it refuses, the intake
// refuses too.
TEST_F(OnlineIntake, DescriptionsTheReceiverTakesAreStoredWhole) {
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty()) GTEST_SKIP() << "php is needed";
    std::vector<std::pair<QString, bool>> cases;
    for (const SixtyCharacters& d : SixtyCharacterDescriptions()) cases.push_back({d.text, true});
    cases.push_back({SixtyCharacterDescriptions()[0].text + u'a', false});
    cases.push_back({QString(61, u'a'), false});

    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("check.php")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("<?php\n" + PhpSharedFunctions() + PhpReceiverLogic() +
                  "\nforeach (array_slice($argv, 1) as $d) {\n"
                  "    echo vel_check_field('VelWebTerminBeschreibung', $d, 'N') === $d ? '1' : '0';\n}\n")
                     .toUtf8());
    script.close();
    QStringList arguments{script.fileName()};
    QString expected;
    for (const auto& [text, taken] : cases) {
        arguments << text;
        expected += taken ? u'1' : u'0';
    }
    QProcess receiver;
    receiver.start(php, arguments);
    ASSERT_TRUE(receiver.waitForFinished(TestWait(30000)));
    ASSERT_EQ(QString::fromUtf8(receiver.readAllStandardOutput()), expected)
        << receiver.readAllStandardError().toStdString();

    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text.toStdString());
        Month({});
        StringList fields(Entry({{"VelWebTerminBeschreibung", text}}));
        fields.Add("VelWebDateiName=" + kName);
        EXPECT_EQ(ApplyOnlineEntry(session(), fields, ApplyMode::FromFile, run),
                  taken ? ApplyOutcome::Stored : ApplyOutcome::Refused);
        EXPECT_EQ(DayValue(), taken ? "E09001000" + text + u'#' : QString());
    }
}

// The log's entry line pads its fields by characters and is read back so: a
// key and a description of characters outside the Basic Multilingual Plane
// come back whole, and the entry is found in the plan.
TEST_F(OnlineIntake, ALoggedEntryOfWideCharactersIsReadBackWholeAndFoundInThePlan) {
    const QString key = QStringLiteral("K\U0001F600CH");
    const QString description = SixtyCharacterDescriptions()[0].text;
    WriteDataFile(QStringLiteral("dvma3.vld"), {"AB", key});
    session().employeeLists.allEmployees = StringList{QStringLiteral("AB"), key};
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {"AB=1234", key + "=1234"});
    Month({});
    Pending(kName, Entry({{"VelWebTerminMitarbeiter", key}, {"VelWebTerminBeschreibung", description}}));
    ASSERT_EQ(Import().stored, 1);
    const std::optional<LoggedEntry> e = ReadLoggedEntry(Lines(kLog).Lines(), 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(QStringList({e->employee, e->date, QString(e->kind), e->fromHour, e->fromMinute, e->toHour,
                           e->toMinute, QString(e->action), e->description}),
              (QStringList{key, "15.03.2024", "E", "09", "00", "10", "00", "N", description}));
    const Outcome<bool> found = FindInMonthFile(session(), EntryLookupOf(*e, false, 800, 1600));
    EXPECT_FALSE(found.Refused());
    EXPECT_TRUE(found.value);
}

// The receiver keeps only "****" for the PIN it checked; the employee must
// still hold a PIN here.
TEST_F(OnlineIntake, AnEntryTheReceiverCheckedNeedsNoPinOfItsOwn) {
    Month({});
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {"CD=5678"});
    Pending(kName, Entry({{"VelWebTerminOnlineCode", "****"}}));
    EXPECT_EQ(Import().refused, 1);
    EXPECT_TRUE(Outcomes().contains("Keine Online-ID für Abgleich in Datenbank vorhanden"))
        << Outcomes().join('\n').toStdString();
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {"AB=1234"});
    Pending(QString(kName).replace("101500", "101600"), Entry({{"VelWebTerminOnlineCode", "****"}}));
    EXPECT_EQ(Import().stored, 1);
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
}

TEST_F(OnlineIntake, ViewerEntryGoesThroughThePasteAndShowsAFailedCheck) {
    Month({});
    EXPECT_EQ(ApplyOnlineEntry(session(), StringList(Entry({{"VelWebTerminUzVonMin", "05"}})),
                               ApplyMode::FromViewer, run),
              ApplyOutcome::Refused);
    ASSERT_EQ(run.refusals.size(), 1u);
    EXPECT_EQ(RefusalText(run.refusals[0]), "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich");
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The viewer needs no PIN.
    EXPECT_EQ(ApplyOnlineEntry(session(), StringList(Entry({{"VelWebTerminOnlineCode", "x"}})),
                               ApplyMode::FromViewer, run),
              ApplyOutcome::Stored);
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
    EXPECT_TRUE(Lines("gv202403.vld").Lines().last().contains("#WE#"));
    EXPECT_EQ(ApplyOnlineEntry(session(), StringList(Entry({{"VelWebTerminAktion", "L  Löschen"}})),
                               ApplyMode::FromViewer, run),
              ApplyOutcome::Stored);
    EXPECT_EQ(DayValue(), QString());
    EXPECT_FALSE(QFile::exists(DataPath(kLog)));
}

// A key that a list still holds with blanks at an end is the key an entry
// names; a padded key still finds its employee, and a guess between two keys
// that differ only by trailing blanks is not made.
TEST_F(OnlineIntake, KeysWithBlanksAtAnEndAreFoundAsTheyStand) {
    const QStringList keys{"AB", "Tom ", "   ", "Eva", "Eva ", "Ute ", "Ute  "};
    const struct {
        QString sent, key;
    } cases[] = {{"AB", "AB"},   {"AB  ", "AB"},   {"Tom ", "Tom "}, {"Tom", "Tom "},  {"Tom  ", "Tom "},
                 {"   ", "   "}, {"", "   "},      {"Eva", "Eva"},   {"Eva ", "Eva "}, {"Eva  ", "Eva"},
                 {"Ute", "Ute"}, {"Ute ", "Ute "}, {"XY ", "XY"},    {"ab", "ab"}};
    for (const auto& c : cases)
        EXPECT_EQ(EntryEmployee(c.sent, keys), c.key) << '"' << c.sent.toStdString() << '"';
}

// Keys of a hand-edited list equal but for letter case: the later one is
// refused with the reason, and an entry of the first changes only that
// employee's own day line (found by the exact key) and is checked against its
// own PIN, whatever line of the other comes first.
TEST_F(OnlineIntake, KeysEqualButForLetterCaseKeepTheirOwnDays) {
    WriteDataFile(QStringLiteral("dvma3.vld"), {"AB", "ab"});
    session().employeeLists.allEmployees = StringList{QStringLiteral("AB"), QStringLiteral("ab")};
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {"ab=9999", "AB=1234"});
    Month({"20240315ab=E09001000Alt#", "20240315AB=E11001200Eigen#"});
    Pending(kName, Entry({{"VelWebTerminBeschreibung", "Neu"}}));
    Pending(QString(kName).replace("101500", "101600"),
            Entry({{"VelWebTerminMitarbeiter", "ab"}, {"VelWebTerminOnlineCode", "9999"}}));
    const ImportCounts counts = Import();
    EXPECT_EQ(counts.found, 2);
    EXPECT_EQ(counts.stored, 1);
    EXPECT_EQ(Lines("dv202403.vld").Lines(),
              (QStringList{"20240315ab=E09001000Alt#", "20240315AB=E09001000Neu#E11001200Eigen#"}));
    EXPECT_EQ(
        Lines(kLog)
            .Lines()
            .filter("Mitarbeiter : Der Name unterscheidet sich von 'AB' nur durch Groß-/Kleinschreibung!")
            .size(),
        1)
        << Lines(kLog).Lines().join('\n').toStdString();
}

// A key written with a leading U+FEFF is read with it from the employee list,
// as the day lines written with it keep it: one reading of the key
// everywhere, so a save of the list never renames it. The intake refuses it
// as the one key rule does, and the same key without it is nobody's.
TEST_F(OnlineIntake, AKeyWithALeadingFeffIsReadWithItAndRefused) {
    const QString feff = QChar(0xFEFF) + QStringLiteral("z");
    // First in the list too, right after the file's own byte-order mark.
    WriteDataFile(QStringLiteral("dvma3.vld"), {feff, "AB", feff + "y"});
    StringList list;
    ASSERT_EQ(LoadTextFileOnce(DataPath("dvma3.vld"), list), 1);
    EXPECT_EQ(list.Lines(), (QStringList{feff, "AB", feff + "y"}));
    session().employeeLists.allEmployees = list;
    Month({"20240314" + feff + "=E09001000Alt#"});
    EXPECT_EQ(Lines("dv202403.vld").Value("20240314" + feff), "E09001000Alt#");
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {feff + "=1234", "z=1234"});
    Pending(kName, Entry({{"VelWebTerminMitarbeiter", feff}}));
    Pending(QString(kName).replace("101500", "101600"), Entry({{"VelWebTerminMitarbeiter", "z"}}));
    EXPECT_EQ(Import().stored, 0);
    const QString log = Lines(kLog).Lines().join('\n');
    EXPECT_TRUE(log.contains("Mitarbeiter : Das unsichtbare Zeichen U+FEFF darf nicht verwendet werden!"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Mitarbeiter nicht gefunden")) << log.toStdString();
    EXPECT_EQ(Lines("dv202403.vld").Lines(), QStringList{"20240314" + feff + "=E09001000Alt#"});
}

// A key that a hand-edited list holds but no day line or PIN line keeps
// whole: its entry is refused with the list editor's reason, not stored where
// it is lost.
TEST(IntakeChecks, AKeyNoFileKeepsWholeIsRefusedWithTheEditorsReason) {
    const std::pair<QString, QString> cases[] = {
        {"Wolfgang-Am", "Mitarbeiter : Der Name darf max. 10 Zeichen lang sein!"},
        {"A=B", "Mitarbeiter : Das Zeichen '=' darf nicht verwendet werden!"},
        {QChar(0xFEFF) + QStringLiteral("Lea"),
         "Mitarbeiter : Das unsichtbare Zeichen U+FEFF darf nicht verwendet werden!"},
        {"Lea", ""},
    };
    for (const auto& [key, text] : cases) {
        const EntryTexts e = ReadEntryTexts(StringList(Entry({{"VelWebTerminMitarbeiter", key}})));
        EXPECT_EQ(FirstFailedCheck(e, {key}, false), text) << key.toStdString();
    }
}

// ---- The fetch ---------------------------------------------------------------------------

namespace {
class OnlineFetch : public OnlineIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        session().office.transferBounds.connectSeconds = 5;
        session().office.transferBounds.stallSeconds = 5;
        remote = server.path() + "/rararidova/";
        QDir().mkpath(remote);
        Month({});
    }
    void Download() {
        WebPublishContext ctx{session(),
                              session().webPublish,
                              session().office.transferBounds,
                              session().webPublish.webBusy,
                              dataFolder,
                              {},
                              AskingServerKeyQuestions()};
        DownloadOnlineEntriesButton(session(), ctx);
    }
    void Account(int port, const QString& user, int kind) {
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = QStringLiteral("127.0.0.1:%1").arg(port);
        w.ftpUser = user;
        SetWebPassword(w, QStringLiteral("Geheim9"));
        w.transferKind = kind;
    }
    // An SFTP server (a user per test, named by its line: CTest runs them side
    // by side) with the entry waiting in its start folder at sftpHome.
    void StartSftpWithEntry() {
        if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            GTEST_SKIP() << "sshd with a test user needs root and openssh-server";
        const QString user = QStringLiteral("velorinin%1")
                                 .arg(::testing::UnitTest::GetInstance()->current_test_info()->line());
        ASSERT_TRUE(peer.StartScript(QStringLiteral("sftp_server.py"), {server.path(), "ed25519", "0", user}))
            << peer.error().toStdString();
        sftpHome = server.path() + "/home/rararidova/";
        QDir().mkpath(sftpHome);
        QFile::setPermissions(sftpHome, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther);
        WriteRaw(sftpHome + kName, Utf8FileBytes(Entry()));
        QFile::setPermissions(sftpHome + kName, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther);
        Account(peer.port(), user, 1);
    }
    QTemporaryDir server;
    PeerProcess peer;
    QString remote, sftpHome;
};
}  // namespace

TEST_F(OnlineFetch, FtpFetchesCompleteFilesAndLeavesTheRestOnTheServer) {
    ASSERT_TRUE(peer.StartScript(QStringLiteral("ftp_server.py"), {server.path()}))
        << peer.error().toStdString();
    Account(peer.port(), "planer", 0);
    Download();
    EXPECT_TRUE(LogTexts().contains(
        "  Es wurden keine Dateien mit online erfassten Terminen im FTP-Ordner gefunden"));
    EXPECT_TRUE(LogTexts().contains("  Es wurden keine online erfassten Termine im lokalen Ordner gefunden"));

    const QString second = "otermin_20240312_101600_AB.vld";
    const QString broken = "otermin_20240312_101700_AB.vld";
    WriteRaw(remote + kName, Utf8FileBytes(Entry()));
    WriteRaw(remote + second, Utf8FileBytes(Entry({{"VelWebTerminUzVonStd", "11"},
                                                   {"VelWebTerminUzBisStd", "12"},
                                                   {"VelWebTerminOnlineCode", "9999"}})));
    QDir().mkpath(remote + broken);  // a name the server cannot send
    WriteRaw(remote + "otermin_20240312_101800_A\\B.vld", "x");
    web().log.clear();
    Download();
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains(" Datei '" + broken + "' konnte nicht heruntergeladen werden"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("  Es konnten nicht alle Dateien heruntergeladen werden"));
    EXPECT_TRUE(log.contains("  2 Datei(en) mit online erfassten Terminen wurde(n) heruntergeladen"));
    EXPECT_TRUE(log.contains("  1 Termin(e) wurde(n) in die Datenbank übernommen"));
    EXPECT_TRUE(log.contains("  1 Termin(e) wurde(n) abgewiesen"));
    EXPECT_EQ(QDir(remote).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"otermin_20240312_101700_AB.vld", "otermin_20240312_101800_A\\B.vld"}));
    EXPECT_FALSE(QFile::exists(dataFolder + "online-termine/otermin_20240312_101800_A\\B.vld"));
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
    // Byte for byte, and no half copy beside it.
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(OnlineFetch, SftpFetchesAndTakesIn) {
    StartSftpWithEntry();
    if (IsSkipped() || HasFatalFailure()) return;
    Download();
    EXPECT_TRUE(LogTexts().contains("  1 Datei(en) mit online erfassten Terminen wurde(n) heruntergeladen"))
        << LogTexts().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(sftpHome + kName));
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
}

// A server key that differs from the stored one refuses the connection in the
// action log, not in a message box in the middle of the run; the web window
// shows it once the action ended, and the files stay on the server.
TEST_F(OnlineFetch, SftpWithAChangedServerKeyLogsTheRefusal) {
    StartSftpWithEntry();
    if (IsSkipped() || HasFatalFailure()) return;
    // Another ed25519 key stored for the server's address.
    QByteArray blob;
    for (const QByteArray& part : {QByteArray("ssh-ed25519"), QByteArray(32, '\x11')}) {
        const int n = int(part.size());
        for (const int shift : {24, 16, 8, 0}) blob += char((n >> shift) & 0xff);
        blob += part;
    }
    WriteRaw(
        dataFolder + kKnownHostsFileName,
        QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(peer.port()).toUtf8() + blob.toBase64() + '\n');
    Download();
    const QString changed = QStringLiteral(
                                "Der SSH-Schlüssel des Servers 127.0.0.1:%1 hat sich geändert !\n\n"
                                "Die Verbindung wird nicht hergestellt.")
                                .arg(peer.port());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(LogTexts().contains("  " + changed.simplified())) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(RefusalTextsToShow(web()), QStringList{changed});
    EXPECT_TRUE(QFile::exists(sftpHome + kName));
}

// Two workstations press "Termine downloaden" at the same moment, with real
// waits: three files wait in the local folder, three more on the server. Each
// entry reaches the plan and the intake log exactly once.
TEST_F(OnlineFetch, TwoWorkstationsFetchingAtOnceApplyEachFileOnce) {
    ASSERT_TRUE(peer.StartScript(QStringLiteral("ftp_server.py"), {server.path()}))
        << peer.error().toStdString();
    Account(peer.port(), "planer", 0);
    constexpr int kFiles = 6;
    QString expected;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QString(kName).replace("101500", QString::asprintf("1015%.2i", i));
        const QStringList entry = Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", 8 + i)},
                                         {"VelWebTerminUzBisStd", QString::asprintf("%.2i", 9 + i)},
                                         {"VelWebTerminBeschreibung", QStringLiteral("Besuch %1").arg(i)}});
        if (i < kFiles / 2)
            Pending(name, entry);
        else
            WriteRaw(remote + name, Utf8FileBytes(entry));
        expected += QString::asprintf("E%.2i00%.2i00Besuch %i#", 8 + i, 9 + i, i);
    }
    Clock::SetInstantWaits(false);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t other = RunInChild([&] {
        char c = 0;
        if (read(go[0], &c, 1) != 1) return 1;
        Download();
        return LogTexts().filter("konnte nicht heruntergeladen werden").isEmpty() ? 0 : 2;
    });
    ASSERT_EQ(write(go[1], "G", 1), 1);
    Download();
    EXPECT_EQ(ExitCodeOf(other), 0);
    EXPECT_TRUE(LogTexts().filter("konnte nicht heruntergeladen werden").isEmpty());
    for (int fd : go) close(fd);

    EXPECT_EQ(DayValue(), expected);
    const QStringList outcomes = Outcomes();
    EXPECT_EQ(outcomes.filter(QRegularExpression("^\\(T1\\) AB ")).size(), kFiles)
        << outcomes.join('\n').toStdString();
    EXPECT_EQ(outcomes.filter(QRegularExpression("^# ")),
              QStringList(kFiles, QStringLiteral("# Termin wurde in Datenbank eingetragen")));
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList({"*.bkp"}, QDir::Files).size(), kFiles);
    EXPECT_TRUE(QDir(remote).entryList(QDir::Files).isEmpty());
}

// An intake killed in the middle of the fetch, and again in the middle of
// storing an entry (its day lock taken, waiting for the month's save lock):
// the next run half an hour later takes the dead run's marker and day lock
// over and applies every entry once, with no manual step.
TEST_F(OnlineFetch, AnIntakeKilledInTheMiddleIsFinishedByTheNextRun) {
    ASSERT_TRUE(peer.StartScript(QStringLiteral("ftp_server.py"), {server.path()}))
        << peer.error().toStdString();
    Account(peer.port(), "planer", 0);
    constexpr int kFiles = 4;
    QString expected;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QString(kName).replace("101500", QString::asprintf("1015%.2i", i));
        WriteRaw(remote + name,
                 Utf8FileBytes(Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", 8 + i)},
                                      {"VelWebTerminUzBisStd", QString::asprintf("%.2i", 9 + i)},
                                      {"VelWebTerminBeschreibung", QStringLiteral("Besuch %1").arg(i)}})));
        expected += QString::asprintf("E%.2i00%.2i00Besuch %i#", 8 + i, 9 + i, i);
    }
    Clock::SetInstantWaits(false);
    const auto killWhen = [&](const std::function<bool()>& reached) {
        const pid_t child = RunInChild([&] {
            Download();
            return 0;
        });
        bool seen = false;
        for (int i = 0; i < TestWait(12000) / 20 && !(seen = reached()); ++i) usleep(20000);
        kill(child, SIGKILL);
        EXPECT_EQ(ExitCodeOf(child), -1);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(QFile::exists(DataPath("~online-termine")));
        AgeLocks(31 * 60);
    };
    // The first file fetched, its server copy not yet deleted.
    killWhen([&] {
        return !QDir(dataFolder + "online-termine").entryList({"otermin_*.vld"}, QDir::Files).isEmpty();
    });
    // The month's save lock is held here, so the child waits with its day lock taken.
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    killWhen([&] { return Lines("lockterm.vld").Lines().join('\n').contains("=online-termine"); });
    QFile::remove(DataPath("~dv202403.vld"));

    web().log.clear();
    Download();
    EXPECT_EQ(LogTexts().filter("Sperre eines abgebrochenen Abrufs").size(), 1)
        << LogTexts().join('\n').toStdString();
    EXPECT_EQ(DayValue(), expected);
    EXPECT_EQ(Outcomes().filter(QRegularExpression("^# ")),
              QStringList(kFiles, QStringLiteral("# Termin wurde in Datenbank eingetragen")));
    EXPECT_EQ(QDir(dataFolder + "online-termine").entryList({"*.bkp"}, QDir::Files).size(), kFiles);
    EXPECT_TRUE(QDir(remote).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Lines("lockterm.vld").IsEmpty());
}

namespace {

// An intake killed inside a save: the month saved with the first entry, the
// history not yet (the moment between the two writes, held still), the log
// block not yet written.
class KilledIntake : public OnlineIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        KillInsideTheFirstSave({}, 4);
    }
    // The day holds stored before the run; files entries wait, from 08:00 on.
    // journalHeld: another writer holds the change journal's lock meanwhile,
    // so the day's journal line is not written before the kill either.
    // whileHeld runs while the killed run still stands in its save.
    void KillInsideTheFirstSave(const QString& stored, int fileCount, bool journalHeld = false,
                                const std::function<void()>& whileHeld = {}) {
        files = fileCount;
        Month(stored.isEmpty() ? QStringList() : QStringList{"20240315AB=" + stored});
        for (int i = 0; i < files; ++i) {
            Pending(QString(kName).replace("101500", QString::asprintf("1015%.2i", i)),
                    // No extended description: the month file is the whole save.
                    Entry({{"VelWebTerminUzVonStd", QString::asprintf("%.2i", 8 + i)},
                           {"VelWebTerminUzBisStd", QString::asprintf("%.2i", 9 + i)},
                           {"VelWebTerminBeschreibung", QStringLiteral("Besuch %1").arg(i)},
                           {"VelWebTerminErwBeschreibung", "<weg>"},
                           {"VelWebTerminErwBeschreibung2", "<weg>"}}));
            expected += QString::asprintf("E%.2i00%.2i00Besuch %i#", 8 + i, 9 + i, i);
        }
        expected += stored;
        Clock::SetInstantWaits(false);
        if (journalHeld) WriteDataFile(QStringLiteral("~zureride.vld"), {});
        const pid_t child = RunInChild([&] {
            SetDaySaveStepHook([](DaySaveStep step) {
                if (step == DaySaveStep::MonthWritten)
                    for (;;) ::pause();
            });
            (void)Import();
            return 0;
        });
        // Killed between the month's write and its records': the month saved,
        // its own locks of that moment all taken, the history's among them.
        QStringList waiting{"~dv202403.vld", "~gv202403.vld", "~online-termine",
                            "~webprotokoll_20240312.vld"};
        if (journalHeld) waiting << "~zureride.vld";
        const auto locks = [&] { return QDir(dataFolder).entryList({"~*"}, QDir::Files | QDir::Hidden); };
        bool saved = false;
        for (int i = 0; i < TestWait(12000) / 20 &&
                        !(saved = ReadRaw("dv202403.vld").contains("Besuch 0") && locks() == waiting);
             ++i)
            usleep(20000);
        if (saved && whileHeld) whileHeld();
        kill(child, SIGKILL);
        EXPECT_EQ(ExitCodeOf(child), -1);
        EXPECT_TRUE(saved) << locks().join(' ').toStdString();
        QFile::remove(DataPath("~zureride.vld"));
        Clock::SetInstantWaits(true);
        EXPECT_EQ(locks(), QStringList({"~dv202403.vld", "~gv202403.vld", "~online-termine",
                                        "~webprotokoll_20240312.vld"}));
        EXPECT_FALSE(QFile::exists(DataPath("gv202403.vld")));
    }
    // The locks the last run's action log names as the dead run's, given
    // back, in name order.
    QStringList ReleasedLocks() {
        static const QRegularExpression line(
            QStringLiteral("^  Die Sperrdatei '(.+)' des abgebrochenen Abrufs wurde aufgehoben$"));
        QStringList names;
        for (const QString& text : LogTexts())
            if (const QRegularExpressionMatch m = line.match(text); m.hasMatch()) names << m.captured(1);
        names.sort();
        return names;
    }
    // Every entry once in the plan, each with one block in the log and one
    // line in the history.
    void ExpectEveryEntryOnceWithItsLines() {
        EXPECT_EQ(DayValue(), expected);
        const QStringList outcomes = Outcomes();
        EXPECT_EQ(outcomes.filter(QRegularExpression("^\\(T1\\) AB ")).size(), files)
            << outcomes.join('\n').toStdString();
        EXPECT_EQ(outcomes.filter("# Termin wurde in Datenbank eingetragen").size(), files - 1);
        EXPECT_EQ(outcomes.filter("! Termin war in VELORIN-Datenbank bereits vorhanden").size(), 1);
        EXPECT_EQ(outcomes.filter("# Fehlende Zeile im Änderungsprotokoll wurde nachgetragen").size(), 1);
        EXPECT_TRUE(outcomes.filter("max.10").isEmpty()) << outcomes.join('\n').toStdString();
        const QStringList history = Lines("gv202403.vld").Lines();
        for (int i = 0; i < files; ++i)
            EXPECT_EQ(history
                          .filter(QRegularExpression(
                              QStringLiteral("^200000#.*#WE#AB#15\\.03\\.24#.*#Besuch %1#$").arg(i)))
                          .size(),
                      1)
                << i << "\n"
                << history.join('\n').toStdString();
        EXPECT_EQ(QDir(dataFolder + "online-termine").entryList({"*.bkp"}, QDir::Files).size(), files);
        EXPECT_TRUE(QDir(dataFolder + "online-termine").entryList({"otermin_*.vld"}, QDir::Files).isEmpty());
        EXPECT_TRUE(Lines("lockterm.vld").IsEmpty());
        // The changes run of the site learns of the day.
        EXPECT_GE(Lines("zureride.vld").IndexOfName("20240315AB"), 0);
        // A further run finds nothing to do and writes no line twice.
        EXPECT_EQ(Import().found, 0);
        EXPECT_EQ(Lines("gv202403.vld").Lines(), history);
    }
    int files = 0;
    QString expected;
};

// The same, and while the killed run still stood in its save a second run
// tried the marker from another PID namespace of this machine, where the
// first run's process id names nothing: it was told busy. Its exit code;
// -1 when such a namespace cannot be made here.
class KilledIntakeTriedFromAnotherTable : public KilledIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        KillInsideTheFirstSave({}, 2, false, [this] {
            if (QProcess::execute(QStringLiteral("unshare"), {"--pid", "--fork", "--mount-proc", "true"}) !=
                0)
                return;
            QProcess second;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VELORIN_TEST_INTAKE_MARKER"), DataPath("~online-termine"));
            second.setProcessEnvironment(env);
            second.setProcessChannelMode(QProcess::MergedChannels);
            second.start(QStringLiteral("unshare"),
                         {"--pid", "--fork", "--mount-proc", QFile::symLinkTarget("/proc/self/exe"),
                          "--gtest_also_run_disabled_tests",
                          "--gtest_filter=IntakeMarkerElsewhere.DISABLED_IsToldBusy"});
            EXPECT_TRUE(second.waitForFinished(TestWait(60000)));
            secondOutput = second.readAll();
            secondExitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
        });
    }
    int secondExitCode = -1;
    QByteArray secondOutput;
};

// Killed while it wrote the month's history: the next run removes the
// temporaries beside the files whose locks the dead run held, before another
// may write them; one beside a file it held no lock of is another's and stays.
class KilledIntakeWritingItsHistory : public KilledIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        KillInsideTheFirstSave({}, 2, false, [this] {
            WriteRaw(DataPath("gv202403.vld.~5eed"), "halb");
            WriteRaw(DataPath("dv202404.vld.~beef"), "fremd");
        });
    }
};
TEST_F(KilledIntakeWritingItsHistory, LeavesNoTemporaryInTheDataFolder) {
    web().log.clear();
    (void)Import();
    EXPECT_FALSE(QFile::exists(DataPath("gv202403.vld.~5eed")));
    EXPECT_TRUE(QFile::exists(DataPath("dv202404.vld.~beef")));
    EXPECT_EQ(
        LogTexts().filter("temporäre Datei"),
        QStringList{"  Die temporäre Datei 'gv202403.vld.~5eed' des abgebrochenen Abrufs wurde entfernt"});
    ExpectEveryEntryOnceWithItsLines();
}

// The same on a day that the killed run's entry filled to its tenth item.
class KilledIntakeOnAFullDay : public KilledIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        QString nine;
        for (int h = 12; h < 21; ++h) nine += QString::asprintf("I%.2i00%.2i30Alt#", h, h);
        KillInsideTheFirstSave(nine, 1);
    }
};

// The same, killed after the month's save and before the day's journal line:
// nothing on disk lists the day for the site's changes run.
class KilledBeforeTheJournalLine : public KilledIntake {
  protected:
    void SetUp() override {
        OnlineIntake::SetUp();
        KillInsideTheFirstSave({}, 1, true);
    }
};

}  // namespace

// The next run finds the entry stored, and writes the day's journal line with
// the missing history line.
TEST_F(KilledBeforeTheJournalLine, TheNextRunListsTheDayForTheSite) {
    EXPECT_FALSE(ReadRaw("zureride.vld").contains("20240315AB"));
    EXPECT_GT(ClearAllLocks(session()).count, 0);
    (void)Import();
    ExpectEveryEntryOnceWithItsLines();
}

// "Dateisperren aufheben" clears every lock the dead run left; the next run
// applies the waiting entries and writes the missing history line.
TEST_F(KilledIntake, AfterTheReleaseTheNextRunAppliesEveryEntryOnce) {
    EXPECT_GT(ClearAllLocks(session()).count, 0);
    EXPECT_EQ(QDir(dataFolder).entryList({"~*", "*.~*"}, QDir::Files | QDir::Hidden), QStringList());
    (void)Import();
    ExpectEveryEntryOnceWithItsLines();
}

// Started at once after the kill, the next run ends the dead run's marker and
// gives back the locks that run wrote into it, young as they are, and no
// other; it stores every entry once with its log block and one record, and a
// later save of the month is not refused.
TEST_F(KilledIntake, TheNextRunAtOnceGivesBackTheLocksItsMarkerNames) {
    WriteDataFile(QStringLiteral("~dvthinw.vld"), {});  // another workstation's, young
    web().log.clear();
    (void)Import();
    EXPECT_EQ(ReleasedLocks(), QStringList({"~dv202403.vld", "~gv202403.vld", "~webprotokoll_20240312.vld"}))
        << LogTexts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(DataPath("~dvthinw.vld")));
    QFile::remove(DataPath("~dvthinw.vld"));
    ExpectEveryEntryOnceWithItsLines();
    EXPECT_EQ(Save(QStringLiteral("20240318AB"), QStringLiteral("I10001100Neu#")), 1);
}

// A second run in another PID namespace was told busy while the first stood
// in its save; the run after the kill, here, finishes the walk.
TEST_F(KilledIntakeTriedFromAnotherTable, WasToldBusyAndTheNextRunFinishes) {
    (void)Import();
    ExpectEveryEntryOnceWithItsLines();
    if (secondExitCode == -1) GTEST_SKIP() << "unshare --pid --fork --mount-proc is not allowed here";
    EXPECT_EQ(secondExitCode, 0) << secondOutput.toStdString();
}

// The second run of the test above, started in a PID namespace of its own.
TEST(IntakeMarkerElsewhere, DISABLED_IsToldBusy) {
    const QString marker = qEnvironmentVariable("VELORIN_TEST_INTAKE_MARKER");
    ASSERT_FALSE(marker.isEmpty());
    ASSERT_TRUE(QFile::exists(marker));
    RunMarkerFile taker(marker);
    EXPECT_EQ(taker.Take(10, 0), MarkerFile::Held);
    EXPECT_TRUE(taker.StoppedRunLocks().empty());
}

// Without the release, a run half an hour later (on the folder's clock)
// takes the dead run's marker over and with it the locks it left, each
// with a line in the action log; a young lock of another workstation stays.
TEST_F(KilledIntake, HalfAnHourLaterTheNextRunTakesItsLocksOver) {
    WriteDataFile(QStringLiteral("~lockterm.vld"), {});
    AgeLocks(31 * 60);
    web().log.clear();
    (void)Import();
    EXPECT_EQ(ReleasedLocks(),
              QStringList({"~dv202403.vld", "~gv202403.vld", "~lockterm.vld", "~webprotokoll_20240312.vld"}))
        << LogTexts().join('\n').toStdString();
    ExpectEveryEntryOnceWithItsLines();
}

// An intake killed after it logged an entry's outcome: before its marker
// names the entry's twin, or while it writes the twin (the twin grows past
// the process's size limit). The outcome stands in the log once, and the
// next run finishes the entry without logging anything again.
TEST_F(OnlineIntake, AnEntryRefusedByAKilledIntakeIsLoggedOnce) {
    const QString folder = dataFolder + "online-termine/";
    const QString twin = folder + QString(kName).replace(".vld", ".bkp");
    const QString large = QString(16000, u'x');
    QStringList change = Entry({{"VelWebTerminAktion", "A  Ändern"},
                                {"VelWebTerminAnhang", large},
                                {"VelWebTerminUzVonStd", "11"},
                                {"VelWebTerminUzBisStd", "12"}});
    change << FormerEntry();
    const QString refusal = "Keine übereinstimmende Online-ID des Mitarbeiters",
                  notEntered = "! Termin wird nicht eingetragen",
                  entered = "# Termin wurde in Datenbank eingetragen";
    const struct {
        const char* name;
        QStringList entry, month;
        bool inTheTwin;
        QStringList outcomes;  // the log's lines after (T3)
        const char* day;
    } kills[] = {
        {"refused, killed before the marker names the twin",
         Entry({{"VelWebTerminAnhang", large}, {"VelWebTerminOnlineCode", "9999"}}),
         {},
         false,
         {refusal, notEntered},
         ""},
        {"refused, killed in the twin's write",
         Entry({{"VelWebTerminAnhang", large}, {"VelWebTerminOnlineCode", "9999"}}),
         {},
         true,
         {refusal, notEntered},
         ""},
        {"stored, killed before the marker names the twin",
         Entry({{"VelWebTerminAnhang", large}}),
         {},
         false,
         {entered},
         "E09001000Besuch#"},
        {"changed, killed before the marker names the twin",
         change,
         {"20240315AB=E09001000Alt#"},
         false,
         {"# Termin in VELORIN-Datenbank gelöscht", entered},
         "E11001200Besuch#"},
    };
    for (const auto& k : kills) {
        SCOPED_TRACE(k.name);
        Month(k.month);
        QFile::remove(DataPath(kLog));
        QFile::remove(twin);
        Pending(kName, k.entry);
        if (k.inTheTwin) {
            EXPECT_EQ(ImportKilledPastFileSize(8192), -1);
        } else {
            const pid_t child = RunInChild([&] {
                // Naming the twin, the one file it writes once the log is there.
                SetMarkerStepHook([this](MarkerStep step) {
                    if (step == MarkerStep::File && QFile::exists(DataPath(kLog))) kill(getpid(), SIGKILL);
                });
                (void)Import();
                return 0;
            });
            EXPECT_EQ(ExitCodeOf(child), -1);
        }
        const QStringList logged = Lines(kLog).Lines();
        ASSERT_EQ(Outcomes().filter(QRegularExpression("^[#!K]")), k.outcomes);
        ASSERT_TRUE(QFile::exists(folder + kName));
        ASSERT_FALSE(QFile::exists(twin));

        web().log.clear();
        const ImportCounts counts = Import();
        EXPECT_EQ(counts.found + counts.stored + counts.refused, 0);
        EXPECT_TRUE(Lines(kLog).Lines() == logged) << Outcomes().join('\n').toStdString();
        EXPECT_TRUE(LogTexts().contains("  Datei '" + QString(kName) +
                                        "' war vom abgebrochenen Abruf bereits verarbeitet"))
            << LogTexts().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(folder + kName));
        EXPECT_TRUE(QFile::exists(twin));
        EXPECT_EQ(DayValue(), QString::fromUtf8(k.day));
    }
}

// An intake killed right after it made one of its locks, each lock of the
// run in turn (its marker among them), or just before the lock took its name
// (its draft written and noted): the next intake, at once and without
// "Dateisperren aufheben", takes the dead run's marker over, gives back that
// lock and stores every entry once, with its line in the history; no lock
// and no draft stays.
TEST_F(OnlineIntake, AnIntakeKilledAtAnyOfItsLocksLeavesNoneThatStopsTheNext) {
    if (QSysInfo::machineUniqueId().isEmpty()) GTEST_SKIP() << "a machine without a machine id";
    constexpr int kFiles = 2;
    QString expected;
    const auto prepare = [&] { expected = FreshMonthWithVisitsWaiting(kFiles); };
    const auto locks = [&] { return QDir(dataFolder).entryList({"~*"}, QDir::Files | QDir::Hidden); };
    // The locks a run makes, in the order it first makes them.
    prepare();
    QStringList made{"~online-termine"};
    SetLockMadeHook([&](const QString& path) {
        if (const QString name = QFileInfo(path).fileName(); name.startsWith(u'~') && !made.contains(name))
            made << name;
    });
    EXPECT_EQ(Import().stored, kFiles);
    SetLockMadeHook({});
    for (const char* name : {"~webprotokoll_20240312.vld", "~dv202403.vld", "~gv202403.vld"})
        EXPECT_TRUE(made.contains(QLatin1String(name))) << made.join(' ').toStdString();
    for (const QString& lock : made)
        for (const bool after : {true, false}) {
            SCOPED_TRACE(((after ? "killed after it made " : "killed before it moved the draft of ") + lock)
                             .toStdString());
            prepare();
            const pid_t child = RunInChild([&] {
                const auto die = [&](const QString& path) {
                    if (QFileInfo(path).fileName() == lock) kill(getpid(), SIGKILL);
                };
                if (after && lock == QLatin1String("~online-termine"))
                    SetMarkerStepHook([&](MarkerStep step) {
                        if (step == MarkerStep::Lines) kill(getpid(), SIGKILL);
                    });
                else if (after)
                    SetLockMadeHook(die);
                else
                    SetNoReplaceMoveHook([&](const QString&, const QString& to) { die(to); });
                (void)Import();
                return 0;
            });
            EXPECT_EQ(ExitCodeOf(child), -1);
            EXPECT_EQ(QFile::exists(DataPath(lock)), after);
            EXPECT_FALSE(locks().isEmpty());

            web().log.clear();
            const ImportCounts counts = Import();
            EXPECT_EQ(counts.waiting, 0) << LogTexts().join('\n').toStdString();
            EXPECT_EQ(DayValue(), expected) << LogTexts().join('\n').toStdString();
            EXPECT_TRUE(LogTexts().filter("anderen Arbeitsplatz").isEmpty());
            const QStringList history = Lines("gv202403.vld").Lines();
            for (int i = 0; i < kFiles; ++i)
                EXPECT_EQ(history.filter(QStringLiteral("#Besuch %1#").arg(i)).size(), 1)
                    << i << "\n"
                    << history.join('\n').toStdString();
            EXPECT_EQ(QDir(dataFolder + "online-termine").entryList({"*.bkp"}, QDir::Files).size(), kFiles);
            EXPECT_EQ(locks(), QStringList());
            EXPECT_TRUE(Lines("lockterm.vld").IsEmpty());
        }
}

// An intake killed inside the write of an entry's twin (the one file of the
// run that grows past the process's size limit): the next run ends the dead
// run's marker and removes the temporary that write left, young as it is.
// One left by a run whose marker names nothing (an older version's) goes
// once it is stale on the folder's clock; a young one of that kind stays.
TEST_F(OnlineIntake, AKilledIntakesTemporariesGoWithItsMarker) {
    Month({});
    const QString folder = dataFolder + "online-termine/";
    const QString twin = QString(kName).replace(".vld", ".bkp");
    Pending(kName, Entry({{"VelWebTerminAnhang", QString(16000, u'x')}}));
    const auto temporaries = [&] {
        return QDir(folder).entryList({"*.~*"}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    EXPECT_EQ(ImportKilledPastFileSize(8192), -1);
    ASSERT_EQ(temporaries().size(), 1);
    EXPECT_TRUE(temporaries()[0].startsWith(twin + ".~")) << temporaries()[0].toStdString();
    EXPECT_FALSE(QFile::exists(folder + twin));
    ASSERT_TRUE(ReadRaw("~online-termine").contains("datei=online-termine/" + twin.toUtf8()));

    web().log.clear();
    // Its entry was stored and logged: the dead run's work is finished, not done again.
    EXPECT_EQ(Import().found, 0);
    EXPECT_TRUE(LogTexts().contains("  Datei '" + QString(kName) +
                                    "' war vom abgebrochenen Abruf bereits verarbeitet"));
    EXPECT_EQ(LogTexts()
                  .filter(QRegularExpression("^  Die temporäre Datei '" + QRegularExpression::escape(twin) +
                                             "\\.~[0-9a-f]+' des abgebrochenen Abrufs wurde entfernt$"))
                  .size(),
              1)
        << LogTexts().join('\n').toStdString();
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + twin));
    EXPECT_EQ(DayValue(), "E09001000Besuch#");

    // A marker without lines, its run gone half an hour ago.
    WriteDataFile("~online-termine", {});
    AgeLocks(31 * 60);
    const QString old = folder + "otermin_20240312_101600_AB.bkp.~5eed";
    const QString young = folder + "otermin_20240312_101700_AB.bkp.~beef";
    for (const QString& path : {old, young}) WriteRaw(path, "halb");
    QFile file(old);
    ASSERT_TRUE(
        file.open(QIODevice::ReadWrite) &&
        file.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60), QFileDevice::FileModificationTime));
    file.close();
    (void)Import();
    EXPECT_EQ(temporaries(), QStringList{QFileInfo(young).fileName()});
    QFile::remove(young);
}

// An intake killed while it writes a file its lock is not named after: the
// month's descriptions under the month's lock, a backup of the event log
// under the log's. The next run removes that temporary with the others, and
// the entry stands once in the plan with its description.
TEST_F(OnlineIntake, AKilledIntakesTemporariesGoWhicheverLockTheyWereWrittenUnder) {
    const QString descriptions = QFileInfo(DescriptionFilePath(session(), 2024, 3)).fileName();
    const QString longLine(120, u'x');
    const struct {
        const char* name;
        QString large;  // grows past the size limit when written
        QStringList lines;
        QString temporary;  // a wildcard below the data folder
    } kills[] = {
        {"in the descriptions", descriptions, QStringList(100, "20240301CD08000900---E=" + longLine),
         descriptions + ".~*"},
        {"in the event log's backup", "dvtproto.vld", QStringList(301, longLine), "protokoll/*.~*"},
    };
    const auto temporaries = [this] {
        QStringList out;
        for (const QString& folder :
             {QString(), QStringLiteral("protokoll/"), QStringLiteral("online-termine/")})
            for (const QString& name :
                 QDir(dataFolder + folder).entryList({"*.~*"}, QDir::Files | QDir::Hidden))
                out << folder + name;
        return out;
    };
    session().eventLogSwitches.CBoxTermProto = true;
    for (const auto& k : kills) {
        SCOPED_TRACE(k.name);
        Month({});
        WriteDataFile(descriptions, {});
        WriteDataFile(k.large, k.lines);
        QFile::remove(DataPath(kLog));
        QDir(dataFolder + "online-termine").removeRecursively();
        Pending(kName, Entry());
        EXPECT_EQ(ImportKilledPastFileSize(8192), -1);
        ASSERT_EQ(temporaries().size(), 1);
        ASSERT_TRUE(QDir::match(k.temporary, temporaries()[0])) << temporaries()[0].toStdString();

        web().log.clear();
        (void)Import();
        EXPECT_EQ(temporaries(), QStringList()) << LogTexts().join('\n').toStdString();
        EXPECT_EQ(DayValue(), "E09001000Besuch#");
        EXPECT_EQ(Lines(descriptions).Lines().filter("Halle").size(), 1);
        EXPECT_EQ(Lines("gv202403.vld").Lines().filter("#WE#AB#").size(), 1);
    }
}

// The entry the killed run saved is known again on the day it filled: the
// next run finds it there before it counts the day's items.
TEST_F(KilledIntakeOnAFullDay, TheNextRunFindsItsEntryAndWritesTheMissingLine) {
    EXPECT_GT(ClearAllLocks(session()).count, 0);
    const ImportCounts counts = Import();
    EXPECT_EQ(counts.refused, 0);
    ExpectEveryEntryOnceWithItsLines();
}

// A log lock held by another workstation's viewer: no entry goes into the
// plan without its block; they wait for the next run.
TEST_F(OnlineIntake, AnEntryWhoseLogCannotBeWrittenWaits) {
    Month({});
    Pending(kName, Entry());
    WriteDataFile(QStringLiteral("~webprotokoll_20240312.vld"), {});
    EXPECT_EQ(Import().stored, 0);
    QFile::remove(DataPath("~webprotokoll_20240312.vld"));
    EXPECT_EQ(DayValue(), "");
    EXPECT_TRUE(QFile::exists(dataFolder + "online-termine/" + kName));
    EXPECT_EQ(Import().stored, 1);
    EXPECT_EQ(DayValue(), "E09001000Besuch#");
    EXPECT_EQ(Outcomes().filter("# Termin wurde in Datenbank eingetragen").size(), 1);
}

// The viewer reads a block the intake wrote: every T line of it gives the
// same entry, and the manual line goes right above the block's separator.
TEST_F(OnlineIntake, ViewerReadsBlocksFindsEntriesAndAddsTheManualLine) {
    Month({});
    session().systemSettings.workHoursFrom = 800;
    session().systemSettings.workHoursTo = 1600;
    Pending(kName, Entry());
    Pending(QString(kName).replace("101500", "101600"), Entry({{"VelWebTerminTerminart", "U  Überstunden"},
                                                               {"VelWebTerminUzVonStd", "08"},
                                                               {"VelWebTerminUzBisStd", "16"},
                                                               {"VelWebTerminErwBeschreibung2", "<weg>"}}));
    ASSERT_EQ(Import().stored, 2);
    const QStringList log = Lines(kLog).Lines();
    QVector<int> firsts;
    for (int i = 0; i < log.size(); ++i)
        if (log[i].mid(18, 4) == "(T1)") firsts << i;
    ASSERT_EQ(firsts.size(), 2) << log.join('\n').toStdString();
    EXPECT_FALSE(ReadLoggedEntry(log, firsts[0] + 3));  // the outcome line is no T line
    EXPECT_EQ(IntakeLogLineColour(log[firsts[0] + 3]), IntakeLineColour::Green);
    EXPECT_EQ(IntakeLogLineColour(log[firsts[0]]), IntakeLineColour::Black);
    EXPECT_EQ(IntakeLogLineColour(QString(18, u' ') + "! Termin wird nicht eingetragen"),
              IntakeLineColour::Red);

    struct Case {
        QChar kind;
        const char* from;
        const char* detail;
        bool foundAsShown, foundAllDay;
    };
    const Case cases[] = {{u'E', "09", "Tor 2", true, true}, {u'U', "08", "", false, true}};
    for (int b = 0; b < 2; ++b) {
        const Case& c = cases[b];
        for (int t = -1; t <= 2; ++t) {
            SCOPED_TRACE(QString("block %1 line T%2").arg(b).arg(t + 1).toStdString());
            const std::optional<LoggedEntry> e = ReadLoggedEntry(log, firsts[b] + t);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->firstLine, firsts[b]);
            EXPECT_TRUE(log[e->endLine].startsWith("---")) << log[e->endLine].toStdString();
            EXPECT_EQ(e->stamp, log[firsts[b] - 1].left(15));
            EXPECT_EQ(QStringList({e->employee, e->date, e->kind, e->fromHour, e->action, e->description,
                                   e->place, e->detail}),
                      QStringList({"AB", "15.03.2024", c.kind, c.from, "N", "Besuch", "Halle", c.detail}));
            EXPECT_EQ(FindInMonthFile(session(), EntryLookupOf(*e, false, 800, 1600)).value, c.foundAsShown);
            EXPECT_EQ(FindInMonthFile(session(), EntryLookupOf(*e, true, 800, 1600)).value, c.foundAllDay);
        }
    }

    const LoggedEntry first = *ReadLoggedEntry(log, firsts[0]);
    const QString line = ManualLogLine("12.03. 11:00:00", first, QString(), false);
    EXPECT_EQ(line, "12.03. 11:00:00 : # Termin manuell übernommen # AB 15.03.2024 ??? 09:00 10:00");
    const ManualLineOutcome added = AddManualLogLine(session(), QDate(2024, 3, 12), log[firsts[0] - 1], line);
    ASSERT_EQ(added.result, ManualLineResult::Written);
    QStringList expected = log;
    expected.insert(first.endLine, line);
    EXPECT_EQ(Lines(kLog).Lines(), expected);
    EXPECT_EQ(added.line, first.endLine);
    EXPECT_EQ(AddManualLogLine(session(), QDate(2024, 3, 13), log[firsts[0] - 1], line).result,
              ManualLineResult::NoLog);

    // A line not written says why, the log as it was.
    const QString lockName = QStringLiteral("~webprotokoll_20240312.vld");
    const QString notSaved = QStringLiteral("Änderungen am Protokoll konnten nicht gespeichert werden");
    const QByteArray written = ReadRaw(kLog);
    const auto refusedText = [&](const QDate& day, const QString& t0) {
        const ManualLineOutcome outcome = AddManualLogLine(session(), day, t0, line);
        return outcome.result == ManualLineResult::Written ? QString() : RefusalText(outcome.refusal);
    };
    EXPECT_EQ(refusedText(QDate(2024, 3, 13), log[firsts[0] - 1]), notSaved);  // no log that day
    EXPECT_EQ(refusedText(QDate(2024, 3, 12), QStringLiteral("gibt es nicht")), notSaved);
    WriteDataFile(lockName, {});
    EXPECT_EQ(
        refusedText(QDate(2024, 3, 12), log[firsts[0] - 1]),
        "Datei ist momentan gesperrt ! ( " + lockName + " )\n\nBitte versuchen Sie es gleich noch einmal.");
    QFile::remove(DataPath(lockName));
    // A folder this workstation may only read: its lock cannot be made.
    const int code = ExitCodeInReadOnlyFolder(tempRoot.path(), dataFolder, [&] {
        return refusedText(QDate(2024, 3, 12), log[firsts[0] - 1]) ==
                       "Sperrdatei kann nicht angelegt werden ! ( " + lockName + " )"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadRaw(kLog), written);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(IntakeLogCalendar, ClicksHitCellsUpTo21PxAndStepsStayWithin1980To2030) {
    const QDate march2024(2024, 3, 1);  // a Friday: the 1st is the fifth cell
    struct Click {
        int x, y, day;
    };
    const Click clicks[] = {
        {4 * 21 + 1, 1, 1},
        {4 * 21 + 21, 12, 1},
        {4 * 21 + 22, 5, 2},  // 21 px still the 1st, 22 px the 2nd
        {6 * 21 + 21, 5, 3},
        {6 * 21 + 22, 5, 0},
        {6 * 21 + 24, 5, 0},  // right of a Sunday: no day
        {4 * 21, 5, 0},
        {4 * 21 + 5, 13, 0},
        {3 * 21 + 5, 5, 0},  // edge, below the digits, before the 1st
        {0 * 21 + 5, 4 * 18 + 5, 25},
        {1 * 21 + 5, 5 * 18 + 5, 0},  // the 25th; after the 31st
    };
    for (const Click& c : clicks)
        EXPECT_EQ(LogCalendarDayAt(c.x, c.y, march2024), c.day) << c.x << "," << c.y;

    struct Step {
        int year, month;
        CalendarStep step;
        bool moved;
        int toYear, toMonth;
    };
    const Step steps[] = {
        {2030, 12, CalendarStep::MonthForward, false, 2030, 12},
        {1980, 1, CalendarStep::MonthBack, false, 1980, 1},
        {2024, 12, CalendarStep::MonthForward, true, 2025, 1},
        {2024, 1, CalendarStep::MonthBack, true, 2023, 12},
        {2030, 5, CalendarStep::YearForward, false, 2030, 5},
        {1980, 5, CalendarStep::YearBack, false, 1980, 5},
    };
    for (const Step& s : steps) {
        int y = s.year, m = s.month;
        EXPECT_EQ(StepLogCalendar(y, m, s.step), s.moved);
        EXPECT_EQ(y * 100 + m, s.toYear * 100 + s.toMonth);
    }
}

// The day's intake log cannot be written: held by another workstation, the
// block goes into the web window's log with a red line; in a folder this
// workstation may only read, the lock's refusal comes too, kept for the
// window. No entry passes unlogged.
TEST_F(OnlineIntake, ABlockTheDayLogDoesNotTakeGoesToTheWebLog) {
    WriteDataFile(kLog, {});
    const QByteArray before = ReadRaw(kLog);
    StringList fields(Entry({{"VelWebTerminDatum", "31.04.2024"}}));
    fields.Add("VelWebDateiName=" + kName);
    const QString lockName = QStringLiteral("~webprotokoll_20240312.vld");
    WriteDataFile(lockName, {});
    // Unlogged, the entry waits for the next run.
    EXPECT_EQ(ApplyOnlineEntry(session(), fields, ApplyMode::FromFile, run), ApplyOutcome::TryAgain);
    QFile::remove(DataPath(lockName));
    EXPECT_EQ(ReadRaw(kLog), before);
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("  Datei webprotokoll_20240312.vld konnte nicht gespeichert werden"));
    EXPECT_TRUE(log.join('\n').contains("31.04.2024 Termin-Datum ist fehlerhaft"));
    EXPECT_FALSE(log.join('\n').contains(lockName));
    EXPECT_TRUE(RefusalTextsToShow(web()).isEmpty());

    const int code = ExitCodeInReadOnlyFolder(tempRoot.path(), dataFolder, [&] {
        (void)ApplyOnlineEntry(session(), fields, ApplyMode::FromFile, run);
        const QString refused = "Sperrdatei kann nicht angelegt werden ! ( " + lockName + " )";
        return RefusalTextsToShow(web()) == QStringList{refused} && LogTexts().contains("  " + refused) &&
                       messages.Texts().isEmpty()
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadRaw(kLog), before);
}
