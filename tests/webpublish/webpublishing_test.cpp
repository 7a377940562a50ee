// Publishing the site against pyftpdlib and OpenSSH on 127.0.0.1: upload,
// connection codes, remote folders, the guard and the update run.
#include "webpublish/webpublishing.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "office/forms/serverkeyquestions.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"
#include "support/upwardfakes.h"
#include "webpublish/webdatabase.h"
#include "webpublish/webpublishsession.h"
#include "website/onlineentryphp.h"

namespace {
// The window's "Ja" to every question of a web action.
bool Yes(const QString&) {
    return true;
}

void WriteFile(const QString& path, const QByteArray& bytes, const QDateTime& time = {}) {
    // section up to -2 is the path without the file name, so missing parent folders are created
    // along with the file.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The bytes have to be on disk before the time is set; a later write of buffered data would
    // replace the modification time with the present one.
    ASSERT_TRUE(f.flush());
    if (time.isValid()) ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// Every file below root by relative path, with its bytes.
std::map<QString, QByteArray> Tree(const QString& root) {
    // The map sorts by path, so two trees compare equal whatever order the iterators return. Empty
    // folders do not appear in it.
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The key begins where root ends: with root "/a" it is "/index.html", with "/a/" it is
        // "index.html". Two trees compare equal only if both roots end the same way, with or
        // without the slash.
        out[path.mid(root.size())] = FileBytes(path);
    }
    return out;
}

// The local site lies in the test's data folder and the server's copy in a temporary one, so a
// test can compare both trees directly. FTP uploads go on after the button returns; the tests use
// Upload(), which waits for them, except where the running upload itself is the subject.
class WebPublishingTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        // Short limits, so that a server that does not answer costs seconds and not the whole wait
        // of a test.
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 5;
        site = dataFolder + QStringLiteral("web/");
        WebSettingsState& w = session().webPublish.webSettings;
        w.localWebFolder = site;
        w.CBoxFolmonat = 2;  // March to May 2024
        // The period is computed from the settings above and the test clock, so folder and months
        // have to be set first. It does not move with the real date.
        period = WebSiteOf(w, fixedNow.date());
        // The pictures of the views are not this test's concern.
        session().webPublish.siteWriters.Connect(pictures);
        QDir().mkpath(period.root);
    }
    // Running uploads are cancelled first, while the session they work on still exists. Then the
    // session lets go of pictures, a member of this fixture that is destroyed after the test.
    void TearDown() override {
        session().webPublish.uploads.CancelAll();
        session().webPublish.siteWriters.Release(pictures);
        VelorinTest::TearDown();
    }
    // The user name selects how the test server behaves: "planer" may write, "lesen" may not,
    // "langsam" keeps an upload running long enough to look at it. The account is entered after
    // the start because the port is known only then.
    bool StartFtp(const QString& user) {
        if (!ftp.StartScript(QStringLiteral("ftp_server.py"), {server.path()})) return false;
        Account(QStringLiteral("127.0.0.1:%1").arg(ftp.port()), user);
        return true;
    }
    void Account(const QString& address, const QString& user) {
        WebSettingsState& w = session().webPublish.webSettings;
        w.ftpServer = address;
        w.ftpUser = user;
        SetWebPassword(w, QStringLiteral("Geheim9"));
    }
    // The context is built anew for each use but works on the session's own state: the busy count
    // an upload raises is the one the tests read from the session.
    WebPublishContext Context() {
        // The web window's answers about a new server key, given by the test's dialogs.
        return {session(),
                session().webPublish,
                session().office.transferBounds,
                session().webPublish.webBusy,
                dataFolder,
                {},
                AskingServerKeyQuestions()};
    }
    UploadOutcome Upload(UploadMode mode = UploadMode::ChangedFiles) {
        WebPublishContext ctx = Context();
        const UploadOutcome outcome =
            mode == UploadMode::AllFiles ? UploadAllFilesButton(ctx) : UploadChangedFilesButton(ctx);
        // Over FTP the button returns Started while files are still on their way. Only after this
        // wait may a test look at the server, the log or the web database, and the busy count must
        // be back at 0.
        EXPECT_TRUE(session().webPublish.uploads.WaitAll(TestWait(30000)));
        EXPECT_EQ(session().webPublish.webBusy, 0);
        return outcome;
    }
    WebUploadState& web() { return session().webPublish.webUpload; }
    QStringList LogTexts() {
        QStringList out;
        for (const WebLogLine& l : web().log) out << l.text;
        return out;
    }
    // The first four lines of the upload list are its head; what follows is one line per folder or
    // file. With nothing sent, mid goes past the end and gives an empty list.
    QStringList SentLines() { return web().uploadList.mid(4); }
    QString Local(const QString& relative) const { return period.root + u'/' + relative; }
    // Read from the disk and not from the session, so the tests see what the next run will find.
    QStringList DbLines() {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), session().catalogue.WebDataFilePath, l), 1);
        return l.Lines();
    }

    SitePicturesByTest pictures;
    QTemporaryDir server;
    PeerProcess ftp;
    QString site;
    SiteContext period;
    // A set time makes the stamp in the web database predictable: 2024_03_01__08_00_02.
    const QDateTime t1{QDate(2024, 3, 1), QTime(8, 0, 2)};
};
}  // namespace

