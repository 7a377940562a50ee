// The web database: the collection of new and changed files, the recording
// after an upload, the reset, and the upload estimate.
#include "webpublish/webdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "support/childprocess.h"
#include "support/testenv.h"
#include "webpublish/webpublishsession.h"

namespace {
// Runs the web database through its whole round: files in a local web folder are collected against
// recorded "name=value" lines, the resulting entries are saved to the data file, and the file is
// read back or reset. The fixture gives each test a fresh web folder with two subfolders.
// Collect() works on a database held in memory, while DbLines() reads the one on disk. Recording
// and reset share the upload state behind web(), whose log tests empty before they look for new
// lines.
class WebDatabaseTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        root = dataFolder + QStringLiteral("web/rararidova");
        QDir().mkpath(root + "/dir_2024_03");
        QDir().mkpath(root + "/dir_bilder");
    }
    // The flush must come before the time is set: bytes still buffered would be written on closing
    // and give the file the current time again.
    void Write(const QString& relative, const QByteArray& bytes, const QDateTime& time) {
        QFile f(root + u'/' + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    struct Collected {
        QStringList lines;
        WebDbEntries entries;
        UploadCounters counters;
    };
    // Builds a new database from the given lines on each call, so nothing carries over between
    // calls. The lines are sorted to make the expected lists independent of the order the folder
    // is walked in; "dat=" lines therefore stand before "dir=" lines.
    Collected Collect(const QStringList& db) {
        WebDatabase database{StringList(db)};
        Collected c;
        CollectChangedFiles(root, QStringLiteral("/rararidova"), database, c.lines, c.entries, c.counters);
        c.lines.sort();
        return c;
    }
    QStringList DbLines() {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), session().catalogue.WebDataFilePath, l), 1);
        return l.Lines();
    }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& l : web().log) out << l.text;
        return out;
    }
    WebUploadState& web() { return session().webPublish.webUpload; }

    QString root;
    // Recorded as "2024_03_01__08_00_02", the form the expected entries and stored lines below
    // use.
    const QDateTime t1{QDate(2024, 3, 1), QTime(8, 0, 2)};
    const QDateTime t2{QDate(2024, 3, 2), QTime(9, 0, 4)};
};
}  // namespace