// Opening another folder keeps the web side's steps installed into the
// session: an upload run's end is still recorded, the pictures still come.
TEST_F(WebPublishingTest, AFolderChangeKeepsTheWebStepsOfTheSession) {
    StartFreshSession(session());
    const WebPublishSession& web = session().webPublish;
    // The slots have different types, so they are cast to their common base to share one loop. A
    // slot without an owner would drop its step silently, so the failure names it.
    for (const UpwardSlotBase* step : {static_cast<const UpwardSlotBase*>(&web.uploadOwners),
                                       static_cast<const UpwardSlotBase*>(&web.siteWriters)})
        EXPECT_TRUE(step->HasOwner()) << step->Name();
}

TEST_F(WebPublishingTest, FtpUploadMirrorsTheSiteAndSendsOnlyWhatChanged) {
    ASSERT_TRUE(StartFtp("planer")) << ftp.error().toStdString();
    // A file in the start folder, one in a month folder and one in the picture folder: the first
    // run has to create both folders before it can send their files.
    WriteFile(Local("index.html"), "<html>Start</html>", t1);
    WriteFile(Local("dir_2024_03/m_2024_03.jpg"), QByteArray(5000, 'j'), t1);
    WriteFile(Local("dir_bilder/gdi_vor.png"), "png", t1);
    EXPECT_EQ(Upload(), UploadOutcome::Started);
    EXPECT_EQ(Tree(server.path() + "/rararidova"), Tree(period.root));
    EXPECT_FALSE(LogTexts().join('\n').contains("Geheim9"));
    // The stamp is the file's modification time, by which the next run decides whether the file
    // has changed.
    EXPECT_TRUE(DbLines().contains("m_2024_03.jpg=2024_03_01__08_00_02"));

    // The log grows from run to run; without clearing it, a line of the first upload could satisfy
    // a check meant for the second.
    web().log.clear();
    EXPECT_EQ(Upload(), UploadOutcome::NothingChanged);
    EXPECT_TRUE(LogTexts().contains("  kein Upload , da keine Änderungen vorhanden sind"));
    EXPECT_TRUE(SentLines().isEmpty());

    // A day later, so the time stamp differs from the stored one. The other files keep t1 and must
    // not be sent again.
    WriteFile(Local("index.html"), "<html>Neu</html>", t1.addDays(1));
    EXPECT_EQ(Upload(), UploadOutcome::Started);
    EXPECT_EQ(SentLines(), QStringList{"dat=/rararidova/index.html"});
    EXPECT_EQ(FileBytes(server.path() + "/rararidova/index.html"), "<html>Neu</html>");
    // A file in a folder the server has names no folder: the log still tells how far the run is.
    EXPECT_TRUE(LogTexts().contains("  1 von 1 Dateien hochgeladen"));

    // A folder the server refuses: its files are taken back and go up with
    // the folder once the server takes it.
    WriteFile(server.path() + "/rararidova/dir_2024_04", "kein Ordner");
    // The plain file just put on the server under the folder's name makes it refuse to create
    // dir_2024_04. The second month shows what becomes of folders that come after a refused one.
    WriteFile(Local("dir_2024_04/m_2024_04.jpg"), "april", t1);
    WriteFile(Local("dir_2024_05/m_2024_05.jpg"), "mai", t1);
    web().log.clear();
    EXPECT_EQ(Upload(), UploadOutcome::Started);
    // The folder after it was not reached either: both are passed on.
    EXPECT_TRUE(LogTexts().contains("    2 Remote-Ordner konnten nicht erstellt werden"));
    // A value of 0 instead of a time marks folder and file as not sent, so the next run takes them
    // up again although nothing changed locally.
    EXPECT_TRUE(DbLines().contains("/rararidova/dir_2024_04=0"));
    EXPECT_TRUE(DbLines().contains("m_2024_04.jpg=0"));
    // With the obstacle gone, the ordinary upload of changes has to catch up on both months
    // without any new local file.
    QFile::remove(server.path() + "/rararidova/dir_2024_04");
    EXPECT_EQ(Upload(), UploadOutcome::Started);
    EXPECT_EQ(Tree(server.path() + "/rararidova"), Tree(period.root));

    // "Alle Dateien uploaden" sends everything again.
    EXPECT_EQ(Upload(UploadMode::AllFiles), UploadOutcome::Started);
    // The folders are dir_2024_03, dir_2024_04, dir_2024_05 and dir_bilder. The list counts
    // folders and files, the progress line in the log files only: 9 lines, but 5 of 5.
    EXPECT_EQ(SentLines().size(), 9);  // four folders, five files
    EXPECT_TRUE(LogTexts().contains("  5 von 5 Dateien hochgeladen"));
}

TEST_F(WebPublishingTest, ConnectionTestNamesEachOutcomeAndMakesTheStartFolder) {
    ASSERT_TRUE(StartFtp("lesen")) << ftp.error().toStdString();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
    struct Case {
        QString user;
        QString address;
        QString code;
    };
    // The order of the cases matters, as they share one server. "lesen" comes first, while the
    // start folder is missing and this user cannot create it; "planer" then creates it, and the
    // same account finds it there on the next try. The last case uses a port other than the FTP
    // server's.
    const QVector<Case> cases = {
        {"lesen", address, "  R21: Verbindung zum FTP-Server besteht jedoch konnte"},
        {"planer", address,
         "  R31: Verbindung zum FTP-Server besteht, WEB-Startordner 'velorinweb' wurde erstellt"},
        {"planer", address,
         "  R41: FTP-Verbindung hergestellt, WEB-Startordner 'velorinweb' war bereits vorhanden"},
        {"unten", address, "  R51: Verbindung zum FTP-Server besteht, jedoch"},
        {"planer", QStringLiteral("127.0.0.1:%1").arg(ftp.port(2)),
         "  R71: Eine Internetverbindung besteht, jedoch ist keine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        Account(c.address, c.user);
        web().log.clear();
        // Reset for each case, since a true left by the case before would hide a missing upload of
        // the protection script.
        web().protectionUploaded = false;
        WebPublishContext ctx = Context();
        EXPECT_TRUE(TestWebConnectionButton(ctx));
        EXPECT_TRUE(LogTexts().contains(c.code));
        // The script goes up only where the connection ended in a usable folder: codes R31, R41
        // and R51.
        const bool usable = c.code.contains("R31") || c.code.contains("R41") || c.code.contains("R51");
        EXPECT_EQ(web().protectionUploaded, usable);
    }
    EXPECT_TRUE(QFileInfo(server.path() + "/rararidova").isDir());

    // An empty user is noticed before any connection is tried: the button returns false, whereas a
    // failed connection above still returned true.
    Account(address, QString());
    web().log.clear();
    WebPublishContext ctx = Context();
    EXPECT_FALSE(TestWebConnectionButton(ctx));
    EXPECT_TRUE(LogTexts().contains("  Eingabe Adresse Server, Benutzername oder Passwort fehlt!"));
}

TEST_F(WebPublishingTest, RemoteFoldersOutsideThePeriodOrAllAreDeletedAfterAListingOnly) {
    ASSERT_TRUE(StartFtp("planer")) << ftp.error().toStdString();
    const QString remote = server.path() + "/rararidova/";
    // The two months outside March to May get different numbers of files, 3 and 5, so the counts
    // in the log can be told apart.
    for (int i = 0; i < 3; ++i) WriteFile(remote + QStringLiteral("dir_2024_01/a%1.jpg").arg(i), "a");
    WriteFile(remote + "dir_2024_03/m.jpg", "m");
    for (int i = 0; i < 5; ++i) WriteFile(remote + QStringLiteral("dir_2024_06/f%1.jpg").arg(i), "f");
    WriteFile(remote + "dir_bilder/b.png", "b");
    WriteFile(remote + "dir_1999_12/alt.jpg", "x");
    WriteFile(remote + "otermin_0001.txt", "eintrag");
    WriteFile(remote + ".htaccess", "schutz");
    WriteFile(remote + "index.html", "start");
    WebPublishContext ctx = Context();
    QStringList asked;
    bool answer = true;
    // Captures by reference: changing answer later changes what the same question function
    // returns, and asked collects every text put to the user.
    const WebQuestion confirm = [&](const QString& question) {
        asked << question;
        return answer;
    };

    // Without a listing the deletion stops before it asks anything, so the user never confirms a
    // number that was not looked up.
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::OutsidePeriod, confirm),
              RemoteDeletionOutcome::NotListed);
    EXPECT_EQ(RefusalTextsToShow(web()),
              QStringList{"Ermitteln Sie zuerst die vorhandenen Remote-Ordner auf dem WEB-Server"});
    EXPECT_TRUE(asked.isEmpty());
    ListRemoteFoldersButton(ctx);
    // The listing holds all five folders, yet the question below speaks of 2: dir_2024_03 lies in
    // the period, and neither dir_bilder nor dir_1999_12 is taken for a month outside it.
    EXPECT_EQ(web().remoteFolders.size(), 5);
    answer = false;
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::OutsidePeriod, confirm),
              RemoteDeletionOutcome::Declined);
    EXPECT_EQ(asked.last(), "Sollen 2 Remote-Ordner auf dem WEB-Server gelöscht werden ?");
    EXPECT_TRUE(QFileInfo(remote + "dir_2024_01").isDir());
    // Declining uses up the listing as well. A new one has to be fetched before the next attempt,
    // so the deletion does not work from an old state of the server.
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::OutsidePeriod, confirm),
              RemoteDeletionOutcome::NotListed);

    answer = true;
    ListRemoteFoldersButton(ctx);
    web().log.clear();
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::OutsidePeriod, confirm), RemoteDeletionOutcome::Done);
    EXPECT_FALSE(QFileInfo::exists(remote + "dir_2024_01"));
    EXPECT_FALSE(QFileInfo::exists(remote + "dir_2024_06"));
    EXPECT_TRUE(QFileInfo(remote + "dir_2024_03").isDir());
    // 1999 lies outside the period too, but the folder is left alone, here and in the deletion of
    // everything below.
    EXPECT_TRUE(QFileInfo(remote + "dir_1999_12").isDir());
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("  3 Remote-Files in Ordner /rararidova/dir_2024_01 gelöscht"));
    EXPECT_TRUE(log.contains("  5 Remote-Files in Ordner /rararidova/dir_2024_06 gelöscht"));
    EXPECT_TRUE(log.contains("  Remote-Ordner ./rararidova/dir_2024_06 wurde gelöscht"));

    ListRemoteFoldersButton(ctx);
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::Everything, confirm), RemoteDeletionOutcome::Done);
    EXPECT_EQ(asked.last(), "Sollen wirklich alle Remote-Ordner und Dateien der WEB-Seite gelöscht werden ?");
    // Online entries, dot files and dir_1999_12 remain; index.html, the pictures and the month
    // inside the period are gone. The keys have no leading slash because remote ends with one.
    EXPECT_EQ(Tree(remote),
              (std::map<QString, QByteArray>{
                  {".htaccess", "schutz"}, {"dir_1999_12/alt.jpg", "x"}, {"otermin_0001.txt", "eintrag"}}));
}