TEST_F(WebDatabaseTest, CollectionSendsWhatIsNewOrNewerOnly) {
    Write("index.html", "abc", t1);
    Write("dir_2024_03/m.jpg", "12345", t2);
    // Never sent: other dot files, and the files the server writes for itself.
    Write(".htpasswd", "x", t2);
    Write("termin_sperren.php", "{}", t2);
    Write("otermin_20240301_080000_AB.vld", "e", t2);
    // A link to a folder outside the site. No expected list names it, so the collection must
    // neither send it nor walk into it.
    ASSERT_TRUE(QFile::link(QDir::tempPath(), root + "/dir_link"));

    // Everything new: folders get their "dir=" line before their files.
    Collected all = Collect({});
    EXPECT_EQ(all.lines, (QStringList{"dat=/rararidova/dir_2024_03/m.jpg", "dat=/rararidova/index.html",
                                      "dir=/rararidova/dir_2024_03", "dir=/rararidova/dir_bilder"}));
    EXPECT_EQ(all.counters.newFolders, 2);
    EXPECT_EQ(all.counters.newFiles, 2);
    // Three bytes of "abc" and five of "12345"; the files left out do not count.
    EXPECT_EQ(all.counters.bytes, 8);
    // A folder is recorded under its full remote path with a status text, a file under its bare
    // name with its time.
    EXPECT_TRUE(all.entries.contains({"/rararidova/dir_2024_03", "1 Remote-Ordner erstellt"}));
    EXPECT_TRUE(all.entries.contains({"m.jpg", "2024_03_02__09_00_04"}));

    struct Case {
        const char* name;
        QString storedTime;
        QString folderValue;
        QStringList expected;
    };
    // A stored "0" marks something that failed to upload and is due again, whatever the file's
    // time. The last case shows that a failed folder brings back its own line only: m.jpg has its
    // recorded time and stays out.
    const QVector<Case> cases = {
        {"same time: left out", "2024_03_02__09_00_04", "2 Remote-Ordner war vorhanden", {}},
        {"stored time newer (copied back): left out",
         "2024_03_05__00_00_00",
         "2 Remote-Ordner war vorhanden",
         {}},
        {"older stored time: sent",
         "2024_03_01__00_00_00",
         "2 Remote-Ordner war vorhanden",
         {"dat=/rararidova/dir_2024_03/m.jpg"}},
        {"failed file: sent again", "0", "1 Remote-Ordner erstellt", {"dat=/rararidova/dir_2024_03/m.jpg"}},
        {"failed folder: made again", "2024_03_02__09_00_04", "0", {"dir=/rararidova/dir_2024_03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // dir_bilder and index.html are recorded as up to date in each case, so only the month
        // folder and m.jpg can produce a line.
        const Collected got = Collect({"/rararidova/dir_2024_03=" + c.folderValue,
                                       "/rararidova/dir_bilder=1 Remote-Ordner erstellt",
                                       "m.jpg=" + c.storedTime, "index.html=2024_03_01__08_00_02"});
        EXPECT_EQ(got.lines, c.expected);
    }
}

// Times are kept to the second: a page written again right after an upload
// took it, within the second of its former bytes, is still sent by the next.
TEST_F(WebDatabaseTest, APageWrittenAgainRightAfterItWasCollectedIsSentAgain) {
    const auto writeNow = [this](const QByteArray& bytes) {
        QFile f(root + "/index.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // One database serves all rounds, and the test never feeds the entries back into it. The
    // collection itself has to note what it took, or the unchanged page would be sent again at the
    // end.
    WebDatabase database{StringList()};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        writeNow("bytes of round " + QByteArray::number(round));
        Collected sent;
        CollectChangedFiles(root, QStringLiteral("/rararidova"), database, sent.lines, sent.entries,
                            sent.counters);
        // Filtered, because the subfolders also give lines while they are not yet recorded.
        EXPECT_EQ(sent.lines.filter("index.html"), QStringList{"dat=/rararidova/index.html"});
    }
    // Without this check, a collection that simply sent the page each time would pass the rounds
    // above.
    Collected unchanged;
    CollectChangedFiles(root, QStringLiteral("/rararidova"), database, unchanged.lines, unchanged.entries,
                        unchanged.counters);
    EXPECT_EQ(unchanged.lines.filter("index.html"), QStringList());
}

// A second writer stamps a page in the second the collection runs in (its
// clock a little ahead) and writes it again within that second: the time
// stays, the bytes differ from those recorded, and the page is sent again,
// whatever its size. The same bytes written again are not sent.
TEST_F(WebDatabaseTest, APageRewrittenWithinTheRecordedSecondIsSentAgain) {
    // Uses the real clock, not fixedNow, and lies 30 seconds ahead of it, so the stamp is still in
    // the future while the collections run.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 30);
    WebDatabase database{StringList()};
    // The first two texts are both 12 bytes long and carry the same time, so only their content
    // tells them apart. The third write repeats the second and must not be sent; the fourth
    // differs in length as well.
    const struct {
        const char* bytes;
        bool sent;
    } writes[] = {
        {"Fassung eins", true}, {"Fassung zwei", true}, {"Fassung zwei", false}, {"Fassung drei!", true}};
    for (const auto& write : writes) {
        SCOPED_TRACE(write.bytes);
        Write("index.html", write.bytes, stamp);
        Collected got;
        CollectChangedFiles(root, QStringLiteral("/rararidova"), database, got.lines, got.entries,
                            got.counters);
        EXPECT_EQ(got.lines.filter("index.html").size(), write.sent ? 1 : 0);
    }
}

// Two files equal but for letter case are two files on a server that tells
// case apart: each is recorded and sent by itself. A record an older run wrote
// in another case is not taken for the file: it is sent once more.
TEST_F(WebDatabaseTest, FilesEqualButForLetterCaseAreEachSentAndRecorded) {
    // Needs a file system that tells letter case apart; elsewhere the second write would replace
    // the first file.
    Write("dir_2024_03/x_Anna_kt.html", "a", t1);
    Write("dir_2024_03/x_ANNA_KT.html", "b", t1);
    // Both folders count as present, which leaves only "dat=" lines in the results.
    const QString folders[] = {"/rararidova/dir_2024_03=2 Remote-Ordner war vorhanden",
                               "/rararidova/dir_bilder=2 Remote-Ordner war vorhanden"};
    const struct {
        const char* name;
        QStringList db;
        QStringList sent;
    } cases[] = {
        {"nothing recorded: both sent",
         {},
         {"dat=/rararidova/dir_2024_03/x_ANNA_KT.html", "dat=/rararidova/dir_2024_03/x_Anna_kt.html"}},
        {"one recorded: the other sent",
         {"x_Anna_kt.html=2024_03_01__08_00_02"},
         {"dat=/rararidova/dir_2024_03/x_ANNA_KT.html"}},
        {"both recorded: neither sent",
         {"x_Anna_kt.html=2024_03_01__08_00_02", "x_ANNA_KT.html=2024_03_01__08_00_02"},
         {}},
        {"an older run's record in lower case: both sent once more",
         {"x_anna_kt.html=2024_03_01__08_00_02"},
         {"dat=/rararidova/dir_2024_03/x_ANNA_KT.html", "dat=/rararidova/dir_2024_03/x_Anna_kt.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Collected got = Collect(QStringList{folders[0], folders[1]} + c.db);
        EXPECT_EQ(got.lines, c.sent);
        // Each sent file has its own entry, by its own name.
        for (const QString& line : c.sent)
            EXPECT_TRUE(got.entries.contains({line.section(u'/', -1), "2024_03_01__08_00_02"}))
                << line.toStdString();
    }
    // Recorded into the file, the pair keeps two lines and the next collection sends nothing.
    WriteDataFile("dvwebdb.vld", {"x_anna_kt.html=2024_03_01__08_00_02"});
    // Given the same old record that was just written to the data file, so that memory and disk
    // agree before the save.
    const Collected first = Collect({folders[0], folders[1], "x_anna_kt.html=2024_03_01__08_00_02"});
    ASSERT_EQ(SaveWebDbEntries(session(), first.entries, false).result, WebDbSave::Saved);
    const QStringList saved = DbLines();
    EXPECT_TRUE(saved.contains("x_Anna_kt.html=2024_03_01__08_00_02"));
    EXPECT_TRUE(saved.contains("x_ANNA_KT.html=2024_03_01__08_00_02"));
    // An empty result also requires the save to have kept a record of both folders, since an
    // unrecorded folder would give its "dir=" line.
    EXPECT_TRUE(Collect(saved).lines.isEmpty());
}

TEST_F(WebDatabaseTest, RecordingTakesBackFailuresAndKeepsWhatOthersSavedMeanwhile) {
    WriteDataFile("dvwebdb.vld", {"lastupdatelocal=01.03.2024  08:00:00", "alt.jpg=2024_01_01__00_00_00"});
    PendingUpload& run = web().pending;
    // Collected values are those of a successful upload; recording has to turn the failed ones
    // into "0" afterwards.
    run.entries = {{"/rararidova/dir_2024_03", "1 Remote-Ordner erstellt"},
                   {"m.jpg", "2024_03_02__09_00_04"},
                   {"index.html", "2024_03_01__08_00_02"}};
    run.counters = {1, 0, 2, 0, 0, 8};
    // 61 seconds are 61 / 60 = 1.0167 minutes, logged as 1.02.
    run.startTime = fixedNow.addSecs(-61);
    // Another workstation recorded its upload after this one collected.
    WriteDataFile("dvwebdb.vld", {"lastupdatelocal=01.03.2024  08:00:00", "alt.jpg=2024_01_01__00_00_00",
                                  "neu.jpg=2024_03_09__00_00_00"});
    // Failures are kept as the lines of the upload list. They must be matched to entries in two
    // ways: a folder by its full path, a file by its name without the path, so the second line
    // here leads to "m.jpg=0".
    web().failedUploads = {"dir=/rararidova/dir_2024_03", "dat=/rararidova/dir_2024_03/m.jpg"};
    // The first four lines are the connection and the base folder; what is to be uploaded begins
    // with the fifth.
    const QStringList list{"ftpserver=h",
                           "ftpbenutzer=u",
                           "ftppasswort=p",
                           "velorindir=/x/",
                           "dir=/rararidova/dir_2024_03",
                           "dat=/rararidova/dir_2024_03/m.jpg",
                           "dat=/rararidova/index.html"};
    EXPECT_TRUE(RecordFinishedUpload(session(), web(), list, WebTransferKind::Ftp));
    // neu.jpg survives only if saving reads the file anew and merges into it. Lines already there
    // keep their places, and new ones follow at the end.
    EXPECT_EQ(DbLines(),
              (QStringList{"lastupdatelocal=01.03.2024  08:00:00", "alt.jpg=2024_01_01__00_00_00",
                           "neu.jpg=2024_03_09__00_00_00", "/rararidova/dir_2024_03=0", "m.jpg=0",
                           "index.html=2024_03_01__08_00_02", "lastupdateftp=12.03.2024  10:30:00"}));
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("  Upload-Dauer :   1.02 min"));
    EXPECT_TRUE(log.contains("  FTP-Verbindungsprobleme :"));
    EXPECT_TRUE(log.contains("    1 Remote-Ordner konnte nicht erstellt werden"));
    EXPECT_TRUE(log.contains("    1 Datei konnte nicht hochgeladen werden"));
    EXPECT_TRUE(log.contains("\t\t 2 Web-Datei(en) war(en) neu"));
    // Emptied, so that these failures are not charged to the next upload.
    EXPECT_TRUE(web().failedUploads.isEmpty());
    EXPECT_FALSE(QFile::exists(DataPath("~dvwebdb.vld")));

    // A held lock: the file stays as it was and a red line says so.
    const QByteArray before = ReadRaw("dvwebdb.vld");
    // The file is closed again at once: its mere existence is the lock, no open handle is needed.
    QFile lock(DataPath("~dvwebdb.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    web().log.clear();
    run.entries = {{"x.jpg", "2024_03_03__00_00_00"}};
    // Only the four head lines are passed, so this run has uploaded nothing.
    EXPECT_FALSE(RecordFinishedUpload(session(), web(), list.mid(0, 4), WebTransferKind::Sftp));
    EXPECT_EQ(ReadRaw("dvwebdb.vld"), before);
    EXPECT_TRUE(LogTexts().contains("  WEB-Datenbank konnte nicht gespeichert werden !"));
    EXPECT_TRUE(LogTexts().contains(
        "  Datei ist momentan gesperrt ! ( ~dvwebdb.vld ) Bitte versuchen Sie es gleich noch einmal."));
    // The same refusal in its dialog form, with an empty line between the two sentences where the
    // log has a single line.
    EXPECT_EQ(
        RefusalTextsToShow(web()),
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvwebdb.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    // Even after a failed save the log block is closed with its rule of 50 signs.
    EXPECT_EQ(web().log.back().text, u' ' + QString(50, u'='));
    // Nothing was uploaded: no duration.
    EXPECT_FALSE(LogTexts().join('|').contains("Upload-Dauer"));
}

TEST_F(WebDatabaseTest, DurationLinesSwitchToMinutesAfterSixtySeconds) {
    // Four placeholder head lines and one file, the least that counts as an upload and so gets a
    // duration.
    const QStringList list{"a", "b", "c", "d", "dat=/rararidova/x"};
    struct Case {
        int seconds;
        QString expected;
    };
    // 60 seconds is the last value shown in seconds; 61 is shown in minutes. At 0 seconds the
    // duration is still logged but the speed line is left out, as there is no time to divide by.
    for (const Case& c : {Case{60, "  Upload-Dauer :   60.0 sec"}, Case{61, "  Upload-Dauer :   1.02 min"},
                          Case{0, "  Upload-Dauer :    0.0 sec"}}) {
        web().log.clear();
        web().pending.startTime = fixedNow.addSecs(-c.seconds);
        (void)RecordFinishedUpload(session(), web(), list, WebTransferKind::Ftp);
        const QStringList log = LogTexts();
        EXPECT_TRUE(log.contains(c.expected)) << c.seconds;
        EXPECT_EQ(log.join('|').contains("Geschwindigkeit"), c.seconds > 0) << c.seconds;
    }
}

TEST_F(WebDatabaseTest, EstimateTakes512ForAnEmptyOrUnusableSpeed) {
    // These are 83886080 bits. With a kbit of 1024 bits, 1024 kbit/sec takes 80 seconds or 1.333
    // minutes, 512 takes 160 seconds or 2.667 minutes, and 20480 takes 4 seconds.
    const double tenMiB = 10 * 1048576.0;
    struct Case {
        QString speed;
        QString line;
    };
    // An empty speed silently becomes 512, while a zero or unreadable one is marked as an
    // assumption. The leading blank of " 20480" does not spoil the number but is kept in the text.
    // Blanks at the line ends are part of the comparison.
    const QVector<Case> cases = {
        {"1024", "  Upload-Dauer = ca.  1.333 min (bei 1024 kbit/sec) "},
        {"", "  Upload-Dauer = ca.  2.667 min (bei 512 kbit/sec)"},
        {"0", "  Upload-Dauer = ca.  2.667 min (bei 512 kbit/sec) (Annahme)"},
        {"???", "  Upload-Dauer = ca.  2.667 min (bei 512 kbit/sec) (Annahme)"},
        {" 20480", "  Upload-Dauer = ca.  4.000 sec (bei  20480 kbit/sec) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstimateUpload(tenMiB, c.speed).line, c.line) << c.speed.toStdString();
}

TEST_F(WebDatabaseTest, ResetAsksAndHonoursTheGuard) {
    int busy = 0;
    QStringList asked;
    bool answer = true;
    // Notes each question and gives the current value of answer, which the test changes between
    // calls.
    const WebQuestion confirm = [&](const QString& question) {
        asked << question;
        return answer;
    };
    // With no entries the call ends before the question, and the check below shows that it does
    // not create the data file either.
    EXPECT_EQ(ResetWebDatabase(session(), web(), busy, confirm), WebDbReset::NothingToReset);
    EXPECT_EQ(
        RefusalTextsToShow(web()),
        QStringList{"Es sind keine Eintragungen in der WEB-Datenbank vorhanden !\n\nZurücksetzen ist nicht "
                    "erforderlich."});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(session().catalogue.WebDataFilePath));

    WriteDataFile("dvwebdb.vld", {"a.jpg=2024_01_01__00_00_00", "lastupdateftp=x"});
    answer = false;
    EXPECT_EQ(ResetWebDatabase(session(), web(), busy, confirm), WebDbReset::Declined);
    EXPECT_EQ(DbLines().size(), 2);
    // The count takes in the lastupdateftp line, not only the files.
    EXPECT_TRUE(asked.last().contains("( 2 Einträge )"));
    // answer is still false here, so a result of Busy and not Declined shows that the guard comes
    // before the user's reply.
    busy = 1;
    EXPECT_EQ(ResetWebDatabase(session(), web(), busy, confirm), WebDbReset::Busy);
    busy = 0;
    answer = true;
    EXPECT_EQ(ResetWebDatabase(session(), web(), busy, confirm), WebDbReset::Reset);
    // DbLines() also expects the load to succeed, so the file must stay readable after the reset,
    // only without lines.
    EXPECT_TRUE(DbLines().isEmpty());
    EXPECT_EQ(busy, 0);
}

// A full disk and a folder this workstation may only read: the web database
// keeps its entries, and each failure says why.
TEST_F(WebDatabaseTest, AFailedSaveKeepsTheEntriesAndTellsTheUser) {
    WriteDataFile("dvwebdb.vld", {"lastupdatelocal=01.03.2024  08:00:00"});
    const QByteArray before = ReadRaw("dvwebdb.vld");
    WebDbEntries many;
    // Each line takes at least 30 bytes, so 500 of them come to some 15000, far beyond the limit
    // of 4096 set below.
    for (int i = 0; i < 500; ++i) many.append({QStringLiteral("bild%1.jpg").arg(i), "2024_03_03__00_00_00"});
    // Runs inside a child process, where a failed expectation would not reach this test; the
    // outcome therefore travels as an exit code, 0 for the expected refusal.
    const auto saveAndTell = [&](const QString& notice) {
        const WebDbSaving saved = SaveWebDbEntries(session(), many, true);
        return saved.result == WebDbSave::Failed && RefusalText(saved.refusal) == notice ? 0 : 1;
    };
    const pid_t full = RunWithFileSizeLimit(4096, [&] {
        return saveAndTell("Zugriffsfehler\n\nDatei dvwebdb.vld konnte nicht gespeichert werden [TryErr45]");
    });
    EXPECT_EQ(ExitCodeOf(full), 0);
    // A save that broke off partway must leave the former bytes, not a shortened file.
    EXPECT_EQ(ReadRaw("dvwebdb.vld"), before);
    // In a folder that cannot be written the lock file already fails, so the notice names the lock
    // and not the data file.
    EXPECT_EQ(ExitCodeInReadOnlyFolder(
                  tempRoot.path(), dataFolder,
                  [&] { return saveAndTell("Sperrdatei kann nicht angelegt werden ! ( ~dvwebdb.vld )"); }),
              0);
    EXPECT_EQ(ReadRaw("dvwebdb.vld"), before);
}