TEST_F(WebPublishingTest, RefusedDeletionsAreFailuresNotCounts) {
    ASSERT_TRUE(StartFtp("lesen")) << ftp.error().toStdString();
    WriteFile(server.path() + "/rararidova/dir_2024_01/a.jpg", "a");
    WebPublishContext ctx = Context();
    ListRemoteFoldersButton(ctx);
    web().log.clear();
    // Done says that the run reached its end, not that anything was deleted; only the log and the
    // server tell that.
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::OutsidePeriod, Yes), RemoteDeletionOutcome::Done);
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("  Remote-Datei /rararidova/dir_2024_01/a.jpg konnte nicht gelöscht werden"));
    // A line reporting success ends with "gelöscht", a failure with "gelöscht werden". Joined by
    // line breaks, "gelöscht" followed directly by a break would be a false report of success.
    EXPECT_FALSE(log.join('\n').contains("gelöscht\n")) << log.join('\n').toStdString();
    EXPECT_TRUE(
        log.contains("  Es wurden keine Remote-Ordner außerhalb des WEB-Seiten - Zeitraums gefunden"));
    EXPECT_TRUE(QFile::exists(server.path() + "/rararidova/dir_2024_01/a.jpg"));
}

TEST_F(WebPublishingTest, NothingElseOfTheWebWindowStartsWhileAnFtpUploadRuns) {
    // The slow account and a file of 6000 bytes keep the upload running while the calls below are
    // made.
    ASSERT_TRUE(StartFtp("langsam")) << ftp.error().toStdString();
    WriteFile(Local("dir_2024_03/gross.jpg"), QByteArray(6000, 'g'), t1);
    WriteDataFile("dvwebdb.vld", {"x.jpg=1"});
    WebPublishContext ctx = Context();
    ASSERT_EQ(UploadChangedFilesButton(ctx), UploadOutcome::Started);
    EXPECT_EQ(session().webPublish.webBusy, 1);
    EXPECT_EQ(GenerateWholeSite(session(), web(), session().webPublish.webBusy, period), SiteRun::Busy);
    EXPECT_EQ(ResetWebDatabase(session(), web(), session().webPublish.webBusy, Yes), WebDbReset::Busy);
    // Set by hand, since otherwise the missing listing could be the reason for the refusal instead
    // of the running upload.
    web().remoteFoldersListed = true;
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::Everything, Yes), RemoteDeletionOutcome::Busy);
    EXPECT_EQ(UploadAllFilesButton(ctx), UploadOutcome::Busy);
    EXPECT_EQ(RunWebUpdate(ctx, false), UpdateRunOutcome::Busy);
    // The upload must end normally after all the refused calls, and the file must arrive complete.
    ASSERT_TRUE(session().webPublish.uploads.WaitAll(TestWait(30000)));
    EXPECT_EQ(session().webPublish.webBusy, 0);
    EXPECT_EQ(FileBytes(server.path() + "/rararidova/dir_2024_03/gross.jpg"), QByteArray(6000, 'g'));
}

TEST_F(WebPublishingTest, UpdateRunSkipsFetchAndUploadWhenLocalOnlyOrTheAccountIsIncomplete) {
    // The fetch is counted; the rest of the run's steps are the real ones.
    struct CountedFetches : PublishingUploadSteps {
        using PublishingUploadSteps::PublishingUploadSteps;
        // Only this step is replaced. The inherited constructor and the other steps stay those of
        // the program, so the run itself is tested and no entries are fetched from a server.
        void DownloadOnlineEntries(WebPublishContext&) override { ++count; }
        int count = 0;
    } steps(session());
    // A reference, so it shows the current count after every run.
    const int& fetched = steps.count;
    session().webPublish.uploadOwners.Connect(steps);
    // The account is complete, so LocalOnly in the first run can only come from the flag passed to
    // it. No server is started in this test.
    Account("127.0.0.1:9", "planer");
    WebPublishContext ctx = Context();
    EXPECT_EQ(RunWebUpdate(ctx, true), UpdateRunOutcome::LocalOnly);
    EXPECT_EQ(fetched, 0);
    QStringList log = LogTexts();
    // The index size() - 3 below needs at least three lines; ASSERT ends the test before a shorter
    // log is read out of range.
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[log.size() - 3].endsWith("-> Aktualisierung lokaler WEB-Ordner beendet"));
    EXPECT_EQ(log.last(), u' ' + QString(50, u'='));
    // Both numbers are accepted: 3 is one for each month from March to May, 0 means that no month
    // counted as new.
    EXPECT_TRUE(log.contains("  0 neue(n) Monat(e) mit Dateien erstellt") ||
                log.contains("  3 neue(n) Monat(e) mit Dateien erstellt"));
    EXPECT_TRUE(log.contains("  0 Datei(en) neu erstellt infolge Terminänderungen "));

    session().webPublish.webSettings.storedPassword.clear();
    web().log.clear();
    // This time the flag asks for the full run and the missing password keeps it local. The fetch
    // step is still called once, so the count rises to 1 although the outcome is LocalOnly.
    EXPECT_EQ(RunWebUpdate(ctx, false), UpdateRunOutcome::LocalOnly);
    EXPECT_EQ(fetched, 1);
    EXPECT_TRUE(LogTexts()[LogTexts().size() - 3].endsWith("-> Aktualisierung lokaler WEB-Ordner beendet"));
    EXPECT_EQ(session().webPublish.webBusy, 0);

    // The count is set by hand to imitate another action at work. The run must refuse before its
    // first step, which the unchanged number of fetches shows.
    session().webPublish.webBusy = 1;
    EXPECT_EQ(RunWebUpdate(ctx, false), UpdateRunOutcome::Busy);
    EXPECT_EQ(fetched, 1);
    // steps is a local object, so the session has to let go of it before the test returns.
    session().webPublish.uploadOwners.Release(steps);
}

TEST_F(WebPublishingTest, InformationCountsTheLocalSiteAndEstimatesACompleteUpload) {
    // 64 megabytes less 3 bytes; the 3 bytes of index.html make it exactly 64.000. The .htaccess
    // would add 9 bytes and a third file, so the numbers below also show that hidden files are not
    // counted.
    WriteFile(Local("dir_2024_03/gross.jpg"), QByteArray(64 * 1048576 - 3, 'x'));
    WriteFile(Local("index.html"), "abc");
    WriteFile(Local(".htaccess"), "versteckt");
    WriteDataFile("dvwebdb.vld", {"lastupdatelocal=12.03.2024  10:00:00"});
    // The empty string is the upload speed, left blank as in a window where nothing was entered.
    SiteInformation info = RefreshSiteInformation(session(), period, QString());
    ASSERT_EQ(info.messages.size(), 1);
    EXPECT_EQ(info.megabytes, "64.000  ");
    EXPECT_EQ(info.folders, "1  ");
    EXPECT_EQ(info.files, "2  ");
    // 17.07 minutes are 1024 seconds for 64 megabytes: without an entered speed the estimate takes
    // 16 seconds per megabyte.
    EXPECT_EQ(info.uploadMinutes, "17.07  ");
    EXPECT_TRUE(info.messages[0].startsWith("Da keine Upload-Geschwindigkeit eingetragen ist"));
    EXPECT_EQ(info.lastLocalUpdate, "12.03.2024  10:00:00");
    // The file written above holds only the time of the local update, so the missing upload time
    // shows the text for no entry.
    EXPECT_EQ(info.lastUpload, "kein Eintrag");
}

// An SSH user per test (named by its line: CTest runs them side by side)
// whose login folder holds the start folder.
class WebPublishingSftpTest : public WebPublishingTest {
  protected:
    void SetUp() override {
        // The base part runs even if the test is skipped afterwards, because TearDown still
        // follows a skip and releases what was connected here.
        WebPublishingTest::SetUp();
        if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            GTEST_SKIP() << "sshd with a test user needs root and openssh-server";
        const QString user = QStringLiteral("velorinpub%1")
                                 .arg(::testing::UnitTest::GetInstance()->current_test_info()->line());
        ASSERT_TRUE(
            sshd.StartScript(QStringLiteral("sftp_server.py"), {serverFolder.path(), "ed25519", "0", user}))
            << sshd.error().toStdString();
        start = serverFolder.path() + QStringLiteral("/home/rararidova/");
        QDir().mkpath(start);
        // The folder is created by root, and without this the SSH user could not write into it.
        QFile::setPermissions(start, QFileDevice::Permissions(0x7777));
        Account(QStringLiteral("127.0.0.1:%1").arg(sshd.port()), user);
        session().webPublish.webSettings.transferKind = 1;
        messages.defaultAnswer = 1;  // the new host key is taken
    }
    QTemporaryDir serverFolder;
    PeerProcess sshd;
    QString start;
};

TEST_F(WebPublishingSftpTest, UploadMirrorsTheSite) {
    WriteFile(Local("index.html"), "<html>Start</html>", t1);
    WriteFile(Local("dir_2024_03/m_2024_03.jpg"), QByteArray(5000, 'j'), t1);
    // Over SFTP the upload is finished when the button returns, hence Done here and Started over
    // FTP.
    EXPECT_EQ(Upload(), UploadOutcome::Done);
    // start ends with a slash, so the local root gets one too; otherwise every key would differ by
    // its first character.
    EXPECT_EQ(Tree(start), Tree(period.root + u'/'));
    EXPECT_EQ(Upload(), UploadOutcome::NothingChanged);
}

TEST_F(WebPublishingSftpTest, DeletingEverythingKeepsOnlineEntriesAndDotFiles) {
    WriteFile(start + "dir_2024_01/a.jpg", "a");
    WriteFile(start + "otermin_0001.txt", "eintrag");
    WriteFile(start + ".htaccess", "schutz");
    WriteFile(start + "index.html", "start");
    QFile::setPermissions(start + "dir_2024_01", QFileDevice::Permissions(0x7777));  // the SSH user's folder
    WebPublishContext ctx = Context();
    ListRemoteFoldersButton(ctx);
    // Remote folders are listed relative to the login folder, beginning with "./". The files lying
    // beside them in the start folder are not part of the list.
    EXPECT_EQ(web().remoteFolders, QStringList{"./rararidova/dir_2024_01"});
    EXPECT_EQ(DeleteRemoteFolders(ctx, RemoteDeletion::Everything, Yes), RemoteDeletionOutcome::Done);
    EXPECT_EQ(Tree(start),
              (std::map<QString, QByteArray>{{".htaccess", "schutz"}, {"otermin_0001.txt", "eintrag"}}));
}

// The site's .htaccess goes up with the site, merged so that the server's
// password protection stays below its rules; the wrong-PIN counts the server
// keeps are never sent.
TEST_F(WebPublishingTest, TheAccessFileKeepsTheServersProtectionAndItsCountsStay) {
    ASSERT_TRUE(StartFtp("planer")) << ftp.error().toStdString();
    const QString remote = server.path() + "/rararidova/";
    WriteFile(Local(".htaccess"), kSiteAccessRules.toUtf8(), t1);
    WriteFile(Local("termin_sperren.php"), "{}", t1);
    WriteFile(Local("index.html"), "x", t1);
    // The server's file has the former rules with a line of its password protection below them.
    // The merge has to replace the rules and keep the rest, not put the new rules in front of the
    // old ones.
    WriteFile(remote + ".htaccess", kOldSiteAccessRules.toUtf8() + "AuthType Basic\n");
    WriteFile(remote + "termin_sperren.php", "zaehler");
    EXPECT_EQ(Upload(), UploadOutcome::Started);
    EXPECT_EQ(FileBytes(remote + ".htaccess"), kSiteAccessRules.toUtf8() + "AuthType Basic\n");
    // The local file holds "{}", so the server's counts would be lost if it were sent like any
    // other file.
    EXPECT_EQ(FileBytes(remote + "termin_sperren.php"), "zaehler");
    EXPECT_EQ(FileBytes(remote + "index.html"), "x");
}

TEST_F(WebPublishingSftpTest, TheAccessFileKeepsTheServersProtectionAndItsCountsStay) {
    WriteFile(Local(".htaccess"), kSiteAccessRules.toUtf8(), t1);
    WriteFile(Local("termin_sperren.php"), "{}", t1);
    WriteFile(Local("index.html"), "x", t1);
    EXPECT_EQ(Upload(), UploadOutcome::Done);
    // With no access file on the server there is nothing to merge, and the rules arrive exactly as
    // they are locally.
    EXPECT_EQ(FileBytes(start + ".htaccess"), kSiteAccessRules.toUtf8());
    WriteFile(start + ".htaccess", kOldSiteAccessRules.toUtf8() + "AuthType Basic\n");
    WriteFile(start + "termin_sperren.php", "zaehler");
    // The later time makes both files count as changed. With t1 the second run would find nothing
    // to send and the merge would not take place.
    WriteFile(Local(".htaccess"), kSiteAccessRules.toUtf8(), t1.addDays(1));
    WriteFile(Local("termin_sperren.php"), "{}", t1.addDays(1));
    EXPECT_EQ(Upload(), UploadOutcome::Done);
    EXPECT_EQ(FileBytes(start + ".htaccess"), kSiteAccessRules.toUtf8() + "AuthType Basic\n");
    // Even as a changed file it is not sent, so the counts on the server outlast every upload.
    EXPECT_EQ(FileBytes(start + "termin_sperren.php"), "zaehler");
}
